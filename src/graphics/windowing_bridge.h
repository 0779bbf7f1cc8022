// What drawing needs to know from the windowing layer above it.
#pragma once

#include <qz/core/geometry.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/font.h>

#include "system/program_module.h"

class qzWindow;

namespace qz {

/// In the coordinates of the client area itself, as Windows reports it.
qzRect GetNativeClientRect(const qzWindow& window);

/// Tells a window that draws in the user's colours whether its background brush is transparent.
void NoteTransparentBackground(qzWindow& window, bool transparent);

/// False while the system option "no-maskblt" is set.
bool IsMaskBltAllowed();

/// `index` is one of Windows' COLOR_ constants.
qzColour GetSystemColour(int index);

qzFont GetDefaultGuiFont();

/// The light grey that stands for the button face in stock bitmaps.
QZCOLORREF GetStandardFaceColour();

} // namespace qz
