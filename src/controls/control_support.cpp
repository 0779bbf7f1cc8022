#include "controls/control_support.h"
#include "windowing/clipboard_wait.h"
#include "windowing/window_private.h"

#include <qz/core/tokenizer.h>
#include <qz/graphics/window_dc.h>
#include <qz/windowing/app.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/tooltip.h>

#include <commctrl.h>

#include <algorithm>

namespace qz {

namespace {

constexpr int kFieldPadding = 8;
/// Room beside a push button's label, in average characters.
constexpr int kLabelSpareCharacters = 3;

int MeasureMark() {
    qzScreenDC dc;
    dc.SetFont(qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI));
    return dc.GetCharHeight();
}

} // namespace

qzSize GetCharSize(const qzWindow& window) {
    qzSize size;
    qzGetCharSize(window.GetHWND(), &size.width, &size.height, &window.GetFont());
    return size;
}

int GetFieldHeight(const qzWindow& window) {
    return GetCharSize(window).height + kFieldPadding;
}

qzSize MeasureText(const qzWindow& window, const qzString& text) {
    qzSize size;
    window.GetTextExtent(text, &size.width, &size.height);
    return size;
}

qzSize GetMarkAndLabelSize(const qzWindow& button) {
    static const int mark = MeasureMark();
    const qzString label = button.GetTitle();
    if (label.IsEmpty())
        return qzSize(mark, mark);
    const qzSize text = MeasureText(button, label);
    return qzSize(text.width + button.GetCharWidth() + mark, std::max(text.height, mark));
}

qzSize GetPushButtonSize(const qzWindow& button) {
    const qzSize character = GetCharSize(button);
    const qzString label = button.qzWindow::GetTitle();
    // Only a button of this style shows the lines of its label apart.
    qzArrayString lines;
    if (HasNativeStyle(button.GetHWND(), BS_MULTILINE))
        lines = qzStringTokenize(label, "\n", qzTOKEN_RET_EMPTY_ALL);
    else
        lines.Add(label);
    int width = 0;
    for (const qzString& line : lines)
        width = std::max(width, MeasureText(button, line).width);
    const int extraLines = std::max(static_cast<int>(lines.GetCount()), 1) - 1;
    return qzSize(width + kLabelSpareCharacters * character.width,
                  11 * (character.height + kFieldPadding) / 10 + extraLines * character.height);
}

qzString GetItemText(const qzWindow* control, UINT lengthMessage, UINT textMessage, int n) {
    const int length = SendTo<int>(control->GetHWND(), lengthMessage, n);
    if (length <= 0)
        return qzString();
    std::vector<char> text(length + 1);
    SendTo(control->GetHWND(), textMessage, n, text.data());
    return text.data();
}

HWND CreateSibling(const qzWindow& control, const char* className, const qzString& text,
                   DWORD style, DWORD exStyle) {
    if (!control.IsShown())
        style &= ~WS_VISIBLE;
    const INT_PTR id = qzWindow::NewControlId();
    return ::CreateWindowExA(exStyle, className, text.c_str(), style | WS_CHILD, 0, 0, 0, 0,
                             control.MSWGetParent(), reinterpret_cast<HMENU>(id), qzGetInstance(),
                             nullptr);
}

qzRect GetCompositeRect(const qzWindow& control, const qzArray<HWND>& siblings) {
    RECT bounds = GetWindowRectOf(control.GetHWND());
    for (const HWND sibling : siblings)
        if (sibling)
            qzFindMaxSize(sibling, &bounds);

    POINT corner = {bounds.left, bounds.top};
    ::ScreenToClient(control.MSWGetParent(), &corner);
    const qzWindow* parent = control.GetParent();
    const qzPoint origin = parent ? parent->GetClientAreaOrigin() : qzPoint();
    return qzRect(corner.x - origin.x, corner.y - origin.y, bounds.right - bounds.left,
                  bounds.bottom - bounds.top);
}

void SetNativeFont(HWND hwnd, const qzFont& font, bool redraw) {
    if (const HFONT handle = hwnd ? font.GetHFONT() : nullptr)
        qz::SendTo(hwnd, WM_SETFONT, handle, redraw);
}

qzColour GetFieldBackground(const qzWindow& control) {
    return control.IsEnabled() ? control.GetBackgroundColour()
                               : qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE);
}

qzEventType ScrollEventTypeOf(WORD code) {
    switch (code) {
    case SB_LINEUP: return qzEVT_SCROLL_LINEUP;
    case SB_LINEDOWN: return qzEVT_SCROLL_LINEDOWN;
    case SB_PAGEUP: return qzEVT_SCROLL_PAGEUP;
    case SB_PAGEDOWN: return qzEVT_SCROLL_PAGEDOWN;
    case SB_THUMBPOSITION: return qzEVT_SCROLL_THUMBRELEASE;
    case SB_THUMBTRACK: return qzEVT_SCROLL_THUMBTRACK;
    case SB_TOP: return qzEVT_SCROLL_TOP;
    case SB_BOTTOM: return qzEVT_SCROLL_BOTTOM;
    case SB_ENDSCROLL: return qzEVT_SCROLL_ENDSCROLL;
    default: return qzEVT_NULL;
    }
}

bool NavigateByTab(qzWindow& control, const qzKeyEvent& key) {
    qzNavigationKeyEvent event;
    event.SetDirection(!key.ShiftDown());
    event.SetWindowChange(key.ControlDown());
    event.SetEventObject(&control);
    return control.GetParent() && control.GetParent()->GetEventHandler()->ProcessEvent(event);
}

bool AnswerToolTipOfPart(qzWindow& control, LPARAM notification) {
    const UINT code = reinterpret_cast<NMHDR*>(notification)->code;
    const qzToolTip* tooltip = control.GetToolTip();
    return tooltip && control.HandleTooltipNotify(code, notification, tooltip->GetTip());
}

bool IsEditingShortcut(const MSG& keyDown, bool redoes) {
    const WPARAM key = keyDown.wParam;
    if (HIWORD(keyDown.lParam) & KF_ALTDOWN)
        return key == VK_BACK;
    const bool control = IsKeyDown(VK_CONTROL);
    if (control == IsKeyDown(VK_SHIFT))
        return false;
    if (key == VK_INSERT || key == VK_DELETE)
        return true;
    if (!control)
        return false;
    switch (key) {
    case 'A':
    case 'C':
    case 'V':
    case 'X':
    case 'Z':
    case VK_HOME:
    case VK_END: return true;
    case 'Y': return redoes;
    default: return false;
    }
}

bool IsSelectAllKey(const qzKeyEvent& key) {
    return key.GetKeyCode() == 'A' && key.ControlDown() && !key.ShiftDown() && !key.AltDown();
}

// Rich edit controls act on the keys without sending themselves the messages.
void WaitForClipboardIfOpening(UINT message, WPARAM wParam) {
    bool opening = message == WM_COPY || message == WM_CUT || message == WM_PASTE;
    if (message == WM_KEYDOWN && IsKeyDown(VK_CONTROL))
        opening = wParam == 'C' || wParam == 'X' || wParam == 'V' || wParam == VK_INSERT;
    else if (message == WM_KEYDOWN && IsKeyDown(VK_SHIFT))
        opening = wParam == VK_INSERT || wParam == VK_DELETE;
    if (opening)
        WaitUntilClipboardFree();
}

} // namespace qz
