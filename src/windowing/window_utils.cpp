#include <qz/windowing/window_utils.h>

#include <qz/graphics/cursor.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/menu.h>

#include "core/scoped_value.h"
#include "system/program_module.h"

#include <algorithm>
#include <cstring>
#include <cstdio>

namespace {

int busyCount = 0;
HCURSOR busyCursor = nullptr;
HCURSOR cursorBeforeBusy = nullptr;

/// Enabling a window sends events, whose handlers may destroy windows.
template <typename Function>
void ForEachTopLevelWindow(Function function) {
    std::vector<qzWindow*> windows;
    for (qzWindow* window : qzTopLevelWindows)
        windows.push_back(window);
    for (qzWindow* window : windows) {
        if (qzTopLevelWindows.Find(window))
            function(window);
    }
}

qzWindow* FindAtPoint(qzWindow* window, const qzPoint& point) {
    if (!window->IsShown())
        return nullptr;
    qzWindow* front = window->GetFrontChild();
    if (qzWindow* found = front ? FindAtPoint(front, point) : nullptr)
        return found;
    for (qzWindow* child : window->GetChildren()) {
        if (qzWindow* found = child == front ? nullptr : FindAtPoint(child, point))
            return found;
    }
    qzPoint position = window->GetPosition();
    if (window->GetParent() && !window->IsTopLevel())
        position = window->GetParent()->ClientToScreen(position);
    return qzRect(position, window->GetSize()).Inside(point) ? window : nullptr;
}

} // namespace

void qzBeginBusyCursor(const qzCursor* cursor) {
    if (busyCount++ == 0) {
        busyCursor = cursor ? cursor->GetHCURSOR() : nullptr;
        cursorBeforeBusy = ::SetCursor(busyCursor);
    }
}

void qzEndBusyCursor() {
    if (busyCount > 0 && --busyCount == 0)
        ::SetCursor(std::exchange(cursorBeforeBusy, nullptr));
}

bool qzIsBusy() {
    return busyCount > 0;
}

QZHCURSOR qzGetCurrentBusyCursor() {
    return busyCursor;
}

void qzEnableTopLevelWindows(bool enable) {
    ForEachTopLevelWindow([enable](qzWindow* window) { window->Enable(enable); });
}

qzWindowDisabler::qzWindowDisabler(qzWindow* skip) {
    ForEachTopLevelWindow([&](qzWindow* window) {
        if (window == skip)
            return;
        if (window->IsEnabled())
            window->Enable(false);
        else
            m_alreadyDisabled.push_back(window);
    });
}

qzWindowDisabler::~qzWindowDisabler() {
    ForEachTopLevelWindow([this](qzWindow* window) {
        if (std::count(m_alreadyDisabled.begin(), m_alreadyDisabled.end(), window) == 0)
            window->Enable(true);
    });
}

bool qzYield() {
    return qzTheApp && qzTheApp->Yield(false);
}

bool qzYieldIfNeeded() {
    return qzTheApp && qzTheApp->Yield(true);
}

bool qzSafeYield(qzWindow* window, bool onlyIfNeeded) {
    const qzWindowDisabler disabler(window);
    return onlyIfNeeded ? qzYieldIfNeeded() : qzYield();
}

bool qzCheckForInterrupt(qzWindow* window) {
    if (!window)
        return false;
    const HWND handle = window->GetHandle();
    MSG message;
    // Asked for a null handle, Windows would hand over the messages of every window.
    while (handle && ::PeekMessageA(&message, handle, 0, 0, PM_REMOVE)) {
        // The quit message passes every filter, and belongs to the main loop.
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return true;
}

void qzSleep(int seconds) {
    static bool sleeping = false;
    if (sleeping || seconds <= 0)
        return;
    const qz::ScopedValue guard(sleeping, true);

    constexpr qzInt64 kLongestWait = 60'000;
    qzInt64 remaining = seconds * qzInt64(1000);
    for (DWORD then = ::GetTickCount(); remaining > 0;) {
        if (qzTheApp && qzTheApp->Pending())
            qzTheApp->Dispatch();
        else
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min(remaining, kLongestWait),
                                        QS_ALLINPUT);
        const DWORD now = ::GetTickCount();
        remaining -= now - std::exchange(then, now);
    }
}

void qzFlushEvents() {}

qzString qzStripMenuCodes(const qzString& label) {
    qzString stripped;
    for (const char* at = label.begin(); at != label.end() && *at != '\t'; ++at) {
        if (*at == '&' && at + 1 != label.end())
            ++at;
        stripped += *at;
    }
    return stripped;
}

char* qzStripMenuCodes(const char* in, char* out) {
    const qzString stripped = qzMenuItemBase::GetLabelFromText(in);
    return out ? std::strcpy(out, stripped) : copystring(stripped);
}

qzWindow* qzFindWindowByLabel(const qzString& label, qzWindow* parent) {
    return qzWindowBase::FindWindowByLabel(label, parent);
}

qzWindow* qzFindWindowByName(const qzString& name, qzWindow* parent) {
    return qzWindowBase::FindWindowByName(name, parent);
}

int qzFindMenuItemId(qzFrame* frame, const qzString& menu, const qzString& item) {
    const qzMenuBar* bar = frame->GetMenuBar();
    return bar ? bar->FindMenuItem(menu, item) : qzNOT_FOUND;
}

qzWindow* qzGenericFindWindowAtPoint(const qzPoint& point) {
    for (auto* node = qzTopLevelWindows.GetLast(); node; node = node->GetPrevious()) {
        if (qzWindow* found = FindAtPoint(node->GetData(), point))
            return found;
    }
    return nullptr;
}

void qzGetMousePosition(int* x, int* y) {
    POINT position = {};
    ::GetCursorPos(&position);
    if (x)
        *x = position.x;
    if (y)
        *y = position.y;
}

qzString qzGetWindowText(QZHWND window) {
    qzString text;
    const int length = window ? ::GetWindowTextLengthA(window) : 0;
    if (char* buffer = length > 0 ? text.GetWriteBuf(length) : nullptr)
        text.UngetWriteBuf(::GetWindowTextA(window, buffer, length + 1));
    return text;
}

qzString qzGetWindowClass(QZHWND window) {
    // A class name has at most 256 characters, each of up to two bytes.
    char name[2 * 256 + 1];
    return qzString(name, window ? ::GetClassNameA(window, name, sizeof name) : 0);
}

int qzGetWindowId(QZHWND window) {
    return static_cast<int>(::GetWindowLongPtrA(window, GWLP_ID));
}

void qzDebugMsg(const char* format, ...) {
    if (!qzTheApp || !qzTheApp->GetWantDebugOutput())
        return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    ::OutputDebugStringA(text);
}

void qzError(const qzString& message, const qzString& title) {
    const qzString text = qzString::Format("%s\nContinue?", message.c_str());
    if (::MessageBoxA(nullptr, text.Left(qzBUFFER_SIZE - 1), title, MB_ICONSTOP | MB_YESNO) == IDNO)
        qzExit();
}

void qzFatalError(const qzString& message, const qzString& title) {
    const qzString text = qzString::Format("%s: %s", title.c_str(), message.c_str());
    ::FatalAppExitA(0, text.Left(qzBUFFER_SIZE - 1));
}

char* qzLoadUserResource(const qzString& name, const qzString& type) {
    const std::string_view bytes = qz::FindProgramResource(name, type);
    if (!bytes.data())
        return nullptr;
    char* text = new (std::nothrow) char[bytes.size() + 1]();
    return text ? std::strncpy(text, bytes.data(), bytes.size()) : nullptr;
}
