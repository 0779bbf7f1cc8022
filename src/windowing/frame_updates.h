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

/// Whether a frame around `window` answers for this item before the focus does, as one that
/// follows a document's history does for Undo and Redo: then the item's shortcut is the frame's.
bool FrameAnswersBeforeFocus(const qzWindow& window, int id);

} // namespace qz
