// Looking into a dialog the way another program would: through Windows.
#pragma once

#include "support/file_dialog_input.h"
#include "support/gui.h"

#include <qz/windowing/dialog.h>
#include <qz/windowing/window_utils.h>

#include <string>
#include <vector>

namespace qz::test {

using Texts = std::vector<std::string>;

constexpr char kLibrary[] = "qz24core.dll";

inline std::string TextOf(HWND window) {
    return qzGetWindowText(window).c_str();
}

inline std::vector<HWND> ChildrenOf(HWND parent, const char* className) {
    std::vector<HWND> children;
    for (HWND child = nullptr; (child = ::FindWindowExA(parent, child, className, nullptr));)
        children.push_back(child);
    return children;
}

/// The texts of the static controls that have one, in the order of their creation.
inline Texts LabelsOf(HWND dialog) {
    Texts labels;
    for (const HWND child : ChildrenOf(dialog, "Static")) {
        if (const std::string text = TextOf(child); !text.empty())
            labels.push_back(text);
    }
    return labels;
}

template <typename T>
T* FindChild(const qzWindow* parent) {
    for (qzWindow* child : parent->GetChildren()) {
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    }
    return nullptr;
}

template <typename T>
T* FindChild(HWND parent) {
    return FindChild<T>(qzFindWinFromHandle(parent));
}

/// Presses a button at once. What that opens is closed again when this returns.
inline void PressButton(HWND dialog, int id) {
    ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, id)));
}

/// Answers the dialog with this title, however many others open before it.
class TitledAnswer : public When {
public:
    TitledAnswer(const std::string& title, const std::function<void(HWND)>& answer)
        : When([title] { return FindOpenDialog() && TextOf(FindOpenDialog()) == title; },
               [answer] { answer(FindOpenDialog()); }) {}
    TitledAnswer(const std::string& title, int buttonId)
        : TitledAnswer(title, [buttonId](HWND dialog) { PostButtonPress(dialog, buttonId); }) {}
};

} // namespace qz::test
