// Top-level windows that a program does not wait for.
#pragma once

class qzTopLevelWindowBase;

namespace qz {

/// The main loop ends with the program's last other top-level window, as if this one were not
/// there. The window is left to whoever owns it, which deletes it at the clean-up.
void LetProgramEndWithout(const qzTopLevelWindowBase& window);

} // namespace qz
