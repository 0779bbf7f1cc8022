// How a number is written as text wherever the text is stored: in files, settings, streams and
// the text forms of values. Every such writer and reader goes through here, so that what one
// writes, every other reads back as the same value.
#pragma once

#include <qz/core/string.h>

#include <cstddef>
#include <string_view>

namespace qz {

/// A whole number as signed decimal digits.
qzString IntegerText(qzInt64 value);

/// The shortest text that reads back as exactly this double, with '.' as decimal point whatever
/// the locale, laid out as "%g" lays it out: "0.1", "1.5e-07", "1e+21", "12345678.9", "-0",
/// "inf", "nan". A value that six significant digits hold keeps the text that "%g" gave it (save
/// the tiniest subnormal ones, whose shortest text is shorter).
qzString RealText(double value);

/// The same for a float: the shortest text that reads back as this float ("0.1" for 0.1f).
qzString RealText(float value);

/// Reads a real number from the start of the text: an optional sign, digits with '.' or ',' as
/// decimal point (earlier versions wrote the locale's), an optional exponent, or "inf", "infinity"
/// and "nan". Leading blanks are passed over. Returns the number of characters taken, 0 (and the
/// value untouched) when no number starts there. The result is the double nearest to the digits.
size_t ParseRealPrefix(std::string_view text, double* value);

/// As ParseRealPrefix, and true only when the number is the whole text.
bool ParseReal(std::string_view text, double* value);

/// The value of a leading real number as `atof` gives it, without its dependence on the locale:
/// 0 when no number starts the text.
double RealOrZero(const char* text);

} // namespace qz
