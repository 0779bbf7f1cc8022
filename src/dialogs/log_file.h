// Saving what the log dialog and the log window show.
#pragma once

#include <qz/core/string_array.h>

namespace qz {

/// Asks the user for a file and writes the lines to it. Returns its name, or an empty one if the
/// user cancelled or there was a failure, which is logged.
qzString SaveLogLines(const qzArrayString& lines);

} // namespace qz
