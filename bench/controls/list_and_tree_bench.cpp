/*
 * Times filling list and tree controls through the library against the same items sent as messages
 * to bare common controls. A window is built first and its columns added, then a lambda passed to
 * Seconds does the part that counts, so creating and destroying windows stays out of the figures.
 * The benchmarks at the end pair a library function with its plain twin and hand both to
 * CompareTimed with a target. The virtual list has no plain twin: it is painted at two sizes and
 * compared with itself.
 */
#include "support/bench.h"

#include <qz/controls/list_ctrl.h>
#include <qz/controls/tree_ctrl.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>

#include <commctrl.h>

using namespace qz::bench;

namespace {

// Shared by the list and tree runs. The benchmark titles spell the number out as text, so a change
// here has to be made there too.
constexpr int kItems = 20000;
// The first of every 100 items opens a branch and the next 99 go below it, so 20,000 items make
// 200 branches.
constexpr int kItemsPerBranch = 100;
constexpr qzSize kSize(500, 400);

// An array that can be written to, because pszText in the Win32 item structures is a plain char*.
char g_label[] = "An item";

/// A shown frame with one control of the library in it.
template <typename Control>
struct LibraryWindow {
    explicit LibraryWindow(long style)
        : control(new Control(&frame, qzID_ANY, qzPoint(), kSize, style)) {
        frame.Show();
    }

    // Declared before `control`, as members are initialised in this order and the control takes
    // the frame as its parent.
    qzFrame frame{nullptr, qzID_ANY, "Benchmark", qzPoint(), kSize};
    Control* control;
};

/// The same without the library.
struct PlainWindow {
    // The frame borrows the system's STATIC class, so no window class has to be registered. It
    // must exist before the control, which is created as its child.
    PlainWindow(const char* className, DWORD style)
        : frame(Create("STATIC", WS_OVERLAPPEDWINDOW, nullptr)),
          control(Create(className, WS_CHILD | style, frame)) {}
    // Destroying the frame destroys its child windows as well, so `control` needs no call of its
    // own.
    ~PlainWindow() { ::DestroyWindow(frame); }

    // Adds WS_VISIBLE to frame and control alike, which matches the Show() in LibraryWindow.
    static HWND Create(const char* className, DWORD style, HWND parent) {
        return ::CreateWindowExA(0, className, "", WS_VISIBLE | style, 0, 0, kSize.width,
                                 kSize.height, parent, nullptr, qzGetInstance(), nullptr);
    }

    HWND frame;
    HWND control;
};

// Both lists are filled with drawing off. Otherwise each row redraws the scroll bar, which takes
// Wine several milliseconds with or without the library: minutes for one run.
double FillLibraryList() {
    const LibraryWindow<qzListCtrl> window(qzLIST_REPORT_VIEW);
    window.control->InsertColumn(0, g_label);
    // No thaw follows, so the repaint that would come with it is not part of the timing.
    window.control->Freeze();
    return Seconds([&] {
        for (int i = 0; i < kItems; ++i)
            window.control->InsertItem(i, g_label);
    });
}

double FillPlainList() {
    const PlainWindow window(WC_LISTVIEWA, LVS_REPORT | LVS_SHOWSELALWAYS);
    LVCOLUMNA column = {};
    // The mask names the width alone, so the column has no heading text.
    column.mask = LVCF_WIDTH;
    column.cx = 80;
    ::SendMessageA(window.control, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    ::SendMessageA(window.control, WM_SETREDRAW, FALSE, 0);
    return Seconds([&] {
        // One zeroed structure serves the whole loop, and its iItem is the loop counter. iSubItem
        // stays 0, as an insertion requires.
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.pszText = g_label;
        for (; item.iItem < kItems; ++item.iItem)
            ::SendMessageA(window.control, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    });
}

constexpr int kReportRows = 100000;
constexpr int kReportColumns = 3;

// As a program fills a table of results: each row inserted with its label, then its other columns.
double FillLibraryReport() {
    const LibraryWindow<qzListCtrl> window(qzLIST_REPORT_VIEW);
    for (int column = 0; column < kReportColumns; ++column)
        window.control->InsertColumn(column, g_label);
    window.control->Freeze();
    // Converted once before the clock starts, then passed to 100,000 insertions and 200,000
    // SetItem calls.
    const qzString label = g_label;
    return Seconds([&] {
        for (int i = 0; i < kReportRows; ++i) {
            window.control->InsertItem(i, label);
            for (int column = 1; column < kReportColumns; ++column)
                window.control->SetItem(i, column, label);
        }
    });
}

double FillPlainReport() {
    const PlainWindow window(WC_LISTVIEWA, LVS_REPORT | LVS_SHOWSELALWAYS);
    LVCOLUMNA column = {};
    column.mask = LVCF_WIDTH;
    column.cx = 80;
    for (int index = 0; index < kReportColumns; ++index)
        ::SendMessageA(window.control, LVM_INSERTCOLUMNA, index, reinterpret_cast<LPARAM>(&column));
    ::SendMessageA(window.control, WM_SETREDRAW, FALSE, 0);
    return Seconds([&] {
        LVITEMA item = {};
        item.mask = LVIF_TEXT;
        item.pszText = g_label;
        for (; item.iItem < kReportRows; ++item.iItem) {
            // The inner loop leaves iSubItem at 3, and LVM_INSERTITEM fails unless it is 0.
            item.iSubItem = 0;
            ::SendMessageA(window.control, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            // Column 0 got its text with the insertion, so this starts at 1. The message takes the
            // row from wParam and the column from iSubItem.
            for (item.iSubItem = 1; item.iSubItem < kReportColumns; ++item.iSubItem)
                ::SendMessageA(window.control, LVM_SETITEMTEXTA, item.iItem,
                               reinterpret_cast<LPARAM>(&item));
        }
    });
}

/// `append` takes a parent and returns the new item.
template <typename Item, typename Append>
double TimeBranches(Item root, Append append) {
    // Both trees go through this loop, so they get the same shape and differ in `append` alone. At
    // i = 0 the remainder is 0, so `branch` is replaced before a child is added to it.
    return Seconds([&] {
        Item branch = root;
        for (int i = 0; i < kItems; ++i) {
            if (i % kItemsPerBranch == 0)
                branch = append(root);
            else
                append(branch);
        }
    });
}

double FillLibraryTree() {
    const LibraryWindow<qzTreeCtrl> window(qzTR_DEFAULT_STYLE);
    // The root is made while the arguments are evaluated, before TimeBranches starts its clock.
    // Drawing is left on here, as it is in the plain tree.
    return TimeBranches(window.control->AddRoot(g_label), [&](const qzTreeItemId& parent) {
        return window.control->AppendItem(parent, g_label);
    });
}

double FillPlainTree() {
    const PlainWindow window(WC_TREEVIEWA, TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);
    const auto append = [&](HTREEITEM parent) {
        TVINSERTSTRUCTA insertion = {};
        insertion.hParent = parent;
        // Puts the item after its siblings, which makes this an append like AppendItem.
        insertion.hInsertAfter = TVI_LAST;
        insertion.item.mask = TVIF_TEXT;
        insertion.item.pszText = g_label;
        return reinterpret_cast<HTREEITEM>(::SendMessageA(window.control, TVM_INSERTITEMA, 0,
                                                          reinterpret_cast<LPARAM>(&insertion)));
    };
    return TimeBranches(append(TVI_ROOT), append);
}

class NumberList : public qzListCtrl {
public:
    using qzListCtrl::qzListCtrl;

    // The text is made when it is asked for, so no row is stored. Seven digits keep the width
    // equal in both runs: row 500 reads 0000500 and row 500000 reads 0500000.
    qzString OnGetItemText(long item, long) const override {
        return qzString::Format("%07ld", item);
    }
};

double PaintVirtualList(long rows) {
    const LibraryWindow<NumberList> window(qzLIST_REPORT_VIEW | qzLIST_VIRTUAL |
                                           qzLIST_HORIZONTAL_LINES | qzLIST_VERTICAL_LINES);
    window.control->InsertColumn(0, "Row");
    window.control->SetItemCount(rows);
    // Moves to the middle, so that a cost that grows with the distance from the first row would
    // show.
    window.control->EnsureVisible(rows / 2);
    return Seconds([&] {
        for (int i = 0; i < 50; ++i) {
            window.control->Refresh();
            // Paints at once. Without it the 50 refreshes would merge into a single paint.
            window.control->Update();
        }
    });
}

} // namespace

QZ_BENCHMARK(ListInsertion) {
    CompareTimed("List: 20,000 rows against plain Win32", 1.3, FillLibraryList, FillPlainList);
}

QZ_BENCHMARK(ReportFilling) {
    CompareTimed("Report list: 100,000 rows of 3 columns against plain Win32", 1.15,
                 FillLibraryReport, FillPlainReport);
}

QZ_BENCHMARK(TreeInsertion) {
    CompareTimed("Tree: 20,000 items against plain Win32", 1.3, FillLibraryTree, FillPlainTree);
}

QZ_BENCHMARK(VirtualListPainting) {
    // A thousand times the rows may cost at most 1.3 times as much, so painting has to depend on
    // the rows in view and not on their number.
    CompareTimed(
        "Virtual list: painting 1,000,000 rows against 1,000", 1.3,
        [] { return PaintVirtualList(1000000); }, [] { return PaintVirtualList(1000); });
}
