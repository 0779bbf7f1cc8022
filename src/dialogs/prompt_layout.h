#pragma once

#include <qz/windowing/dialog.h>

namespace qz {

constexpr int kPromptMargin = 10;
/// To the left and right of the control that takes the answer.
constexpr int kPromptIndent = 15;

/// Gives a dialog that asks one question its sizer, with the message in it, and returns that for
/// the controls to be added.
qzSizer* BeginPromptLayout(qzDialog& dialog, const qzString& message);

/// Adds a line and the buttons, fits and centres the dialog and gives `focus` the keyboard.
void EndPromptLayout(qzDialog& dialog, long buttons, qzWindow* focus);

} // namespace qz
