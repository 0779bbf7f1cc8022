#pragma once

#include <qz/core/ids.h>
#include <qz/core/object.h>
#include <qz/core/string.h>

#include <vector>

class qzConfigBase;
class qzMenu;

/// As many as the document frames have commands for.
constexpr int qzMAX_RECENT_FILES = qzID_RECENT_FILE_LAST - qzID_RECENT_FILE_FIRST + 1;

/// The files used last, newest first. They stand at the end of each menu in use, with the ids from
/// qzID_RECENT_FILE_FIRST on.
class QZ_API qzFileHistory : public qzObject {
    QZ_CLASS(qzFileHistory)

public:
    explicit qzFileHistory(int maxFiles = qzMAX_RECENT_FILES) : m_maxFiles(maxFiles) {}

    /// A file that is listed already moves to the top. A full history loses its oldest.
    virtual void AddFileToHistory(const qzString& file);
    virtual void RemoveFileFromHistory(int index);
    virtual int GetMaxFiles() const { return m_maxFiles; }

    /// The menu is borrowed. It gets the files listed so far only through AddFilesToMenu().
    virtual void UseMenu(qzMenu* menu);
    /// Leaves the items in the menu.
    virtual void RemoveMenu(qzMenu* menu);

    /// These two use the keys "file1", "file2"... of the current group. Loading replaces the list,
    /// in the menus too.
    virtual void Load(qzConfigBase& config);
    virtual void Save(qzConfigBase& config);

    /// Lists the files in every menu in use, or in this one; a menu that lists them already is
    /// brought up to date, so that no file stands in a menu twice.
    virtual void AddFilesToMenu();
    virtual void AddFilesToMenu(qzMenu* menu);

    /// Empty if there is no such entry.
    virtual qzString GetHistoryFile(int index) const;
    virtual int GetCount() const { return CountFiles(); }

private:
    int CountFiles() const { return static_cast<int>(m_files.size()); }
    void SetLabel(int index, const qzString& text);
    void ShortenLabels();

    std::vector<qzString> m_files;
    std::vector<qzMenu*> m_menus;
    int m_maxFiles;
};
