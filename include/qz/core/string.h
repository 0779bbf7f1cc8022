/// \file
/// The library's string class.
#pragma once

#include <qz/core/defs.h>

#include <cstdarg>
#include <string_view>
#include <type_traits>

class qzMBConv;
extern QZ_API qzMBConv qzConvLibc;

/// The characters that all empty strings share.
extern QZ_API const char* const qzEmptyString;

/// A copy of `text` (of "" for null), to be released with delete[].
QZ_API char* copystring(const char* text);

/// What stands in front of the characters of every string.
struct qzStringData {
    /// The count of the empty buffer, which is never written or freed.
    static constexpr qzInt32 kStatic = -1;
    /// The count of a buffer between GetWriteBuf() and UngetWriteBuf().
    static constexpr qzInt32 kHandedOut = 0;

    qzInt32 refCount;
    qzInt32 length;
    qzInt32 capacity;
};

/// Zero-terminated 8-bit text. Copies share one buffer until one of them is changed; the sharing
/// is not locked, so another thread must be given a Clone().
///
/// Nothing throws: when memory runs out a string keeps its text. A null `const char*` counts as
/// empty. Searches stop at the first zero byte; the capitalised ones return qzNOT_FOUND on failure
/// and the lower-case ones npos.
class QZ_API qzString {
    template <typename T>
    using IfIndex = std::enable_if_t<std::is_integral_v<T> || std::is_enum_v<T>, int>;

public:
    /// "To the end" as an argument, "not found" as a result. Not the same as std::string::npos.
    static constexpr unsigned npos = 0xFFFFFFFFu - 100;

    enum stripType { leading = 1, trailing = 2, both = leading | trailing };

    using value_type = char;
    using size_type = unsigned;
    using const_iterator = const char*;

    qzString() = default;
    qzString(const qzString& other) {
        if (!other.IsEmpty())
            Share(other);
    }
    qzString(qzString&& other) noexcept { swap(other); }
    /// With a length, exactly that many bytes are taken, zero bytes included.
    qzString(const char* text, unsigned length = npos) { InitWith(text, 0, length); }
    explicit qzString(const unsigned char* text, unsigned length = npos)
        : qzString(reinterpret_cast<const char*>(text), length) {}
    explicit qzString(std::string_view text) : qzString(text.data(), text.data() + text.size()) {}
    explicit qzString(char ch, unsigned count = 1);
    qzString(const qzString& other, unsigned first, unsigned count)
        : qzString(other.Mid(first, count)) {}
    /// The bytes from `start` up to, not including, `end`.
    qzString(const void* start, const void* end);
    /// At most `length` bytes of the converted text; empty if it cannot be converted.
    explicit qzString(const wchar_t* text, qzMBConv& converter = qzConvLibc,
                      unsigned length = npos);
    ~qzString() {
        if (GetStringData()->refCount != qzStringData::kStatic)
            Release();
    }

    qzString& operator=(const qzString& other) &;
    qzString& operator=(qzString&& other) & noexcept {
        qzString(static_cast<qzString&&>(other)).swap(*this);
        return *this;
    }
    qzString& operator=(char ch) &;
    qzString& operator=(const char* text) &;
    qzString& operator=(const unsigned char* text) &;
    /// Converts with qzConvLibc.
    qzString& operator=(const wchar_t* text) &;

    /// A copy that shares nothing with this string.
    qzString Clone() const { return qzString(m_chars, Length()); }

    // Reading

    unsigned Length() const { return GetStringData()->length; }
    unsigned Len() const { return Length(); }
    unsigned length() const { return Length(); }
    unsigned size() const { return Length(); }
    unsigned capacity() const { return GetStringData()->capacity; }
    bool IsEmpty() const { return Length() == 0; }
    bool empty() const { return IsEmpty(); }

    /// Never null. Valid until the string is changed or destroyed.
    const char* c_str() const { return m_chars; }
    const char* data() const { return m_chars; }
    operator const char*() const { return m_chars; }
    std::string_view View() const { return {m_chars, Length()}; }
    /// `if (text)` would always be true; ask IsEmpty().
    explicit operator bool() const = delete;

    const char* begin() const { return m_chars; }
    const char* end() const { return m_chars + Length(); }

    /// The index may be the length, which gives the terminator.
    char GetChar(unsigned index) const { return m_chars[index]; }
    template <typename Index, IfIndex<Index> = 0>
    char operator[](Index index) const {
        return m_chars[index];
    }
    /// Stops sharing the buffer. Do not keep the reference while the string is copied.
    template <typename Index, IfIndex<Index> = 0>
    char& operator[](Index index) {
        if (IsShared())
            CopyBeforeWrite();
        return m_chars[index];
    }
    /// Zero for an empty string.
    char Last() const { return m_chars[IsEmpty() ? 0 : Length() - 1]; }

    // Comparing

    /// Negative, zero or positive, as from strcmp(). CmpNoCase compares the texts in lower case,
    /// with the letters of the system code page as Windows folds them ("é" matches "É").
    int Cmp(const char* other) const;
    int CmpNoCase(const char* other) const;
    bool IsSameAs(const char* other, bool caseSensitive = true) const {
        return (caseSensitive ? Cmp(other) : CmpNoCase(other)) == 0;
    }

    /// On success `rest`, if given, receives what follows the prefix.
    bool StartsWith(const char* prefix, qzString* rest = nullptr) const;
    bool EndsWith(const char* suffix) const;
    bool Contains(const char* text) const { return Find(text) != qzNOT_FOUND; }

    /// Whether the whole text fits `mask`, where '*' is any run of characters and '?' any one.
    /// A '?' straight after a '*' needs no character.
    bool Matches(const char* mask) const;

    /// These three hold for an empty string.
    bool IsAscii() const;
    /// Only letters of the system code page.
    bool IsWord() const;
    /// An optional sign, then only digits.
    bool IsNumber() const;

    // Substrings; positions and counts are clamped to the text

    qzString Mid(unsigned first, unsigned count = npos) const;
    qzString substr(unsigned first = 0, unsigned count = npos) const { return Mid(first, count); }
    qzString Left(unsigned count) const;
    qzString Right(unsigned count) const;
    /// Everything if `ch` does not occur.
    qzString BeforeFirst(char ch) const;
    /// Empty if `ch` does not occur.
    qzString AfterFirst(char ch) const;
    /// Empty if `ch` does not occur.
    qzString BeforeLast(char ch) const;
    /// Everything if `ch` does not occur.
    qzString AfterLast(char ch) const;

    qzString Upper() const;
    qzString Lower() const;
    /// A copy without white space at the given ends.
    qzString Strip(stripType how = trailing) const;

    // Searching

    int Find(char ch, bool fromEnd = false) const;
    int Find(const char* text) const;
    /// How often `ch` occurs.
    int Freq(char ch) const;

    unsigned find(const qzString& text, unsigned start = 0) const;
    unsigned find(const char* text, unsigned start = 0, unsigned length = npos) const;
    unsigned find(char ch, unsigned start = 0) const;
    /// The last occurrence that *ends* at or before `start`.
    unsigned rfind(const qzString& text, unsigned start = npos) const;
    unsigned rfind(const char* text, unsigned start = npos, unsigned length = npos) const;
    /// The last `ch` at or before `start`.
    unsigned rfind(char ch, unsigned start = npos) const;
    unsigned find_first_of(const char* set, unsigned start = 0) const;
    unsigned find_first_not_of(const char* set, unsigned start = 0) const;
    unsigned find_first_not_of(char ch, unsigned start = 0) const;
    /// These three look only at the characters *before* `start`.
    unsigned find_last_of(const char* set, unsigned start = npos) const;
    unsigned find_last_not_of(const char* set, unsigned start = npos) const;
    unsigned find_last_not_of(char ch, unsigned start = npos) const;

    // Changing

    /// Empties the string and gives up its buffer.
    void Clear() { Release(); }
    void clear() { Clear(); }
    /// Empties the string and keeps its buffer.
    void Empty() { Truncate(0); }

    /// An index outside the text changes nothing.
    void SetChar(unsigned index, char ch);

    qzString& Append(const qzString& text) {
        AppendBytes(text.m_chars, text.Length());
        return *this;
    }
    qzString& Append(const char* text, unsigned length = npos);
    qzString& Append(char ch, unsigned count = 1) { return Pad(count, ch); }
    qzString& Prepend(const qzString& text) { return insert(0, text); }
    void push_back(char ch) { AppendBytes(&ch, 1); }

    qzString& operator+=(const qzString& text) { return Append(text); }
    qzString& operator+=(const char* text) {
        if (text)
            AppendBytes(text, static_cast<unsigned>(std::char_traits<char>::length(text)));
        return *this;
    }
    qzString& operator+=(char ch) {
        push_back(ch);
        return *this;
    }

    qzString& operator<<(const qzString& text) { return *this += text; }
    qzString& operator<<(const char* text) { return *this += text; }
    qzString& operator<<(char ch) { return *this += ch; }
    /// Numbers are appended in decimal.
    qzString& operator<<(int value) { return *this << qzInt64{value}; }
    qzString& operator<<(long value) { return *this << qzInt64{value}; }
    qzString& operator<<(qzInt64 value);
    qzString& operator<<(unsigned value) { return *this << qzUint64{value}; }
    qzString& operator<<(unsigned long value) { return *this << qzUint64{value}; }
    qzString& operator<<(qzUint64 value);
    /// As "%g" writes it.
    qzString& operator<<(double value);

    /// Returns the number of replacements; replaced text is not searched again. An empty `from`
    /// matches once, at the front of a text that is not empty.
    unsigned Replace(const char* from, const char* to, bool all = true);
    /// The letters of the system code page as Windows folds them; the length never changes.
    qzString& MakeUpper();
    qzString& MakeLower();
    /// Removes the white space at one end.
    qzString& Trim(bool fromRight = true);
    qzString& Pad(unsigned count, char ch = ' ', bool fromRight = true);
    qzString& Truncate(unsigned length);
    qzString& RemoveLast(unsigned count = 1) {
        return Truncate(count < Length() ? Length() - count : 0);
    }
    void resize(unsigned length, char ch = '\0');
    void swap(qzString& other) noexcept {
        char* const chars = m_chars;
        m_chars = other.m_chars;
        other.m_chars = chars;
    }

    /// Positions and counts are clamped to the text.
    qzString& insert(unsigned position, const qzString& text);
    qzString& erase(unsigned position = 0, unsigned count = npos);
    qzString& replace(unsigned position, unsigned count, const char* text);
    qzString& replace(unsigned position, unsigned count, const char* text, unsigned length);
    qzString& replace(unsigned position, unsigned count, unsigned copies, char ch);
    qzString& replace(unsigned position, unsigned count, const qzString& text, unsigned first,
                      unsigned length);

    // Numbers and formatting

    /// True if the whole text is a number that fits. Whatever was read is stored in any case.
    bool ToLong(long* value, int base = 10) const;
    bool ToULong(unsigned long* value, int base = 10) const;
    bool ToDouble(double* value) const;

    /// Replaces the text, which may itself be an argument. Returns the new length, or -1 with the
    /// text unchanged.
    int Printf(const char* format, ...) QZ_PRINTF(2, 3);
    int sprintf(const char* format, ...) QZ_PRINTF(2, 3);
    int PrintfV(const char* format, va_list arguments) QZ_PRINTF(2, 0);
    static qzString Format(const char* format, ...) QZ_PRINTF(1, 2);
    static qzString FormatV(const char* format, va_list arguments) QZ_PRINTF(1, 0);

    // The buffer; false or null means that memory ran out and nothing changed

    /// Reserves room for `length` characters and keeps the text.
    bool Alloc(unsigned length);
    void reserve(unsigned length) { Alloc(length); }
    /// Gives back the spare room of a buffer that is not shared.
    bool Shrink();

    /// Room for `length` characters, followed by a zero byte. The old text survives only in a
    /// buffer that was not shared. Nothing else may be done with the string until UngetWriteBuf().
    char* GetWriteBuf(unsigned length);
    /// The text ends at its first zero byte.
    void UngetWriteBuf();
    /// The text is the first `length` bytes.
    void UngetWriteBuf(unsigned length);

    /// Both take bytes as they are, also from the string's own text.
    bool AssignCopy(unsigned length, const char* bytes);
    bool ConcatSelf(int length, const char* bytes);

    const qzStringData* GetStringData() const {
        return reinterpret_cast<const qzStringData*>(m_chars) - 1;
    }

private:
    qzStringData* Header() { return reinterpret_cast<qzStringData*>(m_chars) - 1; }
    bool IsShared() const { return GetStringData()->refCount > 1; }
    bool OwnsBuffer() const {
        return GetStringData()->refCount != qzStringData::kStatic && !IsShared();
    }
    void Share(const qzString& other) {
        m_chars = other.m_chars;
        ++Header()->refCount;
    }

    /// ConcatSelf(), without a call while the buffer is the string's own and has the room.
    void AppendBytes(const char* bytes, unsigned length) {
        qzStringData* const header = Header();
        const unsigned end = static_cast<unsigned>(header->length) + length;
        if (header->refCount != 1 || end > static_cast<unsigned>(header->capacity) ||
            end < length) {
            ConcatSelf(static_cast<int>(length), bytes);
            return;
        }
        std::char_traits<char>::move(m_chars + header->length, bytes, length);
        m_chars[end] = '\0';
        header->length = static_cast<qzInt32>(end);
    }
    void InitWith(const char* text, unsigned position, unsigned length);
    void Release();
    void SetLength(unsigned length);
    bool AllocBuffer(unsigned length);
    bool AllocBuffer(unsigned length, unsigned capacity);
    bool AssignExactly(unsigned length, const char* bytes);
    bool Grow(unsigned length);
    bool Reallocate(unsigned capacity);
    bool MoveToPrivateBuffer(unsigned room);
    bool CopyBeforeWrite();
    bool AllocBeforeWrite(unsigned length);
    bool AllocCopy(qzString& target, int length, int position) const;
    qzString& Splice(unsigned position, unsigned count, std::string_view text);
    qzString& FoldCase(void (*fold)(char* text, size_t length));

    char* m_chars = const_cast<char*>(qzEmptyString);
};

QZ_API qzString operator+(const qzString& left, const qzString& right);
QZ_API qzString operator+(const qzString& left, const char* right);
QZ_API qzString operator+(const qzString& left, char right);
QZ_API qzString operator+(const char* left, const qzString& right);
QZ_API qzString operator+(char left, const qzString& right);

// clang-format off
inline bool operator==(const qzString& a, const qzString& b) { return a.View() == b.View(); }
inline bool operator!=(const qzString& a, const qzString& b) { return !(a == b); }
inline bool operator< (const qzString& a, const qzString& b) { return a.Cmp(b) < 0; }
inline bool operator<=(const qzString& a, const qzString& b) { return a.Cmp(b) <= 0; }
inline bool operator> (const qzString& a, const qzString& b) { return a.Cmp(b) > 0; }
inline bool operator>=(const qzString& a, const qzString& b) { return a.Cmp(b) >= 0; }

inline bool operator==(const qzString& a, const char* b) { return a.Cmp(b) == 0; }
inline bool operator!=(const qzString& a, const char* b) { return a.Cmp(b) != 0; }
inline bool operator< (const qzString& a, const char* b) { return a.Cmp(b) < 0; }
inline bool operator<=(const qzString& a, const char* b) { return a.Cmp(b) <= 0; }
inline bool operator> (const qzString& a, const char* b) { return a.Cmp(b) > 0; }
inline bool operator>=(const qzString& a, const char* b) { return a.Cmp(b) >= 0; }

inline bool operator==(const char* a, const qzString& b) { return b == a; }
inline bool operator!=(const char* a, const qzString& b) { return b != a; }
inline bool operator< (const char* a, const qzString& b) { return b > a; }
inline bool operator<=(const char* a, const qzString& b) { return b >= a; }
inline bool operator> (const char* a, const qzString& b) { return b < a; }
inline bool operator>=(const char* a, const qzString& b) { return b <= a; }
// clang-format on

/// \cond
// Lets a string be the key of the standard unordered containers.
template <>
struct std::hash<qzString> {
    size_t operator()(const qzString& text) const noexcept {
        return hash<string_view>()(text.View());
    }
};
/// \endcond
