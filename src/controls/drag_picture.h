// What the two kinds of drag image share.
#pragma once

#include <qz/core/geometry.h>
#include <qz/graphics/bitmap.h>

class qzWindow;

namespace qz {

/// Black text with a grey halo on a transparent ground, `widthFactor` times as wide as it needs.
qzBitmap DrawDragText(const qzString& text, double widthFactor);

/// The screen rectangle of a window that bounds a drag.
qzRect GetDragBounds(const qzWindow& window);

} // namespace qz
