/*
 * Shows drives and folders in a tree that is read from disk piece by piece, with an optional
 * choice of file filters below it. Expanding an item reads its folder; collapsing deletes the
 * children, so the next expansion reads the disk anew. Items carry a qzDirItemData with their
 * path, on which lookup, reading and renaming work. The filter acts through m_fileSpec, which must
 * be set before folders are read. Reading the tree again invalidates the items below the root, so
 * callers save the selected path first and look it up afterwards.
 */
#include <qz/generic/dir_ctrl.h>

#include <qz/core/log.h>
#include <qz/core/string_array.h>
#include <qz/core/translate.h>
#include <qz/graphics/icon.h>
#include <qz/graphics/image_list.h>
#include <qz/streams/dir.h>
#include <qz/streams/file_functions.h>
#include <qz/win32.h>
#include <qz/windowing/message_dialog.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/window_utils.h>

#include "windowing/window_watch.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

#include "generic/art/cd_rom.xpm"
#include "generic/art/closed_folder.xpm"
#include "generic/art/computer.xpm"
#include "generic/art/file.xpm"
#include "generic/art/floppy_disk.xpm"
#include "generic/art/hard_disk.xpm"
#include "generic/art/open_folder.xpm"
#include "generic/art/removable_disk.xpm"

/// In the order of qzDirCtrlIcon.
const char* const* const kIcons[] = {closed_folder_xpm, open_folder_xpm,   file_xpm,
                                     computer_xpm,      hard_disk_xpm,     cd_rom_xpm,
                                     floppy_disk_xpm,   removable_disk_xpm};

constexpr int kIconSize = 16;
constexpr int kNoImage = -1;
constexpr int kGapAboveChoice = 3;

// The index in the list is the qzDirCtrlIcon value. The caller receives ownership and hands it to
// the tree with AssignImageList().
qzImageList* MakeImageList() {
    auto* list = new qzImageList(kIconSize, kIconSize);
    for (const char* const* xpm : kIcons)
        list->Add(qzIcon(xpm));
    return list;
}

qzDirCtrlIcon IconOfDrive(const qzString& root) {
    switch (::GetDriveTypeA(root.c_str())) {
    // Windows reports floppy and other removable drives as one type, so the letter decides: a: and
    // b: count as floppy drives. Types not named here, such as network drives, get the hard disk
    // icon.
    case DRIVE_REMOVABLE:
        return root.IsSameAs("a:\\", false) || root.IsSameAs("b:\\", false)
                   ? qzDIRCTRL_ICON_FLOPPY
                   : qzDIRCTRL_ICON_REMOVABLE;
    case DRIVE_CDROM: return qzDIRCTRL_ICON_CDROM;
    default: return qzDIRCTRL_ICON_HARD_DISK;
    }
}

/// False for the root of a drive that has no medium.
bool IsAvailable(const qzString& path) {
    // Roots such as "c:\" are probed; other paths, and the empty path of the tree's root, count as
    // available.
    if (path.Length() != 3 || path.c_str()[1] != ':')
        return true;

    // Without this mode Windows could show a box that asks for a disk. The mode applies to the
    // whole process, so the old one is put back.
    const UINT oldMode = ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    const bool available = ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
    ::SetErrorMode(oldMode);
    return available;
}

qzString WithSeparator(const qzString& path) {
    return path.Last() == '\\' ? path : path + '\\';
}

/// The form in which paths are compared.
qzString Normalized(qzString path) {
    // The closing separator makes prefixes end at whole names: "c:\win\" is not a prefix of
    // "c:\windows\", while "c:\win" would be one of "c:\windows".
    path.Replace("/", "\\");
    return WithSeparator(path).Lower();
}

/// A filter may hold several patterns, as the file dialog takes them: "*.txt;*.log".
std::vector<qzString> SplitPatterns(const qzString& spec) {
    // For "*.txt; *.log" this gives "*.txt" and "*.log"; for ";" it gives one empty pattern, so
    // the result is never empty.
    std::vector<qzString> patterns;
    for (qzString rest = spec; !rest.IsEmpty(); rest = rest.AfterFirst(';'))
        if (const qzString pattern = rest.BeforeFirst(';').Strip(qzString::both);
            !pattern.IsEmpty())
            patterns.push_back(pattern);
    // qzDir takes an empty pattern for every name.
    if (patterns.empty())
        patterns.emplace_back();
    return patterns;
}

std::vector<qzString> ReadSortedNames(const qzString& path, const qzString& spec, int flags) {
    std::vector<qzString> names;
    const qzDir dir(path);
    qzString name;
    for (const qzString& pattern : SplitPatterns(spec))
        for (bool more = dir.GetFirst(&name, pattern, flags); more; more = dir.GetNext(&name))
            names.push_back(name);

    // A name that several patterns match is listed once. Names that differ only in case can both
    // exist in a folder that tells them apart.
    std::sort(names.begin(), names.end(), [](const qzString& first, const qzString& second) {
        // The second comparison brings identical names next to each other, which std::unique()
        // needs: without it "a", "A", "a" could stay three entries.
        const int order = first.CmpNoCase(second.c_str());
        return order != 0 ? order < 0 : first.Cmp(second.c_str()) < 0;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::vector<qzTreeItemId> ChildrenOf(const qzTreeCtrl& tree, const qzTreeItemId& item) {
    std::vector<qzTreeItemId> children;
    qzIntPtr cookie = 0;
    for (qzTreeItemId child = tree.GetFirstChild(item, cookie); child;
         child = tree.GetNextChild(item, cookie))
        children.push_back(child);
    return children;
}

/// Whether the name stays inside the directory that it is joined to.
bool IsPlainName(const qzString& name) {
    // A separator or a colon would let a renamed entry leave its folder: "sub\x" and "d:x" name
    // another place.
    return !name.IsEmpty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == qzString::npos;
}

} // namespace

QZ_DYNAMIC_CLASS(qzGenericDirCtrl, qzControl)
QZ_ABSTRACT_CLASS(qzDirFilterListCtrl, qzChoice)

QZ_EVENT_TABLE(qzGenericDirCtrl, qzControl,
               qzOn(qzEVT_COMMAND_TREE_ITEM_EXPANDING, &qzGenericDirCtrl::OnExpandItem),
               qzOn(qzEVT_COMMAND_TREE_ITEM_COLLAPSED, &qzGenericDirCtrl::OnCollapseItem),
               qzOn(qzEVT_COMMAND_TREE_BEGIN_LABEL_EDIT, &qzGenericDirCtrl::OnBeginEditItem),
               qzOn(qzEVT_COMMAND_TREE_END_LABEL_EDIT, &qzGenericDirCtrl::OnEndEditItem),
               qzOn(qzEVT_SIZE, &qzGenericDirCtrl::OnSize))

QZ_EVENT_TABLE(qzDirFilterListCtrl, qzControl,
               qzOn(qzEVT_COMMAND_CHOICE_SELECTED, &qzDirFilterListCtrl::OnSelFilter))

void qzDirItemData::SetNewDirName(const qzString& path) {
    m_path = path;
    m_name = qzFileNameFromPath(path);
}

bool qzDirItemData::HasSubDirs() const {
    // A folder that cannot be read would otherwise leave messages in the log. The empty path
    // belongs to the tree's root.
    const qzLogNull silence;
    return !m_path.IsEmpty() && qzDir(m_path).HasSubDirs();
}

bool qzDirItemData::HasFiles(const qzString& filter) const {
    const qzLogNull silence;
    if (m_path.IsEmpty())
        return false;
    const qzDir dir(m_path);
    const std::vector<qzString> patterns = SplitPatterns(filter);
    return std::any_of(patterns.begin(), patterns.end(),
                       [&dir](const qzString& pattern) { return dir.HasFiles(pattern); });
}

void qzGenericDirCtrl::Init() {
    m_showHidden = false;
    m_filterIndex = 0;
    m_fileSpec.Empty();
    m_treeCtrl = nullptr;
    m_filterListCtrl = nullptr;
}

bool qzGenericDirCtrl::Create(qzWindow* parent, qzWindowID id, const qzString& dir,
                              const qzPoint& pos, const qzSize& size, long style,
                              const qzString& filter, int defaultFilter, const qzString& name) {
    if (!qzControl::Create(parent, id, pos, size, style, qzDefaultValidator, name))
        return false;

    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE));
    Init();
    CreateChildren(pos, size, !filter.IsEmpty());
    m_defaultPath = dir;
    m_filter = filter;
    // The filter comes before any reading, since AddEntries() takes its pattern from m_fileSpec.
    SetFilterIndex(defaultFilter);
    if (m_filterListCtrl)
        m_filterListCtrl->FillFilterList(filter, defaultFilter);

    // The root has an empty path and stands for no folder; ExpandDir() fills it with the drives.
    m_rootId = m_treeCtrl->AddRoot(qzTranslate("Computer"), qzDIRCTRL_ICON_COMPUTER, kNoImage,
                                   new qzDirItemData(qzString(), qzString(), true));
    m_treeCtrl->SetItemHasChildren(m_rootId);
    ExpandDir(m_rootId);

    // Sized first, or the selection would be scrolled into a view of another height.
    DoResize();
    if (!m_defaultPath.IsEmpty())
        ExpandPath(m_defaultPath);
    return true;
}

void qzGenericDirCtrl::CreateChildren(const qzPoint& pos, const qzSize& size, bool hasFilter) {
    const long border = HasFlag(qzDIRCTRL_SUNKEN_TREE) ? qzSUNKEN_BORDER : qzNO_BORDER;
    const long renaming = HasFlag(qzDIRCTRL_RENAMING) ? qzTR_RENAME_LABELS : 0;
    m_treeCtrl = new qzTreeCtrl(this, qzID_DIRCTRL_TREE, pos, size,
                                qzTR_PLUS_BUTTONS | qzTR_HIDDEN_ROOT | renaming | border);
    m_treeCtrl->AssignImageList(MakeImageList());
    if (hasFilter && HasFlag(qzDIRCTRL_FILTER_CHOICE))
        m_filterListCtrl = new qzDirFilterListCtrl(this, qzID_DIRCTRL_FILTER, qzDefaultPosition,
                                                   qzDefaultSize, border);
    // They cover the control: what the program sets on it holds for them.
    MSWAddPartWindow(m_treeCtrl);
    MSWAddPartWindow(m_filterListCtrl);
}

void qzGenericDirCtrl::OnSize(qzSizeEvent&) {
    DoResize();
}

void qzGenericDirCtrl::RemoveChild(qzWindowBase* child) {
    // A child may go before the control does; the cleared pointers keep DoResize() and GetPath()
    // from using it.
    if (child == m_filterListCtrl)
        m_filterListCtrl = nullptr;
    if (child == m_treeCtrl)
        m_treeCtrl = nullptr;
    qzControl::RemoveChild(child);
}

bool qzGenericDirCtrl::SetFont(const qzFont& font) {
    if (!qzControl::SetFont(font))
        return false;
    DoResize();
    return true;
}

void qzGenericDirCtrl::DoResize() {
    if (!m_treeCtrl)
        return;

    const auto [width, height] = GetClientSize();
    // In a client area 300 high, a choice 21 high makes below 24, the tree 276 high and the choice
    // start at 279. A window too low for both leaves the tree a height of 0.
    const int below = m_filterListCtrl ? m_filterListCtrl->GetSize().height + kGapAboveChoice : 0;
    const int treeHeight = std::max(height - below, 0);
    m_treeCtrl->SetSize(0, 0, width, treeHeight);
    if (m_filterListCtrl) {
        m_filterListCtrl->SetSize(0, treeHeight + kGapAboveChoice, width, below - kGapAboveChoice);
        m_filterListCtrl->Refresh();
    }
}

qzDirItemData* qzGenericDirCtrl::GetData(const qzTreeItemId& item) const {
    return item ? dynamic_cast<qzDirItemData*>(m_treeCtrl->GetItemData(item)) : nullptr;
}

void qzGenericDirCtrl::SetupSections() {
    char roots[256] = {};
    // The drives come as "C:\", "D:\" and so on, each closed by a zero, with one more zero at the
    // end. A result as large as the buffer means that they did not fit. A failure returns 0 and
    // leaves the buffer zeroed, so the loop does not run.
    if (::GetLogicalDriveStringsA(sizeof roots - 1, roots) >= sizeof roots)
        return;

    for (const char* root = roots; *root; root += std::strlen(root) + 1) {
        const qzString path = qzString::Format("%c:\\", *root);
        AddSection(path, qzString::Format("(%c:)", *root), IconOfDrive(path));
    }
}

void qzGenericDirCtrl::AddSection(const qzString& path, const qzString& name, int image) {
    // A drive gets its expand button without its folders being read, so it needs no medium until
    // it is opened.
    m_treeCtrl->SetItemHasChildren(m_treeCtrl->AppendItem(m_rootId, name, image, kNoImage,
                                                          new qzDirItemData(path, name, true)));
}

void qzGenericDirCtrl::ExpandDir(const qzTreeItemId& item) {
    qzDirItemData* const data = GetData(item);
    // An item already filled is left alone, or its entries would be listed twice. A drive without
    // a medium stays unexpanded, so a later attempt can succeed.
    if (!data || !data->IsDir() || data->IsExpanded() || !IsAvailable(data->GetPath()))
        return;

    data->SetExpanded(true);
    if (item == m_treeCtrl->GetRootItem())
        SetupSections();
    else
        AddEntries(item, WithSeparator(data->GetPath()));
}

// The path must end in a separator, as names are appended to it. The file filter does not hide
// folders, but each folder is searched for matching files, unless just folders are shown, to
// decide whether it gets an expand button. Folders are added before files.
void qzGenericDirCtrl::AddEntries(const qzTreeItemId& item, const qzString& path) {
    const qzBusyCursor busy;
    const qzLogNull silence;
    const bool withFiles = !HasFlag(qzDIRCTRL_FOLDERS_ONLY);

    const int flags = qzDIRFLAG_DIRS | (m_showHidden ? qzDIRFLAG_HIDDEN : 0);
    for (const qzString& name : ReadSortedNames(path, qzString(), flags)) {
        auto* data = new qzDirItemData(path + name, name, true);
        const bool hasChildren = data->HasSubDirs() || (withFiles && data->HasFiles(m_fileSpec));
        const qzTreeItemId child =
            m_treeCtrl->AppendItem(item, name, qzDIRCTRL_ICON_FOLDER, kNoImage, data);
        m_treeCtrl->SetItemImage(child, qzDIRCTRL_ICON_OPEN_FOLDER, qzTREE_ICON_EXPANDED);
        if (hasChildren)
            m_treeCtrl->SetItemHasChildren(child);
    }
    if (withFiles)
        for (const qzString& name : ReadSortedNames(path, m_fileSpec, qzDIRFLAG_FILES))
            m_treeCtrl->AppendItem(item, name, qzDIRCTRL_ICON_FILE, kNoImage,
                                   new qzDirItemData(path + name, name, false));
}

void qzGenericDirCtrl::CollapseDir(const qzTreeItemId& item) {
    qzDirItemData* const data = GetData(item);
    if (!data || !data->IsExpanded())
        return;

    // The native tree may take the expand button away with the last child.
    data->SetExpanded(false);
    m_treeCtrl->DeleteChildren(item);
    m_treeCtrl->SetItemHasChildren(item);
}

void qzGenericDirCtrl::ReCreateTree() {
    CollapseDir(m_rootId);
    ExpandDir(m_rootId);
}

void qzGenericDirCtrl::OnExpandItem(qzTreeEvent& event) {
    // The event may come before Create() has stored the root.
    if (!m_rootId)
        m_rootId = m_treeCtrl->GetRootItem();
    ExpandDir(event.GetItem());
}

void qzGenericDirCtrl::OnCollapseItem(qzTreeEvent& event) {
    CollapseDir(event.GetItem());
}

qzTreeItemId qzGenericDirCtrl::FindChild(const qzTreeItemId& parent, const qzString& path,
                                         bool& done) {
    // For "C:/docs/a.txt" the drive "c:\" matches first with done false, then "c:\docs"; the file
    // itself sets done, as both lengths are equal. Without a match done keeps its value.
    const qzString wanted = Normalized(path);
    for (const qzTreeItemId& child : ChildrenOf(*m_treeCtrl, parent)) {
        const qzDirItemData* const data = GetData(child);
        if (!data || data->GetPath().IsEmpty())
            continue;
        if (const qzString own = Normalized(data->GetPath()); wanted.StartsWith(own.c_str())) {
            done = own.Length() == wanted.Length();
            return child;
        }
    }
    return qzTreeItemId();
}

qzTreeItemId qzGenericDirCtrl::FindFirstFileItem(const qzTreeItemId& directory) const {
    // AddEntries() appends files in sorted order, so this is the first by name. The folder must
    // have been expanded, or it has no children to look through.
    for (const qzTreeItemId& child : ChildrenOf(*m_treeCtrl, directory))
        if (const qzDirItemData* data = GetData(child);
            data && !data->IsDir() && !data->GetPath().IsEmpty())
            return child;
    return qzTreeItemId();
}

// Goes as deep as the path exists: for a missing "c:\docs\gone" it selects "c:\docs" and still
// returns true. False means that there is no root or that no drive matched.
bool qzGenericDirCtrl::ExpandPath(const qzString& path) {
    if (!m_rootId)
        return false;

    bool done = false;
    qzTreeItemId last;
    for (qzTreeItemId found = FindChild(m_rootId, path, done); found;) {
        last = found;
        // Reads the children that the next FindChild() searches; for a file it does nothing.
        ExpandDir(last);
        found = done ? qzTreeItemId() : FindChild(last, path, done);
    }
    if (!last)
        return false;

    // Expanding and selecting send events, whose handlers may destroy this control.
    const qz::WindowWatch self(this);
    const qzTreeItemId file =
        HasFlag(qzDIRCTRL_PICK_FIRST_FILE) ? FindFirstFileItem(last) : qzTreeItemId();
    if (GetData(last)->IsDir())
        m_treeCtrl->Expand(last);
    if (self)
        m_treeCtrl->SelectItem(file ? file : last);

    // A handler of the new selection may have had the tree read again.
    if (self)
        m_treeCtrl->EnsureVisible(m_treeCtrl->GetSelection());
    return true;
}

qzString qzGenericDirCtrl::GetPath() const {
    const qzDirItemData* const data = m_treeCtrl ? GetData(m_treeCtrl->GetSelection()) : nullptr;
    return data ? data->GetPath() : qzString();
}

qzString qzGenericDirCtrl::GetFilePath() const {
    const qzDirItemData* const data = m_treeCtrl ? GetData(m_treeCtrl->GetSelection()) : nullptr;
    return data && !data->IsDir() ? data->GetPath() : qzString();
}

void qzGenericDirCtrl::SetPath(const qzString& path) {
    m_defaultPath = path;
    if (m_rootId)
        ExpandPath(path);
}

void qzGenericDirCtrl::ShowHidden(bool show) {
    m_showHidden = show;
    // Taken first, because ReCreateTree() deletes the selected item.
    const qzString path = GetPath();
    ReCreateTree();
    SetPath(path);
}

void qzGenericDirCtrl::SetFilter(const qzString& filter) {
    // Changes the pattern alone: the tree keeps its entries until folders are read again, for
    // instance by ReCreateTree().
    m_filter = filter;
    UpdateFileSpec();
}

void qzGenericDirCtrl::SetFilterIndex(int n) {
    m_filterIndex = n;
    UpdateFileSpec();
}

void qzGenericDirCtrl::UpdateFileSpec() {
    qzString description;
    // Reached when the filter is malformed or the index is out of range.
    if (!ExtractWildcard(m_filter, m_filterIndex, m_fileSpec, description))
        m_fileSpec = "*.*";
}

int qzGenericDirCtrl::ParseFilter(const qzString& filter, qzArrayString& patterns,
                                  qzArrayString& descriptions) {
    // For "Text|*.txt|All|*.*" the first round finds bars at 4 and 10; the second starts at 11 and
    // ends at the length, 18, so 2 is returned. The absent last bar gives npos, the largest
    // unsigned value, which std::min() turns into the length. A description without a pattern
    // gives 0, even if pairs were added before it.
    unsigned start = 0;
    for (int count = 1;; ++count) {
        const unsigned middle = filter.find('|', start);
        if (middle == qzString::npos)
            return 0;

        const unsigned end = std::min(filter.find('|', middle + 1), filter.Length());
        descriptions.Add(filter.Mid(start, middle - start));
        patterns.Add(filter.Mid(middle + 1, end - middle - 1));
        if (end == filter.Length())
            return count;
        start = end + 1;
    }
}

bool qzGenericDirCtrl::ExtractWildcard(const qzString& filter, int n, qzString& pattern,
                                       qzString& description) {
    qzArrayString patterns;
    qzArrayString descriptions;
    // The outputs are left untouched on failure, so UpdateFileSpec() then sets its own default.
    if (n < 0 || n >= ParseFilter(filter, patterns, descriptions))
        return false;
    pattern = patterns[n];
    description = descriptions[n];
    return true;
}

void qzGenericDirCtrl::OnBeginEditItem(qzTreeEvent& event) {
    // Items directly below the root are drives, whose labels are not file names.
    if (event.GetItem() == m_rootId || m_treeCtrl->GetItemParent(event.GetItem()) == m_rootId)
        event.Veto();
}

void qzGenericDirCtrl::OnEndEditItem(qzTreeEvent& event) {
    if (event.IsEditCancelled() || !GetData(event.GetItem()))
        return;

    // Null means success, and the tree keeps the new label; the veto brings the old one back.
    if (const char* problem = Rename(event.GetItem(), event.GetLabel())) {
        event.Veto();
        qzMessageDialog(this, problem, qzTranslate("Error"), qzOK | qzICON_ERROR).ShowModal();
    }
}

const char* qzGenericDirCtrl::Rename(const qzTreeItemId& item, const qzString& name) {
    if (!IsPlainName(name))
        return qzTranslate("Illegal directory name.");

    const qzString oldPath = GetData(item)->GetPath();
    const qzString newPath = qzPathOnly(oldPath) + '\\' + name;
    // This comparison is exact, so a mere change of case goes on to the move.
    if (newPath == oldPath)
        return nullptr;
    // Names are found without regard to case: a new case of the same name is that entry itself.
    if (!newPath.IsSameAs(oldPath, false) && qzFileExists(newPath))
        return qzTranslate("File name exists already.");

    // Within one directory, renaming is a single move. qzRenameFile() would go on to try a copy,
    // which cannot help here, and log its failure beside the message below.
    if (!::MoveFileA(oldPath.c_str(), newPath.c_str()))
        return qzTranslate("Operation not permitted.");

    MoveBranch(item, newPath);
    return nullptr;
}

void qzGenericDirCtrl::MoveBranch(const qzTreeItemId& item, const qzString& path) {
    // Items hold whole paths, so a renamed folder must pass its new path down to the children
    // already in the tree. Folders not yet read need nothing more, as AddEntries() will build on
    // the new path.
    GetData(item)->SetNewDirName(path);
    for (const qzTreeItemId& child : ChildrenOf(*m_treeCtrl, item))
        if (const qzDirItemData* data = GetData(child))
            MoveBranch(child, path + '\\' + data->GetName());
}

bool qzDirFilterListCtrl::Create(qzGenericDirCtrl* dirCtrl, qzWindowID id, const qzPoint& pos,
                                 const qzSize& size, long style) {
    m_dirCtrl = dirCtrl;
    return qzChoice::Create(dirCtrl, id, pos, size, 0, nullptr, style);
}

void qzDirFilterListCtrl::FillFilterList(const qzString& filter, int defaultFilter) {
    Clear();
    qzArrayString patterns;
    qzArrayString descriptions;
    // Entries keep the order of the filter, so OnSelFilter() can use the selection as the filter
    // index. A malformed filter, or an index past the end, leaves the list empty.
    const int count = m_dirCtrl->ParseFilter(filter, patterns, descriptions);
    if (count == 0 || defaultFilter >= count)
        return;

    for (const qzString& description : descriptions)
        Append(description);
    SetSelection(defaultFilter);
}

void qzDirFilterListCtrl::OnSelFilter(qzCommandEvent&) {
    // The order matters: the path is read while the selection still exists, and the pattern
    // changes before the folders are read. If the selected file no longer matches, ExpandPath()
    // ends at its folder.
    const qzString path = m_dirCtrl->GetPath();
    m_dirCtrl->SetFilterIndex(GetSelection());
    m_dirCtrl->ReCreateTree();
    m_dirCtrl->ExpandPath(path);
}
