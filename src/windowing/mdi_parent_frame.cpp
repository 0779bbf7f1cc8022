#include <qz/windowing/mdi.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/windowing/menu.h>
#include <qz/windowing/system_settings.h>

#include "windowing/mdi_menus.h"
#include "windowing/window_classes.h"
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <memory>
#include <utility>

namespace {

struct WindowCommand {
    int id;
    const char* label;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

constexpr LPARAM kBackwards = 1;

constexpr WindowCommand kWindowMenu[] = {
    {qzID_MDI_CASCADE, "&Cascade", WM_MDICASCADE, MDITILE_SKIPDISABLED, 0},
    {qzID_MDI_TILE_HORIZONTALLY, "Tile &Horizontally", WM_MDITILE,
     MDITILE_HORIZONTAL | MDITILE_SKIPDISABLED, 0},
    {qzID_MDI_TILE_VERTICALLY, "Tile &Vertically", WM_MDITILE,
     MDITILE_VERTICAL | MDITILE_SKIPDISABLED, 0},
    {qzID_SEPARATOR, nullptr, WM_NULL, 0, 0},
    {qzID_MDI_ARRANGE_ICONS, "&Arrange Icons", WM_MDIICONARRANGE, 0, 0},
    {qzID_MDI_NEXT, "&Next", WM_MDINEXT, 0, 0},
    {qzID_MDI_PREVIOUS, "&Previous", WM_MDINEXT, 0, kBackwards},
};

qzMenu* MakeWindowMenu() {
    auto* menu = new qzMenu;
    for (const WindowCommand& command : kWindowMenu)
        menu->Append(command.id, command.label ? qzTranslate(command.label) : "");
    return menu;
}

const WindowCommand* FindWindowCommand(int id) {
    for (const WindowCommand& command : kWindowMenu)
        if (command.id == id)
            return &command;
    return nullptr;
}

} // namespace

QZ_DYNAMIC_CLASS(qzMDIParentFrame, qzFrame)

QZ_EVENT_TABLE(qzMDIParentFrame, qzFrame, qzOn(qzEVT_SIZE, &qzMDIParentFrame::OnSize),
               qzOn(qzEVT_SYS_COLOUR_CHANGED, &qzMDIParentFrame::OnSysColourChanged))

bool qzMDIParentFrame::Create(qzWindow* parent, qzWindowID id, const qzString& title,
                              const qzPoint& pos, const qzSize& size, long style,
                              const qzString& name) {
    if (!m_windowMenu && !(style & qzFRAME_NO_WINDOW_MENU))
        m_windowMenu = MakeWindowMenu();

    CreateBase(parent, id < 0 ? qzID_ANY : id, pos, size, style, qzDefaultValidator, name);
    if (parent)
        parent->AddChild(this);
    else
        qzTopLevelWindows.Append(this);

    // The scroll bars are for the client window.
    QZDWORD exStyle = 0;
    const QZDWORD nativeStyle = MSWGetStyle(style, &exStyle) & ~(WS_HSCROLL | WS_VSCROLL);
    if (!MSWCreate(qz::kMDIFrameClass.redrawing, title.c_str(), pos, size, nativeStyle, exStyle))
        return false;

    qzModelessWindows.Append(this);
    m_isShown = false;
    return true;
}

qzMDIParentFrame::~qzMDIParentFrame() {
    m_isBeingDeleted = true;

    // Closing a child lays the frame out, which must not meet a bar that is gone.
    const std::unique_ptr<qzMenuBar> menuBar(GetMenuBar());
    DetachMenuBar();
    DeleteAllBars();
    DestroyChildren();
    delete std::exchange(m_windowMenu, nullptr);

    // The native client goes with the frame.
    if (m_clientWindow)
        m_clientWindow->UnsubclassWin();
    delete std::exchange(m_clientWindow, nullptr);
}

qzMDIClientWindow* qzMDIParentFrame::OnCreateClient() {
    return new qzMDIClientWindow;
}

bool qzMDIParentFrame::CreateClientWindow() {
    m_clientWindow = OnCreateClient();
    if (m_clientWindow && m_clientWindow->CreateClient(this, GetWindowStyleFlag()))
        return true;

    qzLogMessage("%s", qzTranslate("Failed to create MDI parent frame."));
    return false;
}

QZHWND qzMDIParentFrame::GetClientHWND() const {
    return m_clientWindow ? m_clientWindow->GetHWND() : nullptr;
}

QZLRESULT qzMDIParentFrame::SendToClient(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) const {
    return GetClientHWND() ? ::SendMessageA(GetClientHWND(), message, wParam, lParam) : 0;
}

qzMDIChildFrame* qzMDIParentFrame::GetActiveChild() const {
    const auto active = reinterpret_cast<HWND>(SendToClient(WM_MDIGETACTIVE));
    return qzDynamicCast<qzMDIChildFrame>(qzFindWinFromHandle(active));
}

void qzMDIParentFrame::Cascade() {
    SendToClient(WM_MDICASCADE);
}

void qzMDIParentFrame::Tile() {
    SendToClient(WM_MDITILE, MDITILE_HORIZONTAL);
}

void qzMDIParentFrame::ArrangeIcons() {
    SendToClient(WM_MDIICONARRANGE);
}

void qzMDIParentFrame::ActivateNext() {
    SendToClient(WM_MDINEXT);
}

void qzMDIParentFrame::ActivatePrevious() {
    SendToClient(WM_MDINEXT, 0, kBackwards);
}

QZHICON qzMDIParentFrame::GetDefaultIcon() const {
    return qzSTD_MDIPARENTFRAME_ICON ? qzSTD_MDIPARENTFRAME_ICON : qzDEFAULT_MDIPARENTFRAME_ICON;
}

QZHMENU qzMDIParentFrame::GetNativeWindowMenu() const {
    return m_windowMenu ? m_windowMenu->GetNativeMenu() : nullptr;
}

void qzMDIParentFrame::SetWindowMenu(qzMenu* menu) {
    if (menu == m_windowMenu)
        return;

    // The old menu lasts until Windows has moved the list of children out of it.
    const HMENU oldPopup = GetNativeWindowMenu();
    const std::unique_ptr<qzMenu> old(std::exchange(m_windowMenu, menu));
    const auto replaceIn = [&](HMENU bar) {
        qz::UnmergeWindowMenu(bar, oldPopup);
        qz::MergeWindowMenu(bar, GetNativeWindowMenu());
    };
    replaceIn(m_hMenu);
    for (qzWindow* window : GetChildren())
        if (const auto* child = qzDynamicCast<qzMDIChildFrame>(window))
            replaceIn(child->m_hMenu);
    ShowMenu(m_shownMenu);
}

void qzMDIParentFrame::InternalSetMenuBar() {
    qz::MergeWindowMenu(m_hMenu, GetNativeWindowMenu());
    ShowOwnMenu();
}

void qzMDIParentFrame::DetachMenuBar() {
    if (const HMENU bar = std::exchange(m_hMenu, nullptr)) {
        if (m_shownMenu == bar)
            ShowOwnMenu();
        qz::UnmergeWindowMenu(bar, GetNativeWindowMenu());
    }
    qzFrame::DetachMenuBar();
}

bool qzMDIParentFrame::ShowFullScreen(bool show, long style) {
    const qz::WindowWatch self(this);
    const bool changed = qzFrame::ShowFullScreen(show, style);
    // A frame puts its own bar back, but it may be a child's turn.
    if (self && changed && !show)
        ::SetMenu(GetHWND(), m_shownMenu);
    return changed;
}

void qzMDIParentFrame::ShowMenu(QZHMENU menu) {
    m_shownMenu = menu;
    qz::ApplyClientMenus(GetClientHWND(), menu, GetNativeWindowMenu());
}

void qzMDIParentFrame::ShowOwnMenu() {
    m_parentFrameActive = true;
    ShowMenu(m_hMenu);
}

void qzMDIParentFrame::ShowChildMenu(QZHMENU menu) {
    m_parentFrameActive = false;
    ShowMenu(menu);
}

/// For a bar that its child has let go of.
void qzMDIParentFrame::WithdrawChildMenu(QZHMENU menu) {
    if (m_shownMenu == menu) {
        if (m_currentChild && m_currentChild->m_hMenu)
            ShowChildMenu(m_currentChild->m_hMenu);
        else
            ShowOwnMenu();
    }
    qz::UnmergeWindowMenu(menu, GetNativeWindowMenu());
}

void qzMDIParentFrame::OnSize(qzSizeEvent&) {
    if (m_clientWindow)
        m_clientWindow->SetSize(qzRect(qzPoint(0, 0), GetClientSize()));
}

void qzMDIParentFrame::OnSysColourChanged(qzSysColourChangedEvent& event) {
    if (m_clientWindow) {
        m_clientWindow->SetBackgroundColour(
            qzSystemSettings::GetColour(qzSYS_COLOUR_APP_WORKSPACE));
        m_clientWindow->Refresh();
    }
    event.Skip();
}

bool qzMDIParentFrame::HandleActivate(int state, bool minimized, QZHWND other) {
    const qz::WindowWatch self(this);
    const bool handled = qzWindow::HandleActivate(state, minimized, other);
    if (!self || !m_currentChild || state == WA_INACTIVE)
        return handled;

    qzActivateEvent event(qzEVT_ACTIVATE, true, m_currentChild->GetId());
    return m_currentChild->SendOwnEvent(event) || handled;
}

bool qzMDIParentFrame::HandleCommand(QZWORD id, QZWORD code, QZHWND control) {
    if (qzWindow* sender = control ? qzFindWinFromHandle(control) : nullptr)
        return sender->MSWCommand(code, id);

    if (const WindowCommand* command = FindWindowCommand(id)) {
        SendToClient(command->message, command->wParam, command->lParam);
        return true;
    }
    // The system menu of a maximized child stands in the bar; its commands are DefFrameProc's.
    if (id >= SC_SIZE)
        return false;
    if (id >= qzID_MDI_FIRST_CHILD && id <= qzID_MDI_LAST_CHILD)
        return ActivateChildWithId(id);

    if (qzMenu* popup = qz::TakeTrackedPopupMenu())
        return popup->MSWCommand(code, id);
    if (m_parentFrameActive)
        return ProcessCommand(id);
    return m_currentChild && m_currentChild->HandleCommand(id, code, control);
}

bool qzMDIParentFrame::ActivateChildWithId(QZWORD id) {
    for (qzWindow* window : GetChildren()) {
        auto* child = qzDynamicCast<qzMDIChildFrame>(window);
        if (child && LOWORD(::GetWindowLongPtrA(child->GetHWND(), GWLP_ID)) == id) {
            child->SendHandleToClient(WM_MDIACTIVATE);
            return true;
        }
    }
    return false;
}

qzFrame* qzMDIParentFrame::GetDisplayedMenuOwner() {
    return m_parentFrameActive ? static_cast<qzFrame*>(this) : m_currentChild;
}

bool qzMDIParentFrame::RouteMenuSelect(QZWPARAM wParam, QZLPARAM lParam) {
    qzFrame* owner = GetDisplayedMenuOwner();
    return owner &&
           owner->HandleMenuSelect(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
}

bool qzMDIParentFrame::RouteInitMenuPopup(QZWPARAM wParam) {
    qzFrame* owner = GetDisplayedMenuOwner();
    if (!owner || owner == this)
        return false;
    owner->HandleInitMenuPopup(reinterpret_cast<HMENU>(wParam));
    return true;
}

QZLRESULT qzMDIParentFrame::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    const qz::WindowWatch self(this);
    const auto other = reinterpret_cast<HWND>(lParam);
    switch (message) {
    case WM_CREATE: return CreateClientWindow() ? 0 : -1;
    case WM_ERASEBKGND: return TRUE; // the client window covers it all
    case WM_ACTIVATE:
        if (HandleActivate(LOWORD(wParam), HIWORD(wParam) != 0, other) || !self)
            return 0;
        return MSWDefWindowProc(message, wParam, lParam);
    case WM_COMMAND:
        HandleCommand(LOWORD(wParam), HIWORD(wParam), other);
        if (self)
            MSWDefWindowProc(message, wParam, lParam);
        return 0;
    case WM_MENUSELECT:
        if (RouteMenuSelect(wParam, lParam) || !self)
            return 0;
        break;
    case WM_INITMENUPOPUP:
        if (RouteInitMenuPopup(wParam))
            return self ? MSWDefWindowProc(message, wParam, lParam) : 0;
        break;
    }
    return qzFrame::MSWWindowProc(message, wParam, lParam);
}

QZLRESULT qzMDIParentFrame::MSWDefWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    return ::DefFrameProcA(GetHWND(), GetClientHWND(), message, wParam, lParam);
}

bool qzMDIParentFrame::MSWTranslateMessage(QZMSG* msg) {
    if (m_currentChild && m_currentChild->GetHWND() && m_currentChild->MSWTranslateMessage(msg))
        return true;
    if (qzFrame::MSWTranslateMessage(msg))
        return true;
    return (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) && GetClientHWND() &&
           ::TranslateMDISysAccel(GetClientHWND(), msg);
}
