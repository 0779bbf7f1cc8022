#include <qz/windowing/popup_window.h>

#include <qz/graphics/display.h>

#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <algorithm>
#include <memory>

namespace {

/// Where a popup of `extent` begins on one axis: after the anchor, unless it only fits before it.
int PlaceBeside(int anchor, int anchorExtent, int extent, int screenExtent) {
    const int after = anchor + anchorExtent;
    if (after + extent <= screenExtent)
        return after;
    if (anchor > extent)
        return anchor - extent;
    // Too big for the room on either side: as far into the display as it fits, its start shown.
    return std::max(0, std::min(after, screenExtent - extent));
}

bool IsWithin(const qzWindow* window, const qzWindow* ancestor) {
    while (window && window != ancestor)
        window = window->GetParent();
    return window != nullptr;
}

void ForwardClick(qzMouseEvent click, const qzPoint& onScreen) {
    if (qzWindow* target = qzFindWindowAtPoint(onScreen)) {
        click.SetPosition(target->ScreenToClient(onScreen));
        click.SetEventObject(target);
        click.SetId(target->GetId());
        target->GetEventHandler()->AddPendingEvent(click);
    }
}

// Closing the popup may delete it and these handlers with it, so they do that last.

class qzPopupWindowHandler : public qzEvtHandler {
    QZ_HAS_EVENT_TABLE

public:
    explicit qzPopupWindowHandler(qzPopupTransientWindow* popup) : m_popup(popup) {}

    void OnLeftDown(qzMouseEvent& event);

private:
    qzPopupTransientWindow* m_popup;
};

class qzPopupFocusHandler : public qzEvtHandler {
    QZ_HAS_EVENT_TABLE

public:
    explicit qzPopupFocusHandler(qzPopupTransientWindow* popup) : m_popup(popup) {}

    void OnKillFocus(qzFocusEvent& event);
    void OnKeyDown(qzKeyEvent& event);

private:
    qzPopupTransientWindow* m_popup;
};

QZ_EVENT_TABLE(qzPopupWindowHandler, qzEvtHandler,
               qzOn(qzEVT_LEFT_DOWN, &qzPopupWindowHandler::OnLeftDown),
               qzOn(qzEVT_LEFT_DCLICK, &qzPopupWindowHandler::OnLeftDown))

QZ_EVENT_TABLE(qzPopupFocusHandler, qzEvtHandler,
               qzOn(qzEVT_KILL_FOCUS, &qzPopupFocusHandler::OnKillFocus),
               qzOn(qzEVT_KEY_DOWN, &qzPopupFocusHandler::OnKeyDown))

void qzPopupWindowHandler::OnLeftDown(qzMouseEvent& event) {
    const qz::WindowWatch popup(m_popup);
    const auto* clicked = qzDynamicCast<qzWindow>(event.GetEventObject());
    const qzPoint onScreen = (clicked ? clicked : m_popup)->ClientToScreen(event.GetPosition());
    if (m_popup->ProcessLeftDown(event) || !popup)
        return;

    // Measured from the outer corner, so that the border belongs to the popup.
    if (m_popup->HitTest(onScreen - m_popup->GetPosition()) != qzHIT_OUTSIDE) {
        event.Skip();
        return;
    }
    m_popup->DismissAndNotify();
    ForwardClick(event, onScreen);
}

void qzPopupFocusHandler::OnKillFocus(qzFocusEvent& event) {
    if (!IsWithin(event.GetWindow(), m_popup))
        m_popup->DismissAndNotify();
}

void qzPopupFocusHandler::OnKeyDown(qzKeyEvent& event) {
    const qz::WindowWatch popup(m_popup);
    if (!m_popup->ProcessEvent(event) && popup)
        m_popup->DismissAndNotify();
    // Whatever the popup's own handlers said, the window with the focus does not get the key.
    event.Skip(false);
}

} // namespace

/// A handler of the popup's that sits on the chain of another window while the popup is up.
class qzPopupTransientWindow::Hook {
public:
    void Attach(qzWindow* host, std::unique_ptr<qzEvtHandler> handler) {
        m_handler = std::move(handler);
        m_host.Reset(host);
        host->PushEventHandler(m_handler.get());
    }

    /// Returns the window that the handler sat on, unless that has been destroyed.
    qzWindow* Detach() {
        qzWindow* host = m_host.Get();
        m_host.Reset();
        // Whoever took the handler off the chain has it now, and may have deleted it.
        if (host && !host->RemoveEventHandler(m_handler.get()))
            m_handler.release();
        return host;
    }

private:
    qz::WindowWatch m_host;
    std::unique_ptr<qzEvtHandler> m_handler;
};

bool qzPopupWindowBase::Create(qzWindow*, int) {
    return true;
}

void qzPopupWindowBase::Position(const qzPoint& origin, const qzSize& size) {
    const qzSize screen = qzGetDisplaySize();
    const qzSize own = GetSize();
    Move(PlaceBeside(origin.x, size.width, own.width, screen.width),
         PlaceBeside(origin.y, size.height, own.height, screen.height),
         qzSIZE_NO_ADJUSTMENTS | qzSIZE_ALLOW_MINUS_ONE);
}

QZ_DYNAMIC_CLASS(qzPopupWindow, qzWindow)

bool qzPopupWindow::Create(qzWindow* parent, int flags) {
    return qzPopupWindowBase::Create(parent) &&
           qzWindow::Create(parent, qzID_ANY, qzDefaultPosition, qzDefaultSize,
                            flags | qzPOPUP_WINDOW, qzPanelNameStr);
}

QZDWORD qzPopupWindow::MSWGetStyle(long style, QZDWORD* exStyle) const {
    const QZDWORD nativeStyle = qzWindow::MSWGetStyle(style & qzBORDER_MASK, exStyle);
    if (exStyle)
        *exStyle |= WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    return nativeStyle;
}

/// A child of the desktop is clipped by nothing and activates nothing.
QZHWND qzPopupWindow::MSWGetParent() const {
    return ::GetDesktopWindow();
}

void qzPopupWindow::DoGetPosition(int* x, int* y) const {
    const RECT rect = qz::GetWindowRectOf(m_hWnd);
    qz::Store(x, rect.left);
    qz::Store(y, rect.top);
}

void qzPopupWindow::DoSetClientSize(int width, int height) {
    const qzSize outer = GetSize();
    const qzSize inner = GetClientSize();
    SetSize(width == -1 ? outer.width : outer.width - inner.width + width,
            height == -1 ? outer.height : outer.height - inner.height + height);
}

/// The screen has no tool bar.
void qzPopupWindow::AdjustForParentClientOrigin(int&, int&, int) const {}

QZ_DYNAMIC_CLASS(qzPopupTransientWindow, qzPopupWindow)

qzPopupTransientWindow::qzPopupTransientWindow(qzWindow* parent, int style) {
    Init();
    Create(parent, style);
}

void qzPopupTransientWindow::Init() {
    m_mouseHook = new Hook;
    m_focusHook = new Hook;
}

qzPopupTransientWindow::~qzPopupTransientWindow() {
    m_isBeingDeleted = true;
    PopHandlers();
    delete m_focusHook;
    delete m_mouseHook;
}

void qzPopupTransientWindow::Popup(qzWindow* focus) {
    const qz::WindowWatch self(this);
    const qz::WindowWatch wantsFocus(focus ? focus : this);
    PopHandlers();
    if (self)
        Show();
    if (!self)
        return;

    qzWindow* child = GetChildren().IsEmpty() ? this : *GetChildren().begin();
    m_mouseHook->Attach(child, std::make_unique<qzPopupWindowHandler>(this));
    child->CaptureMouse();

    // Windows may leave the focus where it is, since the popup cannot be activated.
    if (wantsFocus)
        wantsFocus->SetFocus();
    if (qzWindow* focused = self && IsShown() ? FindFocus() : nullptr)
        m_focusHook->Attach(focused, std::make_unique<qzPopupFocusHandler>(this));
}

void qzPopupTransientWindow::PopHandlers() {
    m_focusHook->Detach();
    if (qzWindow* capturing = m_mouseHook->Detach())
        capturing->ReleaseMouse();
}

void qzPopupTransientWindow::Dismiss() {
    const qz::WindowWatch self(this);
    PopHandlers();
    if (self)
        Hide();
}

void qzPopupTransientWindow::DismissAndNotify() {
    const qz::WindowWatch self(this);
    Dismiss();
    if (self)
        OnDismiss();
}

bool qzPopupTransientWindow::ProcessLeftDown(qzMouseEvent&) {
    return false;
}

void qzPopupTransientWindow::OnDismiss() {}
