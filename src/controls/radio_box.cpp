/*
 * Makes a group box and a row or grid of native radio buttons act as one control. The buttons are
 * siblings of the box window and not its children, so moving, showing, enabling and destroying the
 * box must each be passed on to them by hand. The index of a button in m_buttons is its item
 * number. Clicks come in through MSWCommand, arrow keys through ButtonProc and HandleArrowKey, and
 * both settle m_selection before they send the event. SetSelection marks an item without sending
 * one.
 */
#include <qz/controls/radio_box.h>

#include "controls/control_support.h"

#include <qz/windowing/window_utils.h>

#include <algorithm>
#include <utility>

QZ_DYNAMIC_CLASS(qzRadioBox, qzControl)

namespace {

/// The width that a button takes beyond its label, and the frame beyond its title.
constexpr int kMarkWidth = 20;
constexpr qzDirection kNoDirection = 0;

/// All native buttons have the same procedure.
WNDPROC g_nativeButtonProc = nullptr;

qzDirection DirectionOfKey(WPARAM key) {
    switch (key) {
    case VK_LEFT: return qzLEFT;
    case VK_RIGHT: return qzRIGHT;
    case VK_UP: return qzUP;
    case VK_DOWN: return qzDOWN;
    default: return kNoDirection;
    }
}

// The style bit is the button's own, so a button counts as shown even while a window above it is
// hidden.
bool CanBeChosen(HWND button) {
    return button && ::IsWindowEnabled(button) && qz::HasNativeStyle(button, WS_VISIBLE);
}

// Seven items in threes need (7 + 2) / 3 = 3 lines.
int DivideRoundingUp(int dividend, int divisor) {
    return divisor > 0 ? (dividend + divisor - 1) / divisor : 0;
}

} // namespace

qzString qzRadioBoxBase::GetStringSelection() const {
    const int selection = GetSelection();
    return selection == qzNOT_FOUND ? qzString() : GetString(selection);
}

// An unknown text leaves the selection as it was. Among equal labels the first one is chosen.
bool qzRadioBoxBase::SetStringSelection(const qzString& text) {
    const int n = FindString(text);
    if (n != qzNOT_FOUND)
        SetSelection(n);
    return n != qzNOT_FOUND;
}

int qzRadioBoxBase::FindString(const qzString& text) const {
    for (int n = 0; n < GetCount(); ++n)
        if (GetString(n) == text)
            return n;
    return qzNOT_FOUND;
}

// With qzRADIO_BOX_COLUMNS the items are numbered along the rows, otherwise down the columns. A
// step along the numbering moves by one; a step across it moves by a whole line and, at the edge,
// goes on in the neighbouring line.
int qzRadioBoxBase::GetNextItem(int item, qzDirection direction, long style) const {
    const int count = GetCount();
    const bool byRows = style & qzRADIO_BOX_COLUMNS;
    const bool sideways = direction == qzLEFT || direction == qzRIGHT;
    const bool forward = direction == qzRIGHT || direction == qzDOWN;
    if (count == 0 || (!sideways && direction != qzUP && direction != qzDOWN))
        return qzNOT_FOUND;
    // Going back adds count - 1 instead of taking away 1, because % would give a negative result
    // for -1. From item 0 of 6 this is (0 + 5) % 6 = 5.
    if (sideways == byRows)
        return (item + (forward ? 1 : count - 1)) % count;

    const int stride = byRows ? GetColumnCount() : GetRowCount();
    const int next = forward ? item + stride : item - stride;
    // Six items with a stride of 3: back from 1 gives -2, and -2 + 6 - 1 = 3 is the far end of the
    // line before. Back from 0 gives -3, which has no line before it, so the walk goes to the last
    // item, 5.
    if (next < 0)
        return (next + count) % stride == 0 ? count - 1 : next + count - 1;
    // Likewise forward from 4 gives 7, and 7 - 6 + 1 = 2 starts the next line. Forward from 5
    // gives 8, then 3, a multiple of the stride, and so starts again at 0.
    if (next >= count)
        return (next - count + 1) % stride == 0 ? 0 : next - count + 1;
    return next;
}

qzRadioBox::qzRadioBox() = default;

qzRadioBox::qzRadioBox(qzWindow* parent, qzWindowID id, const qzString& title, const qzPoint& pos,
                       const qzSize& size, int count, const qzString choices[], int majorDim,
                       long style, const qzValidator& validator, const qzString& name) {
    Create(parent, id, title, pos, size, count, choices, majorDim, style, validator, name);
}

qzRadioBox::~qzRadioBox() {
    m_isBeingDeleted = true;
    // Destroying the box window does not destroy its siblings. Each button is given up as a part
    // first, since its destruction still sends messages through ButtonProc.
    for (const HWND button : m_buttons) {
        MSWRemovePart(button);
        ::DestroyWindow(button);
    }
    if (m_groupEnd)
        ::DestroyWindow(m_groupEnd);
}

bool qzRadioBox::Create(qzWindow* parent, qzWindowID id, const qzString& title, const qzPoint& pos,
                        const qzSize& size, int count, const qzString choices[], int majorDim,
                        long style, const qzValidator& validator, const qzString& name) {
    // Zero puts all items in one line. The result is at least 1 even for an empty box, because the
    // layout divides by it.
    m_majorDim = std::max(majorDim == 0 ? count : majorDim, 1);
    if (!CreateControl(parent, id, pos, size, style, validator, name) ||
        !MSWCreateControl("BUTTON", WS_GROUP | BS_GROUPBOX, pos, size, title, 0))
        return false;

    NewControlId(); // the ids of the buttons start after a gap of one
    for (int n = 0; n < count; ++n)
        if (!AddButton(choices[n]))
            return false;
    // A native group runs up to the next control with WS_GROUP, so this extra button keeps radio
    // buttons created later out of ours. It is not in m_buttons and therefore is no item.
    m_groupEnd = qz::CreateSibling(*this, "BUTTON", qzString(), WS_GROUP | BS_AUTORADIOBUTTON);

    SetSelection(0);
    // Only now do all the buttons exist, so this is the call that gives them their places.
    SetSize(pos.x, pos.y, size.width, size.height);
    return true;
}

bool qzRadioBox::AddButton(const qzString& label) {
    const DWORD group = m_buttons.IsEmpty() && GetWindowStyleFlag() == 0 ? WS_GROUP : 0;
    const HWND button = qz::CreateSibling(*this, "BUTTON", label,
                                          WS_VISIBLE | WS_TABSTOP | BS_AUTORADIOBUTTON | group);
    if (!button)
        return false;
    SubclassRadioButton(button);
    qz::SetNativeFont(button, GetFont(), false);
    m_buttons.Add(button);
    m_subControls.Add(::GetDlgCtrlID(button));
    return true;
}

void qzRadioBox::SubclassRadioButton(QZHWND button) {
    MSWAddPart(button);
    ::SetWindowLongPtrA(button, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const WNDPROC native = qz::ExchangeProcedure(button, ButtonProc);
    if (!g_nativeButtonProc)
        g_nativeButtonProc = native;
}

QZLRESULT __stdcall qzRadioBox::ButtonProc(QZHWND button, QZUINT message, QZWPARAM wParam,
                                           QZLPARAM lParam) {
    if (auto* box = static_cast<qzRadioBox*>(qz::FindOwnerOfPart(button))) {
        if (message == WM_HELP)
            return box->MSWWindowProc(message, wParam, lParam);
        if (message == WM_NOTIFY && qz::AnswerToolTipOfPart(*box, lParam))
            return 0;
        // The handler of the selection event may have destroyed the box and this button, so
        // neither is touched after the key is handled.
        if (message == WM_KEYDOWN && box->HandleArrowKey(wParam))
            return 0;
    }
    const LRESULT result = ::CallWindowProcA(g_nativeButtonProc, button, message, wParam, lParam);
    // Without this flag the dialog keyboard handling would keep the arrow keys for itself and
    // HandleArrowKey would not see them.
    return message == WM_GETDLGCODE ? result | DLGC_WANTARROWS : result;
}

bool qzRadioBox::HandleArrowKey(QZWPARAM key) {
    const qzDirection direction = DirectionOfKey(key);
    if (direction == kNoDirection)
        return false;

    int next = m_selection;
    // Items that are disabled or hidden are stepped over. The bound ends the walk even if it does
    // not come round to the selection again.
    for (int step = 0; step < GetCount(); ++step) {
        next = GetNextItem(next, direction, GetWindowStyleFlag());
        // A grid with more places than items leads off its edge to no button, where the walk ends.
        if (next == m_selection || !GetButton(next) || CanBeChosen(GetButton(next)))
            break;
    }
    // The walk may also have ended at no button or run out of steps, so its last item is tested
    // once more.
    if (next == m_selection || !CanBeChosen(GetButton(next)))
        return false;

    // SetSelection can move the focus, and a focus handler may destroy the box. The key still
    // counts as handled then.
    const qz::WindowWatch self(this);
    SetSelection(next);
    if (self)
        SendNotificationEvent();
    return true;
}

// Null for any number out of range, including -1, so callers need no check of their own.
QZHWND qzRadioBox::GetButton(int n) const {
    return n >= 0 && n < GetCount() ? m_buttons[n] : nullptr;
}

void qzRadioBox::SetSelection(int n) {
    const HWND button = GetButton(n);
    if (!button)
        return;
    // Unmarking comes before marking: when n is already the selection both messages go to the same
    // button, which must end up marked.
    if (const HWND previous = GetButton(m_selection))
        qz::SendTo(previous, BM_SETCHECK, BST_UNCHECKED, 0);
    qz::SendTo(button, BM_SETCHECK, BST_CHECKED, 0);
    // Set before the focus moves, so that a click reported during the move finds the selection
    // unchanged and MSWCommand sends no event.
    m_selection = n;
    // The focus follows the mark within the box, but a choice that the program shows does not
    // take the keys from another control, where the user may be typing.
    if (HasFocusAtHand())
        ::SetFocus(button);
}

// The focus is also at hand when a window that contains the box holds it, such as the dialog
// itself.
bool qzRadioBox::HasFocusAtHand() const {
    const HWND focus = ::GetFocus();
    return focus && (focus == m_hWnd || ContainsHWND(focus) || ::IsChild(focus, m_hWnd));
}

qzString qzRadioBox::GetString(int n) const {
    const HWND button = GetButton(n);
    return button ? qzGetWindowText(button) : qzString();
}

void qzRadioBox::SetString(int n, const qzString& text) {
    if (const HWND button = GetButton(n))
        ::SetWindowTextA(button, text.c_str());
}

// A button is usable and shown only while both the box and the item itself are, so that the
// items turned off one by one stay off when the whole box is turned on again.

void qzRadioBox::Enable(int n, bool enable) {
    if (const HWND button = GetButton(n)) {
        HoldBack(m_disabledItems, button, !enable);
        ::EnableWindow(button, enable && IsEnabled());
    }
}

void qzRadioBox::Show(int n, bool show) {
    if (const HWND button = GetButton(n)) {
        HoldBack(m_hiddenItems, button, !show);
        ::ShowWindow(button, show && IsShown() ? SW_SHOW : SW_HIDE);
    }
}

// The buttons go first when the box comes back and last when it goes, so that the keyboard finds
// its button there either way.
bool qzRadioBox::Enable(bool enable) {
    const auto enableButtons = [&] {
        for (const HWND button : m_buttons)
            ::EnableWindow(button, enable && m_disabledItems.Index(button) == qzNOT_FOUND);
    };
    if (enable && !IsEnabled())
        enableButtons();
    // A handler of the focus that the box loses may destroy it.
    const qz::WindowWatch self(this);
    if (!qzControl::Enable(enable))
        return false;
    // Turning the box on repeats what was done above. Turning it off disables the buttons only
    // here, after the box.
    if (self)
        enableButtons();
    return true;
}

bool qzRadioBox::Show(bool show) {
    const auto showButtons = [&] {
        for (const HWND button : m_buttons)
            ::ShowWindow(button,
                         show && m_hiddenItems.Index(button) == qzNOT_FOUND ? SW_SHOW : SW_HIDE);
    };
    if (show && !IsShown())
        showButtons();
    if (!qzControl::Show(show))
        return false;
    if (!show)
        showButtons();
    return true;
}

// A button is listed at most once, so a single removal lets it go however often it was held back.
void qzRadioBox::HoldBack(qzArray<QZHWND>& buttons, QZHWND button, bool held) {
    const int n = buttons.Index(button);
    if (held && n == qzNOT_FOUND)
        buttons.Add(button);
    else if (!held && n != qzNOT_FOUND)
        buttons.RemoveAt(n);
}

// Without a selection the first button gets the focus. In an empty box the focus stays where it
// is.
void qzRadioBox::SetFocus() {
    if (const HWND button = GetButton(std::max(m_selection, 0)))
        ::SetFocus(button);
}

void qzRadioBox::Command(qzCommandEvent& event) {
    SetSelection(event.GetInt());
    ProcessCommand(event);
}

// Reports m_selection, which must therefore be up to date before the call.
void qzRadioBox::SendNotificationEvent() {
    SendValueEvent(qzEVT_COMMAND_RADIOBOX_SELECTED, m_selection, GetString(m_selection));
}

bool qzRadioBox::ContainsHWND(QZHWND hwnd) const {
    return m_buttons.Index(hwnd) != qzNOT_FOUND;
}

bool qzRadioBox::MSWCommand(QZUINT code, QZWORD id) {
    if (code != BN_CLICKED)
        return false;
    // The id in the message has only 16 bits, so ids are compared by their low words: -200 arrives
    // as 65336.
    if (id == LOWORD(GetId()))
        return true;
    for (int n = 0; n < GetCount(); ++n) {
        if (LOWORD(qzGetWindowId(m_buttons[n])) != id)
            continue;
        // Wine does not move the mark between buttons that ask for the arrow keys.
        for (const HWND button : m_buttons)
            qz::SendTo(button, BM_SETCHECK, button == m_buttons[n] ? BST_CHECKED : BST_UNCHECKED,
                       0);
        // A click on the item already selected is handled but sends no event. After the event the
        // loop is left at once, as a handler may have destroyed the box.
        if (std::exchange(m_selection, n) != n)
            SendNotificationEvent();
        return true;
    }
    return false;
}

QZLRESULT qzRadioBox::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    if (message != WM_CTLCOLORSTATIC)
        return qzControl::MSWWindowProc(message, wParam, lParam);

    const auto dc = reinterpret_cast<HDC>(wParam);
    const int mode = ::GetBkMode(dc);
    const HBRUSH brush = MSWApplyColours(dc, GetBackgroundColour());
    ::SetBkMode(dc, mode);
    return reinterpret_cast<LRESULT>(brush);
}

QZHBRUSH qzRadioBox::OnCtlColor(QZHDC hdc, QZHWND, QZUINT, QZUINT, QZWPARAM, QZLPARAM) {
    return MSWApplyColours(hdc, qz::GetFieldBackground(*this));
}

// The major dimension counts rows with qzRADIO_BOX_ROWS and columns otherwise. Ten items with a
// major dimension of 4 make 4 rows and 3 columns, or 4 columns and 3 rows.
int qzRadioBox::GetNumVer() const {
    return HasFlag(qzRADIO_BOX_ROWS) ? m_majorDim : DivideRoundingUp(GetCount(), m_majorDim);
}

int qzRadioBox::GetNumHor() const {
    return HasFlag(qzRADIO_BOX_ROWS) ? DivideRoundingUp(GetCount(), m_majorDim) : m_majorDim;
}

// All cells get this one size, whose width and height may come from different labels.
qzSize qzRadioBox::GetMaxButtonSize() const {
    qzSize largest(0, 0);
    for (const HWND button : m_buttons) {
        const qzSize label = qz::MeasureText(*this, qzGetWindowText(button));
        largest.width = std::max(largest.width, label.width + kMarkWidth);
        largest.height = std::max(largest.height, label.height * 3 / 2);
    }
    return largest;
}

// Must agree with LayOutButtons. For 2 columns and 3 rows of 60 by 20 cells, characters of 6 by 14
// and a short title, the width is 2 * 66 + 6 = 138 and the height 60 + 7 + 14 + 7 = 88.
qzSize qzRadioBox::GetTotalButtonSize(const qzSize& buttonSize) const {
    const auto [cx, cy] = qz::GetCharSize(*this);
    const qzString title = GetTitle();
    const int gridWidth = GetNumHor() * (buttonSize.width + cx) + cx;
    return qzSize(std::max(gridWidth, qz::MeasureText(*this, title).width + kMarkWidth),
                  GetNumVer() * buttonSize.height + cy / 2 + cy + (title.IsEmpty() ? 0 : cy / 2));
}

qzSize qzRadioBox::DoGetBestSize() const {
    return GetTotalButtonSize(GetMaxButtonSize());
}

// Buttons can stick out of a frame that is too small for them, so position and size are taken from
// the box and its buttons together.
void qzRadioBox::DoGetPosition(int* x, int* y) const {
    qz::StorePosition(qz::GetCompositeRect(*this, m_buttons), x, y);
}

void qzRadioBox::DoGetSize(int* width, int* height) const {
    qz::StoreSize(qz::GetCompositeRect(*this, m_buttons), width, height);
}

void qzRadioBox::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    const qzRect current = GetRect();
    const qzSize best = DoGetBestSize();
    // A width or height of -1 means the best one if the flag asks for it, and the current one
    // otherwise.
    if (width == -1)
        width = sizeFlags & qzSIZE_AUTO_WIDTH ? best.width : current.width;
    if (height == -1)
        height = sizeFlags & qzSIZE_AUTO_HEIGHT ? best.height : current.height;

    const qzRect frame(ResolvePosition(x, y, sizeFlags), qzSize(width, height));
    ::MoveWindow(m_hWnd, frame.x, frame.y, width, height, TRUE);
    LayOutButtons(frame);
}

bool qzRadioBox::IsLastOfRow(int n) const {
    // With seven items, three to a row, items 2, 5 and 6 end a row.
    if (HasFlag(qzRADIO_BOX_COLUMNS))
        return (n + 1) % m_majorDim == 0 || n + 1 == GetCount();
    return n >= GetCount() / m_majorDim * m_majorDim;
}

void qzRadioBox::LayOutButtons(const qzRect& frame) {
    const auto [cx, cy] = qz::GetCharSize(*this);
    const qzSize cell = GetMaxButtonSize();
    const bool byColumns = HasFlag(qzRADIO_BOX_ROWS);
    const qzPoint start(frame.x + cx, frame.y + cy + (GetTitle().IsEmpty() ? 0 : cy / 2));

    qzPoint at = start;
    for (int n = 0; n < GetCount(); ++n) {
        // A full line is followed by the next column, back at the top, or by the next row, back at
        // the left.
        if (n > 0 && n % m_majorDim == 0)
            at = byColumns ? qzPoint(at.x + cell.width + cx, start.y)
                           : qzPoint(start.x, at.y + cell.height);
        const int roomToFrame = frame.x + frame.width - at.x - cx;
        // Stretching to the frame makes the rest of the row clickable too. With the frame ending
        // at 210, the button at 76 and a gap of 6, it becomes 128 wide; it does not shrink below
        // its cell.
        const int width = IsLastOfRow(n) ? std::max(roomToFrame, cell.width) : cell.width;
        ::MoveWindow(m_buttons[n], at.x, at.y, width, cell.height, TRUE);
        at = at + (byColumns ? qzPoint(0, cell.height) : qzPoint(width + cx, 0));
    }
}
