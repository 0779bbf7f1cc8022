// Top-level windows that a program does not wait for.
#pragma once

class qzTopLevelWindowBase;

namespace qz {

/// The main loop ends with the program's last other top-level window, as if this one were not
/// there, unless this one is the program's top window (the one given to SetTopWindow(), or else
/// the oldest). The window is left to whoever owns it, which deletes it at the clean-up.
void LetProgramEndWithout(const qzTopLevelWindowBase& window);

/// Whether every top-level window left is one that the program does not wait for.
bool OnlyWindowsNotWaitedForRemain();

} // namespace qz
