// How names and values are spelt in a settings file.
#pragma once

#include <qz/core/string.h>

namespace qz {

/// White space, whatever the locale: a file must read the same under all of them.
constexpr char kConfigSpace[] = " \t\n\v\f\r";

qzString EscapeConfigName(const qzString& name);

/// Reads a name up to the first of `stops` that has no backslash before it, and moves `text` there.
qzString ScanConfigName(const char*& text, const char* stops);

qzString EscapeConfigValue(const qzString& value);
class FaultReport;

/// Warns once of a stray quote in the value, and not at all when `faults`, the file's, has already.
qzString UnescapeConfigValue(const char* raw, FaultReport* faults = nullptr);

} // namespace qz
