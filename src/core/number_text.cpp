#include "core/number_text.h"

#include "core/text_case.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <iterator>
#include <string>

namespace {

/// The significant digits that "%g" shows by default; fewer are never shown.
constexpr int kDefaultPrecision = 6;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

size_t DigitsFrom(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - at;
}

// Infinity and not-a-number, spelt as the C run time reads them.
size_t ParseSpecial(std::string_view text, size_t at, bool negative, double* value) {
    const std::string_view rest = text.substr(at);
    double special = 0;
    size_t length = 0;
    if (qz::StartsWithAsciiNoCase(rest, "infinity"))
        special = HUGE_VAL, length = 8;
    else if (qz::StartsWithAsciiNoCase(rest, "inf"))
        special = HUGE_VAL, length = 3;
    else if (qz::StartsWithAsciiNoCase(rest, "nan"))
        special = std::nan(""), length = 3;
    if (length == 0)
        return 0;
    *value = negative ? -special : special;
    return at + length;
}

} // namespace

qzString qz::IntegerText(qzInt64 value) {
    char digits[sizeof "-9223372036854775808"];
    return qzString(
        std::string_view(digits, std::to_chars(digits, std::end(digits), value).ptr - digits));
}

namespace {

// Lays out the shortest digits that to_chars found, as "%g" would with as many digits.
template <typename Real>
qzString ShortestText(Real value) {
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    // The digits, and the power of ten of the first of them.
    char scientific[64];
    const char* const end =
        std::to_chars(scientific, std::end(scientific), value, std::chars_format::scientific).ptr;
    const std::string_view form(scientific, static_cast<size_t>(end - scientific));
    const size_t marker = form.find('e');
    std::string digits;
    for (const char c : form.substr(0, marker))
        if (IsDigit(c))
            digits += c;
    const int exponent = std::atoi(std::string(form.substr(marker + 1)).c_str());
    const int precision = std::max(kDefaultPrecision, static_cast<int>(digits.size()));

    std::string text = form[0] == '-' ? "-" : "";
    if (exponent < -4 || exponent >= precision) {
        text += digits[0];
        if (digits.size() > 1)
            text.append(".").append(digits, 1, std::string::npos);
        const int magnitude = std::abs(exponent);
        text += exponent < 0 ? "e-" : "e+";
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
    } else if (exponent < 0) {
        text.append("0.").append(static_cast<size_t>(-exponent - 1), '0').append(digits);
    } else if (const auto whole = static_cast<size_t>(exponent) + 1; digits.size() <= whole) {
        text.append(digits).append(whole - digits.size(), '0');
    } else {
        text.append(digits, 0, whole).append(".").append(digits, whole, std::string::npos);
    }
    return qzString(std::string_view(text));
}

} // namespace

qzString qz::RealText(double value) {
    return ShortestText(value);
}

qzString qz::RealText(float value) {
    return ShortestText(value);
}

size_t qz::ParseRealPrefix(std::string_view text, double* value) {
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+'))
        ++at;

    // The number is copied in the spelling that the parser reads: '.' as point, no '+'.
    std::string number = negative ? "-" : "";
    const size_t whole = DigitsFrom(text, at);
    number.append(text.substr(at, whole));
    size_t end = at + whole;
    size_t fraction = 0;
    if (end < text.size() && (text[end] == '.' || text[end] == ',')) {
        fraction = DigitsFrom(text, end + 1);
        if (whole + fraction > 0) {
            number.append(".").append(text.substr(end + 1, fraction));
            end += 1 + fraction;
        }
    }
    if (whole + fraction == 0)
        return ParseSpecial(text, at, negative, value);

    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        size_t mark = end + 1;
        const bool signedExponent = mark < text.size() && (text[mark] == '-' || text[mark] == '+');
        const size_t exponentDigits = DigitsFrom(text, mark + signedExponent);
        if (exponentDigits > 0) {
            number.append("e");
            if (signedExponent && text[mark] == '-')
                number.append("-");
            mark += signedExponent;
            number.append(text.substr(mark, exponentDigits));
            end = mark + exponentDigits;
        }
    }

    double parsed = 0;
    const auto [stop, error] =
        std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (error == std::errc::result_out_of_range) {
        // Beyond the range of a double: infinity or zero of its sign, as the run time gives.
        const size_t point = number.find('.');
        if (point != std::string::npos)
            number.replace(point, 1, std::localeconv()->decimal_point);
        parsed = std::strtod(number.c_str(), nullptr);
    } else if (error != std::errc() || stop != number.data() + number.size()) {
        return 0;
    }
    *value = parsed;
    return end;
}

bool qz::ParseReal(std::string_view text, double* value) {
    double parsed = 0;
    const size_t length = ParseRealPrefix(text, &parsed);
    if (length == 0 || length != text.size())
        return false;
    *value = parsed;
    return true;
}

double qz::RealOrZero(const char* text) {
    double value = 0;
    ParseRealPrefix(text ? std::string_view(text) : std::string_view(), &value);
    return value;
}
