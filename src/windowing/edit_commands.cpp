// An Edit menu's commands reach the control that edits, once the program has passed them by.
#include "windowing/edit_commands.h"

#include "core/event_probe.h"

#include <qz/windowing/events.h>

#include <algorithm>
#include <iterator>

namespace {

constexpr int kEditCommands[] = {qzID_UNDO,  qzID_REDO,  qzID_CUT,       qzID_COPY,
                                 qzID_PASTE, qzID_CLEAR, qzID_SELECT_ALL};

/// The event as it stands, except that it stays with the window it is sent to: its parents and
/// the frame have had it already.
template <typename Event>
class ForFocus : public Event {
public:
    explicit ForFocus(const Event& event) : Event(event) { this->SetCommandEvent(false); }
    qzEvent* Clone() const override { return new ForFocus(*this); }
};

qzWindow* FocusFor(qzWindow& within, int id) {
    if (!qz::IsStandardEditCommand(id))
        return nullptr;
    qzWindow* const focus = qzFindFocusDescendant(&within);
    return focus != &within ? focus : nullptr;
}

} // namespace

bool qz::IsStandardEditCommand(int id) {
    return std::find(std::begin(kEditCommands), std::end(kEditCommands), id) !=
           std::end(kEditCommands);
}

bool qz::OfferEditCommandToFocus(qzWindow& within, const qzCommandEvent& command) {
    qzWindow* const focus = FocusFor(within, command.GetId());
    ForFocus<qzCommandEvent> event(command);
    return focus && focus->GetEventHandler()->ProcessEvent(event);
}

bool qz::OfferEditUpdateToFocus(qzWindow& within, qzUpdateUIEvent& update) {
    qzWindow* const focus = FocusFor(within, update.GetId());
    ForFocus<qzUpdateUIEvent> event(update);
    if (!focus || !focus->GetEventHandler()->ProcessEvent(event))
        return false;
    if (event.GetSetEnabled())
        update.Enable(event.GetEnabled());
    if (event.GetSetChecked())
        update.Check(event.GetChecked());
    if (event.GetSetText())
        update.SetText(event.GetText());
    return true;
}

bool qz::EditCommandWouldRun(qzWindow& sender, qzWindow& within, int id) {
    qzCommandEvent command(qzEVT_COMMAND_MENU_SELECTED, id);
    command.SetEventObject(&sender);
    if (qz::WouldProcess(*sender.GetEventHandler(), command))
        return true;
    qzWindow* const focus = FocusFor(within, id);
    ForFocus<qzCommandEvent> offered(command);
    return focus && qz::WouldProcess(*focus->GetEventHandler(), offered);
}
