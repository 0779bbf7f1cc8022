#include <qz/windowing/mdi.h>

#include <qz/windowing/app.h>
#include <qz/windowing/menu.h>
#include <qz/windowing/system_settings.h>

#include "windowing/control_bridge.h"
#include "windowing/mdi_menus.h"
#include "windowing/window_classes.h"
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <memory>
#include <utility>

namespace {

struct StyleMapping {
    long style;
    DWORD native;
};

constexpr StyleMapping kStyleMappings[] = {
    {qzMINIMIZE_BOX, WS_MINIMIZEBOX}, {qzMAXIMIZE_BOX, WS_MAXIMIZEBOX}, {qzSYSTEM_MENU, WS_SYSMENU},
    {qzSTART_MINIMIZED, WS_MINIMIZE}, {qzSTART_MAXIMIZED, WS_MAXIMIZE}, {qzCAPTION, WS_CAPTION},
};

int OrDefault(int value) {
    return value < 0 ? CW_USEDEFAULT : value;
}

MDICREATESTRUCTA DescribeChild(const qzString& title, const qzPoint& pos, const qzSize& size,
                               long style) {
    MDICREATESTRUCTA child = {};
    child.szClass = qz::kMDIChildFrameClass.Choose(!(style & qzNO_FULL_REPAINT_ON_RESIZE));
    child.szTitle = title.c_str();
    child.hOwner = qzhInstance;
    child.x = OrDefault(pos.x);
    child.y = OrDefault(pos.y);
    child.cx = OrDefault(size.width);
    child.cy = OrDefault(size.height);
    child.style = WS_VISIBLE | WS_CLIPCHILDREN | WS_THICKFRAME;
    for (const StyleMapping& mapping : kStyleMappings)
        if (style & mapping.style)
            child.style |= mapping.native;
    return child;
}

/// Has the client area of `child` come to lie on `area`.
void PlaceAround(WINDOWPOS& position, HWND child, RECT area) {
    ::AdjustWindowRectEx(&area, ::GetWindowLongA(child, GWL_STYLE), FALSE,
                         ::GetWindowLongA(child, GWL_EXSTYLE));
    position.x = area.left;
    position.y = area.top;
    position.cx = area.right - area.left;
    position.cy = area.bottom - area.top;
}

} // namespace

QZ_DYNAMIC_CLASS(qzMDIChildFrame, qzFrame)

QZ_EVENT_TABLE(qzMDIChildFrame, qzFrame, qzOn(qzEVT_IDLE, &qzMDIChildFrame::OnIdle))

void qzMDIChildFrame::Init() {
    m_needsResize = true;
}

bool qzMDIChildFrame::Create(qzMDIParentFrame* parent, qzWindowID id, const qzString& title,
                             const qzPoint& pos, const qzSize& size, long style,
                             const qzString& name) {
    if (!parent)
        return false;
    CreateBase(parent, id < 0 ? qzID_ANY : id, pos, size, style, qzDefaultValidator, name);
    parent->AddChild(this);
    m_isShown = true;

    const MDICREATESTRUCTA description = DescribeChild(title, pos, size, style);
    const qz::WindowWatch self(this);
    const qzWindowCreationHook hook(this);
    const auto hwnd = reinterpret_cast<HWND>(
        parent->SendToClient(WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&description)));
    if (!self)
        return false;
    if (!hwnd) {
        UnsubclassWin();
        m_isShown = false;
        return false;
    }

    m_hWnd = hwnd;
    qzAssociateWinWithHandle(hwnd, this);
    SetFont(qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI));
    qzModelessWindows.Append(this);
    return true;
}

qzMDIChildFrame::~qzMDIChildFrame() {
    m_isBeingDeleted = true;

    const std::unique_ptr<qzMenuBar> menuBar(GetMenuBar());
    DetachMenuBar();
    DeleteAllBars();
    DestroyChildren();
    MSWDestroyWindow();
}

void qzMDIChildFrame::MSWDestroyWindow() {
    const std::unique_ptr<qzMenuBar> menuBar(GetMenuBar());
    DetachMenuBar();
    SendHandleToClient(WM_MDIDESTROY);

    if (qzMDIParentFrame* parent = GetMDIParent()) {
        if (parent->m_currentChild == this)
            parent->m_currentChild = nullptr;
        if (!parent->GetActiveChild())
            ResetWindowStyle(nullptr);
    }
    UnsubclassWin();
}

qzMDIParentFrame* qzMDIChildFrame::GetMDIParent() const {
    return qzDynamicCast<qzMDIParentFrame>(GetParent());
}

QZHWND qzMDIChildFrame::GetClientHWND() const {
    return GetMDIParent() ? GetMDIParent()->GetClientHWND() : nullptr;
}

void qzMDIChildFrame::SendHandleToClient(QZUINT message) const {
    if (GetMDIParent() && m_hWnd)
        GetMDIParent()->SendToClient(message, reinterpret_cast<WPARAM>(m_hWnd));
}

void qzMDIChildFrame::Activate() {
    SendHandleToClient(WM_MDIACTIVATE);
}

void qzMDIChildFrame::Maximize(bool maximize) {
    SendHandleToClient(maximize ? WM_MDIMAXIMIZE : WM_MDIRESTORE);
}

void qzMDIChildFrame::Restore() {
    SendHandleToClient(WM_MDIRESTORE);
}

bool qzMDIChildFrame::AcceptsFocus() const {
    return GetMDIParent() && GetMDIParent()->m_currentChild == this && qzFrame::AcceptsFocus();
}

QZHICON qzMDIChildFrame::GetDefaultIcon() const {
    return qzSTD_MDICHILDFRAME_ICON ? qzSTD_MDICHILDFRAME_ICON : qzDEFAULT_MDICHILDFRAME_ICON;
}

void qzMDIChildFrame::InternalSetMenuBar() {
    qzMDIParentFrame* parent = GetMDIParent();
    if (parent && m_hMenu) {
        qz::MergeWindowMenu(m_hMenu, parent->GetNativeWindowMenu());
        parent->ShowChildMenu(m_hMenu);
    }
}

void qzMDIChildFrame::DetachMenuBar() {
    const HMENU bar = std::exchange(m_hMenu, nullptr);
    if (bar && GetMDIParent())
        GetMDIParent()->WithdrawChildMenu(bar);
    qzFrame::DetachMenuBar();
}

void qzMDIChildFrame::DoGetPosition(int* x, int* y) const {
    const RECT rect = qz::GetWindowRectOf(m_hWnd);
    POINT corner = {rect.left, rect.top};
    ::ScreenToClient(GetClientHWND(), &corner);
    qz::Store(x, corner.x);
    qz::Store(y, corner.y);
}

/// The client window lies beside the parent's tool bar already.
void qzMDIChildFrame::AdjustForParentClientOrigin(int&, int&, int) const {}

void qzMDIChildFrame::DoSetClientSize(int width, int height) {
    const qzRect outer = GetRect();
    const qzSize inner = GetClientSize();
    const qzSize wanted(width == -1 ? inner.width : width, height == -1 ? inner.height : height);

    const qz::WindowWatch self(this);
    DoMoveWindow(outer.x, outer.y, outer.width - inner.width + wanted.width,
                 outer.height - inner.height + wanted.height);
    if (self) {
        qzSizeEvent event(wanted, GetId());
        SendOwnEvent(event);
    }
}

void qzMDIChildFrame::OnIdle(qzIdleEvent& event) {
    if (std::exchange(m_needsResize, false))
        SendSizeEvent();
    event.Skip();
}

bool qzMDIChildFrame::ResetWindowStyle(RECT* rect) {
    const HWND client = GetClientHWND();
    if (!client)
        return false;
    const qzMDIChildFrame* active = GetMDIParent()->GetActiveChild();
    if (active && active != this)
        return false;

    const LONG old = ::GetWindowLongA(client, GWL_EXSTYLE);
    const LONG wanted = active && IsMaximized() ? old & ~WS_EX_CLIENTEDGE : old | WS_EX_CLIENTEDGE;
    if (wanted == old)
        return false;

    ::RedrawWindow(client, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    ::SetWindowLongA(client, GWL_EXSTYLE, wanted);
    ::SetWindowPos(client, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE |
                       SWP_NOCOPYBITS);
    if (rect)
        ::GetClientRect(client, rect);
    return true;
}

bool qzMDIChildFrame::HandleCommand(QZWORD id, QZWORD code, QZHWND control) {
    if (qzWindow* sender = control ? qzFindWinFromHandle(control) : nullptr)
        return sender->MSWCommand(code, id);

    const qz::WindowWatch self(this);
    qzMenu* popup = qz::TakeTrackedPopupMenu();
    if ((popup && popup->MSWCommand(code, id)) || !self)
        return true;
    return GetMenuBar() && GetMenuBar()->FindItem(id) && ProcessCommand(id);
}

bool qzMDIChildFrame::HandleMDIActivate(long, QZHWND activated, QZHWND deactivated) {
    qzMDIParentFrame* parent = GetMDIParent();
    const bool active = activated == m_hWnd;
    if (!parent || (!active && deactivated != m_hWnd))
        return false;

    const qz::WindowWatch self(this);
    parent->m_currentChild = active ? this : nullptr;
    // A child without a bar of its own shows the parent's, whose commands the parent takes.
    if (active && m_hMenu)
        parent->ShowChildMenu(m_hMenu);
    else if (active || !activated)
        parent->ShowOwnMenu();
    if (self)
        ResetWindowStyle(nullptr);
    if (!self)
        return true;

    qzActivateEvent event(qzEVT_ACTIVATE, active, GetId());
    return SendOwnEvent(event);
}

bool qzMDIChildFrame::HandleWindowPosChanging(WINDOWPOS* position) {
    if (position->flags & SWP_NOSIZE)
        return false;

    const qz::WindowWatch self(this);
    RECT area = {};
    if (ResetWindowStyle(&area) && self && IsMaximized())
        PlaceAround(*position, m_hWnd, area);
    if (self && GetMDIParent())
        qz::RefreshToolBar(*GetMDIParent());
    return false;
}

bool qzMDIChildFrame::HandleGetMinMaxInfo(MINMAXINFO* info) {
    MSWDefWindowProc(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(info));
    if (GetMinWidth() != -1)
        info->ptMinTrackSize.x = GetMinWidth();
    if (GetMinHeight() != -1)
        info->ptMinTrackSize.y = GetMinHeight();
    return true;
}

QZLRESULT qzMDIChildFrame::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    const qz::WindowWatch self(this);
    const auto other = reinterpret_cast<HWND>(lParam);
    switch (message) {
    // Windows keeps track of the maximized child through these, whoever handles them.
    case WM_MOVE:
    case WM_SIZE: MSWDefWindowProc(message, wParam, lParam); break;
    case WM_SYSCOMMAND: return MSWDefWindowProc(message, wParam, lParam);
    case WM_GETMINMAXINFO: HandleGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 0;
    case WM_WINDOWPOSCHANGING: HandleWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lParam)); break;
    case WM_MDIACTIVATE:
        HandleMDIActivate(true, other, reinterpret_cast<HWND>(wParam));
        return self ? MSWDefWindowProc(message, wParam, lParam) : 0;
    case WM_SETTEXT: {
        // Wine leaves the old title in the Window menu.
        const QZLRESULT result = qzFrame::MSWWindowProc(message, wParam, lParam);
        if (self && GetMDIParent())
            GetMDIParent()->SendToClient(WM_MDIREFRESHMENU);
        return result;
    }
    case WM_COMMAND:
        // The frame's procedure serves controls in the same way, and would ask them again.
        if (!qzFindWinFromHandle(other) && HandleCommand(LOWORD(wParam), HIWORD(wParam), other))
            return 0;
        break;
    }
    return self ? qzFrame::MSWWindowProc(message, wParam, lParam) : 0;
}

QZLRESULT qzMDIChildFrame::MSWDefWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    return ::DefMDIChildProcA(GetHWND(), message, wParam, lParam);
}
