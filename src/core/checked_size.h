// Arithmetic and allocation for sizes that come from outside.
#pragma once

#include <qz/core/defs.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>

namespace qz {

/// No block is larger than this on either width, so that both accept the same input.
constexpr qzInt64 kMaxBlockSize = 0x7FFFFFFF;

/// The product, or nothing when a factor is negative or the result exceeds kMaxBlockSize.
inline std::optional<size_t> CheckedProduct(std::initializer_list<qzInt64> factors) {
    qzInt64 product = 1;
    for (const qzInt64 factor : factors) {
        if (factor < 0 || __builtin_mul_overflow(product, factor, &product) ||
            product > kMaxBlockSize)
            return std::nullopt;
    }
    return static_cast<size_t>(product);
}

/// The sum, or nothing when a term is negative or the result exceeds kMaxBlockSize.
inline std::optional<size_t> CheckedSum(std::initializer_list<qzInt64> terms) {
    qzInt64 sum = 0;
    for (const qzInt64 term : terms) {
        if (term < 0 || term > kMaxBlockSize - sum)
            return std::nullopt;
        sum += term;
    }
    return static_cast<size_t>(sum);
}

struct FreeBlock {
    void operator()(void* block) const { std::free(block); }
};

/// An array of plain values from the C heap.
template <typename T = qzUint8>
using Block = std::unique_ptr<T[], FreeBlock>;

/// A zero-filled array; null when the count is out of range or memory is short.
template <typename T = qzUint8>
Block<T> TryAllocate(qzInt64 count) {
    const auto size = CheckedProduct({count, sizeof(T)});
    return Block<T>(size ? static_cast<T*>(std::calloc(*size ? *size : 1, 1)) : nullptr);
}

} // namespace qz
