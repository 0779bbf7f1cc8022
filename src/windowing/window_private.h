// What the source files of qzWindow share.
#pragma once

#include <qz/win32.h>
#include <qz/windowing/window.h>

#include "graphics/gdi_support.h"
#include "windowing/window_watch.h"

#include <vector>

namespace qz {

inline bool IsKeyDown(int virtualKey) {
    return ::GetKeyState(virtualKey) < 0;
}

/// The MK_ bits of the modifier keys that are down.
inline UINT GetModifierFlags() {
    return (IsKeyDown(VK_SHIFT) ? MK_SHIFT : 0) | (IsKeyDown(VK_CONTROL) ? MK_CONTROL : 0);
}

inline int ScrollBarOf(int orientation) {
    return orientation == qzHORIZONTAL ? SB_HORZ : SB_VERT;
}

/// Gives the window another procedure and returns the one it had.
inline WNDPROC ExchangeProcedure(HWND hwnd, WNDPROC procedure) {
    return reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

inline RECT GetWindowRectOf(HWND hwnd) {
    RECT rect = {};
    ::GetWindowRect(hwnd, &rect);
    return rect;
}

inline RECT GetClientRectOf(HWND hwnd) {
    RECT rect = {};
    ::GetClientRect(hwnd, &rect);
    return rect;
}

inline bool IsOwnerDrawnButton(HWND button) {
    return (::GetWindowLongA(button, GWL_STYLE) & BS_OWNERDRAW) == BS_OWNERDRAW;
}

/// The mouse position, measured from the outer corner of the window.
inline qzPoint GetMouseOffset(HWND hwnd) {
    const RECT rect = GetWindowRectOf(hwnd);
    return qzGetMousePosition() - qzPoint(rect.left, rect.top);
}

/// Leaves everything to the library's window procedure, which subclasses the dialog.
inline INT_PTR CALLBACK DialogTemplateProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

/// qzEVT_NULL for a message that is neither a move nor a button of the mouse.
qzEventType EventTypeOfMouseMessage(UINT message);

/// Answers WM_NEXTDLGCTL for a container that is not of the system's dialog class, as a dialog
/// does: the dialog manager sends it for the mnemonic of a label or a group box.
bool MoveDialogFocus(HWND container, WPARAM wParam, LPARAM lParam);

/// The window that declared `part` with MSWAddPart(), or null.
qzWindow* FindOwnerOfPart(HWND part);

/// The further native windows that make up the window for the user: the parts it declared, the
/// native children that a common control makes inside it and that no window object owns, and
/// the edit field of a combo box. What the program sets on the window holds for each of them.
std::vector<HWND> FindNativeParts(const qzWindow& window);

/// The window objects declared one control with `window` by MSWAddPartWindow() that still live;
/// with `colours`, only those that take its colours.
std::vector<WindowWatch> FindPartWindows(const qzWindow& window, bool colours = false);
/// For the destructor of a window that has part windows.
void ForgetPartWindows(const qzWindow& window);

/// The popup menu being tracked, if any. It gets one command only, so this also forgets it.
qzMenu* TakeTrackedPopupMenu();
/// For the destructor of a menu, which a handler of its own command may have called.
void ForgetPopupMenu(const qzMenu* menu);

/// For a window that leaves its frame: the frame no longer gives the focus back to it, or to any
/// window inside it.
void ForgetAsLastFocus(const qzWindow& window);

void InvalidateStandardColourMap();

// A window's destructor destroys its children first. Where a child is a native child of that
// window, its native window is left to go with the parent's, which Windows destroys with all its
// children at once: the child's object gets the library's part of WM_DESTROY in the same order as
// before, and Windows' own part comes with the parent's.

/// Whether the window's native window will go with its parent's: true while the parent's
/// destructor destroys its children, for those that are native children of it.
bool GoesWithNativeParent(const qzWindow& window);
/// Gives the object its WM_DESTROY and passes the native window's messages to `procedure`, or to
/// the default procedure without one, until Windows destroys it.
void RetireNativeWindow(qzWindow& window, WNDPROC procedure);
/// Whether `window` is getting the WM_DESTROY of RetireNativeWindow(), which must not reach the
/// native window's own procedure yet.
bool IsRetiring(const qzWindow& window);
/// The procedure that a retired native window's messages go to; null for a window that is not
/// retired. The procedure is forgotten with WM_NCDESTROY.
WNDPROC FindRetiredProcedure(HWND hwnd, UINT message);

/// Marks the child that DestroyChildren() hides before deleting it, for its lifetime. Only that
/// hiding may leave the native window as it is: a window that anyone else hides may be kept.
class HidingToDestroy {
public:
    explicit HidingToDestroy(const qzWindowBase* child);
    HidingToDestroy(const HidingToDestroy&) = delete;
    HidingToDestroy& operator=(const HidingToDestroy&) = delete;
    ~HidingToDestroy();

    static bool IsHiding(const qzWindowBase& child);

private:
    const qzWindowBase* m_outer;
};

/// GetFocus(), asked of Windows again only after a focus message, while windows are destroyed.
HWND GetFocusWhileDestroying();
/// For the library's window procedure, which sees every focus message of the library's windows.
void NoteFocusMessage();

} // namespace qz
