// Owners of native resources.
#pragma once

#include <qz/win32.h>

#include <utility>

namespace qz {

/// Owns a handle and frees it with `Free`. Converts to the handle, so that it can be passed
/// straight to Windows.
template <typename Handle, auto Free>
class Unique {
public:
    Unique() = default;
    explicit Unique(Handle handle) : m_handle(handle) {}
    Unique(Unique&& other) noexcept : m_handle(other.Release()) {}
    Unique& operator=(Unique&& other) noexcept {
        Reset(other.Release());
        return *this;
    }
    ~Unique() { Reset(); }

    Handle Get() const { return m_handle; }
    operator Handle() const { return m_handle; }

    /// Gives the handle up without freeing it.
    Handle Release() { return std::exchange(m_handle, Handle()); }

    void Reset(Handle handle = Handle()) {
        const Handle old = std::exchange(m_handle, handle);
        if (old && old != handle)
            Free(old);
    }

    /// Frees the handle and gives the address at which a Windows function can store a new one.
    Handle* Receive() {
        Reset();
        return &m_handle;
    }

private:
    Handle m_handle = Handle();
};

namespace detail {
// The address of an imported function is no constant, so it cannot be a template argument.
inline void FreeKernelObject(HANDLE handle) {
    ::CloseHandle(handle);
}
inline void FreeSearch(HANDLE search) {
    ::FindClose(search);
}
inline void FreeGlobal(HGLOBAL block) {
    ::GlobalFree(block);
}
inline void FreeKey(HKEY key) {
    ::RegCloseKey(key);
}
inline void FreeDC(HDC dc) {
    ::DeleteDC(dc);
}
inline void FreeGdiObject(HGDIOBJ object) {
    ::DeleteObject(object);
}
inline void FreeIcon(HICON icon) {
    ::DestroyIcon(icon);
}
inline void FreeMenu(HMENU menu) {
    ::DestroyMenu(menu);
}
} // namespace detail

using UniqueHandle = Unique<HANDLE, detail::FreeKernelObject>;
using UniqueSearch = Unique<HANDLE, detail::FreeSearch>;
using UniqueGlobal = Unique<HGLOBAL, detail::FreeGlobal>;
using UniqueKey = Unique<HKEY, detail::FreeKey>;
using UniqueDC = Unique<HDC, detail::FreeDC>;
using UniqueBitmap = Unique<HBITMAP, detail::FreeGdiObject>;
using UniqueBrush = Unique<HBRUSH, detail::FreeGdiObject>;
using UniqueFont = Unique<HFONT, detail::FreeGdiObject>;
using UniquePalette = Unique<HPALETTE, detail::FreeGdiObject>;
using UniquePen = Unique<HPEN, detail::FreeGdiObject>;
using UniqueRegion = Unique<HRGN, detail::FreeGdiObject>;
using UniqueIcon = Unique<HICON, detail::FreeIcon>;
using UniqueMenu = Unique<HMENU, detail::FreeMenu>;

/// For the functions that report failure as INVALID_HANDLE_VALUE: an owner takes null for "none".
inline HANDLE NullIfInvalid(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

/// The context of a window's client area, borrowed for a scope.
class BorrowedDC {
public:
    explicit BorrowedDC(HWND window) : m_window(window), m_dc(::GetDC(window)) {}
    BorrowedDC(const BorrowedDC&) = delete;
    BorrowedDC& operator=(const BorrowedDC&) = delete;
    ~BorrowedDC() { ::ReleaseDC(m_window, m_dc); }

    operator HDC() const { return m_dc; }

private:
    HWND m_window;
    HDC m_dc;
};

class ScreenDC : public BorrowedDC {
public:
    ScreenDC() : BorrowedDC(nullptr) {}
};

/// Selects an object into a context and puts the old one back. A null object selects nothing.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object)
        : m_dc(dc), m_old(object ? ::SelectObject(dc, object) : nullptr) {}
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;
    ~ScopedSelect() {
        if (m_old)
            ::SelectObject(m_dc, m_old);
    }

    explicit operator bool() const { return m_old != nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

/// The contents of a global memory block, locked for a scope. Null when the block is not valid.
template <typename T = void>
class GlobalLocked {
public:
    explicit GlobalLocked(HGLOBAL block)
        : m_block(block), m_data(block ? static_cast<T*>(::GlobalLock(block)) : nullptr) {}
    GlobalLocked(const GlobalLocked&) = delete;
    GlobalLocked& operator=(const GlobalLocked&) = delete;
    ~GlobalLocked() {
        if (m_data)
            ::GlobalUnlock(m_block);
    }

    T* Get() const { return m_data; }
    T* operator->() const { return m_data; }
    explicit operator bool() const { return m_data != nullptr; }
    size_t GetSize() const { return m_data ? ::GlobalSize(m_block) : 0; }

private:
    HGLOBAL m_block;
    T* m_data;
};

} // namespace qz
