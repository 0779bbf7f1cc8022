// The look-ups that the registries of image handlers and GDI image handlers share.
#pragma once

#include <qz/core/list.h>
#include <qz/core/string.h>

#include <type_traits>

class qzImageHandler;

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

/// Image handlers know every usual extension of their format; the others have one.
template <typename Handler>
bool HasExtension(const Handler& handler, const qzString& extension) {
    if constexpr (std::is_base_of_v<qzImageHandler, Handler>)
        return handler.HasExtension(extension);
    else
        return handler.GetExtension().CmpNoCase(extension.c_str()) == 0;
}

inline auto WithExtension(const qzString& extension, long type) {
    return [&extension, type](const auto& handler) {
        return HasExtension(handler, extension) &&
               (type == kAnyHandlerType || handler.GetType() == type);
    };
}

} // namespace qz
