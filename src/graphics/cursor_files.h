// Monochrome cursors out of icon files and bitmaps. The caller destroys each result.
#pragma once

#include <qz/core/geometry.h>
#include <qz/core/string.h>
#include <qz/win32.h>

namespace qz {

constexpr int kCursorSize = 32;

/// From the entry of the system's icon size, or else the last one; `size` receives that entry's.
HCURSOR qzCursorFromIconFile(const qzString& name, HINSTANCE instance, const qzPoint& hotSpot,
                             qzSize& size);

/// From the top left corner: (191, 191, 191) shows the screen, black shows white, and every other
/// colour shows black.
HCURSOR qzCursorFromBitmapHandle(HINSTANCE instance, HBITMAP bitmap, const qzPoint& hotSpot);

} // namespace qz
