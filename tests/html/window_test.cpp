// The HTML window, driven as a user would.
#include <qz/controls/status_bar.h>
#include <qz/controls/text_ctrl.h>
#include <qz/graphics/cursor.h>
#include <qz/graphics/memory_dc.h>
#include <qz/html/dc_renderer.h>
#include <qz/html/html_window.h>
#include <qz/net/internet_fs.h>
#include <qz/streams/memory_fs.h>
#include <qz/streams/zip_fs.h>
#include <qz/system/file_config.h>

#include "fixed_page.h"
#include "support/child_program.h"
#include "support/gui.h"
#include "support/log_capture.h"
#include "support/loopback.h"
#include "support/peak_memory.h"
#include "support/pictures.h"
#include "support/window_fixture.h"
#include "support/window_pixels.h"
#include "support/zip_writer.h"

namespace {

using namespace qz::test;

// Pure colours, so that tests can count them exactly in a window's pixels: the 2 by 2 red.bmp of
// the fixture shows as 4 pixels of kRed.
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
// Sixty paragraphs are far taller than the 200 pixels of a Viewer, so a page that holds them
// scrolls, and an anchor followed by them can be brought to the top edge.
const std::string kFiller = Repeated("<p>filler", 60);

// Searches depth first in page order: the cell itself, then what it contains, then its next
// sibling. A null cell gives null, so an empty container needs no check before the recursion.
const qzHtmlCell* FindWord(const qzHtmlCell* cell, const qzString& word) {
    for (; cell; cell = cell->GetNext()) {
        const auto* text = dynamic_cast<const qzHtmlWordCell*>(cell);
        // Blanks at the edge of a cell's text do not count, but those inside it do: the text file
        // that holds "a  <b>" is found by exactly that string, as one word.
        if (text && text->GetWord().Strip() == word)
            return cell;
        if (const auto* container = dynamic_cast<const qzHtmlContainerCell*>(cell)) {
            if (const qzHtmlCell* found = FindWord(container->GetFirstCell(), word))
                return found;
        }
    }
    return nullptr;
}

// A window of 300 by 200 pixels that lets a test decide what may be opened and see where the mouse
// was. Expected sizes and positions in the tests build on these dimensions.
class Viewer : public qzHtmlWindow {
public:
    explicit Viewer(qzWindow* parent, long style = qzHTML_AUTO_SCROLLBARS)
        : qzHtmlWindow(parent, qzID_ANY, qzPoint(0, 0), qzSize(300, 200), style) {}

    qzHtmlOpeningStatus OnOpeningURL(qzHtmlURLType type, const qzString& url,
                                     qzString* redirect) const override {
        // An empty function converts to false, so until a test sets one, everything opens.
        return opening ? opening(type, url, redirect) : qzHTML_OPEN;
    }
    void OnCellClicked(qzHtmlCell* cell, int x, int y, const qzMouseEvent& event) override {
        // Recorded before the base class acts, because following a link may replace the page. The
        // coordinates are those of the page, not of the window.
        clickedAt = qzPoint(x, y);
        qzHtmlWindow::OnCellClicked(cell, x, y, event);
    }
    void OnCellMouseHover(qzHtmlCell*, int, int) override { ++hovers; }

    // The cell belongs to the page shown, so the pointer is good until that page is replaced. A
    // word that the page does not hold gives null.
    const qzHtmlCell* Word(const char* word) const { return FindWord(GetRootCell(), word); }
    // The point is three pixels inside the word's corner, in window coordinates. It depends on the
    // current scroll position, so ask for it after scrolling, and only for a word that is on the
    // page.
    qzPoint PointOn(const char* word) const {
        return CalcScrolledPosition(Word(word)->GetPagePosition() + qzPoint(3, 3));
    }
    // Gives the file name and anchor without the folders: "b.htm#end" for an anchor in b.htm, and
    // "b.htm#" when none is open. The result is copied out before the temporary string ends.
    std::string Place() const {
        return (GetOpenedPage().AfterLast('/') + "#" + GetOpenedAnchor()).c_str();
    }

    std::function<qzHtmlOpeningStatus(qzHtmlURLType, const qzString&, qzString*)> opening;
    qzPoint clickedAt;
    int hovers = 0;
};

// Puts a plain child window into the page for each WIDGET tag. The 50 is a percentage of the width
// available, which replaces the window's own 10 pixels at layout; the height stays 30.
struct WidgetHandler : qzHtmlWinTagHandler {
    qzString GetSupportedTags() override { return "WIDGET"; }
    bool HandleTag(const qzHtmlTag&) override {
        widget = new qzWindow(m_winParser->GetWindow(), qzID_ANY, qzPoint(), qzSize(10, 30));
        m_winParser->GetContainer()->InsertCell(new qzHtmlWidgetCell(widget, 50));
        return false;
    }
    // The window made last. It ends with the page that holds it, so a test that looks at it
    // afterwards must keep its native handle instead.
    qzWindow* widget = nullptr;
};

// Works as WidgetHandler does, but with a text field that can take the focus. Its text gives the
// insertion point room to move.
struct FieldHandler : qzHtmlWinTagHandler {
    qzString GetSupportedTags() override { return "FIELD"; }
    bool HandleTag(const qzHtmlTag&) override {
        field = new qzTextCtrl(m_winParser->GetWindow(), qzID_ANY, "some words", qzPoint(),
                               qzSize(100, 24));
        m_winParser->GetContainer()->InsertCell(new qzHtmlWidgetCell(field, 50));
        return false;
    }
    qzTextCtrl* field = nullptr;
};

// Gives each test a folder of its own, a capture of the log and an empty viewer. The viewer is a
// child of the panel and is not deleted here.
class HtmlWindow : public PanelTest {
protected:
    // The members are complete when this body runs, so the folder is there to be written to. Pages
    // refer to the picture by its bare name, which is looked up beside the page.
    HtmlWindow() { folder.Write("red.bmp", SaveToBytes(Picture("RR/RR"), qzBITMAP_TYPE_BMP)); }

    // Writes the file, then opens it by its full path. That page's folder becomes the place from
    // which later relative names start, so a test may go on with LoadPage("b.htm").
    bool Load(const std::string& name, const std::string& contents) {
        return viewer->LoadFile(qzFileName(folder.Write(name, contents).c_str()));
    }

    const TempFolder folder;
    LogCapture log;
    Viewer* const viewer = new Viewer(panel);
};

TEST_F(HtmlWindow, FollowsLinksAndWalksItsHistory) {
    // The title of the page goes in place of %s. The title "100%s" below contains the same mark
    // and must come out as it stands, not be filled in again.
    viewer->SetRelatedFrame(frame, "Help: %s");
    folder.Write("sub\\b.htm",
                 "<a href='#end'>down</a>" + kFiller + "<a name=end></a>last" + kFiller);
    ASSERT_TRUE(Load("a.htm", "<title>100%s</title>" + kFiller + "<a href=sub/b.htm>next</a>"));
    // The relative name leads to the page that is already open, so this adds no step to the
    // history, as the checks below confirm.
    ASSERT_TRUE(viewer->LoadPage("a.htm"));
    EXPECT_STREQ(frame->GetTitle(), "Help: 100%s");
    EXPECT_FALSE(viewer->HistoryCanBack() || viewer->HistoryCanForward() || viewer->HistoryBack());

    // Far more steps than the page has, so the window stops at the end, where the link is visible.
    // The position reached is kept to compare with after going back.
    viewer->Scroll(0, 10000);
    const int scrolledTo = viewer->GetViewStart().y;
    Click(viewer, viewer->PointOn("next"));
    EXPECT_EQ(viewer->Place(), "b.htm#");
    // A page without a title is named by its file.
    EXPECT_STREQ(frame->GetTitle(), "Help: b.htm");

    // The address of a cell tells whether the page was parsed again: a jump to an anchor in the
    // open page must leave the same cells in place.
    const qzHtmlCell* last = viewer->Word("last");
    Click(viewer, viewer->PointOn("down"), Button::Right);
    EXPECT_EQ(viewer->Place(), "b.htm#end");
    // The view moves in whole scroll steps, so an anchor comes near the top edge rather than
    // exactly onto it. The filler after the anchor leaves room to scroll that far.
    EXPECT_LT(std::abs(viewer->PointOn("last").y), 2 * qzHTML_SCROLL_STEP);
    EXPECT_TRUE(viewer->LoadPage("b.htm#end"));
    EXPECT_EQ(viewer->Word("last"), last);
    EXPECT_TRUE(EqualsFullRepaint(viewer));

    // Two steps lead from b.htm#end through b.htm to a.htm, which shows that asking again for the
    // anchor already open added no entry.
    EXPECT_TRUE(viewer->HistoryBack() && viewer->HistoryBack());
    EXPECT_EQ(viewer->Place(), "a.htm#");
    EXPECT_EQ(viewer->GetViewStart().y, scrolledTo);
    EXPECT_TRUE(viewer->HistoryForward() && viewer->HistoryForward());
    EXPECT_EQ(viewer->Place(), "b.htm#end");
    EXPECT_FALSE(viewer->HistoryForward());

    // From b.htm#end one step back is b.htm. Opening c.htm there drops the entry that lay ahead.
    EXPECT_TRUE(viewer->HistoryBack() && Load("c.htm", "third"));
    EXPECT_FALSE(viewer->HistoryCanForward());
    EXPECT_EQ(log.Text(), "");
}

TEST_F(HtmlWindow, PagesNamedInCapitalsAndLinkedWithEscapesOpen) {
    folder.Write("MY PAGE.HTM", "<b>second</b>");
    ASSERT_TRUE(Load("INDEX.HTM", "<a href='MY%20PAGE.HTM'>next</a>"));
    // Were the file taken for plain text because of its capitals, the tags would show as text and
    // no cell would hold just "next".
    ASSERT_TRUE(viewer->Word("next"));
    Click(viewer, viewer->PointOn("next"));
    EXPECT_TRUE(viewer->Word("second"));
    EXPECT_EQ(log.Text(), "");
}

TEST_F(HtmlWindow, LinksReachAnchorsWhoseNamesHaveBlanksWrittenPlainOrEscaped) {
    folder.Write("b.htm", kFiller + "<a name='Far Away'>far</a>" + kFiller);
    ASSERT_TRUE(
        Load("a.htm", kFiller + "<a href='#Part%20One'>escaped</a> <a href='#Part One'>plain</a> " +
                          "<a href='b.htm#Far%20Away'>other</a>" + kFiller +
                          "<a name='Part One'>one</a>" + kFiller));
    for (const char* link : {"escaped", "plain"}) {
        SCOPED_TRACE(link);
        // Scroll counts in steps and positions are in pixels. A link 40 steps down gives 38, so it
        // stands about two steps below the top edge, where it can be clicked.
        viewer->Scroll(0, viewer->Word(link)->GetPagePosition().y / qzHTML_SCROLL_STEP - 2);
        Click(viewer, viewer->PointOn(link));
        EXPECT_LT(std::abs(viewer->PointOn("one").y), 2 * qzHTML_SCROLL_STEP);
    }
    viewer->Scroll(0, viewer->Word("other")->GetPagePosition().y / qzHTML_SCROLL_STEP - 2);
    Click(viewer, viewer->PointOn("other"));
    // The place keeps the anchor as the link wrote it, with %20, although the name that it matched
    // has a blank.
    EXPECT_EQ(viewer->Place(), "b.htm#Far%20Away");
    EXPECT_LT(std::abs(viewer->PointOn("far").y), 2 * qzHTML_SCROLL_STEP);
    // Capitals count in anchor names, so this does not match "Part One" even with its escape
    // replaced. The message repeats the name as it was asked for.
    EXPECT_FALSE(viewer->ScrollToAnchor("part%20one"));
    EXPECT_EQ(log.Text(), "HTML anchor part%20one does not exist.");

    // Sections are often named with dots, and a link to one in another page finds it.
    folder.Write("c.htm", kFiller + "<a name='S1.2'>section</a>" + kFiller);
    ASSERT_TRUE(Load("e.htm", "<a href='c.htm#S1.2'>dotted</a> <a href='c.htm#x.y'>missing</a>"));
    Click(viewer, viewer->PointOn("dotted"));
    EXPECT_EQ(viewer->Place(), "c.htm#S1.2");
    EXPECT_LT(std::abs(viewer->PointOn("section").y), 2 * qzHTML_SCROLL_STEP);
    // Going forward must find the dotted anchor again from the history entry, not just from the
    // link.
    EXPECT_TRUE(viewer->HistoryBack() && viewer->HistoryForward());
    EXPECT_EQ(viewer->Place(), "c.htm#S1.2");
    EXPECT_TRUE(viewer->HistoryBack());
    Click(viewer, viewer->PointOn("missing"));
    // The page opens although its anchor is missing. The place then has no anchor, and the log
    // still holds just the earlier message.
    EXPECT_EQ(viewer->Place(), "c.htm#");
    EXPECT_EQ(log.Text(), "HTML anchor part%20one does not exist.");
}

// Its idle handler stands in for the window's own, which notices the mouse leaving.
TEST_F(HtmlWindow, TheMouseLeavesItAsOftenAsItEntersIt) {
    ASSERT_TRUE(Load("page.html", "<p>word"));
    EXPECT_EQ(EnterAndLeaveTwice(viewer, qzPoint(10, 10)),
              (EventTypes{qzEVT_ENTER_WINDOW, qzEVT_LEAVE_WINDOW, qzEVT_ENTER_WINDOW,
                          qzEVT_LEAVE_WINDOW}));
}

TEST_F(HtmlWindow, FailuresChangeNothing) {
    ASSERT_TRUE(Load("a.htm", "one") && Load("b.htm", "two") && Load("c.htm", "three"));
    // Stepping back to b.htm leaves an entry on either side. With the files of both deleted, a
    // step in either direction has to fail.
    ASSERT_TRUE(viewer->HistoryBack());
    ::DeleteFileA(folder.Path("a.htm").c_str());
    ::DeleteFileA(folder.Path("c.htm").c_str());

    // The first call returns false, so the second one runs too, and the log holds both messages in
    // that order.
    EXPECT_FALSE(viewer->LoadPage("gone.htm") || viewer->LoadPage("#nowhere"));
    EXPECT_EQ(log.Text(), "Unable to open requested HTML document: gone.htm\n"
                          "HTML anchor nowhere does not exist.");
    EXPECT_FALSE(viewer->HistoryBack() || viewer->HistoryForward());
    // A step that fails neither moves in the history nor drops an entry.
    EXPECT_TRUE(viewer->HistoryCanBack() && viewer->HistoryCanForward());
    EXPECT_EQ(viewer->Place(), "b.htm#");
    EXPECT_TRUE(viewer->Word("two"));

    // A page refused for its character set leaves the place that links start from.
    log.Clear();
    EXPECT_FALSE(Load("sub\\unknown.htm", "<meta charset=x-no-such-set>four"));
    EXPECT_EQ(log.Text(), "Cannot show a document in the unknown character set 'x-no-such-set'.");
    // This relative name is found beside the first pages. Had the refused page moved the starting
    // place to sub, it would be looked for there and fail.
    EXPECT_TRUE(viewer->LoadPage("b.htm"));
}

TEST_F(HtmlWindow, AScrolledImageMapShowsAndFollowsItsAreas) {
    const auto* status = frame->CreateStatusBar();
    viewer->SetRelatedFrame(frame, "%s");
    viewer->SetRelatedStatusBar(0);
    folder.Write("right.htm", "arrived");
    // The picture is stretched to 90 by 40 pixels. The areas cover its columns 0 to 29 and 60 to
    // 89, which leaves a gap with no link from 30 to 59.
    ASSERT_TRUE(Load("a.htm", kFiller +
                                  "<p>before <img src=red.bmp width=90 height=40 usemap=#m>"
                                  "<map name=m><area shape=rect coords=0,0,29,39 href=left.htm>"
                                  "<area shape=rect coords=60,0,89,39 href=right.htm></map>"));
    EXPECT_STREQ(status->GetStatusText(), "Done");
    viewer->Scroll(0, 10000);
    // The scrolled picture is located by its colour. The size check makes sure that all of it is
    // in view, so that offsets from its corner match the coordinates of the map.
    const qzRect picture = WindowPixels(viewer).BoundsOf(kRed);
    ASSERT_EQ(picture.GetSize(), qzSize(90, 40));

    // One stop in each area and one in the gap, where the status text must become empty again.
    const std::pair<int, const char*> kStops[] = {{10, "left.htm"}, {45, ""}, {70, "right.htm"}};
    for (const auto& [x, href] : kStops) {
        MoveMouse(viewer, picture.GetPosition() + qzPoint(x, 20));
        EXPECT_STREQ(status->GetStatusText(), href);
        // An empty href makes the right side true, so the arrow is expected in the gap and some
        // other cursor over the areas. The system's cursors are shared, so equal handles mean the
        // same cursor.
        EXPECT_EQ(viewer->GetCursor().GetHCURSOR() == ::LoadCursor(nullptr, IDC_ARROW), !*href);
    }
    EXPECT_GE(viewer->hovers, 2);

    const qzPoint point = picture.GetPosition() + qzPoint(70, 20);
    // Worked out before the click, because the click opens another page and with it changes the
    // scroll position.
    const qzPoint inPage = viewer->CalcUnscrolledPosition(point);
    Click(viewer, point);
    EXPECT_EQ(viewer->clickedAt, inPage);
    EXPECT_TRUE(viewer->Word("arrived"));
}

TEST_F(HtmlWindow, ResizingReflowsAndSetsTheScrollBar) {
    const qzString text = (Repeated("word ", 150) + "end").c_str();
    viewer->SetPage("<body bgcolor=lime>" + text);
    const int narrowBottom = viewer->PointOn("end").y;
    const WindowPixels before(viewer);
    // Lime is the HTML name of full green, the value of kGreen.
    EXPECT_EQ(before.At(1, 1), kGreen);
    EXPECT_TRUE(NativeStyle(viewer) & WS_VSCROLL);
    // The page is laid out to the client width, which leaves out the vertical scroll bar.
    EXPECT_EQ(viewer->GetRootCell()->GetWidth(), viewer->GetClientSize().width);

    viewer->SetSize(900, 400);
    // At three times the width the text needs about a third of the lines, so the last word must
    // rise above half its former height.
    EXPECT_LT(viewer->PointOn("end").y, narrowBottom / 2);
    EXPECT_FALSE(NativeStyle(viewer) & (WS_VSCROLL | WS_HSCROLL));
    EXPECT_EQ(viewer->GetRootCell()->GetWidth(), 900);

    // With no room at all, layout must still leave the page intact: back at the first size, each
    // pixel is as it was.
    viewer->SetSize(0, 0);
    viewer->SetSize(300, 200);
    EXPECT_TRUE(WindowPixels(viewer) == before);

    auto* unscrolled = new Viewer(panel, qzHTML_NO_SCROLLBARS);
    unscrolled->SetPage(text);
    EXPECT_FALSE(NativeStyle(unscrolled) & WS_VSCROLL);
}

TEST_F(HtmlWindow, HomeAndEndGoToTheTopAndTheEndOfThePage) {
    viewer->SetPage(("first" + kFiller + "<p>last").c_str());
    // The click gives the window the focus, without which the keys would go elsewhere.
    Click(viewer, viewer->PointOn("first"));
    const int bottom = viewer->GetClientSize().height;
    // Both keys do the same with Ctrl held as without it. Each round starts five steps down, so
    // that Home has some way to go.
    for (const Modifiers& modifiers : {Modifiers{}, Modifiers{VK_CONTROL}}) {
        viewer->Scroll(0, 5);
        PressKey(VK_HOME, modifiers);
        EXPECT_EQ(viewer->GetViewStart(), qzPoint(0, 0));
        PressKey(VK_END, modifiers);
        EXPECT_GT(viewer->GetViewStart().y, 5);
        EXPECT_LT(viewer->PointOn("last").y, bottom);
    }
    // VK_NEXT is the Page Down key. Pressed at the end of the page, it must not bring the view
    // back to the top.
    PressKey(VK_NEXT);
    EXPECT_GT(viewer->GetViewStart().y, 0);
}

TEST_F(HtmlWindow, APageWithARelativePictureIsTheSameFromEverySource) {
    const std::string page = "<h3>Title</h3><img src=art/red.bmp width=30 height=20> text";
    const std::string picture = folder.Read("red.bmp");
    folder.Write("book\\art\\red.bmp", picture);
    ASSERT_TRUE(Load("book\\page.htm", page));
    const WindowPixels fromDisk(viewer);
    // The two by two picture is scaled to 30 by 20, so 600 red pixels show that it was found
    // through its relative path and drawn in full.
    EXPECT_EQ(fromDisk.Count(kRed), 30 * 20);

    qzFileSystem::AddHandler(new qzZipFSHandler);
    qzFileSystem::AddHandler(new qzMemoryFSHandler);
    qzFileSystem::AddHandler(new qzInternetFSHandler);
    const std::string zip = folder.Write(
        "book.zip", ZipWriter().Add("in/page.htm", page).Add("in/art/red.bmp", picture).Bytes());
    qzMemoryFSHandler::AddFile("book/page.htm", page.c_str());
    // The picture is given with its length, since its bytes may include zeros, at which text would
    // end.
    qzMemoryFSHandler::AddFile("book/art/red.bmp", picture.data(), picture.size());
    // Port 0 lets the system choose a free port, which the script prints so that the test can
    // learn it. The server offers the test's folder.
    const PythonServer server(R"(
import http.server
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), http.server.SimpleHTTPRequestHandler)
print(server.server_port)
server.serve_forever()
)",
                              folder.Path());

    for (const std::string& location :
         {zip + "#zip:in/page.htm", std::string("memory:book/page.htm"),
          "http://" + server.Authority() + "/book/page.htm"}) {
        // The page is emptied before each load, so that a load that shows nothing cannot pass by
        // leaving the previous picture in the window.
        viewer->SetPage("");
        EXPECT_TRUE(viewer->LoadPage(location.c_str())) << location;
        EXPECT_TRUE(WindowPixels(viewer) == fromDisk) << location;
    }
    EXPECT_EQ(log.Text(), "");

    // Handlers are shared by the whole process. All are removed, and the one for local files is
    // put back for the tests that follow.
    qzFileSystem::CleanUpHandlers();
    qzFileSystem::AddHandler(new qzLocalFSHandler);
}

TEST(HtmlPages, WhatNothingHereReadsBringsAProgramNoBoxOnEachPage) {
    const TempFolder folder;
    folder.Write("logo.svg", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                             "width=\"64\" height=\"64\"><circle cx=\"32\" cy=\"32\" "
                             "r=\"30\" fill=\"#3776ab\"/></svg>\n");
    std::string pages;
    // Each file is named by the length of the list before it is added: the first is 0.htm, and the
    // later names differ because the list grows.
    for (const char* img : {"<img src=logo.svg>", "<img src=logo.svg width=120 height=40>",
                            "<a href=x.htm><img src=logo.svg alt=Logo></a>"})
        pages += " \"" + folder.Write(std::to_string(pages.size()) + ".htm", img + kFiller) + '"';
    // A message box would add a line "Probe Error" before the count, as in the checks below. Here
    // the pictures must leave no such line.
    EXPECT_EQ(RunProgram("page_box_probe.exe", pages).output, "pages 3\n");

    // A character set that nothing here reads refuses the page with one message, never a question.
    const std::string unknown = folder.Write("unknown.htm", "<meta charset=x-no-such-set>text");
    EXPECT_EQ(RunProgram("page_box_probe.exe", '"' + unknown + '"').output,
              "Probe Error\npages 0\n");

    // Pages in a set that nothing here reads tell the user so once, not on every page.
    std::string unreadable;
    for (const char* name : {"jp1.htm", "jp2.htm", "jp3.htm"})
        unreadable += " \"" + folder.Write(name, "<meta charset=euc-jp>\xA5\xA2") + '"';
    // One message for three pages, and all three still count as shown, unlike the page refused
    // above.
    EXPECT_EQ(RunProgram("page_box_probe.exe", unreadable).output, "Probe Error\npages 3\n");
}

TEST_F(HtmlWindow, APictureThatNoHandlerReadsShowsThePlaceholder) {
    folder.Write("logo.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>");
    // The message about the picture is a verbose one, recorded while this is on. The setting is
    // global, so it is turned off again once the page is loaded.
    qzLog::SetVerbose(true);
    ASSERT_TRUE(Load("page.htm", "<img src=logo.svg>"));
    qzLog::SetVerbose(false);
    // The page starts 10 pixels in from each edge, so (15, 15) falls within the picture's cell,
    // whose size of 29 by 31 is that of the placeholder.
    const qzHtmlCell* picture = viewer->GetRootCell()->FindCellByPos(15, 15);
    ASSERT_TRUE(picture);
    EXPECT_EQ(qzSize(picture->GetWidth(), picture->GetHeight()), qzSize(29, 31));
    ASSERT_EQ(log.Records().size(), 1u);
    EXPECT_EQ(log.Records()[0].level, qzLOG_INFO);
    EXPECT_NE(log.Text().find("logo.svg"), std::string::npos) << log.Text();
}

TEST_F(HtmlWindow, OtherFilesGoThroughTheirFilters) {
    // A text file is not parsed as HTML: both blanks stay, and the tag shows as characters.
    ASSERT_TRUE(Load("notes.txt", "a  <b>"));
    EXPECT_TRUE(viewer->Word("a  <b>"));
    // The file's name holds a literal "&amp;". It must not turn into "&" on the way to the
    // picture, or the file would not be found. Opened by itself, the picture shows at its own
    // size, 4 pixels.
    ASSERT_TRUE(Load("a&amp;b.bmp", folder.Read("red.bmp")));
    EXPECT_EQ(WindowPixels(viewer).Count(kRed), 4);
}

TEST_F(HtmlWindow, TakesTheTitleWithItsReferencesReplacedAndAnUnclosedOneToTheEnd) {
    ASSERT_EQ(::GetACP(), 1252u) << "the expected bytes are those of code page 1252";
    // Runs of blanks and line ends become one space, while each &nbsp; gives a space of its own. A
    // character outside the code page, such as &#x416;, becomes a question mark, and a reference
    // that names nothing stays as written. The title inside the last page's drawing does not
    // replace that of the page.
    const std::pair<const char*, const char*> titles[] = {
        {"<title>a &amp; <b>b</b></title>c", "a & <b>b</b>"},
        {"<title>\r\n  Two\t\tlines&nbsp;&nbsp;of\r\n title\r\n</title>", "Two lines  of title"},
        {"<meta charset=utf-8><title>Built-in Types &#8212; Python&nbsp;3 &#x416; &bogus;</title>",
         "Built-in Types \x97 Python 3 ? &bogus;"},
        {"<meta charset=utf-8><title>Cr\xC3\xA8me &eacute;</title>", "Cr\xE8me \xE9"},
        // Pages that say nothing, and those of ISO 8859-1, are shown as code page 1252.
        {"<title>Built-in Types &#8212; Python&rsquo;s</title>", "Built-in Types \x97 Python\x92s"},
        {"<meta charset=iso-8859-1><title>&ldquo;\xE9t\xE9&rdquo;</title>", "\x93\xE9t\xE9\x94"},
        {"<title>Manual</title><p><svg viewBox='0 0 9 9'><title>Copy</title><path d='M0 0'/></svg>",
         "Manual"}};
    for (const auto& [page, title] : titles) {
        viewer->SetPage(page);
        EXPECT_EQ(viewer->GetOpenedPageTitle(), title) << page;
    }
    // A title without an end tag takes in the rest of the source, tags included. Each "<p>more"
    // has 7 characters, so this title has 7001, which also tries a long one.
    const std::string rest = Repeated("<p>more", 1000);
    viewer->SetPage(("<title>&lt;" + rest).c_str());
    EXPECT_EQ(viewer->GetOpenedPageTitle(), ("<" + rest).c_str());
}

/// ISO 8859-1 text in UTF-16, little-endian unless said otherwise, after the byte-order mark if
/// there is one.
std::string Utf16(const std::string& latin1, bool marked = true, bool bigEndian = false) {
    std::string bytes = marked ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
    for (const char ch : latin1) {
        // The codes of ISO 8859-1 are the first 256 of Unicode, so the high byte is zero: \xE8
        // becomes E8 00, or 00 E8 in big-endian order.
        const std::string unit{ch, '\0'};
        bytes += bigEndian ? std::string(unit.rbegin(), unit.rend()) : unit;
    }
    return bytes;
}

TEST_F(HtmlWindow, UnicodeFilesShowInTheCodePageHoweverTheySayIt) {
    const std::string mark = "\xEF\xBB\xBF";
    // In UTF-8 the accented letter is the two bytes C3 A8; in code page 1252, in which the words
    // are looked up, it is the single byte E8.
    const std::string creme = "Cr\xC3\xA8me";
    const std::string wideCreme = "<title>Cr\xE8me</title>Cr\xE8me";
    // The files say their character set by a byte-order mark, by a meta tag or by both, and then
    // the mark wins. Each must come out as the same word.
    const std::pair<const char*, std::string> files[] = {
        {"marked.htm", mark + "<title>" + creme + "</title>" + creme},
        {"marked.txt", mark + creme},
        {"declared.htm", "<meta charset=utf-8>" + creme},
        {"outranked.htm", mark + "<meta charset=iso-8859-2>" + creme},
        {"wide.htm", Utf16(wideCreme)},
        {"wide-big-endian.htm", Utf16(wideCreme, true, true)},
        {"wide.txt", Utf16("Cr\xE8me")},
        {"wide-unmarked.htm", Utf16("<meta charset=utf-16>" + wideCreme, false)},
        // A head that names UTF-16 in bytes that are not is in UTF-8, as browsers read it.
        {"misdeclared.htm",
         "<meta http-equiv=Content-Type content='text/html; charset=utf-16'>" + creme}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Load(name, bytes));
        EXPECT_TRUE(viewer->Word("Cr\xE8me"));
        // Neither new fonts nor added text may convert the page a second time, which would spoil
        // the letter that is already in the code page.
        viewer->SetFonts("Arial", "Courier New");
        viewer->AppendToPage(" more");
        EXPECT_TRUE(viewer->Word("Cr\xE8me") && viewer->Word("more"));
        // Lines added later, as to a log, are in the character set of the page.
        for (const char* line : {"<br>cr\xC3\xA8me1", "<br>cr\xC3\xA8me2"})
            viewer->AppendToPage(line);
        EXPECT_TRUE(viewer->Word("cr\xE8me1") && viewer->Word("cr\xE8me2"));
    }
    // The first file has its title in UTF-8 as well, so this checks that titles are converted
    // along with the text.
    ASSERT_TRUE(Load("marked.htm", files[0].second));
    EXPECT_EQ(viewer->GetOpenedPageTitle(), "Cr\xE8me");
    EXPECT_EQ(log.Text(), "");
}

TEST_F(HtmlWindow, TheApplicationRedirectsAndBlocksButCannotLoadDuringAParse) {
    folder.Write("other.htm", "other");
    viewer->opening = [&](qzHtmlURLType type, const qzString& url, qzString* redirect) {
        if (type == qzHTML_URL_PAGE)
            return url == "other.htm" ? qzHTML_BLOCK : qzHTML_OPEN;
        // Resizing and handling events here happen while the page is still being parsed, so the
        // window must put up with a new layout before its cells are complete.
        viewer->SetSize(viewer->GetSize().width + 1, 200);
        Settle();
        // Loads asked for from inside a parse are refused, and the outer page must still come out
        // whole, as the word "outer" shows below.
        EXPECT_FALSE(viewer->SetPage("nested") || viewer->LoadPage("a.htm"));
        *redirect = url == "first" ? "second" : "red.bmp";
        // The picture is asked for three times: "first" leads to "second", that leads to red.bmp,
        // and red.bmp is opened.
        return url == "red.bmp" ? qzHTML_OPEN : qzHTML_REDIRECT;
    };
    ASSERT_TRUE(Load("a.htm", "<b><img src=first>outer</b>"));
    EXPECT_TRUE(viewer->Word("outer"));
    EXPECT_EQ(WindowPixels(viewer).Count(kRed), 4);
    EXPECT_FALSE(viewer->LoadPage("other.htm"));
}

// A page reads a picture that it shows many times once, but the program still decides on each copy,
// and the next page reads the file again.
TEST_F(HtmlWindow, EachCopyOfAPictureIsAskedForAndANewPageReadsItAgain) {
    folder.Write("green.bmp", SaveToBytes(Picture("GG/GG"), qzBITMAP_TYPE_BMP));
    std::vector<std::string> asked;
    viewer->opening = [&](qzHtmlURLType type, const qzString& url, qzString* redirect) {
        if (type != qzHTML_URL_IMAGE)
            return qzHTML_OPEN;
        // Counted before the choice below. The first "pic" makes the count 1 and leads to red.bmp;
        // that request makes 2, so the second "pic" makes 3 and leads to green.bmp.
        asked.push_back(url.c_str());
        if (url != "pic")
            return qzHTML_OPEN;
        *redirect = asked.size() % 4 == 1 ? "red.bmp" : "green.bmp";
        return qzHTML_REDIRECT;
    };
    const std::string page = "<img src=pic> <img src=pic> <img src=red.bmp> <img src=red.bmp>";
    ASSERT_TRUE(Load("a.htm", page));
    EXPECT_EQ(asked, (std::vector<std::string>{"pic", "red.bmp", "pic", "green.bmp", "red.bmp",
                                               "red.bmp"}));
    // Red are the first copy and the two that name red.bmp directly, at 4 pixels each.
    EXPECT_EQ(WindowPixels(viewer).Count(kRed), 3 * 4);
    EXPECT_EQ(WindowPixels(viewer).Count(kGreen), 4);

    // The file now holds a green picture under the same name. Any red pixel after the next load
    // would come from a copy kept from the page before.
    folder.Write("red.bmp", SaveToBytes(Picture("GG/GG"), qzBITMAP_TYPE_BMP));
    viewer->opening = nullptr;
    ASSERT_TRUE(Load("a.htm", page + " "));
    EXPECT_EQ(WindowPixels(viewer).Count(kRed), 0);
}

TEST_F(HtmlWindow, MayBeDestroyedInTheMiddleOfALoad) {
    // An animation of a red and a green frame without delay, so that its next frame is due at once
    // while the window is going away.
    const HostResult made =
        RunOnHost("convert -delay 0 -size 2x2 xc:red xc:lime moving.gif", folder.Path());
    ASSERT_EQ(made.status, 0) << made.errors;
    const std::string page = folder.Write(
        "a.htm", "<widget><img src=moving.gif><table><td><b>a<pre><img src=red.bmp>b</pre></b>"
                 "</table><title>t</title><img src=late.bmp>");
    const std::string other = folder.Write("b.htm", "other");
    const std::function<bool(Viewer*)> kLoads[] = {
        [&](Viewer* doomed) { return doomed->LoadPage(page.c_str()); },
        [&](Viewer* doomed) { return doomed->HistoryBack(); },
    };

    // The window ends either when the page itself is asked for or deep in the parse, inside an
    // open table and nested tags, with an embedded window and an animation already made.
    for (const qzString last : {"a.htm", "red.bmp"}) {
        for (const auto& load : kLoads) {
            auto* const doomed = new Viewer(panel);
            doomed->GetParser()->AddTagHandler(new WidgetHandler);
            // Both pages load before the function is set, so that HistoryBack has a.htm to return
            // to.
            ASSERT_TRUE(doomed->LoadPage(page.c_str()) && doomed->LoadPage(other.c_str()));

            // Destroying the window destroys this function, and what it has captured.
            doomed->opening = [doomed, last](qzHtmlURLType, const qzString& url, qzString*) {
                // This picture comes after red.bmp in the page, so a request for it would mean
                // that the parse went on without its window.
                EXPECT_STRNE(url, "late.bmp");
                if (url.EndsWith(last)) {
                    // After this call nothing captured may be used. Settle and the returned value
                    // need neither doomed nor last.
                    doomed->Destroy();
                    Settle();
                }
                return qzHTML_OPEN;
            };
            // The native handle is kept because doomed points to nothing once the load returns.
            const HWND native = doomed->GetHWND();
            EXPECT_FALSE(load(doomed));
            EXPECT_FALSE(::IsWindow(native));
        }
    }
}

TEST_F(HtmlWindow, ShowsALinkThatANewPageHasInTheSamePlace) {
    const auto* status = frame->CreateStatusBar();
    viewer->SetRelatedFrame(frame, "%s");
    viewer->SetRelatedStatusBar(0);
    for (const char* name : {"a.htm", "b.htm"}) {
        ASSERT_TRUE(Load(name, "<a href=index.htm>contents</a>"));
        // The second page is pointed at one pixel further right, so that the mouse really moves
        // although the link is in the same place.
        MoveMouse(viewer, viewer->PointOn("contents") + qzPoint(name[0] - 'a', 0));
        EXPECT_STREQ(status->GetStatusText(), "index.htm") << name;
    }
}

// Adds its mark at the end of the text, so the order of the marks shows the order in which
// processors ran, and a repeated mark shows one that ran twice.
class Suffix : public qzHtmlProcessor {
public:
    explicit Suffix(const char* text, int priority = qzHTML_DEFAULT_PRIORITY)
        : m_text(text), m_priority(priority) {}
    qzString Process(const qzString& text) const override { return text + m_text; }
    int GetPriority() const override { return m_priority; }

private:
    // Just the pointer is kept, so the text must last as long as the processor; the tests pass
    // literals.
    const char* m_text;
    int m_priority;
};

TEST_F(HtmlWindow, ProcessorsRunByPriorityAndOnlyOnce) {
    auto *first = new Suffix("G"), *second = new Suffix("H");
    viewer->AddProcessor(new Suffix("w"));
    qzHtmlWindow::AddGlobalProcessor(first);
    qzHtmlWindow::AddGlobalProcessor(second);
    viewer->AddProcessor(new Suffix("u", 200));
    viewer->SetPage(">");
    viewer->SetFonts("", "");
    // The higher priority 200 runs first. At equal priority the global ones come before the
    // window's own, even though "w" was added earlier. Setting the fonts did not run them again.
    EXPECT_TRUE(viewer->Word(">uGHw"));

    // Global processors apply to each window of the process, so they must be off before other
    // tests run. The text added next then gets just "u" and "w", and the older text is not
    // processed anew.
    first->Enable(false);
    second->Enable(false);
    viewer->AppendToPage("+");
    EXPECT_TRUE(viewer->Word(">uGHw+uw"));
}

TEST_F(HtmlWindow, SettingsTravelThroughAStoreAndThePageStays) {
    qzFileConfig config("", "", folder.Path("settings.ini").c_str());
    // Set to a path unlike the one used for saving, to show that saving puts the store's current
    // path back.
    config.SetPath("/start");
    const int sizes[] = {11, 12, 23, 24, 25, 26, 27};
    ASSERT_TRUE(Load("a.htm", "word"));
    const int smallHeight = viewer->Word("word")->GetHeight();
    viewer->SetBorders(33);
    viewer->SetFonts("Tahoma", "Courier New", sizes);
    EXPECT_GT(viewer->Word("word")->GetHeight(), smallHeight);
    EXPECT_EQ(viewer->Place(), "a.htm#");

    viewer->WriteCustomization(&config, "/help");
    EXPECT_STREQ(config.GetPath(), "/start");
    // The sizes are numbered from 0, so number 2 is the third of them, 23.
    EXPECT_STREQ(config.Read("/help/qzHtmlWindow/FontsSize2"), "23");
    EXPECT_STREQ(config.Read("/help/qzHtmlWindow/FontFaceFixed"), "Courier New");

    auto* other = new Viewer(panel);
    other->SetPage("word");
    // Nothing is stored under the current path, so the window keeps the settings that it has.
    other->ReadCustomization(&config);
    EXPECT_EQ(other->Word("word")->GetHeight(), smallHeight);
    other->ReadCustomization(&config, "/help");
    EXPECT_EQ(other->Word("word")->GetWidth(), viewer->Word("word")->GetWidth());
    // The borders of 33 came along too, as the first word now starts there.
    EXPECT_EQ(other->Word("word")->GetPagePosition(), qzPoint(33, 33));
}

TEST_F(HtmlWindow, AnEmbeddedWindowFollowsThePageAndEndsWithIt) {
    auto* handler = new WidgetHandler;
    viewer->GetParser()->AddTagHandler(handler);
    viewer->SetPage(("<widget>" + kFiller).c_str());
    Settle();
    // The default borders take 10 pixels on each side and the window gets half of what is left: a
    // client width of 280 would give 130.
    const int width = (viewer->GetClientSize().width - 20) / 2;
    EXPECT_EQ(NativeRect(handler->widget), qzRect(10, 10, width, 30));

    viewer->Scroll(0, 20);
    Settle();
    // The native window moves with the page, here to a negative top, out of view above the edge.
    EXPECT_EQ(NativeRect(handler->widget), qzRect(10, 10 - 20 * qzHTML_SCROLL_STEP, width, 30));

    const HWND native = handler->widget->GetHWND();
    viewer->SetPage("");
    EXPECT_FALSE(::IsWindow(native));
}

TEST_F(HtmlWindow, AnEmbeddedWindowMayEndBeforeThePage) {
    auto* handler = new WidgetHandler;
    viewer->GetParser()->AddTagHandler(handler);
    viewer->SetPage("<widget>text");
    // The cell outlives its window here. Layout, painting and the end of the page must all cope
    // with that, and the last must not delete the window again.
    handler->widget->Destroy();
    viewer->SetSize(250, 200);
    EXPECT_TRUE(EqualsFullRepaint(viewer));
    EXPECT_TRUE(viewer->SetPage(""));
}

TEST_F(HtmlWindow, AnAnimationComposesItsFramesBeforeScaling) {
    // Two by two red pixels; then, without delay, a column of one green and one transparent pixel.
    const HostResult made = RunOnHost(
        "convert -delay 0 -size 2x2 xc:red \\( -size 1x2 xc:none -fill lime -draw 'point 0,0' "
        "-repage 2x2+1+0 \\) moving.gif && cp moving.gif Moving.Gif",
        folder.Path());
    ASSERT_EQ(made.status, 0) << made.errors;
    // Waits until a moment comes at which both colours match, since the frames change by
    // themselves.
    const auto shows = [&](int red, const qzRect& green) {
        return WaitUntil([&] {
            const WindowPixels pixels(viewer);
            return pixels.Count(kRed) == red && pixels.BoundsOf(kGreen) == green;
        });
    };
    // The name's extension says what the file is in whatever its case.
    for (const std::string name : {"moving.gif", "Moving.Gif"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Load(name + ".htm", "<img src=" + name + " width=40 height=40>"));
        // Each pixel of the animation becomes 20 by 20, which is 400. The second frame's
        // transparent pixel lets the red beneath show: three red make 1200, and the green one
        // starts at 10 + 20 across and 10 down.
        EXPECT_TRUE(shows(1200, qzRect(30, 10, 20, 20)));
        // Then the first frame must come round again, all red: 4 times 400, and no green at all.
        EXPECT_TRUE(shows(1600, qzRect()));
    }
}

// Entries of a generated reference: a heading, a paragraph, a table and nested lists, with links.
std::string Reference(int entries) {
    std::string page;
    for (int entry = 0; entry < entries; ++entry) {
        // The number gives each entry an anchor and a link of its own, e0 and x0.htm for the
        // first, so the size of a page grows with the count.
        const std::string number = std::to_string(entry);
        page += "<h3><a name=e" + number + ">entry " + number + "</a></h3><p>words of a line <a " +
                "href=x" + number + ".htm>link</a> and more\n<table border=1><tr><td><a " +
                "href=y.htm>m</a> a b<td><tt>c d</tt><td>e f g</table><ul><li>h i <a href=z.htm>" +
                "j</a><ul><li>k l<li>m n</ul></ul>\n";
    }
    return page;
}

TEST_F(HtmlWindow, APageThatGoesLeavesNoneOfItsMemory) {
    const std::string large = Reference(2000);
    // What a first page of any size leaves, such as fonts and the heap's own pages.
    auto* const first = new Viewer(panel);
    first->SetPage(Reference(20).c_str());
    first->Update();
    delete first;
    const std::uint64_t before = CountCommittedPrivateBytes();
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "window destroyed" : "small page shown");
        auto* const window = new Viewer(panel);
        window->SetPage(large.c_str());
        window->Update();
        // Measured after painting, so that what is made on first drawing counts as memory of the
        // page.
        const std::uint64_t shown = CountCommittedPrivateBytes();
        if (!destroy)
            window->SetPage("<p>a few words");
        if (destroy)
            delete window;
        // At most a third of the growth may stay behind: if the page took 30 MB, less than 10 MB
        // may remain.
        EXPECT_LT(CountCommittedPrivateBytes(), before + (shown - before) / 3);
        if (!destroy)
            delete window;
    }
}

// The cells of a page share pages of memory, which the next page takes over: those that a program
// takes out of a page keep theirs, through new pages and printing and the window's end.
TEST_F(HtmlWindow, CellsTakenOutOfAPageOutliveItsReloadsAndItsWindow) {
    auto* const window = new Viewer(panel);
    window->SetPage("<p>start<table><tr><td><font color=red size=5>in a <b>cell</b></font></table>"
                    "<ul><li>a<li><font color=blue>b</font></ul><p>end");
    // The container of the paragraphs; all but its first and last child are taken out.
    qzHtmlContainerCell* paragraphs = window->GetRootCell();
    // Goes down through containers with a single child until one has several. The cast relies on
    // the shape of this page, where such an only child is a container.
    while (!paragraphs->GetFirstCell()->GetNext())
        paragraphs = static_cast<qzHtmlContainerCell*>(paragraphs->GetFirstCell());
    qzHtmlCell* const first = paragraphs->GetFirstCell();
    qzHtmlCell* last = first;
    while (last->GetNext())
        last = last->GetNext();
    qzHtmlCell* const taken = first->GetNext();
    qzHtmlCell* before = taken;
    while (before->GetNext() != last)
        before = before->GetNext();
    // The page is closed up around the gap and the chain is cut before the last cell, so that each
    // cell has one owner: the page or the container below.
    first->SetNext(last);
    before->SetNext(nullptr);
    // A local container, so it frees the cells at the end of the test, long after their window is
    // gone. The words checked below show that the siblings of the first cell come along.
    qzHtmlContainerCell kept;
    kept.InsertCell(taken);

    std::string other;
    for (int i = 0; i < 3000; ++i)
        other += "<table><tr><td><font color=green>x" + std::to_string(i) +
                 "</font></table><ul><li>item</ul>";
    qzHtmlDCRenderer printing;
    qzMemoryDC paper;
    paper.SelectObject(qzBitmap(400, 400));
    printing.SetDC(&paper);
    printing.SetSize(400, 400);
    for (int round = 0; round < 3; ++round) {
        // Each round gives the freed memory many chances to be used again, by the window and by
        // printing, before the kept cells are drawn.
        window->SetPage(other.c_str());
        window->Update();
        printing.SetHtmlText(window->GetParser()->GetSource());
        printing.Render(0, 0, 0);
    }
    delete window;

    FixedDC dc;
    kept.Layout(300);
    kept.Draw(dc, 0, 0, 0, INT_MAX);
    std::string words;
    for (const FixedDC::Word& word : dc.words)
        words += qzString::Format("%s/%d,%d,%d ", qzString(word.text.c_str()).Trim().c_str(),
                                  word.colour.Red(), word.colour.Green(), word.colour.Blue())
                     .c_str();
    // Text and colours must be those of the first page: red for the cell in the table, blue for
    // the second item and black elsewhere. No word of the later pages may turn up.
    EXPECT_EQ(words, "start/0,0,0 in/255,0,0 a/255,0,0 cell/255,0,0 a/0,0,0 b/0,0,255 end/0,0,0 ");
    EXPECT_EQ(std::count(dc.shapes.begin(), dc.shapes.end(), ';'), 1) << dc.shapes;
}

TEST_F(HtmlWindow, PagesShownAgainAndAgainLeaveMemoryFlat) {
    constexpr int kRounds = 50;
    // Two mebibytes of growth are allowed. A loss of 60 KB a round would add 2400 KB over the last
    // forty rounds and exceed that.
    constexpr std::uint64_t kSlack = 2 << 20;
    ASSERT_TRUE(Load("a.htm", Reference(150) + "<a href=b.htm>next</a>"));
    folder.Write("b.htm", Reference(100) + "<a name=end></a>last");
    qzHtmlDCRenderer printing;
    qzMemoryDC paper;
    paper.SelectObject(qzBitmap(400, 400));
    printing.SetDC(&paper);
    printing.SetSize(400, 400);

    // The first ten rounds, 0 to 9, set the peak that the other forty are held against, by when
    // fonts and the heap have had time to settle.
    std::uint64_t firstPeak = 0, lastPeak = 0;
    for (int round = 0; round < kRounds; ++round) {
        ASSERT_TRUE(viewer->LoadPage("b.htm#end") && viewer->HistoryBack());
        // Going back reads a.htm from its file again, so the paragraphs added here do not pile up
        // from round to round.
        ASSERT_TRUE(viewer->AppendToPage("<p>more words") && viewer->AppendToPage("<p>and more"));
        viewer->Update();
        printing.SetHtmlText(viewer->GetParser()->GetSource());
        printing.Render(0, 0, 0);
        (round < kRounds / 5 ? firstPeak : lastPeak) =
            std::max(round < kRounds / 5 ? firstPeak : lastPeak, CountCommittedPrivateBytes());
    }
    EXPECT_LT(lastPeak, firstPeak + kSlack);
}

} // namespace

// A click on the page gives it the keys, and a field in it keeps those that it is given.
TEST_F(HtmlWindow, KeysMoveAPageThatHoldsAFieldAndTheFieldKeepsItsOwn) {
    auto* handler = new FieldHandler;
    viewer->GetParser()->AddTagHandler(handler);
    viewer->SetPage(("first<field>" + kFiller + "<p>last").c_str());
    Settle();
    Click(viewer, viewer->PointOn("first"));
    EXPECT_EQ(qzWindow::FindFocus(), viewer);
    PressKey(VK_END);
    // Kept to show later that Home, pressed in the field, leaves the page where it is.
    const int end = viewer->GetViewStart().y;
    EXPECT_GT(end, 0);

    handler->field->SetFocus();
    // Away from the start of "some words", so that Home has a visible effect: the insertion point
    // goes from 4 to 0.
    handler->field->SetInsertionPoint(4);
    PressKey(VK_HOME);
    EXPECT_EQ(handler->field->GetInsertionPoint(), 0);
    EXPECT_EQ(viewer->GetViewStart().y, end);
}
