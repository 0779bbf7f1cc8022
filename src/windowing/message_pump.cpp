#include "windowing/message_pump.h"

#include <qz/windowing/tooltip.h>
#include <qz/windowing/window.h>

#include "windowing/window_watch.h"

namespace qz {

bool MessagePump::IsMessageQueued() {
    MSG message;
    return ::PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
}

void MessagePump::Save(const MSG& message) {
    if (!qzGuiOwnedByMainThread()) {
        // Windows repeats the request to paint until it is met.
        if (message.message == WM_PAINT)
            return;
        // A command could start anew what the program is just waiting to end.
        if (message.message == WM_COMMAND && qzIsWaitingForThread())
            return;
    }
    m_saved.push_back(message);
}

void RelayToToolTip(const qzWindow& window, MSG* message) {
    // Once some tip exists, it is to see the moves over windows without one, which it then hides,
    // and over a disabled window, of which its parent gets them.
    if (message->message == WM_MOUSEMOVE && (window.GetToolTip() || qzToolTip::ms_hwndTT))
        qzToolTip::RelayEvent(message);
}

bool OfferToAccelerators(qzWindow* first, MSG* message, bool stopAtTopLevel) {
    for (qzWindow* window = first; window; window = window->GetParent()) {
        if (window->MSWTranslateMessage(message))
            return true;
        if (stopAtTopLevel && window->IsTopLevel())
            break;
    }
    return false;
}

bool OfferToNavigation(qzWindow* first, MSG* message) {
    for (qzWindow* window = first; window; window = window->GetParent()) {
        const WindowWatch alive(window);
        if (window->MSWProcessMessage(message) || !alive)
            return true;
    }
    return false;
}

void TranslateAndDispatch(const MSG* message) {
    ::TranslateMessage(message);
    ::DispatchMessageA(message);
}

} // namespace qz
