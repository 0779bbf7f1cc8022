// What the Windows clipboard holds as text, read without the library, and another thread that
// keeps the clipboard open for a moment, as clipboard viewers and managers do after every change.
#pragma once

#include <qz/win32.h>

#include "core/handles.h"
#include "support/pump.h"

#include <string>

namespace qz::test {

/// Empty when the clipboard holds no text or cannot be opened.
inline std::string ClipboardText() {
    std::string text;
    if (!::OpenClipboard(nullptr))
        return text;
    if (const HANDLE block = ::GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(::GlobalLock(block));
        ::GlobalUnlock(block);
    }
    ::CloseClipboard();
    return text;
}

/// Holds the clipboard open, under a window of its own thread, from construction until a little
/// after; the destructor waits until it has let go.
class ClipboardHolder {
public:
    static constexpr DWORD kHoldMs = 300;

    ClipboardHolder() : m_thread(::CreateThread(nullptr, 0, Main, this, 0, nullptr)) {
        m_holding = WaitUntil([] { return ::GetOpenClipboardWindow() != nullptr; });
    }
    ~ClipboardHolder() { ::WaitForSingleObject(m_thread, INFINITE); }

    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

    bool IsHolding() const { return m_holding; }

private:
    static DWORD WINAPI Main(void*) {
        const HWND owner =
            ::CreateWindowA("STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        if (::OpenClipboard(owner)) {
            ::Sleep(kHoldMs);
            ::CloseClipboard();
        }
        ::DestroyWindow(owner);
        return 0;
    }

    const qz::UniqueHandle m_thread;
    bool m_holding = false;
};

} // namespace qz::test
