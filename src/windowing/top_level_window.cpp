#include <qz/windowing/top_level_window.h>

#include <qz/graphics/display.h>
#include <qz/win32.h>
#include <qz/windowing/control_container.h>

#include "core/handles.h"
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <utility>

namespace {

constexpr int kSmallIconSize = 16;
constexpr int kLargeIconSize = 32;

/// A disabled window is left where it is: bringing it up would take the activation from the
/// modal dialog that disabled it.
void BringToTop(const qzWindow* window) {
    if (window && window->GetHWND() && ::IsWindowEnabled(window->GetHWND()))
        ::BringWindowToTop(window->GetHWND());
}

/// Where the client area begins, counted from the window's outer corner.
POINT GetClientOffset(HWND window) {
    RECT rect = {};
    ::AdjustWindowRectEx(&rect, ::GetWindowLongA(window, GWL_STYLE), FALSE,
                         ::GetWindowLongA(window, GWL_EXSTYLE));
    return {-rect.left, -rect.top};
}

/// Whether `window` is `whole` or lies inside it, without being a top-level window of its own.
bool IsPartOf(const qzWindow* window, const qzWindow* whole) {
    while (window && window != whole && !window->IsTopLevel())
        window = window->GetParent();
    return window == whole;
}

} // namespace

void qz::ForgetAsLastFocus(const qzWindow& window) {
    // Inside an MDI child there are two frames that may remember it.
    for (qzWindow* outer = window.GetParent(); outer; outer = outer->GetParent()) {
        auto* frame = qzDynamicCast<qzTopLevelWindow>(outer);
        if (frame && IsPartOf(frame->GetLastFocus(), &window))
            frame->SetLastFocus(nullptr);
    }
}

QZ_DYNAMIC_CLASS(qzTopLevelWindow, qzWindow)

QZ_EVENT_TABLE(qzTopLevelWindowMSW, qzTopLevelWindowBase,
               qzOn(qzEVT_ACTIVATE, &qzTopLevelWindowMSW::OnActivate))

void qzTopLevelWindowMSW::Init() {
    m_isShown = false;
    m_iconized = false;
    m_maximizeOnShow = false;
    m_fullScreen = false;
    m_lastFocus = nullptr;
}

qzTopLevelWindowMSW::~qzTopLevelWindowMSW() {
    qzModelessWindows.DeleteObject(this);
    if (HasFlag(qzFRAME_FLOAT_ON_PARENT))
        BringToTop(GetParent());
}

void qzTopLevelWindowMSW::DoShowWindow(int command) {
    const qz::WindowWatch self(this);
    ::ShowWindow(GetHWND(), command);
    if (self)
        m_iconized = command == SW_MINIMIZE;
}

bool qzTopLevelWindowMSW::Show(bool show) {
    if (!qzWindowBase::Show(show))
        return false;

    const qz::WindowWatch self(this);
    if (!show) {
        DoShowWindow(SW_HIDE);
        if (self)
            BringToTop(GetParent());
        return true;
    }

    DoShowWindow(std::exchange(m_maximizeOnShow, false) ? SW_SHOWMAXIMIZED : SW_SHOW);
    BringToTop(self.Get());
    if (self) {
        qzActivateEvent event(qzEVT_ACTIVATE, true, GetId());
        SendOwnEvent(event);
    }
    return true;
}

void qzTopLevelWindowMSW::Maximize(bool maximize) {
    if (IsShown())
        DoShowWindow(maximize ? SW_SHOWMAXIMIZED : SW_RESTORE);
    else
        m_maximizeOnShow = maximize;
}

void qzTopLevelWindowMSW::Restore() {
    DoShowWindow(SW_RESTORE);
}

void qzTopLevelWindowMSW::Iconize(bool iconize) {
    DoShowWindow(iconize ? SW_MINIMIZE : SW_RESTORE);
}

bool qzTopLevelWindowMSW::IsMaximized() const {
    return ::IsZoomed(GetHWND());
}

bool qzTopLevelWindowMSW::IsIconized() const {
    m_iconized = ::IsIconic(GetHWND());
    return m_iconized;
}

bool qzTopLevelWindowMSW::ShowFullScreen(bool show, long style) {
    if (show == m_fullScreen)
        return false;

    m_fullScreen = show;
    if (show)
        EnterFullScreen(style);
    else
        LeaveFullScreen();
    return true;
}

void qzTopLevelWindowMSW::EnterFullScreen(long style) {
    const HWND hwnd = GetHWND();
    m_fullScreenStyle = style;
    m_savedNativeStyle = ::GetWindowLongA(hwnd, GWL_STYLE);
    m_savedRect = GetRect();
    m_savedMaximized = IsMaximized();

    DWORD bare = m_savedNativeStyle;
    if (style & qzFULL_SCREEN_NO_BORDER)
        bare &= ~(WS_BORDER | WS_THICKFRAME);
    if (style & qzFULL_SCREEN_NO_CAPTION)
        bare &= ~(WS_CAPTION | WS_SYSMENU);
    ::SetWindowLongA(hwnd, GWL_STYLE, bare);

    RECT desktop = {};
    ::GetWindowRect(::GetDesktopWindow(), &desktop);
    const qzSize size(desktop.right - desktop.left, desktop.bottom - desktop.top);
    qzSizeEvent event(size, GetId());

    const qz::WindowWatch self(this);
    SetSize(size);
    ::SetWindowPos(hwnd, HWND_TOP, 0, 0, size.width, size.height, SWP_FRAMECHANGED);
    if (self)
        GetEventHandler()->ProcessEvent(event);
}

void qzTopLevelWindowMSW::LeaveFullScreen() {
    const qz::WindowWatch self(this);
    Maximize(m_savedMaximized);
    if (!self)
        return;

    // The window may have been shown, hidden, enabled or disabled since its style was saved.
    constexpr DWORD kStateBits = WS_VISIBLE | WS_DISABLED;
    const DWORD state = ::GetWindowLongA(GetHWND(), GWL_STYLE) & kStateBits;
    ::SetWindowLongA(GetHWND(), GWL_STYLE, (m_savedNativeStyle & ~kStateBits) | state);
    ::SetWindowPos(GetHWND(), HWND_TOP, m_savedRect.x, m_savedRect.y, m_savedRect.width,
                   m_savedRect.height, SWP_FRAMECHANGED);
}

void qzTopLevelWindowMSW::SetIcon(const qzIcon& icon) {
    SetIcons(qzIconBundle(icon));
}

void qzTopLevelWindowMSW::SetIcons(const qzIconBundle& icons) {
    qzTopLevelWindowBase::SetIcons(icons);
    for (const int size : {kSmallIconSize, kLargeIconSize}) {
        const qzIcon& icon = m_icons.GetIcon(size);
        if (icon.Ok() && icon.GetSize() == qzSize(size, size))
            GiveIconToWindows(icon, size == kLargeIconSize);
    }
}

void qzTopLevelWindowMSW::GiveIconToWindows(const qzIcon& icon, bool large) {
    ::SendMessageA(GetHWND(), WM_SETICON, large ? ICON_BIG : ICON_SMALL,
                   reinterpret_cast<LPARAM>(icon.GetHICON()));
    (large ? m_largeIcon : m_smallIcon) = icon;
}

bool qzTopLevelWindowMSW::EnableCloseButton(bool enable) {
    const HMENU menu = ::GetSystemMenu(GetHWND(), FALSE);
    if (!menu)
        return false;
    if (::EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED)) == -1)
        return false;

    ::DrawMenuBar(GetHWND());
    return true;
}

bool qzTopLevelWindowMSW::SetShape(const qzRegion& region) {
    if (!HasFlag(qzFRAME_SHAPED))
        return false;
    if (region.Empty())
        return ::SetWindowRgn(GetHWND(), nullptr, TRUE);

    qz::UniqueRegion shape(::CreateRectRgn(0, 0, 0, 0));
    if (::CombineRgn(shape, region.GetHRGN(), nullptr, RGN_COPY) == ERROR)
        return false;

    const POINT offset = GetClientOffset(GetHWND());
    ::OffsetRgn(shape, offset.x, offset.y);
    if (!::SetWindowRgn(GetHWND(), shape, TRUE))
        return false;

    shape.Release(); // Windows owns it now
    return true;
}

void qzTopLevelWindowMSW::OnActivate(qzActivateEvent& event) {
    if (event.GetActive()) {
        qzWindow* parent = m_lastFocus ? m_lastFocus->GetParent() : nullptr;
        qzSetFocusToChild(parent ? parent : this, &m_lastFocus);
        return;
    }

    qzWindow* focus = FindFocus();
    m_lastFocus = focus != this && IsPartOf(focus, this) ? focus : nullptr;
    event.Skip();
}
