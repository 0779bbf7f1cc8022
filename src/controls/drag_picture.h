// What the two kinds of drag image share.
#pragma once

#include <qz/core/geometry.h>
#include <qz/graphics/bitmap.h>

#include "windowing/window_watch.h"

#include <memory>

namespace qz {

/// Black text with a grey halo on a transparent ground, `widthFactor` times as wide as it needs.
qzBitmap DrawDragText(const qzString& text, double widthFactor);

/// The screen rectangle of a window that bounds a drag.
qzRect GetDragBounds(const qzWindow& window);

/// The window of a drag, or null when no drag runs or its window has gone.
inline qzWindow* GetDragWindow(const std::unique_ptr<WindowWatch>& drag) {
    return drag ? drag->Get() : nullptr;
}

} // namespace qz
