/*
 * Manages one heap block of equally sized items, whose size the caller passes with each call.
 * Items are moved and copied as raw bytes, so no constructor or destructor runs here. Changes of
 * size go through SetCapacity, which leaves the old block and capacity in place when it fails.
 * OpenGap makes room through GrowBlock before it shifts the tail, while CloseGap keeps the room it
 * frees until ShrinkBlock gives it up.
 */
#include <qz/core/array.h>

#include "core/checked_size.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr unsigned kMinStep = 16;
constexpr unsigned kMaxStep = 4096;

// From empty the capacity goes 0, 16, 24, 36, and from 8192 on it rises by 4096 at a time.
unsigned GrowthStep(unsigned capacity) {
    return capacity < kMinStep ? kMinStep : std::min(capacity / 2, kMaxStep);
}

qzUint64 RoundUpToPowerOfTwo(qzUint64 number) {
    qzUint64 power = 1;
    while (power < number)
        power *= 2;
    return power;
}

char* ItemAt(void* items, unsigned index, size_t itemSize) {
    return static_cast<char*>(items) + index * itemSize;
}

} // namespace

bool qzArrayStorage::SetCapacity(qzUint64 capacity, size_t itemSize) {
    const auto size =
        qz::CheckedProduct({static_cast<qzInt64>(capacity), static_cast<qzInt64>(itemSize)});
    void* const items = size ? std::realloc(m_items, *size) : nullptr;
    if (!items)
        return false;
    m_items = items;
    m_capacity = capacity;
    return true;
}

void qzArrayStorage::FreeBlock() {
    std::free(m_items);
    m_items = nullptr;
    m_capacity = m_count = 0;
}

void qzArrayStorage::SwapBlock(qzArrayStorage& other) {
    std::swap(m_capacity, other.m_capacity);
    std::swap(m_count, other.m_count);
    std::swap(m_items, other.m_items);
}

void qzArrayStorage::CopyBlock(const qzArrayStorage& other, size_t itemSize) {
    if (other.IsEmpty() || !SetCapacity(other.m_count, itemSize))
        return;
    m_count = other.m_count;
    std::memcpy(m_items, other.m_items, m_count * itemSize);
}

void qzArrayStorage::AllocBlock(unsigned capacity, size_t itemSize) {
    m_count = 0;
    if (capacity > m_capacity) {
        // The old items are dropped anyway, and freeing them first spares realloc from copying
        // them.
        FreeBlock();
        SetCapacity(capacity, itemSize);
    }
}

void qzArrayStorage::ShrinkBlock(size_t itemSize) {
    // An empty array is freed here because realloc to size 0 may free the block and return null,
    // which SetCapacity takes for a failure.
    if (IsEmpty())
        FreeBlock();
    else if (m_count < m_capacity)
        SetCapacity(m_count, itemSize);
}

bool qzArrayStorage::GrowBlock(unsigned extra, size_t itemSize, bool whenFull) {
    if (extra <= m_capacity - m_count && !(whenFull && m_count == m_capacity))
        return true;
    const unsigned step = std::max(GrowthStep(m_capacity), extra);
    const qzUint64 capacity = qzUint64{m_capacity} + step;

    // In steps of kMaxStep a large array would be copied over and over. Its block doubles
    // instead, so most of these steps ask the heap for the size that the block already has.
    if (step == kMaxStep && SetCapacity(RoundUpToPowerOfTwo(capacity), itemSize)) {
        // Records less than the block holds: from 8192 the capacity becomes 12288 in a block for
        // 16384, so the next step to 16384 needs no larger one.
        m_capacity = capacity;
        return true;
    }
    return SetCapacity(capacity, itemSize);
}

bool qzArrayStorage::OpenGap(unsigned index, unsigned count, size_t itemSize) {
    if (index > m_count || count == 0 || !GrowBlock(count, itemSize))
        return false;
    std::memmove(ItemAt(m_items, index + count, itemSize), ItemAt(m_items, index, itemSize),
                 (m_count - index) * itemSize);
    // Counted only after the move, whose length comes from the old count. With 5 items, a gap of 2
    // at index 1 moves 4 items from 1 to 3.
    m_count += count;
    return true;
}

void qzArrayStorage::CloseGap(unsigned index, unsigned count, size_t itemSize) {
    if (!HasRange(index, count))
        return;
    // Lowered first, so that the count less the index is the length of the tail behind the gap.
    m_count -= count;
    std::memmove(ItemAt(m_items, index, itemSize), ItemAt(m_items, index + count, itemSize),
                 (m_count - index) * itemSize);
}

// qsort_s carries the comparison along, so sorts need no shared state and may nest.
void qzArrayStorage::SortBlock(SortThunk compare, void* context, size_t itemSize) {
    if (m_count > 1)
        qsort_s(m_items, m_count, itemSize, compare, context);
}
