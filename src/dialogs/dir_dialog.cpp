/*
 * Lets the user pick a directory with the shell's folder browser. SetPath brings the starting path
 * into the form that the browser is given, a callback selects that folder and reports each new
 * selection in the status line, and ShowModal stores the answer in m_path.
 */
#include <qz/dialogs/dir_dialog.h>

#include "dialogs/system_dialog.h"
#include "windowing/controls_version.h"

#include <optional>
#include <shlobj.h>

namespace {

constexpr unsigned kMaxStatusLength = 37;

std::optional<qzString> GetFileSystemPath(PCIDLIST_ABSOLUTE folder) {
    char path[MAX_PATH];
    if (!::SHGetPathFromIDListA(folder, path))
        return std::nullopt;
    return qzString(path);
}

void ShowInStatusLine(HWND browser, const qzString& path) {
    // A path of 50 characters is shown as "..." and its last 37, which keeps the end, where the
    // chosen folder is named.
    const qzString text =
        path.Length() > kMaxStatusLength ? "..." + path.Right(kMaxStatusLength) : path;
    ::SendMessageA(browser, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

int CALLBACK qzBrowseCallbackProc(HWND browser, UINT message, LPARAM lParam, LPARAM initialPath) {
    if (message == BFFM_INITIALIZED) {
        ::SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, initialPath);
    } else if (message == BFFM_SELCHANGED) {
        // Virtual folders have no file system path; for them the status line stays as it was.
        if (const auto path = GetFileSystemPath(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam)))
            ShowInStatusLine(browser, *path);
    }
    return 0;
}

} // namespace

const char* const qzDirSelectorPromptStr = "Select a directory";

QZ_ABSTRACT_CLASS(qzDirDialog, qzDialog)

qzDirDialog::qzDirDialog(qzWindow* parent, const qzString& message, const qzString& defaultPath,
                         long style, const qzPoint&, const qzSize&, const qzString&)
    : m_message(message), m_dialogStyle(style) {
    SetParent(parent);
    SetPath(defaultPath);
}

void qzDirDialog::SetPath(const qzString& path) {
    m_path = path;
    m_path.Replace("/", "\\");
    // "C:/work/" becomes "C:\work".
    while (m_path.Last() == '\\')
        m_path.RemoveLast();
    // "C:\" has just been cut to "C:", which would mean the current directory of that drive, so
    // the backslash is put back.
    if (m_path.Last() == ':')
        m_path += '\\';
}

int qzDirDialog::ShowModal() {
    BROWSEINFOA request = {};
    request.hwndOwner = qz::HandleOrNull(GetParent());
    request.lpszTitle = m_message.c_str();
    request.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    request.lpfn = qzBrowseCallbackProc;
    // Reaches the callback as initialPath. It points into m_path, which must not change until the
    // browser has returned.
    request.lParam = reinterpret_cast<LPARAM>(m_path.c_str());
    // The newer style has no status line, so the texts sent there show only in the older one.
    if ((m_dialogStyle & qzDD_NEW_DIALOG_STYLE) && qz::HasControls(qz::kControls500))
        request.ulFlags |= BIF_NEWDIALOGSTYLE;

    const PIDLIST_ABSOLUTE folder = ::SHBrowseForFolderA(&request);
    if (!folder)
        return qzID_CANCEL;
    const std::optional<qzString> path = GetFileSystemPath(folder);
    ::CoTaskMemFree(folder);
    // m_path keeps its old value here, as it does after a cancel.
    if (!path)
        return qzID_CANCEL;

    m_path = *path;
    return qzID_OK;
}

qzString qzDirSelector(const qzString& message, const qzString& defaultPath, long style,
                       const qzPoint& pos, qzWindow* parent) {
    qzDirDialog dialog(parent, message, defaultPath, style, pos);
    return dialog.ShowModal() == qzID_OK ? dialog.GetPath() : qzString();
}
