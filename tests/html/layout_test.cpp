// Cells and tags, set in characters of 10 by 20 pixels. The positions are computed by hand.
#include <qz/core/locale.h>
#include <qz/images/image.h>
#include <qz/win32.h>

#include "fixed_page.h"
#include "support/files.h"
#include "support/gui.h"
#include "support/log_capture.h"
#include "support/pictures.h"
#include "support/silent_font_mapper.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

using namespace qz::test;

// A case that leaves out `shapes` still claims something: that no rectangle, ellipse or bitmap is
// drawn.
struct LayoutCase {
    const char* html;
    int width;
    const char* placed;
    const char* shapes = "";
};

// Lays each page out again and again on the same cells and expects the same drawing each time, so
// a layout that leaves traces of an earlier width in its cells fails here.
void CheckLayouts(std::initializer_list<LayoutCase> cases) {
    for (const LayoutCase& each : cases) {
        SCOPED_TRACE(each.html);
        FixedPage page(each.html, each.width);
        // The page's own width comes first, to show that repeating a layout changes nothing; then
        // no width, a negative one and one wider than the pages.
        for (const int between : {each.width, 0, -1, 1000}) {
            page.root->Layout(between);
            page.root->Layout(each.width);
            EXPECT_EQ(page.Draw().Placed(), each.placed) << "after " << between;
            EXPECT_EQ(page.dc.shapes, each.shapes);
        }
    }
}

TEST(HtmlLayout, ParagraphsWrapAndAlign) {
    CheckLayouts({
        {"aa bb cc dd", 90, "aa@0,0 bb@30,0 cc@60,0 dd@0,20"},
        {"a<p><p>b", 100, "a@0,0 b@0,40"},
        {"<p align=Right>a<p>b", 100, "a@90,20 b@0,60"},
        {"<p align=center>a<br><br>b", 100, "a@45,20 b@45,60"},
        {"<p align=right>a toolongforit", 100, "a@80,20 toolongforit@0,40"},
        {"<p align=justify>aa bb cc dd e", 101, "aa@0,20 bb@35,20 cc@71,20 dd@0,40 e@30,40"},
        {"a<center>b</center>c", 100, "a@0,0 b@45,20 c@0,40"},
        {"<center>b<p>c", 100, "b@45,0 c@45,40"},
        {"<p>a<p><center><br>b</center>c", 100, "a@0,20 b@45,60 c@0,80"},
        {"<div align=right>a</div>b<div>c</div>", 100, "a@90,0 b@0,20 c@10,20"},
        // A style that is not read leaves the alignment as it is.
        {"<div style=\"color: red\" align=right>a</div>b", 100, "a@90,0 b@0,20"},
        {"a<blockquote>b</blockquote>c", 100, "a@0,0 b@50,40 c@0,80"},
        {"<div align=right><blockquote>b</blockquote></div>", 100, "b@40,20"},
        {"a<h1 align=center>b</h1>c", 100, "a@0,0 b@45,40 c@0,80"},
        {"<title>t</title><script>s</script><style>y</style>a", 100, "a@0,0"},
    });
}

// A label ends at 40 and its text starts at 42, so "1." starts at 20, "10." at 10 and "XLI." at 0;
// a nested list adds another 42. A bullet is a third of the 20 pixel character height, rounded
// down to 6. In a cell "XXXVIII." is 80 wide from 5 to 85 and pushes its text to 87. The counter
// stops at 2147483647 instead of overflowing, so the last case shows that number twice.
TEST(HtmlLayout, Lists) {
    CheckLayouts({
        {"<ol><li>a<li>b</ol>c", 200, "1.@20,0 a@42,0 2.@20,20 b@42,20 c@0,40"},
        {"<ul><li>aaa bbb</ul>", 100, "aaa@42,0 bbb@42,20", "dot 26,6 6x6"},
        {"<ol><li>a<ol><li>b</ol><li>c</ol>", 200,
         "1.@20,0 a@42,0 1.@62,20 b@84,20 2.@20,40 c@42,40"},
        {"a<li>b", 200, "a@0,0 b@22,20", "dot 6,26 6x6"},
        {"a<dl><dt>t<dd>d</dl>b", 200, "a@0,0 t@0,40 d@50,60 b@0,100"},
        // A number wider than its label reaches into the indent; the text stays on its line.
        {"<ol start=9><li>i<li>j</ol>", 200, "9.@20,0 i@42,0 10.@10,20 j@42,20"},
        {"<ol start=9 type=I><li>a<li value=40>b<li>c</ol>", 200,
         "IX.@10,0 a@42,0 XL.@10,20 b@42,20 XLI.@0,40 c@42,40"},
        {"<ol type=a start=26><li>a<li>b</ol><ol type=i start=0><li>c</ol>", 200,
         "z.@20,0 a@42,0 aa.@10,20 b@42,20 0.@20,40 c@42,40"},
        {"<ul><li value=5>a</ul>", 200, "a@42,0", "dot 26,6 6x6"},
        // Lists nested deeper than the page is wide stand one below another, as a word too long
        // for its item does, and reach out to the right.
        {"<ol><li>a<ol><li>b<ol><li>c d</ol></ol></ol>", 60,
         "1.@20,0 a@22,20 1.@42,40 b@44,60 1.@64,80 c@66,100 d@66,120"},
        // No further than the indent: a wider number widens its label, and stays in its cell.
        {"<table><tr><td><ol type=I start=38><li>a<li>b</ol></table>", 200,
         "XXXVIII.@5,5 a@87,5 XXXIX.@5,25 b@67,25"},
        // The numbers go on rising past the greatest width a page measures.
        {"<ol start=134217727><li>a<li>b</ol>", 200,
         "134217727.@0,0 a@102,0 134217728.@0,20 b@102,20"},
        {"<ol start=2147483647><li>a<li>b</ol>", 200,
         "2147483647.@0,0 a@112,0 2147483647.@0,20 b@112,20"},
    });
}

/// A character is three pixels high for each point of the font.
class SizedDC : public FixedDC {
public:
    // Only the character height follows the font. Text extents stay 10 by 20, so a change in a
    // bullet's size can come from this value alone.
    qzCoord GetCharHeight() const override { return 3 * GetFont().GetPointSize(); }
};

/// The sizes of the bullets of a page that `parser` makes, as they are drawn.
std::vector<int> BulletSizes(qzHtmlWinParser& parser, SizedDC& dc, const char* html) {
    // The context serves several pages in turn, so the shapes of the one before must go. The
    // parser is the caller's, and what was set on it carries over to the next page.
    dc.shapes.clear();
    const std::unique_ptr<qzHtmlContainerCell> root(
        static_cast<qzHtmlContainerCell*>(parser.Parse(html)));
    root->Layout(400);
    root->Draw(dc, 0, 0, 0, INT_MAX);
    std::vector<int> sizes;
    std::istringstream shapes(dc.shapes);
    // Shapes read as "dot 26,6 6x6; dot ...", three blank-separated parts each. std::stoi stops at
    // the 'x', so it yields the width. The kind is not looked at: a page with rules or pictures
    // would mix their widths in.
    for (std::string kind, place, size; shapes >> kind >> place >> size;)
        sizes.push_back(std::stoi(size));
    return sizes;
}

// Each bullet is as high as a character of its item's font, as the fonts of a page take turns.
TEST(HtmlLayout, BulletsAreAsHighAsTheFontOfTheirItem) {
    // The page is measured with this context and drawn on it as well, so both steps see the same
    // character heights.
    SizedDC dc;
    qzFileSystem files;
    qzHtmlWinParser parser;
    parser.SetFS(&files);
    parser.SetDC(&dc);
    const std::vector<int> sizes = BulletSizes(
        parser, dc, "<ul><li>a<font size=7><li>b</font><li>c<font size=1><li>d</font><li>e</ul>");
    // Stops here if a bullet is missing, because the lines below index the vector without a check.
    ASSERT_EQ(sizes.size(), 5u) << dc.shapes;
    // Bullets 0, 2 and 4 have the normal font, before, between and after the two font changes.
    // Equal sizes show that a closed font tag leaves nothing behind for the next item.
    EXPECT_EQ(std::tuple(sizes[2], sizes[4]), std::tuple(sizes[0], sizes[0])) << dc.shapes;
    EXPECT_GT(sizes[1], sizes[0]) << dc.shapes;
    EXPECT_LT(sizes[3], sizes[0]) << dc.shapes;
}

// A program's own tag may change the font through the parser or on the context itself, and the
// fonts and the scale may change between pages: a bullet follows each.
TEST(HtmlLayout, BulletsFollowTheFontsOfAProgramsTagsAndOfEachPage) {
    // Two ways for a tag to change the font. HUGE goes through the parser and adds a font cell;
    // POINTS40 sets the font on the context alone and leaves the parser unaware of it.
    struct FontHandler : qzHtmlWinTagHandler {
        qzString GetSupportedTags() override { return "HUGE,POINTS40"; }
        bool HandleTag(const qzHtmlTag& tag) override {
            if (tag.GetName() == "HUGE") {
                // The count of sizes serves as the largest size, which the expectation below
                // equates with a font size of 7.
                m_winParser->SetFontSize(qzHTML_FONT_SIZE_COUNT);
                // SetFontSize changes what the parser will create; the cell is what switches the
                // font again when the page is drawn.
                m_winParser->GetContainer()->InsertCell(
                    new qzHtmlFontCell(m_winParser->CreateCurrentFont()));
            } else {
                // No cell records this change, so the bullet has to take its size from the context
                // as it stands while the page is parsed.
                m_winParser->GetDC()->SetFont(qzFont(40, qzSWISS, qzNORMAL, qzNORMAL));
            }
            return false;
        }
    };
    SizedDC dc;
    qzFileSystem files;
    qzHtmlWinParser parser;
    parser.SetFS(&files);
    parser.AddTagHandler(new FontHandler);
    parser.SetDC(&dc);
    // The bullet in the fonts that the parser starts with, as the baseline for the pages that
    // follow.
    const int normal = BulletSizes(parser, dc, "<ul><li>a</ul>").at(0);
    // The first item keeps the baseline and the second equals a bullet set wholly in size 7, so
    // the tag affects only what comes after it.
    EXPECT_EQ(
        BulletSizes(parser, dc, "<ul><li>a<huge><li>b</ul>"),
        std::vector({normal, BulletSizes(parser, dc, "<font size=7><ul><li>a</ul></font>").at(0)}));
    // A third of three pixels for each of the 40 points.
    EXPECT_EQ(BulletSizes(parser, dc, "<ul><li>a<points40><li>b</ul>"), std::vector({normal, 40}));

    // Rising sizes with no two alike, so the bullet tells which entry was used.
    const int sizes[qzHTML_FONT_SIZE_COUNT] = {20, 22, 24, 26, 28, 30, 32};
    parser.SetFonts("", "", sizes);
    const int larger = BulletSizes(parser, dc, "<ul><li>a</ul>").at(0);
    // Plain text takes the third entry, 24 points: 72 pixels high, a third of which is 24.
    EXPECT_EQ(larger, 24);
    // Setting the context again with another scale has to reach the bullets too: 48 points, 144
    // pixels, a bullet of 48.
    parser.SetDC(&dc, 2.0);
    EXPECT_EQ(BulletSizes(parser, dc, "<ul><li>a</ul>").at(0), 2 * larger);
}

TEST(HtmlLayout, BulletsAreOutlinedInTheirOwnColourWhateverWasDrawnBefore) {
    FixedPage page("<font color=red><ul><li>a</ul></font>");
    // Leaves a blue pen in the context; a bullet that merely used the current pen would come out
    // blue.
    page.dc.SetPen(qzPen(qzColour(0, 0, 255)));
    page.Draw();
    // One item, one draw, one ellipse. The size is asserted before the element is read.
    ASSERT_EQ(page.dc.ellipsePens.size(), 1u);
    EXPECT_EQ(page.dc.ellipsePens[0], qzColour(255, 0, 0));
}

// A rule keeps 20 pixels above and below: with a height of 1 at y 20, the text starts at 41. Rules
// are centred unless aligned, so 40 of 100 starts at 30. A negative width is taken off the line,
// 100 - 40 = 60, and a negative size gives height 0. Tabs in preformatted text go to the next
// multiple of 8 columns, counted after entities are replaced: "<" is one column and gets 7 blanks,
// "&x;" stays three and gets 5. Without its closing tag the element has no effect, and blanks
// collapse.
TEST(HtmlLayout, RulesAndPreformattedText) {
    CheckLayouts({
        {"<hr>a", 100, "a@0,41", "frame 0,20 100x1"},
        {"<hr size=5 noshade width=40>", 100, "", "bar 30,20 40x5"},
        {"<hr width=50% size=-3>a", 100, "a@0,40", "frame 25,20 50x0"},
        // The rule stands where its alignment says, within any container.
        {"<hr width=50% align=left><hr width=40% align=right><div><hr width=-40></div>", 100, "",
         "frame 0,20 50x1; frame 60,61 40x1; frame 20,102 60x1"},
        {"<hr width=*>", 100, "", "frame 0,20 100x1"},
        {"<pre>a  b\n<b>&lt;</b>\tc\n&x;\td</pre>e", 400,
         "a  b@0,20 <@0,40        c@10,40 &x;     d@0,60 e@0,80"},
        {"<pre>a <pre>b c</pre></pre>", 400, "a@0,20 b c@0,60"},
        {"<pre>a  b", 400, "a@0,0 b@20,0"},
    });
}

// A cell's text starts 5 pixels in, 2 of spacing and 3 of padding. Two columns in 400 share 400 -
// 3 * 2 = 394, so the second cell starts at 201 and its text at 204. Percentages apply to what
// fixed columns leave: of 408, spacing takes 8 and the first column 100, and half of the other 300
// is 150, which puts c at 259. A cell over two rows of 26 has 48 for its content, so a line of 20
// is centred at 5 + 14 = 19. A column grows for a word that is too long: 70 + 6 = 76 puts b at 83.
TEST(HtmlLayout, Tables) {
    CheckLayouts({
        {"<table><td>a<td>b</table>c", 400, "a@5,5 b@204,5 c@0,30"},
        // Text after a table narrower than the page goes below it, not beside its last line.
        {"<table width=200><tr><td>a</table>c", 400, "a@5,5 c@0,30"},
        {"<table width=50%><tr><td>a<tr><td>b</table>c d", 400, "a@5,5 b@5,33 c@0,58 d@20,58"},
        {"<table><tr><td width=100>a<td width=50%>b<td>c</table>", 408, "a@5,5 b@107,5 c@259,5"},
        {"<table width=50%><tr><th>a<td align=right>b</table>", 412, "a@47,5 b@191,5"},
        {"<table><tr><td colspan=2>a<td colspan=-1>b<tr><tr><td>c<td>d</table>", 308,
         "a@5,5 b@209,5 c@5,33 d@107,33"},
        {"<table><tr><td rowspan=2>a<td>b<tr><td>c</table>", 206, "a@5,19 b@107,5 c@107,33"},
        {"<table><tr valign=bottom><td>a<br>b<td>c<td valign=Top>d</table>", 308,
         "a@5,5 b@5,25 c@107,25 d@209,5"},
        {"<table><td width=10>toolong<td>b</table>", 60, "toolong@5,5 b@83,5"},
        {"<table cellspacing=0 cellpadding=0 bgcolor=red><tr><td>a</table>", 50, "a@0,0",
         "bar 0,0 50x20"},
        {"<table><tr><td width=25%>a<td>b<tr><td width=*>c</table>", 406, "a@5,5 b@107,5 c@5,33"},
        {"<table align=right><tr><td><table><tr><td>a</table><td>b<tr><td>c</table>", 206,
         "a@10,10 b@191,10 c@89,43"},
        {"<table><tr><td rowspan=2>a<br>b<br>c<td rowspan=3>d</table>e", 206,
         "a@5,5 b@5,25 c@5,45 d@107,25 e@0,70"},
        {"<td>a</td><tr>b", 100, "a@0,0 b@10,0"},
        // A span ends at the last row or column in which a cell starts.
        {"<table><tr><td>a<br>b<br>c<td rowspan=2>d</table>e", 206,
         "a@5,5 b@5,25 c@5,45 d@107,25 e@0,70"},
        {"<table><tr><td rowspan=100000>a<td>b<tr><td>c</table>e", 206,
         "a@5,19 b@107,5 c@107,33 e@0,58"},
        {"<table><tr><td colspan=100000>a<tr><td>b<td colspan=3>c</table>", 206,
         "a@5,5 b@5,33 c@107,33"},
    });
}

// Spacing, padding and given widths double, while the context still reports characters of 10 by
// 20. Spacing 4 and padding 6 put a at 10; the column of 20 becomes 40, so b stands at 4 + 40 + 4
// + 6 = 54.
TEST(HtmlLayout, PixelScaleMultipliesThePagesMeasures) {
    FixedPage page("<table width=100><td width=20>a<td>b</table><hr size=5 width=60>", 400, 2);
    EXPECT_EQ(page.Draw().Placed(), "a@10,10 b@54,10");
    // A rule's WIDTH scales as a table's does, so that a printout keeps them the same length.
    EXPECT_EQ(page.dc.shapes, "frame 140,60 120x10");
    // The font is asked for in scaled points, 10 * 2; this context's fixed measures would not
    // reveal it.
    EXPECT_EQ(page.dc.words[0].font.GetPointSize(), 20);

    // A new scale applies to fonts created afterwards, without another page being parsed.
    page.parser.SetDC(&page.dc, 3);
    EXPECT_EQ(page.parser.CreateCurrentFont()->GetPointSize(), 30);
}

TEST(HtmlText, BreaksIntoWords) {
    // Leading blanks vanish, and a run of blanks, tabs and line ends becomes one blank at the end
    // of the word before it.
    EXPECT_EQ(FixedPage("<p>  Hello \t\r\n world  ").Draw().Texts(), "Hello |world |");
    // A run of blanks is one blank even when a tag stands inside it: the one after "b" is kept and
    // the one behind the closing tag dropped. A non-breaking space does not end a word.
    EXPECT_EQ(FixedPage("a<b> b </b> x&nbsp;y").Draw().Texts(), "a| |b |x y|");
}

TEST(HtmlText, IsConvertedBeforeItsEntitiesAreReplaced) {
    const SilentFontMapper mapper;
    // Declares the character set in the page's head, the way a real page does, and returns the
    // words as drawn.
    const auto inCharset = [](const std::string& charset, const char* text) {
        return FixedPage("<meta http-equiv=content-type content='text/html; charset=" + charset +
                         "'>" + text)
            .Draw()
            .Texts();
    };
    // Windows shows ISO 8859-2 as code page 1250, in which the two characters trade places.
    EXPECT_EQ(inCharset("iso-8859-2", "\xA9&copy;"), "\x8A\xA9|");
    // An unknown name leaves the bytes as they are.
    EXPECT_EQ(inCharset("no-such-charset", "\xA9"), "\xA9|");

    const LogCapture log;
    EXPECT_EQ(inCharset("shift_jis", "why?&nbsp;so"), "why? so|");
}

TEST(HtmlText, PagesInOtherCharacterSetsAreRecodedIntoTheSystemsCodePage) {
    // Stops at once on a system with another code page, where the bytes expected below would mean
    // other characters.
    ASSERT_EQ(::GetACP(), 1252u) << "the expected bytes are those of code page 1252";
    const SilentFontMapper mapper;
    const LogCapture log;
    // U+00E9 and U+20AC are in code page 1252; U+0416, U+0105 and U+221E are not.
    const std::string text = "Caf\xC3\xA9 \xE2\x82\xAC"
                             "5 \xD0\x96 \xC4\x85 \xE2\x88\x9E&eacute;";
    // The literals are split before the 5 because a hexadecimal escape takes in all the hex digits
    // that follow; "\x805" would be a single escape. The three characters that the code page lacks
    // become one question mark each, and the entity, replaced after the recoding, stays \xE9.
    const std::string shown = "Caf\xE9 |\x80"
                              "5 |? |? |?\xE9|";
    const std::string head = "<meta http-equiv=Content-Type content=";
    // Spellings that must all be read as UTF-8: other letter case, quotes inside quotes, blanks
    // around the separators, a further parameter, the short form with and without a head. The last
    // has no declaration at all, only the byte-order mark.
    for (const std::string& declared :
         {head + "'text/html; charset=utf-8'>", head + "'TEXT/HTML;charset=\"UTF-8\"'>",
          head + "'text/html ; Charset = utf-8 ; x=y'>", std::string("<meta charset=UTF-8>"),
          std::string("<meta charset=utf8>"), std::string("<head><meta charset='utf-8'></head>"),
          std::string("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(declared);
        FixedPage page(declared + text);
        EXPECT_EQ(page.Draw().Texts(), shown);
        // After recoding, the text has to be drawn with a font of the system's encoding, or the
        // right bytes would show as wrong characters.
        EXPECT_EQ(page.dc.words[0].font.GetEncoding(), qzLocale::GetSystemEncoding());
        // The window parses the source again when fonts change or text is appended.
        EXPECT_EQ(FixedPage(page.parser.GetSource().c_str()).Draw().Texts(), shown);
    }
    // Damaged sequences are characters that the page lacks; a byte-order mark outranks the head.
    EXPECT_EQ(FixedPage("<meta charset=utf-8>a\xC3 b\xE9\x80 c").Draw().Texts(), "a? |b? |c|");
    // Read as UTF-8 the two bytes are one character, which code page 1252 lacks, hence one
    // question mark. Read by the declared set they would be two.
    EXPECT_EQ(FixedPage("\xEF\xBB\xBF<meta charset=iso-8859-2>\xC5\xBA").Draw().Texts(), "?|");
    // The same two bytes that were damaged UTF-8 above pass through unchanged when the page
    // declares the system's own code page.
    EXPECT_EQ(FixedPage("<meta charset=windows-1252>\xE9\x80").Draw().Texts(), "\xE9\x80|");
    // Fonts of code page 1252 draw the euro sign and S caron of Latin-9 as other signs; a set that
    // has no fonts here is drawn in the system's, which Latin-1 look-alikes would not fit.
    for (const auto& [page, shown] : std::vector<std::pair<std::string, std::string>>{
             {"<meta charset=iso-8859-15>\xA4\xA6\xE9", "\x80\x8A\xE9|"},
             {"<meta charset=iso-8859-3>\xA1\xC5\xE9", "??\xE9|"},
             {"<meta charset=iso-8859-1>\xA4\xE9", "\xA4\xE9|"}}) {
        EXPECT_EQ(FixedPage(page).Draw().Texts(), shown) << page;
    }
    // Checked before the next pages are shown, because the capture gathers all messages and the
    // comparison at the end is with the whole text.
    EXPECT_EQ(log.Text(), "");

    // No converter reads this one: the page is shown as it is, and says so, once in the program.
    for (int page = 0; page < 2; ++page)
        EXPECT_EQ(FixedPage("<meta charset=euc-jp>\xA5\xA2").Draw().Texts(), "\xA5\xA2|");
    // Two pages were shown but one message is expected. It has to be the first use of this
    // character set in the program's run, or the message would already have been given.
    EXPECT_EQ(log.Text(), "Failed to display HTML document in euc-jp encoding");
}

std::string Styles(const char* html) {
    std::string styles;
    // A named object, because Draw returns a reference into the page and the loop goes on reading
    // it.
    FixedPage page(html);
    for (const FixedDC::Word& word : page.Draw().words) {
        const qzFont& font = word.font;
        styles += word.text + std::to_string(font.GetPointSize());
        styles += font.GetWeight() == qzBOLD ? "B" : "";
        styles += font.GetStyle() == qzITALIC ? "I" : "";
        styles += font.GetUnderlined() ? "U" : "";
        styles += font.GetFamily() == qzMODERN ? "F" : "";
        styles += font.GetFaceName() == "Tahoma" ? "T" : "";
        // Black adds nothing, so a case names a colour only where a tag has set one.
        if (word.colour != qzColour(0, 0, 0))
            styles += qzString::Format("#%02X%02X%02X", word.colour.Red(), word.colour.Green(),
                                       word.colour.Blue());
        styles += ' ';
    }
    return styles;
}

// Sizes run from 1 to 7 and plain text is 3, or 10 points. A sign makes a size relative: +2 gives
// size 5, 16 points. Results are held within the range, so -5 gives 7 points, and 9 or +2147483647
// gives 30. A size or colour that cannot be read changes nothing. Headings drop the underline
// around them and it returns afterwards; one that is not closed leaves the font alone, as with e.
// An anchor that has only a name does not look like a link.
TEST(HtmlText, TagsChangeTheFontAndPutItBack) {
    const std::pair<const char*, const char*> kCases[] = {
        {"<b>a<strong>b</strong>c<em>d</em></b><u>e</u><code>f</code>g",
         "a10B b10B c10B d10BI e10U f10F g10 "},
        {"<big>a<small><small>b</small></small></big>c", "a12 b8 c10 "},
        {"<font size=+2>a</font><font size=-5>b</font><font size=9><big>c</big></font>d",
         "a16 b7 c30 d10 "},
        {"<font size=abc color=none>a</font><font size=+2147483647>b</font>", "a10 b30 "},
        // A blank before the sign leaves the size relative.
        {"<font size=\" +2\">a</font><font size=' -1'>b</font>", "a16 b8 "},
        // Pages write a blank after each comma of a list of faces.
        {"<font face='none,TAHOMA' color=red>a</font><font face='none, Tahoma '>b</font>",
         "a10T#FF0000 b10T "},
        {"<u><h1>a</h1><h4>b</h4><h5>c</h5>d</u><h2>e", "a30B b16I c12B d10U e10 "},
        {"<i><big><pre>a</pre>b</big></i>", "a10F b12I "},
        {"<body text=teal link=red>a<a href=x>b</a><a name=n>c</a>",
         "a10#008080 b10U#FF0000 c10#008080 "},
    };
    for (const auto& [html, styles] : kCases)
        EXPECT_EQ(Styles(html), styles) << html;
}

// Draws on a real memory context, not the fixed one, and checks that each word begins exactly
// where the one before it ends by the context's own measure. The words are distinct: the first
// letter runs through 60 characters and the third counts the rounds. The first letters run from
// '?' to 'z', so none of them opens a tag or an entity.
TEST(HtmlText, EveryWordHasTheExtentThatWindowsGivesIt) {
    std::string words;
    for (int i = 0; i < 300; ++i)
        words +=
            std::string{char('?' + i % 60), 'f', char('A' + i / 60), i % 7 ? 'j' : '\xE9', ' '};
    const std::string html =
        words + "<b>" + words + "<i>" + words + "</i></b><tt>" + words + "</tt>";

    // Keeps the place where the next word is due and counts the words that start elsewhere. The
    // check relies on the whole text being one line, so that x only moves on.
    struct CheckingDC : qzMemoryDC {
        void DoDrawText(const qzString& text, qzCoord x, qzCoord) override {
            wrong += x != nextX;
            // Measured with the font selected at this moment, that of the word just drawn.
            nextX = x + GetTextExtent(text).width;
        }
        int nextX = 0, wrong = 0;
    };
    // At 0.37 logical units and pixels do not coincide, so an error in rounding would show as a
    // shift.
    for (const double scale : {1.0, 0.37}) {
        CheckingDC dc;
        dc.SetUserScale(scale, scale);
        qzHtmlWinParser parser;
        parser.SetDC(&dc);
        const std::unique_ptr<qzHtmlCell> root(
            static_cast<qzHtmlCell*>(parser.Parse(html.c_str())));
        // Wide enough for all 1200 words on one line; a wrapped line would start again at 0 and be
        // counted as wrong.
        root->Layout(1000000);
        root->Draw(dc, 0, 0, 0, INT_MAX);
        // Shows that the text was really drawn. With nothing drawn, no word would be wrong either.
        EXPECT_GT(dc.nextX, 12000);
        EXPECT_EQ(dc.wrong, 0) << scale;
    }
}

TEST(HtmlLinks, NestAndAnchorsAreFoundByName) {
    const FixedPage page("<a href=out target=t>a<a href=in>b</a>c</a>d<a href=''>e</a>"
                         "<p><a name=n></a>f<p><a name=n></a>g");
    std::string links;
    // Probes the middle of each 10 pixel character, a to e, and then one place past the end of the
    // line. The inner link ends at b and the outer one resumes at c; an empty address on e makes
    // no link.
    for (int x = 5; x < 60; x += 10)
        links += page.LinkAt(x, 5) + ",";
    EXPECT_EQ(links, "out,in,out,,,,");
    EXPECT_STREQ(page.root->GetLink(0, 0)->GetTarget(), "t");

    const qzString name = "n", other = "N";
    // Two anchors share the name and the first is found. Its line runs from 40 to 60, and the
    // empty anchor stands on the baseline, 4 above the bottom: 56. The second one would be at 96.
    EXPECT_EQ(page.root->Find(qzHTML_COND_ISANCHOR, &name)->GetPagePosition().y, 56);
    // Names are compared with regard to case.
    EXPECT_EQ(page.root->Find(qzHTML_COND_ISANCHOR, &other), nullptr);
    // The condition counts as well as the name: an anchor does not answer a search for an image
    // map.
    EXPECT_EQ(page.root->Find(qzHTML_COND_ISIMAGEMAP, &name), nullptr);
}

// Gives each test a folder with one sound picture and several damaged ones, and captures the log
// from before the files are written. "gone.bmp" is left out on purpose.
class HtmlImages : public testing::Test {
protected:
    HtmlImages() {
        m_folder.Write("p.bmp", SaveToBytes(Photograph(10, 20), qzBITMAP_TYPE_BMP));
        m_folder.Write("bad.bmp", "no picture");
        // A BMP of 64 bits a pixel, which its handler does not read.
        std::string deep = SaveToBytes(Photograph(10, 20), qzBITMAP_TYPE_BMP);
        // The bit count follows 14 bytes of file header and 14 of the information header, so its
        // low byte is at offset 28. The rest of the file stays valid.
        deep[28] = 64;
        m_folder.Write("deep.bmp", deep);
        // A colour of two hex digits does not divide into red, green and blue; the picture is
        // still expected to load, 2 by 1.
        m_folder.Write("odd.xpm",
                       "/* XPM */\nstatic char* odd[] = {\"2 1 1 1\", \". c #ab\", \"..\"};\n");
    }

    // The address is quoted because the folder's path may contain blanks. `parameters` goes in as
    // it is, so its values need quotes of their own where they hold blanks.
    std::string Image(const std::string& name, const std::string& parameters) const {
        return "<img src='" + m_folder.Path(name) + "' " + parameters + ">";
    }

    // Open to the tests, which check that pictures leave it empty.
    const LogCapture m_log;

private:
    const TempFolder m_folder;
};

// By default a picture stands on the baseline: one 20 high puts the text, 16 above its baseline,
// at 20 - 16 = 4. Centred on the baseline it starts at 16 - 10 = 6; with TextTop it hangs from the
// baseline at 16. A size that is absent or unreadable falls back to the picture's own, zero or
// less hides it, and a height of 99999 is held to 32767. A file that cannot be shown gets a
// picture of 29 by 31, with a frame around it once a size is given; the missing height is then 31
// + 2 = 33.
TEST_F(HtmlImages, TakeTheirSizeAndPlaceInTheLine) {
    const struct {
        const char *file, *parameters, *placed, *shapes;
    } kCases[] = {
        {"p.bmp", "", "a@10,4", "picture 0,0 10x20"},
        {"p.bmp", "width=40 align=middle", "a@40,4", "picture 0,0 40x20"},
        {"p.bmp", "align=TextTop", "a@10,0", "picture 0,16 10x20"},
        {"p.bmp", "align=center", "a@10,0", "picture 0,6 10x20"},
        {"p.bmp", "width=0", "a@0,0", ""},
        {"p.bmp", "width=-7", "a@0,0", ""},
        {"p.bmp", "width=2000000000 height=99999", "a@0,32767", ""},
        {"p.bmp", "width='' height=auto", "a@10,4", "picture 0,0 10x20"},
        {"p.bmp", "width=' 40px' height=x9", "a@40,4", "picture 0,0 40x20"},
        {"bad.bmp", "", "a@29,15", "picture 0,0 29x31"},
        {"bad.bmp", "width=30 height=16", "a@30,0", "frame 0,0 30x16; picture 1,1 29x31"},
        {"deep.bmp", "", "a@29,15", "picture 0,0 29x31"},
        {"odd.xpm", "", "a@2,0", "picture 0,15 2x1"},
        {"gone.bmp", "", "a@29,15", "picture 0,0 29x31"},
        {"gone.bmp", "width=100", "a@100,17", "frame 0,0 100x33; picture 1,1 29x31"},
    };
    for (const auto& each : kCases) {
        SCOPED_TRACE(std::string(each.file) + " " + each.parameters);
        // The last image has no source and must add neither width nor shape.
        FixedPage page(Image(each.file, each.parameters) + "a<img>");
        EXPECT_EQ(page.Draw().Placed(), each.placed);
        EXPECT_EQ(page.dc.shapes, each.shapes);
    }

    // Copies of one picture on a page each take the size that they ask for.
    const std::string copies = Image("p.bmp", "") + Image("p.bmp", "width=40") +
                               Image("gone.bmp", "width=30 height=16") + Image("p.bmp", "") +
                               Image("gone.bmp", "") + "a<img>";
    // All stand on the baseline that the tallest one, 31 high, sets: 20 high starts at 11 and 16
    // high at 15. The later copies have their own size again, so an earlier request does not stick
    // to the picture.
    FixedPage page(copies, 400);
    EXPECT_EQ(page.Draw().shapes, "picture 0,11 10x20; picture 10,11 40x20; frame 50,15 30x16; "
                                  "picture 51,16 29x31; picture 80,11 10x20; picture 90,0 29x31");

    // No picture of a page, however damaged, is news for the user.
    EXPECT_EQ(m_log.Text(), "");

    FixedPage scaled("aa" + Image("p.bmp", "id=logo"), 400, 2);
    // The bitmap keeps its 10 by 20 and the context's scale enlarges it, so the position is in
    // unscaled units too: 20 pixels of text halved is 10.
    EXPECT_EQ(scaled.Draw().shapes, "picture 10,0 10x20");
    // In page coordinates the picture covers 20 to 40 across and 0 to 40 down, so 39,39 is its
    // last pixel.
    EXPECT_STREQ(scaled.root->FindCellByPos(39, 39)->GetId(), "logo");
}

TEST_F(HtmlImages, MapsAnswerInThePicturesOwnCoordinates) {
    // Makes a page whose picture starts at 30,20, after three characters and the gap above the
    // paragraph, and asks for the link at x,y within it. The picture also stands inside a link
    // "own", which shows whether a miss falls through to it.
    const auto linkAt = [this](const std::string& areas, int x, int y, double scale = 1) {
        const std::string image = Image("p.bmp", "width=50 height=50 usemap=#m");
        return FixedPage("<p>abc<a href=own>" + image + "</a><map name=m>" + areas + "</map>", 400,
                         scale)
            .LinkAt(30 + x, 20 + y);
    };
    // A rectangle includes its far edge, while a circle leaves out points at the full radius: 9,5
    // is 4 from the centre and hits, 10,5 is 5 away and misses. An odd last coordinate is dropped,
    // so the polygon ending in 7 is the plain square. The huge polygon would overflow 32-bit
    // products. Two points make no polygon and two numbers no rectangle.
    const struct {
        const char* area;
        std::vector<qzPoint> hits, misses;
    } kCases[] = {
        {"rect coords=0,0,10,10", {{0, 0}, {10, 10}}, {{11, 5}}},
        {"Circle coords='5, 5, 5x'", {{9, 5}}, {{10, 5}}},
        {"poly coords=0,0,10,0,0,10", {{2, 2}, {1, 1}}, {{8, 8}, {6, 6}}},
        {"poly coords=0,0,10,0,10,10,0,10,7", {{5, 5}, {10, 10}}, {{0, 0}, {11, 5}}},
        {"poly coords=-2000000000,-2000000000,2000000000,0,0,2000000000", {{5, 5}}, {}},
        {"poly coords=0,0,10,0,10", {}, {{5, 1}}},
        {"rect coords=0,0", {}, {{0, 0}}},
        {"default coords=0,0,10,10", {}, {{5, 5}}},
    };
    for (const auto& each : kCases) {
        const std::string area = std::string("<area href=hit shape=") + each.area + ">";
        for (const qzPoint& point : each.hits)
            EXPECT_EQ(linkAt(area, point.x, point.y), "hit") << area;
        // A miss gives no link at all, not "own": a picture with a map does not pass the question
        // on to the link around it.
        for (const qzPoint& point : each.misses)
            EXPECT_EQ(linkAt(area, point.x, point.y), "") << area;
    }

    // An area without a shape is a rectangle.
    EXPECT_EQ(linkAt("<area coords=0,0,10,10 href=plain>", 5, 5), "plain");

    const std::string all = "<area shape=rect coords=0,0,40,40 href=all>";
    // Coordinates are in unscaled units: at scale 2 the point 80,80 is 40,40 in the picture, the
    // last one that the area includes.
    EXPECT_EQ(linkAt(all, 80, 80, 2), "all");
    // The first area that contains the point decides, even when its empty address means no link.
    EXPECT_EQ(linkAt("<area shape=rect coords=0,0,9,9 href=''>" + all, 5, 5), "");
    // A picture within the map element must not end the list of areas. It also names the map
    // without the number sign, and is the one asked here, as it would cover the point.
    EXPECT_EQ(linkAt(Image("p.bmp", "usemap=m") + all, 5, 5), "all");
    // Map names are compared with regard to case. A name that matches no map leaves the picture an
    // ordinary one, and the link around it answers.
    EXPECT_EQ(FixedPage("<a href=own>" + Image("p.bmp", "usemap=M") + "</a><map name=m></map>")
                  .LinkAt(1, 1),
              "own");
}

// A long page's children are searched a run at a time; a hit in any run, first or last, is found.
TEST(HtmlLinks, AreFoundAllDownALongPage) {
    std::string html;
    for (int i = 0; i < 300; ++i)
        html += "<li><a name=a" + std::to_string(i) + " href=l" + std::to_string(i) + ">w</a>";
    const FixedPage page(html);
    // The first and last entry, one in between, and two neighbours on either side of a multiple of
    // 64.
    for (const int i : {0, 63, 64, 150, 299}) {
        const qzString name(("a" + std::to_string(i)).c_str());
        const qzHtmlCell* anchor = page.root->Find(qzHTML_COND_ISANCHOR, &name);
        ASSERT_NE(anchor, nullptr) << i;
        // The anchor is an empty cell on the baseline, 16 down a line of 20, so two pixels on in
        // both directions is still inside the linked word.
        const qzPoint at = anchor->GetPagePosition();
        EXPECT_EQ(page.LinkAt(at.x + 2, at.y + 2), "l" + std::to_string(i)) << i;
    }
}

// Works on cells built by hand, without a parser. Of the 500 given, 10 pixels at the left and 10
// percent, 50 pixels, at the right leave 440 for the inner container. It starts at 100 and centres
// a word of 20 in its height of 100, which puts the word at 100 + 40 = 140.
TEST(HtmlContainer, IndentsMinimumHeightHitsAndPageBreaks) {
    qzHtmlContainerCell outer;
    outer.SetIndent(100, qzHTML_INDENT_TOP);
    outer.SetIndent(10, qzHTML_INDENT_LEFT);
    outer.SetIndent(10, qzHTML_INDENT_RIGHT, qzHTML_UNITS_PERCENT);
    // The outer container is passed as parent and owns the inner one, as the inner one owns the
    // word; only `outer` is destroyed here.
    auto* inner = new qzHtmlContainerCell(&outer);
    inner->SetMinHeight(100, qzHTML_ALIGN_CENTER);
    auto* word = new qzHtmlWordCell("word", qzSize(40, 20), 4);
    inner->InsertCell(word);
    outer.Layout(500);

    // An indent in percent is reported as a negative number, and the units have to be asked for
    // separately.
    EXPECT_EQ(outer.GetIndent(qzHTML_INDENT_RIGHT), -10);
    EXPECT_EQ(outer.GetIndentUnits(qzHTML_INDENT_RIGHT), qzHTML_UNITS_PERCENT);
    EXPECT_EQ(outer.GetIndentUnits(0), qzHTML_UNITS_PIXELS);
    EXPECT_EQ(qzSize(inner->GetWidth(), inner->GetHeight()), qzSize(440, 100));
    EXPECT_EQ(word->GetPagePosition(), qzPoint(10, 140));
    // The word covers 10 to 50 across and 140 to 160 down. The far edges are outside, so 49 finds
    // it and 50 does not.
    EXPECT_EQ(outer.FindCellByPos(49, 159), word);
    EXPECT_EQ(outer.FindCellByPos(50, 159), nullptr);
    int left = 0, right = 0;
    outer.GetHorizontalConstraints(&left, &right);
    EXPECT_EQ(std::pair(left, right), std::pair(-10, 90));

    // Returns the place that the break is moved to, or -1 if it may stay.
    const auto adjusted = [&](int position) {
        qzHtmlPageBreak pagebreak = {position};
        return outer.AdjustPagebreak(&pagebreak) ? pagebreak.position : -1;
    };
    // A break at the word's top or bottom edge cuts nothing and stays; one at 150 would cut it and
    // moves up to its top, 140.
    EXPECT_EQ(std::tuple(adjusted(140), adjusted(150), adjusted(160)), std::tuple(-1, 140, -1));
    // Now the inner container counts as a whole. It reaches from 100 to 200, so the same break at
    // 160, harmless before, moves to 100.
    inner->SetCanLiveOnPagebreak(false);
    EXPECT_EQ(adjusted(160), 100);
}

TEST(HtmlContainer, WidthsMinimumHeightsAndColoursAreKeptAsGiven) {
    struct WidthCase {
        int value;
        int units;
        int width;
    };
    // A negative width is what to leave free of the 500 available: 500 - 50 = 450 pixels, or 100 -
    // 10 = 90 percent, again 450.
    for (const WidthCase& each : {WidthCase{-50, qzHTML_UNITS_PIXELS, 450},
                                  {120, qzHTML_UNITS_PIXELS, 120},
                                  {50, qzHTML_UNITS_PERCENT, 250},
                                  {-10, qzHTML_UNITS_PERCENT, 450}}) {
        qzHtmlContainerCell container;
        container.SetWidthFloat(each.value, each.units);
        container.Layout(500);
        EXPECT_EQ(container.GetWidth(), each.width) << each.value << " in " << each.units;
    }

    // Content 40 high in a container 100 high.
    for (const auto& [align, top] : {std::pair(qzHTML_ALIGN_TOP, 0),
                                     {qzHTML_ALIGN_CENTER, 30},
                                     {qzHTML_ALIGN_BOTTOM, 60},
                                     {qzHTML_ALIGN_RIGHT, 60}}) {
        qzHtmlContainerCell container;
        container.SetMinHeight(100, align);
        auto* word = new qzHtmlWordCell("word", qzSize(40, 40), 0);
        container.InsertCell(word);
        container.Layout(500);
        // The spare 60 pixels go below, are halved or go above. The right alignment acts as the
        // bottom one here.
        EXPECT_EQ(std::pair(word->GetPosY(), container.GetHeight()), std::pair(top, 100)) << align;
    }

    // The longest lengths that a page holds, either way, come back as they were clamped.
    constexpr int kLongest = (1 << 27) - 1;
    for (const int length : {kLongest, -kLongest, INT_MAX, INT_MIN}) {
        // Clamping both ways also covers INT_MIN, whose negation does not fit an int.
        const int kept = std::clamp(length, -kLongest, kLongest);
        qzHtmlContainerCell indented;
        indented.SetIndent(length, qzHTML_INDENT_ALL);
        for (const int side :
             {qzHTML_INDENT_LEFT, qzHTML_INDENT_RIGHT, qzHTML_INDENT_TOP, qzHTML_INDENT_BOTTOM})
            EXPECT_EQ(indented.GetIndent(side), kept) << length << " on side " << side;

        qzHtmlContainerCell tall;
        tall.SetMinHeight(length);
        tall.SetWidthFloat(length, qzHTML_UNITS_PIXELS);
        tall.Layout(kLongest);
        // A negative minimum height asks for nothing, and the empty container stays 0 high.
        EXPECT_EQ(tall.GetHeight(), std::max(kept, 0)) << length;
        // A negative width is taken off the layout width, which is the same number here, and so
        // leaves 0.
        EXPECT_EQ(tall.GetWidth(), kept > 0 ? kept : 0) << length;
    }

    qzHtmlContainerCell container;
    EXPECT_FALSE(container.GetBackgroundColour().Ok());
    container.SetBackgroundColour(qzColour(1, 2, 254));
    EXPECT_EQ(container.GetBackgroundColour(), qzColour(1, 2, 254));
    // An invalid colour takes the background away again and is not stored as a colour.
    container.SetBackgroundColour(qzColour());
    EXPECT_FALSE(container.GetBackgroundColour().Ok());
}

TEST(HtmlCell, KeepsItsOwnLinkAndIdentifier) {
    constexpr int kCells = 200;
    std::vector<std::unique_ptr<qzHtmlCell>> cells;
    for (int i = 0; i < kCells; ++i) {
        cells.push_back(std::make_unique<qzHtmlCell>());
        // Only the odd cells get a link and an identifier; the even ones between them show that
        // neither spills over to a neighbour.
        if (i % 2) {
            cells.back()->SetLink(qzHtmlLinkInfo(qzString::Format("%d.htm", i), "frame"));
            cells.back()->SetId(qzString::Format("cell%d", i));
        }
    }
    for (int i = 0; i < kCells; ++i) {
        const qzHtmlLinkInfo* link = cells[i]->GetLink();
        ASSERT_EQ(link != nullptr, i % 2 == 1) << i;
        if (link) {
            EXPECT_EQ(std::pair(link->GetHref(), link->GetTarget()),
                      std::pair(qzString::Format("%d.htm", i), qzString("frame")));
        }
        EXPECT_EQ(cells[i]->GetId(), i % 2 ? qzString::Format("cell%d", i) : qzString());
    }

    // A link with an empty address removes the cell's link, and the identifier set beside it has
    // to survive that.
    cells[1]->SetLink(qzHtmlLinkInfo(""));
    EXPECT_EQ(cells[1]->GetLink(), nullptr);
    EXPECT_EQ(cells[1]->GetId(), "cell1");

    // A new cell in the place of an old one has nothing of the old one's.
    alignas(qzHtmlCell) unsigned char place[sizeof(qzHtmlCell)];
    // Both cells are built in the same storage, so the second surely has the address of the first.
    // The array does not destroy them, hence the explicit destructor calls.
    auto* old = new (place) qzHtmlCell;
    old->SetLink(qzHtmlLinkInfo("old.htm"));
    old->~qzHtmlCell();
    auto* cell = new (place) qzHtmlCell;
    // The identifier gives the new cell something of its own before its link is asked for; the old
    // link must not come back with it.
    cell->SetId("new");
    EXPECT_EQ(cell->GetLink(), nullptr);
    cell->~qzHtmlCell();
}

// Draws a long page in bands and compares each with the same stretch of the whole page, word by
// word with font and colour. Styles opened far above a band, or inside a table that it skips,
// still have to be right in it.
TEST(HtmlDrawing, ABandShowsTheWordsAndStylesThatTheWholePageHasThere) {
    FixedPage page(Repeated("<p>a <b>b <font color=red>" + Repeated("c <i>d</i> ", 60) +
                                "</font></b><table><td><u>e <big>f</big></u></table>",
                            40) +
                       "<body text=navy>" + Repeated("g <tt>h</tt> ", 300),
                   200);
    // A copy, because the next Draw empties the vector that it returns a reference to.
    const std::vector<FixedDC::Word> all = page.Draw().words;
    // 97 shares no factor with the line height of 20, so the bands cut the lines at ever different
    // heights.
    for (int top = 0; top < page.root->GetHeight(); top += 97) {
        // Only moves forward, so the words of a band must also come in the order of the whole
        // page.
        auto expected = all.begin();
        const auto inBand = [top](const FixedDC::Word& word) {
            // A word belongs to the band if any of its 20 pixels reach below `top`, or if it
            // starts exactly on the lower edge, which counts as inside.
            return word.position.y + 20 > top && word.position.y <= top + 50;
        };
        // Leaves a wrong font and colour in the context, so a band that fails to set its own shows
        // it.
        page.dc.SetFont(*qzITALIC_FONT);
        page.dc.SetTextForeground(*qzGREEN);
        const std::vector<FixedDC::Word>& band = page.Draw(top, top + 50).words;
        // Equal counts also keep the search below from running past the last word.
        ASSERT_EQ(band.size(), std::count_if(all.begin(), all.end(), inBand));
        for (const FixedDC::Word& word : band) {
            expected = std::find_if(expected, all.end(), inBand);
            ASSERT_EQ(word.position, expected->position);
            ASSERT_TRUE(word.font == expected->font && word.colour == expected->colour) << top;
            ++expected;
        }
    }
}

TEST(HtmlDrawing, CellsOfTheApplicationAreVisitedOutOfSight) {
    // Records the weight of the font that is selected when the cell is visited without being
    // drawn.
    struct Spy : qzHtmlWordCell {
        using qzHtmlWordCell::qzHtmlWordCell;
        void DrawInvisible(qzDC& dc, int, int) override {
            weights.push_back(dc.GetFont().GetWeight());
        }
        std::vector<int> weights;
    };
    FixedPage page("<b>a<p>" + Repeated("b ", 500) + "</b>");
    // Drawn once before the cell exists, so that the second draw has to take notice of a cell
    // added in between.
    page.Draw(300, 320);

    auto* spy = new Spy("", qzSize(), 0);
    // The first paragraph is at the top of the page, well above the band from 300 to 320. The
    // container owns the cell from here on.
    static_cast<qzHtmlContainerCell*>(page.root->GetFirstCell())->InsertCell(spy);
    page.Draw(300, 320);
    // One visit, with the bold font already selected: the font changes ahead of the cell are
    // applied even out of sight.
    EXPECT_EQ(spy->weights, std::vector<int>{qzBOLD});
}

// Depth, huge numbers and misplaced tags must neither crash nor lose the text. Where it ends up is
// left open, as only its presence in a full draw is checked.
TEST(HtmlLayout, HostilePagesKeepTheirText) {
    // Opens 1500 levels and closes as many around a single word.
    const auto nested = [](const char* open, const char* close) {
        return Repeated(open, 1500) + "text" + Repeated(close, 1500);
    };
    // Beyond depth the pages hold list items and cells where none belong, the largest and smallest
    // int as sizes, spans of 2000000000 that reserving room for each column would not survive, and
    // 5000 rules whose heights add up far past an int.
    const std::string kPages[] = {
        nested("<ul><li>", "</ul>"),
        nested("<blockquote>", "</blockquote>"),
        nested("<table width=32767%><tr><td>", "</table>"),
        nested("<pre> ", "</pre>"),
        "<table><ul><ul><ul><td>text</ul></ul></ul></table><li><li><br>",
        "<table cellspacing=2147483647 cellpadding=2147483647><td>text</table>",
        "<table>" + Repeated("<td colspan=2000000000 rowspan=2000000000 width=2147483647>", 1500) +
            "text</table>",
        "text" + Repeated("<hr size=2147483647 width=-2147483648>", 5000),
    };
    for (const std::string& html : kPages) {
        FixedPage page(html);
        // On failure the first 40 characters name the page; the whole of it would flood the
        // report.
        EXPECT_NE(page.Draw().Texts().find("text"), std::string::npos) << html.substr(0, 40);
    }
}

} // namespace
