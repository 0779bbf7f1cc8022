#pragma once

#include "support/pump.h"

#include <string>

namespace qz::test {

/// Types a name into the system's file dialog and accepts it.
inline void EnterFileName(HWND dialog, const std::string& name) {
    constexpr int kNameField = 0x480;
    constexpr int kNameCombo = 0x47C;
    const HWND combo = ::GetDlgItem(dialog, kNameCombo);
    ::SetWindowTextA(combo && ::IsWindowVisible(combo) ? combo : ::GetDlgItem(dialog, kNameField),
                     name.c_str());
    PostButtonPress(dialog, IDOK);
}

} // namespace qz::test
