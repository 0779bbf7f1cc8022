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

// A thread finds its blocks through a TLS slot, which is read straight from the thread's
// environment block, and has them freed when it ends through an FLS slot, whose callback runs then.
// Both close when the library is unloaded or the process ends; strings released after that go
// straight back to the heap.
DWORD tlsSlot = TLS_OUT_OF_INDEXES;
DWORD flsSlot = FLS_OUT_OF_INDEXES;
bool slotsClosed = false;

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

void WINAPI ReleaseThreadBlocks(void* data) {
    auto* const blocks = static_cast<ThreadBlocks*>(data);
    // Other code that runs while the thread ends may still release strings.
    if (ReadSlot() == blocks)
        ::TlsSetValue(tlsSlot, nullptr);
    for (size_t sizeClass = 0; sizeClass < kSizeClasses; ++sizeClass) {
        for (FreedBlock* block = blocks->first[sizeClass]; block;) {
            FreedBlock* const next = block->next;
            std::free(block);
            block = next;
        }
    }
    std::free(blocks);
}

void CloseSlots() {
    slotsClosed = true;
    if (flsSlot != FLS_OUT_OF_INDEXES)
        ::FlsFree(flsSlot); // releases the blocks of every thread
    if (tlsSlot != TLS_OUT_OF_INDEXES)
        ::TlsFree(tlsSlot);
}

bool OpenSlots() {
    tlsSlot = ::TlsAlloc();
    flsSlot = ::FlsAlloc(ReleaseThreadBlocks);
    std::atexit(CloseSlots);
    return tlsSlot != TLS_OUT_OF_INDEXES && flsSlot != FLS_OUT_OF_INDEXES;
}

/// This thread's blocks, made when `make` is set; null when there are none.
ThreadBlocks* CurrentBlocks(bool make) {
    static const bool opened = OpenSlots();
    if (!opened || slotsClosed)
        return nullptr;
    ThreadBlocks* blocks = ReadSlot();
    if (blocks || !make)
        return blocks;
    const DWORD lastError = ::GetLastError();
    blocks = static_cast<ThreadBlocks*>(std::calloc(1, sizeof(ThreadBlocks)));
    if (blocks && !(::FlsSetValue(flsSlot, blocks) && ::TlsSetValue(tlsSlot, blocks))) {
        ::FlsSetValue(flsSlot, nullptr);
        std::free(blocks);
        blocks = nullptr;
    }
    ::SetLastError(lastError);
    return blocks;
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

} // namespace qz
