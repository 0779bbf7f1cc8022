/*
 * Checks how locations are split, cleaned, turned into file names and opened through the local,
 * memory and ZIP handlers. The plain tests call static parsers or a bare qzFileSystem, while the
 * fixture tests write real files and read them back by location. Handlers are registered through
 * static calls, so the list outlives a single test and the fixture has to restore it. Within one
 * test, the current path set by ChangePathTo stays in force for the later opens and searches. Many
 * tests finish by comparing the captured log, so a stray message fails them even when the right
 * data was read.
 */
#include "fixtures.h"

#include <qz/graphics/bitmap.h>
#include <qz/images/image.h>
#include <qz/streams/memory_fs.h>
#include <qz/streams/zip_fs.h>
#include <qz/win32.h>

#include "support/host.h"
#include "support/zip_writer.h"

#include <map>

using namespace qz::test;

namespace {

using Rewrite = std::pair<const char*, const char*>;
using Handler = qzFileSystemHandler;

// Tests write through folder and then open bare names such as "b.zip", so they rely on that folder
// being the working directory.
class FileSystem : public InFolder {
protected:
    // Only two handlers are added, because a local one is expected to be registered already. The
    // member memory has its initializer run before this body, although it is declared further
    // down.
    FileSystem() {
        qzFileSystem::AddHandler(memory);
        qzFileSystem::AddHandler(new qzZipFSHandler);
    }

    // Cleaning up drops the local handler too, so a new one is put back. Without it the next test
    // using this fixture could open no plain files, since the constructor does not add one.
    ~FileSystem() override {
        qzFileSystem::CleanUpHandlers();
        qzFileSystem::AddHandler(new qzLocalFSHandler);
    }

    // The caller owns the result, which is null when nothing could be opened. Tests therefore
    // assert on it before they dereference it.
    std::unique_ptr<qzFSFile> Open(const qzString& location) {
        return std::unique_ptr<qzFSFile>(fs.OpenFile(location));
    }

    // A missing file gives the text "not found", while an empty file gives "", so the two can be
    // told apart. No test file may hold that text as its data.
    std::string Read(const qzString& location) {
        const auto file = Open(location);
        return file ? ReadRest(*file->GetStream()) : "not found";
    }

    // An empty name ends the search. The search state lives in fs, so one search has to run to its
    // end before the next starts; collecting the names first also lets callers open files while
    // they loop over the result.
    Strings Find(const char* spec, int flags) {
        Strings found;
        for (qzString name = fs.FindFirst(spec, flags); !name.IsEmpty(); name = fs.FindNext())
            found.push_back(Str(name));
        return found;
    }

    qzFileSystem fs;
    // Kept only so that a test can call the handler directly. Nothing here deletes it, and the
    // pointer must not be used once the handlers are cleaned up.
    qzMemoryFSHandler* const memory = new qzMemoryFSHandler;
};

} // namespace

TEST(Location, ComesApart) {
    // The expected text is left location, protocol, right location and anchor. The last protocol
    // wins, so "a.zip#zip:b.zip#zip:c" leaves "a.zip#zip:b.zip" on the left. The colon of a drive
    // letter starts no protocol, and "#sec.2", which has a dot, is cut from the file name but not
    // reported as an anchor.
    const Rewrite cases[] = {
        {"c:\\help\\page.htm", "|file|c:\\help\\page.htm|"},
        {"a#b", "|file|a|b"},
        {"page.htm#sec.2", "|file|page.htm|"},
        {"file:c:/dir/a.htm", "|file|c:/dir/a.htm|"},
        {"file:///c:/a.htm#top", "|file|///c:/a.htm|top"},
        {"memory:logo.png", "|memory|logo.png|"},
        {"c:/book.zip#zip:dir/page.htm#top", "c:/book.zip|zip|dir/page.htm|top"},
        {"a.zip#zip:b.zip#zip:c", "a.zip#zip:b.zip|zip|c|"},
        {":x", "|||"},
        {"", "|file||"}};
    for (const auto& [location, parts] : cases) {
        // Joining the parts with '|' compares all four at once and keeps empty ones visible, so
        // text that slips from one part into another is noticed.
        EXPECT_STREQ(Handler::GetLeftLocation(location) + '|' + Handler::GetProtocol(location) +
                         '|' + Handler::GetRightLocation(location) + '|' +
                         Handler::GetAnchor(location),
                     parts);
    }
}

TEST(Location, ExtensionsMindNoCase) {
    // An anchor after the extension is ignored, while a trailing slash makes "dir.GIF/" a folder,
    // which has no type.
    const Rewrite types[] = {{"INDEX.HTM", "text/html"},
                             {"memory:Logo.Png", "image/png"},
                             {"c:/book.zip#zip:A.JPEG#top", "image/jpeg"},
                             {"dir.GIF/", ""}};
    for (const auto& [location, type] : types)
        EXPECT_STREQ(Handler::GetMimeTypeFromExt(location), type) << location;
}

TEST(Location, IsCleanedForTheCurrentPath) {
    // A ".." removes the folder before it, but not a host, a share or an archive: in
    // "\\srv\share\a\..\..\x" only "a" goes and the second ".." stays. Climbs with nothing left to
    // remove are kept, so "abc/../../../d" becomes "../../d/". In "x../d" the dots belong to a
    // name. The short "ab/../c" is expected to stay as it is, unlike "abc/../d".
    const Rewrite directories[] = {{"dir\\sub\\..\\a", "dir/a/"},
                                   {"./docs", "docs/"},
                                   {"c:", "c:"},
                                   {"abc/../d", "d/"},
                                   {"ab/../c", "ab/../c/"},
                                   {"abc/def/../../g", "g/"},
                                   {"abc/../../../d", "../../d/"},
                                   {"abc/./../d", "abc/./../d/"},
                                   {"abc/x../d", "abc/x../d/"},
                                   {"ftp://host/a/../b", "ftp://host/b/"},
                                   {"ftp://good/../evil/x", "ftp://good/../evil/x/"},
                                   {"ftp://good:21/../evil", "ftp://good:21/../evil/"},
                                   {"file:/C%3A/../x", "file:/C%3A/../x/"},
                                   {"file://srv/share/../x", "file://srv/share/../x/"},
                                   {"\\\\srv\\share\\a\\..\\..\\x", "//srv/share/../x/"},
                                   {"//?/UNC/srv/share/../../x", "//?/UNC/srv/share/../../x/"},
                                   {"x.zip#zip:../y", "x.zip#zip:../y/"},
                                   {"x.zip#zip:a/../y", "x.zip#zip:y/"}};
    // Without the second argument the last part counts as a file and is dropped, so a bare
    // "page.htm" leaves an empty path.
    const Rewrite files[] = {{"ftp://host/a/b.htm", "ftp://host/a/"},
                             {"ftp://host", "ftp:"},
                             {"book.zip#zip:html/a.htm", "book.zip#zip:html/"},
                             {"book.zip#zip:a.htm", "book.zip#zip:"},
                             {"page.htm", ""}};
    qzFileSystem fs;
    for (const auto& [location, path] : directories) {
        // Passing true keeps the whole location as a folder and ends it with a slash, except after
        // a bare "c:". Each call replaces the path of the round before instead of adding to it.
        fs.ChangePathTo(location, true);
        EXPECT_STREQ(fs.GetPath(), path);
    }
    for (const auto& [location, path] : files) {
        fs.ChangePathTo(location);
        EXPECT_STREQ(fs.GetPath(), path);
    }
}

TEST(Location, FileUrls) {
    // These must survive the trip in both directions. A '%' in a name is written as %25, so the
    // folder name "%3A" becomes "%253A" and, decoded exactly once, comes back as "%3A" and not as
    // a colon. Blanks are left unescaped.
    const Rewrite bothWays[] = {{"file:/C%3A/help/a b.htm", "C:\\help\\a b.htm"},
                                {"file:/C%3A/c%23/%253A", "C:\\c#\\%3A"},
                                {"file://server/share/a.htm", "\\\\server\\share\\a.htm"}};
    for (const auto& [url, path] : bothWays) {
        EXPECT_STREQ(qzFileSystem::URLToFileName(url).GetFullPath(), path);
        EXPECT_STREQ(qzFileSystem::FileNameToURL(qzFileName(path)), url);
    }
    // Several spellings lead to one name, so these are checked in one direction. Incomplete
    // escapes such as "100%" and "%2" stay as text, and so does %00, which would otherwise end the
    // name early. %C3%A9 is valid UTF-8 and becomes the single byte E9, a lone %E9 is taken as
    // that byte, and a character the code page lacks keeps its UTF-8 bytes.
    const Rewrite oneWay[] = {{"file:///c:/a.htm", "c:\\a.htm"},
                              {"file://c:/a.htm", "c:\\a.htm"},
                              {"file:///dir/a.htm", "\\dir\\a.htm"},
                              {"/dir/a.htm", "\\dir\\a.htm"},
                              {"file:a.htm", "a.htm"},
                              {"FILE:///C:/My%20Docs/a%2eb.htm", "C:\\My Docs\\a.b.htm"},
                              {"File:/C%3a/x", "C:\\x"},
                              {"file:/C%3A/%2541/100%.htm/%2", "C:\\%41\\100%.htm\\%2"},
                              {"file:/C%3A/a%00.htm", "C:\\a%00.htm"},
                              {"file:/C%3A/caf%C3%A9%20%E9t%E9.htm", "C:\\caf\xE9 \xE9t\xE9.htm"},
                              {"file:/C%3A/%E2%82%AC/%E4%B8%AD", "C:\\\x80\\\xE4\xB8\xAD"}};
    ASSERT_EQ(::GetACP(), 1252u); // the escaped UTF-8 goes into it where it can
    for (const auto& [url, path] : oneWay)
        EXPECT_STREQ(qzFileSystem::URLToFileName(url).GetFullPath(), path) << url;
}

TEST_F(FileSystem, AwkwardNamesOpenByUrlAndByTheirOwnLocation) {
    // Each name has a blank, a '%', a '#', an escape or capitals, which a careless decoder would
    // turn into another name. The name is also the file's content, so opening the wrong file shows
    // up.
    for (const char* name :
         {"a b.htm", "100%.htm", "%3A%25.htm", "c#\\#1.htm", "a%20b%C3%A9.htm", "README.HTM"}) {
        folder.Write(name, name);
        // The anchor is added after the conversion, which has already escaped any '#' in the name,
        // so "c#\#1.htm" is not cut at its own signs.
        const auto file = Open(qzFileSystem::FileNameToURL(qzFileName(name)) + "#top");
        ASSERT_TRUE(file) << name;
        EXPECT_EQ(ReadRest(*file->GetStream()), name);
        EXPECT_STREQ(file->GetAnchor(), "top");
        EXPECT_STREQ(file->GetMimeType(), "text/html");
        // The date value counts milliseconds and the file time seconds, hence the factor of 1000.
        EXPECT_EQ(file->GetModificationTime().GetValue(), qzFileModificationTime(name) * 1000);
        // The location a file reports must open the same file again, since pages use it as the
        // base for their links.
        EXPECT_EQ(Read(file->GetLocation()), name);
    }
    const auto file = Open("file:///" + Path("a b.htm"));
    ASSERT_TRUE(file);
    EXPECT_EQ(Read(file->GetLocation()), "a b.htm");
    // Mid(2) takes off the drive and its colon, leaving a path from the root of the current drive.
    EXPECT_EQ(Read(Path("a b.htm").Mid(2)), "a b.htm");

    // A name that holds an escape itself opens as it stands, where no name is the decoded one.
    EXPECT_EQ(Read(Path("a%20b%C3%A9.htm")), "a%20b%C3%A9.htm");
    // No file is called "a%20b.htm", so the decoded name is the one that opens.
    EXPECT_EQ(Read(Path("a%20b.htm")), "a b.htm");
    folder.Write("x%41y\\z.htm", "z");
    // Decoded, this folder would be "xAy", which does not exist. The path has to go on naming the
    // folder as it stands while the links under it are still decoded.
    fs.ChangePathTo("x%41y", true);
    EXPECT_EQ(Read("z.htm"), "z");
    EXPECT_EQ(Find("*.htm", qzFIND_FILES), Strings{"x%41y\\z.htm"});
    // A page found so links to its neighbours as any other does.
    folder.Write("x%41y\\a b.htm", "neighbour");
    const auto page = Open(Path("x%41y\\z.htm"));
    ASSERT_TRUE(page);
    fs.ChangePathTo(page->GetLocation());
    EXPECT_EQ(Read("a%20b.htm"), "neighbour");
    EXPECT_EQ(Read(page->GetLocation()), "z");
    folder.Write("x%41y.zip", ZipWriter().Add("m.htm", "member").Bytes());
    EXPECT_EQ(Read(Path("x%41y.zip") + "#zip:m.htm"), "member");
}

TEST_F(FileSystem, FileUrlsThatOtherProgramsWriteOpen) {
    folder.Write("My Docs\\a b.htm", "page");
    folder.Write("My Docs\\book.zip",
                 ZipWriter().Add("x y.htm", "member").Add("a%20b.htm", "escape").Bytes());
    // Builds the usual form by hand, with three slashes, forward slashes throughout and %20 for
    // blanks, instead of using FileNameToURL, which writes another form.
    qzString url = "file:///" + Path("My Docs");
    url.Replace("\\", "/");
    url.Replace(" ", "%20");
    EXPECT_EQ(Read(url + "/a%20b.htm"), "page");
    // Mid(4) cuts off "file" so that the scheme can be put back in other case.
    EXPECT_EQ(Read("FILE" + url.Mid(4) + "/a%20b.htm#top"), "page");
    EXPECT_EQ(Read("File" + url.Mid(4) + "/book.zip#zip:x y.htm"), "member");
    // The archive has no "index.htm". ChangePathTo only takes the text up to the last separator,
    // so the page need not exist.
    fs.ChangePathTo(url + "/book.zip#zip:index.htm");
    EXPECT_EQ(Read("x%20y.htm"), "member");
    EXPECT_EQ(Read("a%20b.htm"), "escape");

    // A page loaded from a file links to its neighbours as a web page would, also one reached by
    // an escaped '/'.
    fs.ChangePathTo(folder.Path().c_str(), true);
    const auto inner = Open("My%20Docs%2Fa%20b.htm");
    ASSERT_TRUE(inner);
    // The current path is cut from this location. If it still held %2F in place of a real slash,
    // the cut would miss "My Docs" and the archive would be sought one folder too high.
    fs.ChangePathTo(inner->GetLocation());
    EXPECT_EQ(Read("book.zip#zip:x y.htm"), "member");
    fs.ChangePathTo(qzFileSystem::FileNameToURL(qzFileName(Path("My Docs\\a b.htm"))));
    EXPECT_EQ(Read("a%20b.htm"), "page");
    const auto file = Open("a%20b.htm");
    ASSERT_TRUE(file);
    EXPECT_EQ(Read(file->GetLocation()), "page");
    EXPECT_EQ(log.Text(), "");
}

TEST_F(FileSystem, TheCurrentPathComesFirst) {
    folder.Write("docs\\page", "inner");
    folder.Write("page", "outer");
    folder.Write("other", "other");
    fs.ChangePathTo("docs", true);
    // Both folders hold a "page", and the one under the current path wins. "other" exists only
    // outside "docs", so it is found on the second try, with the name taken as written.
    EXPECT_EQ(Read("page"), "inner");
    EXPECT_STREQ(fs.GetLastOpened(), "docs/page");
    EXPECT_EQ(Read("other"), "other");
    EXPECT_EQ(Read(Path("page")), "outer");
    EXPECT_EQ(Read("missing"), "not found");
    // If %00 were decoded, the name would end there and "page" would open.
    EXPECT_EQ(Read("page%00.htm"), "not found");
    // A share mode of 0 keeps everyone else from opening the file while the handle lives, so an
    // existing file that cannot be read must also come back as not found, and without a log
    // message.
    const HANDLE holder = ::CreateFileA(Path("other").c_str(), GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(Read("other"), "not found");
    ::CloseHandle(holder);
    // Unlike an open, a search does not fall back to the working folder: the outer "page" and
    // "other" are not listed.
    EXPECT_EQ(Find("*", qzFIND_FILES), Strings{"docs\\page"});
    EXPECT_EQ(Find("unknown:*", qzFIND_ALL), Strings{});
    EXPECT_STREQ(fs.FindNext(), "");
    EXPECT_EQ(log.Text(), "");
}

TEST_F(FileSystem, MemoryFiles) {
    // Adding a name twice keeps the first data and logs an error. The log check further down
    // matches that one message exactly, so it also shows that the lookups in between log nothing.
    qzMemoryFSHandler::AddFile("page.png", "first");
    qzMemoryFSHandler::AddFile("page.png", "second");
    qzMemoryFSHandler::AddFile("empty", "");
    qzMemoryFSHandler::AddFile("dir\\a.txt", "a");
    EXPECT_EQ(Read("memory:dir\\a.txt"), "a");
    // Slash, backslash and %5C all reach the same stored file.
    EXPECT_EQ(Read("memory:dir/a.txt"), "a");
    EXPECT_EQ(Read("memory:dir%5Ca.txt"), "a");
    EXPECT_TRUE(std::unique_ptr<qzFSFile>(memory->OpenFile(fs, "memory:dir\\a.txt")));
    qzMemoryFSHandler::RemoveFile("dir\\a.txt");
    EXPECT_EQ(Read("memory:dir/a.txt"), "not found");
    qzMemoryFSHandler::AddFile("a b.htm", "space");
    qzMemoryFSHandler::AddFile("100%25.htm", "escape");
    EXPECT_EQ(Read("memory:a%20b.htm"), "space");
    EXPECT_EQ(Read("memory:100%25.htm"), "escape");
    EXPECT_EQ(log.Text(), "Memory VFS already contains file 'page.png'!");
    EXPECT_EQ(Read("memory:empty"), "");
    // Stored names mind their case, but the protocol does not.
    EXPECT_EQ(Read("memory:Page.png"), "not found");
    EXPECT_EQ(Read("MEMORY:page.png"), "first");

    const auto file = Open("memory:page.png#top");
    ASSERT_TRUE(file);
    EXPECT_STREQ(file->GetLocation(), "memory:page.png#top");
    EXPECT_STREQ(file->GetMimeType(), "image/png");
    // The opened file must keep its data after the store has dropped its entry, so the stream is
    // read only after the removal.
    qzMemoryFSHandler::RemoveFile("page.png");
    EXPECT_EQ(ReadRest(*file->GetStream()), "first");
    EXPECT_EQ(Read("memory:page.png"), "not found");
    // The file is already gone, so this second removal is the one that logs.
    qzMemoryFSHandler::RemoveFile("page.png");
    EXPECT_TRUE(log.Contains("Trying to remove file 'page.png' from memory VFS"));
}

// As the header shows it, for a page that is not there yet and for one that is.
TEST_F(FileSystem, AMemoryPageIsReplacedWithoutAnError) {
    for (const char* page : {"first", "second"}) {
        {
            // Silences the message about removing a page that is not there, as happens in the
            // first round. The block ends before AddFile, so a refusal to add would still be
            // logged. In the second round the removal is what lets the new data in.
            const qzLogNull quiet;
            qzMemoryFSHandler::RemoveFile("results.htm");
        }
        qzMemoryFSHandler::AddFile("results.htm", page);
        EXPECT_EQ(Read("memory:results.htm"), page);
    }
    EXPECT_EQ(log.Text(), "");
    qzMemoryFSHandler::RemoveFile("results.htm");
}

TEST_F(FileSystem, MemoryPictures) {
    qzImage image(3, 2);
    // This is the last column of the last row, so a picture with its rows flipped or shifted would
    // not have 20 there.
    image.SetRGB(2, 1, 10, 20, 30);
    qzMemoryFSHandler::AddFile("image.bmp", image, qzBITMAP_TYPE_BMP);
    qzMemoryFSHandler::AddFile("bitmap.bmp", qzBitmap(image), qzBITMAP_TYPE_BMP);
    for (const char* location : {"memory:image.bmp", "memory:bitmap.bmp"}) {
        const auto file = Open(location);
        qzImage loaded;
        ASSERT_TRUE(file && loaded.LoadFile(*file->GetStream(), qzBITMAP_TYPE_BMP)) << location;
        EXPECT_EQ(loaded.GetGreen(2, 1), 20);
    }

    // An image without data cannot be saved as a bitmap, so the failure is logged and no entry is
    // made under that name.
    qzMemoryFSHandler::AddFile("bad.bmp", qzImage(), qzBITMAP_TYPE_BMP);
    EXPECT_EQ(log.Text(), "Failed to store image 'bad.bmp' to memory VFS!");
    EXPECT_FALSE(Open("memory:bad.bmp"));
}

// The same two files as a folder, an archive and stored files: a page's link that climbs out of
// its folder reaches the picture wherever the page is kept.
TEST_F(FileSystem, ALinkThatClimbsOutOfThePageFolderOpensInEveryStore) {
    folder.Write("site\\help\\index.htm", "page");
    folder.Write("site\\img\\logo.png", "logo");
    folder.Write("site.zip",
                 ZipWriter().Add("help/index.htm", "page").Add("img/logo.png", "logo").Bytes());
    qzMemoryFSHandler::AddFile("help/index.htm", "page");
    qzMemoryFSHandler::AddFile("img/logo.png", "logo");
    const qzString pages[] = {
        Path("site\\help\\index.htm"),
        qzFileSystem::FileNameToURL(qzFileName(Path("site\\help\\index.htm"))),
        Path("site.zip") + "#zip:help/index.htm", "memory:help/index.htm"};
    // Each location loses "index.htm" and leaves its folder as the path. For the stored page,
    // "memory:help/" and "../img/logo.png" together must lead to "memory:img/logo.png".
    for (const qzString& page : pages) {
        SCOPED_TRACE(Str(page));
        fs.ChangePathTo(page);
        EXPECT_EQ(Read("index.htm"), "page");
        for (const char* link : {"../img/logo.png", "./../img/logo.png", "../help/../img/logo.png"})
            EXPECT_EQ(Read(link), "logo") << link;
    }
    EXPECT_EQ(log.Text(), "");
}

TEST_F(FileSystem, ZipMembersOpenRelativeToEachOther) {
    folder.Write("c#\\book.zip",
                 ZipWriter().Add("top.htm", "top").Add("html\\img\\a.gif", "gif").Bytes());
    // The folder is called "c#", so its sign has to be escaped before "#zip:" is added; otherwise
    // the location would split in the wrong place.
    const qzString book = qzFileSystem::FileNameToURL(qzFileName("c#\\book.zip")) + "#zip:";
    fs.ChangePathTo(book + "html/index.htm");
    EXPECT_EQ(Read("img/a.gif"), "gif");
    // A leading slash and other letter case still find the member.
    EXPECT_EQ(Read(book + "/TOP.htm"), "top");
    EXPECT_EQ(Read(qzFileSystem::FileNameToURL(qzFileName("c#\\book.zip")) + "#ZIP:top.htm"),
              "top");
    EXPECT_EQ(Read("missing"), "not found");
    // The archive has no "inner.zip", and a location that goes through it must fail without a
    // message, as the log check below shows.
    EXPECT_EQ(Read(book + "inner.zip#zip:top.htm"), "not found");

    const auto file = Open("../top.htm#end");
    ASSERT_TRUE(file);
    // The reported location has the climb worked out and the anchor removed; the anchor is
    // available separately.
    EXPECT_STREQ(file->GetLocation(), book + "top.htm");
    EXPECT_STREQ(file->GetAnchor(), "end");
    EXPECT_EQ(log.Text(), "");

    // A member reached by an escaped link comes back under a location that opens it again.
    folder.Write("pound.zip",
                 ZipWriter().Add("c#d.htm", "pound").Add("html/e f.htm", "space").Bytes());
    for (const char* link : {"c%23d.htm", "html%2Fe%20f.htm"}) {
        const auto escaped = Open(Path("pound.zip") + "#zip:" + link);
        ASSERT_TRUE(escaped) << link;
        EXPECT_EQ(Read(escaped->GetLocation()), ReadRest(*escaped->GetStream())) << link;
    }
    const auto page = Open(Path("pound.zip") + "#zip:html%2Fe%20f.htm");
    ASSERT_TRUE(page);
    fs.ChangePathTo(page->GetLocation());
    qzString archive = Path("pound.zip");
    // ChangePathTo turns backslashes into slashes, so the expected text needs the same change.
    archive.Replace("\\", "/");
    EXPECT_STREQ(fs.GetPath(), archive + "#zip:html/");

    // The handler is called directly because its own refusal is under test: the part left of
    // "#zip:" is not a local file.
    EXPECT_EQ(qzZipFSHandler().OpenFile(fs, "ftp://host/a.zip#zip:x"), nullptr);
    EXPECT_EQ(log.Text(), "ZIP handler currently supports only local files!");
}

TEST_F(FileSystem, ZipDirectoriesAreListedOnce) {
    ZipWriter zip;
    // "html/img12" and "html\img21" have no entries of their own and can only be worked out from
    // the members below them. "img12" has two members and must still be listed once.
    for (const char* name : {"a.hhp", "html/", "html/img12/x", "html/img12/y",
                             "html\\img21\\deep\\x", "html/b.hhp", "c.txt"})
        zip.Add(name, "");
    folder.Write("b.zip", zip.Bytes());
    // A search covers one level only, so "html/b.hhp" is not given.
    EXPECT_EQ(Find("b.zip#zip:*.hhp", qzFIND_FILES), Strings{"b.zip#zip:a.hhp"});
    // A spec that ends in a slash asks for the folder itself, which is returned with a leading
    // slash.
    EXPECT_EQ(Find("b.zip#zip:html/", qzFIND_DIRS), Strings{"b.zip#zip:/html"});
    EXPECT_EQ(Find("b.zip#zip:html/*", qzFIND_ALL),
              (Strings{"b.zip#zip:html/img12", "b.zip#zip:html/img21", "b.zip#zip:html/b.hhp"}));
    EXPECT_STREQ(fs.FindNext(), "");
    // An archive that the finished searches still held open would normally make this removal fail
    // on Windows.
    EXPECT_TRUE(qzRemoveFile("b.zip"));
    EXPECT_EQ(Find("b.zip#zip:*", qzFIND_ALL), Strings{});
}

TEST_F(FileSystem, AFolderThatASearchGivesCanBeSearched) {
    ZipWriter zip;
    for (const char* name : {"html/a.htm", "html/img/b.gif", "top.htm"})
        zip.Add(name, name);
    folder.Write("b.zip", zip.Bytes());
    const Strings folders = Find("b.zip#zip:*", qzFIND_DIRS);
    ASSERT_EQ(folders, Strings{"b.zip#zip:/html"});
    const Strings inside = {"b.zip#zip:html/a.htm", "b.zip#zip:html/img"};
    EXPECT_EQ(Sorted(Find((folders[0] + "/*").c_str(), qzFIND_ALL)), inside);
    EXPECT_EQ(Sorted(Find("b.zip#zip:/html/", qzFIND_ALL)), Strings{"b.zip#zip:/html"});

    fs.ChangePathTo("b.zip#zip:/html", true);
    EXPECT_EQ(Sorted(Find("*", qzFIND_ALL)), inside);
    EXPECT_EQ(Read(inside[0].c_str()), "html/a.htm");
}

TEST_F(FileSystem, EveryZipMemberListedOpensItsOwnData) {
    // Python's zipfile will write two members with the same name, giving only a warning, which is
    // silenced here.
    const HostResult made = RunOnHost(Python("import zipfile, warnings\n"
                                             "warnings.simplefilter('ignore')\n"
                                             "with zipfile.ZipFile('b.zip', 'w') as z:\n"
                                             "    z.writestr('Read.me', 'first')\n"
                                             "    z.writestr('READ.ME', 'second')\n"
                                             "    z.writestr('html/Page.htm', 'third')\n"
                                             "    z.writestr('HTML/page.htm', 'fourth')\n"
                                             "    z.writestr('twice.txt', 'fifth')\n"
                                             "    z.writestr('twice.txt', 'sixth')\n"),
                                      folder.Path());
    ASSERT_EQ(made.status, 0) << made.errors;
    std::map<std::string, std::string> opened;
    for (const char* spec : {"b.zip#zip:*", "b.zip#zip:html/*", "b.zip#zip:HTML/*"}) {
        for (const std::string& location : Find(spec, qzFIND_FILES))
            EXPECT_TRUE(opened.emplace(location, Read(location.c_str())).second) << location;
    }
    const std::map<std::string, std::string> expected = {
        {"b.zip#zip:Read.me", "first"},       {"b.zip#zip:READ.ME", "second"},
        {"b.zip#zip:html/Page.htm", "third"}, {"b.zip#zip:HTML/page.htm", "fourth"},
        {"b.zip#zip:twice.txt", "fifth"},
    };
    EXPECT_EQ(opened, expected);
}

TEST_F(FileSystem, ZipMemberNamesInUtf8AreInTheCodePage) {
    const HostResult made = RunOnHost(
        Python("import zipfile\n"
               "with zipfile.ZipFile('b.zip', 'w') as z:\n"
               "    z.writestr('caf\\u00e9.htm', 'coffee')\n"
               "    z.writestr('\\u0418\\u043c\\u044f.htm', 'name')\n"
               "assert zipfile.ZipFile('b.zip').getinfo('caf\\u00e9.htm').flag_bits & 0x800"),
        folder.Path());
    ASSERT_EQ(made.status, 0) << made.errors;
    // Letters the code page lacks become its default character. Under 1252 the three Cyrillic
    // letters all turn into '?', and the member must still open under the name it is listed by.
    const auto inCodePage = [](const wchar_t* text) {
        char converted[64];
        ::WideCharToMultiByte(CP_ACP, 0, text, -1, converted, sizeof converted, nullptr, nullptr);
        return std::string(converted);
    };
    const Strings expected = {"b.zip#zip:" + inCodePage(L"caf\u00e9.htm"),
                              "b.zip#zip:" + inCodePage(L"\u0418\u043c\u044f.htm")};
    EXPECT_EQ(Find("b.zip#zip:*", qzFIND_FILES), expected);
    EXPECT_EQ(Read(expected[0].c_str()), "coffee");
    EXPECT_EQ(Read(expected[1].c_str()), "name");
    // Spelt in other case, as a link of another page may spell it.
    ASSERT_EQ(::GetACP(), 1252u);
    EXPECT_EQ(Read("b.zip#zip:CAF\xC9.HTM"), "coffee");
}

TEST_F(FileSystem, AZip64ArchiveBehindAProgramIsListed) {
    // The option -fz forces Zip64 records. The 12 bytes of "MZ a program" are then put in front
    // without adjusting the archive, so the offsets stored in it are 12 too small and the reader
    // has to make up for that. The last command confirms that unzip can read the result.
    const HostResult made = RunOnHost("printf 'packed' > member.txt\n"
                                      "zip -q -fz - member.txt > inner.zip\n"
                                      "printf 'MZ a program' | cat - inner.zip > sfx.exe\n"
                                      "unzip -p sfx.exe member.txt | grep -q packed",
                                      folder.Path());
    ASSERT_EQ(made.status, 0) << made.errors;
    EXPECT_EQ(Find("sfx.exe#zip:*", qzFIND_ALL), Strings{"sfx.exe#zip:member.txt"});
    EXPECT_EQ(Read("sfx.exe#zip:member.txt"), "packed");
}

TEST_F(FileSystem, ZipMembersThatNoLocationNamesAreNotListed) {
    // "a#file:evil.hhp" would open the local file, "ab:c.hhp" and "/c.hhp" the member "c.hhp";
    // a name past 255 characters is never found.
    ZipWriter zip;
    for (const char* name : {"a#file:evil.hhp", "ab:c.hhp", "/c.hhp", "d#x/y.hhp", "ok.hhp"})
        zip.Add(name, name);
    // This name comes to 304 characters with its extension.
    zip.Add(std::string(300, 'l') + ".hhp", "long");
    folder.Write("b.zip", zip.Bytes());
    EXPECT_EQ(Find("b.zip#zip:*.hhp", qzFIND_FILES), Strings{"b.zip#zip:ok.hhp"});
    // With folders included, "d#x" must not appear either, although a member lies below it.
    EXPECT_EQ(Find("b.zip#zip:*", qzFIND_ALL), Strings{"b.zip#zip:ok.hhp"});
}

TEST_F(FileSystem, ALinkOutOfAnArchiveOpensAFileBesideItWithoutAComplaint) {
    folder.Write("q.htm", "local");
    folder.Write("sub\\z.zip", ZipWriter().Add("i.htm", "i").Bytes());
    fs.ChangePathTo(Path("sub\\z.zip") + "#zip:i.htm");
    // This is the name of the test folder itself, so the link leaves the working folder and comes
    // straight back in. No member fits it under the archive's path, so it is then tried as written
    // from the working folder.
    const qzString leaf = qzFileName(Path("q.htm")).GetDirs().Last();
    EXPECT_EQ(Read("../" + leaf + "/q.htm"), "local") << fs.GetPath();
    EXPECT_EQ(log.Text(), "");
}

TEST_F(FileSystem, DevicesAreNoFiles) {
    // Windows finds these in every folder; a page that links to one must not wait on a console.
    for (const char* name : {"con", "NUL", "%43ON", "aux", "prn", "COM1", "lpt1", "CONIN$"}) {
        EXPECT_EQ(Read(name), "not found") << name;
        // Windows may take a device name with an extension for the device too, so "con.htm" must
        // be refused like "con".
        EXPECT_EQ(Read(qzString(name) + ".htm"), "not found") << name;
        // Here the device stands where the archive should be, and opening it to look for members
        // would be just as harmful as reading it.
        EXPECT_EQ(Read(Path(name) + "#zip:a.htm"), "not found") << name;
        EXPECT_EQ(Find((qzString(name) + "#zip:*").c_str(), qzFIND_ALL), Strings{}) << name;
    }
    EXPECT_EQ(log.Text(), "");
}
