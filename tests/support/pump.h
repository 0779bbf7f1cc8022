// Running the message loop from a test, and acting while some other loop runs.
#pragma once

#include <qz/win32.h>

#include <functional>

namespace qz::test {

using Condition = std::function<bool()>;

/// Handles messages and does idle processing, as the main loop would, until none are waiting.
void Settle();

/// Runs the loop until `condition` holds. False if that takes too long.
[[nodiscard]] bool WaitUntil(const Condition& condition, unsigned milliseconds = 10000);

/// Calls `action` once, from a timer, as soon as `condition` holds. This is how a test acts while
/// it is inside a modal dialog or a menu. The test fails if that has not happened by the end of
/// the scope.
class When {
public:
    When(Condition condition, std::function<void()> action);
    When(const When&) = delete;
    When& operator=(const When&) = delete;
    ~When();

private:
    static void CALLBACK Poll(HWND, UINT, UINT_PTR timer, DWORD);

    Condition m_condition;
    std::function<void()> m_action;
    UINT_PTR m_timer;
};

/// The dialog that the user could answer now, whether the library's or the system's; or null.
HWND FindOpenDialog();

/// Whether a menu is open or the menu bar has the keyboard.
bool IsMenuOpen();

/// Answers the next dialog to open: a qzDialog, a message box or a common dialog.
///
///     const DialogAnswer answer(IDYES);
///     EXPECT_EQ(qzMessageBox("Save?", "Editor", qzYES | qzNO), qzYES);
class DialogAnswer : public When {
public:
    /// Presses the button with this native id: IDOK in a system dialog, qzID_OK in a qzDialog.
    explicit DialogAnswer(int buttonId);
    explicit DialogAnswer(const std::function<void(HWND dialog)>& answer);
};

/// Presses a button of a dialog when the dialog's loop next runs.
void PostButtonPress(HWND dialog, int buttonId);

} // namespace qz::test
