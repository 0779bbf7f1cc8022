// qzCSConv, and the converters among which it chooses.
#include <qz/core/conversion.h>

#include <qz/core/critical_section.h>

#include <qz/core/code_page.h>
#include <qz/core/encoding_converter.h>
#include <qz/core/locale.h>
#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/core/translate.h>
#include <qz/win32.h>

#include "core/charset_font_mapper.h"
#include "core/checked_size.h"
#include "core/recoding.h"
#include "core/text_case.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr char kLatin1[] = "iso-8859-1";

/// For conversions that give one unit for each: `convert` runs only if the whole text fits.
template <typename In, typename Convert>
unsigned UnitForUnit(bool measureOnly, const In* in, unsigned room, Convert convert) {
    const unsigned length = std::char_traits<In>::length(in);
    if (measureOnly)
        return length;
    if (length >= room)
        return qzCONV_FAILED;
    convert(length + 1);
    return length;
}

class ByteForByteConverter : public qzMBConv {
public:
    unsigned MB2WC(wchar_t* out, const char* in, unsigned room) const override {
        return UnitForUnit(!out, in, room, [&](unsigned count) {
            std::transform(in, in + count, out, [](unsigned char byte) { return byte; });
        });
    }

    unsigned WC2MB(char* out, const wchar_t* in, unsigned room) const override {
        return UnitForUnit(!out, in, room, [&](unsigned count) {
            std::transform(in, in + count, out, [](int ch) { return ch <= UCHAR_MAX ? ch : '?'; });
        });
    }
};

class TableConverter : public qzMBConv {
public:
    bool Init(qzFontEncoding encoding) {
        return encoding != qzFONTENCODING_UNICODE &&
               m_toUnicode.Init(encoding, qzFONTENCODING_UNICODE) &&
               m_fromUnicode.Init(qzFONTENCODING_UNICODE, encoding);
    }

    unsigned MB2WC(wchar_t* out, const char* in, unsigned room) const override {
        return UnitForUnit(!out, in, room, [&](unsigned) { m_toUnicode.Convert(in, out); });
    }

    unsigned WC2MB(char* out, const wchar_t* in, unsigned room) const override {
        return UnitForUnit(!out, in, room, [&](unsigned) { m_fromUnicode.Convert(in, out); });
    }

private:
    qzEncodingConverter m_toUnicode;
    qzEncodingConverter m_fromUnicode;
};

class CodePageConverter : public qzMBConv {
public:
    explicit CodePageConverter(UINT codePage) : m_codePage(codePage) {}

    unsigned MB2WC(wchar_t* out, const char* in, unsigned room) const override {
        return Call(!out, room, [&](int size) {
            return ::MultiByteToWideChar(m_codePage, 0, in, -1, out, size);
        });
    }

    unsigned WC2MB(char* out, const wchar_t* in, unsigned room) const override {
        return Call(!out, room, [&](int size) {
            return ::WideCharToMultiByte(m_codePage, 0, in, -1, out, size, nullptr, nullptr);
        });
    }

private:
    // Windows takes a size of 0 as the wish to measure, and counts the terminator.
    template <typename Convert>
    static unsigned Call(bool measureOnly, unsigned room, Convert convert) {
        if (!measureOnly && room == 0)
            return qzCONV_FAILED;
        const int count = convert(measureOnly ? 0 : std::min<unsigned>(room, INT_MAX));
        return count > 0 ? count - 1 : qzCONV_FAILED;
    }

    UINT m_codePage;
};

/// The last is the system's own name for its character set where Windows is set to use UTF-8 for
/// the programs that are not written for Unicode.
constexpr const char* kUtf8Names[] = {"UTF8", "UTF-8", "windows-65001"};

/// Null where each byte is to stand for itself.
std::unique_ptr<qzMBConv> GetCharacterSet(const qzString& name) {
    if (std::any_of(std::begin(kUtf8Names), std::end(kUtf8Names),
                    [&](const char* utf8) { return name.IsSameAs(utf8, false); }))
        return std::make_unique<qzMBConvUTF8>();

    // The mapper remembers the user's answer, so the later questions agree with this one.
    const qzFontEncoding encoding = qz::EncodingOfCharset(name, true);
    if (encoding == qzFONTENCODING_DEFAULT)
        return nullptr;
    if (encoding == qzFONTENCODING_UTF8)
        return std::make_unique<qzMBConvUTF8>();

    // Latin-9 is shown with the fonts of code page 1252, but eight of its bytes mean other things.
    const long codePage = qzCharsetToCodepage(name);
    if (codePage != qzNOT_FOUND && encoding != qzFONTENCODING_ISO8859_15)
        return std::make_unique<CodePageConverter>(codePage);

    auto table = std::make_unique<TableConverter>();
    if (table->Init(encoding))
        return table;

    qzLogError(qzTranslate("Cannot convert from encoding '%s'!"), name.c_str());
    return nullptr;
}

// Recoding into the system's code page

constexpr wchar_t kReplacementCharacter = 0xFFFD;

/// The text in wide characters, terminated; null when the character set cannot be read.
/// `codePage` is that of the Windows conversion, or 0.
qz::Block<wchar_t> Widen(const qzString& text, const qzString& charset, qzFontEncoding encoding,
                         UINT* codePage) {
    // No character takes more units than bytes.
    const qzInt64 room = qzInt64(text.Length()) + 1;
    qz::Block<wchar_t> wide = qz::TryAllocate<wchar_t>(room);
    if (!wide)
        return nullptr;

    // The tables follow the published character sets. The code page of a set's fonts may not:
    // that of ISO 8859-2 is 1250, in which a dozen of its letters stand elsewhere.
    qzEncodingConverter table;
    const bool utf8 = encoding == qzFONTENCODING_UTF8 || charset.IsSameAs("UTF8", false);
    if (!utf8 && encoding != qzFONTENCODING_UNICODE &&
        table.Init(encoding, qzFONTENCODING_UNICODE)) {
        *codePage = 0;
        table.Convert(text.c_str(), wide.get());
        std::replace(wide.get(), wide.get() + text.Length(), L'\0', kReplacementCharacter);
        return wide;
    }

    // Unlike qzMBConvUTF8, Windows reads a damaged sequence as U+FFFD rather than fail the text.
    const long page = utf8 ? CP_UTF8 : qzCharsetToCodepage(charset);
    if (page == qzNOT_FOUND)
        return nullptr;
    *codePage = static_cast<UINT>(page);
    const int size = static_cast<int>(room);
    if (::MultiByteToWideChar(*codePage, 0, text.c_str(), size, wide.get(), size) <= 0)
        return nullptr;
    return wide;
}

} // namespace

bool qz::RecodeToSystemCodePage(const qzString& text, const qzString& charset, qzString* out) {
    const qzFontEncoding encoding = EncodingOfCharset(charset, false);
    if (encoding != qzFONTENCODING_SYSTEM && encoding == qzLocale::GetSystemEncoding()) {
        *out = text;
        return true;
    }
    UINT codePage = 0;
    const Block<wchar_t> wide = Widen(text, charset, encoding, &codePage);
    if (!wide)
        return false;
    if (codePage == ::GetACP()) {
        *out = text;
        return true;
    }
    // A best-fit letter would change what the text says: an infinity sign would read "8".
    constexpr DWORD kFlags = WC_NO_BEST_FIT_CHARS;
    const int needed =
        ::WideCharToMultiByte(CP_ACP, kFlags, wide.get(), -1, nullptr, 0, "?", nullptr);
    Block<char> bytes = needed > 0 ? TryAllocate<char>(needed) : nullptr;
    if (!bytes || ::WideCharToMultiByte(CP_ACP, kFlags, wide.get(), -1, bytes.get(), needed, "?",
                                        nullptr) <= 0)
        return false;
    *out = qzString(std::string_view(bytes.get(), needed - 1));
    return true;
}

bool qz::FontsShowAsTheTableSays(qzFontEncoding encoding) {
    qzEncodingConverter table;
    const long codePage = qzEncodingToCodepage(encoding);
    if (encoding == qzFONTENCODING_UNICODE || !table.Init(encoding, qzFONTENCODING_UNICODE))
        return true; // nothing to compare with: the fonts are all there is
    if (codePage == qzNOT_FOUND)
        return false;
    constexpr int kFirstUpper = 0x80;
    constexpr int kBytes = 0x100;
    char bytes[kBytes - kFirstUpper + 1] = {};
    for (int byte = kFirstUpper; byte < kBytes; ++byte)
        bytes[byte - kFirstUpper] = static_cast<char>(byte);
    wchar_t tabled[std::size(bytes)] = {};
    wchar_t drawn[std::size(bytes)] = {};
    table.Convert(bytes, tabled);
    if (::MultiByteToWideChar(static_cast<UINT>(codePage), 0, bytes, -1, drawn,
                              static_cast<int>(std::size(drawn))) <= 0)
        return false;
    // The control characters of a set's table stand for bytes that its pages seldom mean as such.
    constexpr wchar_t kLastControl = 0x9F;
    for (std::size_t i = 0; i + 1 < std::size(bytes); ++i) {
        if (tabled[i] > kLastControl && tabled[i] != drawn[i])
            return false;
    }
    return true;
}

namespace {

/// Releases what the global converters have looked up; a later use looks it up again.
class qzStrConvModule : public qzModule {
    QZ_CLASS(qzStrConvModule)

public:
    bool OnInit() override { return true; }
    void OnExit() override {
        qzConvLocal = qzCSConv(nullptr);
        qzConvISO8859_1 = qzCSConv(kLatin1);
    }
};

QZ_DYNAMIC_CLASS(qzStrConvModule, qzModule)

} // namespace

qzCSConv qzConvLocal(nullptr);
qzCSConv qzConvISO8859_1(kLatin1);

qzCSConv::qzCSConv(const char* charset) {
    SetName(charset);
}

qzCSConv::qzCSConv(const qzCSConv& other) : qzMBConv() {
    *this = other;
}

qzCSConv& qzCSConv::operator=(const qzCSConv& other) {
    if (this != &other) {
        Clear();
        m_deferred = other.m_deferred;
        SetName(other.m_name);
    }
    return *this;
}

qzCSConv::~qzCSConv() {
    Clear();
}

void qzCSConv::Clear() {
    delete[] std::exchange(m_name, nullptr);
    delete std::exchange(m_characterSet, nullptr);
}

void qzCSConv::SetName(const char* charset) {
    if (!charset)
        return;
    Clear();
    m_name = copystring(charset);
    m_deferred = true;
}

void qzCSConv::LoadNow() const {
    // The shared converters make their first conversions in any thread.
    if (!__atomic_load_n(&m_deferred, __ATOMIC_ACQUIRE))
        return;
    static qzCriticalSection lock;
    const qzCriticalSectionLocker locked(lock);
    // A question or a log message of the lookup may come back to this converter, which then
    // converts byte for byte.
    if (!m_deferred || std::exchange(m_loading, true))
        return;
    if (!m_name)
        m_name = copystring(qzLocale::GetSystemEncodingName());
    m_characterSet = GetCharacterSet(m_name).release();
    m_loading = false;
    __atomic_store_n(&m_deferred, false, __ATOMIC_RELEASE);
}

unsigned qzCSConv::MB2WC(wchar_t* out, const char* in, unsigned room) const {
    LoadNow();
    return m_characterSet ? m_characterSet->MB2WC(out, in, room)
                          : ByteForByteConverter().MB2WC(out, in, room);
}

unsigned qzCSConv::WC2MB(char* out, const wchar_t* in, unsigned room) const {
    LoadNow();
    return m_characterSet ? m_characterSet->WC2MB(out, in, room)
                          : ByteForByteConverter().WC2MB(out, in, room);
}

std::optional<std::string> qz::Utf16AsUtf8(std::string_view bytes) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() < 2)
        return std::nullopt;
    bool bigEndian;
    size_t start = 2;
    if (byte(0) == 0xFF && byte(1) == 0xFE) {
        bigEndian = false;
    } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
        bigEndian = true;
    } else if (byte(0) != 0 && byte(0) < 0x80 && byte(1) == 0) {
        bigEndian = false;
        start = 0;
    } else if (byte(0) == 0 && byte(1) != 0 && byte(1) < 0x80) {
        bigEndian = true;
        start = 0;
    } else {
        return std::nullopt;
    }
    std::wstring wide;
    wide.reserve((bytes.size() - start + 1) / 2);
    for (size_t i = start; i + 1 < bytes.size(); i += 2) {
        const unsigned high = bigEndian ? byte(i) : byte(i + 1);
        const unsigned low = bigEndian ? byte(i + 1) : byte(i);
        wide += static_cast<wchar_t>(high << 8 | low);
    }
    if ((bytes.size() - start) % 2)
        wide += L'\xFFFD';
    std::string utf8(kUtf8Mark);
    const int length = static_cast<int>(wide.size());
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
        utf8.resize(kUtf8Mark.size() + size);
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, utf8.data() + kUtf8Mark.size(), size,
                              nullptr, nullptr);
    }
    // A zero character would end the text for every reader of a C string.
    utf8.erase(std::find(utf8.begin(), utf8.end(), '\0'), utf8.end());
    return utf8;
}

std::optional<bool> qz::Utf16MarkIsBigEndian(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE")
        return false;
    if (bytes.substr(0, 2) == "\xFE\xFF")
        return true;
    return std::nullopt;
}

namespace {

/// Wide text in the system's code page; nothing when a character of it would be lost.
std::optional<qzString> WideInCodePage(const std::wstring& wide) {
    if (wide.find(L'\0') != wide.npos)
        return std::nullopt;
    if (wide.empty())
        return qzString();
    const int size = static_cast<int>(wide.size());
    BOOL lost = FALSE;
    const int length = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                             nullptr, 0, nullptr, &lost);
    if (length <= 0 || lost)
        return std::nullopt;
    std::string narrow(static_cast<size_t>(length), '\0');
    if (::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, narrow.data(),
                              length, nullptr, &lost) != length ||
        lost)
        return std::nullopt;
    return qzString(std::string_view(narrow));
}

/// 8-bit text of that code page as wide text; nothing for bytes that are no text of it.
std::optional<std::wstring> InWide(UINT codePage, std::string_view text) {
    std::wstring wide;
    if (text.empty())
        return wide;
    const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (length <= 0)
        return std::nullopt;
    wide.resize(static_cast<size_t>(length));
    ::MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length);
    return wide;
}

} // namespace

std::optional<qzString> qz::Utf16InCodePage(std::string_view bytes) {
    const std::optional<bool> big = Utf16MarkIsBigEndian(bytes);
    if (!big || bytes.size() % 2 != 0)
        return std::nullopt;
    std::wstring wide((bytes.size() - 2) / 2, L'\0');
    for (size_t i = 0; i < wide.size(); ++i) {
        const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[2 + at]); };
        wide[i] = static_cast<wchar_t>(*big ? byte(2 * i) << 8 | byte(2 * i + 1)
                                            : byte(2 * i + 1) << 8 | byte(2 * i));
    }
    return WideInCodePage(wide);
}

qz::FileMark qz::MarkOf(std::string_view bytes) {
    if (HasUtf8Mark(bytes))
        return FileMark::utf8;
    if (const std::optional<bool> big = Utf16MarkIsBigEndian(bytes))
        return *big ? FileMark::utf16Big : FileMark::utf16Little;
    return FileMark::none;
}

std::optional<qzString> qz::FileTextInCodePage(std::string_view bytes) {
    switch (MarkOf(bytes)) {
    case FileMark::none: return qzString(bytes);
    case FileMark::utf8: {
        const std::optional<std::wstring> wide = InWide(CP_UTF8, bytes.substr(kUtf8Mark.size()));
        return wide ? WideInCodePage(*wide) : std::nullopt;
    }
    default: return Utf16InCodePage(bytes);
    }
}

bool qz::FileTextIsInItsSet(std::string_view bytes) {
    switch (MarkOf(bytes)) {
    case FileMark::none: return true;
    case FileMark::utf8: return InWide(CP_UTF8, bytes.substr(kUtf8Mark.size())).has_value();
    default: return bytes.size() % 2 == 0;
    }
}

std::string qz::CodePageAsFile(std::string_view text, FileMark mark) {
    switch (mark) {
    case FileMark::none: return std::string(text);
    case FileMark::utf16Little:
    case FileMark::utf16Big: return CodePageAsUtf16(text, mark == FileMark::utf16Big);
    case FileMark::utf8: break;
    }
    const std::wstring wide = InWide(CP_ACP, text).value_or(std::wstring());
    std::string bytes(kUtf8Mark);
    const int length = static_cast<int>(wide.size());
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
        bytes.resize(kUtf8Mark.size() + static_cast<size_t>(size));
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, bytes.data() + kUtf8Mark.size(),
                              size, nullptr, nullptr);
    }
    return bytes;
}

std::string qz::CodePageAsUtf16(std::string_view text, bool bigEndian) {
    const std::wstring wide = InWide(CP_ACP, text).value_or(std::wstring());
    std::string bytes(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
    for (const wchar_t ch : wide) {
        const char high = static_cast<char>(ch >> 8), low = static_cast<char>(ch & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

bool qz::NamesUtf16(std::string_view charset) {
    for (const char* name : {"utf-16", "utf-16le", "utf-16be", "unicode", "unicodefffe", "ucs-2",
                             "iso-10646-ucs-2", "csunicode"}) {
        if (EqualAsciiNoCase(charset, name))
            return true;
    }
    return false;
}

bool qz::IsReadableCharset(const qzString& charset) {
    return std::any_of(std::begin(kUtf8Names), std::end(kUtf8Names),
                       [&](const char* utf8) { return EqualAsciiNoCase(charset.View(), utf8); }) ||
           EncodingOfCharset(charset, false) != qzFONTENCODING_SYSTEM;
}
