// Reading help books, their caches, and searching them.
#include <qz/help/help_search.h>
#include <qz/win32.h>

#include "book_folder.h"
#include "support/host.h"
#include "support/log_capture.h"
#include "support/scoped_process_state.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

using namespace qz::test;
using Lines = std::vector<std::string>;

Lines Describe(const qzHtmlHelpData& data) {
    Lines lines;
    for (int i = 0; i < data.GetContentsCnt(); ++i) {
        const qzHtmlContentsItem& entry = data.GetContents()[i];
        lines.emplace_back(qzString::Format("%d %d %s|%s", entry.level, entry.id,
                                            entry.name.c_str(), entry.page.c_str()));
    }
    for (int i = 0; i < data.GetIndexCnt(); ++i)
        lines.emplace_back(data.GetIndex()[i].name + '|' + data.GetIndex()[i].page);
    return lines;
}

Lines Find(const qzHtmlHelpData& data, const char* keyword, bool caseSensitive = false,
           bool wholeWords = false, const char* book = "") {
    Lines names;
    for (qzHtmlSearchStatus status(&data, keyword, caseSensitive, wholeWords, book);
         status.IsActive();) {
        if (status.Search())
            names.emplace_back(status.GetName());
        else
            EXPECT_EQ(status.GetContentsItem(), nullptr);
    }
    return names;
}

std::string Number(int value) {
    return {reinterpret_cast<const char*>(&value), sizeof value};
}

std::string Text(const std::string& text) {
    return Number(text.size() + 1) + text + '\0';
}

class HelpData : public testing::Test {
protected:
    Lines Load(const qzString& book, const std::string& tempDir = {}) {
        qzHtmlHelpData data;
        data.SetTempDir(tempDir.c_str());
        EXPECT_TRUE(data.AddBook(book));
        return Describe(data);
    }

    void Host(const std::string& script) {
        const HostResult result = RunOnHost(script, folder.Path());
        ASSERT_EQ(result.status, 0) << result.errors;
    }

    BookFolder folder;
    TempFolder cache;
    LogCapture log;
};

TEST_F(HelpData, HalibutBookReadsAlikeFromFolderArchiveAndCache) {
    folder.Write("m.but", "\\title Garden\n\n\\C{soil} Soil\n\nGood \\i{compost}.\n\n"
                          "\\H{clay} Clay & sand\n\n\\i{Digging}.\n\n\\C{roses} Roses\n\nRed.\n");
    Host("halibut --html -Chtml-mshtmlhelp-project:m.hhp -Chtml-mshtmlhelp-chm:m.chm "
         "-Chtml-mshtmlhelp-contents:m.hhc -Chtml-mshtmlhelp-index:m.hhk "
         "-Chtml-leaf-level:infinite m.but && /usr/bin/python3 -m zipfile -c m.HTB m.hh? *.html");
    const Lines expected = {"0 0 Garden|Contents.html", "1 -1 Garden|Contents.html",
                            "1 -1 Soil|Chapter1.html",  "2 -1 Clay & sand|Section1.1.html",
                            "1 -1 Roses|Chapter2.html", "compost|Chapter1.html",
                            "Digging|Section1.1.html"};
    const qzString project = folder.Path("m.hhp").c_str();
    EXPECT_EQ(Load(project, cache.Path()), expected);
    EXPECT_EQ(Load(folder.Path("m.HTB").c_str(), cache.Path()), expected);
    EXPECT_TRUE(PathExists(cache.Path("m.HTB_zip_m.hhp.cached")));

    Host("rm m.hhc m.hhk");
    EXPECT_EQ(Load(project, cache.Path()), expected);
    folder.Write("m.hhp.cached", cache.Read("m.hhp.cached"));
    EXPECT_EQ(Load(project), expected);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(HelpData, SitemapsAndProjectFollowTheirRules) {
    folder.WriteBook("a",
                     "<object type=\"text/site properties\"><param name=\"Name\" value=x></object>"
                     "<object type=\"text/sitemap\"><param name=\"Name\" value=\"first\">"
                     "<param name=\"Name\" value=\"second\"></object>" +
                         SitemapList(SitemapEntry("B", "b.htm", 7) + SitemapEntry("C", "c.htm")));
    const std::string project =
        folder.Write("a\\book.hhp", "tITLE=old\rTITLE=R&D = fun \n\ncontents File=book.hhc");
    EXPECT_EQ(Load(project.c_str()),
              (Lines{"0 0 R&D = fun |", "1 -1 first|", "2 7 B|b.htm", "2 7 C|c.htm"}));
    EXPECT_EQ(log.Text(), "");

    EXPECT_EQ(Load(folder.Write("bare.hhp", "Index file=gone.hhk").c_str()), Lines{"0 0 noname|"});
    EXPECT_FALSE(qzHtmlHelpData().AddBook("none.hhp"));
    EXPECT_FALSE(qzHtmlHelpData().AddBook("none.zip"));
    EXPECT_EQ(log.Text(), "Cannot open contents file: \nCannot open index file: gone.hhk\n"
                          "Cannot open HTML help book: none.hhp");
}

TEST_F(HelpData, NamesAreConvertedFromTheBooksCharset) {
    folder.WriteBook("a", "");
    const std::string project =
        folder.Write("a\\book.hhp", HelpProject("\xB9", "\xB9.htm") + "Charset=iso-8859-2\r\n");
    EXPECT_EQ(Load(project.c_str()), Lines{"0 0 \x9A|\xB9.htm"});

    // A sitemap may name its own; the fonts' code page 1250 would read its A9 as a copyright sign.
    folder.Write("b\\book.hhc",
                 "<meta http-equiv=Content-Type content='text/html; charset=iso-8859-2'>" +
                     SitemapList(SitemapEntry("\xA9", "")));
    EXPECT_EQ(Load(folder.Write("b\\book.hhp", HelpProject("b", "")).c_str()),
              (Lines{"0 0 b|", "1 -1 \x8A|"}));
}

// Python writes the books in UTF-8 and UTF-16 and says what the names are in code page 1252.
TEST_F(HelpData, UTF8BooksAreReadInTheSystemsCodePage) {
    ASSERT_EQ(::GetACP(), 1252u);
    folder.Write("make.py", R"(
import os
def entry(name, page):
    return f'<li><object type="text/sitemap"><param name="Name" value="{name}">' \
           f'<param name="Local" value="{page}"></object>\n'
names, keys = ['Crème brûlée', 'Жук'], ['Zoë', 'résumé', 'apple']
shown = lambda text: text.encode('cp1252', 'replace').decode('latin-1')
heads = {'declared': ('Charset=Utf8\r\n', ''), 'marked': ('', ''),
         'sitemaps': ('', '<meta http-equiv="Content-Type" content="text/html;charset=utf-8">'),
         'wide': ('', '')}
for book, (charset, head) in heads.items():
    os.mkdir(book)
    # A project that says nothing of its character set keeps its title as it is.
    title = 'Plain' if book == 'sitemaps' else 'Café ∞'
    lines = [f'0 0 {title}|', f'1 -1 {names[0]}|1.htm', f'2 -1 {names[1]}|2.htm']
    lines += [f'{key}|1.htm' for key in sorted(keys, key=str.lower)]
    open(f'{book}/expected', 'wb').write('\n'.join(map(shown, lines)).encode('latin-1'))
    project = f'[OPTIONS]\r\nTitle={title}\r\n{charset}Contents file=c.hhc\r\nIndex file=i.hhk\r\n'
    mark = b'\xef\xbb\xbf' if book == 'marked' else b''
    # A book of UTF-16 files, each with its byte-order mark.
    encoding = 'utf-16' if book == 'wide' else 'utf-8'
    open(f'{book}/b.hhp', 'wb').write(mark + project.encode(encoding))
    open(f'{book}/c.hhc', 'w', encoding=encoding).write(
        head + '<ul>' + entry(names[0], '1.htm') + '<ul>' + entry(names[1], '2.htm') + '</ul></ul>')
    open(f'{book}/i.hhk', 'w', encoding=encoding).write(
        head + '<ul>' + ''.join(entry(key, '1.htm') for key in keys) + '</ul>')
    open(f'{book}/1.htm', 'w', encoding=encoding).write('<meta charset="utf-8">Un résumé')
)");
    Host("/usr/bin/python3 make.py");
    const qzString resume = "r\xE9sum\xE9";
    for (const char* book : {"declared", "marked", "sitemaps", "wide"}) {
        SCOPED_TRACE(book);
        qzHtmlHelpData data;
        ASSERT_TRUE(data.AddBook(folder.Path(book + std::string("\\b.hhp")).c_str()));
        std::string described;
        for (const std::string& line : Describe(data))
            described += (described.empty() ? "" : "\n") + line;
        EXPECT_EQ(described, folder.Read(book + std::string("\\expected")));
        EXPECT_EQ(data.GetBookRecArray()[0].GetTitle(), data.GetContents()[0].name);
        EXPECT_EQ(Find(data, resume, true, true), Lines{"Cr\xE8me br\xFBl\xE9"
                                                        "e"});
    }
    EXPECT_EQ(log.Text(), "");
}

TEST_F(HelpData, HalibutsSitemapsAreInTheCodePageWhateverTheirHeadsSay) {
    folder.Write("m.but", "\\cfg{input-charset}{UTF-8}\n\n\\title T\n\n"
                          "\\C{one} Cr\xC3\xA8me\n\nNa\xC3\xAFve \\i{r\xC3\xA9sum\xC3\xA9}.\n");
    Host("halibut --html -Chtml-output-charset:UTF-8 -Chtml-mshtmlhelp-project:m.hhp "
         "-Chtml-mshtmlhelp-chm:m.chm -Chtml-mshtmlhelp-contents:m.hhc "
         "-Chtml-mshtmlhelp-index:m.hhk m.but && grep -q 'charset=UTF-8' m.hhc");
    EXPECT_EQ(Load(folder.Path("m.hhp").c_str()),
              (Lines{"0 0 T|Contents.html", "1 -1 T|Contents.html", "1 -1 Cr\xE8me|Chapter1.html",
                     "r\xE9sum\xE9|Chapter1.html"}));
    // Its pages are in UTF-8, as they say.
    qzHtmlHelpData data;
    ASSERT_TRUE(data.AddBook(folder.Path("m.hhp").c_str()));
    EXPECT_EQ(Find(data, "na\xEFve", false, true), Lines{"Cr\xE8me"});
}

TEST_F(HelpData, SeveralBooksShareOneIndexAndAreFoundByNameAndId) {
    qzHtmlHelpData data;
    const qzString a =
        folder.WriteBook("a", SitemapEntry("start.htm", "x.htm", 5) + SitemapEntry("folder", "", 8),
                         SitemapEntry("Zebra", "z.htm") + SitemapEntry("ant", ""));
    const qzString b =
        folder.WriteBook("b", SitemapEntry("Zebra", "y.htm", 6), SitemapEntry("Mole", "m.htm"));
    for (const qzString& book : {a, b, a})
        ASSERT_TRUE(data.AddBook(book));
    EXPECT_EQ(Describe(data),
              (Lines{"0 0 a|start.htm", "1 5 start.htm|x.htm", "1 8 folder|", "0 0 b|start.htm",
                     "1 6 Zebra|y.htm", "ant|", "Mole|m.htm", "Zebra|z.htm"}));

    EXPECT_TRUE(data.FindPageByName("start.htm").EndsWith("/a/start.htm"));
    EXPECT_TRUE(data.FindPageByName("b").EndsWith("/b/start.htm"));
    EXPECT_TRUE(data.FindPageByName("Zebra").EndsWith("/b/y.htm"));
    EXPECT_TRUE(data.FindPageByName("Mole").EndsWith("/b/m.htm"));
    EXPECT_TRUE(data.FindPageById(6).EndsWith("/b/y.htm"));
    EXPECT_TRUE(data.FindPageByName("mole").IsEmpty());
    EXPECT_TRUE(data.FindPageById(7).IsEmpty());
    // An entry without a page has none, rather than the book's folder.
    EXPECT_TRUE(data.FindPageById(8).IsEmpty());
    EXPECT_TRUE(data.FindPageByName("folder").IsEmpty());
    EXPECT_TRUE(data.FindPageByName("ant").IsEmpty());
    // Nor does its entry, which a program may open as it lists the contents and the index.
    for (const auto& [entries, count] : {std::pair(data.GetContents(), data.GetContentsCnt()),
                                         std::pair(data.GetIndex(), data.GetIndexCnt())})
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(entries[i].name.c_str());
            const qzString location = entries[i].GetFullPath();
            EXPECT_EQ(location.IsEmpty(), entries[i].page.IsEmpty());
            EXPECT_TRUE(location.EndsWith(entries[i].page));
        }
}

TEST_F(HelpData, CacheKeepsItsLayoutAndADamagedOrStaleOneIsPassedOver) {
    const qzString book = folder.WriteBook("a", SitemapEntry("N", "p", 3), SitemapEntry("I", "q"));
    const Lines parsed = Load(book, cache.Path());
    const std::string head = Number(4) + Number(0) + Number(1);
    const std::string tail = Text("p") + Number(1) + Text("I") + Text("q");
    const std::string layout = head + Number(1) + Number(3) + Text("N") + tail;
    EXPECT_EQ(cache.Read("book.hhp.cached").substr(0, layout.size()), layout);

    const std::string good = head + Number(1) + Number(3) + Text("cached") + tail;
    Lines damaged = {Number(3) + good.substr(4),
                     Number(4) + Number(1) + good.substr(8),
                     Number(4) + Number(0) + Number(-1) + good.substr(12),
                     head + Number(-2) + good.substr(16),
                     head + Number(0x10001) + good.substr(16),
                     head + Number(1) + Number(3) + Number(2) + "xy" + tail,
                     head + Number(1) + Number(3) + Number(0) + tail};
    for (size_t length = 0; length < good.size(); ++length)
        damaged.push_back(good.substr(0, length));
    for (const std::string& bytes : damaged) {
        folder.Write("a\\book.hhp.cached", bytes);
        EXPECT_EQ(Load(book), parsed) << testing::PrintToString(bytes);
    }

    folder.Write("a\\book.hhp.cached", good);
    EXPECT_EQ(Load(book)[1], "1 3 cached|p");
    Host("touch -d 2001-01-01 a/book.hhp.cached");
    EXPECT_EQ(Load(book), parsed);
    EXPECT_EQ(Load(book, cache.Path("missing")), parsed);
    EXPECT_EQ(log.Text(), "");
}

TEST_F(HelpData, ASitemapThatCouldNotBeReadIsNotCachedAsEmpty) {
    const qzString book = folder.WriteBook("a", SitemapEntry("N", "p", 3), SitemapEntry("I", "q"));
    const Lines parsed = Load(book);
    for (const char* sitemap : {"a\\book.hhc", "a\\book.hhk"}) {
        SCOPED_TRACE(sitemap);
        ::DeleteFileA(cache.Path("book.hhp.cached").c_str());
        const std::string bytes = folder.Read(sitemap);
        ASSERT_TRUE(::DeleteFileA(folder.Path(sitemap).c_str()));
        EXPECT_LT(Load(book, cache.Path()).size(), parsed.size());
        folder.Write(sitemap, bytes);
        EXPECT_EQ(Load(book, cache.Path()), parsed);
        EXPECT_EQ(Load(book, cache.Path()), parsed);
    }
}

TEST_F(HelpData, ACacheOlderThanASitemapIsPassedOver) {
    const qzString book = folder.WriteBook("a", SitemapEntry("old", "p"), SitemapEntry("I", "q"));
    Load(book, cache.Path());
    folder.Write("a\\book.hhp.cached", cache.Read("book.hhp.cached"));
    folder.WriteBook("b", SitemapEntry("new", "p"), SitemapEntry("J", "q"));
    for (const char* sitemap : {"book.hhc", "book.hhk"}) {
        SCOPED_TRACE(sitemap);
        folder.Write(std::string("a\\") + sitemap, folder.Read(std::string("b\\") + sitemap));
        Host(std::string("touch -d '+1 hour' a/") + sitemap);
        const Lines lines = Load(book, cache.Path());
        EXPECT_EQ(lines.back(), sitemap == std::string("book.hhc") ? "I|q" : "J|q");
        EXPECT_EQ(lines[1], "1 -1 new|p");
    }
}

TEST_F(HelpData, BooksOfOneFileNameDoNotShareATemporaryCache) {
    for (const std::string name : {"a", "b"})
        folder.WriteBook(name, SitemapEntry(name, "p"));
    for (const std::string name : {"a", "b", "a"})
        EXPECT_EQ(Load(folder.Path(name + "\\book.hhp").c_str(), cache.Path())[1],
                  "1 -1 " + name + "|p");
    for (const std::string name : {"a", "b"}) {
        const ScopedWorkingDirectory inBook(folder.Path(name));
        EXPECT_EQ(Load("book.hhp", "..")[1], "1 -1 " + name + "|p");
    }
    EXPECT_TRUE(PathExists(folder.Path("book.hhp.cached")));
}

/// Which of the pages in the folder show "Cat", as Python's HTML parser reads their text.
constexpr const char* kShownText = R"(
import glob, html.parser, re, sys
class Text(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.parts, self.hidden = [], 0
    def handle_starttag(self, tag, attrs):
        self.hidden += tag in ('script', 'style')
    def handle_endtag(self, tag):
        self.hidden -= tag in ('script', 'style')
    def handle_data(self, data):
        if not self.hidden:
            self.parts.append(data)
exact, whole = sys.argv[1] == '1', sys.argv[2] == '1'
word = r'(?<!\w)Cat(?!\w)' if whole else 'Cat'
for name in sorted(glob.glob('?.htm')):
    reader = Text()
    reader.feed(open(name, encoding='latin-1').read())
    reader.close()
    if re.search(word, ''.join(reader.parts), 0 if exact else re.I):
        print(name)
)";

TEST_F(HelpData, SearchFindsWhatPagesShowAsAnHtmlReaderDoes) {
    const Lines pages = {"a cat",          "concat x",
                         "cats x",         "<b>Cat</b>",
                         "CAT.",           "my_cat",
                         "<a id=cat>dog",  "c&#97;t &amp; Cat",
                         "<!-- cat --> x", "<script>var cat;</script><style>.Cat {}</style>dog"};
    std::string contents;
    for (size_t i = 0; i < pages.size(); ++i) {
        const std::string name = std::to_string(i) + ".htm";
        folder.Write("a\\" + name, pages[i]);
        contents += SitemapEntry(name, name);
    }
    qzHtmlHelpData data;
    ASSERT_TRUE(data.AddBook(folder.WriteBook("a", contents)));

    for (const bool exact : {false, true}) {
        for (const bool whole : {false, true}) {
            SCOPED_TRACE(std::to_string(exact) + std::to_string(whole));
            std::string found;
            for (const std::string& name : Find(data, "Cat", exact, whole))
                found += name + '\n';
            const std::string script = std::string("python3 - ") + (exact ? "1" : "0") + " " +
                                       (whole ? "1" : "0") + " <<'PY'" + kShownText + "PY\n";
            const HostResult shown = RunOnHost(script, folder.Path("a"));
            ASSERT_EQ(shown.status, 0) << shown.errors;
            EXPECT_EQ(found, shown.output);
        }
    }
    // A cell, an item or a line ends a word; a bold letter does not.
    folder.Write("a\\p.htm", "<td>con</td><td>cat</td>");
    folder.Write("a\\q.htm", "<b>c</b>at");
    qzHtmlHelpData cells;
    ASSERT_TRUE(cells.AddBook(folder.WriteBook("b", SitemapEntry("cells", "../a/p.htm") +
                                                        SitemapEntry("bold", "../a/q.htm"))));
    EXPECT_EQ(Find(cells, "cat", false, true), (Lines{"cells", "bold"}));
}

TEST_F(HelpData, SearchSkipsOnlyTheSamePageOfTheSameBook) {
    qzHtmlHelpData data;
    folder.Write("a\\p.html", "welcome");
    folder.Write("a\\p.htm", "welcome");
    data.AddBook(folder.WriteBook(
        "a", SitemapEntry("long", "p.html#x") + SitemapEntry("again", "p.html#y") +
                 SitemapEntry("short", "p.htm") + SitemapEntry("gone", "gone.htm") +
                 SitemapEntry("last", "start.htm")));
    data.AddBook(folder.WriteBook("b", ""));
    const Lines all = {"a", "long", "short", "last", "b"};
    EXPECT_EQ(Find(data, "welcome"), all);
    EXPECT_EQ(Find(data, "welcome", false, false, "no such book"), all);
    EXPECT_EQ(Find(data, "welcome", false, false, "b"), Lines{"b"});

    const qzHtmlHelpData none;
    EXPECT_FALSE(qzHtmlSearchStatus(&none, "x", false, false).Search());
}

TEST_F(HelpData, SearchMatchesWordsAsShownWithTheLettersOfTheCodePage) {
    ASSERT_EQ(::GetACP(), 1252u);
    folder.Write("a\\upper.htm", "<p>\xDC"
                                 "BER alles</p>");
    folder.Write("a\\cafe.htm", "<p>Le CAF\xC9 du coin</p>");
    folder.Write("a\\pie.htm", "<p>an apple\r\n   pie</p>");
    qzHtmlHelpData data;
    ASSERT_TRUE(data.AddBook(folder.WriteBook("a", SitemapEntry("upper", "upper.htm") +
                                                       SitemapEntry("cafe", "cafe.htm") +
                                                       SitemapEntry("pie", "pie.htm"))));
    const std::pair<const char*, Lines> kSearches[] = {{"\xFC"
                                                        "ber",
                                                        {"upper"}},
                                                       {"caf\xE9", {"cafe"}},
                                                       {"CAF\xC9", {"cafe"}},
                                                       {"apple pie", {"pie"}},
                                                       {"apple \t pie", {"pie"}},
                                                       {"\xFF", {}}};
    for (const auto& [keyword, found] : kSearches)
        EXPECT_EQ(Find(data, keyword), found) << keyword;
    EXPECT_EQ(Find(data, "caf\xE9", true), Lines{});
}

TEST_F(HelpData, AccentedCapitalsFindThemselvesInAnyLocale) {
    qzHtmlHelpData data;
    folder.Write("a\\p.htm", "\xC9T\xC9");
    data.AddBook(folder.WriteBook("a", SitemapEntry("summer", "p.htm")));
    for (const char* locale : {"French_France.1252", "C"}) {
        EXPECT_NE(std::setlocale(LC_CTYPE, locale), nullptr);
        EXPECT_EQ(Find(data, "\xC9t\xC9"), Lines{"summer"}) << locale;
    }
}

} // namespace
