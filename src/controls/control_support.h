// What the implementations of the controls share.
#pragma once

#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/controls/control.h>

#include <type_traits>

namespace qz {

template <typename T>
INT_PTR AsParameter(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<INT_PTR>(value);
    else
        return static_cast<INT_PTR>(value);
}

/// Sends a message whose parameters and result are numbers, handles or pointers. Unless another
/// `Result` is named, it only says whether the answer was other than zero.
template <typename Result = bool, typename W = int, typename L = int>
Result SendTo(HWND control, UINT message, W wParam = 0, L lParam = 0) {
    const LRESULT result =
        ::SendMessageA(control, message, AsParameter(wParam), AsParameter(lParam));
    if constexpr (std::is_pointer_v<Result>)
        return reinterpret_cast<Result>(result);
    else
        return static_cast<Result>(result);
}

/// The position in a mouse message.
inline qzPoint UnpackPoint(LPARAM lParam) {
    return qzPoint(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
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
    Store(x, rect.x);
    Store(y, rect.y);
}

inline void StoreSize(const qzRect& rect, int* width, int* height) {
    Store(width, rect.width);
    Store(height, rect.height);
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
/// A native edit field gives up at once on a clipboard that another program holds open for a
/// moment: before a message or key that makes it open the clipboard, this waits for it.
void WaitForClipboardIfOpening(UINT message, WPARAM wParam);
/// Whether a key pressed in a native edit field is one that the field carries out itself (the
/// clipboard, undo, select all, and the ends of the text), and that a menu's shortcut must not take
/// away from it. Only a rich edit field redoes by Ctrl+Y.
bool IsEditingShortcut(const MSG& keyDown, bool redoes);
/// Ctrl+A, which a plain native edit field does not carry out on every version of Windows.
bool IsSelectAllKey(const qzKeyEvent& key);

} // namespace qz
