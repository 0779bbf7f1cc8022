/*
 * Hands out 64 KiB blocks of pages and takes them back, by way of one pool that all threads share
 * under its lock. While a KeptBlocks lives, a freed block waits there if there is room, and the
 * next AllocateBlockPages() takes the latest one. Such pages still hold what was last written to
 * them, unlike fresh ones, which Windows fills with zeros.
 */
#include "html/object_blocks.h"

#include <qz/core/critical_section.h>

#include <vector>

namespace qz {
namespace {

struct BlockPool {
    qzCriticalSection lock;
    std::vector<void*> blocks;
    /// How many KeptBlocks live, on all threads.
    int keepers = 0;
};

// It outlives the library's clean-up, for cells that programs delete after it.
BlockPool& GetPool() {
    static auto* const pool = new BlockPool;
    return *pool;
}

} // namespace

void* AllocateBlockPages() {
    BlockPool& pool = GetPool();
    {
        const qzCriticalSectionLocker locked(pool.lock);
        if (!pool.blocks.empty()) {
            void* const pages = pool.blocks.back();
            pool.blocks.pop_back();
            return pages;
        }
    }
    return ::VirtualAlloc(nullptr, kObjectBlockSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void FreeBlockPages(void* pages, bool keep) {
    if (keep) {
        BlockPool& pool = GetPool();
        const qzCriticalSectionLocker locked(pool.lock);
        if (pool.keepers > 0 && pool.blocks.size() < kMostKeptBlocks) {
            pool.blocks.push_back(pages);
            return;
        }
    }
    ::VirtualFree(pages, 0, MEM_RELEASE);
}

KeptBlocks::KeptBlocks() {
    BlockPool& pool = GetPool();
    const qzCriticalSectionLocker locked(pool.lock);
    ++pool.keepers;
}

KeptBlocks::~KeptBlocks() {
    // The pool is emptied under the lock, but its pages go back to Windows after it, so that other
    // threads need not wait for that.
    std::vector<void*> unused;
    {
        BlockPool& pool = GetPool();
        const qzCriticalSectionLocker locked(pool.lock);
        if (--pool.keepers == 0)
            unused.swap(pool.blocks);
    }
    for (void* const pages : unused)
        ::VirtualFree(pages, 0, MEM_RELEASE);
}

} // namespace qz
