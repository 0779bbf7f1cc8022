/// \file
/// The "What's this?" mode, and the button that starts it.
#pragma once

#include <qz/controls/bitmap_button.h>
#include <qz/core/ids.h>

/// Shows the help cursor until the user clicks, then sends qzEVT_HELP to the window that was
/// clicked. A key, or the loss of the activation or the mouse capture, ends the mode without that.
class QZ_API qzContextHelp : public qzObject {
    QZ_CLASS(qzContextHelp)

public:
    /// With `beginHelp`, it returns only when the mode has ended.
    explicit qzContextHelp(qzWindow* window = nullptr, bool beginHelp = true);
    qzContextHelp(const qzContextHelp&) = delete;
    qzContextHelp& operator=(const qzContextHelp&) = delete;
    ~qzContextHelp() override;

    /// Runs the mode on the window, or on the top window; false if there is none. Meanwhile the
    /// window receives no events but those that paint it. Timers and idle handlers still run.
    bool BeginContextHelp(qzWindow* window = nullptr);
    bool EndContextHelp();
    bool IsInHelp() const { return m_inHelp; }

    bool EventLoop();
    /// Offers the window a help event with its own id, then with each ancestor's, until one is
    /// handled. `point` is on the screen.
    bool DispatchEvent(qzWindow* window, const qzPoint& point);

private:
    friend class qzContextHelpEvtHandler;

    bool m_inHelp = false;
    bool m_clicked = false;
};

/// A '?' button that starts the mode on its parent, provided that its id is qzID_CONTEXT_HELP.
class QZ_API qzContextHelpButton : public qzBitmapButton {
    QZ_CLASS(qzContextHelpButton)
    QZ_HAS_EVENT_TABLE

public:
    explicit qzContextHelpButton(qzWindow* parent, qzWindowID id = qzID_CONTEXT_HELP,
                                 const qzPoint& pos = qzDefaultPosition,
                                 const qzSize& size = qzDefaultSize,
                                 long style = qzBUTTON_AUTO_DRAW);

    void OnContextHelp(qzCommandEvent& event);
};
