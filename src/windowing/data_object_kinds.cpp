// The ready-made data objects: text, files, bytes, bitmaps and addresses.
#include <qz/windowing/data_object.h>

#include "windowing/data_blocks.h"

#include <shlobj.h>

#include <cstring>
#include <new>
#include <string>

namespace {

// Fills and reads buffers for each kind of data, and converts bitmaps to and from DIBs. A caller
// asks GetDataSize() first and passes a buffer of that size to GetDataHere(), so the two must
// count alike. SetData() goes the other way; file lists and DIBs pass through the checking readers
// of data_blocks.h. A link is offered both as text and in the shell's format, and is read back
// from the member that last received it.
constexpr char kUrlFormatName[] = "UniformResourceLocator";

/// The shell's format for links: a zero-terminated text without a size field.
class CFSTR_SHELLURLDataObject : public qzCustomDataObject {
public:
    CFSTR_SHELLURLDataObject() : qzCustomDataObject(qzDataFormat(kUrlFormatName)) {}

    const void* GetSizeFromBuffer(const void* buffer, size_t* size, const qzDataFormat&) override {
        *size = std::strlen(static_cast<const char*>(buffer));
        return buffer;
    }
    // Nothing is written before the data, in keeping with the offset of 0 below.
    void* SetSizeInBuffer(void* buffer, size_t, const qzDataFormat&) override { return buffer; }
    size_t GetBufferOffset(const qzDataFormat&) override { return 0; }

    /// An address arrives without its zero, which it needs when it is passed on.
    using qzCustomDataObject::SetData;
    bool SetData(size_t length, const void* buffer) override {
        const std::string url(static_cast<const char*>(buffer), length);
        // Counted up to the first zero, so "abc" is stored as 4 bytes whether `length` is 3 or 4.
        return qzCustomDataObject::SetData(std::strlen(url.c_str()) + 1, url.c_str());
    }
};

// Ownership of the handle passes to the result. If nothing was read, the bitmap stays empty, which
// callers see from Ok().
qzBitmap ToBitmap(qz::DeviceBitmap read) {
    qzBitmap bitmap;
    if (read.bitmap) {
        qz::AdoptBitmap(bitmap, read.bitmap.Release());
        bitmap.SetDepth(read.sourceDepth);
    }
    return bitmap;
}

} // namespace

// Includes the closing zero: 4 for "abc".
size_t qzTextDataObject::GetTextLength() const {
    return m_text.Length() + 1;
}

qzString qzTextDataObject::GetText() const {
    return m_text;
}

void qzTextDataObject::SetText(const qzString& text) {
    m_text = text;
}

size_t qzTextDataObject::GetDataSize() const {
    return GetTextLength();
}

bool qzTextDataObject::GetDataHere(void* buffer) const {
    // A derived class may override only one of the two, and the buffer has the size announced.
    const size_t size = GetTextLength();
    // Without this test, size - 1 would wrap round.
    if (size == 0)
        return false;
    auto* text = static_cast<char*>(buffer);
    // Copies at most size - 1 characters and fills up with zeros; a longer text is cut and closed
    // by the next line.
    std::strncpy(text, GetText().c_str(), size - 1);
    text[size - 1] = '\0';
    return true;
}

// The length is not used: the text has to end with a zero.
bool qzTextDataObject::SetData(size_t, const void* buffer) {
    SetText(static_cast<const char*>(buffer));
    return true;
}

void qzFileDataObject::AddFile(const qzString& name) {
    m_filenames.Add(name);
}

size_t qzFileDataObject::GetDataSize() const {
    if (m_filenames.IsEmpty())
        return 0;
    // Each name has its zero, and one more ends the list: "a.txt" and "b" take 6 + 2 + 1 bytes
    // after the structure.
    size_t size = sizeof(DROPFILES) + 1;
    for (const qzString& name : m_filenames)
        size += name.Length() + 1;
    return size;
}

bool qzFileDataObject::GetDataHere(void* buffer) const {
    if (!buffer || m_filenames.IsEmpty())
        return false;

    // The zeroed fWide marks the names as char, and pFiles is the offset at which they start,
    // right behind the structure.
    DROPFILES header = {};
    header.pFiles = sizeof header;
    std::memcpy(buffer, &header, sizeof header);
    char* next = static_cast<char*>(buffer) + sizeof header;
    for (const qzString& name : m_filenames) {
        std::memcpy(next, name.c_str(), name.Length() + 1);
        next += name.Length() + 1;
    }
    *next = '\0';
    return true;
}

// A malformed list also clears the names held before.
bool qzFileDataObject::SetData(size_t length, const void* buffer) {
    const auto names = qz::ReadFileList(qz::ReadSelfSized(buffer, length));
    m_filenames = names.value_or(qzArrayString());
    return names.has_value();
}

qzCustomDataObject::~qzCustomDataObject() {
    // Qualified, since a destructor does not reach overrides in derived classes.
    qzCustomDataObject::Free();
}

// Takes ownership of a block that Free() can delete, such as one from Alloc(). If it is the block
// already held, only the size changes; freeing it would leave m_data dangling.
void qzCustomDataObject::TakeData(size_t size, void* data) {
    if (data != m_data)
        Free();
    m_size = size;
    m_data = data;
}

// Returns null when memory is short, which SetData() reports as failure. Must stay matched with
// the delete[] in Free().
void* qzCustomDataObject::Alloc(size_t size) {
    return new (std::nothrow) char[size];
}

void qzCustomDataObject::Free() {
    // The pointer is cleared as it is taken, so calling this again is harmless.
    delete[] static_cast<char*>(std::exchange(m_data, nullptr));
    m_size = 0;
}

size_t qzCustomDataObject::GetDataSize() const {
    return GetSize();
}

bool qzCustomDataObject::GetDataHere(void* buffer) const {
    const void* data = GetData();
    if (data)
        std::memcpy(buffer, data, GetSize());
    return data != nullptr;
}

bool qzCustomDataObject::SetData(size_t length, const void* buffer) {
    // Copied before the old block is freed, into which `buffer` may point.
    void* copy = Alloc(length);
    if (!copy)
        return false;
    // With no data, `buffer` may be null, which memcpy() does not allow.
    if (length != 0)
        std::memcpy(copy, buffer, length);
    TakeData(length, copy);
    return true;
}

size_t qzBitmapDataObject::GetDataSize() const {
    // Without a buffer, the conversion only reports the size.
    return qzConvertBitmapToDIB(nullptr, GetBitmap());
}

bool qzBitmapDataObject::GetDataHere(void* buffer) const {
    return qzConvertBitmapToDIB(static_cast<BITMAPINFO*>(buffer), GetBitmap()) != 0;
}

// The old bitmap is kept if the data cannot be read.
bool qzBitmapDataObject::SetData(size_t length, const void* buffer) {
    const qzBitmap bitmap = ToBitmap(qz::ReadDib(qz::ReadSelfSized(buffer, length)));
    if (bitmap.Ok())
        SetBitmap(bitmap);
    return bitmap.Ok();
}

// The buffer receives the handle itself, not the pixels.
bool qzBitmapDataObject2::GetDataHere(void* buffer) const {
    *static_cast<HBITMAP*>(buffer) = GetBitmap().GetHBITMAP();
    return true;
}

bool qzBitmapDataObject2::SetData(size_t, const void* buffer) {
    const HBITMAP handle = *static_cast<const HBITMAP*>(buffer);
    if (::GetObjectType(handle) != OBJ_BITMAP)
        return false;

    // A handle already held is left alone; adopting it again would give it two owners.
    if (handle != GetBitmap().GetHBITMAP()) {
        qzBitmap bitmap;
        qz::AdoptBitmap(bitmap, handle);
        SetBitmap(bitmap);
    }
    return true;
}

qzURLDataObject::qzURLDataObject() {
    Add(new qzTextDataObject);
    Add(new CFSTR_SHELLURLDataObject);
}

bool qzURLDataObject::SetData(const qzDataFormat& format, size_t length, const void* buffer) {
    // Remembered for GetURL(). An unknown format leaves null here, and GetURL() then returns an
    // empty text.
    m_lastReceiver = GetObject(format);
    return m_lastReceiver && m_lastReceiver->SetData(length, buffer);
}

qzString qzURLDataObject::GetURL() const {
    if (!m_lastReceiver)
        return qzString();
    std::string url(m_lastReceiver->GetDataSize(), '\0');
    m_lastReceiver->GetDataHere(url.data());
    // Goes through c_str() to drop the closing zero that the data size counts.
    return url.c_str();
}

void qzURLDataObject::SetURL(const qzString& url) {
    // Both members receive the address, with its zero counted; the shell's format comes last and
    // so becomes the one that GetURL() reads.
    for (const qzDataFormat format : {qzDataFormat(qzDF_TEXT), qzDataFormat(kUrlFormatName)})
        SetData(format, url.Length() + 1, url.c_str());
}

// Called twice: with a null `info` for the size, then with a buffer of that size. 0 means failure.
size_t qzConvertBitmapToDIB(BITMAPINFO* info, const qzBitmap& bitmap) {
    const BITMAP native = qz::DescribeBitmap(bitmap.GetHBITMAP());
    const int depth = native.bmPlanes * native.bmBitsPixel;
    if (!qz::IsDibDepth(depth))
        return 0;

    qz::FullDibInfo layout = {qz::MakeDibHeader(native.bmWidth, native.bmHeight, depth), {}};
    // Up to 8 bits per pixel a colour table follows the header: at a depth of 8 it takes 4 << 8 =
    // 1024 bytes, at 24 none.
    const size_t headerSize = sizeof layout.header + (depth <= 8 ? sizeof(RGBQUAD) << depth : 0);
    const size_t size = headerSize + layout.header.biSizeImage;
    if (!info)
        return size;

    // The pixels go straight to their place behind the table, while header and colours are
    // collected in `layout`, from which only the part in use is copied afterwards.
    if (!::GetDIBits(qz::ScreenDC(), bitmap.GetHBITMAP(), 0, native.bmHeight,
                     reinterpret_cast<char*>(info) + headerSize, layout.Get(), DIB_RGB_COLORS))
        return 0;
    std::memcpy(info, &layout, headerSize);
    return size;
}

qzBitmap qzConvertDIBToBitmap(const BITMAPINFO* info) {
    // The length of 0 lets the DIB tell its own size; a null `info` gives an empty bitmap.
    return ToBitmap(qz::ReadDib(qz::ReadSelfSized(info, 0)));
}
