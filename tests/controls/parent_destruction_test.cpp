// Controls of every kind inside a window that is deleted, and destroy handlers that still use
// their own native window, their siblings and their parent's.
#include "support/log_capture.h"
#include "support/window_fixture.h"

#include <qz/controls/button.h>
#include <qz/controls/check_list_box.h>
#include <qz/controls/choice.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/gauge.h>
#include <qz/controls/list_box.h>
#include <qz/controls/list_ctrl.h>
#include <qz/controls/notebook.h>
#include <qz/controls/radio_box.h>
#include <qz/controls/scroll_bar.h>
#include <qz/controls/slider.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/static_box.h>
#include <qz/controls/status_bar.h>
#include <qz/controls/tab_ctrl.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/tool_bar.h>
#include <qz/controls/tree_ctrl.h>
#include <qz/windowing/caret.h>
#include <qz/windowing/dialog.h>
#include <qz/windowing/mdi.h>
#include <qz/windowing/drag_drop.h>
#include <qz/windowing/tooltip.h>
#include <qz/windowing/window_utils.h>

#include <commctrl.h>

#include <set>
#include <string>

using namespace qz::test;

namespace {

using ParentDestruction = PanelTest;

// Calls that take an array pass its length, 2, by hand, so a change here has to be made there as
// well.
const qzString kItems[] = {"one", "two"};

// The set travels through the LPARAM. Returning TRUE keeps the enumeration going; FALSE would end
// it early and leave windows out.
BOOL CALLBACK AddChildWindow(HWND hwnd, LPARAM found) {
    reinterpret_cast<std::set<HWND>*>(found)->insert(hwnd);
    return TRUE;
}

// EnumThreadWindows reports top-level windows only, so each one's descendants are gathered here
// too.
BOOL CALLBACK AddTopWindow(HWND hwnd, LPARAM found) {
    AddChildWindow(hwnd, found);
    ::EnumChildWindows(hwnd, AddChildWindow, found);
    return TRUE;
}

/// Every native window of this thread, child windows included.
std::set<HWND> ThreadWindows() {
    // Tests compare two of these sets for equality, which catches both a window left behind and
    // one wrongly taken away.
    std::set<HWND> windows;
    ::EnumThreadWindows(::GetCurrentThreadId(), AddTopWindow, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

int g_timerCalls = 0;

void CALLBACK CountTimer(HWND, UINT, UINT_PTR, DWORD) {
    ++g_timerCalls;
}

// The procedure that CountingProcedure replaced and passes messages on to. There is one variable
// for it, so only one window can be hooked at a time.
WNDPROC g_libraryProcedure = nullptr;
int g_hookedMessages = 0;

/// A program's own procedure in front of the library's.
LRESULT CALLBACK CountingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY || message == WM_NCDESTROY)
        ++g_hookedMessages;
    // Every message goes on, the counted ones included, or the library would never hear that its
    // window is being destroyed.
    return ::CallWindowProcA(g_libraryProcedure, hwnd, message, wParam, lParam);
}

// Windows fills the structure only if cbSize is set first. As it starts zeroed, a failed call
// reads as no caret.
HWND CaretWindow() {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetCurrentThreadId(), &info);
    return info.hwndCaret;
}

// Tools are registered with a tool tip control that may not exist yet, which counts as none.
int ToolCount() {
    const HWND tips = qzToolTip::GetToolTipCtrl();
    return tips ? static_cast<int>(::SendMessageA(tips, TTM_GETTOOLCOUNT, 0, 0)) : 0;
}

// Tallies what happens to the objects made by FillWithControls. They hold references to it, so it
// must outlive the window they belong to.
struct Counts {
    int itemData = 0;
    int dropTargets = 0;
    int registeredWhenDeleted = 0;
    // Kept here so that a test can ask about the window that takes drops without having its
    // object.
    HWND target = nullptr;
};

class CountedItemData : public qzTreeItemData {
public:
    explicit CountedItemData(Counts& counts) : m_counts(counts) {}
    // Runs when the tree lets go of the item's data, so the count shows that each piece was freed,
    // and freed once.
    ~CountedItemData() override { ++m_counts.itemData; }

private:
    Counts& m_counts;
};

/// Notes whether OLE still knows of its window when the window lets it go.
class CountedDropTarget : public qzDropTarget {
public:
    CountedDropTarget(Counts& counts, HWND hwnd) : m_counts(counts), m_hwnd(hwnd) {}
    ~CountedDropTarget() override {
        ++m_counts.dropTargets;
        // OLE keeps a registered target in a window property of this name. Finding it here would
        // mean that the target is deleted while drops could still be sent to it.
        if (::GetPropA(m_hwnd, "OleDropTargetInterface"))
            ++m_counts.registeredWhenDeleted;
    }
    qzDragResult OnData(qzCoord, qzCoord, qzDragResult suggested) override { return suggested; }

private:
    Counts& m_counts;
    HWND m_hwnd;
};

/// A window that holds one control of each kind that keeps native state of its own.
qzWindow* FillWithControls(qzWindow* parent, Counts& counts) {
    auto* box = new qzWindow(parent, qzID_ANY, qzPoint(0, 0), qzSize(400, 300));
    new qzTextCtrl(box, qzID_ANY, "plain", qzPoint(0, 0), qzSize(80, 20));
    new qzTextCtrl(box, qzID_ANY, "rich", qzPoint(0, 20), qzSize(80, 40),
                   qzTEXT_MULTILINE | qzTEXT_RICH2);
    new qzListBox(box, qzID_ANY, qzPoint(0, 60), qzSize(80, 40), 2, kItems);
    new qzCheckListBox(box, qzID_ANY, qzPoint(0, 100), qzSize(80, 40), 2, kItems);
    new qzComboBox(box, qzID_ANY, "combo", qzPoint(0, 140), qzSize(80, 24), 2, kItems);
    new qzSpinCtrl(box, qzID_ANY, "", qzPoint(0, 170), qzSize(80, 22));

    auto* tree = new qzTreeCtrl(box, qzID_ANY, qzPoint(100, 0), qzSize(80, 60));
    // The root and its child carry one data object each, which is where the expected count of 2
    // comes from.
    const qzTreeItemId root = tree->AddRoot("root", -1, -1, new CountedItemData(counts));
    tree->AppendItem(root, "child", -1, -1, new CountedItemData(counts));
    auto* list =
        new qzListCtrl(box, qzID_ANY, qzPoint(100, 60), qzSize(80, 60), qzLIST_REPORT_VIEW);
    // Report view shows its items in columns, so one is needed before the items go in.
    list->InsertColumn(0, "column");
    for (const qzString& item : kItems)
        list->SetItemData(list->InsertItem(0, item), 1);

    auto* book = new qzNotebook(box, qzID_ANY, qzPoint(200, 0), qzSize(120, 100));
    for (const qzString& item : kItems) {
        // The button sits two levels below the window that is deleted, so destruction has to go
        // further down than the direct children.
        auto* page = new qzPanel(book);
        new qzButton(page, qzID_ANY, item);
        book->AddPage(page, item);
    }
    auto* bar = new qzToolBar(box, qzID_ANY, qzPoint(200, 100), qzSize(150, 30));
    // The combo box has the bar as its parent and is also handed to it as a tool, so it is known
    // to the bar in two ways and must still go only once.
    bar->AddControl(new qzComboBox(bar, qzID_ANY, "tool", qzDefaultPosition, qzSize(60, 22)));
    bar->Realize();

    new qzRadioBox(box, qzID_ANY, "radio", qzPoint(330, 0), qzSize(60, 60), 2, kItems);
    new qzChoice(box, qzID_ANY, qzPoint(330, 60), qzSize(60, 24), 2, kItems);
    new qzSlider95(box, qzID_ANY, 1, 0, 9, qzPoint(330, 90), qzSize(60, 20));
    new qzGauge95(box, qzID_ANY, 9, qzPoint(330, 110), qzSize(60, 10));
    new qzScrollBar(box, qzID_ANY, qzPoint(330, 130), qzSize(60, 16));
    new qzStaticBox(box, qzID_ANY, "static", qzPoint(330, 150), qzSize(60, 40));
    new qzStatusBar(box);
    auto* tabs = new qzTabCtrl(box, qzID_ANY, qzPoint(200, 140), qzSize(120, 60));
    new qzButton(tabs, qzID_ANY, "on tabs");

    auto* tipped = new qzWindow(box, qzID_ANY, qzPoint(100, 120), qzSize(30, 30));
    // The tip is registered with a control outside this window, so it does not vanish with the
    // window unless it is withdrawn; ToolCount shows whether it was.
    tipped->SetToolTip("tip");
    auto* target = new qzWindow(box, qzID_ANY, qzPoint(140, 120), qzSize(30, 30));
    // The target is given the handle now, as it cannot ask the window for it while being deleted.
    target->SetDropTarget(new CountedDropTarget(counts, target->GetHWND()));
    counts.target = target->GetHWND();
    ::SetTimer(target->GetHWND(), 1, 10, nullptr);
    // A dialog is a top-level window of its own and not a native child of the box, yet it has to
    // go when the box does.
    new qzDialog(box, qzID_ANY, "owned");

    auto* typing = new qzWindow(box, qzID_ANY, qzPoint(180, 120), qzSize(30, 30));
    auto* caret = new qzCaret(typing, 2, 10);
    typing->SetCaret(caret);
    caret->Show();
    // A thread has one caret, and it goes with the focus, so this comes last: focusing another
    // control later would take the caret away from this window.
    typing->SetFocus();
    return box;
}

} // namespace

TEST_F(ParentDestruction, LeavesNoNativeWindowNorStateOfAnyControl) {
    // Once, so that what is made on first use exists before the windows are counted.
    Counts warmUp;
    delete FillWithControls(panel, warmUp);
    Settle();
    // Taken after Settle, so that windows of the first round that go away late are not counted as
    // belonging here.
    const std::set<HWND> before = ThreadWindows();
    const int toolsBefore = ToolCount();

    Counts counts;
    qzWindow* box = FillWithControls(panel, counts);
    Settle();
    // These two checks show that the caret and the registration existed; without them, finding
    // neither afterwards would prove nothing.
    ASSERT_NE(CaretWindow(), nullptr);
    ASSERT_NE(::GetPropA(counts.target, "OleDropTargetInterface"), nullptr);
    delete box;
    Settle();

    // Everything made for the box must be gone, including the dialog, which is not inside it.
    EXPECT_EQ(ThreadWindows(), before);
    EXPECT_EQ(ToolCount(), toolsBefore);
    EXPECT_EQ(CaretWindow(), nullptr);
    // Each object is expected to be deleted exactly once: two pieces of item data and one drop
    // target, which OLE had already let go of by then.
    EXPECT_EQ(counts.itemData, 2);
    EXPECT_EQ(counts.dropTargets, 1);
    EXPECT_EQ(counts.registeredWhenDeleted, 0);
}

// Windows' own view of the child stays as it was until the handlers are done with it.
TEST_F(ParentDestruction, DestroyHandlersMayUseTheirWindowAndTheirSiblings) {
    qzWindow* box = AddWindow(qzRect(0, 0, 300, 100));
    // The siblings come before and after one another on purpose: the first one's handler moves and
    // deletes windows that the destruction of the box has yet to reach.
    auto* first = new qzButton(box, qzID_ANY, "first", qzPoint(0, 0), qzSize(60, 20));
    auto* moved = new qzButton(box, qzID_ANY, "moved", qzPoint(70, 0), qzSize(60, 20));
    auto* deleted = new qzButton(box, qzID_ANY, "deleted", qzPoint(140, 0), qzSize(60, 20));
    auto* ticking = new qzWindow(box, qzID_ANY, qzPoint(0, 30), qzSize(60, 20));
    auto* last = new qzTextCtrl(box, qzID_ANY, "last", qzPoint(210, 0), qzSize(60, 20));
    // Its native window outlives the object, and the handler below lets it tick.
    g_timerCalls = 0;
    ::SetTimer(ticking->GetHWND(), 1, 1, CountTimer);
    ::InvalidateRect(box->GetHWND(), nullptr, TRUE);
    Settle();
    // Measured relative to the box, since that is the position the child was given; the two
    // corners of the rectangle are mapped as two points.
    const auto rectIn = [box](const qzWindow* window) {
        RECT rect = {};
        ::GetWindowRect(window->GetHWND(), &rect);
        ::MapWindowPoints(nullptr, box->GetHWND(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    };
    const RECT rect = rectIn(first);
    // The object is deleted by the handler below, so its handle is read while it still exists.
    const HWND deletedHwnd = deleted->GetHWND();

    // Both handlers append to one string, so a single comparison checks their results and the
    // order in which they ran.
    std::string trace;
    const OnEvent<> onFirst(first, qzEVT_DESTROY, [&](qzEvent& event) {
        // Skip lets the event go on to further handlers once this one is done.
        event.Skip();
        const RECT now = rectIn(first);
        trace += ::EqualRect(&now, &rect) ? "rect " : "moved ";
        ::SetWindowTextA(first->GetHWND(), "renamed");
        // The text is set through Windows and read through the library, so the two must still be
        // speaking of the same window.
        trace += first->GetLabel() == "renamed" ? "text " : "no-text ";
        // A button answers this query with DLGC_BUTTON as long as its native procedure still
        // handles it.
        trace += ::SendMessageA(first->GetHWND(), WM_GETDLGCODE, 0, 0) & DLGC_BUTTON ? "button "
                                                                                     : "plain ";
        // Both calls change the box's list of children while the box is being taken down: one
        // child leaves it alive, the other is gone before its turn.
        moved->Reparent(panel);
        delete deleted;
    });
    const OnEvent<> onLast(last, qzEVT_DESTROY, [&](qzEvent& event) {
        event.Skip();
        // By now the object is a plain window: only Windows still knows that it is an edit field.
        trace += qzGetWindowText(last->GetHWND()) == "last" ? "value " : "no-value ";
        // Asking its parent's native window what it holds must not reach a deleted object.
        for (HWND child = ::GetWindow(box->GetHWND(), GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT))
            ::SendMessageA(child, WM_GETTEXTLENGTH, 0, 0);
        // Messages for the windows that have lost their objects go on arriving meanwhile.
        const DWORD start = ::GetTickCount();
        // Each Settle lets waiting messages through, and with a timer of 1 ms, 50 ms give it time
        // to fire. Subtracting unsigned tick counts stays right when the counter wraps.
        while (::GetTickCount() - start < 50)
            Settle();
    });
    delete box;
    Settle();

    // One word for each check that held, the first button's before the text field's.
    EXPECT_EQ(trace, "rect text button value ");
    EXPECT_FALSE(::IsWindow(deletedHwnd));
    // The moved button left the box in time, so it must live on as a full child of the panel:
    // native window, native parent and the way back from handle to object.
    ASSERT_TRUE(::IsWindow(moved->GetHWND()));
    EXPECT_EQ(::GetParent(moved->GetHWND()), panel->GetHWND());
    EXPECT_EQ(qzFindWinFromHandle(moved->GetHWND()), moved);
    moved->SetLabel("still here");
    EXPECT_EQ(qzGetWindowText(moved->GetHWND()), "still here");
}

// A native window that is gone already, one that a program's own procedure now handles, and
// the controls of a dialog made from a template.
TEST_F(ParentDestruction, ChildrenThatTheLibraryNoLongerSolelyHandles) {
    qzWindow* box = AddWindow(qzRect(0, 0, 300, 100));
    auto* gone = new qzButton(box, qzID_ANY, "gone");
    auto* hooked = new qzWindow(box, qzID_ANY, qzPoint(70, 0), qzSize(60, 20));
    g_hookedMessages = 0;
    // From here on Windows calls the counting procedure first, and the library is reached only
    // through it.
    g_libraryProcedure = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        hooked->GetHWND(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingProcedure)));
    int destroyEvents = 0;
    const OnEvent<> onGone(gone, qzEVT_DESTROY, [&](qzEvent& event) {
        event.Skip();
        ++destroyEvents;
    });
    const HWND hookedHwnd = hooked->GetHWND();
    ::DestroyWindow(gone->GetHWND());
    // The event comes as soon as the native window goes, while the object itself stays until the
    // box is deleted.
    EXPECT_EQ(destroyEvents, 1);
    delete box;
    Settle();
    // Deleting the object afterwards must not announce the destruction a second time.
    EXPECT_EQ(destroyEvents, 1);
    EXPECT_FALSE(::IsWindow(hookedHwnd));
    // Its own procedure hears of the destruction while the object is still there to pass it on.
    EXPECT_EQ(g_hookedMessages, 2);
}

TEST_F(ParentDestruction, TakesTheControlsOfADialogMadeFromATemplate) {
    constexpr int kOrderDialog = 100;
    const std::set<HWND> before = ThreadWindows();
    {
        // Lives on the stack, so the end of this block destroys it, and the windows can be counted
        // right after.
        qzDialog dialog;
        {
            // Its block ends with the load, so log output from the rest of the test is not
            // captured.
            const LogCapture unknownClass;
            ASSERT_TRUE(dialog.LoadNativeDialog(frame, kOrderDialog));
        }
        // Makes sure that the controls of the template have become children in the library, or
        // their removal would not be put to the test.
        ASSERT_GT(dialog.GetChildren().GetCount(), 5u);
        dialog.Show();
        Settle();
    }
    Settle();
    EXPECT_EQ(ThreadWindows(), before);
}

TEST_F(ParentDestruction, TakesTheChildrenOfAnMDIFrameAndAWindowMadeFromAForeignOne) {
    const std::set<HWND> before = ThreadWindows();
    auto* parent = new qzMDIParentFrame(nullptr, qzID_ANY, "parent");
    for (const char* title : {"one", "two"}) {
        auto* child = new qzMDIChildFrame(parent, qzID_ANY, title);
        new qzTextCtrl(child, qzID_ANY, title);
        child->Show();
    }
    parent->Show();
    // Made by Windows directly, so the library knows nothing of it until the wrapper below takes
    // it over.
    const HWND foreign = ::CreateWindowExA(0, "STATIC", "foreign", WS_CHILD | WS_VISIBLE, 0, 0, 50,
                                           20, panel->GetHWND(), nullptr, nullptr, nullptr);
    // Constructed without a parent, so it has no native window of its own. It is then given the
    // foreign handle, put in front of its procedure and finally listed under the panel, whose
    // deletion is to take it along.
    auto* wrapper = new qzWindow;
    wrapper->SetHWND(foreign);
    wrapper->SubclassWin(foreign);
    panel->AddChild(wrapper);
    Settle();
    std::set<HWND> expected = before;
    // The panel existed when the windows were first counted and is deleted by this test, so it has
    // to be missing at the end.
    expected.erase(panel->GetHWND());
    parent->Destroy();
    delete panel;
    Settle();
    EXPECT_EQ(ThreadWindows(), expected);
}

// A handler may hide a sibling to keep it, and move it elsewhere: it is hidden for Windows too.
TEST_F(ParentDestruction, ASiblingThatAHandlerHidesAndMovesStaysHidden) {
    qzWindow* box = AddWindow(qzRect(0, 0, 300, 100));
    auto* first = new qzButton(box, qzID_ANY, "first");
    auto* kept = new qzButton(box, qzID_ANY, "kept", qzPoint(70, 0));
    Settle();
    const OnEvent<> onFirst(first, qzEVT_DESTROY, [&](qzEvent& event) {
        event.Skip();
        // Hidden first and moved second, so the move must carry the hidden state over to the new
        // parent.
        kept->Show(false);
        kept->Reparent(panel);
    });
    delete box;
    Settle();
    // The first check asks the library's own record, the second asks Windows; the two must agree.
    EXPECT_FALSE(kept->IsShown());
    EXPECT_FALSE(::IsWindowVisible(kept->GetHWND()));
    kept->Show();
    // It shows again at once, so the panel around it is visible and the earlier result came from
    // the button's own state.
    EXPECT_TRUE(::IsWindowVisible(kept->GetHWND()));
}
