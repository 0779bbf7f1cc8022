/*
 * Looks at a window as a control by casting it at run time, so that callers need only a qzWindow
 * pointer; a failed cast becomes false or null.
 */
#include "windowing/control_bridge.h"

#include <qz/controls/tool_bar.h>
#include <qz/windowing/frame.h>
#include <qz/controls/button.h>

namespace qz {

bool IsControl(const qzWindow* window) {
    return qzDynamicCast<qzControl>(window) != nullptr;
}

bool IsButton(const qzWindow* window) {
    return qzDynamicCast<qzButton>(window) != nullptr;
}

// No copy is made: the result is the array to which GetSubcontrols() refers.
const qzArrayLong* GetSubcontrolIds(const qzWindow* window) {
    const qzControl* control = qzDynamicCast<qzControl>(window);
    return control ? &control->GetSubcontrols() : nullptr;
}

// False also if the control itself declines to draw.
bool DrawControl(qzWindow* window, QZDRAWITEMSTRUCT* item) {
    qzControl* control = qzDynamicCast<qzControl>(window);
    return control && control->MSWOnDraw(item);
}

bool MeasureControl(qzWindow* window, QZMEASUREITEMSTRUCT* item) {
    qzControl* control = qzDynamicCast<qzControl>(window);
    return control && control->MSWOnMeasure(item);
}

void RefreshToolBar(const qzFrame& frame) {
    if (qzToolBar* bar = frame.GetToolBar(); bar && bar->IsShown())
        bar->Refresh();
}

} // namespace qz
