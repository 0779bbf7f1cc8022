#pragma once

#include <qz/win32.h>

namespace qz {

/// A control that a cell is edited in. Escape ends the edit there, so that a dialog around the
/// grid must not take the key to cancel itself.
template <typename Control>
class CellField : public Control {
public:
    using Control::Control;

protected:
    bool MSWShouldPreProcessMessage(QZMSG* msg) override {
        const bool endsEdit = msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE;
        return !endsEdit && Control::MSWShouldPreProcessMessage(msg);
    }
};

} // namespace qz
