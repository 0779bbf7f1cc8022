// Key and character events.
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/windowing/app.h>

#include <windowsx.h>

#include <qz/core/win32_names.h>

#include <climits>
#include <utility>

namespace {

HHOOK g_charHook = nullptr;

bool IsModifier(int virtualKey) {
    return virtualKey == VK_SHIFT || virtualKey == VK_CONTROL || virtualKey == VK_MENU ||
           virtualKey == VK_CAPITAL || virtualKey == VK_NUMLOCK || virtualKey == VK_SCROLL;
}

/// These keys have a code of their own, but their character event comes from WM_CHAR.
bool TypesCharacter(int virtualKey) {
    switch (virtualKey) {
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
    case VK_MULTIPLY:
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_DIVIDE: return true;
    default:
        return (virtualKey >= VK_OEM_1 && virtualKey <= VK_OEM_3) ||
               (virtualKey >= VK_OEM_4 && virtualKey <= VK_OEM_7);
    }
}

/// Letters and digits are their own codes.
int KeyCodeOf(WPARAM virtualKey) {
    const int code = qzCharCodeMSWToQZ(static_cast<int>(virtualKey));
    return code ? code : static_cast<int>(virtualKey);
}

qzKeyEvent MakeKeyEvent(qzEventType type, int keyCode, LPARAM lParam) {
    qzKeyEvent event(type);
    event.SetKeyCode(keyCode);
    event.SetShiftDown(qz::IsKeyDown(VK_SHIFT));
    event.SetControlDown(qz::IsKeyDown(VK_CONTROL));
    event.SetAltDown(HIWORD(lParam) & KF_ALTDOWN);
    event.SetTimestamp(qzApp::GetCurrentMessageTime());
    return event;
}

/// The Applications key acts as the right mouse button.
bool EmulateRightButton(qzWindow& window, UINT message) {
    const DWORD position = ::GetMessagePos();
    const qzPoint point =
        window.ScreenToClient(qzPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position)));
    return window.HandleMouseEvent(message, point.x, point.y, MK_RBUTTON | qz::GetModifierFlags());
}

bool SendCharHookEvent(int keyCode, LPARAM lParam) {
    qzWindow* active = qzGetActiveWindow();
    qzEvtHandler* handler = active ? active->GetEventHandler() : qzTheApp;
    qzKeyEvent event = MakeKeyEvent(qzEVT_CHAR_HOOK, keyCode, lParam);
    event.SetId(active ? active->GetId() : qzID_ANY);
    return handler && handler->ProcessEvent(event);
}

LRESULT CALLBACK CharHook(int code, WPARAM virtualKey, LPARAM lParam) {
    if (code == HC_ACTION && !(HIWORD(lParam) & KF_UP)) {
        const int keyCode = qzCharCodeMSWToQZ(static_cast<int>(virtualKey));
        if (keyCode && SendCharHookEvent(keyCode, lParam))
            return TRUE;
    }
    return ::CallNextHookEx(g_charHook, code, virtualKey, lParam);
}

} // namespace

void qzSetCharHook(bool install) {
    if (install && !g_charHook)
        g_charHook =
            ::SetWindowsHookExA(WH_KEYBOARD, CharHook, qzGetInstance(), ::GetCurrentThreadId());
    else if (!install && g_charHook)
        ::UnhookWindowsHookEx(std::exchange(g_charHook, nullptr));
}

qzKeyEvent qzWindow::CreateKeyEvent(qzEventType type, int keyCode, QZLPARAM lParam,
                                    QZWPARAM wParam) const {
    qzKeyEvent event = MakeKeyEvent(type, keyCode, lParam);
    event.SetId(GetId());
    event.SetEventObject(const_cast<qzWindow*>(this));
    event.SetRawKeyCode(static_cast<qzUint32>(wParam));
    event.SetRawKeyFlags(static_cast<qzUint32>(lParam));
    event.SetPosition(qz::GetMouseOffset(m_hWnd));
    return event;
}

bool qzWindow::HandleKeyDown(QZWPARAM virtualKey, QZLPARAM lParam) {
    qzKeyEvent event = CreateKeyEvent(qzEVT_KEY_DOWN, KeyCodeOf(virtualKey), lParam, virtualKey);
    return SendOwnEvent(event);
}

bool qzWindow::HandleKeyUp(QZWPARAM virtualKey, QZLPARAM lParam) {
    qzKeyEvent event = CreateKeyEvent(qzEVT_KEY_UP, KeyCodeOf(virtualKey), lParam, virtualKey);
    return SendOwnEvent(event);
}

bool qzWindow::HandleChar(QZWPARAM code, QZLPARAM lParam, bool isASCII) {
    const int keyCode =
        isASCII ? static_cast<int>(code) : qzCharCodeMSWToQZ(static_cast<int>(code));
    if (!isASCII && keyCode == 0)
        return false;

    qzKeyEvent event = CreateKeyEvent(qzEVT_CHAR, keyCode, lParam, code);
    // Windows reports AltGr as Control and Alt, but here it has only chosen the character.
    if (event.ControlDown() && event.AltDown() && keyCode >= qzKEY_SPACE && keyCode <= UCHAR_MAX) {
        event.SetControlDown(false);
        event.SetAltDown(false);
    }
    return SendOwnEvent(event);
}

bool qzWindow::HandleKeyDownMessage(QZWPARAM wParam, QZLPARAM lParam) {
    const int virtualKey = LOWORD(wParam);
    const qz::WindowWatch self(this);
    const bool processed = HandleKeyDown(virtualKey, lParam);
    if (!self)
        return true;

    m_lastKeydownProcessed = processed;
    if (processed || IsModifier(virtualKey))
        return true;
    if (virtualKey == VK_APPS)
        return EmulateRightButton(*this, WM_RBUTTONDOWN);
    return !TypesCharacter(virtualKey) && HandleChar(virtualKey, lParam);
}

bool qzWindow::HandleKeyUpMessage(QZWPARAM wParam, QZLPARAM lParam) {
    return wParam == VK_APPS ? EmulateRightButton(*this, WM_RBUTTONUP)
                             : HandleKeyUp(LOWORD(wParam), lParam);
}

bool qzWindow::HandleCharMessage(QZWPARAM wParam, QZLPARAM lParam) {
    return std::exchange(m_lastKeydownProcessed, false) || HandleChar(wParam, lParam, true);
}

bool qzWindow::HandleGetDlgCode(QZLRESULT& result) const {
    if (m_oldWndProc)
        return false;
    result = DLGC_WANTCHARS;
    if (HasFlag(qzWANTS_CHARS))
        result |= DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS;
    return true;
}
