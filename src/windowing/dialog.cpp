#include <qz/windowing/dialog.h>

#include <qz/system/thread.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/window_utils.h>

#include "core/scoped_value.h"
#include "windowing/message_pump.h"
#include "windowing/window_watch.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

/// Dialogs by address alone, so that one can be looked for after it is gone.
class DialogSet {
public:
    bool Contains(const qzDialog* dialog) const {
        return std::find(m_dialogs.begin(), m_dialogs.end(), dialog) != m_dialogs.end();
    }
    void Add(const qzDialog* dialog) { m_dialogs.push_back(dialog); }
    void Remove(const qzDialog* dialog) {
        m_dialogs.erase(std::remove(m_dialogs.begin(), m_dialogs.end(), dialog), m_dialogs.end());
    }

private:
    std::vector<const qzDialog*> m_dialogs;
};

/// A modal loop runs for as long as its dialog is in here.
DialogSet modalDialogs;

/// The dialogs whose close handler is running.
DialogSet closingDialogs;

/// A call of ShowModal() under way. A dialog that dies meanwhile leaves its return code here.
struct ModalCall {
    const qzDialog* dialog;
    ModalCall* outer;
    int code = 0;
};

ModalCall* innermostCall = nullptr;

void LeaveReturnCode(const qzDialog& dialog) {
    for (ModalCall* call = innermostCall; call; call = call->outer) {
        if (call->dialog == &dialog) {
            call->code = dialog.GetReturnCode();
            call->dialog = nullptr;
        }
    }
}

constexpr char kEditClassWord[] = "edit"; // in the class names of plain and rich edits

bool IsEditOfSeveralLines(HWND hwnd) {
    return (::GetWindowLongA(hwnd, GWL_STYLE) & ES_MULTILINE) &&
           qzGetWindowClass(hwnd).Lower().Contains(kEditClassWord);
}

/// Whether the window with the keyboard takes Escape itself, as an open list or a label being
/// renamed does, so that the key ends that and not the dialog. A dialog of Windows asks the
/// control in the same way; the library's answer for its own windows comes first, and a native
/// control is asked beneath the library's subclass, whose answer is for every key. An edit of
/// several lines asks for every key only to have Enter and Tab, so there Escape still cancels.
bool TakesEscape(HWND focus) {
    if (!focus)
        return false;
    MSG escape{};
    escape.hwnd = focus;
    escape.message = WM_KEYDOWN;
    escape.wParam = VK_ESCAPE;
    const auto query = reinterpret_cast<LPARAM>(&escape);
    // The edit field of a combo box or spin control answers as a part of it.
    qzWindow* const owner = qzGetWindowFromHWND(focus);
    if (owner && !owner->MSWShouldPreProcessMessage(&escape))
        return true;
    if (IsEditOfSeveralLines(focus))
        return false;
    qzWindow* const window = qzFindWinFromHandle(focus);
    const LRESULT code = window ? window->MSWDefWindowProc(WM_GETDLGCODE, VK_ESCAPE, query)
                                : ::SendMessageA(focus, WM_GETDLGCODE, VK_ESCAPE, query);
    return code & DLGC_WANTMESSAGE;
}

} // namespace

QZ_DYNAMIC_CLASS(qzDialog, qzTopLevelWindow)

QZ_EVENT_TABLE(qzDialog, qzDialogBase, qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_OK, &qzDialog::OnOK),
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_APPLY, &qzDialog::OnApply),
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_CANCEL, &qzDialog::OnCancel),
               qzOn(qzEVT_CHAR_HOOK, &qzDialog::OnCharHook),
               qzOn(qzEVT_SYS_COLOUR_CHANGED, &qzDialog::OnSysColourChanged),
               qzOn(qzEVT_CLOSE_WINDOW, &qzDialog::OnCloseWindow))

qzDialog::qzDialog() {
    Init();
}

qzDialog::qzDialog(qzWindow* parent, qzWindowID id, const qzString& title, const qzPoint& pos,
                   const qzSize& size, long style, const qzString& name) {
    Create(parent, id, title, pos, size, style, name);
}

qzDialog::~qzDialog() {
    m_isBeingDeleted = true;
    DoHide();
    LeaveReturnCode(*this);
}

void qzDialog::Init() {
    m_oldFocus = nullptr;
    m_isShown = false;
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE));
}

bool qzDialog::Create(qzWindow* parent, qzWindowID id, const qzString& title, const qzPoint& pos,
                      const qzSize& size, long style, const qzString& name) {
    Init();
    SetExtraStyle(GetExtraStyle() | qzEX_DIALOG);
    if (const qzWindow* focus = FindFocus())
        m_oldFocus = focus->GetHWND();

    if (!qzTopLevelWindow::Create(parent, id, title, pos, size, style | qzTAB_TRAVERSAL, name))
        return false;

    SetFont(qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI));
    return true;
}

bool qzDialog::IsModal() const {
    return HasFlag(qzDIALOG_MODAL);
}

bool qzDialog::IsModalShowing() const {
    return modalDialogs.Contains(this);
}

void qzDialog::SetModal(bool modal) {
    qzModelessWindows.DeleteObject(this);
    if (modal) {
        m_windowStyle |= qzDIALOG_MODAL;
    } else {
        m_windowStyle &= ~qzDIALOG_MODAL;
        qzModelessWindows.Append(this);
    }
}

int qzDialog::ShowModal() {
    if (!IsModal())
        SetModal(true);

    ModalCall call{this, innermostCall};
    const qz::ScopedValue registered(innermostCall, &call);
    Show(true);
    return call.dialog ? GetReturnCode() : call.code;
}

void qzDialog::EndModal(int code) {
    SetReturnCode(code);
    Show(false);
}

bool qzDialog::Show(bool show) {
    return show ? DoShow() : DoHide();
}

bool qzDialog::DoShow() {
    const qz::WindowWatch self(this);
    if (!qzDialogBase::Show(true) && !IsModal())
        return false;

    if (self)
        Layout();
    if (self)
        InitDialog();

    // A handler may have ended the dialog already.
    if (self && IsShown() && IsModal()) {
        BorrowParent();
        DoShowModal();
    }
    return true;
}

bool qzDialog::DoHide() {
    // Unless the other windows are enabled first, Windows activates another application.
    m_windowDisabler.reset();
    modalDialogs.Remove(this);

    const qz::WindowWatch self(this);
    const bool changed = qzDialogBase::Show(false);
    if (self && std::exchange(m_parentIsBorrowed, false))
        m_parent = nullptr;
    return changed;
}

qzWindow* qzDialog::FindSuitableParent() const {
    qzWindow* candidate = qzFindWinFromHandle(::GetForegroundWindow());
    if (!candidate && qzTheApp)
        candidate = qzTheApp->GetTopWindow();
    return candidate && candidate != this && candidate->IsShown() ? candidate : nullptr;
}

void qzDialog::BorrowParent() {
    if (m_parent)
        return;

    // Only a top-level window tells its borrowers when it goes.
    m_parent = qzDynamicCast<qzTopLevelWindow>(FindSuitableParent());
    m_parentIsBorrowed = m_parent != nullptr;
}

void qzDialog::DoShowModal() {
    qzApp* app = qzGetApp();
    if (!app || IsModalShowing() || !IsModal())
        return;

    const qzWindow* oldFocus = qzFindWinFromHandle(m_oldFocus);
    const qzWindow* focusTarget = oldFocus ? oldFocus : GetParent();
    const qz::WindowWatch focusAfterwards(focusTarget != this ? focusTarget : nullptr);

    modalDialogs.Add(this);
    m_windowDisabler = std::make_unique<qzWindowDisabler>(this);

    const qz::WindowWatch self(this);
    const auto running = [&] { return self && IsModalShowing(); };
    {
        // The dialog may have been shown from an idle handler, and needs idle time of its own.
        const qz::ScopedValue idleAllowed(qz::inIdleProcessing, false);
        while (running()) {
            qzMutexGuiLeaveOrEnter();
            while (running() && !app->Pending() && app->ProcessIdle()) {
            }
            if (running())
                app->DoMessage();
        }
    }

    if (focusAfterwards)
        focusAfterwards->SetFocus();
}

void qzDialog::OnOK(qzCommandEvent&) {
    if (Validate() && TransferDataFromWindow())
        EndModal(qzID_OK);
}

void qzDialog::OnApply(qzCommandEvent&) {
    if (Validate())
        TransferDataFromWindow();
}

void qzDialog::OnCancel(qzCommandEvent&) {
    EndModal(qzID_CANCEL);
}

void qzDialog::SendCancel() {
    qzCommandEvent click(qzEVT_COMMAND_BUTTON_CLICKED, qzID_CANCEL);
    SendOwnEvent(click);
}

void qzDialog::OnCharHook(qzKeyEvent& event) {
    const HWND hwnd = GetHWND();
    if (!hwnd || event.GetKeyCode() != qzKEY_ESCAPE || !FindWindow(qzID_CANCEL) ||
        TakesEscape(::GetFocus())) {
        event.Skip();
        return;
    }

    // The hook runs inside the loop's wait for a message, which has to end for the loop to see
    // the result. If the handler has deleted the dialog, the thread gets the message.
    SendCancel();
    ::PostMessageA(::IsWindow(hwnd) ? hwnd : nullptr, WM_NULL, 0, 0);
}

void qzDialog::OnCloseWindow(qzCloseEvent&) {
    if (closingDialogs.Contains(this))
        return;

    closingDialogs.Add(this);
    SendCancel();
    closingDialogs.Remove(this);
}

void qzDialog::OnSysColourChanged(qzSysColourChangedEvent&) {
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE));
    Refresh();
}

void qzDialog::ShowIdleCursor() const {
    ::SetCursor(GetCursor().Ok() ? GetCursor().GetHCURSOR() : ::LoadCursorA(nullptr, IDC_ARROW));
}

QZLRESULT qzDialog::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    const qz::WindowWatch self(this);
    if (message == WM_CLOSE && (!Close() || !self))
        return 0;

    // However busy the application is, a modal dialog is waiting for the user, unless another
    // that it showed has disabled it.
    if (message == WM_SETCURSOR && IsModalShowing() && qzIsBusy() &&
        static_cast<short>(LOWORD(lParam)) != HTERROR) {
        ShowIdleCursor();
        return 0;
    }

    const LRESULT result = qzDialogBase::MSWWindowProc(message, wParam, lParam);

    // The system's dialog class does not repaint on resize by itself.
    if (message == WM_SIZE && self && !HasFlag(qzNO_FULL_REPAINT_ON_RESIZE))
        ::InvalidateRect(GetHWND(), nullptr, FALSE);
    return result;
}
