#pragma once

#include <qz/windowing/window.h>

class qzCommandEvent;
class qzUpdateUIEvent;

namespace qz {

/// Undo, redo, cut, copy, paste, select all and clear: the commands of an Edit menu, which the
/// control with the focus knows how to carry out on its own text.
bool IsStandardEditCommand(int id);

/// Gives a standard edit command that `within` and its handlers left unhandled to the window with
/// the focus below `within`, and to that window alone. True if it carried the command out.
bool OfferEditCommandToFocus(qzWindow& within, const qzCommandEvent& command);

/// The same for the update event of such a command, whose answer it fills in. True if answered.
bool OfferEditUpdateToFocus(qzWindow& within, qzUpdateUIEvent& update);

/// Whether choosing the command would do anything: whether `sender`, which sends it first, or
/// the focus below `within` has a function for it (that runs none). What an Edit menu item or
/// tool shows that nobody answers, so that Paste is not offered while a button has the focus.
bool EditCommandWouldRun(qzWindow& sender, qzWindow& within, int id);

} // namespace qz
