#pragma once

#include <qz/controls/choice.h>
#include <qz/controls/tree_ctrl.h>

class qzArrayString;
class qzDirFilterListCtrl;

constexpr long qzDIRCTRL_FOLDERS_ONLY = 0x0010;
/// Opening the path of a directory selects the first file in it.
constexpr long qzDIRCTRL_PICK_FIRST_FILE = 0x0020;
/// Shows the filters in a choice under the tree.
constexpr long qzDIRCTRL_FILTER_CHOICE = 0x0040;
constexpr long qzDIRCTRL_SUNKEN_TREE = 0x0080;
/// Editing a label renames the file or directory.
constexpr long qzDIRCTRL_RENAMING = 0x0100;

// The ids of the two children, whose events reach the control's parent.
constexpr int qzID_DIRCTRL_TREE = 7000;
constexpr int qzID_DIRCTRL_FILTER = 7001;

/// The image list of the tree.
enum qzDirCtrlIcon {
    qzDIRCTRL_ICON_FOLDER,
    qzDIRCTRL_ICON_OPEN_FOLDER,
    qzDIRCTRL_ICON_FILE,
    qzDIRCTRL_ICON_COMPUTER,
    qzDIRCTRL_ICON_HARD_DISK,
    qzDIRCTRL_ICON_CDROM,
    qzDIRCTRL_ICON_FLOPPY,
    qzDIRCTRL_ICON_REMOVABLE
};

/// The data of every item in the tree of a qzGenericDirCtrl.
class QZ_API qzDirItemData : public qzTreeItemData {
public:
    qzDirItemData(const qzString& path, const qzString& name, bool isDir)
        : m_path(path), m_name(name), m_isDir(isDir) {}

    /// Empty for the root.
    const qzString& GetPath() const { return m_path; }
    const qzString& GetName() const { return m_name; }
    bool IsDir() const { return m_isDir; }
    /// Whether the children have been read.
    bool IsExpanded() const { return m_isExpanded; }
    void SetExpanded(bool expanded) { m_isExpanded = expanded; }
    /// Sets the path, and the name to its last part.
    void SetNewDirName(const qzString& path);

    /// These two ask the disk. The filter may hold several patterns, parted by ';'.
    bool HasSubDirs() const;
    bool HasFiles(const qzString& filter = qzString()) const;

private:
    qzString m_path;
    qzString m_name;
    bool m_isExpanded = false;
    bool m_isDir;
};

/// The drives, directories and files as a tree. A directory is read each time it is expanded.
/// A filter lists descriptions and patterns in turn: "Text|*.txt|All files|*.*".
class QZ_API qzGenericDirCtrl : public qzControl {
    QZ_CLASS(qzGenericDirCtrl)
    QZ_HAS_EVENT_TABLE

public:
    qzGenericDirCtrl() = default;
    explicit qzGenericDirCtrl(qzWindow* parent, qzWindowID id = qzID_ANY,
                              const qzString& dir = qzString(),
                              const qzPoint& pos = qzDefaultPosition,
                              const qzSize& size = qzDefaultSize,
                              long style = qzDIRCTRL_SUNKEN_TREE | qzNO_BORDER,
                              const qzString& filter = qzString(), int defaultFilter = 0,
                              const qzString& name = qzTreeCtrlNameStr) {
        Create(parent, id, dir, pos, size, style, filter, defaultFilter, name);
    }

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzString& dir = qzString(),
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = qzDIRCTRL_SUNKEN_TREE | qzNO_BORDER,
                const qzString& filter = qzString(), int defaultFilter = 0,
                const qzString& name = qzTreeCtrlNameStr);
    virtual void Init();

    /// Selects as much of the path as exists. False if not even its drive does.
    virtual bool ExpandPath(const qzString& path);
    virtual qzString GetDefaultPath() const { return m_defaultPath; }
    virtual void SetDefaultPath(const qzString& path) { m_defaultPath = path; }
    /// Of the selected item; empty if there is none.
    virtual qzString GetPath() const;
    /// Empty unless a file is selected.
    virtual qzString GetFilePath() const;
    /// Sets the default path and expands it.
    virtual void SetPath(const qzString& path);

    /// Concerns directories; hidden files are never listed. Reads the tree again.
    virtual void ShowHidden(bool show);
    virtual bool GetShowHidden() const { return m_showHidden; }

    /// The two setters apply to the directories that are read afterwards.
    virtual qzString GetFilter() const { return m_filter; }
    virtual void SetFilter(const qzString& filter);
    virtual int GetFilterIndex() const { return m_filterIndex; }
    virtual void SetFilterIndex(int n);

    virtual qzTreeItemId GetRootId() const { return m_rootId; }
    virtual qzTreeCtrl* GetTreeCtrl() const { return m_treeCtrl; }
    /// Null if there is no filter choice.
    virtual qzDirFilterListCtrl* GetFilterListCtrl() const { return m_filterListCtrl; }

    /// Adds the top-level items, by default one for each drive.
    virtual void SetupSections();
    /// Appends to the arrays and returns the number of pairs; 0 if the last one is incomplete.
    virtual int ParseFilter(const qzString& filter, qzArrayString& patterns,
                            qzArrayString& descriptions);
    /// The child on the way to `path`. `done` tells whether it is the whole way.
    virtual qzTreeItemId FindChild(const qzTreeItemId& parent, const qzString& path, bool& done);
    virtual void DoResize();
    /// The tree and the filter list take the font too, and are laid out again for it.
    bool SetFont(const qzFont& font) override;
    /// The control forgets a filter list that the program destroyed, and lets the tree fill it.
    void RemoveChild(qzWindowBase* child) override;
    /// Leaves only the top-level items, made afresh.
    virtual void ReCreateTree();

    void AddSection(const qzString& path, const qzString& name, int image = qzDIRCTRL_ICON_FOLDER);
    /// Reads the children, unless that has been done.
    void ExpandDir(const qzTreeItemId& item);
    /// Forgets the children.
    void CollapseDir(const qzTreeItemId& item);
    bool ExtractWildcard(const qzString& filter, int n, qzString& pattern, qzString& description);

    void OnExpandItem(qzTreeEvent& event);
    void OnCollapseItem(qzTreeEvent& event);
    void OnBeginEditItem(qzTreeEvent& event);
    void OnEndEditItem(qzTreeEvent& event);
    void OnSize(qzSizeEvent& event);

private:
    void CreateChildren(const qzPoint& pos, const qzSize& size, bool hasFilter);
    void UpdateFileSpec();
    qzDirItemData* GetData(const qzTreeItemId& item) const;
    void AddEntries(const qzTreeItemId& item, const qzString& path);
    qzTreeItemId FindFirstFileItem(const qzTreeItemId& directory) const;
    /// Returns why it failed, or null.
    const char* Rename(const qzTreeItemId& item, const qzString& name);
    void MoveBranch(const qzTreeItemId& item, const qzString& path);

    bool m_showHidden = false;
    qzTreeItemId m_rootId;
    qzString m_defaultPath;
    qzString m_filter;
    int m_filterIndex = 0;
    qzString m_fileSpec;
    qzTreeCtrl* m_treeCtrl = nullptr;
    qzDirFilterListCtrl* m_filterListCtrl = nullptr;
};

/// The choice of filters in a qzGenericDirCtrl.
class QZ_API qzDirFilterListCtrl : public qzChoice {
    QZ_CLASS(qzDirFilterListCtrl)
    QZ_HAS_EVENT_TABLE

public:
    qzDirFilterListCtrl() = default;
    explicit qzDirFilterListCtrl(qzGenericDirCtrl* dirCtrl, qzWindowID id = qzID_ANY,
                                 const qzPoint& pos = qzDefaultPosition,
                                 const qzSize& size = qzDefaultSize, long style = 0) {
        Create(dirCtrl, id, pos, size, style);
    }

    bool Create(qzGenericDirCtrl* dirCtrl, qzWindowID id = qzID_ANY,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = 0);

    /// Leaves the choice empty if the filter has no such pair.
    void FillFilterList(const qzString& filter, int defaultFilter);
    void OnSelFilter(qzCommandEvent& event);

private:
    qzGenericDirCtrl* m_dirCtrl = nullptr;
};
