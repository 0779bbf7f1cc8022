// The look-ups that the registries of image handlers and GDI image handlers share.
#pragma once

#include <qz/core/list.h>
#include <qz/core/string.h>

namespace qz {

/// The first handler of the list that `matches`, or null.
template <typename Handler, typename Predicate>
Handler* FindInList(const qzList& handlers, Predicate matches) {
    for (qzObject* object : handlers) {
        if (matches(*static_cast<Handler*>(object)))
            return static_cast<Handler*>(object);
    }
    return nullptr;
}

inline auto Named(const qzString& name) {
    return [&name](const auto& handler) { return handler.GetName() == name; };
}

inline auto OfType(long type) {
    return [type](const auto& handler) { return handler.GetType() == type; };
}

constexpr long kAnyHandlerType = -1;

inline auto WithExtension(const qzString& extension, long type) {
    return [&extension, type](const auto& handler) {
        return handler.GetExtension() == extension &&
               (type == kAnyHandlerType || handler.GetType() == type);
    };
}

} // namespace qz
