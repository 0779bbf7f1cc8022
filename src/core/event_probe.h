// Asking the handlers of an event whether one would take it, without running any of them.
#pragma once

class qzEvent;
class qzEvtHandler;

namespace qz {

/// Whether `handler`, offered the event, would give it to a function of some table on its way:
/// its own, those of the handlers after it, of its parents (command events) and the
/// application's, or those that its ProcessEvent() passes it to. None of the functions runs, and a
/// function that would skip the event counts as taking it. On its way the event has a type that
/// no handler knows, so a ProcessEvent() of the program's that acts on one type of event passes it
/// by; the application's FilterEvent() is not asked. For the main thread: one event at a time.
bool WouldProcess(qzEvtHandler& handler, qzEvent& event);

} // namespace qz
