// What the implementations of the standard controls share.
#pragma once

#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/controls/control.h>

namespace qz {

/// Sends a message to the native window of a control.
inline LRESULT Tell(const qzWindow* control, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageA(control->GetHWND(), message, wParam, lParam);
}

inline LRESULT Tell(const qzWindow* control, UINT message, WPARAM wParam, const void* data) {
    return Tell(control, message, wParam, reinterpret_cast<LPARAM>(data));
}

/// Sends a message whose answer is an index, a count or a position.
template <typename... Parameters>
int Ask(const qzWindow* control, UINT message, Parameters... parameters) {
    return static_cast<int>(Tell(control, message, parameters...));
}

/// Whether the native window has all of these style bits.
inline bool HasNativeStyle(HWND hwnd, DWORD bits) {
    return (::GetWindowLongA(hwnd, GWL_STYLE) & bits) == bits;
}

inline long WithDefaultBorder(long style, long border) {
    return style & qzBORDER_MASK ? style : style | border;
}

inline qzSize WithDefaultSize(const qzSize& size, const qzSize& standard) {
    return qzSize(size.width == -1 ? standard.width : size.width,
                  size.height == -1 ? standard.height : size.height);
}

inline DWORD ClipSiblingsStyle(long style) {
    return style & qzCLIP_SIBLINGS ? WS_CLIPSIBLINGS : 0;
}

inline void StorePosition(const qzRect& rect, int* x, int* y) {
    StoreIfWanted(x, rect.x);
    StoreIfWanted(y, rect.y);
}

inline void StoreSize(const qzRect& rect, int* width, int* height) {
    StoreIfWanted(width, rect.width);
    StoreIfWanted(height, rect.height);
}

/// Returns the procedure that the window had.
inline WNDPROC Subclass(HWND hwnd, WNDPROC procedure) {
    return reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

/// The average character width and the line height of the window's font.
qzSize GetCharSize(const qzWindow& window);
/// The height of a bordered field with one line of text.
int GetFieldHeight(const qzWindow& window);
qzSize MeasureText(const qzWindow& window, const qzString& text);
/// The best size of a check box or radio button: a square mark, and the label if there is one.
qzSize GetMarkAndLabelSize(const qzWindow& button);
/// The size that just holds the label of a push button.
qzSize GetPushButtonSize(const qzWindow& button);
/// Reads the text of an item of a list box or combo box, with the two messages of either.
qzString GetItemText(const qzWindow* control, UINT lengthMessage, UINT textMessage, int n);

/// Creates a further native window of `control`, beside it in its parent, with an automatic id.
HWND CreateSibling(const qzWindow& control, const char* className, const qzString& text,
                   DWORD style, DWORD exStyle = 0);
/// What GetRect() should say of a control whose native window has these, possibly null, siblings.
qzRect GetCompositeRect(const qzWindow& control, const qzArray<HWND>& siblings);
/// Gives a native window that has no object the font, if it is valid.
void SetNativeFont(HWND hwnd, const qzFont& font, bool redraw);

/// The background of a control that turns grey while it is disabled.
qzColour GetFieldBackground(const qzWindow& control);
/// The type of qzScrollEvent for an SB_ code, or qzEVT_NULL.
qzEventType ScrollEventTypeOf(WORD code);
/// Asks the parent to move the focus as this Tab key says. True if it did.
bool NavigateByTab(qzWindow& control, const qzKeyEvent& key);
/// Answers a tooltip's request to a part of `control`. False for any other notification.
bool AnswerToolTipOfPart(qzWindow& control, LPARAM notification);

} // namespace qz
