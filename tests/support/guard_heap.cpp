// The heap of the checked build. Each block ends at an inaccessible page and becomes inaccessible
// when freed, so that an overflow, a use after free and a double free stop the program at once.
// It is a DLL of its own because blocks cross between the library and the program.

#include "guard_heap.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kPageSize = 4096;
constexpr size_t kPageCount = size_t(1) << 21;
constexpr size_t kAlignment = 16;
constexpr size_t kLargestBlock = 256 * 1024;
// Each block takes two mappings, of which the kernel allows about 65,000.
constexpr size_t kMostLiveBlocks = 20000;
constexpr size_t kFullyGuardedBlocks = 10000;
constexpr size_t kSampleInterval = 61;
constexpr unsigned char kFiller = 0xCD;

// What is known of a page: free, the first of a block (the block's size plus one), or a later one.
constexpr std::uint32_t kFreePage = 0;
constexpr std::uint32_t kLaterPage = UINT32_MAX;

std::uint32_t pages[kPageCount];
unsigned char* arena;
size_t nextPage;
size_t liveBlocks;
size_t requests;
SRWLOCK heapLock = SRWLOCK_INIT;

struct Locked {
    Locked() { ::AcquireSRWLockExclusive(&heapLock); }
    ~Locked() { ::ReleaseSRWLockExclusive(&heapLock); }
};

[[noreturn]] void Stop(const char* fault) {
    std::fprintf(stderr, "guard heap: %s\n", fault);
    __builtin_trap();
}

size_t Padded(size_t size) {
    return (std::max<size_t>(size, 1) + kAlignment - 1) / kAlignment * kAlignment;
}

size_t PagesFor(size_t size) {
    return (Padded(size) + kPageSize - 1) / kPageSize;
}

unsigned char* BlockAt(size_t firstPage, size_t size) {
    return arena + (firstPage + PagesFor(size)) * kPageSize - Padded(size);
}

bool IsGuarded(const void* block) {
    return arena &&
           std::uintptr_t(block) - std::uintptr_t(arena) < std::uintptr_t(kPageCount * kPageSize);
}

/// Goes round the arena, so that a freed address stays inaccessible as long as possible.
size_t FindFreePages(size_t count) {
    for (size_t run = 0;;) {
        if (nextPage == kPageCount)
            nextPage = run = 0;
        run = pages[nextPage++] == kFreePage ? run + 1 : 0;
        if (run == count)
            return nextPage - count;
    }
}

void* AllocateGuarded(size_t size) {
    const Locked locked;
    const bool chosen = ++requests <= kFullyGuardedBlocks || requests % kSampleInterval == 0;
    if (!chosen || size > kLargestBlock || liveBlocks == kMostLiveBlocks)
        return nullptr;

    const DWORD lastError = ::GetLastError();
    if (!arena)
        arena = static_cast<unsigned char*>(
            ::VirtualAlloc(nullptr, kPageCount * kPageSize, MEM_RESERVE, PAGE_NOACCESS));
    const size_t count = PagesFor(size);
    const size_t first = FindFreePages(count + 1);
    const bool committed = arena && ::VirtualAlloc(arena + first * kPageSize, count * kPageSize,
                                                   MEM_COMMIT, PAGE_READWRITE);
    ::SetLastError(lastError);
    if (!committed)
        return nullptr;

    pages[first] = static_cast<std::uint32_t>(size + 1);
    std::fill_n(pages + first + 1, count, kLaterPage);
    ++liveBlocks;
    return std::memset(BlockAt(first, size), kFiller, Padded(size));
}

size_t FirstPageOf(const void* block) {
    return (static_cast<const unsigned char*>(block) - arena) / kPageSize;
}

size_t SizeOf(const void* block) {
    const size_t first = FirstPageOf(block);
    if (pages[first] == kFreePage)
        Stop("a block was freed twice");
    const size_t size = pages[first] - 1;
    if (pages[first] == kLaterPage || block != BlockAt(first, size))
        Stop("a pointer into the middle of a block was freed");
    return size;
}

void FreeGuarded(void* block) {
    const size_t size = SizeOf(block);
    const auto* bytes = static_cast<const unsigned char*>(block);
    if (std::any_of(bytes + size, bytes + Padded(size), [](auto byte) { return byte != kFiller; }))
        Stop("bytes just past the end of this block were overwritten");

    const Locked locked;
    const size_t first = FirstPageOf(block);
    ::VirtualFree(arena + first * kPageSize, PagesFor(size) * kPageSize, MEM_DECOMMIT);
    std::fill_n(pages + first, PagesFor(size) + 1, kFreePage);
    --liveBlocks;
}

} // namespace

extern "C" {

__declspec(dllexport) void RenewGuardHeap() {
    const Locked locked;
    requests = 0;
}

__declspec(dllexport) void* __wrap_malloc(size_t size) {
    void* block = AllocateGuarded(size);
    return block ? block : std::malloc(size);
}

__declspec(dllexport) void* __wrap_calloc(size_t count, size_t size) {
    size_t total;
    void* block = __builtin_mul_overflow(count, size, &total) ? nullptr : AllocateGuarded(total);
    return block ? std::memset(block, 0, total) : std::calloc(count, size);
}

__declspec(dllexport) void __wrap_free(void* block) {
    if (IsGuarded(block))
        FreeGuarded(block);
    else
        std::free(block);
}

__declspec(dllexport) void* __wrap_realloc(void* block, size_t size) {
    if (!block)
        return __wrap_malloc(size);
    if (!IsGuarded(block))
        return std::realloc(block, size);
    void* moved = __wrap_malloc(size);
    if (moved) {
        std::memcpy(moved, block, std::min(size, SizeOf(block)));
        FreeGuarded(block);
    }
    return moved;
}

} // extern "C"
