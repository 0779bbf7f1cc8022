// What the windowing layer needs to know about controls. A function that takes a window accepts
// any, or null, and answers as for "no such control" if it is of another class.
#pragma once

#include <qz/core/array.h>

class qzFrame;
class qzWindow;

namespace qz {

bool IsControl(const qzWindow* window);
bool IsButton(const qzWindow* window);
/// Null if the window is no control.
const qzArrayLong* GetSubcontrolIds(const qzWindow* window);
bool DrawControl(qzWindow* window, QZDRAWITEMSTRUCT* item);
bool MeasureControl(qzWindow* window, QZMEASUREITEMSTRUCT* item);

/// Has the frame's tool bar repainted, if it shows one.
void RefreshToolBar(const qzFrame& frame);

} // namespace qz
