#pragma once

#include "images/pixels.h"

#include <string_view>

namespace qz {

/// Reads "#RGB", "#RRGGBB", "#RRRGGGBBB", "#RRRRGGGGBBBB" or a colour name, in which case and
/// blanks do not count. For "None" it sets `isNone` and leaves `colour` alone.
bool GetRGBFromName(std::string_view specification, bool& isNone, Rgb& colour);

} // namespace qz
