// What the classes that stand for Windows' own dialogs share.
#pragma once

#include <qz/win32.h>
#include <qz/windowing/window.h>

namespace qz {

// Such a dialog usually has no window to measure, and reports these sizes.
constexpr qzSize kSystemDialogSize(225, 324);
constexpr qzSize kSystemDialogClientSize(219, 299);

inline HWND HandleOrNull(const qzWindow* window) {
    return window ? window->GetHandle() : nullptr;
}

} // namespace qz
