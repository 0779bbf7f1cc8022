// Strings come and go in great numbers, and under some heaps a malloc() and its free() cost more
// than formatting a line. So each thread keeps a few freed blocks of every small size and hands
// them out again. A small block is allocated at its size rounded up to the granularity, which
// lets any block of a size class serve every request of that class.
#include "core/string_blocks.h"

#include <qz/win32.h>

#include <winternl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

constexpr size_t kGranularity = 16;
#ifdef QZ_CHECKED
// The guard-page heap of the checked build finds a block used after free() only if it is freed.
constexpr size_t kSizeClasses = 0;
#else
constexpr size_t kSizeClasses = 16;
#endif
constexpr size_t kLargestKept = kSizeClasses * kGranularity;
constexpr unsigned char kBlocksPerClass = 8;

// Growing a block of this size by realloc() costs more under some heaps than copying it.
constexpr size_t kCopiedWhenGrown = 512 * 1024;

struct FreedBlock {
    FreedBlock* next;
};

struct ThreadBlocks {
    FreedBlock* first[kSizeClasses + 1];
    unsigned char count[kSizeClasses + 1];
    ThreadBlocks* previous;
    ThreadBlocks* next;
};

bool IsKept(size_t size) {
    return size <= kLargestKept;
}

size_t ClassOf(size_t size) {
    return (size - 1) / kGranularity;
}

size_t RoundedSize(size_t size) {
    return IsKept(size) ? (ClassOf(size) + 1) * kGranularity : size;
}

// A thread finds its blocks through a TLS slot, read straight from the thread's environment block.
// Strings made before the library has started, or after it has stopped, come from the heap and go
// straight back to it.
DWORD tlsSlot = TLS_OUT_OF_INDEXES;

// Every thread's set, so that a library unloaded by FreeLibrary() frees those of the threads that
// outlive it. Only making a set and ending a thread take the lock.
SRWLOCK everySetLock = SRWLOCK_INIT;
ThreadBlocks* everySet = nullptr;

void Enlist(ThreadBlocks* blocks) {
    ::AcquireSRWLockExclusive(&everySetLock);
    blocks->next = everySet;
    if (everySet)
        everySet->previous = blocks;
    everySet = blocks;
    ::ReleaseSRWLockExclusive(&everySetLock);
}

void Unlist(ThreadBlocks* blocks) {
    ::AcquireSRWLockExclusive(&everySetLock);
    (blocks->previous ? blocks->previous->next : everySet) = blocks->next;
    if (blocks->next)
        blocks->next->previous = blocks->previous;
    ::ReleaseSRWLockExclusive(&everySetLock);
}

// What a thread that has ended holds: nothing to hand out and no room, so that strings which other
// code releases afterwards on the thread go back to the heap. Never written.
ThreadBlocks endedThread = [] {
    ThreadBlocks blocks = {};
    std::fill(std::begin(blocks.count), std::end(blocks.count), kBlocksPerClass);
    return blocks;
}();

/// Leaves the thread's last error as it was, which a program may not yet have read.
ThreadBlocks* ReadSlot() {
    if (tlsSlot < TLS_MINIMUM_AVAILABLE) {
// The compiler takes the read of the segment register for an access to an empty array.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
        return static_cast<ThreadBlocks*>(NtCurrentTeb()->TlsSlots[tlsSlot]);
#pragma GCC diagnostic pop
    }
    const DWORD lastError = ::GetLastError();
    auto* const blocks = static_cast<ThreadBlocks*>(::TlsGetValue(tlsSlot));
    ::SetLastError(lastError);
    return blocks;
}

/// This thread's blocks, made when `make` is set; null when there are none.
ThreadBlocks* CurrentBlocks(bool make) {
    if (tlsSlot == TLS_OUT_OF_INDEXES)
        return nullptr;
    ThreadBlocks* blocks = ReadSlot();
    if (blocks || !make)
        return blocks;
    const DWORD lastError = ::GetLastError();
    blocks = static_cast<ThreadBlocks*>(std::calloc(1, sizeof(ThreadBlocks)));
    if (blocks && !::TlsSetValue(tlsSlot, blocks)) {
        std::free(blocks);
        blocks = nullptr;
    }
    if (blocks)
        Enlist(blocks);
    ::SetLastError(lastError);
    return blocks;
}

void FreeSet(ThreadBlocks* blocks) {
    for (size_t sizeClass = 0; sizeClass < kSizeClasses; ++sizeClass) {
        for (FreedBlock* block = blocks->first[sizeClass]; block;) {
            FreedBlock* const next = block->next;
            std::free(block);
            block = next;
        }
    }
    std::free(blocks);
}

void ReleaseBlocks(ThreadBlocks* blocks) {
    if (!blocks || blocks == &endedThread)
        return;
    Unlist(blocks);
    FreeSet(blocks);
}

} // namespace

namespace qz {

void* AllocateStringBlock(size_t size) {
    if (IsKept(size)) {
        if (ThreadBlocks* const blocks = CurrentBlocks(false)) {
            const size_t sizeClass = ClassOf(size);
            if (FreedBlock* const block = blocks->first[sizeClass]) {
                blocks->first[sizeClass] = block->next;
                --blocks->count[sizeClass];
                return block;
            }
        }
    }
    return std::malloc(RoundedSize(size));
}

void* ResizeStringBlock(void* block, size_t size, size_t newSize) {
    if (IsKept(size) && IsKept(newSize) && ClassOf(size) == ClassOf(newSize))
        return block;
    if (newSize > size && (IsKept(newSize) || size >= kCopiedWhenGrown)) {
        void* const grown = AllocateStringBlock(newSize);
        if (!grown)
            return nullptr;
        std::memcpy(grown, block, size);
        FreeStringBlock(block, size);
        return grown;
    }
    return std::realloc(block, RoundedSize(newSize));
}

void FreeStringBlock(void* block, size_t size) {
    if (IsKept(size)) {
        if (ThreadBlocks* const blocks = CurrentBlocks(true)) {
            const size_t sizeClass = ClassOf(size);
            if (blocks->count[sizeClass] < kBlocksPerClass) {
                auto* const freed = static_cast<FreedBlock*>(block);
                freed->next = blocks->first[sizeClass];
                blocks->first[sizeClass] = freed;
                ++blocks->count[sizeClass];
                return;
            }
        }
    }
    std::free(block);
}

void OpenStringBlocks() {
    tlsSlot = ::TlsAlloc();
}

void ReleaseThreadStringBlocks() {
    if (tlsSlot == TLS_OUT_OF_INDEXES)
        return;
    ReleaseBlocks(ReadSlot());
    ::TlsSetValue(tlsSlot, &endedThread);
}

void CloseStringBlocks(bool processEnds) {
    if (tlsSlot == TLS_OUT_OF_INDEXES)
        return;
    const DWORD slot = std::exchange(tlsSlot, TLS_OUT_OF_INDEXES);
    // The other threads have been stopped wherever they were, perhaps in the middle of changing
    // their own set, and the process's memory goes with it.
    if (processEnds)
        return;
    ::AcquireSRWLockExclusive(&everySetLock);
    while (ThreadBlocks* const blocks = everySet) {
        everySet = blocks->next;
        FreeSet(blocks);
    }
    ::ReleaseSRWLockExclusive(&everySetLock);
    ::TlsFree(slot);
}

} // namespace qz
