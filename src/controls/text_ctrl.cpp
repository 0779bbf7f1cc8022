// The native window of a text control: its creation, its notifications and its keys.
#include <qz/controls/text_ctrl.h>

#include "controls/control_support.h"
#include "controls/rich_edit.h"
#include "windowing/frame_updates.h"

#include <qz/core/key_codes.h>
#include <qz/windowing/app.h>
#include <qz/windowing/menu.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/window_utils.h>

#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <utility>

QZ_DYNAMIC_CLASS(qzTextCtrl, qzControl)

QZ_EVENT_TABLE(qzTextCtrl, qzControl, qzOn(qzEVT_CHAR, &qzTextCtrl::OnChar),
               qzOn(qzEVT_KEY_DOWN, &qzTextCtrl::OnKeyDown),
               qzOn(qzEVT_DROP_FILES, &qzTextCtrl::OnDropFiles),
               qzOn(qzEVT_RIGHT_UP, &qzTextCtrl::OnRightClick),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_CUT, &qzTextCtrl::OnCut),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_COPY, &qzTextCtrl::OnCopy),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_PASTE, &qzTextCtrl::OnPaste),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_UNDO, &qzTextCtrl::OnUndo),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_REDO, &qzTextCtrl::OnRedo),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_CLEAR, &qzTextCtrl::OnDelete),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_SELECT_ALL, &qzTextCtrl::OnSelectAll),
               qzOn(qzEVT_UPDATE_UI, qzID_CUT, &qzTextCtrl::OnUpdateCut),
               qzOn(qzEVT_UPDATE_UI, qzID_COPY, &qzTextCtrl::OnUpdateCopy),
               qzOn(qzEVT_UPDATE_UI, qzID_PASTE, &qzTextCtrl::OnUpdatePaste),
               qzOn(qzEVT_UPDATE_UI, qzID_UNDO, &qzTextCtrl::OnUpdateUndo),
               qzOn(qzEVT_UPDATE_UI, qzID_REDO, &qzTextCtrl::OnUpdateRedo),
               qzOn(qzEVT_UPDATE_UI, qzID_CLEAR, &qzTextCtrl::OnUpdateDelete),
               qzOn(qzEVT_UPDATE_UI, qzID_SELECT_ALL, &qzTextCtrl::OnUpdateSelectAll))

namespace {

constexpr int kBestWidth = 100;
constexpr int kMinBestLines = 5;
/// So much is counted for an insertion whose length Windows does not tell that a plain control's
/// limit goes to the most there is.
constexpr size_t kUnknownInsertion = 0x10000;
/// By rich edit version.
constexpr const char* kClassNames[] = {"EDIT", "RICHEDIT", "RichEdit20A"};

constexpr struct {
    DWORD native;
    long style;
} kAdoptedStyles[] = {
    {ES_MULTILINE, qzTEXT_MULTILINE}, {ES_PASSWORD, qzTEXT_PASSWORD},
    {ES_READONLY, qzTEXT_READ_ONLY},  {ES_WANTRETURN, qzTEXT_PROCESS_ENTER},
    {ES_CENTER, qzTEXT_CENTRE},       {ES_RIGHT, qzTEXT_RIGHT},
};

DWORD ScrollingStyleOf(long style) {
    if (!(style & qzTEXT_MULTILINE))
        return ES_AUTOHSCROLL;
    // A horizontal scroll bar means lines as long as they are: without ES_AUTOHSCROLL, a rich edit
    // control breaks them at its width and hides the bar.
    return ES_MULTILINE | ES_WANTRETURN | (style & qzHSCROLL ? ES_AUTOHSCROLL : 0) |
           (style & qzTEXT_NO_VSCROLL ? 0 : ES_AUTOVSCROLL | WS_VSCROLL) |
           (style & qzTEXT_RICH2 ? ES_DISABLENOSCROLL : 0);
}

DWORD AlignmentStyleOf(long style) {
    if (style & qzTEXT_CENTRE)
        return ES_CENTER;
    return style & qzTEXT_RIGHT ? ES_RIGHT : ES_LEFT;
}

int RichVersionOfClass(const qzString& className) {
    int version = 0;
    char characterSet = 0;
    const int found = std::sscanf(className.c_str(), "RichEdit%1d0%c", &version, &characterSet);
    return found == 2 ? version : 0;
}

} // namespace

qzTextCtrl::qzTextCtrl() {
    Init();
}

qzTextCtrl::qzTextCtrl(qzWindow* parent, qzWindowID id, const qzString& value, const qzPoint& pos,
                       const qzSize& size, long style, const qzValidator& validator,
                       const qzString& name) {
    Init();
    Create(parent, id, value, pos, size, style, validator, name);
}

void qzTextCtrl::Init() {
    m_richVersion = 0;
    m_suppressNextUpdate = false;
    m_hasMaxLength = false;
}

qzTextCtrl::~qzTextCtrl() = default;

bool qzTextCtrl::Create(qzWindow* parent, qzWindowID id, const qzString& value, const qzPoint& pos,
                        const qzSize& size, long style, const qzValidator& validator,
                        const qzString& name) {
    if (!CreateControl(parent, id, pos, size, style, validator, name))
        return false;

    if (HasFlag(qzTEXT_AUTO_URL))
        m_windowStyle |= qzTEXT_RICH2;
    if (HasFlag(qzTEXT_RICH2))
        m_windowStyle |= qzTEXT_RICH;
    if (HasFlag(qzTEXT_RICH))
        m_richVersion = qz::ChooseRichEditVersion(HasFlag(qzTEXT_RICH2) ? 2 : 1);

    // To a plain control, the native bit that goes with qzTEXT_RICH2 means "digits only".
    const QZDWORD msStyle = MSWGetStyle(IsRich() ? style : style & ~qzTEXT_RICH2);
    if (!MSWCreateControl(kClassNames[m_richVersion], msStyle, pos, size, ToNativeLineEnds(value)))
        return false;

    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_WINDOW));
    AdjustSpaceLimit();
    if (IsRich())
        RequestRichNotifications();
    return true;
}

void qzTextCtrl::AdoptAttributesFromHWND() {
    qzTextCtrlBase::AdoptAttributesFromHWND();
    m_richVersion = RichVersionOfClass(qzGetWindowClass(m_hWnd));
    for (const auto& [native, style] : kAdoptedStyles)
        if (qz::HasNativeStyle(m_hWnd, native))
            m_windowStyle |= style;
}

QZDWORD qzTextCtrl::MSWGetStyle(long style, QZDWORD* exStyle) const {
    return qzControl::MSWGetStyle(qz::WithDefaultBorder(style, qzSUNKEN_BORDER), exStyle) |
           ScrollingStyleOf(style) | AlignmentStyleOf(style) |
           (style & qzTEXT_READ_ONLY ? ES_READONLY : 0) |
           (style & qzTEXT_PASSWORD ? ES_PASSWORD : 0) |
           (style & qzTEXT_KEEP_SELECTION ? ES_NOHIDESEL : 0);
}

void qzTextCtrl::SetWindowStyleFlag(long style) {
    const bool keepSelection = style & qzTEXT_KEEP_SELECTION;
    if (IsRich() && keepSelection != HasFlag(qzTEXT_KEEP_SELECTION))
        KeepRichSelectionShown(keepSelection);
    qzControl::SetWindowStyleFlag(qz::WithDefaultBorder(style, qzSUNKEN_BORDER));
}

bool qzTextCtrl::AcceptsFocus() const {
    return (IsEditable() || IsMultiLine()) && qzControl::AcceptsFocus();
}

qzSize qzTextCtrl::DoGetBestSize() const {
    const int lines = IsMultiLine() ? std::max(GetNumberOfLines(), kMinBestLines) : 1;
    return qzSize(kBestWidth, lines * qz::GetFieldHeight(*this));
}

QZHBRUSH qzTextCtrl::OnCtlColor(QZHDC hdc, QZHWND, QZUINT, QZUINT, QZWPARAM, QZLPARAM) {
    return MSWApplyColours(hdc,
                           IsMultiLine() ? GetBackgroundColour() : qz::GetFieldBackground(*this));
}

void qzTextCtrl::Command(qzCommandEvent& event) {
    const qz::WindowWatch self(this);
    SetValue(event.GetString());
    if (self)
        ProcessCommand(event);
}

bool qzTextCtrl::SendTextEvent(qzEventType type) {
    qzCommandEvent event(type, GetId());
    InitCommandEvent(event);
    event.SetString(GetValue());
    return ProcessCommand(event);
}

bool qzTextCtrl::SendUpdateEvent() {
    return !std::exchange(m_suppressNextUpdate, false) && SendTextEvent(qzEVT_COMMAND_TEXT_UPDATED);
}

bool qzTextCtrl::MSWSendsOwnFocusEvents() const {
    return true;
}

bool qzTextCtrl::MSWCommand(QZUINT code, QZWORD) {
    switch (code) {
    case EN_SETFOCUS:
    case EN_KILLFOCUS: {
        qzFocusEvent event(code == EN_SETFOCUS ? qzEVT_SET_FOCUS : qzEVT_KILL_FOCUS, GetId());
        SendOwnEvent(event);
        return true;
    }
    case EN_CHANGE: SendUpdateEvent(); return true;
    case EN_MAXTEXT:
        // Windows tells of the limit before it cuts what it is inserting, and does not say how
        // long that is: a paste would lose all that the room made for a few typed keys left out.
        if (!AdjustSpaceLimit(kUnknownInsertion))
            SendTextEvent(qzEVT_COMMAND_TEXT_MAXLEN);
        return true;
    default: return false;
    }
}

QZLRESULT qzTextCtrl::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    qz::WaitForClipboardIfOpening(message, wParam);
    const QZLRESULT result = qzControl::MSWWindowProc(message, wParam, lParam);
    if (message != WM_GETDLGCODE)
        return result;

    constexpr LRESULT kAlwaysWanted = DLGC_WANTCHARS | DLGC_WANTARROWS;
    if (!IsEditable())
        return kAlwaysWanted;
    return result | kAlwaysWanted |
           (HasFlag(qzTEXT_PROCESS_ENTER | qzTEXT_MULTILINE) ? DLGC_WANTMESSAGE : 0) |
           (HasFlag(qzTEXT_PROCESS_TAB) ? DLGC_WANTTAB : 0);
}

// Under a frame that follows a document's history, Ctrl+Z and Ctrl+Y undo and redo the document, as
// its menu says; the control's own history is emptied whenever its view shows the document again.
bool qzTextCtrl::IsDocumentHistoryKey(const QZMSG& keyDown) const {
    const bool undo = keyDown.wParam == 'Z';
    return (undo || keyDown.wParam == 'Y') &&
           qz::FrameAnswersBeforeFocus(*this, undo ? qzID_UNDO : qzID_REDO);
}

bool qzTextCtrl::MSWShouldPreProcessMessage(QZMSG* msg) {
    if (msg->message == WM_KEYDOWN && qz::IsEditingShortcut(*msg, IsRich()) &&
        !IsDocumentHistoryKey(*msg))
        return false;
    return qzControl::MSWShouldPreProcessMessage(msg);
}

// The key is handed to the control at once. Queued again as input, it would come after the keys
// that are already waiting, and a quick typist's first letter would land last.
bool qzTextCtrl::EmulateKeyPress(const qzKeyEvent& event) {
    SetFocus();
    const qz::WindowWatch self(this);
    const unsigned lengthBefore = GetValue().length();
    const WPARAM code = event.GetRawKeyCode();
    const LPARAM flags = static_cast<LPARAM>(event.GetRawKeyFlags());
    if (event.GetEventType() == qzEVT_CHAR) {
        ::SendMessageA(GetHWND(), WM_CHAR, code, flags);
    } else {
        ::SendMessageA(GetHWND(), WM_KEYDOWN, code, flags);
        if (!self) // a handler of the key destroyed us
            return false;
        // The character that Windows has made of a real key waits for the window that had the
        // key; a key made up by the program has none yet, and is translated here.
        const auto* source = qzDynamicCast<qzWindow>(event.GetEventObject());
        MSG character;
        bool waiting = ::PeekMessageA(&character, source ? source->GetHWND() : nullptr, WM_CHAR,
                                      WM_CHAR, PM_REMOVE);
        if (!waiting) {
            const MSG key = {GetHWND(), WM_KEYDOWN, code, flags, 0, {}};
            waiting = ::TranslateMessage(&key) &&
                      ::PeekMessageA(&character, GetHWND(), WM_CHAR, WM_CHAR, PM_REMOVE);
        }
        if (waiting)
            ::SendMessageA(GetHWND(), WM_CHAR, character.wParam, character.lParam);
    }
    return self && GetValue().length() != lengthBefore;
}

void qzTextCtrl::OnChar(qzKeyEvent& event) {
    const qz::WindowWatch self(this);
    const int key = event.GetKeyCode();
    const bool consumed =
        (key == qzKEY_TAB && qz::NavigateByTab(*this, event)) ||
        (key == qzKEY_RETURN && IsSingleLine() && SendTextEvent(qzEVT_COMMAND_TEXT_ENTER));
    event.Skip(self && !consumed);
}

void qzTextCtrl::OnKeyDown(qzKeyEvent& event) {
    if (IsRich() || !qz::IsSelectAllKey(event)) {
        event.Skip();
        return;
    }
    SetSelection(-1, -1);
}

void qzTextCtrl::OnDropFiles(qzDropFilesEvent& event) {
    if (event.GetNumberOfFiles() > 0)
        LoadFile(event.GetFiles()[0]);
}
