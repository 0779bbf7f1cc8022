/*
 * Shows a message in a small centred frame for as long as a qzBusyInfo object lives: the
 * constructor creates and paints the frame, the destructor hides and closes it. Both reach it
 * through a WindowWatch and test that again wherever events may have run, because a handler could
 * have destroyed the frame.
 */
#include <qz/dialogs/busy_info.h>

#include <qz/controls/static_text.h>
#include <qz/win32.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/panel.h>
#include <qz/windowing/window_utils.h>

#include "windowing/window_watch.h"

#include <algorithm>

namespace {

constexpr qzSize kMinTextSize(340, 40);
constexpr qzSize kPadding(60, 40);

class qzInfoFrame : public qzFrame {
public:
    qzInfoFrame(qzWindow* parent, const qzString& message)
        : qzFrame(parent, qzID_ANY, "Busy", qzDefaultPosition, qzDefaultSize,
                  qzSIMPLE_BORDER | qzFRAME_TOOL_WINDOW) {
        auto* panel = new qzPanel(this);
        auto* text = new qzStaticText(panel, qzID_ANY, message);
        panel->SetCursor(*qzHOURGLASS_CURSOR);
        text->SetCursor(*qzHOURGLASS_CURSOR);

        const qzSize best = text->GetBestSize();
        // A text of 200 by 16 is raised to the minimum of 340 by 40, so the client area becomes
        // 400 by 80.
        SetClientSize(kPadding + qzSize(std::max(best.width, kMinTextSize.width),
                                        std::max(best.height, kMinTextSize.height)));
        panel->SetSize(GetClientSize());
        text->Centre();
        Centre();
    }

    /// The keyboard stays where the user left it. Taking it, or giving it back on hiding, would
    /// reach past a modal dialog to the disabled window that owns it.
    bool Show(bool show = true) override {
        if (!qzWindowBase::Show(show))
            return false;
        ::ShowWindow(GetHWND(), show ? SW_SHOWNOACTIVATE : SW_HIDE);
        return true;
    }
};

} // namespace

qzBusyInfo::qzBusyInfo(const qzString& message, qzWindow* parent)
    : m_infoFrame(std::make_unique<qz::WindowWatch>(new qzInfoFrame(parent, message))) {
    const qz::WindowWatch& frame = *m_infoFrame;
    frame->Show();
    // The first yield lets the new window appear, the second handles the repaint that Refresh asks
    // for.
    qzYield();
    if (frame)
        frame->Refresh();
    qzYield();
}

qzBusyInfo::~qzBusyInfo() {
    const qz::WindowWatch& frame = *m_infoFrame;
    if (frame)
        frame->Hide();
    if (frame)
        frame->Close();
    qzYield();
}
