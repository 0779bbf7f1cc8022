// Strings to and from numbers, and printf-style formatting.
#include <qz/core/string.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

/// Most formatted texts fit into this much stack and are formatted only once.
constexpr int kFirstAttemptSize = 1024;

QZ_PRINTF(3, 0) int FormatInto(char* buffer, size_t size, const char* format, va_list arguments) {
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(buffer, size, format, copy);
    va_end(copy);
    return length;
}

template <typename Integer>
qzString& AppendDecimal(qzString& text, Integer value) {
    char digits[sizeof "-18446744073709551615"];
    return text.Append(digits, std::to_chars(digits, std::end(digits), value).ptr - digits);
}

bool IsWholeText(const char* text, const char* stop) {
    return stop != text && *stop == '\0';
}

template <typename Integer>
bool ParseInteger(const char* text, Integer* value, int base,
                  Integer (*parse)(const char*, char**, int)) {
    if (!value)
        return false;
    char* stop = const_cast<char*>(text);
    errno = 0;
    *value = parse(text, &stop, base);
    return errno != ERANGE && IsWholeText(text, stop);
}

} // namespace

qzString& qzString::operator<<(qzInt64 value) {
    return AppendDecimal(*this, value);
}

qzString& qzString::operator<<(qzUint64 value) {
    return AppendDecimal(*this, value);
}

qzString& qzString::operator<<(double value) {
    return Append(Format("%g", value));
}

bool qzString::ToLong(long* value, int base) const {
    return ParseInteger(m_chars, value, base, std::strtol);
}

bool qzString::ToULong(unsigned long* value, int base) const {
    return ParseInteger(m_chars, value, base, std::strtoul);
}

bool qzString::ToDouble(double* value) const {
    if (!value)
        return false;
    char* stop = nullptr;
    errno = 0;
    *value = std::strtod(m_chars, &stop);
    const bool overflowed = errno == ERANGE && std::isinf(*value);
    return !overflowed && IsWholeText(m_chars, stop);
}

// The text is formatted on the stack and then copied once into a buffer of exactly its length: the
// string's own when it has one, so that formatting again and again allocates nothing.
int qzString::PrintfV(const char* format, va_list arguments) {
    char firstAttempt[kFirstAttemptSize];
    const int length = format ? FormatInto(firstAttempt, kFirstAttemptSize, format, arguments) : -1;
    if (length < 0)
        return -1;
    if (length < kFirstAttemptSize)
        return AssignExactly(length, firstAttempt) ? length : -1;

    // The text may be an argument, so it stays until the longer one is written.
    qzString result;
    if (!result.AllocBuffer(length, length))
        return -1;
    FormatInto(result.m_chars, length + 1, format, arguments);
    result.SetLength(length);
    swap(result);
    return length;
}

int qzString::Printf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = PrintfV(format, arguments);
    va_end(arguments);
    return length;
}

int qzString::sprintf(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const int length = PrintfV(format, arguments);
    va_end(arguments);
    return length;
}

qzString qzString::Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    qzString result = FormatV(format, arguments);
    va_end(arguments);
    return result;
}

qzString qzString::FormatV(const char* format, va_list arguments) {
    qzString result;
    result.PrintfV(format, arguments);
    return result;
}
