#pragma once

#include "gui.h"

#include <qz/windowing/panel.h>

namespace qz::test {

/// A shown frame that is filled by a panel, in which a test can place windows freely.
class PanelTest : public FrameTest {
protected:
    // Without its frame's window a panel could only add a failure that hides the first one.
    PanelTest()
        : panel(frame->GetHWND() ? new qzPanel(frame, qzID_ANY, qzPoint(), frame->GetClientSize())
                                 : nullptr) {
        Settle();
    }

    qzWindow* AddWindow(const qzRect& rect = qzRect(10, 20, 100, 50), long style = 0) {
        return new qzWindow(panel, qzID_ANY, rect.GetPosition(), rect.GetSize(), style);
    }

    qzPanel* const panel;
};

/// Sends a message whose parameters may be numbers, handles or pointers.
template <typename W = WPARAM, typename L = LPARAM>
LRESULT Send(const qzWindow* window, UINT message, W wParam = 0, L lParam = 0) {
    return ::SendMessageA(window->GetHWND(), message, (WPARAM)wParam, (LPARAM)lParam);
}

} // namespace qz::test
