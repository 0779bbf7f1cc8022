#pragma once

#include "controls/common_controls.h"

#include <qz/controls/tool_bar.h>

/// A tool of the native tool bar.
class qzToolBarTool : public qzToolBarToolBase {
public:
    using qzToolBarToolBase::qzToolBarToolBase;

    /// How many native buttons stand for the tool: none until it has been realized, and more than
    /// one only where an old tool bar needs several separators to make room for a control.
    int GetNativeButtonCount() const { return m_nativeButtonCount; }
    void SetNativeButtonCount(int count) { m_nativeButtonCount = count; }

    /// The label, at an address that the native button can keep until this is called again.
    const char* PinLabel() {
        m_pinnedLabel = GetLabel();
        return m_pinnedLabel.c_str();
    }

private:
    int m_nativeButtonCount = 0;
    qzString m_pinnedLabel;
};

namespace qz {

inline qzToolBarTool& NativeTool(qzToolBarToolBase* tool) {
    return static_cast<qzToolBarTool&>(*tool);
}

/// Empty if there is no such native button.
inline qzRect GetButtonRect(HWND toolBar, int index) {
    RECT rect = {};
    SendTo(toolBar, TB_GETITEMRECT, index, &rect);
    return FromRECT(rect);
}

} // namespace qz
