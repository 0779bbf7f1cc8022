// Ids, numbers as text, and values in .ini files.

#include <qz/system/utils.h>

#include <qz/win32.h>

#include "core/number_text.h"
#include "system/config_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <new>
#include <optional>

namespace {

constexpr int kDecimal = 10;
constexpr size_t kRealTextSize = 256;
constexpr size_t kIntegerTextSize = 20;

long nextId = 100;

template <typename Number>
Number Parse(const char* text) {
    if constexpr (std::is_integral_v<Number>)
        return std::strtol(text, nullptr, kDecimal);
    else
        return static_cast<Number>(qz::RealOrZero(text));
}

template <typename Number>
void ParseInto(const char* text, Number* number) {
    if (text && *text && number)
        *number = Parse<Number>(text);
}

/// Each type of number has a buffer of its own.
template <size_t Size, typename Number>
const char* FormatStatic(const char* format, Number number) {
    static char buffer[Size];
    std::snprintf(buffer, Size, format, number);
    return buffer;
}

int HexDigitValue(char digit) {
    return (digit >= 'A' ? digit - 'A' + kDecimal : digit - '0') & 0xF;
}

std::optional<qzString> ReadEntry(const qzString& section, const qzString& entry,
                                  const qzString& file) {
    // An entry that holds this is taken for a missing one.
    constexpr char kMissing[] = "$$default";
    if (!qz::FitsTheProfileCall(section) || !qz::FitsTheProfileCall(entry))
        return std::nullopt;
    const qzString text = qz::ReadProfile(section, entry, file.IsEmpty() ? nullptr : file.c_str());
    if (text.IsEmpty() || text == kMissing)
        return std::nullopt;
    return text;
}

/// Written as they stand, other texts would start sections or entries of their own, or give the
/// value to another entry; longer ones Windows would not keep whole.
bool FitsOneLine(const qzString& section, const qzString& entry, const qzString& value) {
    return !qz::HasLineBreak(section + entry + value) && entry.Find('=') == qzNOT_FOUND &&
           !qz::StartsLikeASection(entry) && qz::FitsTheProfileCall(section) &&
           qz::FitsTheProfileCall(entry) && qz::FitsTheProfileCall(value);
}

/// The number that begins the text, as the run time reads it ("30 ; seconds" is 30); nothing when
/// no number begins it or the number does not fit, so that the caller's default stays.
template <typename Number>
std::optional<Number> LeadingNumber(const char* text) {
    if constexpr (std::is_integral_v<Number>) {
        char* end = nullptr;
        errno = 0;
        const long number = std::strtol(text, &end, kDecimal);
        if (end == text || errno == ERANGE || number < std::numeric_limits<Number>::min() ||
            number > std::numeric_limits<Number>::max())
            return std::nullopt;
        return static_cast<Number>(number);
    } else {
        double number = 0;
        if (qz::ParseRealPrefix(text, &number) == 0)
            return std::nullopt;
        return static_cast<Number>(number);
    }
}

template <typename Number>
bool ReadNumber(const qzString& section, const qzString& entry, Number* value,
                const qzString& file) {
    const auto text = ReadEntry(section, entry, file);
    const std::optional<Number> number = text ? LeadingNumber<Number>(*text) : std::nullopt;
    if (number)
        *value = *number;
    return number.has_value();
}

} // namespace

long qzNewId() {
    return nextId++;
}

long qzGetCurrentId() {
    return nextId;
}

void qzRegisterId(long id) {
    if (id >= nextId)
        nextId = id + 1;
}

void StringToFloat(const char* text, float* number) {
    ParseInto(text, number);
}

void StringToDouble(const char* text, double* number) {
    ParseInto(text, number);
}

void StringToInt(const char* text, int* number) {
    ParseInto(text, number);
}

void StringToLong(const char* text, long* number) {
    ParseInto(text, number);
}

const char* FloatToString(float number, const char* format) {
    return FormatStatic<kRealTextSize>(format, number);
}

const char* DoubleToString(double number, const char* format) {
    return FormatStatic<kRealTextSize>(format, number);
}

const char* IntToString(int number) {
    return FormatStatic<kIntegerTextSize>("%d", number);
}

const char* LongToString(long number) {
    return FormatStatic<kIntegerTextSize>("%ld", number);
}

int qzHexToDec(const qzString& digits) {
    return digits.IsEmpty() ? 0 : HexDigitValue(digits[0]) << 4 | HexDigitValue(digits[1]);
}

void qzDecToHex(int value, char* buffer) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    buffer[0] = kDigits[value >> 4 & 0xF];
    buffer[1] = kDigits[value & 0xF];
    buffer[2] = '\0';
}

qzString qzDecToHex(int value) {
    char digits[3];
    qzDecToHex(value, digits);
    return digits;
}

qzString qzNow() {
    const __time64_t now = _time64(nullptr);
    return qzString(_ctime64(&now)).BeforeFirst('\n');
}

bool qzWriteResource(const qzString& section, const qzString& entry, const qzString& value,
                     const qzString& file) {
    // Stored so that Windows, which trims blanks and a pair of quotes, reads the value back whole.
    const std::optional<qzString> stored = qz::ProfileValue(value);
    if (!stored || !FitsOneLine(section, entry, *stored))
        return false;
    return file.IsEmpty() ? ::WriteProfileStringA(section, entry, *stored)
                          : ::WritePrivateProfileStringA(section, entry, *stored, file);
}

bool qzWriteResource(const qzString& section, const qzString& entry, float value,
                     const qzString& file) {
    return qzWriteResource(section, entry, qz::RealText(value), file);
}

bool qzWriteResource(const qzString& section, const qzString& entry, long value,
                     const qzString& file) {
    return qzWriteResource(section, entry, qz::IntegerText(value), file);
}

bool qzWriteResource(const qzString& section, const qzString& entry, int value,
                     const qzString& file) {
    return qzWriteResource(section, entry, long(value), file);
}

bool qzGetResource(const qzString& section, const qzString& entry, char** value,
                   const qzString& file) {
    const auto text = ReadEntry(section, entry, file);
    if (text) {
        delete[] * value;
        *value = copystring(*text);
    }
    return text.has_value();
}

bool qzGetResource(const qzString& section, const qzString& entry, float* value,
                   const qzString& file) {
    return ReadNumber(section, entry, value, file);
}

bool qzGetResource(const qzString& section, const qzString& entry, long* value,
                   const qzString& file) {
    return ReadNumber(section, entry, value, file);
}

bool qzGetResource(const qzString& section, const qzString& entry, int* value,
                   const qzString& file) {
    return ReadNumber(section, entry, value, file);
}
