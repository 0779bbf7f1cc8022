// From native windows to window objects: the handle map, subclassing and the searches on them.
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/windowing/drag_drop.h>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

using HandleMap = std::unordered_map<HWND, qzWindow*>;

// The maps are never destroyed, since windows may outlive the static objects of the library.

HandleMap& Windows() {
    static HandleMap& windows = *new HandleMap;
    return windows;
}

HandleMap& PartOwners() {
    static HandleMap& owners = *new HandleMap;
    return owners;
}

qzWindow* Find(const HandleMap& map, HWND hwnd) {
    const auto entry = map.find(hwnd);
    return entry == map.end() ? nullptr : entry->second;
}

void Erase(HandleMap& map, HWND hwnd, const qzWindow* window) {
    const auto entry = map.find(hwnd);
    if (entry != map.end() && entry->second == window)
        map.erase(entry);
}

qzWindow* g_windowBeingCreated = nullptr;

struct PartWindow {
    qz::WindowWatch window;
    bool takesColours;
};

std::unordered_map<const qzWindow*, std::vector<PartWindow>>& PartWindows() {
    static auto& parts = *new std::unordered_map<const qzWindow*, std::vector<PartWindow>>;
    return parts;
}

} // namespace

qzWindowCreationHook::qzWindowCreationHook(qzWindow* window) {
    g_windowBeingCreated = window;
}

qzWindowCreationHook::~qzWindowCreationHook() {
    g_windowBeingCreated = nullptr;
}

QZLRESULT __stdcall qzWndProc(QZHWND hwnd, QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS)
        qz::NoteFocusMessage();
    qzWindow* window = qzFindWinFromHandle(hwnd);
    if (!window) {
        if (const WNDPROC retired = qz::FindRetiredProcedure(hwnd, message))
            return ::CallWindowProcA(retired, hwnd, message, wParam, lParam);
    }
    if (!window && g_windowBeingCreated) {
        window = std::exchange(g_windowBeingCreated, nullptr);
        qzAssociateWinWithHandle(hwnd, window);
        window->SetHWND(hwnd);
    }
    return window ? window->MSWWindowProc(message, wParam, lParam)
                  : ::DefWindowProcA(hwnd, message, wParam, lParam);
}

bool qzCheckWindowWndProc(QZHWND hwnd, QZWNDPROC procedure) {
    return procedure &&
           ::GetClassLongPtrA(hwnd, GCLP_WNDPROC) == reinterpret_cast<ULONG_PTR>(procedure);
}

void qzAssociateWinWithHandle(QZHWND hwnd, qzWindow* window) {
    if (hwnd)
        Windows().try_emplace(hwnd, window);
}

void qzRemoveHandleAssociation(qzWindow* window) {
    Erase(Windows(), window->GetHWND(), window);
}

qzWindow* qzFindWinFromHandle(QZHWND hwnd) {
    return Find(Windows(), hwnd);
}

void qzWindow::SubclassWin(QZHWND hwnd) {
    if (!::IsWindow(hwnd))
        return;
    qzAssociateWinWithHandle(hwnd, this);
    RegisterDropTargetSetEarlier();
    if (qzCheckWindowWndProc(hwnd, qzWndProc)) {
        m_oldWndProc = nullptr;
        return;
    }

    // Subclassing twice must not make the library its own default procedure.
    const WNDPROC old = qz::ExchangeProcedure(hwnd, qzWndProc);
    if (old != qzWndProc)
        m_oldWndProc = old;
}

// A window may be given its drop target before it has a handle, or be given a new handle.
void qzWindow::RegisterDropTargetSetEarlier() {
    if (!m_dropTarget || !m_hWnd)
        return;
    m_dropTarget->Register(m_hWnd);
    for (const HWND part : qz::FindNativeParts(*this))
        m_dropTarget->RegisterPart(part);
    // Windows finds the target of a window inside this one by itself; those beside it are
    // registered, with their own parts.
    for (const qz::WindowWatch& part : qz::FindPartWindows(*this)) {
        if (!part->GetHWND() || ::IsChild(m_hWnd, part->GetHWND()))
            continue;
        m_dropTarget->RegisterPart(part->GetHWND());
        for (const HWND native : qz::FindNativeParts(*part.Get()))
            m_dropTarget->RegisterPart(native);
    }
}

void qzWindow::UnsubclassWin() {
    qzRemoveHandleAssociation(this);
    const HWND hwnd = std::exchange(m_hWnd, nullptr);
    // The target goes with the window to the handle that it is given next.
    if (m_dropTarget)
        m_dropTarget->Revoke(hwnd);
    const WNDPROC old = std::exchange(m_oldWndProc, nullptr);
    if (old && ::IsWindow(hwnd))
        qz::ExchangeProcedure(hwnd, old);
}

void qzWindow::MSWAddPart(QZHWND part) {
    if (!part)
        return;
    PartOwners()[part] = this;
    m_parts.Add(part);
    // What the program set on the window before holds for the part too.
    if (m_font.GetHFONT())
        ::SendMessageA(part, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.GetHFONT()), FALSE);
    if (!IsEnabled())
        ::EnableWindow(part, FALSE);
    if (m_dropTarget)
        m_dropTarget->RegisterPart(part);
}

void qzWindow::MSWRemovePart(QZHWND part) {
    if (m_dropTarget)
        m_dropTarget->RevokePart(part);
    Erase(PartOwners(), part, this);
    m_parts.Remove(part);
}

void qzWindow::MSWAddPartWindow(qzWindow* part, bool takesColours) {
    if (part && part != this)
        PartWindows()[this].push_back({qz::WindowWatch(part), takesColours});
}

std::vector<qz::WindowWatch> qz::FindPartWindows(const qzWindow& window, bool colours) {
    std::vector<WindowWatch> parts;
    const auto entry = PartWindows().find(&window);
    if (entry != PartWindows().end())
        for (const PartWindow& part : entry->second)
            if (part.window && !part.window->IsBeingDeleted() && (!colours || part.takesColours))
                parts.push_back(part.window);
    return parts;
}

void qz::ForgetPartWindows(const qzWindow& window) {
    PartWindows().erase(&window);
}

qzWindow* qz::FindOwnerOfPart(HWND part) {
    return Find(PartOwners(), part);
}

std::vector<HWND> qz::FindNativeParts(const qzWindow& window) {
    std::vector<HWND> parts;
    const auto add = [&](HWND part) {
        if (part && part != window.GetHWND() &&
            std::find(parts.begin(), parts.end(), part) == parts.end())
            parts.push_back(part);
    };
    for (const auto& [part, owner] : PartOwners())
        if (owner == &window)
            add(part);
    // The native windows that a common control makes inside itself, such as a heading.
    for (HWND child = ::GetWindow(window.GetHWND(), GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT))
        if (!qzFindWinFromHandle(child) && !FindOwnerOfPart(child))
            add(child);
    add(window.MSWGetToolTipPart());
    return parts;
}

qzWindow* qzGetWindowFromHWND(QZHWND hwnd) {
    for (; hwnd; hwnd = ::GetParent(hwnd)) {
        if (qzWindow* window = qzFindWinFromHandle(hwnd))
            return window;
        if (qzWindow* owner = qz::FindOwnerOfPart(hwnd))
            return owner;
        // GetParent() would lead from a foreign dialog box to its owner, of which it is no part.
        if (::GetWindow(hwnd, GW_OWNER))
            break;
    }
    return nullptr;
}

qzWindow* qzWindowBase::FindFocus() {
    return qzGetWindowFromHWND(::GetFocus());
}

qzWindow* qzGetActiveWindow() {
    return qzFindWinFromHandle(::GetActiveWindow());
}

qzPoint qzGetMousePosition() {
    POINT point = {};
    ::GetCursorPos(&point);
    return qzPoint(point.x, point.y);
}

qzWindow* qzFindWindowAtPoint(const qzPoint& point) {
    for (HWND hwnd = ::WindowFromPoint({point.x, point.y}); hwnd; hwnd = ::GetParent(hwnd))
        if (qzWindow* window = qzFindWinFromHandle(hwnd))
            return window;
    return nullptr;
}

qzWindow* qzFindWindowAtPointer(qzPoint& point) {
    point = qzGetMousePosition();
    return qzFindWindowAtPoint(point);
}
