// What the Windows clipboard holds as text, read without the library.
#pragma once

#include <qz/win32.h>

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

} // namespace qz::test
