#pragma once

#include <qz/windowing/frame.h>

#include <functional>

namespace qz {

/// Answers a menu update, or returns false to leave it to the window with the focus.
using UpdateAnswer = std::function<bool(qzUpdateUIEvent& event)>;

/// Menu updates go to the window with the focus, which knows best about its own commands. A frame
/// that knows better about some of them answers those first; it is forgotten when it is destroyed.
void AnswerUpdatesBeforeFocus(const qzFrameBase& frame, UpdateAnswer answer);
void ForgetUpdateAnswer(const qzFrameBase& frame);

} // namespace qz
