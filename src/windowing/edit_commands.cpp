// An Edit menu's commands reach the control that edits, once the program has passed them by.
#include "windowing/edit_commands.h"

#include <qz/windowing/events.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

constexpr int kEditCommands[] = {qzID_UNDO,  qzID_REDO,  qzID_CUT,       qzID_COPY,
                                 qzID_PASTE, qzID_CLEAR, qzID_SELECT_ALL};

/// The command as it stands, except that it stays with the window it is sent to: its parents and
/// the frame have had it already.
class CommandForFocus : public qzCommandEvent {
public:
    explicit CommandForFocus(const qzCommandEvent& command) : qzCommandEvent(command) {
        SetCommandEvent(false);
    }
    qzEvent* Clone() const override { return new CommandForFocus(*this); }
};

} // namespace

bool qz::IsStandardEditCommand(int id) {
    return std::find(std::begin(kEditCommands), std::end(kEditCommands), id) !=
           std::end(kEditCommands);
}

bool qz::OfferEditCommandToFocus(qzWindow& within, const qzCommandEvent& command) {
    if (!IsStandardEditCommand(command.GetId()))
        return false;
    qzWindow* const focus = qzFindFocusDescendant(&within);
    if (!focus || focus == &within)
        return false;
    CommandForFocus event(command);
    return focus->GetEventHandler()->ProcessEvent(event);
}
