#pragma once

#include <qz/core/event.h>

/// The entries of a QZ_EVENT_TABLE that send every kind of mouse event to one handler.
#define QZ_ON_MOUSE_EVENTS(handler)                                                                \
    qzOn(qzEVT_LEFT_DOWN, handler), qzOn(qzEVT_LEFT_UP, handler),                                  \
        qzOn(qzEVT_MIDDLE_DOWN, handler), qzOn(qzEVT_MIDDLE_UP, handler),                          \
        qzOn(qzEVT_RIGHT_DOWN, handler), qzOn(qzEVT_RIGHT_UP, handler),                            \
        qzOn(qzEVT_MOTION, handler), qzOn(qzEVT_LEFT_DCLICK, handler),                             \
        qzOn(qzEVT_MIDDLE_DCLICK, handler), qzOn(qzEVT_RIGHT_DCLICK, handler),                     \
        qzOn(qzEVT_ENTER_WINDOW, handler), qzOn(qzEVT_LEAVE_WINDOW, handler),                      \
        qzOn(qzEVT_MOUSEWHEEL, handler)
