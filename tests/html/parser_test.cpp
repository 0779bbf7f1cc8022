// Tags, entities, the walk and the filters.
#include <qz/html/filter.h>

#include "fixed_page.h"
#include "support/host.h"
#include "support/log_capture.h"
#include "support/streams.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>

namespace {

using namespace qz::test;

/// Writes down the walk: [text], <TAG parameters> and, after a body, </>.
class Tracer : public qzHtmlParser {
public:
    // Clearing first lets one Tracer walk several pages in turn. The result is a copy, so a later
    // walk leaves it alone.
    std::string Trace(const std::string& html) {
        trace.clear();
        Parse(html.c_str());
        return trace;
    }
    // The result of a walk is read from the trace, so there is no product to hand out.
    qzObject* GetProduct() override { return nullptr; }

    // Public because the handlers of the tests add their own notes to it in the middle of a walk.
    std::string trace;

protected:
    // Each call gets brackets of its own, so text that a comment splits shows as two pieces:
    // "a<!-- x -- >b" gives [a][b].
    void AddText(const char* text) override { trace += std::string("[") + text + "]"; }
    // The inherited AddTag runs the handler and walks the content, so it has to stand between the
    // two notes. Called later, it would put the content of <b>x</b> behind its </>.
    void AddTag(const qzHtmlTag& tag) override {
        const qzString parameters = tag.GetAllParams();
        trace += "<" + tag.GetName() + (parameters.IsEmpty() ? "" : " ") + parameters + ">";
        qzHtmlParser::AddTag(tag);
        // A tag that nothing closes gets no </>, which is how a trace tells <p>a<p>b</p> from two
        // closed paragraphs.
        if (tag.HasEnding())
            trace += "</>";
    }
};

// Turns a function into a tag handler, so that a test can keep its handler beside its expectations
// and capture local variables. One made with new is left to the parser by AddTagHandler; one on
// the stack is only lent, by PushTagHandler.
class Handler : public qzHtmlTagHandler {
public:
    Handler(const char* tags, std::function<bool(const qzHtmlTag&)> handle)
        : m_tags(tags), m_handle(std::move(handle)) {}
    qzString GetSupportedTags() override { return m_tags; }
    // True means that the handler has dealt with the content, which the parser then skips; false
    // lets the walk go on into it.
    bool HandleTag(const qzHtmlTag& tag) override { return m_handle(tag); }

private:
    // Only the pointer is kept, so the list must outlive the handler, as a string literal does.
    const char* m_tags;
    std::function<bool(const qzHtmlTag&)> m_handle;
};

// Runs the check on the one X tag of a page during the walk, while the parser still holds its
// tree. The count at the end matters: if the handler were never called, the expectations inside
// the check would be passed over in silence.
void WithTag(const char* html, const std::function<void(const qzHtmlTag&)>& check) {
    Tracer parser;
    int calls = 0;
    parser.AddTagHandler(new Handler("X", [&](const qzHtmlTag& tag) {
        check(tag);
        // The count is never zero here, so it converts to true and the content of the tag is not
        // walked.
        return ++calls;
    }));
    parser.Trace(html);
    EXPECT_EQ(calls, 1);
}

TEST(HtmlParser, WalksOddAndMalformedPages) {
    // Each page stands beside its trace. In <b><i>x</b>y</i>z the end of B also ends I, so both
    // close after x and the late </i> is ignored. In <x a='open>t the open quote swallows the rest
    // of the page, and neither the parameter nor the text remains.
    const std::pair<const char*, const char*> kCases[] = {
        {"<a href=x.htm title=y>", R"(<A href="x.htm"title="y">)"},
        {"<td nowrap a = 'b \"c\">' d>", R"(<TD nowrap=""a='b "c">'d="">)"},
        {"<x a= >t", "<X>[t]"},
        {"<x a=&lt;b c='&amp;'>", R"(<X a="<b"c="&">)"},
        {"<x a='open>t", "<X>"},
        {"a<!-- x -- >b", "[a][b]"},
        {"a<!-- - ->x --->b", "[a][b]"},
        {"a<!-- never closed", "[a]"},
        {"x</p>y<", "[x][y]"},
        {"< x>a<", R"(< x="">[a])"},
        {"a < b > c", R"([a ]< b="">[ c])"},
        {"<b><i>x</b>y</i>z", "<B><I>[x]</></>[y][z]"},
        {"<p>a<p>b</p>c", "<P>[a]<P>[b]</>[c]"},
        {"<b>x<!--c--></b>y", "<B>[x]</>[y]"},
        {"<b>x</i></b><u>y</u>", "<B>[x]</><U>[y]</>"},
        {"<table><!-- <tr></table> -->x</table>y", "<TABLE>[x]</>[y]"},
        {"<b><i t='</b>'>x</b>y", R"(<B><I t="</b>">[x]</>[y])"},
        {"<script>a<b x='</b>'</SCRIPT >c", "<SCRIPT>[a<b x='</b>']</>[c]"},
        {"<style>a</ style><b>c</b>", "<STYLE>[a]<B>[c]</>"},
        {"<i></i><script>a<b>c</b>", "<I></><SCRIPT>[a]<B>[c]"},
    };
    for (const auto& [html, trace] : kCases)
        EXPECT_EQ(Tracer().Trace(html), trace) << html;
}

// Builds zero to four elements and fills each by calling itself, down to the word "leaf" at depth
// 0. It may return an empty string. Every element is closed by its own name, except <br>, which
// takes no end.
std::string RandomElements(std::mt19937& random, int depth) {
    const auto pick = [&](std::vector<std::string> choices) {
        return choices[random() % choices.size()];
    };
    std::string html;
    for (int count = random() % 5; count > 0; --count) {
        // Drawn once and kept, because the end tag must repeat the name of the start tag.
        const std::string name = pick({"p", "Table", "A", "h1", "em"});
        html += pick({"", "text ", "a &amp; b", "&lt;&#65;&#x42;&gt;", "<!-- <p> -->", "<br>"});
        // The values hold a > and a </p> in quotes, which must end neither the tag nor the
        // element.
        html +=
            "<" + name + pick({"", " id=Ab", "\nhref='x>y&amp;z' nowrap", " w = \"</p>\" h=1 "});
        html += ">" + (depth > 0 ? RandomElements(random, depth - 1) : "leaf") + "</" + name + ">";
    }
    return html;
}

TEST(HtmlParser, AgreesWithPythonOnWellFormedPages) {
    // With a fixed seed the generator gives the same numbers, and so the same page, on each run.
    std::mt19937 random(7);
    std::string html;
    // A call may add nothing, so the loop goes by the length reached and not by a number of calls.
    while (html.size() < 50000)
        html += RandomElements(random, 4);
    const TempFolder folder;
    folder.Write("page.htm", html);

    // The script writes the notation of Tracer: names in capitals, parameters joined without a
    // blank between them, and an empty value for one that has none. HTMLParser replaces the
    // entities itself before it reports text, so both sides compare decoded text.
    const HostResult python = RunOnHost(Python(R"(
import html.parser
class Tracer(html.parser.HTMLParser):
    def handle_starttag(self, name, pairs):
        text = ''.join('%s="%s"' % (key, value or '') for key, value in pairs)
        print('<%s%s>' % (name.upper(), text and ' ' + text), end='')
    def handle_endtag(self, name): print('</>', end='')
    def handle_data(self, text): print('[%s]' % text, end='')
Tracer().feed(open('page.htm').read())
)"),
                                        folder.Path());
    // Comparing inside EXPECT_TRUE keeps both long traces out of the failure message, which shows
    // what Python wrote to its error output instead.
    EXPECT_TRUE(Tracer().Trace(html) == python.output) << python.errors;
}

TEST(HtmlParser, CapsTheDepthAndKeepsTheText) {
    const std::string trace =
        Tracer().Trace(Repeated("<b>", 5000) + "deep" + Repeated("</b>", 5000) + "after");
    // All 5000 start tags are reported, but only qzHTML_MAX_TAG_DEPTH of them find their end. The
    // text in the middle and after the surplus end tags must still come through.
    EXPECT_TRUE(trace == Repeated("<B>", 5000) + "[deep]" + Repeated("</>", qzHTML_MAX_TAG_DEPTH) +
                             "[after]");
}

TEST(HtmlParser, HandlersAreRegisteredLentAndObeyed) {
    Tracer parser;
    // Makes a handler function that adds its text to the trace and then, through the comma
    // operator, returns the given result.
    const auto note = [&](const char* text, bool result) {
        return [&parser, text, result](const qzHtmlTag&) { return parser.trace += text, result; };
    };
    parser.AddTagHandler(new Handler("A, B", note("first", true)));
    parser.AddTagHandler(new Handler("B,C", note("second", false)));
    // Both handlers name B and the one added first gets it; its true drops x<i>y</i> from the
    // trace. C goes to the second, whose false lets z be walked.
    EXPECT_EQ(parser.Trace("<b>x<i>y</i></b><c>z</c>"), "<B>first</><C>second[z]</>");

    // It names no tags itself, since PushTagHandler is given the names. It lives on the stack, so
    // the parser may use it but must not delete it.
    Handler lent("", note("lent", true));
    parser.PushTagHandler(&lent, "C,D");
    // The loan takes C from the second handler and adds D. Neither tag is closed, so D is no
    // content of C and is reached although C's handler returned true.
    EXPECT_EQ(parser.Trace("<c><d>"), "<C>lent<D>lent");
    const LogCapture log;
    parser.PopTagHandler();
    // The first call ended the loan; this one finds the stack empty and must only warn.
    parser.PopTagHandler();
    EXPECT_EQ(log.Text(), "Warning: attempt to remove HTML tag handler from empty stack.");
    // C is back with the handler it had before the loan, and D has none again.
    EXPECT_EQ(parser.Trace("<c><d>"), "<C>second<D>");
}

TEST(HtmlParser, AHandlerCanStopTheWalkOrInsertAnotherText) {
    Tracer parser;
    parser.AddTagHandler(new Handler("STOP", [&](auto&) { return parser.StopParsing(), false; }));
    // The state of the outer page is saved, the inserted text is walked, and the state is put
    // back, in this order, so that the walk goes on behind the tag. RestoreState returns true when
    // there was a state to restore.
    parser.AddTagHandler(new Handler("INCLUDE", [&](auto&) {
        parser.SetSourceAndSaveState("in<i>ner</i>");
        parser.DoParsing();
        return parser.RestoreState();
    }));
    // Nothing after the stop is reported. The last </> is no further step of the walk: Tracer
    // writes it when the inherited AddTag returns for B.
    EXPECT_EQ(parser.Trace("<b>a<stop>b</b>c<i>"), "<B>[a]<STOP></>");
    // The same parser walks the next page to its end, so a stop holds for one walk only.
    EXPECT_EQ(parser.Trace("<b>a<include>b</b>c"), "<B>[a]<INCLUDE>[in]<I>[ner]</>[b]</>[c]");
    // The include took back the state it had saved, so none is left to restore.
    EXPECT_FALSE(parser.RestoreState());
}

TEST(HtmlTag, ConvertsParameters) {
    WithTag(
        "<x n=12 p=50% a=#00ff00 b=Red c=#FFF d=#xyz e=chartreuse N=13 f=#0f8 h=#0F80>",
        [](auto& tag) {
            // The value -1 shows that a missing parameter leaves the variable alone.
            int number = -1;
            EXPECT_FALSE(tag.GetParamAsInt("none", &number));
            EXPECT_EQ(number, -1);
            // For 50% the result is false, as the value is not all number, yet the leading 50 is
            // stored. A caller can so tell a percentage from a plain number.
            EXPECT_FALSE(tag.GetParamAsInt("P", &number));
            EXPECT_EQ(number, 50);
            // Names match in either case, and of n=12 and N=13 the first one counts.
            EXPECT_TRUE(tag.GetParamAsInt("N", &number));
            EXPECT_EQ(number, 12);
            EXPECT_EQ(tag.ScanParam("a", "#%x", &number), 1);
            EXPECT_EQ(number, 0xFF00);
            EXPECT_STREQ(tag.GetParam("b", true), "\"Red\"");

            qzColour colour;
            EXPECT_TRUE(tag.GetParamAsColour("a", &colour) && colour == qzColour(0, 255, 0));
            EXPECT_TRUE(tag.GetParamAsColour("b", &colour) && colour == qzColour(255, 0, 0));
            // Three digits stand for six, each digit twice.
            EXPECT_TRUE(tag.GetParamAsColour("c", &colour) && colour == qzColour(255, 255, 255));
            // Here #0f8 becomes 00 ff 88, which is 0, 255, 136.
            EXPECT_TRUE(tag.GetParamAsColour("f", &colour) && colour == qzColour(0, 255, 136));
            // Four digits are not doubled but read as one number: 0F80 is 000F80, which is 0, 15,
            // 128.
            EXPECT_TRUE(tag.GetParamAsColour("h", &colour) && colour == qzColour(0, 15, 128));
            for (const char* name : {"d", "e", "none"})
                EXPECT_TRUE(!tag.GetParamAsColour(name, &colour) && colour == qzColour(0, 15, 128));
        });
}

TEST(HtmlTag, KnowsItsPlaceInTheTree) {
    WithTag("<a><x><b><c></b><d></x><e>", [](const qzHtmlTag& x) {
        std::string order;
        // GetNextTag follows the order of the source and goes down into children, so C comes
        // between B and D although it lies inside B.
        for (const qzHtmlTag* tag = x.GetFirstSibling(); tag; tag = tag->GetNextTag())
            order += tag->GetName();
        EXPECT_EQ(order, "AXBCDE");
        EXPECT_STREQ(x.GetLastSibling()->GetName(), "E");
        EXPECT_STREQ(x.GetChildren()->GetLastSibling()->GetPreviousSibling()->GetName(), "B");
        EXPECT_EQ(x.GetChildren()->GetParent(), &x);
        // Counted from zero, the content begins at 6, behind <x>. The end tag starts at 19, and 23
        // is the first place behind it.
        EXPECT_EQ(std::tuple(x.GetBeginPos(), x.GetEndPos1(), x.GetEndPos2()),
                  std::tuple(6, 19, 23));
        EXPECT_STREQ(x.GetClassInfo()->GetClassName(), "qzHtmlTag");
        EXPECT_TRUE(x.IsKindOf(qzClassInfo::FindClass("qzHtmlTag")));
    });
}

TEST(HtmlTag, MadeByAProgramOutlivesItsCache) {
    const qzString source = "<p align=left><b x=1>bold</b></p>";
    auto cache = std::make_unique<qzHtmlTagsCache>(source);
    auto* const outer = new qzHtmlTag(nullptr, source, 0, source.Length(), cache.get(), nullptr);
    // The content of the outer tag begins at 14, the length of <p align=left>, and ends where </p>
    // starts. The cache must still exist here, because the constructor is given it.
    new qzHtmlTag(outer, source, 14, outer->GetEndPos1(), cache.get(), nullptr);
    // What is read from now on must come from the tags themselves: names, parameters and the end
    // position 33, which is the length of the source.
    cache.reset();
    EXPECT_EQ(std::tuple(outer->GetName(), outer->GetParam("ALIGN"), outer->GetEndPos2()),
              std::tuple(qzString("P"), qzString("left"), 33));
    EXPECT_EQ(std::tuple(outer->GetChildren()->GetName(), outer->GetChildren()->GetAllParams()),
              std::tuple(qzString("B"), qzString("x=\"1\"")));
    delete outer;
}

TEST(HtmlEntities, AreReplacedOrLeftAsWritten) {
    // The three large codes are 60, the code of <, plus 65536 or 4294967296. Cut to 16 or 32 bits
    // they would turn into <, so a ? shows that the whole number was judged. In &amp;lt; the
    // result of one replacement is not replaced again.
    const std::pair<const char*, const char*> kCases[] = {
        {"a &amp; b&lt;x&gt;", "a & b<x>"},
        {"&#65;&#x41;&#X41;&#65abc;", "AAAA"},
        {"&copy &AElig;&yuml;&euro;", "\xA9 \xC6\xFF\x80"},
        {"&#65596;&#x1003C;&#4294967356;", "???"},
        {"&amp;lt;", "&lt;"},
        // Codes 128 to 159 are the Windows-1252 punctuation that pages mean by them.
        {"It&#146;s &#147;q&#148; a&#150;b &#133; &#x80;&#159;", "It\x92s \x93q\x94 a\x96"
                                                                 "b \x85 \x80\x9F"},
        {"&AMP; &#; &#xZZ; &#0; &nosuch; R&D &", "&AMP; &#; &#xZZ; &#0; &nosuch; R&D &"},
    };
    qzHtmlEntitiesParser entities;
    entities.SetEncoding(qzFONTENCODING_CP1252);
    for (const auto& [text, replaced] : kCases)
        EXPECT_STREQ(entities.Parse(text), replaced);

    entities.SetEncoding(qzFONTENCODING_CP1253);
    // Omega has a place in code page 1253, so the answer depends on the encoding set before.
    EXPECT_EQ(entities.GetEntityChar("Omega"), '\xD9');
    EXPECT_EQ(entities.GetEntityChar("#146"), '\x92');
    entities.SetEncoding(qzFONTENCODING_UTF8);
    EXPECT_STREQ(entities.Parse("&lt;&copy;"), "<?");
}

TEST(HtmlParser, FindsTheCharsetInTheHead) {
    const qzString meta = "<meta http-equiv=content-type content='text/html; charset=ISO-8859-2'>";
    // A meta tag without a charset is passed over, and the name found comes back in small letters.
    EXPECT_STREQ(qzHtmlParser::ExtractCharsetInformation("<head><meta a=b>" + meta), "iso-8859-2");
    // The search ends with the head, so the same tag inside the body has no effect.
    EXPECT_STREQ(qzHtmlParser::ExtractCharsetInformation("<body>" + meta), "");
    // Real pages leave out the blank, quote the name, or use the short form of HTML 5.
    for (const auto& [head, charset] : std::vector<std::pair<const char*, const char*>>{
             {"<meta http-equiv=content-type content='text/html;charset=x'>", "x"},
             {"<meta http-equiv=content-type content='text/html; charset=\"X\" ; a=b'>", "x"},
             {"<meta http-equiv=content-type content='application/xhtml+xml; charset=x'>", "x"},
             {"<meta http-equiv=content-type content='charset=x'>", ""},
             {"<meta http-equiv=content-type content='text/html; xcharset=x'>", ""},
             {"<meta http-equiv=refresh content='text/html; charset=x'><meta charset=' Y '>", "y"},
             {"<meta charset=''><meta charset=z>", "z"}}) {
        // Blanks and quotes around a name are dropped. A charset counts only behind a media type
        // and as a whole word, so xcharset gives nothing. An empty name does not end the search:
        // the next tag supplies z.
        EXPECT_STREQ(qzHtmlParser::ExtractCharsetInformation(head), charset) << head;
    }
}

// Asks the filter whether it takes a file of this type and location and, if so, returns what it
// makes of the bytes. The word "refused" stands for a no.
std::string Filtered(const qzHtmlFilter& filter, const std::string& bytes, const char* mimeType,
                     const char* location = "page") {
    const qzFSFile file(new ForwardSource(bytes), location, mimeType, "", qzDateTime());
    return filter.CanRead(file) ? filter.ReadFile(file).c_str() : "refused";
}

TEST(HtmlFilters, WrapAndEscapeTheirFiles) {
    // The ampersand of the source is escaped too, so d&lt; becomes d&amp;lt; and the page shows
    // the file as it was written.
    EXPECT_EQ(Filtered(qzHtmlFilterPlainText(), "a<b & c>d&lt;", ""),
              "<HTML><BODY><PRE>\na&lt;b &amp; c&gt;d&amp;lt;\n</PRE></BODY></HTML>");
    EXPECT_EQ(Filtered(qzHtmlFilterImage(), "", "imagex/png"), "refused");
    // Walking the result proves the escaping: the quote and brackets of the name stay inside SRC,
    // and the trace has one IMG and no B.
    EXPECT_EQ(Tracer().Trace(Filtered(qzHtmlFilterImage(), "", "image/png", "a\"><b>&lt;.png")),
              "<HTML><BODY><IMG SRC='a\"><b>&lt;.png'></></>");
    EXPECT_EQ(Filtered(qzHtmlFilterHTML(), "", "text/plain"), "refused");

    const std::string text(100000, 'x');
    // The type goes into an attribute, so its quote and brackets must be escaped there, while the
    // text follows unchanged and in full length.
    EXPECT_TRUE(Filtered(qzHtmlFilterHTML(), text, "text/html; \"><b>") ==
                R"(<meta http-equiv="Content-Type" content="text/html; &quot;&gt;&lt;b&gt;">)" +
                    text);

    const LogCapture log;
    // A file without a stream gives an empty page and one message that names it. ReadFile is
    // called directly, without asking CanRead.
    EXPECT_STREQ(qzHtmlFilterHTML().ReadFile(qzFSFile(nullptr, "gone", "", "", qzDateTime())), "");
    EXPECT_EQ(log.Text(), "Cannot open HTML document: gone");
}

} // namespace
