// Owners for the counted references of attributes, renderers and editors.
#pragma once

#include <memory>

namespace qz {

struct ReleaseReference {
    template <typename T>
    void operator()(T* object) const {
        object->Release();
    }
};

template <typename T>
using Counted = std::unique_ptr<T, ReleaseReference>;

/// Takes over a reference, such as the one that a getter returns.
template <typename T>
Counted<T> Adopt(T* object) {
    return Counted<T>(object);
}

/// Adds a reference, unless `object` is null.
template <typename T>
T* Share(T* object) {
    if (object)
        object->AddRef();
    return object;
}

} // namespace qz
