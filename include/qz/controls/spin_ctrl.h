#pragma once

#include <qz/controls/spin_button.h>
#include <qz/controls/text_events.h>

class qzSpinCtrl;
using qzArraySpins = qzArray<qzSpinCtrl*>;

/// An edit field for a number, with arrows. The arrows send qzEVT_COMMAND_SPINCTRL_UPDATED, any
/// change of the text qzEVT_COMMAND_TEXT_UPDATED, and Enter qzEVT_COMMAND_TEXT_ENTER.
class QZ_API qzSpinCtrl : public qzSpinButton {
    QZ_CLASS(qzSpinCtrl)
    QZ_HAS_EVENT_TABLE

public:
    qzSpinCtrl();
    explicit qzSpinCtrl(qzWindow* parent, qzWindowID id = qzID_ANY,
                        const qzString& value = qzString(), const qzPoint& pos = qzDefaultPosition,
                        const qzSize& size = qzDefaultSize, long style = qzSPIN_ARROW_KEYS,
                        int min = 0, int max = 100, int initial = 0,
                        const qzString& name = "spinCtrl");
    ~qzSpinCtrl() override;

    /// Shows `value`, or `initial` if that is empty.
    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzString& value = qzString(),
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = qzSPIN_ARROW_KEYS, int min = 0, int max = 100, int initial = 0,
                const qzString& name = "spinCtrl");

    /// The number in the edit field, even if it is out of range; INT_MIN if there is none. A number
    /// beyond what an int holds reads as INT_MAX or INT_MIN.
    int GetValue() const override;
    using qzSpinButton::SetValue;
    void SetValue(const qzString& text);
    /// (-1, -1) selects the whole text.
    void SetSelection(long from, long to);

    bool Show(bool show = true) override;
    bool Enable(bool enable = true) override;
    void SetFocus() override;
    bool AcceptsFocus() const override { return qzWindow::AcceptsFocus(); }

    /// The native edit field.
    QZHWND GetBuddyHWND() const { return m_buddy; }
    /// The spin control whose edit field this is, or null.
    static qzSpinCtrl* GetSpinForTextCtrl(QZHWND hwnd);
    /// Turns a notification of the edit field into an event. True if that was processed.
    bool ProcessTextCommand(QZWORD code, QZWORD id);
    bool MSWPartCommand(QZUINT code, QZWORD id) override;

protected:
    void DoGetPosition(int* x, int* y) const override;
    void DoGetSize(int* width, int* height) const override;
    qzSize DoGetBestSize() const override;
    void DoMoveWindow(int x, int y, int width, int height) override;

    void OnChar(qzKeyEvent& event);
    void OnSetFocus(qzFocusEvent& event);
    void OnSpinChange(qzSpinEvent& event);

private:
    static QZLRESULT __stdcall SpinBuddySubclassProc(QZHWND buddy, QZUINT message, QZWPARAM wParam,
                                                     QZLPARAM lParam);
    bool CreateBuddy(const qzWindow& parent);
    bool SendEnterEvent();

    static qzArraySpins ms_allSpins;

    QZHWND m_buddy = nullptr;
    QZWNDPROC m_buddyProc = nullptr;
};
