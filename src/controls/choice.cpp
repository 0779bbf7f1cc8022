#include <qz/controls/choice.h>

#include "controls/control_support.h"

#include <qz/windowing/system_settings.h>
#include <qz/windowing/window_utils.h>

#include <algorithm>

QZ_DYNAMIC_CLASS(qzChoice, qzControl)

namespace {

constexpr int kMaxVisibleItems = 10;
/// Room beside the widest item, in average characters.
constexpr int kSpareCharacters = 5;
/// The position of the button-up message that a combo box sends itself when it loses the focus.
constexpr DWORD kNowhere = 0xFFFFFFFF;

} // namespace

bool qzChoiceBase::SetStringSelection(const qzString& text) {
    const int n = FindString(text);
    if (n == qzNOT_FOUND)
        return false;
    Select(n);
    return true;
}

void qzChoiceBase::Select(int n) {
    SetSelection(n);
}

void qzChoiceBase::SetColumns(int) {}

int qzChoiceBase::GetColumns() const {
    return 1;
}

void qzChoiceBase::Command(qzCommandEvent& event) {
    SetSelection(event.GetInt());
    ProcessEvent(event);
}

qzChoice::qzChoice() = default;

qzChoice::qzChoice(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                   int count, const qzString choices[], long style, const qzValidator& validator,
                   const qzString& name) {
    Create(parent, id, pos, size, count, choices, style, validator, name);
}

qzChoice::~qzChoice() {
    Free();
}

bool qzChoice::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                      int count, const qzString choices[], long style, const qzValidator& validator,
                      const qzString& name) {
    if (!CreateControl(parent, id, pos, size, style, validator, name) ||
        !MSWCreateList(CBS_DROPDOWNLIST, count, choices))
        return false;
    SetSize(pos.x, pos.y, size.width, size.height);
    return true;
}

bool qzChoice::MSWCreateList(QZDWORD msStyle, int count, const qzString choices[]) {
    msStyle |= WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | (HasFlag(qzCHOICE_SORT) ? CBS_SORT : 0) |
               qz::ClipSiblingsStyle(m_windowStyle);
    if (!MSWCreateControl("COMBOBOX", msStyle))
        return false;
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_WINDOW));
    for (int n = 0; n < count; ++n)
        DoAppend(choices[n]);
    return true;
}

int qzChoice::DoAppend(const qzString& text) {
    return qz::SendTo<int>(m_hWnd, CB_ADDSTRING, 0, text.c_str());
}

void qzChoice::Free() {
    DeleteClientObjects();
}

void qzChoice::Clear() {
    Free();
    qz::SendTo(m_hWnd, CB_RESETCONTENT);
}

void qzChoice::Delete(int n) {
    if (!HasItem(n))
        return;
    delete GetClientObject(n);
    qz::SendTo(m_hWnd, CB_DELETESTRING, n);
}

int qzChoice::GetCount() const {
    return qz::SendTo<int>(m_hWnd, CB_GETCOUNT);
}

int qzChoice::GetSelection() const {
    return m_hWnd ? qz::SendTo<int>(m_hWnd, CB_GETCURSEL) : qzNOT_FOUND;
}

void qzChoice::SetSelection(int n) {
    // The native box takes any other index for "none", and a combo box would lose its text.
    if (n != qzNOT_FOUND && !HasItem(n))
        return;
    qz::SendTo(m_hWnd, CB_SETCURSEL, n);
}

int qzChoice::FindString(const qzString& text) const {
    return m_hWnd ? qz::SendTo<int>(m_hWnd, CB_FINDSTRINGEXACT, -1, text.c_str()) : qzNOT_FOUND;
}

qzString qzChoice::GetString(int n) const {
    return qz::GetItemText(this, CB_GETLBTEXTLEN, CB_GETLBTEXT, n);
}

void qzChoice::SetString(int n, const qzString& text) {
    if (!HasItem(n))
        return;
    void* value = DoGetItemClientData(n);
    const bool selected = qz::SendTo<int>(m_hWnd, CB_GETCURSEL) == n;
    const qzString shown = qzGetWindowText(m_hWnd);
    const bool showsItem = shown == GetString(n);
    qz::SendTo(m_hWnd, CB_DELETESTRING, n);
    qz::SendTo(m_hWnd, CB_INSERTSTRING, n, text.c_str());
    if (value)
        DoSetItemClientData(n, value);
    // Deleting the chosen item leaves a blank choice; the item renamed is still the one chosen.
    // What the user has typed over it in the field of a combo box stays.
    if (selected)
        qz::SendTo(m_hWnd, CB_SETCURSEL, n);
    if (selected && !showsItem)
        ::SetWindowTextA(m_hWnd, shown.c_str());
}

void qzChoice::DoSetItemClientData(int n, void* data) {
    qz::SendTo(m_hWnd, CB_SETITEMDATA, n, data);
}

void* qzChoice::DoGetItemClientData(int n) const {
    const auto value = qz::SendTo<LRESULT>(m_hWnd, CB_GETITEMDATA, n);
    return value == CB_ERR ? nullptr : reinterpret_cast<void*>(value);
}

void qzChoice::DoSetItemClientObject(int n, qzClientData* object) {
    DoSetItemClientData(n, object);
}

qzClientData* qzChoice::DoGetItemClientObject(int n) const {
    return static_cast<qzClientData*>(DoGetItemClientData(n));
}

qzSize qzChoice::DoGetBestSize() const {
    // The height given to a native combo box includes its dropped-down list.
    const int count = GetCount();
    const int rows = count == 0 ? kMaxVisibleItems : std::min(count, kMaxVisibleItems) + 1;
    return qzSize(GetWidestItemWidth() + kSpareCharacters * qz::GetCharSize(*this).width,
                  rows * qz::GetFieldHeight(*this));
}

void qzChoice::DoSetSize(int x, int y, int width, int, int sizeFlags) {
    qzControl::DoSetSize(x, y, width, -1, sizeFlags);
}

void qzChoice::DoMoveWindow(int x, int y, int width, int height) {
    if (width >= 0)
        qzControl::DoMoveWindow(x, y, width, height);
}

bool qzChoice::MSWCommand(QZUINT code, QZWORD) {
    if (code != CBN_SELCHANGE)
        return false;
    if (const int n = GetSelection(); n >= 0) {
        qzCommandEvent event(qzEVT_COMMAND_CHOICE_SELECTED, GetId());
        SendItemEvent(event, n);
    }
    return true;
}

QZLRESULT qzChoice::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    if (message == WM_LBUTTONUP && static_cast<DWORD>(lParam) == kNowhere)
        return 0;
    // What the native list and edit field report is for the native box. They have fixed ids, by
    // which their commands would be taken for this control's if it had the same.
    if (message == WM_COMMAND && lParam && !qzFindWinFromHandle(reinterpret_cast<HWND>(lParam)))
        return MSWDefWindowProc(message, wParam, lParam);
    return qzControl::MSWWindowProc(message, wParam, lParam);
}

QZHBRUSH qzChoice::OnCtlColor(QZHDC hdc, QZHWND, QZUINT, QZUINT, QZWPARAM, QZLPARAM) {
    return MSWApplyColours(hdc, qz::GetFieldBackground(*this));
}
