// The command events that reach a frame, in a form that is easy to compare.
#pragma once

#include "support/window_fixture.h"

#include <qz/controls/text_events.h>

#include <string>
#include <tuple>
#include <vector>

namespace qz::test {

/// The type, the id, the integer and the string.
using Command = std::tuple<qzEventType, int, int, std::string>;
using Commands = std::vector<Command>;

class CommandLog : public EventRecorder {
public:
    using EventRecorder::EventRecorder;

    Commands Take() {
        Commands commands;
        for (size_t i = 0; i < Count(); ++i) {
            const auto& event = At<qzCommandEvent>(i);
            commands.emplace_back(event.GetEventType(), event.GetId(), event.GetInt(),
                                  event.GetString().c_str());
        }
        Clear();
        return commands;
    }
};

inline Commands One(qzEventType type, int id, int value, const char* text = "") {
    return {{type, id, value, text}};
}

} // namespace qz::test
