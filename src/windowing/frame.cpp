#include <qz/windowing/frame.h>

#include <qz/win32.h>
#include <qz/windowing/menu.h>
#include <qz/windowing/mini_frame.h>
#include <qz/windowing/system_settings.h>

#include "windowing/frame_updates.h"
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <vector>

namespace {

constexpr WORD kFromMenu = 0;
constexpr WORD kFromAccelerator = 1;

/// The flags of the WM_MENUSELECT that says that the menu has closed.
constexpr WORD kMenuClosed = 0xFFFF;

constexpr int kIconSize = 32;

/// The menu, or the submenu of it, that Windows knows by `native`.
qzMenu* FindMenu(qzMenu* menu, HMENU native) {
    if (menu->GetNativeMenu() == native)
        return menu;
    for (size_t position = 0; position < menu->GetMenuItemCount(); ++position) {
        const qzMenuItem* item = menu->FindItemByPosition(position);
        if (qzMenu* found = item->IsSubMenu() ? FindMenu(item->GetSubMenu(), native) : nullptr)
            return found;
    }
    return nullptr;
}

} // namespace

QZ_DYNAMIC_CLASS(qzFrame, qzTopLevelWindow)
QZ_DYNAMIC_CLASS(qzMiniFrame, qzFrame)

QZ_EVENT_TABLE(qzFrame, qzFrameBase, qzOn(qzEVT_SYS_COLOUR_CHANGED, &qzFrame::OnSysColourChanged))

void qzFrame::Init() {
    m_toolBarHeightBeforeFullScreen = 0;
    m_wasMinimized = false;
}

bool qzFrame::Create(qzWindow* parent, qzWindowID id, const qzString& title, const qzPoint& pos,
                     const qzSize& size, long style, const qzString& name) {
    if (!qzTopLevelWindow::Create(parent, id, title, pos, size, style, name))
        return false;

    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_APP_WORKSPACE));
    qzModelessWindows.Append(this);
    return true;
}

qzFrame::~qzFrame() {
    m_isBeingDeleted = true;
    qz::ForgetUpdateAnswer(*this);
    DeleteAllBars();
}

void qzFrame::Raise() {
    ::SetForegroundWindow(GetHWND());
}

void qzFrame::SendSizeEvent() {
    if (m_iconized || !GetHWND())
        return;

    const qzSize size = GetSize();
    ::PostMessageA(GetHWND(), WM_SIZE, IsMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED,
                   MAKELPARAM(size.width, size.height));
}

void qzFrame::AttachMenuBar(qzMenuBar* bar) {
    qzFrameBase::AttachMenuBar(bar);

    m_hMenu = nullptr;
    if (bar) {
        m_hMenu = bar->GetNativeMenu() ? bar->GetNativeMenu() : bar->Create();
        if (!m_hMenu)
            return;
    }
    InternalSetMenuBar();
}

void qzFrame::InternalSetMenuBar() {
    ::SetMenu(GetHWND(), m_hMenu);
}

bool qzFrame::ShowFullScreen(bool show, long style) {
    if (IsFullScreen() == show)
        return false;

    const qz::WindowWatch self(this);
    if (show)
        HideBarsForFullScreen(style);
    else
        RestoreBarsAfterFullScreen();
    return self && qzFrameBase::ShowFullScreen(show, style);
}

void qzFrame::IconizeChildFrames(bool iconize) {
    std::vector<qz::WindowWatch> frames;
    for (qzWindow* child : GetChildren()) {
        // Windows itself hides tool windows with their owner, and MDI children are inside.
        const auto* frame = qzDynamicCast<qzFrame>(child);
        if (frame && !frame->HasFlag(qzFRAME_TOOL_WINDOW) && !frame->IsMDIChild())
            frames.emplace_back(frame);
    }

    for (const qz::WindowWatch& watch : frames) {
        auto* frame = static_cast<qzFrame*>(watch.Get());
        if (!frame)
            continue;
        if (iconize)
            frame->m_wasMinimized = frame->IsIconized() || !frame->IsShown();
        if (!frame->m_wasMinimized && frame->IsShown())
            frame->Iconize(iconize);
    }
}

QZHICON qzFrame::GetDefaultIcon() const {
    return qzSTD_FRAME_ICON ? qzSTD_FRAME_ICON : qzDEFAULT_FRAME_ICON;
}

QZHICON qzFrame::GetIconOrDefault() const {
    return GetIcon().Ok() ? GetIcon().GetHICON() : GetDefaultIcon();
}

void qzFrame::OnSysColourChanged(qzSysColourChangedEvent& event) {
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_APP_WORKSPACE));
    Refresh();
    TellStatusBarOfNewColours();
    qzWindow::OnSysColourChanged(event);
}

bool qzFrame::HandlePaint() {
    if (!::GetUpdateRect(GetHWND(), nullptr, FALSE))
        return true;
    if (!m_iconized)
        return qzWindow::HandlePaint();

    PaintIcon();
    return true;
}

void qzFrame::PaintIcon() {
    const HWND hwnd = GetHWND();
    const HICON icon = GetIconOrDefault();
    RECT client = {};
    ::GetClientRect(hwnd, &client);

    const qz::WindowWatch self(this);
    PAINTSTRUCT paint;
    const HDC dc = ::BeginPaint(hwnd, &paint);
    if (self)
        MSWDefWindowProc(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    if (self && icon)
        ::DrawIcon(dc, (client.right - kIconSize) / 2, (client.bottom - kIconSize) / 2, icon);
    ::EndPaint(hwnd, &paint);
}

bool qzFrame::HandleSize(int width, int height, QZUINT type) {
    const qz::WindowWatch self(this);
    const bool minimized = type == SIZE_MINIMIZED;
    const bool returning = m_iconized && (type == SIZE_RESTORED || type == SIZE_MAXIMIZED);
    if (minimized || returning) {
        IconizeChildFrames(minimized);
        if (self)
            SendIconizeEvent(minimized);
        if (self)
            m_iconized = minimized;
    }
    if (!self || m_iconized)
        return false;

    PositionStatusBar();
    if (self)
        PositionToolBar();
    return self && qzWindow::HandleSize(width, height, type);
}

bool qzFrame::HandleCommand(QZWORD id, QZWORD code, QZHWND control) {
    if (qzWindow* sender = control ? qzFindWinFromHandle(control) : nullptr)
        return sender->MSWCommand(code, id);
    if (code != kFromMenu && code != kFromAccelerator)
        return false;

    if (qzMenu* popup = qz::TakeTrackedPopupMenu())
        return popup->MSWCommand(code, id);
    return ProcessCommand(id);
}

bool qzFrame::HandleMenuSelect(QZWORD item, QZWORD flags, QZHMENU menu) {
    const bool closed = flags == kMenuClosed && !menu;
    if (!closed && (flags & (MF_POPUP | MF_SEPARATOR))) {
        DoGiveHelp(qzString(), false);
        return false;
    }

    qzMenuEvent event(qzEVT_MENU_HIGHLIGHT, closed ? qzID_SEPARATOR : item);
    return SendOwnEvent(event);
}

// Windows announces a menu of the bar before it opens, and before an accelerator meets its item,
// which may have been disabled only until a change made since the last idle time.
void qzFrame::HandleInitMenuPopup(QZHMENU native) {
    const qzMenuBar* bar = GetMenuBar();
    for (size_t position = 0; bar && position < bar->GetMenuCount(); ++position)
        if (qzMenu* menu = FindMenu(bar->GetMenu(position), native))
            return DoMenuUpdates(menu, qzFindFocusDescendant(this));
}

bool qzFrame::HandleMenuLoop(const qzEventType& type, QZWORD isPopup) {
    qzMenuEvent event(type, isPopup ? -1 : 0);
    return SendOwnEvent(event);
}

bool qzFrame::RouteFrameMessage(QZUINT message, QZWPARAM wParam, QZLPARAM lParam,
                                QZLRESULT& result) {
    switch (message) {
    case WM_CLOSE: return !Close();
    case WM_SIZE: return HandleSize(LOWORD(lParam), HIWORD(lParam), static_cast<UINT>(wParam));
    case WM_PAINT: return HandlePaint();
    case WM_QUERYDRAGICON:
        result = reinterpret_cast<LRESULT>(GetIconOrDefault());
        return result != 0;
    case WM_COMMAND:
        return HandleCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_MENUSELECT:
        return HandleMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
    case WM_ENTERMENULOOP: return HandleMenuLoop(qzEVT_MENU_OPEN, LOWORD(wParam));
    case WM_EXITMENULOOP: return HandleMenuLoop(qzEVT_MENU_CLOSE, LOWORD(wParam));
    case WM_INITMENUPOPUP: HandleInitMenuPopup(reinterpret_cast<HMENU>(wParam)); return false;
    default: return false;
    }
}

QZLRESULT qzFrame::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    const qz::WindowWatch self(this);
    const bool sentByControl =
        message == WM_COMMAND && lParam && qzFindWinFromHandle(reinterpret_cast<HWND>(lParam));
    LRESULT result = 0;
    if (RouteFrameMessage(message, wParam, lParam, result) || !self)
        return result;

    // The window's procedure would send the events of these a second time.
    if (message == WM_SIZE || message == WM_PAINT || sentByControl)
        return MSWDefWindowProc(message, wParam, lParam);
    return qzWindow::MSWWindowProc(message, wParam, lParam);
}

bool qzFrame::MSWTranslateMessage(QZMSG* msg) {
    if (qzWindow::MSWTranslateMessage(msg))
        return true;
    return GetMenuBar() && GetMenuBar()->GetCombinedAccelTable().Translate(this, msg);
}
