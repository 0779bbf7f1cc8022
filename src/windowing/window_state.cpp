// Showing, enabling, focus, text and the other things that are passed on to the native window.
#include "core/handles.h"
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/windowing/drag_drop.h>
#include <qz/windowing/events.h>
#include <qz/windowing/tooltip.h>
#include <qz/windowing/top_level_window.h>
#include <qz/windowing/window_utils.h>

#include <shellapi.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace {

/// Hides a child whose native window goes with its parent's, as far as anyone can tell: Windows
/// would only send it WM_SHOWWINDOW, since the parent is hidden too. Not for the one that holds
/// the focus, which hiding moves to the parent.
bool HideBeforeNativeParent(qzWindow& window) {
    const HWND hwnd = window.GetHWND();
    if (!qz::HidingToDestroy::IsHiding(window) || !qz::GoesWithNativeParent(window))
        return false;
    const HWND focus = qz::GetFocusWhileDestroying();
    if (focus && (focus == hwnd || ::IsChild(hwnd, focus)))
        return false;
    if (::GetWindowLongA(hwnd, GWL_STYLE) & WS_VISIBLE)
        ::SendMessageA(hwnd, WM_SHOWWINDOW, FALSE, 0);
    return true;
}

/// The window whose children are being enabled or disabled with it, for the time it takes.
struct EnablingChildren {
    explicit EnablingChildren(const qzWindow* parent) : outer(std::exchange(of, parent)) {}
    EnablingChildren(const EnablingChildren&) = delete;
    EnablingChildren& operator=(const EnablingChildren&) = delete;
    ~EnablingChildren() { of = outer; }

    static inline const qzWindow* of = nullptr;
    const qzWindow* const outer;
};

/// Whether the keyboard is in the window, in one of its native children or in one of the further
/// native windows of a composite control.
bool HoldsFocus(const qzWindow& window, HWND focus) {
    const HWND hwnd = window.GetHWND();
    if (!hwnd || !focus)
        return false;
    if (focus == hwnd || ::IsChild(hwnd, focus) || window.ContainsHWND(focus) ||
        qz::FindOwnerOfPart(focus) == &window)
        return true;
    for (const qz::WindowWatch& part : qz::FindPartWindows(window))
        if (part && HoldsFocus(*part.Get(), focus))
            return true;
    return false;
}

/// While a control disables the windows that it is made of, it alone passes the keyboard on, once
/// all of them are disabled: one of them doing so would hand it to the next, which goes next.
struct DisablingParts {
    DisablingParts() { ++depth; }
    ~DisablingParts() { --depth; }
    DisablingParts(const DisablingParts&) = delete;
    DisablingParts& operator=(const DisablingParts&) = delete;

    static inline int depth = 0;
};

/// Whether keys typed into the window would reach it: it is shown and neither it nor any window
/// around it is disabled.
bool CanTakeKeys(HWND hwnd) {
    if (!hwnd || !::IsWindowVisible(hwnd))
        return false;
    for (; hwnd; hwnd = ::GetParent(hwnd))
        if (!::IsWindowEnabled(hwnd))
            return false;
    return true;
}

/// A control that lost the keyboard because it, or a window around it, was disabled or hidden;
/// it gets the keyboard back when it can take keys again, unless someone moved it meanwhile.
struct SetAsideFocus {
    HWND top;
    HWND control;
    HWND passedTo; ///< where the keyboard went instead
};

std::vector<SetAsideFocus> setAside;

void SetFocusAside(HWND control, HWND passedTo) {
    const HWND top = ::GetAncestor(control, GA_ROOT);
    setAside.erase(std::remove_if(setAside.begin(), setAside.end(),
                                  [&](const SetAsideFocus& kept) {
                                      return kept.top == top || !::IsWindow(kept.control);
                                  }),
                   setAside.end());
    setAside.push_back({top, control, passedTo});
}

/// Where the keyboard is left alone: the user or the program moved it since it was set aside.
bool WasMovedSince(const SetAsideFocus& kept) {
    HWND focus = ::GetFocus();
    // While another window has it, say a dialog that shows the progress of the work, what counts
    // is where the top-level window will put it when it is active again.
    if (focus && ::GetAncestor(focus, GA_ROOT) != kept.top) {
        const auto* frame = qzDynamicCast<qzTopLevelWindow>(qzFindWinFromHandle(kept.top));
        const qzWindow* last = frame ? frame->GetLastFocus() : nullptr;
        focus = last ? last->GetHWND() : nullptr;
    }
    return focus && focus != kept.passedTo && focus != kept.top && CanTakeKeys(focus);
}

void GiveFocusBack(const SetAsideFocus& kept) {
    if (::GetActiveWindow() == kept.top) {
        ::SetFocus(kept.control);
        return;
    }
    // The frame hands it over when it is activated again.
    auto* frame = qzDynamicCast<qzTopLevelWindow>(qzFindWinFromHandle(kept.top));
    if (frame)
        frame->SetLastFocus(qzGetWindowFromHWND(kept.control));
}

/// Whether Windows gave the keyboard of a hidden window to a parent that is a control in its own
/// right, such as a grid whose cell editor closed, rather than a container of controls.
bool IsInPlaceOfParent(HWND hidden) {
    const HWND parent = ::GetParent(hidden);
    const bool isChild = ::GetWindowLongA(parent, GWL_STYLE) & WS_CHILD;
    const bool isContainer = ::GetWindowLongA(parent, GWL_EXSTYLE) & WS_EX_CONTROLPARENT;
    return parent && ::GetFocus() == parent && isChild && !isContainer && CanTakeKeys(parent);
}

} // namespace

bool qzWindow::Show(bool show) {
    if (!qzWindowBase::Show(show))
        return false;
    if (!show && HideBeforeNativeParent(*this))
        return true;
    const qz::WindowWatch self(this);
    const HWND focus = ::GetFocus();
    const bool losesFocus =
        !show && !IsTopLevel() && !qz::HidingToDestroy::IsHiding(*this) && HoldsFocus(*this, focus);
    ::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE);
    if (self && show && MSWRaisesWhenShown())
        ::BringWindowToTop(m_hWnd);
    if (self && !show && losesFocus && !IsInPlaceOfParent(m_hWnd))
        PassFocusOn(focus);
    if (self && show)
        TakeFocusBack();
    return true;
}

bool qzWindow::MSWRaisesWhenShown() const {
    return IsTopLevel();
}

bool qzWindow::Enable(bool enable) {
    KeepStateForParent(enable);
    if (!qzWindowBase::Enable(enable))
        return false;
    const qz::WindowWatch self(this);
    const HWND focus = ::GetFocus();
    const bool losesFocus =
        !enable && !IsTopLevel() && DisablingParts::depth == 0 && HoldsFocus(*this, focus);
    if (m_hWnd)
        ::EnableWindow(m_hWnd, enable);
    EnableNativeParts(enable);
    if (!self || IsTopLevel())
        return true;

    if (enable)
        EnableChildren();
    else
        DisableChildren();
    // A parent that is being disabled goes through the part windows among its children itself,
    // and would remember those that it found disabled as meant to stay so. The part windows among
    // this window's own children went with them, and one that the program turned off alone stays
    // so.
    const bool parentDisables = !enable && m_parent && !m_parent->IsEnabled();
    if (!parentDisables) {
        const DisablingParts scope;
        for (const qz::WindowWatch& part : qz::FindPartWindows(*this))
            if (self && part && part->GetParent() != this)
                part->Enable(enable);
    }
    if (self && losesFocus)
        PassFocusOn(focus);
    if (self && enable)
        TakeFocusBack();
    return true;
}

// A native part that was disabled already, say by the program that made it, stays so.
void qzWindow::EnableNativeParts(bool enable) {
    const std::vector<HWND> parts = qz::FindNativeParts(*this);
    if (!enable)
        m_partsDisabled.Clear();
    for (const HWND part : parts) {
        if (!enable && !::IsWindowEnabled(part))
            m_partsDisabled.Add(part);
        else if (!enable || m_partsDisabled.Index(part) == qzNOT_FOUND)
            ::EnableWindow(part, enable);
    }
    if (enable)
        m_partsDisabled.Clear();
}

// Windows takes the focus from a window that is disabled and gives it to none, and that of one
// that is hidden to its parent, which would leave the keyboard without a control until the user
// clicks one. The next control gets it, as after Tab, or else the top-level window, for its
// shortcuts; the control that had it gets it back with this window.
void qzWindow::PassFocusOn(QZHWND lost) {
    const qz::WindowWatch self(this);
    if (m_parent) {
        qzNavigationKeyEvent event;
        event.SetDirection(true);
        event.SetCurrentFocus(this);
        event.SetEventObject(this);
        m_parent->GetEventHandler()->ProcessEvent(event);
    }
    if (!self)
        return;
    const HWND top = ::GetAncestor(m_hWnd, GA_ROOT);
    HWND focus = ::GetFocus();
    // Windows's own choice for a hidden window, its parent, is only a container.
    if (HoldsFocus(*this, focus) || !CanTakeKeys(focus) || ::IsChild(focus, m_hWnd)) {
        if (::GetActiveWindow() == top)
            ::SetFocus(top);
        focus = ::GetFocus();
    }
    SetFocusAside(lost, focus);
}

void qzWindow::TakeFocusBack() {
    for (size_t i = 0; i < setAside.size();) {
        const SetAsideFocus kept = setAside[i];
        const bool alive = ::IsWindow(kept.control);
        const bool comesBack =
            alive && HoldsFocus(*this, kept.control) && CanTakeKeys(kept.control);
        if (alive && !comesBack) {
            ++i;
            continue;
        }
        setAside.erase(setAside.begin() + static_cast<std::ptrdiff_t>(i));
        if (comesBack && !WasMovedSince(kept))
            GiveFocusBack(kept);
    }
}

// While a parent is disabled its children are too, so that what the program asks of one of them
// meanwhile has to be remembered for when the parent is enabled again.
void qzWindow::KeepStateForParent(bool enable) {
    auto* parent = static_cast<qzWindow*>(m_parent);
    if (!parent || IsTopLevel() || parent->IsTopLevel() || parent->IsEnabled() ||
        parent == EnablingChildren::of)
        return;
    qzArray<qzWindow*>& stayDisabled = parent->m_childrenDisabled;
    if (enable)
        stayDisabled.Remove(this);
    else if (stayDisabled.Index(this) == qzNOT_FOUND)
        stayDisabled.Add(this);
}

void qzWindow::EnableChildren() {
    const EnablingChildren scope(this);
    const qzArray<qzWindow*> stayDisabled = m_childrenDisabled;
    m_childrenDisabled.Clear();
    for (const qz::WindowWatch& child : qz::WatchAll(m_children))
        if (child && !child->IsTopLevel() && stayDisabled.Index(child.Get()) == qzNOT_FOUND)
            child->Enable();
}

void qzWindow::DisableChildren() {
    const EnablingChildren scope(this);
    for (const qz::WindowWatch& child : qz::WatchAll(m_children)) {
        if (!child || child->IsTopLevel())
            continue;
        if (child->IsEnabled())
            child->Disable();
        else
            m_childrenDisabled.Add(child.Get());
    }
}

void qzWindow::SetFocus() {
    if (!m_hWnd)
        return;
    ::SetLastError(ERROR_SUCCESS);
    ::SetFocus(m_hWnd);
}

void qzWindow::SetFocusFromKbd() {
    const qz::WindowWatch self(this);
    SetFocus();
    if (self && (::SendMessageA(m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        ::SendMessageA(m_hWnd, EM_SETSEL, 0, -1);
}

void qzWindow::SetTitle(const qzString& title) {
    ::SetWindowTextA(m_hWnd, title.c_str());
}

qzString qzWindow::GetTitle() const {
    return qzGetWindowText(m_hWnd);
}

void qzWindow::SetupColours() {
    if (m_parent)
        SetBackgroundColour(m_parent->GetBackgroundColour());
}

bool qzWindow::SetCursor(const qzCursor& cursor) {
    if (!qzWindowBase::SetCursor(cursor))
        return false;
    for (const qz::WindowWatch& part : qz::FindPartWindows(*this))
        if (part)
            part->SetCursor(cursor);

    // Windows would ask for the cursor only at the next move of the mouse.
    const RECT rect = qz::GetWindowRectOf(m_hWnd);
    const qzPoint mouse = qzGetMousePosition();
    if (m_cursor.Ok() && ::PtInRect(&rect, {mouse.x, mouse.y}) && !qzIsBusy())
        ::SetCursor(m_cursor.GetHCURSOR());
    return true;
}

bool qzWindow::SetFont(const qzFont& font) {
    if (!qzWindowBase::SetFont(font))
        return false;
    if (m_hWnd)
        ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetHFONT()), TRUE);
    for (const HWND part : m_parts)
        ::SendMessageA(part, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetHFONT()), TRUE);
    for (const qz::WindowWatch& part : qz::FindPartWindows(*this))
        if (part)
            part->SetFont(font);
    return true;
}

bool qzWindow::SetBackgroundColour(const qzColour& colour) {
    if (!qzWindowBase::SetBackgroundColour(colour))
        return false;
    for (const qz::WindowWatch& part : qz::FindPartWindows(*this, true))
        if (part)
            part->SetBackgroundColour(colour), part->Refresh();
    return true;
}

bool qzWindow::SetForegroundColour(const qzColour& colour) {
    if (!qzWindowBase::SetForegroundColour(colour))
        return false;
    for (const qz::WindowWatch& part : qz::FindPartWindows(*this, true))
        if (part)
            part->SetForegroundColour(colour), part->Refresh();
    return true;
}

namespace {

/// The metrics of the font in which the window draws its text: its own, or else the one that its
/// native window was given.
TEXTMETRICA MetricsOfOwnFont(HWND hwnd, const qzFont& font) {
    const qz::BorrowedDC dc(hwnd);
    HGDIOBJ hfont = font.GetHFONT();
    if (!hfont && hwnd)
        hfont = reinterpret_cast<HGDIOBJ>(::SendMessageA(hwnd, WM_GETFONT, 0, 0));
    const qz::ScopedSelect selected(dc, hfont);
    return qz::TextMetricsOf(dc);
}

} // namespace

int qzWindow::GetCharHeight() const {
    return MetricsOfOwnFont(m_hWnd, m_font).tmHeight;
}

int qzWindow::GetCharWidth() const {
    return MetricsOfOwnFont(m_hWnd, m_font).tmAveCharWidth;
}

void qzWindow::GetTextExtent(const qzString& text, int* width, int* height, int* descent,
                             int* externalLeading, const qzFont* font) const {
    const qz::BorrowedDC dc(m_hWnd);
    const qz::ScopedSelect selected(dc, (font ? *font : m_font).GetHFONT());
    SIZE extent = {};
    ::GetTextExtentPointA(dc, text.c_str(), static_cast<int>(text.length()), &extent);
    const TEXTMETRICA metrics = qz::TextMetricsOf(dc);

    qz::Store(width, extent.cx);
    qz::Store(height, text.IsEmpty() ? metrics.tmHeight : extent.cy);
    qz::Store(descent, metrics.tmDescent);
    qz::Store(externalLeading, metrics.tmExternalLeading);
}

void qzGetCharSize(QZHWND hwnd, int* width, int* height, const qzFont* font) {
    const qz::BorrowedDC dc(hwnd);
    const qz::ScopedSelect selected(dc, font ? font->GetHFONT() : nullptr);
    const TEXTMETRICA metrics = qz::TextMetricsOf(dc);
    qz::Store(width, metrics.tmAveCharWidth);
    qz::Store(height, metrics.tmHeight + metrics.tmExternalLeading);
}

void qzWindow::SetDropTarget(qzDropTarget* target) {
    if (target != m_dropTarget && m_dropTarget) {
        m_dropTarget->Revoke(m_hWnd);
        delete m_dropTarget;
    }
    m_dropTarget = target;
    // A target that is registered already stays so; one set before Create() gets its chance now.
    RegisterDropTargetSetEarlier();
}

void qzWindow::DragAcceptFiles(bool accept) {
    if (m_hWnd)
        ::DragAcceptFiles(m_hWnd, accept);
}

void qzWindow::MSWReapplyToNativeWindow() {
    if (!m_hWnd)
        return;
    if (m_font.GetHFONT())
        ::SendMessageA(m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetHFONT()), TRUE);
    ::EnableWindow(m_hWnd, IsEnabled());
    if (!IsEnabled())
        for (const HWND part : qz::FindNativeParts(*this))
            ::EnableWindow(part, FALSE);
    if (m_tooltip)
        m_tooltip->SetWindow(this);
    RegisterDropTargetSetEarlier();
}

void qzWindow::DoSetToolTip(qzToolTip* tooltip) {
    qzWindowBase::DoSetToolTip(tooltip);
    if (m_tooltip)
        m_tooltip->SetWindow(this);
}

QZHWND qzWindow::MSWGetToolTipPart() const {
    return nullptr;
}
