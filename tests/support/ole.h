// Talking to data objects as another program would.
#pragma once

#include <qz/windowing/data_object.h>

#include "windowing/com_object.h"

#include <cstring>
#include <string>

namespace qz::test {

inline FORMATETC Request(unsigned format, DWORD media = TYMED_HGLOBAL) {
    return {static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, media};
}

// The caller owns the block. A movable block of size 0 cannot be locked, so for empty bytes the
// copy is skipped.
inline HGLOBAL MakeBlock(const std::string& bytes) {
    const HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (const GlobalLocked<> contents(block); contents)
        std::memcpy(contents.Get(), bytes.data(), bytes.size());
    return block;
}

inline std::string BlockBytes(HGLOBAL block) {
    const GlobalLocked<char> contents(block);
    return std::string(contents.Get(), contents.Get() + contents.GetSize());
}

inline HRESULT GiveBlock(qzDataObject& target, unsigned format, const std::string& bytes) {
    const UniqueGlobal block(MakeBlock(bytes));
    FORMATETC request = Request(format);
    STGMEDIUM medium = {TYMED_HGLOBAL, {}, nullptr};
    medium.hGlobal = block;
    // FALSE leaves the block with the caller, so UniqueGlobal frees it on return, and the target
    // has to copy what it wants to keep.
    return target.GetInterface()->SetData(&request, &medium, FALSE);
}

/// Empty if the object refuses.
inline std::string TakeBlock(const qzDataObject& source, unsigned format) {
    FORMATETC request = Request(format);
    // Zeroed, so that after a refusal hGlobal is null and ReleaseStgMedium finds TYMED_NULL, with
    // nothing to free.
    STGMEDIUM medium = {};
    source.GetInterface()->GetData(&request, &medium);
    // The bytes are copied before the release, which may free the block.
    const std::string bytes = BlockBytes(medium.hGlobal);
    ::ReleaseStgMedium(&medium);
    return bytes;
}

} // namespace qz::test
