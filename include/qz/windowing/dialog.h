#pragma once

#include <qz/windowing/control_container.h>
#include <qz/windowing/top_level_window.h>

#include <memory>

class qzWindowDisabler;

/// Show() blocks as ShowModal() does.
constexpr long qzDIALOG_MODAL = 0x0020;

class QZ_API qzDialogBase : public qzTopLevelWindow {
    QZ_HAS_EVENT_TABLE

public:
    qzDialogBase() { Init(); }

    /// What ShowModal() returns.
    int GetReturnCode() const { return m_returnCode; }
    void SetReturnCode(int code) { m_returnCode = code; }

    /// A column with one static text for each line of `message`. The caller owns the sizer.
    qzSizer* CreateTextSizer(const qzString& message);

    /// The buttons that `flags` name (qzOK, qzCANCEL, ...), with OK among them unless both Yes and
    /// No are. One becomes the default and gets the focus. The caller owns the sizer.
    qzSizer* CreateButtonSizer(long flags);

    void SetFocus() override;
    qzWindow* GetDefaultItem() const override;
    qzWindow* SetDefaultItem(qzWindow* item) override;
    void SetTmpDefaultItem(qzWindow* item) override;
    void RemoveChild(qzWindowBase* child) override;

    void OnFocus(qzFocusEvent& event);
    virtual void OnChildFocus(qzChildFocusEvent& event);
    void OnNavigationKey(qzNavigationKeyEvent& event);

protected:
    void Init();

    int m_returnCode = 0;
    qzControlContainer m_container;
};

/// A top-level window of controls. Buttons with the ids qzID_OK, qzID_APPLY and qzID_CANCEL work
/// without any handler, and Escape and the close box count as Cancel. Closing a dialog only hides
/// it: delete it, or keep it on the stack.
class QZ_API qzDialog : public qzDialogBase {
    QZ_CLASS(qzDialog)
    QZ_HAS_EVENT_TABLE

public:
    qzDialog();
    qzDialog(qzWindow* parent, qzWindowID id, const qzString& title,
             const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
             long style = qzDEFAULT_DIALOG_STYLE, const qzString& name = qzDialogNameStr);

    /// Ends a modal run, whose ShowModal() then returns the code stored last.
    ~qzDialog() override;

    /// Without a position the dialog is centred on the screen.
    bool Create(qzWindow* parent, qzWindowID id, const qzString& title,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = qzDEFAULT_DIALOG_STYLE, const qzString& name = qzDialogNameStr);

    /// Showing lays the dialog out and sends qzEVT_INIT_DIALOG.
    bool Show(bool show = true) override;

    /// Whether the style has qzDIALOG_MODAL, which stays after a run.
    virtual bool IsModal() const;
    void SetModal(bool modal);

    /// Shows the dialog with all other top-level windows disabled, until EndModal() gives the
    /// result. A dialog without a parent has FindSuitableParent() for as long as that takes.
    virtual int ShowModal();

    /// Stores the code and hides the dialog, modal or not.
    virtual void EndModal(int code);

    /// Whether the modal loop is running.
    bool IsModalShowing() const;

    /// The foreground window or else the top window; null if that is hidden or this dialog.
    qzWindow* FindSuitableParent() const;

    /// Ends the dialog if its controls validate and give up their data.
    void OnOK(qzCommandEvent& event);
    void OnApply(qzCommandEvent& event);
    void OnCancel(qzCommandEvent& event);
    void OnCharHook(qzKeyEvent& event);
    void OnCloseWindow(qzCloseEvent& event);
    void OnSysColourChanged(qzSysColourChangedEvent& event);

    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;

protected:
    void Init();

    /// The modal loop. The dialog may be gone when it returns.
    void DoShowModal();

private:
    bool DoShow();
    bool DoHide();
    void BorrowParent();
    void SendCancel();
    void ShowIdleCursor() const;

    QZHWND m_oldFocus = nullptr;
    std::unique_ptr<qzWindowDisabler> m_windowDisabler;

    /// Set while the parent is one that does not count the dialog among its children.
    bool m_parentIsBorrowed = false;
};
