// Implementing and holding COM interfaces.
#pragma once

#include "core/handles.h"

#include <ole2.h>

namespace qz {

namespace detail {
inline void FreeInterface(IUnknown* object) {
    object->Release();
}
} // namespace detail

/// Owns one reference.
template <typename Interface>
class ComPtr : public Unique<Interface*, detail::FreeInterface> {
public:
    using Unique<Interface*, detail::FreeInterface>::Unique;

    Interface* operator->() const { return this->Get(); }
};

/// Adds a reference for the caller.
template <typename Object>
Object* WithReference(Object* object) {
    if (object)
        object->AddRef();
    return object;
}

/// IUnknown for an object with one interface. It begins with no reference, and deletes itself
/// when the last is released.
template <typename Interface>
class ComObject : public Interface {
public:
    ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;

    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        if (!object)
            return E_POINTER;
        const bool known = id == IID_IUnknown || id == __uuidof(Interface);
        *object = known ? WithReference<Interface>(this) : nullptr;
        return known ? S_OK : E_NOINTERFACE;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }

    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --m_references;
        if (left == 0)
            Delete();
        return left;
    }

protected:
    virtual ~ComObject() = default;

private:
    /// Out of line, or the compiler takes every use after a Release() for a use after deletion.
    [[gnu::noinline]] void Delete() { delete this; }

    ULONG m_references = 0;
};

} // namespace qz
