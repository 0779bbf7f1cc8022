#include <qz/help/win_help_controller.h>

#include <qz/win32.h>

#include "help/help_support.h"

QZ_DYNAMIC_CLASS(qzWinHelpController, qzHelpControllerBase)

bool qzWinHelpController::Initialize(const qzString& file) {
    m_helpFile = file;
    return true;
}

bool qzWinHelpController::LoadFile(const qzString& file) {
    if (!file.IsEmpty())
        m_helpFile = file;
    return true;
}

bool qzWinHelpController::DisplayContents() {
    return CallViewer(HELP_FINDER, 0);
}

bool qzWinHelpController::DisplaySection(int section) {
    return CallViewer(HELP_CONTEXT, section);
}

bool qzWinHelpController::DisplayContextPopup(int contextId) {
    return CallViewer(HELP_CONTEXTPOPUP, contextId);
}

bool qzWinHelpController::DisplayBlock(long block) {
    return DisplaySection(static_cast<int>(block));
}

bool qzWinHelpController::KeywordSearch(const qzString& keyword) {
    return CallViewer(HELP_PARTIALKEY, reinterpret_cast<qzUIntPtr>(keyword.c_str()));
}

bool qzWinHelpController::Quit() {
    return ::WinHelpA(qz::GetViewerOwner(), nullptr, HELP_QUIT, 0);
}

qzString qzWinHelpController::GetValidFilename(const qzString& file) const {
    return qz::WithExtension(file, ".hlp");
}

bool qzWinHelpController::CallViewer(unsigned command, qzUIntPtr data) const {
    return !m_helpFile.IsEmpty() &&
           ::WinHelpA(qz::GetViewerOwner(), GetValidFilename(m_helpFile), command, data);
}
