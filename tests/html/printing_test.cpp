// Pagination, the printout and easy printing.
#include <qz/controls/status_bar.h>
#include <qz/html/dc_renderer.h>
#include <qz/html/easy_printing.h>
#include <qz/html/html_printout.h>
#include <qz/printing/preview_frame.h>
#include <qz/windowing/window_utils.h>

#include "fixed_page.h"
#include "support/gui.h"
#include "support/log_capture.h"
#include "support/printer.h"
#include "support/window_pixels.h"

#include <dlgs.h>

#include <iterator>
#include <set>
#include <sstream>

namespace {

using namespace qz::test;
using Pages = std::vector<std::string>;

// The element is empty, so all it adds to a page is the break.
const std::string kBreak = "<div style='page-break-before:always'></div>";

/// On paper of 200 by 200 pixels, one to the millimetre.
class SmallPrintout : public qzHtmlPrintout {
public:
    // Does the setting up that a print job would do. Screen and printer have the same resolution,
    // so a pixel of HTML is a pixel of paper. The margins are top, bottom, left and right: text
    // starts at 30,10 and has 130 by 170 pixels, down to 180 and across to 160.
    explicit SmallPrintout(const std::string& html) {
        dc.SelectObject(qzBitmap(200, 200));
        SetTargetDC(&dc);
        SetPageSizeInPixels(200, 200);
        SetPageSizeInMillimetres(200, 200);
        SetScreenResolution(96, 96);
        SetPrinterResolution(96, 96);
        SetMargins(10, 20, 30, 40);
        SetHtmlText(html.c_str());
    }

    // Drops the words of the page before, so that the context holds this page alone. The reference
    // leads to that same context, and the next call changes what it shows.
    const FixedDC& Print(int page) {
        dc.words.clear();
        EXPECT_TRUE(OnPrintPage(page));
        return dc;
    }

    Pages PrintAll() {
        Pages pages;
        // OnBeginDocument runs only in the first test of the condition, as page > 1 spares it
        // later. If it fails, the list stays empty. Each PrintAll begins the document again and so
        // picks up headers and footers changed since.
        for (int page = 1; (page > 1 || OnBeginDocument(1, 999)) && HasPage(page); ++page)
            pages.push_back(Print(page).Placed());
        return pages;
    }

    FixedDC dc;
};

// Each word is followed by a blank, the last one too, so neighbouring ranges can be joined: 0 to
// 22 and 23 to 29 make the same string as 0 to 29.
std::string NumberedWords(int first, int count) {
    std::string words;
    for (int i = first; i < first + count; ++i)
        words += "w" + std::to_string(i) + " ";
    return words;
}

/// The words 0 to 599 in blocks whose lines do not share one grid.
std::string MixedDocument() {
    std::string html;
    // Ten blocks of 23 + 7 + 3 + 3 + 24 words make 60 each, and 600 in all without a gap. Change
    // one count and the starts behind it must follow.
    for (int i = 0; i < 600; i += 60) {
        html += "<p>" + NumberedWords(i, 23) + "<hr size=3><blockquote>" +
                NumberedWords(i + 23, 7) + "</blockquote><table><tr><td>" +
                NumberedWords(i + 30, 3) + "<td>" + NumberedWords(i + 33, 3) + "</table><h2>" +
                NumberedWords(i + 36, 24) + "</h2>";
    }
    return html;
}

TEST(HtmlPrintout, EveryWordIsWholeOnExactlyOnePage) {
    SmallPrintout printout(MixedDocument());
    // The pages are laid out here, so without it the loop below would have nothing sound to ask
    // HasPage about.
    ASSERT_TRUE(printout.OnBeginDocument(1, 999));
    std::string printed;
    for (int page = 1; printout.HasPage(page); ++page) {
        for (const FixedDC::Word& word : printout.Print(page).words) {
            // The text may use the heights from 10 to 180, and a word is at least 20 high. One
            // that crossed either limit would be cut.
            EXPECT_TRUE(word.position.y >= 10 && word.position.y + 20 <= 180) << word.text;
            printed += word.text;
        }
    }
    // Joined in order of printing, the words must give the whole sequence. A word lost, printed on
    // two pages or out of order changes the string.
    EXPECT_EQ(printed, NumberedWords(0, 600));
}

TEST(HtmlPrintout, ForcedBreaksEndAPageOnceWhereverTheyStand) {
    const std::pair<std::string, Pages> kCases[] = {
        {"", {""}},
        {kBreak + "a" + kBreak + kBreak + "b" + kBreak, {"a@30,10", "b@30,10"}},
        {"a<div style='page-break-before: always'>b</div>", {"a@30,10 b@40,10"}},
        {"a<div style='page-break-before:always' align=right>b</div>c",
         {"a@30,10", "b@150,10 c@30,30"}},
        {"a<blockquote>b" + kBreak + "c</blockquote>", {"a@30,10 b@80,50", "c@80,10"}},
        {"<table><td>a" + kBreak + "b</table>", {"a@35,15", "b@35,10"}},
        // The first break would cut the word in the next column.
        {"<table cellspacing=0 cellpadding=0><td>a" + kBreak + "b<td>c</table><p>" +
             Repeated("<br>", 8) + "d" + kBreak + "e",
         {"a@30,10 b@30,30 c@95,20", "d@30,40", "e@30,10"}},
        // Nor where, moved up to spare the word centred beside it, it would leave the page blank.
        {"<table><td>a" + kBreak + "b<td>c</table>", {"a@35,15 b@35,35 c@99,25"}},
    };
    for (const auto& [html, pages] : kCases) {
        const Pages printed = SmallPrintout(html).PrintAll();
        EXPECT_EQ(printed, pages) << html;
    }
}

TEST(HtmlPrintout, HeadersAndFootersTakeTheRoomOfTheTallerOne) {
    SmallPrintout printout("a" + kBreak + "b" + kBreak + "c");
    // Even pages get one line, odd pages two. The text starts at 55 on both: 10 of margin, 40 for
    // the taller header and 5 of space.
    printout.SetHeader("even", qzHTML_PAGES_EVEN);
    printout.SetHeader("odd<br>tall", qzHTML_PAGES_ODD);
    // Without a second argument the footer goes on all pages. It names the total on page one, so
    // the count must be known before anything is printed. It stands at 160, one line above the
    // limit of 180.
    printout.SetFooter("@PAGENUM@/@PAGESCNT@");
    EXPECT_EQ(printout.PrintAll(),
              (Pages{"a@30,55 odd@30,10 tall@30,30 1/3@30,160", "b@30,55 even@30,10 2/3@30,160",
                     "c@30,55 odd@30,10 tall@30,30 3/3@30,160"}));

    // Printed again without them, the text takes their room back.
    printout.SetHeader("", qzHTML_PAGES_ALL);
    // An empty text for all pages removes what was set for odd and even ones alike.
    printout.SetFooter("", qzHTML_PAGES_ALL);
    EXPECT_EQ(printout.PrintAll(), (Pages{"a@30,10", "b@30,10", "c@30,10"}));
}

TEST(HtmlPrintout, OffersItsPageCountOncePrepared) {
    // The first page is 1 and the range offered ends at the maximum, in each state that this test
    // looks at.
    const auto maxPage = [](qzHtmlPrintout& printout) {
        int min = 0, max = 0, from = 0, to = 0;
        printout.GetPageInfo(&min, &max, &from, &to);
        EXPECT_EQ(min, 1);
        EXPECT_EQ(from, 1);
        EXPECT_EQ(to, max);
        return max;
    };
    SmallPrintout printout("a" + kBreak + "b" + kBreak + "c");
    // Nothing is laid out yet, so the upper limit stands in for the unknown count.
    EXPECT_EQ(maxPage(printout), qzHTML_PRINT_MAX_PAGES);
    printout.OnPreparePrinting();
    EXPECT_EQ(maxPage(printout), 3);
    EXPECT_TRUE(printout.HasPage(3) && !printout.HasPage(4));

    const LogCapture log;
    SmallPrintout withoutRoom("a");
    // Top and bottom margins of 150 each exceed the paper's height of 200, so no page can be made
    // and the count is 0.
    withoutRoom.SetMargins(150, 150, 0, 0);
    withoutRoom.OnPreparePrinting();
    EXPECT_EQ(maxPage(withoutRoom), 0);

    qzHtmlPrintout withoutContext;
    withoutContext.OnPreparePrinting();
    // There is no context to measure with, so preparing cannot count and the limit stays.
    EXPECT_EQ(maxPage(withoutContext), qzHTML_PRINT_MAX_PAGES);
}

/// A page of 150 dots to the inch on a context that is smaller by `shrink`, as a preview has it.
class ZoomedPrintout : public qzHtmlPrintout {
public:
    ZoomedPrintout(const std::string& html, int shrink) {
        // Only the bitmap shrinks; the page size given below stays whole. The divisions round
        // down: for 7 the bitmap is 177 by 250, so width and height are not scaled quite alike.
        dc.SelectObject(qzBitmap(kPage.width / shrink, kPage.height / shrink));
        SetTargetDC(&dc);
        SetPageSizeInPixels(kPage.width, kPage.height);
        SetPageSizeInMillimetres(210, 297);
        SetScreenResolution(96, 96);
        SetPrinterResolution(150, 150);
        SetHtmlText(html.c_str());
    }

    int CountPages() {
        // Must come before GetPageInfo, which otherwise offers the upper limit and not a count.
        OnPreparePrinting();
        int first = 0, last = 0, from = 0, to = 0;
        GetPageInfo(&first, &last, &from, &to);
        return last;
    }

    // An A4 sheet at 150 dots to the inch: 210 / 25.4 * 150 is about 1240, and 297 / 25.4 * 150
    // about 1754.
    static constexpr qzSize kPage{1240, 1754};
    qzMemoryDC dc;
};

TEST(HtmlPrintout, BreaksItsPagesAlikeAtEveryZoom) {
    std::string html;
    for (int i = 0; i < 150; ++i)
        html += "<p>Paragraph " + std::to_string(i) +
                " with words enough to wrap over the line, again and again, as they go on.";
    std::vector<int> counts;
    for (const int shrink : {1, 2, 3, 5, 7})
        counts.push_back(ZoomedPrintout(html, shrink).CountPages());
    EXPECT_EQ(counts, std::vector<int>(counts.size(), counts[0]));
    // Equal counts prove little if everything landed on one page.
    EXPECT_GT(counts[0], 1);
}

TEST(HtmlPrintout, CutsAPictureTallerThanAPage) {
    LogCapture log;
    // The page has 170 for text, so the picture fills pages two and three and its last 160 end on
    // page four, at 170. The b stands beside that lower edge.
    EXPECT_EQ(SmallPrintout("a<p><img src=none height=500>b").PrintAll(),
              (Pages{"a@30,10", "", "", "b@61,154"}));
    EXPECT_EQ(log.Text(), "");

    // Slices taken one after another, as a program takes them, come to the end.
    FixedDC dc;
    qzHtmlDCRenderer renderer;
    renderer.SetDC(&dc);
    renderer.SetSize(100, 100);
    renderer.SetHtmlText("<img src=none height=250>b");
    std::vector<int> starts = {0};
    // Render returns where the next slice begins. The limit of ten ends the loop should it return
    // the same place again and again.
    while (starts.back() < renderer.GetTotalHeight() && starts.size() < 10)
        starts.push_back(renderer.Render(0, 0, starts.back()));
    // The last slice is shorter than 100, and its end is the total height and not 300.
    EXPECT_EQ(starts, (std::vector<int>{0, 100, 200, renderer.GetTotalHeight()}));
}

TEST(HtmlPrintout, StopsAndSaysSoWhenItCannotGoOn) {
    LogCapture log;
    SmallPrintout endless(Repeated("a" + kBreak, 1100));
    // The 1100 pages asked for are more than the printout makes. It keeps those up to 998, names
    // page 999 in the log and still lets the job begin.
    EXPECT_TRUE(endless.OnBeginDocument(1, 999) && endless.HasPage(998) && !endless.HasPage(999));
    EXPECT_TRUE(log.Contains("page 999"));

    SmallPrintout withoutRoom("a");
    withoutRoom.SetMargins(150, 150, 0, 0);
    EXPECT_FALSE(withoutRoom.OnBeginDocument(1, 999));
    // With no context set, printing a page is refused with false.
    EXPECT_FALSE(qzHtmlPrintout().OnPrintPage(1));
}

/// A cell of the application that says it moved a break at its own top, where it leaves it.
class StubbornCell : public qzHtmlWordCell {
public:
    StubbornCell() : qzHtmlWordCell("stubborn", qzSize(40, 30), 0) {}
    // A break counts as inside from the top edge up to, but not including, the bottom edge. One
    // that already lies at the top is therefore reported as moved although it stays, so a caller
    // that repeats until no cell reports a move would never finish.
    bool AdjustPagebreak(qzHtmlPageBreak* pagebreak) const override {
        if (pagebreak->position < m_posY || pagebreak->position >= m_posY + m_height)
            return false;
        pagebreak->position = m_posY;
        return true;
    }
};

// Teaches the window parser the tag <stubborn>, which puts a StubbornCell into the container that
// is open at that point.
class StubbornTags : public qzHtmlTagsModule {
public:
    void FillHandlersTable(qzHtmlWinParser* parser) override {
        struct Handler : qzHtmlWinTagHandler {
            qzString GetSupportedTags() override { return "STUBBORN"; }
            bool HandleTag(const qzHtmlTag&) override {
                m_winParser->GetContainer()->InsertCell(new StubbornCell);
                // The handler has not dealt with any content, so whatever stands in the tag is
                // parsed as usual.
                return false;
            }
        };
        parser->AddTagHandler(new Handler);
    }
};

TEST(HtmlPrintout, ABreakThatACellOnlySaysItMovedEndsThePage) {
    StubbornTags module;
    // The module has to be known before the printout is made, as the constructor parses the text.
    // It can go straight afterwards, since the cell is then in place, and it must go before this
    // local object does.
    qzHtmlWinParser::AddModule(&module);
    SmallPrintout printout("a<p>" + Repeated("<br>", 7) + "<stubborn>");
    qzHtmlWinParser::RemoveModule(&module);
    EXPECT_EQ(printout.PrintAll(), (Pages{"a@30,10", "stubborn@30,10"}));
}

class HtmlEasyPrinting : public FrameTest {
protected:
    // Members are made in this order and destroyed in reverse, so the printer is there before easy
    // printing is made and remains until it is gone.
    const TestPrinter printer;
    const TempFolder folder;
    LogCapture log;
    qzHtmlEasyPrinting easy{"Manual", frame};
};

TEST_F(HtmlEasyPrinting, PrintsAFileThatGhostscriptReadsBack) {
    easy.SetHeader("head@PAGENUM@", qzHTML_PAGES_ODD);
    const std::string path = folder.Write("page.htm", MixedDocument());
    {
        // The braces end this answer before the next one is made, so the two dialogs get different
        // buttons. A cancelled dialog makes PrintFile return false.
        const DialogAnswer cancel(IDCANCEL);
        EXPECT_FALSE(easy.PrintFile(path.c_str()));
    }
    const DialogAnswer print(IDOK);
    ASSERT_TRUE(easy.PrintFile(path.c_str())) << log.Text();

    const Pages pages = printer.ReadPages();
    // Three pages or more give the odd header at least twice, with a page between them that must
    // not have it.
    ASSERT_GT(pages.size(), 2u);
    // A multiset ignores the order in which words are read back but keeps their number, so a word
    // printed twice is still found.
    std::multiset<std::string> printed, expected;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Ghostscript reads the blank that ends a word as a non-breaking one, in UTF-8.
        qzString text = pages[i].c_str();
        text.Replace("\xC2\xA0", " ");
        std::istringstream words(text.c_str());
        // The stream iterator splits at white space, and the empty braces stand for the end of the
        // stream.
        printed.insert(std::istream_iterator<std::string>(words), {});
        // The index starts at zero, so even ones are odd pages: index 2 must carry head3.
        if (i % 2 == 0)
            expected.insert("head" + std::to_string(i + 1));
    }
    for (int i = 0; i < 600; ++i)
        expected.insert("w" + std::to_string(i));
    EXPECT_EQ(printed, expected);
}

TEST_F(HtmlEasyPrinting, PreviewsInAFrameOfItsOwn) {
    const std::string box = "<table width=50% bgcolor=lime><tr><td>one</table>";
    ASSERT_TRUE(easy.PreviewText((box + kBreak + "two").c_str()));
    Settle();
    // The title is made from the name given to easy printing, "Manual". The cast gives null for a
    // frame of another class, which the next line catches.
    auto* preview = qzDynamicCast<qzPreviewFrame>(qzFindWindowByLabel("Manual Preview"));
    ASSERT_TRUE(preview);
    qzPrintout* printout = preview->GetPrintPreview()->GetPrintout();
    EXPECT_TRUE(printout->HasPage(2) && !printout->HasPage(3));
    EXPECT_EQ(preview->GetStatusBar()->GetStatusText(), "Page 1 of 2");
    EXPECT_EQ(preview->GetPrintPreview()->GetMaxPage(), 2);

    // The table takes half of what the margins leave of the sheet.
    preview->GetPrintPreview()->SetZoom(25);
    const WindowPixels pixels(preview->GetPrintPreview()->GetCanvas());
    const qzRect sheet = pixels.BoundsOf(RGB(255, 255, 255));
    const qzRect table = pixels.BoundsOf(RGB(0, 255, 0));
    qzSize paper;
    printout->GetPageSizeInMillimetres(&paper.width, &paper.height);
    // Pixels to the millimetre as measured on the screen, so the checks below do not depend on the
    // paper of the printer.
    const double millimetre = static_cast<double>(sheet.width) / paper.width;
    EXPECT_NEAR(table.x - sheet.x, 25 * millimetre, 4);
    EXPECT_NEAR(table.y - sheet.y, 25 * millimetre, 4);
    // The side margins take 25 millimetres each. On paper 210 wide that leaves 160, and the table
    // gets 80. Four pixels are allowed for rounding.
    EXPECT_NEAR(table.width, (paper.width - 50) * millimetre / 2, 4);
    preview->Close();
    Settle();
}

TEST_F(HtmlEasyPrinting, AnUnreadableFileIsAFailure) {
    // The %s in the name shows that it reaches the log as plain text and is not taken for a
    // format.
    EXPECT_FALSE(easy.PrintFile("no%sfile") || easy.PreviewFile("no%sfile"));
    EXPECT_EQ(log.Text(), "no%sfile: file does not exist!\nno%sfile: file does not exist!");
}

TEST_F(HtmlEasyPrinting, KeepsWhatThePageSetupDialogWasLeftWith) {
    // The click on rad2, the button for landscape, is sent and so done before the function goes on
    // to post the press of OK.
    const DialogAnswer answer([](HWND dialog) {
        ::SendDlgItemMessageA(dialog, rad2, BM_CLICK, 0, 0);
        PostButtonPress(dialog, IDOK);
    });
    easy.PageSetup();
    EXPECT_EQ(easy.GetPrintData()->GetOrientation(), qzLANDSCAPE);
    // The margins were not touched in the dialog and must come through it unchanged.
    EXPECT_EQ(easy.GetPageSetupData()->GetMarginTopLeft(), qzPoint(25, 25));
}

TEST_F(HtmlEasyPrinting, KeepsThePrinterSetupOnlyWhenItIsConfirmed) {
    // Cancel has to come first: both rounds share one object, and after OK it would be in
    // landscape already, so the first expectation could not hold.
    for (const int button : {IDCANCEL, IDOK}) {
        const DialogAnswer answer([button](HWND dialog) {
            ::SendDlgItemMessageA(dialog, rad2, BM_CLICK, 0, 0);
            PostButtonPress(dialog, button);
        });
        easy.PrinterSetup();
        EXPECT_EQ(easy.GetPrintData()->GetOrientation(), button == IDOK ? qzLANDSCAPE : qzPORTRAIT);
    }
}

// Without the fixture there is no TestPrinter, so page setup finds no default printer and says so
// in the log, and the preview returns false.
TEST(HtmlWithoutPrinter, PageSetupAndPreviewFail) {
    const LogCapture log;
    qzHtmlEasyPrinting easy;
    easy.PageSetup();
    EXPECT_TRUE(log.Contains("you may need to set a default printer"));
    EXPECT_FALSE(easy.PreviewText("text"));
}

} // namespace
