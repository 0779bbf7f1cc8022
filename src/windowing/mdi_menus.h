// The Window menu of an MDI frame is one native popup that stands in several menu bars at once.
#pragma once

#include <qz/win32.h>

namespace qz {

/// Has the frame around `client` display `frameMenu`, or no menu if that is null, and has Windows
/// list the children in `windowMenu`.
void ApplyClientMenus(HWND client, HMENU frameMenu, HMENU windowMenu);

/// Puts the Window menu before "Help", or at the end, unless the bar has it already.
void MergeWindowMenu(HMENU bar, HMENU windowMenu);
/// Takes it out again, so that it is not destroyed with the bar.
void UnmergeWindowMenu(HMENU bar, HMENU windowMenu);

} // namespace qz
