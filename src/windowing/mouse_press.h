// What counts as a press of a mouse button in the library's own windows.
#pragma once

#include <qz/windowing/events.h>

namespace qz {

/// Every window class of the library asks for double clicks, so that the second press of two
/// quick ones arrives as a double click: it is a press all the same, and a window that acts on a
/// press acts on it too, before whatever the double click adds.
inline bool IsPress(const qzMouseEvent& event, int button = qzMOUSE_BUTTON_LEFT) {
    return event.ButtonDown(button) || event.ButtonDClick(button);
}

} // namespace qz
