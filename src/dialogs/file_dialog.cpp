/*
 * Shows the system dialogs for opening and saving files and turns their answer into a directory,
 * names and a full path. ShowModal fills one OPENFILENAMEA request from the members, runs it and
 * checks the answer buffer before it changes a member. A multiple selection is then taken apart by
 * TakeSeveralFiles, while a single name is first completed with the extension of the chosen filter
 * and may need the user's consent to be replaced. The free functions at the end wrap this for
 * callers that want just a path.
 */
#include <qz/dialogs/file_dialog.h>

#include <qz/core/app_base.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_name.h>
#include <qz/windowing/message_dialog.h>

#include "core/checked_size.h"
#include "dialogs/file_filters.h"
#include "dialogs/system_dialog.h"

#include <algorithm>
#include <commdlg.h>
#include <cstddef>
#include <cstring>

namespace {

/// Room for the chosen names, which a multiple selection lists in full after their folder.
constexpr int kAnswerSize = 1 << 20;

/// Each version of Windows accepts only the sizes of the structure that it knows.
const DWORD kRequestSizes[] = {OPENFILENAME_SIZE_VERSION_400A, offsetof(OPENFILENAMEA, lCustData),
                               sizeof(OPENFILENAMEA)};

// The parent's window comes first; without one, the top window of the application owns the dialog.
// The result is null if there is neither.
HWND FindOwner(const qzWindow* parent) {
    const HWND owner = qz::HandleOrNull(parent);
    return owner || !qzTheApp ? owner : qz::HandleOrNull(qzTheApp->GetTopWindow());
}

DWORD MapStyle(long style) {
    DWORD flags = 0;
    if (style & (qzFD_HIDE_READONLY | qzFD_SAVE))
        flags |= OFN_HIDEREADONLY;
    if (style & qzFD_FILE_MUST_EXIST)
        flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    // The Explorer form separates several names with zeros, and HasSeveralFiles and
    // TakeSeveralFiles depend on that. The older form uses spaces.
    if (style & qzFD_MULTIPLE)
        flags |= OFN_EXPLORER | OFN_ALLOWMULTISELECT;
    // Unless the caller wants the working directory to change, Windows is asked to leave it alone.
    if (!(style & qzFD_CHANGE_DIR))
        flags |= OFN_NOCHANGEDIR;
    return flags;
}

/// The dialog takes only single backslashes, apart from the pair that begins a network path.
qzString ToNativeDirectory(const qzString& dir) {
    // "C:/work//src" becomes "C:\work\src", while "//server//share" keeps its leading pair and
    // becomes "\\server\share". The length test lets a second backslash through only at the very
    // beginning.
    qzString native;
    for (const char ch : dir) {
        if (ch != '/' && ch != '\\')
            native += ch;
        else if (native.Length() < 2 || native.Last() != '\\')
            native += '\\';
    }
    return native;
}

/// The extended error, 0 for success or a cancel.
DWORD RunSystemDialog(OPENFILENAMEA& request, bool save, bool* chosen) {
    // A size that Windows does not know fails with CDERR_STRUCTSIZE, and the next one is tried.
    // Any other outcome ends the loop, so the user is not asked twice.
    for (const DWORD size : kRequestSizes) {
        request.lStructSize = size;
        if ((*chosen = save ? ::GetSaveFileNameA(&request) : ::GetOpenFileNameA(&request)))
            return 0;
        // A cancel also arrives here, with error 0, so the caller needs *chosen to tell it from
        // success.
        if (const DWORD error = ::CommDlgExtendedError(); error != CDERR_STRUCTSIZE)
            return error;
    }
    return CDERR_STRUCTSIZE;
}

// For one file the buffer holds "C:\work\a.txt" with nFileOffset 8 and a backslash at index 7. For
// several, a zero at index 7 ends the folder and the names follow. The flag alone does not tell,
// as the user may pick a single file in a multiple selection.
bool HasSeveralFiles(const OPENFILENAMEA& answer) {
    return (answer.Flags & OFN_ALLOWMULTISELECT) && answer.nFileOffset > 0 &&
           answer.lpstrFile[answer.nFileOffset - 1] == '\0';
}

/// Whether the list of names ends, with its empty name, inside the buffer. Some versions of
/// Windows cut a list that does not fit, where others fail.
bool HasWholeList(const char* answer) {
    const char* const bufferEnd = answer + kAnswerSize;
    for (const char* name = answer; name != bufferEnd;) {
        const char* const end = std::find(name, bufferEnd, '\0');
        // The last name runs up to the end of the buffer without its zero, so it was cut.
        if (end == bufferEnd)
            return false;
        if (end == name)
            return true;
        name = end + 1;
    }
    // The last name fits exactly, but no room was left for the empty name that ends the list.
    return false;
}

int RefuseTooManyFiles() {
    qzLogError(qzTranslate("Too many files were chosen at once; choose fewer."));
    return qzID_CANCEL;
}

qzString CompletePath(const OPENFILENAMEA& answer, const qzString& extension, bool save) {
    qzString path = answer.lpstrFile;
    // The offset is 0 or points at the final zero when there is no extension. For
    // "C:\work\notes.txt" it is 14, below the length of 17, and the path is kept as typed.
    if (answer.nFileExtension != 0 && answer.nFileExtension < path.Length())
        return path;

    // Removed first, so that "notes." becomes "notes.txt" and not "notes..txt".
    if (path.Last() == '.')
        path.RemoveLast();
    // When opening, an existing file with exactly the typed name wins over the name with the
    // extension added.
    return !save && qzFileExists(path) ? path : path + extension;
}

qzString JoinPath(const qzString& dir, const qzString& name) {
    if (qzFileName(name).IsAbsolute())
        return name;
    // A root such as "C:\" already ends with a backslash and must not get a second.
    return dir.Last() == '\\' ? dir + name : dir + '\\' + name;
}

qzString SelectByExtension(const qzString& title, const char* extension, const char* defaultName,
                           int flags, qzWindow* parent) {
    qzString bare = extension;
    // Callers may pass "txt" or ".txt"; both give the extension "txt" and the wildcard "*.txt".
    if (bare.StartsWith("."))
        bare.erase(0, 1);
    return qzFileSelector(title, nullptr, defaultName, bare, "*." + bare, flags, parent);
}

} // namespace

QZ_ABSTRACT_CLASS(qzFileDialog, qzDialog)

qzFileDialog::qzFileDialog(qzWindow* parent, const qzString& message, const qzString& defaultDir,
                           const qzString& defaultFile, const qzString& wildcard, long style,
                           const qzPoint&)
    : m_message(message), m_parentWindow(parent), m_dir(defaultDir), m_fileName(defaultFile),
      m_wildCard(wildcard) {
    SetStyle(style);
}

void qzFileDialog::SetStyle(long style) {
    // Saving is always to one file, so the multiple flag is dropped. ShowModal relies on this,
    // because its branch for several files never asks about overwriting.
    m_dialogStyle = (style & qzFD_SAVE) ? style & ~qzFD_MULTIPLE : style;
}

void qzFileDialog::SetPath(const qzString& path) {
    // The argument may be one of the members that it is split into.
    const qzString whole = path;
    qzString extension;
    qzSplitPath(whole, &m_dir, &m_fileName, &extension);
    // The split delivers the extension without its dot, which is added back to the name.
    if (!extension.IsEmpty())
        m_fileName << '.' << extension;
}

void qzFileDialog::GetPaths(qzArrayString& paths) const {
    paths.Empty();
    for (const qzString& name : m_fileNames)
        paths.Add(JoinPath(m_dir, name));
}

int qzFileDialog::ShowModal() {
    const bool save = m_dialogStyle & qzFD_SAVE;
    const qz::FileFilters filters(m_wildCard);
    // The request holds bare pointers to the text of these strings, so they need to be locals that
    // live until the dialog has returned.
    const qzString nativeFilters = filters.ToNative();
    const qzString dir = ToNativeDirectory(m_dir);
    // One mebibyte is as much as the usual whole stack of a Windows thread, hence the allocation.
    const qz::Block<char> answer = qz::TryAllocate<char>(kAnswerSize);
    if (!answer) {
        qzLogError(qzTranslate("Not enough memory to show the file dialog."));
        return qzID_CANCEL;
    }
    ::lstrcpynA(answer.get(), m_fileName.c_str(), kAnswerSize);

    OPENFILENAMEA request = {};
    request.hwndOwner = FindOwner(m_parentWindow);
    request.Flags = MapStyle(m_dialogStyle);
    request.lpstrTitle = m_message.c_str();
    request.lpstrInitialDir = dir.c_str();
    request.lpstrFilter = nativeFilters.c_str();
    // Windows counts filters from 1, m_filterIndex from 0; the reverse step follows after the
    // dialog.
    request.nFilterIndex = m_filterIndex + 1;
    request.lpstrFile = answer.get();
    request.nMaxFile = kAnswerSize;
    bool chosen = false;
    // Other errors leave chosen false and end as a cancel, without a message.
    if (RunSystemDialog(request, save, &chosen) == FNERR_BUFFERTOOSMALL)
        return RefuseTooManyFiles();
    if (!chosen)
        return qzID_CANCEL;

    const bool several = HasSeveralFiles(request);
    // Checked before any member changes, so a refused list leaves the previous answer in place.
    if (several && !HasWholeList(answer.get()))
        return RefuseTooManyFiles();

    m_filterIndex = static_cast<int>(request.nFilterIndex) - 1;
    m_fileNames.Empty();
    if (several) {
        TakeSeveralFiles(answer.get());
        return qzID_OK;
    }
    TakeOneFile(CompletePath(request, filters.GetExtension(m_filterIndex), save));
    // The question is about m_path, so TakeOneFile has to run first. If the user declines, the
    // members already hold the new name although the result is a cancel.
    return MayUseChosenFile() ? qzID_OK : qzID_CANCEL;
}

void qzFileDialog::TakeSeveralFiles(const char* answer) {
    // The folder comes first and ends with a zero. With "C:\work" that is 7 characters, so the
    // first name starts at offset 8.
    m_dir = answer;
    const char* name = answer + m_dir.Length() + 1;
    // This is the first name in the order that Windows gives, which need not be the first in
    // m_fileNames once that is sorted.
    m_fileName = name;
    m_path = JoinPath(m_dir, m_fileName);
    // Stops at the empty name, which HasWholeList has already found inside the buffer.
    for (; *name; name += std::strlen(name) + 1)
        m_fileNames.Add(name);
    m_fileNames.Sort();
}

void qzFileDialog::TakeOneFile(const qzString& path) {
    m_path = path;
    m_dir = qzPathOnly(path);
    m_fileName = qzFileNameFromPath(path);
    m_fileNames.Add(m_fileName);
}

// Windows could ask too, but not about the name with the extension that was added afterwards.
bool qzFileDialog::MayUseChosenFile() const {
    if (!(m_dialogStyle & qzFD_OVERWRITE_PROMPT) || !qzFileExists(m_path))
        return true;

    const qzString question = qzString::Format(
        qzTranslate("File '%s' already exists.\nDo you want to replace it?"), m_path.c_str());
    return qzMessageBox(question, "Save File As", qzYES_NO | qzICON_WARNING) == qzYES;
}

qzString qzFileSelector(const char* message, const char* defaultPath, const char* defaultFileName,
                        const char* defaultExtension, const char* wildcard, int flags,
                        qzWindow* parent, int x, int y) {
    const qzString extension = defaultExtension;
    qzString filters = wildcard;
    // With no wildcard, the extension "txt" gives the single filter "*.txt".
    if (filters.IsEmpty() && !extension.IsEmpty())
        filters = "*." + extension;

    qzFileDialog dialog(parent, message, defaultPath, defaultFileName, filters, flags, {x, y});
    // The index is looked up in the same filter string that the dialog was given, so both count
    // alike.
    if (!extension.IsEmpty())
        dialog.SetFilterIndex(qz::FileFilters(filters).FindExtension(extension));
    return dialog.ShowModal() == qzID_OK ? dialog.GetPath() : qzString();
}

qzString qzFileSelectorEx(const char* message, const char* defaultPath, const char* defaultFileName,
                          int* filterIndex, const char* wildcard, int flags, qzWindow* parent,
                          int x, int y) {
    qzFileDialog dialog(parent, message, defaultPath, defaultFileName, wildcard, flags, {x, y});
    if (dialog.ShowModal() != qzID_OK)
        return {};
    // Only an output: the value that comes in does not choose the first filter, and a cancel
    // leaves it unchanged.
    if (filterIndex)
        *filterIndex = dialog.GetFilterIndex();
    return dialog.GetPath();
}

qzString qzLoadFileSelector(const char* what, const char* extension, const char* defaultName,
                            qzWindow* parent) {
    // A null pointer must not reach %s, so it is replaced by an empty text.
    const qzString title = qzString::Format(qzTranslate("Load %s file"), what ? what : "");
    return SelectByExtension(title, extension, defaultName, qzFD_OPEN, parent);
}

qzString qzSaveFileSelector(const char* what, const char* extension, const char* defaultName,
                            qzWindow* parent) {
    const qzString title = qzString::Format(qzTranslate("Save %s file"), what ? what : "");
    return SelectByExtension(title, extension, defaultName, qzFD_SAVE, parent);
}
