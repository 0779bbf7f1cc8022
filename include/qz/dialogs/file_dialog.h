/// \file
/// The system's dialogs for opening and saving files.
#pragma once

#include <qz/core/string_array.h>
#include <qz/windowing/dialog.h>

/// The default.
constexpr long qzFD_OPEN = 0x01;
constexpr long qzFD_SAVE = 0x02;
/// Asks before an existing file is returned; No counts as Cancel.
constexpr long qzFD_OVERWRITE_PROMPT = 0x04;
constexpr long qzFD_HIDE_READONLY = 0x08;
constexpr long qzFD_FILE_MUST_EXIST = 0x10;
/// Ignored when saving.
constexpr long qzFD_MULTIPLE = 0x20;
/// The current directory of the process follows the user's choice.
constexpr long qzFD_CHANGE_DIR = 0x40;

/// It has a native window only during ShowModal(), which starts from the directory, file name and
/// filter that the object holds and leaves the user's choice in their place.
class QZ_API qzFileDialog : public qzDialog {
    QZ_CLASS(qzFileDialog)

public:
    /// `wildcard` is one pattern, or pairs like "Text|*.txt|Images|*.png;*.gif". Windows chooses
    /// the position. The parent must outlive the dialog.
    explicit qzFileDialog(qzWindow* parent, const qzString& message = qzFileSelectorPromptStr,
                          const qzString& defaultDir = {}, const qzString& defaultFile = {},
                          const qzString& wildcard = qzFileSelectorDefaultWildcardStr,
                          long style = qzFD_OPEN, const qzPoint& pos = qzDefaultPosition);

    /// qzID_OK or qzID_CANCEL. A name without an extension gets that of the chosen filter, unless
    /// it names a file that exists and is to be opened. A choice of more files than fit in
    /// 1,048,574 characters of names is refused with an error logged, as Cancel.
    int ShowModal() override;

    const qzString& GetMessage() const { return m_message; }
    void SetMessage(const qzString& message) { m_message = message; }
    long GetStyle() const { return m_dialogStyle; }
    void SetStyle(long style);
    const qzString& GetWildcard() const { return m_wildCard; }
    void SetWildcard(const qzString& wildcard) { m_wildCard = wildcard; }
    /// Counts from 0.
    int GetFilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index) { m_filterIndex = index; }

    const qzString& GetDirectory() const { return m_dir; }
    void SetDirectory(const qzString& dir) { m_dir = dir; }
    const qzString& GetFileName() const { return m_fileName; }
    void SetFileName(const qzString& name) { m_fileName = name; }
    /// The chosen file; of several, the one that the system listed first.
    const qzString& GetPath() const { return m_path; }
    /// Sets the directory and the file name. GetPath() changes only by the user's choice.
    void SetPath(const qzString& path);

    /// The chosen names without their directory, sorted.
    const qzArrayString& GetFileNames() const { return m_fileNames; }
    void SetFileNames(const qzArrayString& names) { m_fileNames = names; }
    void GetPaths(qzArrayString& paths) const;

private:
    void TakeSeveralFiles(const char* answer);
    void TakeOneFile(const qzString& path);
    bool MayUseChosenFile() const;

    qzString m_message;
    long m_dialogStyle = 0;
    qzWindow* m_parentWindow;
    qzString m_dir;
    qzString m_path;
    qzString m_fileName;
    qzArrayString m_fileNames;
    qzString m_wildCard;
    int m_filterIndex = 0;
};

// These return the chosen path, or an empty one if the user cancels. Any text may be null.

/// Starts with the filter that has the default extension. Without a wildcard, that extension is the
/// only filter.
QZ_API qzString qzFileSelector(const char* message = qzFileSelectorPromptStr,
                               const char* defaultPath = nullptr,
                               const char* defaultFileName = nullptr,
                               const char* defaultExtension = nullptr,
                               const char* wildcard = qzFileSelectorDefaultWildcardStr,
                               int flags = 0, qzWindow* parent = nullptr, int x = -1, int y = -1);

/// Always starts with the first filter; `filterIndex` only receives the chosen one.
QZ_API qzString qzFileSelectorEx(const char* message = qzFileSelectorPromptStr,
                                 const char* defaultPath = nullptr,
                                 const char* defaultFileName = nullptr, int* filterIndex = nullptr,
                                 const char* wildcard = qzFileSelectorDefaultWildcardStr,
                                 int flags = 0, qzWindow* parent = nullptr, int x = -1, int y = -1);

/// `what` names the kind of file in the title. The extension may begin with its dot.
QZ_API qzString qzLoadFileSelector(const char* what, const char* extension,
                                   const char* defaultName = nullptr, qzWindow* parent = nullptr);
/// Does not ask before returning a file that exists.
QZ_API qzString qzSaveFileSelector(const char* what, const char* extension,
                                   const char* defaultName = nullptr, qzWindow* parent = nullptr);
