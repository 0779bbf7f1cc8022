/*
 * Drives notebooks and bare tab controls in real windows and compares what the library reports
 * with what the native tab control and Windows itself report. The notebook fixture puts one book
 * on the panel that its base supplies; tests add pages, turn them by call, mouse or key, and then
 * check selection, visibility, focus or geometry. Handlers that refuse or keep a change, and
 * recorders of events, are local objects, so the line where one is made decides which changes it
 * can see. Positions and heights of tabs are asked of the native control rather than written as
 * constants.
 */
#include "support/window_fixture.h"

#include <qz/controls/button.h>
#include <qz/controls/notebook.h>
#include <qz/controls/notebook_sizer.h>
#include <qz/controls/static_text.h>
#include <qz/controls/tab_ctrl.h>
#include <qz/controls/text_ctrl.h>
#include <qz/windowing/theme_engine.h>
#include <qz/windowing/window_utils.h>

#include <commctrl.h>
#include <uxtheme.h>
#include <vssym32.h>

#include <random>
#include <vector>

using namespace qz::test;

namespace {

// The book covers x 5 to 285 of the panel, so a test that needs a control outside it places that
// control at x 300.
class Notebook : public PanelTest {
protected:
    // On an empty book the first page added shows at once, so the selection is 0 afterwards; the
    // later ones are added without being selected.
    void AddPages(int count) {
        for (int i = 0; i < count; ++i)
            book->AddPage(new qzPanel(book), "Page");
    }

    // Checks the library's selection, the native tab's selection and the visible page against one
    // index; -1 stands for a book without pages. IsWindowVisible also needs every ancestor to be
    // visible, so this holds only while the frame and panel show.
    void ExpectOnlyVisible(int selection) {
        EXPECT_EQ(book->GetSelection(), selection);
        EXPECT_EQ(Send(book, TCM_GETCURSEL), selection);
        EXPECT_EQ(Send(book, TCM_GETITEMCOUNT), book->GetPageCount());
        for (int i = 0; i < book->GetPageCount(); ++i)
            EXPECT_EQ(::IsWindowVisible(book->GetPage(i)->GetHWND()) != 0, i == selection);
    }

    // This initializer runs after the base class is constructed, so the panel must exist by then.
    // The book is a child of that panel, and no test here deletes it directly.
    qzNotebook* const book = new qzNotebook(panel, qzID_ANY, qzPoint(5, 5), qzSize(280, 160));
};

using TabCtrl = PanelTest;

// The native message fills in edges while qzRect wants a position and a size, hence the
// subtractions. If the index names no tab, the rectangle stays all zero.
qzRect TabRect(const qzWindow* tabs, int index) {
    RECT rect = {};
    Send(tabs, TCM_GETITEMRECT, index, &rect);
    return qzRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// Clicks 8 pixels in from the tab's top left corner, so the tab must be showing and be larger than
// that in both directions.
void ClickTab(const qzWindow* tabs, int index) {
    Click(tabs, TabRect(tabs, index).GetPosition() + qzPoint(8, 8));
}

} // namespace

TEST_F(Notebook, ExactlyOnePageShowsAfterEveryOperation) {
    // A fixed seed gives the same sequence of operations on each run, so a failing step can be
    // repeated.
    std::mt19937 random(3);
    int selection = -1;
    for (int step = 0; step < 150 && !HasFailure(); ++step) {
        const int count = book->GetPageCount();
        // Actions 0 and 1 insert, 2 and 3 delete, 4 selects. An empty book can only be inserted
        // into, which also keeps the modulus on the next line from being zero.
        const unsigned action = count == 0 ? 0 : random() % 5;
        // An insertion may also go behind the last page, so it has one more position to choose
        // from: with 3 pages it draws 0 to 3, the other actions 0 to 2.
        const int at = random() % (count + (action < 2));
        if (action < 2) {
            book->InsertPage(at, new qzPanel(book), "Page", action == 1);
            // A page inserted at or before the selected one pushes it up by one: with page 1
            // selected, inserting at 1 gives 2, inserting at 2 leaves 1. A page that is asked to
            // be selected, or is the first, takes the selection itself.
            selection = action == 1 || count == 0 ? at : selection + (selection >= at);
        } else if (action < 4) {
            book->DeletePage(at);
            // The selection drops by one if a page before it goes or if it was the last page. Of 3
            // pages with 1 selected, deleting 1 leaves 1, now the following page; with 2 selected,
            // deleting 2 gives 1. Deleting a sole page gives -1.
            selection -= selection > at || selection == count - 1;
        } else {
            selection = at;
            EXPECT_EQ(book->SetSelection(at), at);
        }
        ExpectOnlyVisible(selection);
    }
    book->DeleteAllPages();
    ExpectOnlyVisible(-1);
    // With no pages left, index 0 is out of range, and both calls must report failure.
    EXPECT_FALSE(book->DeletePage(0) || book->SetPageText(0, "x"));
}

TEST_F(Notebook, AVetoKeepsThePageUnlessThatIsRemoved) {
    const OnEvent<qzNotebookEvent> veto(book, qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGING,
                                        [](qzNotebookEvent& event) { event.Veto(); });
    // A notebook with pages always shows one: the first cannot be refused.
    AddPages(3);
    ExpectOnlyVisible(0);
    // SetSelection answers with the page that shows afterwards, so a refused change gives back 0
    // and not the 2 asked for.
    EXPECT_EQ(book->SetSelection(2), 0);
    ClickTab(book, 1);
    ExpectOnlyVisible(0);
    // Removing the page that shows forces a change which the veto cannot stop: the former page 1
    // becomes page 0 and has to show.
    book->DeletePage(0);
    ExpectOnlyVisible(0);
}

// The tab follows the page that shows, not the one asked for, when a handler keeps the event.
TEST_F(Notebook, ATabNamesThePageShownWhenAHandlerKeepsTheChange) {
    AddPages(2);
    // Made after the pages are added, so page 0 already shows by the ordinary route. The handler
    // does not call Skip, and that is what keeps the event from going further.
    const OnEvent<qzNotebookEvent> keep(book, qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGED,
                                        [](qzNotebookEvent&) {});
    EXPECT_EQ(book->SetSelection(1), 0);
    ExpectOnlyVisible(0);
}

TEST_F(Notebook, TheUserTurnsPagesByMouseAndKeys) {
    AddPages(3);
    // Recorded at the panel, so the book's events have to travel up to its parent to be counted.
    EventRecorder events(
        panel, {qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGING, qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGED});
    new qzButton(book->GetPage(2), qzID_ANY, "Inside");
    ClickTab(book, 2);
    ExpectOnlyVisible(2);
    ASSERT_EQ(events.Count(), 2u);
    // While the change is still being asked about, the event names the page that shows, 0; the
    // event after the change names the new page, 2, and the old one separately.
    EXPECT_EQ(events.At<qzNotebookEvent>(0).GetSelection(), 0);
    EXPECT_EQ(events.Last<qzNotebookEvent>().GetSelection(), 2);
    EXPECT_EQ(events.Last<qzNotebookEvent>().GetOldSelection(), 0);
    // Going forward from the last page wraps round to the first.
    PressKey(VK_TAB, {VK_CONTROL});
    ExpectOnlyVisible(0);
}

// A notebook in a frame that is not shown yet must not pull the keyboard into it, which would
// also make that frame the active one.
TEST_F(Notebook, PagesOfAHiddenFrameLeaveTheFocusWhereItIs) {
    auto* field = new qzButton(panel, qzID_ANY, "Field");
    field->SetFocus();
    ASSERT_EQ(::GetFocus(), field->GetHWND());

    auto* hidden = new qzFrame(frame, qzID_ANY, "Hidden");
    auto* other = new qzNotebook(hidden, qzID_ANY);
    other->AddPage(new qzPanel(other), "First");
    // The last argument selects the page at once, so a page is turned while the frame is still
    // hidden.
    other->AddPage(new qzPanel(other), "Second", true);
    EXPECT_EQ(other->GetSelection(), 1);
    EXPECT_EQ(::GetActiveWindow(), frame->GetHWND());
    EXPECT_EQ(::GetFocus(), field->GetHWND());

    // Once the frame shows, turning a page takes the keyboard along as before.
    ShowAndActivate(hidden);
    other->SetSelection(0);
    EXPECT_EQ(::GetFocus(), other->GetPage(0)->GetHWND());
    hidden->Destroy();
}

// As where a field beside the notebook, or a list, chooses the page while the user types in it.
TEST_F(Notebook, TurningAPageFromOutsideLeavesTheKeyboardThere) {
    AddPages(3);
    std::vector<qzTextCtrl*> inside;
    for (int i = 0; i < 3; ++i)
        inside.push_back(new qzTextCtrl(book->GetPage(i), qzID_ANY, "", qzPoint(10, 10)));
    auto* field = new qzTextCtrl(panel, qzID_ANY, "", qzPoint(300, 10));
    // Each edit of the field selects the page named by its last digit, so typing 2 and then 1
    // turns to page 2 and then to page 1.
    const OnEvent<qzCommandEvent> choose(field, qzEVT_COMMAND_TEXT_UPDATED, [&](qzCommandEvent&) {
        const qzString text = field->GetValue();
        if (!text.IsEmpty())
            book->SetSelection(text.Last() - '0');
    });
    Click(field);
    TypeText("21");
    // Had the first turn taken the focus, the second character would have gone to a field on page
    // 2 and this one would hold just "2".
    EXPECT_STREQ(field->GetValue().c_str(), "21");
    ExpectOnlyVisible(1);
    // Adding a selected page and deleting the one that shows both turn pages too, and neither may
    // take the focus from the field.
    book->AddPage(new qzPanel(book), "New", true);
    book->DeletePage(3);
    EXPECT_EQ(::GetFocus(), field->GetHWND());

    // From a page the keyboard goes along to the next.
    Click(inside[1]);
    book->SetSelection(2);
    EXPECT_EQ(::GetFocus(), inside[2]->GetHWND());
}

TEST_F(Notebook, SizesFollowThePages) {
    qzNotebookSizer sizer(book);
    EXPECT_EQ(sizer.CalcMin(), qzSize(22, 22));
    AddPages(2);
    book->SetPageSize(qzSize(150, 90));
    // Page 1 is not the one showing, so a page size has to reach hidden pages as well.
    EXPECT_EQ(book->GetPage(1)->GetSize(), qzSize(150, 90));

    auto* contents = new qzBoxSizer(qzVERTICAL);
    contents->Add(200, 100);
    book->GetPage(1)->SetSizer(contents);
    // The hidden page's contents decide the minimum: 200 by 100 grows by 12 in each direction, and
    // the height also by the row of tabs.
    EXPECT_EQ(sizer.CalcMin(), qzSize(212, 112 + TabRect(book, 0).height));
    sizer.SetDimension(1, 2, 230, 140);
    EXPECT_EQ(NativeRect(book), qzRect(1, 2, 230, 140));
}

// Rows of tabs come and go as tabs do and change, and no page may cover them.
TEST_F(Notebook, PagesKeepClearOfTheRowsOfTabs) {
    auto* rows =
        new qzNotebook(panel, qzID_ANY, qzPoint(5, 5), qzSize(200, 160), qzNOTEBOOK_MULTILINE);
    // Asks the native control which part of its 200 by 160 the tabs leave free and expects that
    // exact rectangle of each page, hidden ones included, since those must fit when they are
    // turned to.
    const auto expectPagesInDisplayArea = [&] {
        RECT area = {0, 0, 200, 160};
        Send(rows, TCM_ADJUSTRECT, FALSE, &area);
        for (int i = 0; i < rows->GetPageCount(); ++i)
            EXPECT_EQ(rows->GetPage(i)->GetRect(),
                      qzRect(area.left, area.top, area.right - area.left, area.bottom - area.top))
                << i << " of " << rows->GetPageCount();
    };
    for (int i = 0; i < 6; ++i)
        rows->AddPage(new qzPanel(rows), "A page of the book");
    // The changes below can only take rows away if the long titles have wrapped onto several rows
    // first.
    ASSERT_GT(rows->GetRowCount(), 2);
    expectPagesInDisplayArea();
    rows->DeletePage(5);
    rows->DeletePage(4);
    expectPagesInDisplayArea();
    rows->SetPageText(0, "A");
    expectPagesInDisplayArea();
    rows->SetFont(qzFont(20, qzSWISS, qzNORMAL, qzBOLD));
    expectPagesInDisplayArea();
    // Without the multi-line style the tabs return to a single row, so the pages have to grow into
    // the space set free.
    rows->SetWindowStyleFlag(rows->GetWindowStyleFlag() & ~qzNOTEBOOK_MULTILINE);
    ASSERT_EQ(rows->GetRowCount(), 1);
    expectPagesInDisplayArea();
}

TEST_F(Notebook, ATooSmallNotebookStillCountsItsTabsInItsBestSize) {
    AddPages(1);
    // Measured on the fixture's book, since a notebook of size 0 by 0 may have no useful tab
    // rectangle of its own.
    const int tabHeight = TabRect(book, 0).height;
    ASSERT_GT(tabHeight, 0);
    for (const qzSize size : {qzSize(0, 0), qzSize(280, 160)}) {
        auto* small = new qzNotebook(panel, qzID_ANY, qzPoint(5, 5), size);
        small->AddPage(new qzPanel(small, qzID_ANY, qzPoint(), qzSize(50, 40)), "Page");
        // The answer may not depend on the current size: a 200 by 100 page needs 7 more each way
        // plus the tabs, whether the notebook starts empty in size or at 280 by 160.
        EXPECT_EQ(small->CalcSizeFromPage(qzSize(200, 100)), qzSize(207, 107 + tabHeight))
            << size.width;
    }
}

TEST_F(Notebook, TheSelectedPageIsFoundBeforeARemovedOne) {
    AddPages(2);
    // The former page 1 is now page 0. The point tested below lies in the page area, where the
    // search has to answer with that page.
    book->RemovePage(0);
    EXPECT_EQ(qzGenericFindWindowAtPoint(book->ClientToScreen(qzPoint(100, 100))),
              book->GetPage(0));
}

TEST_F(Notebook, TheThemeColourSparesEditableWindowsAndButtonFaces) {
    AddPages(1);
    const auto* label = new qzStaticText(book->GetPage(0), qzID_ANY, "Label");
    const auto* button = new qzButton(book->GetPage(0), qzID_ANY, "Button");
    const auto* plain = new qzWindow(book->GetPage(0), qzID_ANY);
    const qzColour colour(1, 2, 3);
    // Starting at the book, the colour must get down through the page to the label and button, yet
    // leave the book itself and the plain window as they were.
    qzNotebookApplyThemeBackground(book, book, colour);
    EXPECT_TRUE(label->GetBackgroundColour() == colour && button->GetBackgroundColour() == colour);
    EXPECT_TRUE(plain->GetBackgroundColour() != colour && book->GetBackgroundColour() != colour);
    // Giving a button a background must not switch its native type to owner drawn, which would
    // make the program paint its face.
    EXPECT_NE(NativeStyle(button) & BS_TYPEMASK, DWORD{BS_OWNERDRAW});
}

TEST_F(TabCtrl, KeepsItsItemsAndReportsClicks) {
    auto* tabs = new qzTabCtrl(panel, qzID_ANY);
    EXPECT_EQ(NativeRect(tabs), qzRect(0, 0, 100, 30));
    tabs->SetSize(250, 40);
    // The control's own address serves as item data, being a pointer that is easy to recognise
    // when it is read back below.
    EXPECT_TRUE(tabs->InsertItem(0, "One") && tabs->InsertItem(1, "", -1, tabs));
    EXPECT_TRUE(tabs->SetItemText(0, qzString('x', 300)));
    // Text is read back up to 255 characters, so the 300 set above come back cut short.
    EXPECT_EQ(tabs->GetItemText(0).Len(), 255u);
    // Short again, so that the point at x 240 below lies beyond the last tab and the second tab is
    // within reach of a click.
    tabs->SetItemText(0, "One");
    EXPECT_EQ(tabs->GetItemData(1), tabs);
    long flags = 0;
    EXPECT_EQ(tabs->HitTest(qzPoint(240, 8), flags), -1);
    EXPECT_EQ(flags, qzTABS_HIT_NOWHERE);

    EventRecorder events(panel, {qzEVT_COMMAND_TAB_SEL_CHANGING, qzEVT_COMMAND_TAB_SEL_CHANGED});
    ClickTab(tabs, 1);
    ASSERT_EQ(events.Types(),
              (EventTypes{qzEVT_COMMAND_TAB_SEL_CHANGING, qzEVT_COMMAND_TAB_SEL_CHANGED}));
    EXPECT_EQ(events.Last<qzTabEvent>().GetSelection(), 1);

    // The handle is taken beforehand, so the check after Destroy does not touch the control.
    const HWND hwnd = tabs->GetHWND();
    tabs->Destroy();
    EXPECT_FALSE(::IsWindow(hwnd));
}

TEST_F(TabCtrl, AVetoKeepsTheCurrentTabAndAChangeNamesTheOldOne) {
    auto* tabs = new qzTabCtrl(panel, qzID_ANY, qzPoint(5, 5), qzSize(250, 40));
    for (const char* text : {"One", "Two", "Three"})
        tabs->InsertItem(tabs->GetItemCount(), text);
    // The middle tab is chosen so that both arrow keys have a neighbour to move to; at either end
    // one of them would prove nothing.
    tabs->SetSelection(1);
    bool refuse = true;
    const OnEvent<qzTabEvent> veto(panel, qzEVT_COMMAND_TAB_SEL_CHANGING, [&](qzTabEvent& event) {
        if (refuse)
            event.Veto();
    });
    EventRecorder changes(panel, {qzEVT_COMMAND_TAB_SEL_CHANGED});

    ClickTab(tabs, 2);
    EXPECT_EQ(Send(tabs, TCM_GETCURSEL), 1);
    tabs->SetFocus();
    for (const int key : {VK_RIGHT, VK_LEFT}) {
        PressKey(key);
        EXPECT_EQ(Send(tabs, TCM_GETCURSEL), 1) << key;
    }
    // Ctrl+Tab is a further way to turn tabs, and it must ask the handler just as the mouse and
    // arrows do.
    PressKey(VK_TAB, {VK_CONTROL});
    EXPECT_EQ(Send(tabs, TCM_GETCURSEL), 1);
    EXPECT_TRUE(changes.Types().empty());

    refuse = false;
    ClickTab(tabs, 2);
    EXPECT_EQ(tabs->GetSelection(), 2);
    ASSERT_EQ(changes.Types(), EventTypes{qzEVT_COMMAND_TAB_SEL_CHANGED});
    EXPECT_EQ(changes.Last<qzTabEvent>().GetSelection(), 2);
    // The refused attempts in between must leave no trace: the old tab is still 1.
    EXPECT_EQ(changes.Last<qzTabEvent>().GetOldSelection(), 1);

    tabs->SetFocus();
    PressKey(VK_LEFT);
    EXPECT_EQ(tabs->GetSelection(), 1);
    EXPECT_EQ(changes.Last<qzTabEvent>().GetSelection(), 1);
    EXPECT_EQ(changes.Last<qzTabEvent>().GetOldSelection(), 2);
}

TEST_F(Notebook, AThemeThatNamesNoColourLeavesPagesTheNotebooks) {
    book->SetBackgroundColour(qzColour(1, 2, 3));
    // The expectation starts as the notebook's own colour and changes only if a theme engine is
    // present and its theme names a fill colour for the tab body.
    COLORREF expected = RGB(1, 2, 3);
    if (const qzUxThemeEngine* engine = qzUxThemeEngine::Get()) {
        const HTHEME theme = engine->GetFunction<decltype(::OpenThemeData)>("OpenThemeData")(
            book->GetHWND(), L"TAB");
        engine->GetFunction<decltype(::GetThemeColor)>("GetThemeColor")(
            theme, TABP_BODY, 1, TMT_FILLCOLORHINT, &expected);
        engine->GetFunction<decltype(::CloseThemeData)>("CloseThemeData")(theme);
    }
    EXPECT_EQ(qzNotebookGetThemeBackgroundColour(book).GetRGB(), expected);
}

// Pages that are single controls, with no panel to hand the key on to the notebook.
// A button after the notebook, where the keyboard would go if the page that had it gave it away.
TEST_F(Notebook, TheKeyboardGoesAlongToThePageTurnedToFromInsideTheOldOne) {
    AddPages(2);
    auto* first = new qzTextCtrl(book->GetPage(0), qzID_ANY, "", qzPoint(10, 10));
    auto* second = new qzTextCtrl(book->GetPage(1), qzID_ANY, "", qzPoint(10, 10));
    auto* out = new qzButton(panel, qzID_ANY, "out", qzPoint(300, 10));
    // Counts each time the button gains the focus, even briefly, which a look at the focus
    // afterwards would miss.
    const EventRecorder visits(out, {qzEVT_SET_FOCUS});
    Click(first);
    PressKey(VK_TAB, {VK_CONTROL});
    ExpectOnlyVisible(1);
    EXPECT_EQ(::GetFocus(), second->GetHWND());
    // Typing proves that keys really arrive in the field on the new page, beyond what GetFocus
    // reports.
    TypeText("2");
    EXPECT_STREQ(second->GetValue().c_str(), "2");
    // The same must hold when code turns the page rather than a key.
    book->SetSelection(0);
    EXPECT_EQ(::GetFocus(), first->GetHWND());
    EXPECT_EQ(visits.Count(), 0u) << "the keyboard passed by the button outside";
}

TEST_F(Notebook, CtrlTabTurnsPagesThatAreBareControls) {
    auto* outer = new qzNotebook(frame, qzID_ANY, qzPoint(0, 0), qzSize(280, 160));
    // The new notebook sits directly on the frame, so the fixture's panel is hidden to keep it out
    // of the way.
    panel->Hide();
    auto* text =
        new qzTextCtrl(outer, qzID_ANY, "", qzDefaultPosition, qzDefaultSize, qzTEXT_MULTILINE);
    auto* single = new qzTextCtrl(outer, qzID_ANY, "");
    auto* button = new qzButton(outer, qzID_ANY, "b");
    outer->AddPage(text, "Text", true);
    outer->AddPage(single, "Single");
    outer->AddPage(button, "Button");
    Settle();
    for (int page = 0; page < 3; ++page) {
        outer->SetSelection(page);
        // The page is itself the control, so the key press starts in a multi-line field, a
        // single-line field and a button in turn. A multi-line field asks Windows for all keys, so
        // Ctrl+Tab must be picked up before it.
        outer->GetPage(page)->SetFocus();
        Settle();
        PressKey(VK_TAB, {VK_CONTROL});
        // The expected order is 0 to 1, 1 to 2 and 2 back to 0.
        EXPECT_EQ(outer->GetSelection(), (page + 1) % 3) << page;
    }
    // The loop ends on page 0, so going backwards wraps to page 2.
    PressKey(VK_TAB, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(outer->GetSelection(), 2);
}
