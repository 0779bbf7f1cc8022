#pragma once

#include <qz/windowing/accelerator.h>

#include <optional>

namespace qz {

/// qzGetAccelFromString() by value.
std::optional<qzAcceleratorEntry> ParseAccelerator(const qzString& label);

/// The text for after a label's tab. A key that has no name there is left out.
qzString FormatAccelerator(const qzAcceleratorEntry& entry);

} // namespace qz
