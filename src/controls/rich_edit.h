// The system libraries that hold the rich edit controls.
#pragma once

namespace qz {

/// Loads the library of version 1 or 2, or else that of the other. Returns the version loaded, or
/// 0. Each failure is logged once.
int ChooseRichEditVersion(int wanted);

} // namespace qz
