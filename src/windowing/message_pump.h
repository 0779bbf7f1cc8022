// What the main loop and qzEventLoop have in common.
#pragma once

#include <qz/system/thread.h>
#include <qz/win32.h>

#include <deque>
#include <optional>

class qzWindow;

namespace qz {

/// Keeps idle processing from being entered again. A modal loop lifts it for as long as it runs.
inline bool inIdleProcessing = false;

/// The code of a quit message that a loop of the program's own took before the main loop ran.
inline std::optional<int> quitBeforeMainLoop;

/// Set when the program's last top-level window went while the program was not (yet) to end with
/// its last window.
inline bool lastWindowWentUnheeded = false;

/// The task-bar icons that exist: through them a program without a window still hears the user.
inline int taskBarIcons = 0;

/// Fetches the thread's messages, and holds them back while a worker thread has the GUI lock.
class MessagePump {
public:
    enum class Result { Handled, Quit, Failed };

    bool HasMessage() const { return CanReplay() || IsMessageQueued(); }

    /// Waits for one message, which it leaves in `fetched`, and passes first those held back and
    /// then that one to `handle`. A loop nested in `handle` carries on where this one stands.
    template <typename Handle>
    Result Pump(MSG& fetched, Handle handle) {
        if (!CanReplay() || IsMessageQueued()) {
            const BOOL result = ::GetMessageA(&fetched, nullptr, 0, 0);
            if (result == 0 || result == -1)
                return result == 0 ? Result::Quit : Result::Failed;
            Save(fetched);
        }
        while (CanReplay()) {
            MSG message = m_saved.front();
            m_saved.pop_front();
            handle(&message);
        }
        return Result::Handled;
    }

private:
    static bool IsMessageQueued();
    bool CanReplay() const { return !m_saved.empty() && qzGuiOwnedByMainThread(); }
    void Save(const MSG& message);

    std::deque<MSG> m_saved;
};

/// Lets the window's tooltip, if it has one, see a mouse move.
void RelayToToolTip(const qzWindow& window, MSG* message);

/// Offers a message to the accelerators of a window and its ancestors. True if it was consumed.
bool OfferToAccelerators(qzWindow* first, MSG* message, bool stopAtTopLevel);
/// The same for dialog navigation, up to the root.
bool OfferToNavigation(qzWindow* first, MSG* message);

void TranslateAndDispatch(const MSG* message);

} // namespace qz
