// Pages of memory for the many small objects of one parse: word cells, containers and tags.
#pragma once

#include <qz/core/defs.h>
#include <qz/win32.h>

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

namespace qz {

/// The pages of a block, the allocation granularity of Windows.
constexpr std::size_t kObjectBlockSize = 0x10000;
/// The most blocks, 64 MiB, that a page that replaces another may take over from it.
constexpr std::size_t kMostKeptBlocks = 1024;

/// Committed pages of kObjectBlockSize bytes, kept ones first; null when there is no memory.
void* AllocateBlockPages();
/// Keeps the pages for another block when `keep`, a KeptBlocks lives and there is room; else gives
/// them back.
void FreeBlockPages(void* pages, bool keep);

/// Memory for the large arrays of one parse, such as its tables of words. An array of a block or
/// more has pages of its own, which go back to Windows when it is freed: the heap would keep them
/// after the parse, in the private memory of the page that it made. Smaller ones come from the
/// heap. Fails as the standard allocator does.
template <typename T>
class PageAllocator {
public:
    using value_type = T;

    PageAllocator() = default;
    template <typename U>
    PageAllocator(const PageAllocator<U>&) {}

    T* allocate(std::size_t count) {
        if (!HasPagesOfItsOwn(count))
            return std::allocator<T>().allocate(count);
        void* const pages =
            ::VirtualAlloc(nullptr, count * sizeof(T), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!pages)
            throw std::bad_alloc();
        return static_cast<T*>(pages);
    }

    void deallocate(T* array, std::size_t count) {
        if (HasPagesOfItsOwn(count))
            ::VirtualFree(array, 0, MEM_RELEASE);
        else
            std::allocator<T>().deallocate(array, count);
    }

    bool operator==(const PageAllocator&) const { return true; }
    bool operator!=(const PageAllocator&) const { return false; }

private:
    static bool HasPagesOfItsOwn(std::size_t count) {
        return count >= kObjectBlockSize / sizeof(T);
    }
};

/// While one lives, the blocks of cells that are let go are kept for the cells made next, so that a
/// page that replaces another takes over its pages instead of having Windows make fresh ones, which
/// costs a fifth of its loading. When the last goes, what no page took goes back to Windows: a
/// process that shows a small page after a large one, or none, keeps nothing of the large one.
class KeptBlocks {
public:
    KeptBlocks();
    KeptBlocks(const KeptBlocks&) = delete;
    KeptBlocks& operator=(const KeptBlocks&) = delete;
    ~KeptBlocks();
};

/// Room for many objects of one class, in pages of its own. Windows aligns those to the size of a
/// block, so an object needs no pointer to find its block. The pages are let go when their maker
/// and all their objects have let go, so what a page leaves behind is at most what is kept.
template <typename T, bool kKept>
class ObjectBlock {
public:
    /// Null when there is no memory.
    static ObjectBlock* Create() {
        static_assert(sizeof(ObjectBlock) <= kSize);
        void* const pages = AllocateBlockPages();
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
            FreeBlockPages(this, kKept);
    }

private:
    static constexpr qzUIntPtr kSize = kObjectBlockSize;

    std::size_t m_used = 0;
    int m_users = 1;
    alignas(T) char m_slots[kSize / sizeof(T) - 1][sizeof(T)];
};

/// Makes objects of a class whose operator delete calls Free(), one block after another. With
/// `kKept`, the blocks may go to the next page's objects (see KeptBlocks).
template <typename T, bool kKept>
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
            m_block = ObjectBlock<T, kKept>::Create();
        if (!m_block)
            return nullptr;
        return ::new (m_block->TakeSlot()) T(std::forward<Arguments>(arguments)...);
    }

    static void Free(void* object) { ObjectBlock<T, kKept>::Of(object)->Release(); }

private:
    ObjectBlock<T, kKept>* m_block = nullptr;
};

} // namespace qz
