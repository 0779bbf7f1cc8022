/*
 * Copies blocks of memory and checks their layout before they are interpreted. The functions take
 * their ByteReader by value, so that measuring does not move the caller's position, and ask after
 * the reads whether they stayed within the data. An empty optional means that they did not, or
 * that the content is malformed.
 */
#include "windowing/data_blocks.h"

#include <shlobj.h>

#include <cstring>
#include <string>

namespace qz {
namespace {

constexpr size_t kPadding = 16;

/// The characters before the next zero; the reader fails if there is none.
template <typename Char>
std::basic_string<Char> ReadText(ByteReader& data) {
    std::basic_string<Char> text;
    while (const auto code = sizeof(Char) == 1 ? data.Read8() : data.Read16())
        text.push_back(static_cast<Char>(code));
    return text;
}

template <typename Char>
std::optional<size_t> MeasureText(ByteReader data) {
    // The closing zero is not counted: "abc" measures 3 as char and 6 as wchar_t.
    const size_t length = ReadText<Char>(data).size() * sizeof(Char);
    return data.Ok() ? std::optional(length) : std::nullopt;
}

std::string Narrow(const std::wstring& wide) {
    const auto convert = [&wide](char* buffer, size_t capacity) {
        return ::WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), buffer,
                                     static_cast<int>(capacity), nullptr, nullptr);
    };
    // The first call only asks for the size. For an empty text it returns 0, and so does the
    // second.
    std::string narrow(convert(nullptr, 0), '\0');
    convert(narrow.data(), narrow.size());
    return narrow;
}

std::optional<size_t> LengthIf(bool isSound, size_t length) {
    return isSound ? std::optional(length) : std::nullopt;
}

} // namespace

ForeignBlock::ForeignBlock(HGLOBAL handle) {
    const GlobalLocked<> block(handle);
    if (block)
        m_bytes = TryAllocate(static_cast<qzInt64>(block.GetSize()) + kPadding);
    if (m_bytes) {
        // The padding is left out of the size, so readers end where the real data ends.
        m_size = block.GetSize();
        std::memcpy(m_bytes.get(), block.Get(), m_size);
    }
}

// A start before the block wraps round to a huge offset and fails the first test. The length is
// compared with what remains, so no sum can overflow: at offset 90 of 100, a length of 20 is
// refused.
bool ForeignBlock::Holds(const void* start, size_t length) const {
    const qzUIntPtr offset =
        reinterpret_cast<qzUIntPtr>(start) - reinterpret_cast<qzUIntPtr>(m_bytes.get());
    return offset <= m_size && length <= m_size - offset;
}

// A length of 0 stands for checked data that tells its own size, as ReadSelfSized() expects.
std::optional<size_t> MeasureStandardData(qzDataFormat format, ByteReader data) {
    switch (format) {
    case qzDF_TEXT:
    case qzDF_OEMTEXT: return MeasureText<char>(data);
    case qzDF_UNICODETEXT: return MeasureText<wchar_t>(data);
    case qzDF_FILENAME: return LengthIf(ReadFileList(data).has_value(), 0);
    case qzDF_BITMAP:
    case qzDF_DIB: return LengthIf(CheckedDib::Read(data).has_value(), 0);
    case qzDF_METAFILE: return LengthIf(data.Skip(sizeof(METAFILEPICT)), sizeof(METAFILEPICT));
    default: return data.GetRemaining();
    }
}

std::optional<qzArrayString> ReadFileList(ByteReader data) {
    const qzUint32 namesOffset = data.Read32();
    data.Seek(offsetof(DROPFILES, fWide));
    const bool isWide = data.Read32() != 0;
    if (namesOffset < sizeof(DROPFILES) || !data.Seek(namesOffset))
        return std::nullopt;

    qzArrayString names;
    for (;;) {
        const std::string name = isWide ? Narrow(ReadText<wchar_t>(data)) : ReadText<char>(data);
        // A failed read can look like the empty name that ends the list, so this is asked first.
        if (!data.Ok())
            return std::nullopt;
        if (name.empty())
            return names;
        names.Add(name.c_str());
    }
}

DeviceBitmap ReadDib(ByteReader data) {
    std::optional<CheckedDib> dib = CheckedDib::Read(data);
    if (!dib)
        return {};
    // The bitmap takes the screen's format, so the depth of the source is returned beside it.
    return {UniqueBitmap(::CreateDIBitmap(ScreenDC(), &dib->info.header, CBM_INIT, dib->bits,
                                          dib->info.Get(), DIB_RGB_COLORS)),
            dib->info.header.biBitCount};
}

} // namespace qz
