// The converters that need no tables: the C library's, UTF-7 and UTF-8.
#include <qz/core/conversion.h>

#include <qz/win32.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

namespace {

constexpr char32_t kFirstHighSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kSurrogateMask = 0x3FF;
constexpr int kSurrogateBits = 10;
constexpr char32_t kFirstPairedCodePoint = 0x10000;
constexpr char32_t kLastCodePoint = 0x10FFFF;

constexpr unsigned kContinuationMark = 0x80;
constexpr unsigned kContinuationMask = 0x3F;
constexpr int kContinuationBits = 6;

/// A UTF-8 sequence; its index in kUtf8Forms is the number of continuation bytes.
struct Utf8Form {
    // A lead byte belongs to the form if its bits outside leadMask equal leadMark. `first` and
    // `last` bound the code points that need this length.
    unsigned leadMark;
    unsigned leadMask;
    char32_t first;
    char32_t last;
};
constexpr Utf8Form kUtf8Forms[] = {{0x00, 0x7F, 0, 0x7F},
                                   {0xC0, 0x1F, 0x80, 0x7FF},
                                   {0xE0, 0x0F, 0x800, 0xFFFF},
                                   {0xF0, 0x07, kFirstPairedCodePoint, kLastCodePoint}};

/// The units of one character.
template <typename Unit>
struct Encoded {
    Unit units[std::size(kUtf8Forms)];
    unsigned count;
};

// Moves `in` past one character. After a failure `in` may already stand behind the terminator and
// must not be read again.
std::optional<char32_t> Decode(const char*& in) {
    const unsigned lead = static_cast<unsigned char>(*in++);
    const auto* const form =
        std::find_if(std::begin(kUtf8Forms), std::end(kUtf8Forms), [&](const Utf8Form& form) {
            // 0xE2 without its low four bits is 0xE0, the third form; a stray continuation byte
            // such as 0x80 fits none.
            return (lead & ~form.leadMask) == form.leadMark;
        });
    if (form == std::end(kUtf8Forms))
        return std::nullopt;

    char32_t value = lead & form->leadMask;
    // E2 82 AC starts from 2 and goes through 0x82 to 0x20AC. A text that ends inside the sequence
    // fails here, since its terminator is no continuation byte.
    for (auto left = form - kUtf8Forms; left > 0; --left) {
        const unsigned byte = static_cast<unsigned char>(*in++);
        if ((byte & ~kContinuationMask) != kContinuationMark)
            return std::nullopt;
        value = value << kContinuationBits | (byte & kContinuationMask);
    }
    // Refuses overlong spellings and values beyond Unicode: C0 80 decodes to 0, below 0x80, and F4
    // 90 80 80 to 0x110000.
    if (value < form->first || value > form->last)
        return std::nullopt;
    return value;
}

std::optional<char32_t> Decode(const wchar_t*& in) {
    const char32_t unit = *in++;
    // A surrogate without its partner is passed on as it stands. At the end of the text the unit
    // looked at is the terminator, which is no low surrogate.
    if ((unit & ~kSurrogateMask) != kFirstHighSurrogate ||
        (*in & ~kSurrogateMask) != kFirstLowSurrogate)
        return unit;
    const char32_t low = *in++ & kSurrogateMask;
    // D83D DE00 gives 0x3D and 0x200, joined to 0xF600, and so U+1F600.
    return kFirstPairedCodePoint + ((unit & kSurrogateMask) << kSurrogateBits | low);
}

Encoded<wchar_t> EncodeUtf16(char32_t value) {
    if (value < kFirstPairedCodePoint)
        return {{static_cast<wchar_t>(value)}, 1};
    value -= kFirstPairedCodePoint;
    return {{static_cast<wchar_t>(kFirstHighSurrogate | value >> kSurrogateBits),
             static_cast<wchar_t>(kFirstLowSurrogate | (value & kSurrogateMask))},
            2};
}

// The value must not exceed kLastCodePoint, or the search for its form would run off the table.
Encoded<char> EncodeUtf8(char32_t value) {
    unsigned continuations = 0;
    while (value > kUtf8Forms[continuations].last)
        ++continuations;
    Encoded<char> encoded = {{}, continuations + 1};
    // Fills the units from the back until the rest fits the lead byte: 0x20AC puts down AC, then
    // 82, and leaves 2 for E2.
    for (unsigned i = continuations; i > 0; --i, value >>= kContinuationBits)
        encoded.units[i] = static_cast<char>(kContinuationMark | (value & kContinuationMask));
    encoded.units[0] = static_cast<char>(kUtf8Forms[continuations].leadMark | value);
    return encoded;
}

// With a null `out` it measures the whole text and ignores `room`. The count returned leaves out
// the terminator, and malformed input is noticed only if the loop gets that far.
template <typename Out, typename In>
unsigned Transcode(Out* out, const In* in, unsigned room, Encoded<Out> (*encode)(char32_t)) {
    unsigned count = 0;
    while (*in && (!out || count < room)) {
        const std::optional<char32_t> value = Decode(in);
        if (!value)
            return qzCONV_FAILED;
        const Encoded<Out> encoded = encode(*value);
        // A character is not split: a surrogate pair that meets a single free unit is left out.
        if (out && encoded.count > room - count)
            break;
        if (out)
            std::copy_n(encoded.units, encoded.count, out + count);
        count += encoded.count;
    }
    // An exactly filled buffer gets no terminator, so a caller that needs one must offer a unit
    // more than the text.
    if (out && count < room)
        out[count] = 0;
    return count;
}

template <typename Out, typename In>
unsigned ConvertWithLibc(Out* out, const In* in, unsigned room,
                         size_t (*convert)(Out*, const In*, size_t)) {
    // Empty text and a room of zero are answered without the library, unless `out` is null, which
    // asks it for the length.
    if (!out || (room > 0 && *in))
        return static_cast<unsigned>(convert(out, in, room));
    if (room > 0)
        *out = 0;
    return 0;
}

template <typename Out, typename In>
qzHeapText<Out> ConvertWhole(const qzMBConv& converter, const In* in,
                             unsigned (qzMBConv::*convert)(Out*, const In*, unsigned) const) {
    const unsigned length = in ? (converter.*convert)(nullptr, in, 0) : qzCONV_FAILED;
    qzHeapText<Out> buffer(length);
    // The second pass is offered length + 1 units, so qzHeapText must hold one more than the
    // length it is given. UTF-7 would fail with less.
    if (!buffer.data() || (converter.*convert)(buffer.data(), in, length + 1) == qzCONV_FAILED)
        return {};
    buffer.data()[length] = 0;
    return buffer;
}

} // namespace

qzMBConv qzConvLibc;
qzMBConvUTF7 qzConvUTF7;
qzMBConvUTF8 qzConvUTF8;
qzMBConv* qzConvCurrent = &qzConvLibc;

qzMBConv::~qzMBConv() = default;

unsigned qzMBConv::MB2WC(wchar_t* out, const char* in, unsigned room) const {
    return qzMB2WC(out, in, room);
}

unsigned qzMBConv::WC2MB(char* out, const wchar_t* in, unsigned room) const {
    return qzWC2MB(out, in, room);
}

qzWCharBuffer qzMBConv::cMB2WC(const char* in) const {
    return ConvertWhole(*this, in, &qzMBConv::MB2WC);
}

qzCharBuffer qzMBConv::cWC2MB(const wchar_t* in) const {
    return ConvertWhole(*this, in, &qzMBConv::WC2MB);
}

// Windows knows UTF-7 as a code page of its own. A UTF-7 text cannot be cut between any two
// characters, so a room too small for the whole of it is a failure.
unsigned qzMBConvUTF7::MB2WC(wchar_t* out, const char* in, unsigned room) const {
    // The -1 makes Windows count the terminator too, so empty text needs 1 and has length 0.
    const int needed = ::MultiByteToWideChar(CP_UTF7, 0, in, -1, nullptr, 0);
    if (needed <= 0)
        return qzCONV_FAILED;
    const unsigned length = static_cast<unsigned>(needed) - 1;
    if (!out)
        return length;
    // A room equal to the length is refused as well, since the terminator is written with the
    // text.
    if (room <= length || ::MultiByteToWideChar(CP_UTF7, 0, in, -1, out, needed) != needed)
        return qzCONV_FAILED;
    return length;
}

unsigned qzMBConvUTF7::WC2MB(char* out, const wchar_t* in, unsigned room) const {
    const int needed = ::WideCharToMultiByte(CP_UTF7, 0, in, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return qzCONV_FAILED;
    const unsigned length = static_cast<unsigned>(needed) - 1;
    if (!out)
        return length;
    if (room <= length ||
        ::WideCharToMultiByte(CP_UTF7, 0, in, -1, out, needed, nullptr, nullptr) != needed)
        return qzCONV_FAILED;
    return length;
}

unsigned qzMBConvUTF8::MB2WC(wchar_t* out, const char* in, unsigned room) const {
    return Transcode(out, in, room, EncodeUtf16);
}

unsigned qzMBConvUTF8::WC2MB(char* out, const wchar_t* in, unsigned room) const {
    return Transcode(out, in, room, EncodeUtf8);
}

unsigned qzMB2WC(wchar_t* out, const char* in, unsigned room) {
    return ConvertWithLibc(out, in, room, std::mbstowcs);
}

unsigned qzWC2MB(char* out, const wchar_t* in, unsigned room) {
    return ConvertWithLibc(out, in, room, std::wcstombs);
}

bool qzOKlibc() {
    return true;
}

// The first call passes the text and later ones null, while `rest` keeps the place between them.
// The text is cut in place: "a,,b" split at commas gives "a", then "b", then null, as a run of
// delimiters counts as one.
char* qzStrtok(char* text, const char* delimiters, char** rest) {
    char* token = text ? text : *rest;
    *rest = nullptr;
    if (!token)
        return nullptr;
    token += std::strspn(token, delimiters);
    if (char* const end = std::strpbrk(token, delimiters)) {
        *end = '\0';
        *rest = end + 1;
    }
    return *token ? token : nullptr;
}

double qzAtof(const char* text) {
    return std::atof(text);
}
