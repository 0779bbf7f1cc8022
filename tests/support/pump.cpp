/*
 * Runs the application's message loop from test code and polls conditions by timer while a modal
 * loop has control. WaitUntil settles the queue between looks at its condition. A When registers
 * its timer in a shared map, where Poll finds it from whichever loop dispatches the timer message;
 * DialogAnswer is a When that waits for a new dialog. All of it belongs on the thread that runs
 * the windows, as the map has no lock and thread timers need that thread's loop.
 */
#include "pump.h"

#include <qz/windowing/app.h>

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace qz::test {
namespace {

constexpr UINT kPollMilliseconds = 10;

/// Ends the settling even if a window keeps asking for idle time or for painting.
constexpr int kMaxIdleRounds = 20;
constexpr int kMaxMessagesPerRound = 20000;

// A timer procedure is given no pointer of ours, so the timer's id has to lead back to the object.
std::map<UINT_PTR, When*> waiting;

void HandleWaitingMessages() {
    for (int count = 0; count < kMaxMessagesPerRound && qzTheApp->Pending(); ++count)
        qzTheApp->Dispatch();
}

// Remembers the dialog open at the start, so that a nested one gets the answer and not the one
// beneath it.
Condition NewDialogIsOpen() {
    return [before = FindOpenDialog()] {
        const HWND dialog = FindOpenDialog();
        return dialog && dialog != before;
    };
}

} // namespace

void Settle() {
    for (int round = 0; round < kMaxIdleRounds; ++round) {
        HandleWaitingMessages();
        // Idle work may post messages itself, so both have to be quiet before the loop ends.
        if (!qzTheApp->ProcessIdle() && !qzTheApp->Pending())
            break;
    }
}

bool WaitUntil(const Condition& condition, unsigned milliseconds) {
    const DWORD start = ::GetTickCount();
    // The wait ends at new input or after 10 ms, so a condition that changes without a message is
    // noticed too.
    for (Settle(); !condition(); Settle()) {
        // Unsigned subtraction stays right when the tick count wraps round to 0.
        if (::GetTickCount() - start > milliseconds)
            return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, kPollMilliseconds, QS_ALLINPUT);
    }
    return true;
}

When::When(Condition condition, std::function<void()> action)
    : m_condition(std::move(condition)), m_action(std::move(action)),
      m_timer(::SetTimer(nullptr, 0, kPollMilliseconds, Poll)) {
    waiting[m_timer] = this;
}

When::~When() {
    // Poll zeroes the timer before it runs the action, so 0 means that the condition was met.
    if (!m_timer)
        return;
    ADD_FAILURE() << "What the test was waiting for never happened.";
    ::KillTimer(nullptr, m_timer);
    waiting.erase(m_timer);
}

void CALLBACK When::Poll(HWND, UINT, UINT_PTR timer, DWORD) {
    // A timer message already queued can arrive after KillTimer; its id is then no longer in the
    // map.
    const auto entry = waiting.find(timer);
    if (entry == waiting.end() || !entry->second->m_condition())
        return;
    // The entry and the timer go before the action runs, since the action may start a message loop
    // of its own, in which Poll would otherwise fire it again.
    When& self = *entry->second;
    waiting.erase(entry);
    ::KillTimer(nullptr, std::exchange(self.m_timer, 0));
    self.m_action();
}

HWND FindOpenDialog() {
    // Starting from null, each call continues after the last window found. A dialog disabled by a
    // modal one above it is passed over, and null remains when the windows run out.
    HWND dialog = nullptr;
    while ((dialog = ::FindWindowExA(nullptr, dialog, WC_DIALOG, nullptr)))
        if (::GetWindowThreadProcessId(dialog, nullptr) == ::GetCurrentThreadId() &&
            ::IsWindowVisible(dialog) && ::IsWindowEnabled(dialog))
            break;
    return dialog;
}

bool IsMenuOpen() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE);
}

DialogAnswer::DialogAnswer(int buttonId)
    : DialogAnswer([buttonId](HWND dialog) { PostButtonPress(dialog, buttonId); }) {}

// The dialog is looked up again when the action runs, because a condition returns no more than
// true or false.
DialogAnswer::DialogAnswer(const std::function<void(HWND)>& answer)
    : When(NewDialogIsOpen(), [answer] { answer(FindOpenDialog()); }) {}

void PostButtonPress(HWND dialog, int buttonId) {
    ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, buttonId)));
}

} // namespace qz::test
