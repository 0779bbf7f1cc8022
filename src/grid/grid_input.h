/*
 * Packs an input event's modifier keys into the key state that grid events carry.
 */
#pragma once

#include <qz/grid/grid_events.h>
#include <qz/windowing/events.h>

namespace qz {

inline qzGridKeyState KeysOf(const qzInputState& event) {
    return {event.ControlDown(), event.ShiftDown(), event.AltDown(), event.MetaDown()};
}

} // namespace qz
