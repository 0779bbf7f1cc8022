// The library's own help viewer, driven through its controller and its controls.
#include <qz/controls/combo_box.h>
#include <qz/controls/list_box.h>
#include <qz/controls/notebook.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/tool_bar.h>
#include <qz/controls/tree_ctrl.h>
#include <qz/generic/splitter_window.h>
#include <qz/graphics/display.h>
#include <qz/help/html_help_controller.h>
#include <qz/html/html_window.h>
#include <qz/system/file_config.h>
#include <qz/win32.h>

#include <climits>
#include <tuple>

#include "book_folder.h"
#include "support/file_dialog_input.h"
#include "support/gui.h"
#include "support/host.h"
#include "support/log_capture.h"
#include "support/printer.h"
#include "support/scoped_process_state.h"
#include "support/zip_writer.h"

namespace {

using namespace qz::test;

/// The first word cell that reads `word`, or the very first with none given.
const qzHtmlCell* FindWord(const qzHtmlCell* cell, const char* word = nullptr) {
    // Depth-first in document order: a container is searched through its children before its next
    // sibling is tried, so the first match is the one a reader meets first. A null `cell` skips
    // the loop and gives null, which is also how an empty container ends the recursion.
    for (; cell; cell = cell->GetNext()) {
        const auto* text = dynamic_cast<const qzHtmlWordCell*>(cell);
        // Strip() drops the blanks around a word, so "link" matches a cell that also holds the
        // space after it.
        if (text && (!word || text->GetWord().Strip() == word))
            return cell;
        const auto* container = dynamic_cast<const qzHtmlContainerCell*>(cell);
        if (const qzHtmlCell* found =
                container ? FindWord(container->GetFirstCell(), word) : nullptr)
            return found;
    }
    return nullptr;
}

// Fixture for one small book and a controller that shows it. The constructor already starts a
// controller, but no frame exists until a test displays something. Start() may be called again to
// swap in a controller of another style; `config` stays the same, so what one controller stores
// the next one reads. The helpers that look up controls go through help->GetFrame() and need a
// frame to be there.
class HelpViewer : public GuiTest {
protected:
    HelpViewer() {
        // a.htm and b.htm share a title on purpose, so that only their addresses tell them apart
        // in the bookmarks. The title of c.htm looks like two environment variables, which the
        // bookmark test needs to come back unexpanded.
        folder.Write("Guide\\a.htm", "<title>Same</title><a href=\"b.htm#x\">link</a> apple");
        folder.Write("Guide\\b.htm", "<title>Same</title><a name=\"x\"></a>apple pie");
        folder.Write("Guide\\c.htm", "<title>%FRUIT% $FRUIT</title>cherry");
        // B is nested below A, and C and Gone are siblings of A. The last number of an entry is
        // the id that Display(int) takes. No gone.htm is ever written, so id 4 is an entry whose
        // page cannot be opened.
        folder.WriteBook("Guide",
                         SitemapEntry("A", "a.htm", 1) +
                             SitemapList(SitemapEntry("B", "b.htm#x", 2)) +
                             SitemapEntry("C", "c.htm", 3) + SitemapEntry("Gone", "gone.htm", 4),
                         SitemapEntry("Pie", "b.htm#x") + SitemapEntry("cherry", "c.htm"));
        Start(qzHELP_FRAME_STANDARD | qzHELP_FRAME_WITH_OPEN_BUTTON);
    }

    // The new controller is built before the assignment destroys the old one, and the old one may
    // store its settings as it goes. Values that a test writes to `config` for the new controller
    // are therefore at risk if the old one still has a frame when Start() is called.
    void Start(int style) {
        help = std::make_unique<qzHtmlHelpController>(style);
        help->UseConfig(&config, "help");
        EXPECT_TRUE(help->Initialize(folder.Path("Guide\\book").c_str()));
    }

    template <typename Control>
    Control* Get(int id) {
        // Gives null both when the frame has no such control and when the control is of another
        // type; tests use that to show that a style leaves a control out.
        return dynamic_cast<Control*>(help->GetFrame()->FindWindow(id));
    }
    qzTreeCtrl* Tree() { return Get<qzTreeCtrl>(qzID_HELPVIEW_CONTENTS); }
    qzComboBox* Bookmarks() { return Get<qzComboBox>(qzID_HELPVIEW_BOOKMARKS); }
    qzHtmlWindow* Pane() { return help->GetFrame()->GetHtmlWindow(); }
    // The splitter is found as the parent of the page, so the cast gives null where the page sits
    // in some other window.
    qzSplitterWindow* Splitter() { return dynamic_cast<qzSplitterWindow*>(Pane()->GetParent()); }

    std::string Page() { return Pane()->GetOpenedPage().AfterLast('/').c_str(); }
    /// The page that is shown, and the selection in the tree.
    std::string Place() {
        // For example "b.htm B": the file name without its directories, a blank, then the label of
        // the selected entry. One comparison thus catches a tree and a page that have drifted
        // apart.
        return Page() + ' ' + Tree()->GetItemText(Tree()->GetSelection()).c_str();
    }

    // The event is handled before ProcessEvent returns, so its effect can be checked on the next
    // line. It only reports a change: a caller that imitates a choice in a list has to set the
    // selection first.
    void Send(qzEventType type, int id) {
        qzCommandEvent event(type, id);
        help->GetFrame()->GetEventHandler()->ProcessEvent(event);
    }
    void Tool(int id) { Send(qzEVT_COMMAND_MENU_SELECTED, id); }
    void ClickWord(const char* text) {
        // A failed ASSERT leaves only this helper and not the test that called it; the test then
        // goes on to its own check of the place.
        const qzHtmlCell* word = FindWord(Pane()->GetRootCell(), text);
        ASSERT_TRUE(word) << text;
        // The cell knows its position on the page, while a click needs one in the window, so the
        // scroll offset is taken off. The three pixels move the point from the corner of the word
        // to its inside.
        Click(Pane(), Pane()->CalcScrolledPosition(word->GetPagePosition() + qzPoint(3, 3)));
    }
    void Press(int id) { Send(qzEVT_COMMAND_BUTTON_CLICKED, id); }
    void PickBookmark(int item) {
        Bookmarks()->SetSelection(item);
        Send(qzEVT_COMMAND_COMBOBOX_SELECTED, qzID_HELPVIEW_BOOKMARKS);
    }

    /// Each item as its text and image, with its children in brackets.
    std::string Outline(const qzTreeItemId& parent) {
        // For the fixture's book the result is "[Guide0[A1[B2]C2Gone2]]": Guide has image 0, A has
        // image 1 and the child B, and so on. An item without children adds no brackets, because
        // empty text is returned as it is.
        std::string text;
        qzIntPtr cookie = 0;
        for (qzTreeItemId item = Tree()->GetFirstChild(parent, cookie); item;
             item = Tree()->GetNextSibling(item))
            text += Tree()->GetItemText(item).c_str() + std::to_string(Tree()->GetItemImage(item)) +
                    Outline(item);
        return text.empty() ? text : '[' + text + ']';
    }

    // Members are destroyed in reverse order, so `help` goes first, while the store it writes to,
    // the log and the book's files still exist. Keep it last.
    BookFolder folder;
    LogCapture log;
    qzFileConfig config{"", "", "", "", 0};
    std::unique_ptr<qzHtmlHelpController> help;
};

TEST_F(HelpViewer, ContentsAndPageFollowEachOther) {
    ASSERT_TRUE(help->DisplayContents());
    Settle();
    EXPECT_EQ(help->GetFrame()->GetTitle(), "Help: Start");
    EXPECT_EQ(Splitter()->GetSashPosition(), 240);
    ASSERT_TRUE(help->Display("C"));
    EXPECT_EQ(Place(), "c.htm C");

    qzRect label;
    // A is the sibling before C, since B is a child of A and not on the same level.
    ASSERT_TRUE(
        Tree()->GetBoundingRect(Tree()->GetPrevSibling(Tree()->GetSelection()), label, true));
    Click(Tree(), {label.x + label.width / 2, label.y + label.height / 2});
    EXPECT_EQ(Place(), "a.htm A");
    // Follows the link without a click. The address with its anchor is exactly that of entry B.
    Pane()->OnLinkClicked(qzHtmlLinkInfo("b.htm#x"));
    EXPECT_EQ(Place(), "b.htm B");

    // The steps depend on each other. The history holds a.htm and then b.htm, which Back and
    // Forward walk; Next and Previous walk the contents instead. Up goes from B to its parent A
    // and from there to the book, where a further Up or Previous stays put.
    const std::pair<int, const char*> steps[] = {
        {qzID_HELPVIEW_BACK, "a.htm A"},       {qzID_HELPVIEW_FORWARD, "b.htm B"},
        {qzID_HELPVIEW_NEXT, "c.htm C"},       {qzID_HELPVIEW_PREVIOUS, "b.htm B"},
        {qzID_HELPVIEW_UP, "a.htm A"},         {qzID_HELPVIEW_UP, "start.htm Guide"},
        {qzID_HELPVIEW_UP, "start.htm Guide"}, {qzID_HELPVIEW_PREVIOUS, "start.htm Guide"}};
    for (const auto& [tool, place] : steps) {
        Tool(tool);
        EXPECT_EQ(Place(), place) << tool;
    }
    EXPECT_EQ(log.Text(), "");
    // The log is compared before these calls, so nothing they may report counts. Id 4 has an entry
    // but no file, 99 has no entry, and "nothing" matches no name.
    EXPECT_FALSE(help->Display(4) || help->Display(99) || help->Display("nothing"));
}

TEST_F(HelpViewer, ContentsFollowTheStartPageAndAClickOnTheItemReadBeforeWorks) {
    // Both ways of opening the viewer have to bring back the start page, so each round first moves
    // away to C and checks that it got there.
    for (bool (qzHtmlHelpController::*display)() :
         {&qzHtmlHelpController::DisplayContents, &qzHtmlHelpController::DisplayIndex}) {
        ASSERT_TRUE(help->DisplayContents() && help->Display("C"));
        Settle();
        EXPECT_EQ(Place(), "c.htm C");
        ASSERT_TRUE((help.get()->*display)());
        Settle();
        EXPECT_EQ(Place(), "start.htm Guide");

        // After the round with DisplayIndex the index is in front, and the tree has to be brought
        // forward before it can be clicked.
        help->GetFrame()->DisplayContents();
        Settle();
        qzIntPtr cookie = 0;
        // The selection is the book's own node here, so its children are the entries. If C is not
        // among them the loop ends on an invalid item, which the assertion below catches before
        // the click.
        qzTreeItemId item = Tree()->GetFirstChild(Tree()->GetSelection(), cookie);
        while (item && Tree()->GetItemText(item) != "C")
            item = Tree()->GetNextSibling(item);
        qzRect label;
        ASSERT_TRUE(item && Tree()->GetBoundingRect(item, label, true));
        // C was the item read at the top of the round. Clicking it again must load its page, even
        // though it is the entry that was chosen before.
        Click(Tree(), {label.x + label.width / 2, label.y + label.height / 2});
        EXPECT_EQ(Place(), "c.htm C");
    }
}

TEST_F(HelpViewer, ContentsFollowALinkThatSpellsThePageInOtherCase) {
    // d.htm has no entry in the contents and is reached by its file name. The link then spells
    // a.htm in capitals.
    folder.Write("Guide\\d.htm", "<a href=\"A.HTM\">upper</a>");
    ASSERT_TRUE(help->DisplayContents() && help->Display("d.htm"));
    Settle();
    ClickWord("upper");
    // The page keeps the spelling of the link while the tree finds the entry written as a.htm.
    // Next then goes on from A to B, which shows that the viewer's place in the contents has moved
    // too.
    EXPECT_EQ(Place(), "A.HTM A");
    Tool(qzID_HELPVIEW_NEXT);
    EXPECT_EQ(Place(), "b.htm B");
}

// However a link spells a page (in an archive too, with letters beyond ASCII, with escapes), the
// contents find the entry of the page that it opens.
TEST_F(HelpViewer, ContentsFollowEverySpellingOfAPage) {
    const std::string links = "<a href=\"Z.HTM\">archived</a> <a href=\"a%20b.htm#x\">blank</a>";
    // The contents name the pages with backslashes, while the archive stores them with forward
    // slashes, so a match needs the separators made alike as well as the case and the %20.
    folder.Write("spelt.zip",
                 ZipWriter()
                     .Add("book.hhp", HelpProject("Spelt", "in/start.htm"))
                     .Add("book.hhc", SitemapList(SitemapEntry("Start", "in\\start.htm") +
                                                  SitemapEntry("Z", "in\\z.htm") +
                                                  SitemapEntry("Blank", "in\\a b.htm#x")))
                     .Add("book.hhk", "")
                     .Add("in/start.htm", links)
                     .Add("in/z.htm", links)
                     .Add("in/a b.htm", "<a name=x></a>" + links)
                     .Bytes());
    // \xE4 and \xC4 are the small and the capital a with diaeresis in code page 1252. The contents
    // use the small one and the link the capital, so folding ASCII letters alone would miss the
    // entry.
    folder.WriteBook("Fruit", SitemapEntry("Orchard", "fruit.htm") +
                                  SitemapEntry("Apple", "\xE4pfel.htm") +
                                  SitemapEntry("Pear", "a pear.htm"));
    folder.Write("Fruit\\fruit.htm",
                 "<a href=\"\xC4PFEL.HTM\">apple</a> <a href=\"a%20pear.htm\">pear</a>");
    folder.Write("Fruit\\a pear.htm", "Juicy");
    folder.Write("Fruit\\\xE4pfel.htm", "Crisp");
    ASSERT_TRUE(help->AddBook(folder.Path("spelt.zip").c_str()) &&
                help->AddBook(folder.Path("Fruit\\book.hhp").c_str()) && help->DisplayContents());
    // The first row names std::tuple so that the plain braces after it can take its type. Each row
    // starts by displaying its own `from` entry, so no row depends on where the one before it
    // ended.
    for (const auto& [from, word, place] : {std::tuple{"Start", "archived", "Z.HTM Z"},
                                            {"Start", "blank", "a b.htm Blank"},
                                            {"Orchard", "apple", "\xC4PFEL.HTM Apple"},
                                            {"Orchard", "pear", "a pear.htm Pear"}}) {
        SCOPED_TRACE(word);
        ASSERT_TRUE(help->Display(from));
        Settle();
        ClickWord(word);
        EXPECT_EQ(Place(), place);
    }
}

TEST_F(HelpViewer, ContentsFollowALinkToAPlaceInAPageThatTheyListWhole) {
    folder.Write("g.but", "\\title Garden\n\n\\C{soil} Soil\n\nSee \\k{clay}.\n\n"
                          "\\H{clay} Clay\n\nWet.\n\n\\C{roses} Roses\n\nRed.\n");
    // The closing grep makes the whole command fail unless the chapter really links to the section
    // with an anchor. Without that anchor the test would pass without touching the case it is for.
    const HostResult made = RunOnHost(
        "halibut --html -Chtml-mshtmlhelp-project:g.hhp -Chtml-mshtmlhelp-chm:g.chm "
        "-Chtml-mshtmlhelp-contents:g.hhc -Chtml-mshtmlhelp-index:g.hhk "
        "-Chtml-leaf-level:infinite g.but && grep -q 'Section1.1.html#S1.1' Chapter1.html",
        folder.Path());
    ASSERT_EQ(made.status, 0) << made.errors;
    ASSERT_TRUE(help->AddBook(folder.Path("g.hhp").c_str()) && help->DisplayContents());
    ASSERT_TRUE(help->Display("Soil"));
    Settle();

    // Its links lead to an anchor at the head of each section; its contents name the pages.
    ClickWord("1.1");
    EXPECT_EQ(Place(), "Section1.1.html Clay");
    EXPECT_EQ(Pane()->GetOpenedAnchor(), "S1.1");
    Tool(qzID_HELPVIEW_PREVIOUS);
    EXPECT_EQ(Place(), "Chapter1.html Soil");
}

TEST_F(HelpViewer, StyleShapesTheTreeAndTheFrame) {
    // The digits are image numbers. Without book nodes the Guide level disappears and its entries
    // move up to the root; with icons for all books A has image 0 where it had 1.
    const std::pair<int, const char*> trees[] = {
        {0, "[Guide0[A1[B2]C2Gone2]]"},
        {qzHELP_FRAME_NO_BOOK_NODES | qzHELP_FRAME_BOOK_ICONS_ALL, "[A0[B2]C2Gone2]"}};
    for (const auto& [style, outline] : trees) {
        Start(qzHELP_FRAME_WITH_CONTENTS | style);
        EXPECT_TRUE(help->Display(0));
        EXPECT_EQ(Outline(Tree()->GetRootItem()), outline);
        // A frame with contents alone has no index, no search and no bookmarks, so the calls fail
        // and the lookup of the bookmark list gives null.
        EXPECT_FALSE(help->DisplayIndex() || help->KeywordSearch("apple") || Bookmarks());
    }

    Start(qzHELP_FRAME_WITH_TOOLBAR);
    EXPECT_FALSE(help->DisplayContents());
    // A page can still be shown by its id in a frame without contents, because the id is looked up
    // in the book and not in a tree.
    EXPECT_TRUE(help->Display(1));
    // Only the end is checked: after the three tools the page shown is a.htm, whether or not Next
    // left it for a moment.
    for (const int tool : {qzID_HELPVIEW_PANEL, qzID_HELPVIEW_NEXT, qzID_HELPVIEW_BACK})
        Tool(tool);
    EXPECT_EQ(Page(), "a.htm");
    EXPECT_EQ(help->GetFrame()->GetToolBar()->GetToolsCount(), 10u);
}

TEST_F(HelpViewer, IndexListsAndFinds) {
    ASSERT_TRUE(help->DisplayIndex());
    EXPECT_EQ(Get<qzNotebook>(qzID_HELPVIEW_NOTEBOOK)->GetSelection(), 1);
    const qzWindow* count = Get<qzWindow>(qzID_HELPVIEW_INDEX_COUNT);
    EXPECT_EQ(count->GetLabel(), "2 of 2");

    // These 99 keywords lead to no page; with the fixture's two they make 101. Adding the book
    // empties the list, so the count reads "0 of 101" until something is looked up.
    std::string many;
    for (int i = 0; i < 99; ++i)
        many += SitemapEntry("zero", "");
    ASSERT_TRUE(help->AddBook(folder.WriteBook("Big", "", many), true));
    EXPECT_EQ(count->GetLabel(), "0 of 101");

    // "pI" finds "Pie", so case does not matter, and a single match is opened at once: Pie leads
    // to b.htm#x, which is entry B.
    Get<qzTextCtrl>(qzID_HELPVIEW_INDEX_TEXT)->SetValue("pI");
    Press(qzID_HELPVIEW_INDEX_FIND);
    EXPECT_EQ(count->GetLabel() + ' ' + Place().c_str(), "1 of 101 b.htm B");
    Press(qzID_HELPVIEW_INDEX_ALL);
    // The list is sorted without regard to case: "cherry" comes before "Pie", although a capital P
    // has the lower code. The first row is opened, hence c.htm, and row 1 below is Pie.
    EXPECT_EQ(count->GetLabel() + ' ' + Place().c_str(), "101 of 101 c.htm C");
    Get<qzListBox>(qzID_HELPVIEW_INDEX_LIST)->SetSelection(1);
    Send(qzEVT_COMMAND_LISTBOX_SELECTED, qzID_HELPVIEW_INDEX_LIST);
    EXPECT_EQ(Place(), "b.htm B");

    // Letters beyond ASCII fold as those of the code page do.
    ASSERT_EQ(::GetACP(), 1252u);
    ASSERT_TRUE(
        help->AddBook(folder.WriteBook("Latin", "", SitemapEntry("\xC9lan vital", "")), true));
    // The small and the capital spelling must both find the entry, and "N V" matches across the
    // blank in the middle of it. The total is now 101 + 1 = 102.
    for (const char* typed : {"\xE9lan", "\xC9LAN", "N V"}) {
        Get<qzTextCtrl>(qzID_HELPVIEW_INDEX_TEXT)->SetValue(typed);
        Press(qzID_HELPVIEW_INDEX_FIND);
        EXPECT_EQ(count->GetLabel(), "1 of 102") << typed;
        EXPECT_EQ(Get<qzListBox>(qzID_HELPVIEW_INDEX_LIST)->GetString(0), "\xC9lan vital");
    }
}

TEST_F(HelpViewer, SearchListsThePagesOfTheChosenBook) {
    help->AddBook(folder.WriteBook("Other", ""));
    ASSERT_TRUE(help->KeywordSearch("apple"));
    auto* results = Get<qzListBox>(qzID_HELPVIEW_SEARCH_LIST);
    // The word is in a.htm and b.htm only. The search opens the first result by itself, and
    // choosing a row opens that row's page.
    ASSERT_EQ(results->GetCount(), 2);
    EXPECT_EQ(Place(), "a.htm A");
    EXPECT_EQ(qzWindow::FindFocus(), Get<qzWindow>(qzID_HELPVIEW_SEARCH_TEXT));
    results->SetSelection(1);
    Send(qzEVT_COMMAND_LISTBOX_SELECTED, qzID_HELPVIEW_SEARCH_LIST);
    EXPECT_EQ(Place(), "b.htm B");

    // Item 2 is the second book, Other. No event is sent, so the search must read the choice when
    // it starts. "apple" occurs only in Guide and is no longer found.
    Get<qzChoice>(qzID_HELPVIEW_SEARCH_BOOK)->SetSelection(2);
    EXPECT_FALSE(help->KeywordSearch("apple"));
    EXPECT_TRUE(help->KeywordSearch("welcome"));
    EXPECT_EQ(Place(), "start.htm Other");
}

TEST_F(HelpViewer, BookmarksKeepTheirOwnPagesAndSurviveEveryEnding) {
    // Were the stored title expanded when it is read back, it would hold "expanded" and the lookup
    // of the literal "%FRUIT% $FRUIT" below would fail.
    const ScopedVariable variable("FRUIT", "expanded");
    // The frame closes, the controller quits, or the controller is replaced by a new one.
    // Whichever it is, the bookmarks must have been stored and GetFrame() must be null afterwards.
    const std::function<void()> endings[] = {[&] { help->GetFrame()->Close(); },
                                             [&] { help->Quit(); },
                                             [&] { Start(qzHELP_FRAME_STANDARD); }};
    for (int id = 1; id <= 3; ++id) {
        ASSERT_TRUE(help->Display(id));
        // Pressed twice, yet the page is counted once.
        Press(qzID_HELPVIEW_ADD_BOOKMARK);
        Press(qzID_HELPVIEW_ADD_BOOKMARK);
        endings[id - 1]();
        EXPECT_EQ(help->GetFrame(), nullptr);
    }

    help->DisplayContents();
    // The heading and three bookmarks. Two of them are titled "Same" and are both kept, because
    // their pages differ.
    ASSERT_EQ(Bookmarks()->GetCount(), 4);
    EXPECT_EQ(Bookmarks()->GetValue(), "(bookmarks)");
    // The heading is still chosen, so nothing may be removed. The count of 3 after the later
    // removal confirms it: 4 less one.
    Press(qzID_HELPVIEW_REMOVE_BOOKMARK);
    PickBookmark(Bookmarks()->FindString("%FRUIT% $FRUIT"));
    EXPECT_EQ(Page(), "c.htm");

    PickBookmark(2);
    const std::string kept = Page();
    PickBookmark(3);
    EXPECT_NE(Page(), kept);
    // Removing item 3 must leave item 2 paired with its own page, which is checked by the address,
    // as titles may be equal.
    Press(qzID_HELPVIEW_REMOVE_BOOKMARK);
    ASSERT_EQ(Bookmarks()->GetCount(), 3);
    PickBookmark(2);
    EXPECT_EQ(Page(), kept);
}

TEST_F(HelpViewer, ReadsTheBookmarksThatAreStoredWhateverTheCountSays) {
    const struct {
        int count, names, pages;
        int shown;
    } kCases[] = {
        {INT_MAX, 2, 2, 2},
        {2, 1, 1, 1},
        {2, 1, 2, 2},
        {qzHELP_MAX_BOOKMARKS + 500, qzHELP_MAX_BOOKMARKS + 500, 0, qzHELP_MAX_BOOKMARKS}};
    for (const auto& each : kCases) {
        SCOPED_TRACE(each.count);
        // Comes before the writes, because the controller of the round before may store its own
        // bookmarks when it is replaced. The new one reads the store only when it is displayed, so
        // it sees what is written below.
        Start(qzHELP_FRAME_STANDARD);
        config.DeleteGroup("/help");
        config.Write("/help/hcBookmarksCnt", each.count);
        for (int i = 0; i < each.names; ++i)
            config.Write(qzString::Format("/help/hcBookmark_%i", i), qzString::Format("n%d", i));
        for (int i = 0; i < each.pages; ++i)
            config.Write(qzString::Format("/help/hcBookmark_%i_url", i), "c.htm");
        ASSERT_TRUE(help->DisplayContents());
        // One more than the bookmarks, for the heading.
        EXPECT_EQ(Bookmarks()->GetCount(), each.shown + 1);
    }
    help->Quit();
    EXPECT_EQ(config.Read("/help/hcBookmarksCnt"), qzString::Format("%d", qzHELP_MAX_BOOKMARKS));
}

TEST_F(HelpViewer, TheOptionsDialogTakesTheSizeTypedIntoIt) {
    help->DisplayContents();
    ShowAndActivate(help->GetFrame());
    // The dialog is modal and the call that opens it returns only once it has closed, so the keys
    // are queued beforehand. Two tabs reach the size, two steps up make it 12, and Return accepts.
    for (const int key : {VK_TAB, VK_TAB, VK_UP, VK_UP, VK_RETURN})
        QueueKey(key);
    Tool(qzID_HELPVIEW_OPTIONS);
    EXPECT_EQ(Pane()->GetParser()->GetFontSizes()[2], 12);
    help->Quit();
    EXPECT_EQ(config.Read("/help/hcBaseFontSize"), "12");
}

TEST_F(HelpViewer, GeometryAndFontsComeBackFromTheGlobalStore) {
    // With no store of its own the controller uses the global one, under a group that bears its
    // class name. `previous` is kept so that other tests get their store back.
    qzConfigBase* const previous = qzConfigBase::Set(&config);
    help->UseConfig(nullptr);
    help->DisplayContents();
    help->SetFrameParameters("%s!", {600, 400}, {30, 40});
    Splitter()->SetSashPosition(260);
    // Hides the navigation panel after the sash was moved to 260. Both facts have to be stored:
    // the frame comes back unsplit, and splits at 260 once the contents are asked for.
    Tool(qzID_HELPVIEW_PANEL);
    // The size 15 is accepted and the size 20 is cancelled, so 15 is what must be stored.
    for (const auto& [size, button] : {std::pair(15, qzID_OK), std::pair(20, qzID_CANCEL)}) {
        // The names are captured with initialisers because a lambda in C++17 cannot capture
        // structured bindings directly.
        const DialogAnswer answer([size = size, button = button](HWND dialog) {
            for (qzWindow* child : qzFindWinFromHandle(dialog)->GetChildren()) {
                if (auto* spin = dynamic_cast<qzSpinCtrl*>(child))
                    spin->SetValue(size);
            }
            PostButtonPress(dialog, button);
        });
        Tool(qzID_HELPVIEW_OPTIONS);
    }
    help->Quit();
    EXPECT_EQ(config.Read("/Quazelkit/qzHtmlHelpController/hcBaseFontSize"), "15");

    // The frame is a new one, so its position, size, title format and fonts can only come from
    // what outlived the old frame.
    help->Display(1);
    EXPECT_EQ(NativeRect(help->GetFrame()), qzRect(30, 40, 600, 400));
    EXPECT_EQ(help->GetFrame()->GetTitle(), "Same!");
    EXPECT_EQ(Pane()->GetParser()->GetFontSizes()[6], 27);
    EXPECT_FALSE(Splitter()->IsSplit());
    help->DisplayContents();
    EXPECT_EQ(Splitter()->GetSashPosition(), 260);

    // The global store is switched back before the controller is destroyed. The group deleted here
    // must stay away, which shows that the controller does not write to the former store as it
    // ends.
    qzConfigBase::Set(previous);
    config.DeleteGroup("/Quazelkit");
    help.reset();
    EXPECT_FALSE(config.HasGroup("/Quazelkit"));
}

TEST_F(HelpViewer, AFrameStoredOnAnotherDisplayOpensOnThisOne) {
    const qzRect work = qzGetClientDisplayRect();
    // The first three lie far off the display. At 50 pixels from the right edge enough caption
    // shows; at 8 pixels only a sliver does, and at y = -28 the caption is above the top.
    const struct {
        int x, y;
    } stored[] = {{5000, 4000},
                  {-3000, 20},
                  {40, -900},
                  {work.GetRight() - 50, 30},
                  {work.GetRight() - 8, 30},
                  {40, -28}};
    for (const auto& place : stored) {
        config.Write("/help/hcX", place.x);
        config.Write("/help/hcY", place.y);
        config.Write("/help/hcW", 600);
        config.Write("/help/hcH", 400);
        Start(qzHELP_FRAME_STANDARD);
        ASSERT_TRUE(help->DisplayContents());
        const qzRect rect = NativeRect(help->GetFrame());
        EXPECT_EQ(rect.GetSize(), qzSize(600, 400)) << place.x;
        // The caption is on the display: wholly, or, for a frame that began there, as it was.
        // A sliver of caption along an edge is not enough to take hold of.
        EXPECT_TRUE(work.Inside(rect.GetPosition())) << place.x << ", " << rect.x << ", " << rect.y;
        // At 50 pixels from the right, 47 more still falls inside, so that frame may stay. At 8
        // pixels the point falls outside, so that frame has to be moved.
        EXPECT_TRUE(work.Inside(rect.GetPosition() + qzPoint(47, 31))) << rect.x << ", " << rect.y;
        // Quitting stores this round's geometry now, before the next round writes its own place
        // over it.
        help->Quit();
    }
}

TEST_F(HelpViewer, AnIconizedFrameLeavesTheStoredGeometry) {
    // A marker: a frame that stored its size while iconized would replace it. The sash position
    // does not depend on that state and is stored all the same.
    config.Write("/help/hcW", 555);
    help->DisplayContents();
    help->GetFrame()->Iconize();
    ASSERT_TRUE(help->GetFrame()->IsIconized());
    help->Quit();
    EXPECT_EQ(config.Read("/help/hcW"), "555");
    EXPECT_FALSE(config.HasEntry("/help/hcX"));
    EXPECT_TRUE(config.HasEntry("/help/hcSashPos"));
}

TEST_F(HelpViewer, AskedAgainAMinimisedOrHiddenFrameComesBack) {
    ASSERT_TRUE(help->DisplayContents());
    qzHtmlHelpFrame* const frame = help->GetFrame();
    frame->Iconize();
    ASSERT_TRUE(help->Display("C"));
    EXPECT_FALSE(::IsIconic(frame->GetHWND()));
    frame->Hide();
    ASSERT_TRUE(help->DisplayIndex());
    EXPECT_TRUE(::IsWindowVisible(frame->GetHWND()));
    EXPECT_EQ(help->GetFrame(), frame);
}

TEST_F(HelpViewer, OpensArchivesAndPrints) {
    help->DisplayContents();
    const std::string archive =
        folder.Write("more.ZIP", ZipWriter()
                                     .Add("book.hhp", HelpProject("More", ""))
                                     .Add("book.hhc", SitemapList(SitemapEntry("Z", "in\\z.htm")))
                                     .Add("book.hhk", "")
                                     .Add("in/z.htm", "zipped")
                                     .Bytes());
    {
        // The answer lives only in this block, so it cannot also take the print dialog that comes
        // later.
        const DialogAnswer answer([&](HWND dialog) { EnterFileName(dialog, archive); });
        Tool(qzID_HELPVIEW_OPEN);
    }
    ASSERT_TRUE(help->Display("Z"));
    EXPECT_EQ(Place(), "z.htm Z");

    const TestPrinter printer;
    const DialogAnswer answer(IDOK);
    Tool(qzID_HELPVIEW_PRINT);
    EXPECT_EQ(printer.ReadPages(), std::vector<std::string>{"zipped"});
}

TEST_F(HelpViewer, AUTF8BookShowsItsTextInTheCodePageAndAPageLessEntryShowsNothing) {
    folder.Write("U\\start.htm", "Start");
    folder.Write("U\\book.hhp", HelpProject("K\xC3\xBCnste", "start.htm") + "Charset=UTF-8\r\n");
    folder.Write("U\\book.hhc", SitemapList(SitemapEntry("Cr\xC3\xA8me", "u.htm", 9) +
                                            SitemapEntry("Ohne Seite", "", 10) +
                                            SitemapEntry("Tiramis\xC3\xB9", "v.htm", 11)));
    folder.Write("U\\book.hhk", SitemapList(SitemapEntry("Souffl\xC3\xA9", "u.htm")));
    // The page names its own character set. Its last letter is Cyrillic and has no place in code
    // page 1252, so it is printed as "?" below.
    folder.Write("U\\u.htm", "<meta charset=\"utf-8\"><title>R\xC3\xA9sum\xC3\xA9</title>"
                             "Cr\xC3\xA8me souffl\xC3\xA9 \xD0\x96");
    // This page says nothing of its character set, and so is in its book's.
    folder.Write("U\\v.htm", "<title>Cr\xC3\xAApe</title>Fa\xC3\xA7on");
    ASSERT_TRUE(help->AddBook(folder.Path("U\\book.hhp").c_str()));
    ASSERT_TRUE(help->Display(9));
    EXPECT_EQ(Place(), "u.htm Cr\xE8me");
    EXPECT_EQ(help->GetFrame()->GetTitle(), "Help: R\xE9sum\xE9");
    // An entry without a page is a heading only: displaying it fails and leaves the page before it
    // in place.
    EXPECT_FALSE(help->Display(10));
    EXPECT_EQ(Page(), "u.htm");
    ASSERT_TRUE(help->Display(11));
    EXPECT_EQ(help->GetFrame()->GetTitle(), "Help: Cr\xEApe");

    ASSERT_TRUE(help->KeywordSearch("SOUFFL\xE9"));
    EXPECT_EQ(Place(), "u.htm Cr\xE8me");
    EXPECT_EQ(Get<qzChoice>(qzID_HELPVIEW_SEARCH_BOOK)->GetString(2), "K\xFCnste");

    // What the printer receives, read back as Unicode by an independent program.
    {
        const TestPrinter printer;
        const DialogAnswer answer(IDOK);
        Tool(qzID_HELPVIEW_PRINT);
        EXPECT_EQ(printer.ReadPages(), std::vector<std::string>{"Cr\xC3\xA8me souffl\xC3\xA9 ?"});
    }

    ASSERT_TRUE(help->KeywordSearch("fa\xE7on"));
    EXPECT_EQ(Place(), "v.htm Tiramis\xF9");
    {
        // The printer, too, reads this page in its book's character set.
        const TestPrinter printer;
        const DialogAnswer answer(IDOK);
        Tool(qzID_HELPVIEW_PRINT);
        EXPECT_EQ(printer.ReadPages(), std::vector<std::string>{"Fa\xC3\xA7on"});
    }
    ASSERT_TRUE(help->DisplayIndex());
    // Third in the sorted list, after cherry and Pie.
    EXPECT_EQ(Get<qzListBox>(qzID_HELPVIEW_INDEX_LIST)->GetString(2), "Souffl\xE9");
    EXPECT_EQ(log.Text(), "");
}

// A book that cannot be opened is named as the program named it, and leaves no empty frame behind;
// a frame from which the user may open a book still opens.
TEST_F(HelpViewer, ABookThatCannotBeOpenedLeavesNoEmptyFrame) {
    help = std::make_unique<qzHtmlHelpController>();
    EXPECT_FALSE(help->AddBook(qzFileName("missing\\book.hhp")));
    // The message repeats the relative name that was passed and not a full path made from it.
    EXPECT_EQ(log.Text(), "Cannot open HTML help book: missing\\book.hhp");
    EXPECT_FALSE(help->DisplayContents());
    EXPECT_FALSE(help->Display("x") || help->DisplayIndex() || help->KeywordSearch("x"));
    EXPECT_FALSE(help->GetFrame());
}

TEST_F(HelpViewer, CopesWithoutBooks) {
    help = std::make_unique<qzHtmlHelpController>(qzHELP_FRAME_STANDARD |
                                                  qzHELP_FRAME_WITH_OPEN_BUTTON);
    EXPECT_FALSE(help->Initialize(folder.Path("none").c_str()));
    // The button to open a book makes an empty frame useful, so the frame appears even without
    // books, while a search has nothing to find.
    EXPECT_TRUE(help->DisplayContents() && help->DisplayIndex());
    EXPECT_FALSE(help->KeywordSearch("x"));
    for (int tool = qzID_HELPVIEW_PANEL; tool <= qzID_HELPVIEW_PRINT; ++tool)
        Tool(tool);
    Press(qzID_HELPVIEW_INDEX_ALL);
    // The only message in the whole test comes from the print tool; the book that was not found at
    // the start adds none.
    EXPECT_EQ(log.Text(), "Cannot print empty page.");
}

TEST_F(HelpViewer, FrameAndControllerMayGoInEitherOrder) {
    help->DisplayContents();
    // The frame is deleted behind the controller's back, and the controller must then answer null
    // and not keep the old pointer.
    delete help->GetFrame();
    EXPECT_EQ(help->GetFrame(), nullptr);

    // In one round the controller is replaced while its frame is open, in the other it quits
    // first. `frame` is used after that either way, so it has to outlive its controller, ignore
    // commands and refuse to display.
    for (const bool quitFirst : {false, true}) {
        ASSERT_TRUE(help->Display(1));
        qzHtmlHelpFrame* const frame = help->GetFrame();
        if (quitFirst)
            help->Quit();
        Start(qzHELP_FRAME_STANDARD);
        frame->ProcessCommand(qzID_HELPVIEW_NEXT);
        EXPECT_FALSE(frame->Display(1));
        frame->Close();
    }
}

TEST_F(HelpViewer, ASearchCanBeCancelled) {
    struct Canceller : qzEvtHandler {
        bool ProcessEvent(qzEvent&) override {
            // Finds the progress window by its title, so the text must match the one that the
            // search gives it.
            return qzWindow::FindWindowByLabel("Searching...")->Close();
        }
    } canceller;
    help->DisplayContents();
    qzCommandEvent event;
    // Queued before the search starts and delivered while the search lets events through, which is
    // the moment when the progress window exists.
    canceller.AddPendingEvent(event);
    EXPECT_FALSE(help->GetFrame()->KeywordSearch("apple"));
    // The controls must be usable again after a cancelled search, and the next search must run to
    // its end.
    EXPECT_TRUE(help->GetFrame()->IsEnabled());
    EXPECT_TRUE(Get<qzWindow>(qzID_HELPVIEW_SEARCH_BUTTON)->IsEnabled());
    EXPECT_TRUE(help->KeywordSearch("apple"));
}

TEST_F(HelpViewer, ControllerMayBeDeletedDuringASearch) {
    struct Deleter : qzEvtHandler {
        bool ProcessEvent(qzEvent&) override {
            controller.reset();
            return true;
        }
        std::unique_ptr<qzHtmlHelpController> controller;
    } deleter;
    help->DisplayContents();
    // Taken before the move, since `help` is empty afterwards. The search is then called on the
    // frame itself, because the controller disappears while the call is still running.
    qzHtmlHelpFrame* const frame = help->GetFrame();
    deleter.controller = std::move(help);
    qzCommandEvent event;
    deleter.AddPendingEvent(event);
    EXPECT_FALSE(frame->KeywordSearch("apple"));
    EXPECT_EQ(deleter.controller, nullptr);
}

} // namespace

TEST_F(HelpViewer, ABookLoadedThroughTheInterfaceOfEveryControllerIsAdded) {
    help = std::make_unique<qzHtmlHelpController>();
    qzHelpControllerBase& common = *help;
    EXPECT_TRUE(common.LoadFile(folder.Path("Guide\\book").c_str()));
    EXPECT_EQ(help->GetHelpData().GetBookRecArray().GetCount(), 1u);
    EXPECT_TRUE(common.LoadFile());
    // The first call left out the extension and this one gives it; both lead to the same file, so
    // the number of books stays at 1.
    EXPECT_TRUE(common.LoadFile(folder.Path("Guide\\book.hhp").c_str())); // the same book again
    EXPECT_EQ(help->GetHelpData().GetBookRecArray().GetCount(), 1u);
    EXPECT_EQ(log.Text(), "");

    EXPECT_FALSE(common.LoadFile(folder.Path("none").c_str()));
    EXPECT_EQ(log.Text(), "Cannot open HTML help book: " + folder.Path("none"));
    ASSERT_TRUE(help->DisplayIndex());
    EXPECT_TRUE(Get<qzListBox>(qzID_HELPVIEW_INDEX_LIST)->GetCount() > 0);
}
