// Pages of memory for the many small objects of one parse: word cells, containers and tags.
#pragma once

#include <qz/win32.h>

#include <cstddef>
#include <new>
#include <utility>

namespace qz {

/// Room for many objects of one class, in pages of its own. Windows aligns those to the size of a
/// block, so an object needs no pointer to find its block. The pages go back to Windows when their
/// maker and all their objects have let go, so a page that is shown and then left leaves nothing
/// behind in the heap for the next one.
template <typename T>
class ObjectBlock {
public:
    /// Null when there is no memory.
    static ObjectBlock* Create() {
        static_assert(sizeof(ObjectBlock) <= kSize);
        void* const pages =
            ::VirtualAlloc(nullptr, kSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
        return pages ? new (pages) ObjectBlock : nullptr;
    }

    static ObjectBlock* Of(void* object) {
        return reinterpret_cast<ObjectBlock*>(reinterpret_cast<qzUIntPtr>(object) & ~(kSize - 1));
    }

    bool IsFull() const { return m_used == std::size(m_slots); }

    void* TakeSlot() {
        ++m_users;
        return m_slots[m_used++];
    }

    void Release() {
        if (--m_users == 0)
            ::VirtualFree(this, 0, MEM_RELEASE);
    }

private:
    /// The allocation granularity of Windows.
    static constexpr qzUIntPtr kSize = 0x10000;

    std::size_t m_used = 0;
    int m_users = 1;
    alignas(T) char m_slots[kSize / sizeof(T) - 1][sizeof(T)];
};

/// Makes objects of a class whose operator delete calls Free(), one block after another.
template <typename T>
class ObjectBlocks {
public:
    ObjectBlocks() = default;
    ObjectBlocks(const ObjectBlocks&) = delete;
    ObjectBlocks& operator=(const ObjectBlocks&) = delete;
    ~ObjectBlocks() { Reset(); }

    /// Lets the current block go when its objects do.
    void Reset() {
        if (m_block)
            std::exchange(m_block, nullptr)->Release();
    }

    /// Null when there is no memory for a block.
    template <typename... Arguments>
    T* Create(Arguments&&... arguments) {
        if (m_block && m_block->IsFull())
            Reset();
        if (!m_block)
            m_block = ObjectBlock<T>::Create();
        if (!m_block)
            return nullptr;
        return ::new (m_block->TakeSlot()) T(std::forward<Arguments>(arguments)...);
    }

    static void Free(void* object) { ObjectBlock<T>::Of(object)->Release(); }

private:
    ObjectBlock<T>* m_block = nullptr;
};

} // namespace qz
