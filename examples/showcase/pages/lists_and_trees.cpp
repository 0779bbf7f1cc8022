/*
 * Lays out a small file browser: a tool bar on top, a tree beside a notebook, and a status bar
 * below. The tree and the first list are filled from the same constant array of files. Explorer's
 * event table routes tool clicks and list selections to handlers that change the list's style or
 * write to the status bar. The status bar therefore has to exist before the controls that report
 * to it, and m_list before its style can change.
 */
#include "page.h"

#include <qz/controls/tab_ctrl.h>
#include <qz/generic/status_bar_generic.h>
#include <qz/graphics/image_list.h>

namespace {

using namespace showcase;

constexpr qzSize kIconSize(16, 16);

// These are positions in the image list, so their order must be that of the Add calls in
// MakeImages.
enum Image { kFolder, kFile };
// The two view tools must stay next to each other, since the event table covers them as a range of
// ids.
enum Tool { kBack = 100, kForward, kReportView, kListView };

struct File {
    const char* name;
    const char* size;
    const char* note;
};

constexpr File kFiles[] = {{"accounts.txt", "12 KB", "Up to date"},
                           {"agenda.txt", "3 KB", "Up to date"},
                           {"budget.txt", "148 KB", "Overdue"},
                           {"letter.txt", "5 KB", "Draft"},
                           {"minutes.txt", "21 KB", "Up to date"}};

qzBitmap Art(const char* id) {
    return qzArtProvider::GetBitmap(id, qzART_OTHER_C, kIconSize);
}

// Makes a new list on each call. The tree, the notebook and the file list are each assigned one of
// their own, so none is shared.
qzImageList* MakeImages() {
    auto* images = new qzImageList(kIconSize.width, kIconSize.height);
    images->Add(Art(qzART_FOLDER));
    images->Add(Art(qzART_NORMAL_FILE));
    return images;
}

/// Has a million rows without keeping any.
class SquaresList : public qzListCtrl {
public:
    // With the virtual style the list stores no rows. It is told only how many there are, and asks
    // OnGetItemText for the text of a cell when it needs it.
    explicit SquaresList(qzWindow* parent)
        : qzListCtrl(parent, qzID_ANY, qzDefaultPosition, qzDefaultSize,
                     qzLIST_REPORT_VIEW | qzLIST_VIRTUAL) {
        InsertColumn(0, "Number");
        InsertColumn(1, "Square", qzLIST_COLUMN_RIGHT, 140);
        SetItemCount(1000000);
    }

    qzString OnGetItemText(long item, long column) const override {
        // Multiplying by 1.0 first moves the product into floating point. The last row, 999999,
        // has the square 999998000001, which would overflow the 32-bit long of Windows. The other
        // branch is converted to double as well, so the format suits both columns.
        return qzString::Format("%.0f", column == 0 ? item : 1.0 * item * item);
    }
};

class Explorer : public qzPanel {
    QZ_HAS_EVENT_TABLE

public:
    explicit Explorer(qzWindow* parent);
    // Runs before the base class destructor, so the status bar goes while its parent panel still
    // exists.
    ~Explorer() override { delete m_status; }

private:
    qzToolBar* MakeToolBar();
    qzTreeCtrl* MakeTree();
    qzNotebook* MakeNotebook();
    void FillList();

    void OnView(qzCommandEvent& event) {
        m_list->SetSingleStyle(event.GetId() == kListView ? qzLIST_LIST_VIEW : qzLIST_REPORT_VIEW);
    }
    void OnBack(qzCommandEvent&) { m_status->SetStatusText("You pressed Back"); }
    void OnFileSelected(qzListEvent& event) { m_status->SetStatusText(event.GetText()); }

    // Created after the base class and before the constructor's body, so it is ready when the
    // first control is made.
    qzStatusBarBase* m_status = new qzStatusBarGeneric(this);
    // Null until MakeNotebook creates the list.
    qzListCtrl* m_list = nullptr;
};

// The last entry names no id, so it is not tied to m_list. Forward has no entry, and its tool is
// disabled.
QZ_EVENT_TABLE(Explorer, qzPanel,
               qzOn(qzEVT_COMMAND_MENU_SELECTED, kReportView, kListView, &Explorer::OnView),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, kBack, &Explorer::OnBack),
               qzOn(qzEVT_COMMAND_LIST_ITEM_SELECTED, &Explorer::OnFileSelected))

Explorer::Explorer(qzWindow* parent) : qzPanel(parent) {
    // The first field takes the width that remains beside the fixed 140 pixels of the second.
    constexpr int kFieldWidths[] = {-1, 140};
    m_status->SetFieldsCount(2, kFieldWidths);
    m_status->SetStatusText("Choose a file");
    // Written out by hand, so it has to follow the length of kFiles.
    m_status->SetStatusText("5 files", 1);

    auto* contents = new qzBoxSizer(qzVERTICAL);
    contents->Add(MakeToolBar(), 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kGap);
    auto* middle = new qzBoxSizer(qzHORIZONTAL);
    middle->Add(MakeTree(), 1, qzSF_EXPAND | qzSF_RIGHT_BORDER, kGap);
    // The notebook gets three parts of the width to the tree's one.
    middle->Add(new qzNotebookSizer(MakeNotebook()), 3, qzSF_EXPAND);
    contents->Add(middle, 1, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kGap);
    contents->Add(m_status, 0, qzSF_EXPAND);
    SetContents(this, contents);
}

qzToolBar* Explorer::MakeToolBar() {
    auto* bar = new qzToolBar(this, qzID_ANY, qzDefaultPosition, qzDefaultSize,
                              qzTOOLBAR_DEFAULT_STYLE | qzTOOLBAR_TEXT | qzTOOLBAR_NO_DIVIDER |
                                  qzTOOLBAR_NO_PARENT_ALIGN);
    bar->SetToolBitmapSize(kIconSize);
    bar->AddTool(kBack, "Back", Art(qzART_GO_BACK), "Go back");
    bar->AddTool(kForward, "Forward", Art(qzART_GO_FORWARD), "Go forward");
    bar->AddSeparator();
    // Radio tools that stand side by side form a group, in which pressing one releases the other.
    bar->AddTool(kReportView, "Report", Art(qzART_REPORT_VIEW), "Show details", qzITEM_RADIO);
    bar->AddTool(kListView, "List", Art(qzART_LIST_VIEW), "Show names only", qzITEM_RADIO);
    // Realize builds the bar from the tools added so far, so it comes after the last of them.
    bar->Realize();
    bar->EnableTool(kForward, false);
    return bar;
}

qzTreeCtrl* Explorer::MakeTree() {
    auto* tree = new qzTreeCtrl(this, qzID_ANY, qzDefaultPosition, qzDefaultSize,
                                qzTR_DEFAULT_STYLE | qzTR_RENAME_LABELS);
    tree->AssignImageList(MakeImages());
    const qzTreeItemId root = tree->AddRoot("Documents", kFolder);
    const qzTreeItemId work = tree->AppendItem(root, "Work", kFolder);
    for (const File& file : kFiles)
        tree->AppendItem(work, file.name, kFile);
    const qzTreeItemId archive = tree->AppendItem(root, "Archive", kFolder);
    tree->AppendItem(archive, "old.txt", kFile);

    tree->SetItemBold(root);
    tree->SetItemTextColour(archive, qzColour(0, 90, 160));
    tree->Expand(root);
    tree->Expand(work);
    return tree;
}

qzNotebook* Explorer::MakeNotebook() {
    auto* book = new qzNotebook(this, qzID_ANY);
    book->AssignImageList(MakeImages());
    // The parent is the notebook, as it must be for a page. The list is stored before FillList
    // runs, because that works on m_list.
    m_list = new qzListCtrl(book, qzID_ANY, qzDefaultPosition, qzDefaultSize,
                            qzLIST_REPORT_VIEW | qzLIST_HORIZONTAL_LINES | qzLIST_VERTICAL_LINES |
                                qzLIST_RENAME_LABELS);
    FillList();
    book->AddPage(m_list, "Files", true, kFolder);
    book->AddPage(new SquaresList(book), "A million rows", false, kFile);

    auto* page = new qzPanel(book);
    // The panel has no sizer, so the tab control is given its position and size directly.
    auto* tabs = new qzTabCtrl(page, qzID_ANY, qzPoint(kMargin, kMargin), qzSize(300, 60));
    for (const char* text : {"Tabs", "without", "pages"})
        tabs->InsertItem(tabs->GetItemCount(), text);
    book->AddPage(page, "Plain tabs");
    return book;
}

void Explorer::FillList() {
    m_list->AssignImageList(MakeImages(), qzLIST_IMAGES_SMALL);
    m_list->InsertColumn(0, "Name", qzLIST_COLUMN_LEFT, 200);
    m_list->InsertColumn(1, "Size", qzLIST_COLUMN_RIGHT, 90);
    m_list->InsertColumn(2, "State", qzLIST_COLUMN_LEFT, 160);
    for (const File& file : kFiles) {
        // The row that the list returns is used for the other two columns, as the list decides
        // where the item ends up.
        const long row = m_list->InsertItem(m_list->GetItemCount(), file.name, kFile);
        m_list->SetItem(row, 1, file.size);
        m_list->SetItem(row, 2, file.note);
    }
    // Row 2 is "budget.txt", the overdue one. The index is fixed, so it must be changed if kFiles
    // is reordered.
    m_list->SetItemTextColour(2, qzColour(170, 0, 0));
    m_list->SetItemBackgroundColour(2, qzColour(255, 235, 230));
}

qzWindow* Build(qzWindow* parent) {
    return new Explorer(parent);
}

const Page kPage("Lists, trees and bars",
                 "A tool bar, a tree, a notebook with two lists, and a status bar.", Build);

} // namespace
