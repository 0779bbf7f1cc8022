// For probe programs that open message boxes on their own: a thread timer that prints the title of
// each dialog as it becomes the active window and closes it, so that the probe runs to its end and
// its output says which dialogs it showed.
#pragma once

#include <qz/win32.h>
#include <qz/windowing/window_utils.h>

#include <cstdio>

namespace qz::test {

namespace detail {

inline qzString& DialogCloserKeptTitle() {
    static qzString title;
    return title;
}

inline void CALLBACK CloseActiveDialog(HWND, UINT, UINT_PTR, DWORD) {
    static HWND closed = nullptr;
    const HWND dialog = ::GetActiveWindow();
    if (!dialog || dialog == closed || !::IsWindowVisible(dialog))
        return;
    const qzString title = qzGetWindowText(dialog);
    if (!DialogCloserKeptTitle().empty() && title == DialogCloserKeptTitle())
        return;

    closed = dialog;
    std::printf("%s\n", title.c_str());
    std::fflush(stdout);
    ::PostMessageA(dialog, WM_CLOSE, 0, 0);
}

} // namespace detail

/// Starts the timer on the calling thread; a window titled `kept` (the probe's own) is left open.
inline void CloseDialogsAsTheyOpen(const qzString& kept = {}) {
    detail::DialogCloserKeptTitle() = kept;
    ::SetTimer(nullptr, 0, 10, detail::CloseActiveDialog);
}

} // namespace qz::test
