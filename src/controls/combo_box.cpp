#include <qz/controls/combo_box.h>

#include "controls/control_support.h"

#include <qz/core/key_codes.h>

#include <utility>

QZ_DYNAMIC_CLASS(qzComboBox, qzControl)

namespace {

/// All native edit fields have the same procedure.
WNDPROC g_nativeEditProc = nullptr;

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    qz::WaitForClipboardIfOpening(message, wParam);
    if (auto* box = qzDynamicCast<qzComboBox>(qzFindWinFromHandle(::GetParent(edit)))) {
        if (message == WM_GETDLGCODE && box->HasFlag(qzCOMBO_PROCESS_ENTER))
            return DLGC_WANTALLKEYS;
        if (message == WM_NOTIFY && qz::AnswerToolTipOfPart(*box, lParam))
            return 0;
        const qz::WindowWatch watch(box);
        if (box->MSWProcessEditMsg(message, wParam, lParam) || !watch)
            return 0;
    }
    return ::CallWindowProcA(g_nativeEditProc, edit, message, wParam, lParam);
}

DWORD NativeKindOf(long style) {
    if (style & qzCOMBO_READ_ONLY)
        return CBS_DROPDOWNLIST;
    return style & qzCOMBO_SIMPLE ? CBS_SIMPLE : CBS_DROPDOWN;
}

} // namespace

qzComboBox::qzComboBox() = default;

qzComboBox::qzComboBox(qzWindow* parent, qzWindowID id, const qzString& value, const qzPoint& pos,
                       const qzSize& size, int count, const qzString choices[], long style,
                       const qzValidator& validator, const qzString& name) {
    Create(parent, id, value, pos, size, count, choices, style, validator, name);
}

bool qzComboBox::Create(qzWindow* parent, qzWindowID id, const qzString& value, const qzPoint& pos,
                        const qzSize& size, int count, const qzString choices[], long style,
                        const qzValidator& validator, const qzString& name) {
    // Hidden until it is in its place, or it would flicker in the parent's corner.
    const bool shown = std::exchange(m_isShown, false);
    const DWORD msStyle = NativeKindOf(style) | CBS_AUTOHSCROLL | CBS_NOINTEGRALHEIGHT;
    if (!CreateControl(parent, id, pos, size, style, validator, name) ||
        !MSWCreateList(msStyle, count, choices))
        return false;

    if (!value.IsEmpty())
        SetValue(value);
    SetSize(pos.x, pos.y, size.width, size.height);
    SubclassEditField();
    Show(shown);
    return true;
}

void qzComboBox::AdoptAttributesFromHWND() {
    qzChoice::AdoptAttributesFromHWND();
    if (qz::HasNativeStyle(m_hWnd, CBS_DROPDOWNLIST))
        m_windowStyle |= qzCOMBO_READ_ONLY;
    SubclassEditField();
}

void qzComboBox::SubclassEditField() {
    const HWND edit = MSWGetToolTipPart();
    if (const WNDPROC native = edit ? qz::ExchangeProcedure(edit, EditProc) : EditProc;
        native != EditProc)
        g_nativeEditProc = native;
}

QZHWND qzComboBox::GetEditHWND() const {
    const HWND edit = m_hWnd ? ::FindWindowExA(m_hWnd, nullptr, "EDIT", nullptr) : nullptr;
    return edit ? edit : m_hWnd;
}

QZHWND qzComboBox::MSWGetToolTipPart() const {
    const HWND edit = GetEditHWND();
    return edit == m_hWnd ? nullptr : edit;
}

void qzComboBox::SetValue(const qzString& value) {
    if (HasFlag(qzCOMBO_READ_ONLY))
        SetStringSelection(value);
    else
        ::SetWindowTextA(m_hWnd, value.c_str());
}

void qzComboBox::Copy() {
    qz::SendTo(m_hWnd, WM_COPY);
}

void qzComboBox::Cut() {
    qz::SendTo(m_hWnd, WM_CUT);
}

void qzComboBox::Paste() {
    qz::SendTo(m_hWnd, WM_PASTE);
}

void qzComboBox::SetEditable(bool) {}

void qzComboBox::SetInsertionPoint(long pos) {
    if (HasFlag(qzCOMBO_READ_ONLY))
        return;
    qz::SendTo(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(pos, pos));
    const HWND edit = GetEditHWND();
    qz::SendTo(edit, EM_SCROLLCARET, 0, 0);
    // Some versions of Windows show the caret in its new place only after an edit.
    qz::SendTo(edit, EM_REPLACESEL, FALSE, "");
}

void qzComboBox::SetInsertionPointEnd() {
    SetInsertionPoint(GetLastPosition());
}

long qzComboBox::GetInsertionPoint() const {
    // A box without an edit field refuses the question, and its text has no caret in it.
    const auto selection = qz::SendTo<LRESULT>(m_hWnd, CB_GETEDITSEL);
    return selection == CB_ERR ? 0 : LOWORD(selection);
}

long qzComboBox::GetLastPosition() const {
    const HWND edit = GetEditHWND();
    if (edit == m_hWnd)
        return static_cast<long>(GetValue().length());
    return qz::SendTo<long>(edit, EM_LINELENGTH);
}

void qzComboBox::SetSelection(long from, long to) {
    qz::SendTo(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(from == -1 && to == -1 ? 0 : from, to));
}

void qzComboBox::Replace(long from, long to, const qzString& value) {
    if (HasFlag(qzCOMBO_READ_ONLY))
        return;
    SetSelection(from, to);
    qz::SendTo(GetEditHWND(), EM_REPLACESEL, TRUE, value.c_str());
}

void qzComboBox::Remove(long from, long to) {
    Replace(from, to, qzString());
}

bool qzComboBox::KeepsFocusWith(QZHWND other) const {
    return other && (other == m_hWnd || ::IsChild(m_hWnd, other));
}

QZLRESULT qzComboBox::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    // The box hands the focus on to its edit field at once: that is no change for the control.
    if ((message == WM_SETFOCUS || message == WM_KILLFOCUS) &&
        KeepsFocusWith(reinterpret_cast<HWND>(wParam)))
        return MSWDefWindowProc(message, wParam, lParam);
    return qzChoice::MSWWindowProc(message, wParam, lParam);
}

bool qzComboBox::MSWProcessEditMsg(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    const auto other = reinterpret_cast<HWND>(wParam);
    switch (message) {
    case WM_SETFOCUS: return !KeepsFocusWith(other) && HandleSetFocus(other);
    case WM_KILLFOCUS: return !KeepsFocusWith(other) && HandleKillFocus(other);
    case WM_KEYDOWN: return HandleEditKeyDown(wParam, lParam);
    case WM_KEYUP: return HandleKeyUp(wParam, lParam);
    case WM_CHAR:
        // As in every window, a key taken by a handler types nothing.
        return std::exchange(m_lastKeydownProcessed, false) || HandleEditChar(wParam, lParam);
    default: return false;
    }
}

bool qzComboBox::HandleEditKeyDown(QZWPARAM virtualKey, QZLPARAM lParam) {
    const qz::WindowWatch self(this);
    const bool processed = HandleKeyDown(virtualKey, lParam);
    if (self)
        m_lastKeydownProcessed = processed;
    return processed;
}

bool qzComboBox::HandleEditChar(QZWPARAM character, QZLPARAM lParam) {
    const qz::WindowWatch self(this);
    if (character == qzKEY_RETURN) {
        qzCommandEvent event(qzEVT_COMMAND_TEXT_ENTER, GetId());
        InitCommandEvent(event);
        event.SetString(GetValue());
        event.SetInt(GetSelection());
        ProcessCommand(event);
    }
    if (!self || HandleChar(character, lParam, true))
        return true;
    // Asked for every key, the edit field would swallow a Tab and never let the focus go.
    return self && character == qzKEY_TAB &&
           qz::NavigateByTab(*this, CreateKeyEvent(qzEVT_CHAR, qzKEY_TAB, lParam, character));
}

bool qzComboBox::MSWCommand(QZUINT code, QZWORD) {
    if (code == CBN_SELCHANGE)
        HandleItemPicked();
    else if (code == CBN_EDITCHANGE)
        SendValueEvent(qzEVT_COMMAND_TEXT_UPDATED, 0, GetValue());
    return false;
}

void qzComboBox::HandleItemPicked() {
    const int n = GetSelection();
    if (n < 0)
        return;
    const qzString text = GetString(n);
    const qz::WindowWatch self(this);
    SendValueEvent(qzEVT_COMMAND_COMBOBOX_SELECTED, n, text);

    // The field gets the text only after this notification, too late for the next handler.
    if (self && !HasFlag(qzCOMBO_READ_ONLY))
        SetValue(text);
    if (self)
        SendValueEvent(qzEVT_COMMAND_TEXT_UPDATED, 0, text);
}
