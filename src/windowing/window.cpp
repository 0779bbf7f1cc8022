// Creating and destroying the native window, and the styles that it gets.
#include "windowing/control_bridge.h"
#include "windowing/window_classes.h"
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/windowing/app.h>
#include <qz/windowing/system_settings.h>

#include <unordered_map>
#include <utility>
#include <vector>

QZ_DYNAMIC_CLASS(qzWindow, qzWindowBase)

QZ_EVENT_TABLE(qzWindow, qzWindowBase, qzOn(qzEVT_ERASE_BACKGROUND, &qzWindow::OnEraseBackground),
               qzOn(qzEVT_SYS_COLOUR_CHANGED, &qzWindow::OnSysColourChanged),
               qzOn(qzEVT_INIT_DIALOG, &qzWindowBase::OnInitDialog),
               qzOn(qzEVT_IDLE, &qzWindow::OnIdle))

namespace {

/// Names the variant of a window class that does not repaint everything when it is resized.
constexpr char kNoRedrawSuffix[] = "NR";

// Windows can choose a whole position or size, but not one half of it.
constexpr int kDefaultY = 200;
constexpr int kDefaultHeight = 250;

/// Whether a window is a control that looks sunken unless its own style says otherwise.
bool IsSunkenByDefault(const qzWindow& window) {
    const qzWindow* parent = window.GetParent();
    return qzGetApp() && qzGetApp()->GetAuto3D() && parent && !parent->HasFlag(qzUSER_COLOURS) &&
           qz::IsControl(&window);
}

DWORD ExtendedStyleOfBorder(long border) {
    switch (border) {
    case qzSTATIC_BORDER: return WS_EX_STATICEDGE;
    case qzRAISED_BORDER:
    case qzDOUBLE_BORDER: return WS_EX_DLGMODALFRAME;
    case qzSUNKEN_BORDER: return WS_EX_CLIENTEDGE;
    default: return 0;
    }
}

/// Touches only the bits that differ, so that state such as WS_VISIBLE stays as it is.
void ChangeStyleBits(HWND hwnd, int index, DWORD before, DWORD after) {
    const DWORD changed = before ^ after;
    if (changed)
        ::SetWindowLongA(hwnd, index,
                         (::GetWindowLongA(hwnd, index) & ~changed) | (after & changed));
}

struct DestructionState {
    // Made at load, so that destroying windows allocates nothing that stays.
    DestructionState() {
        losingChildren.reserve(kDepthReserved);
        retired.reserve(kRetiredReserved);
    }

    static constexpr size_t kDepthReserved = 32;
    static constexpr size_t kRetiredReserved = 256;

    /// The windows whose destructors are destroying their children, the innermost last.
    std::vector<const qzWindow*> losingChildren;
    /// The native windows whose objects are gone before them, with where their messages go.
    std::unordered_map<HWND, WNDPROC> retired;
};

DestructionState g_destruction;

std::vector<const qzWindow*>& WindowsLosingChildren() {
    return g_destruction.losingChildren;
}

std::unordered_map<HWND, WNDPROC>& RetiredWindows() {
    return g_destruction.retired;
}

const qzWindow* g_retiring = nullptr;
const qzWindowBase* g_hidingToDestroy = nullptr;

HWND g_focus = nullptr;
bool g_focusKnown = false;

/// While a window shows, Windows works out anew what is visible after each child that goes.
void DestroyChildrenUnseen(qzWindow& window) {
    const HWND hwnd = window.GetHWND();
    const bool suspend = !window.GetChildren().IsEmpty() && ::IsWindowVisible(hwnd);
    if (suspend)
        ::DefWindowProcA(hwnd, WM_SETREDRAW, FALSE, 0);
    std::vector<const qzWindow*>& losing = WindowsLosingChildren();
    if (losing.empty())
        g_focusKnown = false;
    losing.push_back(&window);
    window.DestroyChildren();
    losing.pop_back();
    // Otherwise what the window covers would not be repainted when it goes itself.
    if (suspend)
        ::DefWindowProcA(hwnd, WM_SETREDRAW, TRUE, 0);
}

} // namespace

// Only for a window whose messages come straight to its object: nothing else then learns of its
// destruction before Windows destroys it.
bool qz::GoesWithNativeParent(const qzWindow& window) {
    const std::vector<const qzWindow*>& losing = WindowsLosingChildren();
    const qzWindow* parent = window.GetParent();
    const HWND hwnd = window.GetHWND();
    return !losing.empty() && losing.back() == parent && hwnd && parent->GetHWND() &&
           ::GetAncestor(hwnd, GA_PARENT) == parent->GetHWND() &&
           ::GetWindowLongPtrA(hwnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(qzWndProc) &&
           qzFindWinFromHandle(hwnd) == &window;
}

void qz::RetireNativeWindow(qzWindow& window, WNDPROC procedure) {
    RetiredWindows()[window.GetHWND()] = procedure ? procedure : ::DefWindowProcA;
    const qzWindow* const outer = std::exchange(g_retiring, &window);
    window.MSWWindowProc(WM_DESTROY, 0, 0);
    g_retiring = outer;
}

qz::HidingToDestroy::HidingToDestroy(const qzWindowBase* child)
    : m_outer(std::exchange(g_hidingToDestroy, child)) {}

qz::HidingToDestroy::~HidingToDestroy() {
    g_hidingToDestroy = m_outer;
}

bool qz::HidingToDestroy::IsHiding(const qzWindowBase& child) {
    return g_hidingToDestroy == &child;
}

bool qz::IsRetiring(const qzWindow& window) {
    return g_retiring == &window;
}

WNDPROC qz::FindRetiredProcedure(HWND hwnd, UINT message) {
    std::unordered_map<HWND, WNDPROC>& retired = RetiredWindows();
    if (retired.empty())
        return nullptr;
    const auto found = retired.find(hwnd);
    if (found == retired.end())
        return nullptr;
    const WNDPROC procedure = found->second;
    if (message == WM_NCDESTROY)
        retired.erase(found);
    return procedure;
}

HWND qz::GetFocusWhileDestroying() {
    if (WindowsLosingChildren().empty())
        return ::GetFocus();
    if (!g_focusKnown) {
        g_focus = ::GetFocus();
        g_focusKnown = true;
    }
    return g_focus;
}

void qz::NoteFocusMessage() {
    g_focusKnown = false;
}

qzWindow::qzWindow() {
    Init();
}

qzWindow::qzWindow(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                   long style, const qzString& name) {
    Init();
    Create(parent, id, pos, size, style, name);
}

void qzWindow::Init() {
    InitBase();
    m_isShown = true;
}

qzWindow::~qzWindow() {
    m_isBeingDeleted = true;
    qz::ForgetAsLastFocus(*this);

    const bool goesWithParent = qz::GoesWithNativeParent(*this);
    DestroyChildrenUnseen(*this);
    if (m_parent)
        m_parent->RemoveChild(this);
    if (m_hWnd) {
        if (goesWithParent)
            qz::RetireNativeWindow(*this, m_oldWndProc);
        else
            ::DestroyWindow(m_hWnd);
        qzRemoveHandleAssociation(this);
    }
    while (!m_parts.IsEmpty())
        MSWRemovePart(m_parts.Last());
    qz::ForgetPartWindows(*this);
}

void qzWindow::MSWDestroyWindow() {}

bool qzWindow::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                      long style, const qzString& name) {
    if (!parent || !CreateBase(parent, id, pos, size, style, qzDefaultValidator, name))
        return false;
    parent->AddChild(this);

    QZDWORD exStyle = 0;
    const QZDWORD msStyle = MSWGetStyle(GetWindowStyleFlag(), &exStyle);
    if (style & qzPOPUP_WINDOW)
        m_isShown = false;
    return MSWCreate(qz::kWindowClass.redrawing, nullptr, pos, size,
                     m_isShown ? msStyle | WS_VISIBLE : msStyle & ~WS_VISIBLE, exStyle);
}

bool qzWindow::MSWCreate(const char* className, const char* title, const qzPoint& pos,
                         const qzSize& size, QZDWORD style, QZDWORD exStyle) {
    qzRect rect;
    MSWGetCreateWindowCoords(pos, size, rect.x, rect.y, rect.width, rect.height);
    // Windows makes a child given the default width 0 by 0, and the height given with it would
    // be lost: a grid made 120 high to fill the width of its sizer would not be seen.
    if ((style & WS_CHILD) && size.width == -1 && size.height != -1) {
        rect.width = 0;
        rect.height = size.height;
    }
    const INT_PTR controlId = style & WS_CHILD ? GetId() : 0;
    const qzString fullClassName =
        qzString(className) + (HasFlag(qzNO_FULL_REPAINT_ON_RESIZE) ? kNoRedrawSuffix : "");
    // Asked before the hook is set, since the answer may be a window that is made on demand.
    const HWND parent = MSWGetParent();

    const qz::WindowWatch self(this);
    const qzWindowCreationHook hook(this);
    // A window refused by a hook, by its own WM_NCCREATE or WM_CREATE, or for want of a display
    // driver leaves the last error as it was, which would blame the refusal on an earlier failure.
    ::SetLastError(ERROR_SUCCESS);
    const HWND hwnd = ::CreateWindowExA(
        exStyle, fullClassName.c_str(), title ? title : "", style, rect.x, rect.y, rect.width,
        rect.height, parent, reinterpret_cast<HMENU>(controlId), qzGetInstance(), nullptr);
    const DWORD error = ::GetLastError();
    if (!self)
        return false;
    if (!hwnd) {
        if (error == ERROR_SUCCESS)
            qzLogError(qzTranslate("Can't create window of class %s: it was refused without a "
                                   "reason, by a hook, its window procedure or the display"),
                       className);
        else
            qzLogSysError(static_cast<long>(error), qzTranslate("Can't create window of class %s"),
                          className);
        UnsubclassWin();
        return false;
    }

    m_hWnd = hwnd;
    SubclassWin(hwnd);
    SetFont(qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI));
    return true;
}

bool qzWindow::MSWGetCreateWindowCoords(const qzPoint& pos, const qzSize& size, int& x, int& y,
                                        int& width, int& height) const {
    x = y = width = height = CW_USEDEFAULT;
    if (pos.x != -1) {
        x = pos.x;
        y = pos.y == -1 ? kDefaultY : pos.y;
    }
    if (size.width != -1) {
        width = size.width;
        height = size.height == -1 ? kDefaultHeight : size.height;
    }
    return pos.x != -1 || size.width != -1;
}

QZHWND qzWindow::MSWGetParent() const {
    return m_parent ? m_parent->GetHWND() : nullptr;
}

QZDWORD qzWindow::MSWGetStyle(long style, QZDWORD* exStyle) const {
    long border = style & qzBORDER_MASK;
    if (!border && IsSunkenByDefault(*this))
        border = qzSUNKEN_BORDER;

    if (exStyle) {
        *exStyle = ExtendedStyleOfBorder(border);
        if (style & qzTRANSPARENT_WINDOW)
            *exStyle |= WS_EX_TRANSPARENT;
        if ((style & qzTAB_TRAVERSAL) && !IsTopLevel())
            *exStyle |= WS_EX_CONTROLPARENT;
    }
    return WS_CHILD | WS_VISIBLE | (style & qzCLIP_CHILDREN ? WS_CLIPCHILDREN : 0) |
           (style & qzCLIP_SIBLINGS ? WS_CLIPSIBLINGS : 0) | (style & qzVSCROLL ? WS_VSCROLL : 0) |
           (style & qzHSCROLL ? WS_HSCROLL : 0) | (border & qzSIMPLE_BORDER ? WS_BORDER : 0);
}

QZDWORD qzWindow::MakeExtendedStyle(long style, bool eliminateBorders) {
    QZDWORD exStyle = style & qzTRANSPARENT_WINDOW ? WS_EX_TRANSPARENT : 0;
    if (!eliminateBorders)
        for (const long border :
             {qzSTATIC_BORDER, qzRAISED_BORDER, qzDOUBLE_BORDER, qzSUNKEN_BORDER})
            exStyle |= ExtendedStyleOfBorder(style & border);
    return exStyle;
}

QZDWORD qzWindow::Determine3DEffects(QZDWORD defaultBorderStyle, bool* want3D) const {
    if (!m_parent || !qz::IsControl(this) || HasFlag(qzNO_BORDER)) {
        *want3D = false;
        return MakeExtendedStyle(m_windowStyle);
    }

    const bool nativeBorder = HasFlag(qzDOUBLE_BORDER | qzRAISED_BORDER | qzSTATIC_BORDER);
    const bool simpleBorder = HasFlag(qzSIMPLE_BORDER);
    *want3D =
        nativeBorder || HasFlag(qzSUNKEN_BORDER) || (IsSunkenByDefault(*this) && !simpleBorder);
    const QZDWORD exStyle = MakeExtendedStyle(m_windowStyle, !nativeBorder);
    return *want3D && !nativeBorder && !simpleBorder ? exStyle | defaultBorderStyle : exStyle;
}

void qzWindow::SetWindowStyleFlag(long style) {
    const long oldStyle = GetWindowStyleFlag();
    if (style == oldStyle)
        return;
    qzWindowBase::SetWindowStyleFlag(style);
    if (!m_hWnd)
        return;

    QZDWORD oldExStyle = 0;
    QZDWORD newExStyle = 0;
    const QZDWORD oldNative = MSWGetStyle(oldStyle, &oldExStyle);
    const QZDWORD newNative = MSWGetStyle(style, &newExStyle);
    ChangeStyleBits(m_hWnd, GWL_STYLE, oldNative, newNative);
    // Windows measures borders and scroll bars again only when told that the frame changed.
    constexpr UINT kFrameChanged = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED;
    if (oldExStyle == newExStyle) {
        if (oldNative != newNative)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, kFrameChanged | SWP_NOZORDER);
        return;
    }

    ChangeStyleBits(m_hWnd, GWL_EXSTYLE, oldExStyle, newExStyle);
    // The topmost bit cannot be written directly.
    ::SetWindowPos(m_hWnd, newExStyle & WS_EX_TOPMOST ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                   kFrameChanged);
}
