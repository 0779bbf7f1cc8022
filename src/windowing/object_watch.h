#pragma once

namespace qz {

/// The untyped part of ObjectWatch: one list of every watch, on the main thread. Watches live on
/// the stack for the length of one call, so the list stays short.
class ObjectWatchBase {
public:
    ObjectWatchBase(const ObjectWatchBase&) = delete;
    ObjectWatchBase& operator=(const ObjectWatchBase&) = delete;

protected:
    explicit ObjectWatchBase(const void* object) : m_object(object), m_next(s_first) {
        s_first = this;
    }
    ~ObjectWatchBase() {
        ObjectWatchBase** link = &s_first;
        while (*link != this)
            link = &(*link)->m_next;
        *link = m_next;
    }

    static void Forget(const void* object) {
        for (ObjectWatchBase* watch = s_first; watch; watch = watch->m_next)
            if (watch->m_object == object)
                watch->m_object = nullptr;
    }

    const void* m_object;

private:
    static inline ObjectWatchBase* s_first = nullptr;
    ObjectWatchBase* m_next;
};

/// What WindowWatch is for windows, for the other objects that a handler may delete while the code
/// that sent it an event still holds them: a menu being walked, a print preview, a modal mode.
/// The object's destructor calls Forget(this), and every watch on it becomes null.
template <class T>
class ObjectWatch : private ObjectWatchBase {
public:
    explicit ObjectWatch(T* object) : ObjectWatchBase(object) {}

    explicit operator bool() const { return m_object != nullptr; }
    T* Get() const { return static_cast<T*>(const_cast<void*>(m_object)); }
    T* operator->() const { return Get(); }

    static void Forget(const T* object) { ObjectWatchBase::Forget(object); }
};

} // namespace qz
