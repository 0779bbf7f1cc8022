/// \file
/// Conversion between 8-bit text and UTF-16.
#pragma once

#include <qz/core/string.h>

#include <cstdlib>

/// The result of a conversion that failed.
constexpr unsigned qzCONV_FAILED = 0xFFFFFFFFu;

/// Owns a zero-terminated text on the C heap. A null buffer stands for failure.
template <typename Char>
class qzHeapText {
public:
    qzHeapText() = default;
    /// Room for `length` characters and the terminator, all zero.
    explicit qzHeapText(unsigned length)
        : m_chars(length == qzCONV_FAILED
                      ? nullptr
                      : static_cast<Char*>(std::calloc(length + 1, sizeof(Char)))) {}
    qzHeapText(qzHeapText&& other) noexcept : m_chars(other.m_chars) { other.m_chars = nullptr; }
    qzHeapText& operator=(qzHeapText other) noexcept {
        Char* const old = m_chars;
        m_chars = other.m_chars;
        other.m_chars = old;
        return *this;
    }
    ~qzHeapText() { std::free(m_chars); }

    Char* data() { return m_chars; }
    const Char* data() const { return m_chars; }
    operator const Char*() const { return m_chars; }

private:
    Char* m_chars = nullptr;
};

using qzCharBuffer = qzHeapText<char>;
using qzWCharBuffer = qzHeapText<wchar_t>;

/// Converts as the C library's current locale does, and is the base of the other converters.
class QZ_API qzMBConv {
public:
    /// Both convert a zero-terminated text into `out`, which has `room` units, the terminator
    /// included. They return the length without the terminator, or qzCONV_FAILED. With a null
    /// `out` they only measure.
    virtual unsigned MB2WC(wchar_t* out, const char* in, unsigned room) const;
    virtual unsigned WC2MB(char* out, const wchar_t* in, unsigned room) const;
    virtual ~qzMBConv();

    /// The whole text in a new buffer, which is null on failure.
    qzWCharBuffer cMB2WC(const char* in) const;
    qzCharBuffer cWC2MB(const wchar_t* in) const;
};

/// UTF-7 (RFC 2152). With an output, the room must hold the whole text and its terminator, or
/// the result is qzCONV_FAILED.
class QZ_API qzMBConvUTF7 : public qzMBConv {
public:
    unsigned MB2WC(wchar_t* out, const char* in, unsigned room) const override;
    unsigned WC2MB(char* out, const wchar_t* in, unsigned room) const override;
};

/// Refuses malformed and over-long sequences, but lets lone surrogates through. When the room runs
/// out it stops after the last whole character.
class QZ_API qzMBConvUTF8 : public qzMBConv {
public:
    unsigned MB2WC(wchar_t* out, const char* in, unsigned room) const override;
    unsigned WC2MB(char* out, const wchar_t* in, unsigned room) const override;
};

/// Converts a character set given by name, which is looked up at the first conversion. Any thread
/// may convert, several at once, the first conversion too; SetName() and Clear() are for while no
/// other thread converts with the object. An unusable name is logged once, and each byte then
/// stands for the character of the same value.
class QZ_API qzCSConv : public qzMBConv {
public:
    /// Null is the system's character set.
    explicit qzCSConv(const char* charset);
    qzCSConv(const qzCSConv& other);
    qzCSConv& operator=(const qzCSConv& other);
    ~qzCSConv() override;

    unsigned MB2WC(wchar_t* out, const char* in, unsigned room) const override;
    unsigned WC2MB(char* out, const wchar_t* in, unsigned room) const override;

    /// Null changes nothing.
    void SetName(const char* charset);
    /// Looks the character set up, unless that has been done.
    void LoadNow() const;
    /// Forgets the name and the character set.
    void Clear();

private:
    mutable char* m_name = nullptr;
    mutable qzMBConv* m_characterSet = nullptr;
    mutable bool m_deferred = true;
    mutable bool m_loading = false;
};

extern QZ_API qzMBConv qzConvLibc;
extern QZ_API qzMBConvUTF7 qzConvUTF7;
extern QZ_API qzMBConvUTF8 qzConvUTF8;
/// The system's character set.
extern QZ_API qzCSConv qzConvLocal;
extern QZ_API qzCSConv qzConvISO8859_1;
/// The converter in use; qzConvLibc at first.
extern QZ_API qzMBConv* qzConvCurrent;

/// The conversions of qzConvLibc.
QZ_API unsigned qzMB2WC(wchar_t* out, const char* in, unsigned room);
QZ_API unsigned qzWC2MB(char* out, const wchar_t* in, unsigned room);
/// Whether the C library's conversions can be used, which they always can.
QZ_API bool qzOKlibc();

/// A strtok() that keeps its place in `*rest`; pass a null `text` to go on from there.
QZ_API char* qzStrtok(char* text, const char* delimiters, char** rest);
QZ_API double qzAtof(const char* text);
