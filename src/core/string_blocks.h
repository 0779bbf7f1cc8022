// The heap blocks that hold the buffers of strings.
#pragma once

#include <cstddef>

namespace qz {

/// A block of at least `size` bytes, or null.
void* AllocateStringBlock(size_t size);

/// The block of `size` bytes, as it was last asked for, made `newSize` bytes long with the first
/// bytes kept, as realloc() does; null, with the block untouched, when memory runs out.
void* ResizeStringBlock(void* block, size_t size, size_t newSize);

/// Gives back a block of `size` bytes, as it was last asked for.
void FreeStringBlock(void* block, size_t size);

/// Called as the library starts, before which strings come from the heap alone.
void OpenStringBlocks();

/// Frees the blocks that the calling thread keeps, as it ends.
void ReleaseThreadStringBlocks();

/// Stops keeping blocks, as the library stops. Unless the whole process ends, frees the blocks
/// that every thread keeps, also those of threads that outlive the library.
void CloseStringBlocks(bool processEnds);

} // namespace qz
