/*
 * Checks the path string functions, and then the functions that touch the disk, against tables and
 * short scripts of expected results. The Disk tests write files through the fixture's folder and
 * then name them by relative paths, so they rely on that folder being the working directory.
 * Several failing calls are checked both by their return value and by the message left in the
 * fixture's log. Where order matters, as in a directory traversal, a recording visitor turns the
 * calls into a list of strings that can be compared whole.
 */
#include "fixtures.h"

#include <qz/win32.h>

#include <memory>

using namespace qz::test;

namespace {

using Rewrite = std::pair<const char*, const char*>;

/// Notes what it is shown, relative to a root, and answers with `answer` for one name.
struct Visitor : qzDirTraverser {
    Visitor(const char* specialName, qzTraverseResult specialAnswer)
        : name(specialName), answer(specialAnswer) {}

    qzTraverseResult OnFileFound(const qzString& path) override {
        // Recorded before the answer is chosen, so the special name itself is in the list even
        // when the answer is to stop or skip.
        seen.push_back(Str(path));
        return path == name ? answer : qzTRAVERSE_CONTINUE;
    }
    // Directories and files share one list, which keeps the order in which the two kinds are
    // mixed.
    qzTraverseResult OnDirFound(const qzString& path) override { return OnFileFound(path); }

    qzString name;
    qzTraverseResult answer;
    Strings seen;
};

} // namespace

TEST(Paths, Wildcards) {
    // The pattern "*ab*" on "aaab" needs a retry after a partial match: the first two letters each
    // start an "a" that no "b" follows, and the third succeeds. "a*?" needs at least one character
    // after the "a". A backslash makes the star literal, and brackets match nothing special here.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"*.txt", "a.txt", true}, {"*", ".profile", false}, {"*", "", false},
        {"", "", true},           {"a\\*", "a*", true},     {"a\\*", "ab", false},
        {"A*", "abc", false},     {"a*?", "abcd", true},    {"a*?", "a", false},
        {"*ab*", "aaab", true},   {"a\\", "a", false},      {"[a]", "a", false}};
    for (const auto& [pattern, text, matches] : cases)
        EXPECT_EQ(qzMatchWild(pattern, text), matches) << pattern << ' ' << text;
    // Passing false lets a star match a leading dot, which the default in the table refuses.
    EXPECT_TRUE(qzMatchWild("*", ".profile", false));
    EXPECT_TRUE(qzIsWild("[ab]"));
    // The star is escaped and the last backslash has nothing to escape, so no wildcard is left. A
    // bracket counts as one, although the matcher above does not treat it as a set.
    EXPECT_FALSE(qzIsWild("a\\*b\\"));
}

TEST(Paths, Pieces) {
    // "A:junk" yields "A:." and not "A:", so the result still names the current directory of that
    // drive once something is appended after a separator.
    for (const auto& [path, dir] :
         {Rewrite{"C:\\dir/file", "C:\\dir"}, {"A:junk", "A:."}, {"junk", ""}, {"", ""}})
        EXPECT_STREQ(qzPathOnly(path), dir);

    for (const auto& [path, name] : {Rewrite{"C:\\a\\b.c", "b.c"}, {"C:b", "b"}, {"a/", ""}}) {
        EXPECT_STREQ(qzFileNameFromPath(path), name);
        // The temporary string lives until the end of the full expression, so a result that points
        // into it is still valid during the comparison.
        EXPECT_STREQ(qzFileNameFromPath(std::string(path).data()), name);
    }

    for (const auto& [path, stripped] : {Rewrite{"a.b.c", "a.b"},
                                         {".profile", ".profile"},
                                         {"dir.x\\file", "dir.x\\file"},
                                         {"", ""}}) {
        qzString text(path);
        std::string buffer(path);
        // The string and the raw buffer are both changed in place and must agree. Only a dot in
        // the last component counts, and not one that begins it: "a.b.c" loses ".c", while
        // "dir.x\file" and ".profile" stay whole.
        qzStripExtension(text);
        qzStripExtension(buffer.data());
        EXPECT_STREQ(text, stripped);
        EXPECT_STREQ(buffer.c_str(), stripped);
    }

    qzString dir, name, ext;
    qzSplitPath("\\\\server\\share\\a.b", &dir, &name, &ext);
    EXPECT_STREQ(dir + '|' + name + '|' + ext, "\\\\server\\share|a|b");

    char slashes[] = "C:\\Dir\\A";
    // The conversion lowers the case as well, so converting back restores the separators but not
    // the capitals.
    qzDos2UnixFilename(slashes);
    EXPECT_STREQ(slashes, "c:/dir/a");
    qzUnix2DosFilename(slashes);
    EXPECT_STREQ(slashes, "c:\\dir\\a");
}

TEST(Paths, RealPath) {
    // A ".." cancels a directory only below a root: "C:\a\b\..\..\c" becomes "C:\c", but "ab\..\c"
    // stays. Server and share belong to the root, so with "//?/unc/srv/share/a/../../x" the first
    // ".." removes "a" and the second is kept.
    const Rewrite cases[] = {
        {"C:/a/b/../c", "C:\\a\\c"},
        {"C:\\a\\..", "C:\\"},
        {"\\a\\..", "\\"},
        {"ab\\..\\c", "ab\\..\\c"},
        {"xy\\.\\z", "xy\\z"},
        {"x\\.\\y", "x\\.\\y"},
        {"\\.\\x", "\\x"},
        {"..\\..\\..\\x", "..\\..\\..\\x"},
        {"C:\\a\\b\\..\\..\\c", "C:\\c"},
        {"C:\\a\\.\\.\\..\\b", "C:\\b"},
        {"C:\\a\\..b\\.c", "C:\\a\\..b\\.c"},
        {"//srv/share/a/../x", "\\\\srv\\share\\x"},
        {"\\\\srv\\share\\..\\x", "\\\\srv\\share\\..\\x"},
        {"\\\\srv\\.\\..\\x", "\\\\srv\\.\\..\\x"},
        {"\\\\?\\UNC\\srv\\share\\..\\..\\x", "\\\\?\\UNC\\srv\\share\\..\\..\\x"},
        {"//?/unc/srv/share/a/../../x", "\\\\?\\unc\\srv\\share\\..\\x"},
        {"", ""}};
    for (const auto& [path, expected] : cases)
        EXPECT_STREQ(qzRealPath(std::string(path).data()), expected);
}

TEST(Paths, ExpandAndContract) {
    const ScopedVariable home("HOME", "C:\\u\\");
    const ScopedVariable tools("TOOLS", "D:\\tools");
    // Blanks and line ends around the path are dropped, a mismatched or absent closing bracket is
    // tolerated, and an unknown variable is left as written. HOME ends in a separator, yet
    // "~\docs" gets only one.
    const Rewrite expansions[] = {{" ${TOOLS}\\x\n", "D:\\tools\\x"},
                                  {"$(TOOLS}/a/../x", "D:\\tools\\x"},
                                  {"${TOOLS", "D:\\tools"},
                                  {"$TOOLS\\x", "$TOOLS\\x"},
                                  {"${NOSUCH}\\x", "${NOSUCH}\\x"},
                                  {"~\\docs", "C:\\u\\docs"},
                                  {"~anyone", "C:\\u\\"},
                                  {"a~", "a~"}};
    for (const auto& [path, expected] : expansions) {
        char buffer[64];
        EXPECT_STREQ(qzExpandPath(buffer, path), expected);
    }

    EXPECT_STREQ(qzContractPath("D:/tools/x", "TOOLS"), "${TOOLS}\\x");
    EXPECT_STREQ(qzContractPath("C:\\u\\x", "", "me"), "~me\\x");
    EXPECT_STREQ(qzContractPath("C:\\users\\x"), "C:\\users\\x");
    EXPECT_EQ(qzContractPath(""), nullptr);
}

using Disk = InFolder;

TEST_F(Disk, ExistenceAndTheWorkingDirectory) {
    folder.Write("dir\\file", "");
    EXPECT_TRUE(qzPathExists("dir\\/"));
    EXPECT_TRUE(qzPathExists("C:\\"));
    EXPECT_FALSE(qzPathExists("dir\\file"));
    EXPECT_FALSE(qzFileExists("dir"));
    EXPECT_TRUE(qzFileExists(qzGetOSDirectory() + "\\win.ini"));
    // The caller owns the returned array, and the smart pointer releases it with delete[].
    EXPECT_STREQ(std::unique_ptr<char[]>(qzCopyAbsolutePath("dir/../x")).get(), Path("x"));

    // Four bytes, too few for the folder's path. The result is an empty string and not the old
    // text.
    char small[] = "old";
    EXPECT_STREQ(qzGetWorkingDirectory(small, sizeof small), "");
    EXPECT_TRUE(log.Contains("Failed to get the working directory"));
}

TEST_F(Disk, CopyRenameAndConcatenate) {
    folder.Write("a", "1\r\n");
    folder.Write("b", "2\n");
    // The last argument forbids replacing an existing target, and "b" exists.
    EXPECT_FALSE(qzCopyFile("a", "b", false));
    EXPECT_TRUE(log.Contains("Failed to copy the file 'a' to 'b'"));
    EXPECT_TRUE(qzCopyFile("a", "c"));
    // The target is also the first source, so it must be read before it is replaced. Afterwards
    // "a" holds "1\r\n2\n".
    EXPECT_TRUE(qzConcatFiles("a", "b", "a"));
    // A missing second source must leave the target as it was, which the content read from "c" at
    // the end confirms.
    EXPECT_FALSE(qzConcatFiles("b", "missing", "a"));
    EXPECT_TRUE(qzRenameFile("a", "c"));
    EXPECT_FALSE(qzRenameFile("missing", "c"));
    EXPECT_EQ(folder.Read("c"), "1\r\n2\n");
    EXPECT_EQ(List(), (Strings{"b", "c"}));
}

TEST_F(Disk, ARenameThatCannotFinishChangesNothing) {
    // A file that is open without sharing its deletion can be copied, but neither moved nor
    // removed.
    for (const char* held : {"a", "c"}) {
        SCOPED_TRACE(held);
        // Written again in each round, so that both rounds start from the same contents.
        folder.Write("a", "new");
        folder.Write("c", "old");
        const HANDLE handle =
            ::CreateFileA(held, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(qzRenameFile("a", "c"));
        ::CloseHandle(handle);

        EXPECT_EQ(folder.Read("a"), "new");
        EXPECT_EQ(folder.Read("c"), "old");
        // The exact listing also proves that no temporary copy is left behind.
        EXPECT_EQ(List(), (Strings{"a", "c"}));
        EXPECT_TRUE(log.Contains("can't remove file '" + std::string(held) + "'"));
    }
}

TEST_F(Disk, SearchingAlongPaths) {
    folder.Write("two\\f", "");
    folder.Write("three\\f", "");
    qzString found("unchanged");
    // A failed search must not touch the output string.
    EXPECT_FALSE(qzFindFileInPath(&found, "one;two", "g"));
    EXPECT_STREQ(found, "unchanged");
    // Empty entries are skipped and the first match wins, so "two" comes before "three". The
    // separators on both sides of the joint become one.
    EXPECT_TRUE(qzFindFileInPath(&found, ";one;;two/;three", "\\f"));
    EXPECT_STREQ(found, "two/f");

    const ScopedVariable places("PLACES", "one;;two/");
    qzPathList list;
    list.AddEnvList("PLACES");
    // "one" is already listed and case is ignored, so this adds nothing. With "two" and the
    // "three" added next, the count is 3.
    list.EnsureFileAccessible("ONE\\x");
    list.EnsureFileAccessible("three\\x");
    EXPECT_EQ(list.GetCount(), 3u);
    // The directory given does not exist, so only the last component is looked up along the list.
    EXPECT_STREQ(list.FindValidPath("Q:\\elsewhere\\f"), "two\\f");
    // A path that exists as given wins, although "two\f" comes earlier in the list.
    EXPECT_STREQ(list.FindValidPath("three/f"), "three\\f");
    EXPECT_STREQ(list.FindAbsoluteValidPath("f"), Path("two\\f"));
    EXPECT_STREQ(list.FindAbsoluteValidPath("g"), "");
}

TEST_F(Disk, Enumeration) {
    for (const char* name : {"a.txt", "b.dat", "hidden.txt", "sub\\x"})
        folder.Write(name, "");
    ASSERT_TRUE(::SetFileAttributesA("hidden.txt", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(List("*.txt", qzDIRFLAG_FILES), Strings{"a.txt"});
    EXPECT_EQ(List("*.txt", qzDIRFLAG_FILES | qzDIRFLAG_HIDDEN), (Strings{"a.txt", "hidden.txt"}));
    EXPECT_EQ(List("", qzDIRFLAG_DIRS | qzDIRFLAG_DOTS), (Strings{".", "..", "sub"}));
    EXPECT_EQ(List("*.xyz"), Strings{});
    EXPECT_FALSE(qzDir("sub").HasSubDirs());

    EXPECT_STREQ(qzFindFirstFile("*.txt"), ".\\a.txt");
    // The search state is kept between calls: this continues the search begun by the last
    // qzFindFirstFile, and goes on answering with an empty string after the end.
    EXPECT_STREQ(qzFindNextFile(), "");
    EXPECT_STREQ(qzFindNextFile(), "");
    EXPECT_STREQ(qzFindFirstFile(Path("*"), qzFIND_DIRS), Path("sub"));
    EXPECT_STREQ(qzFindNextFile(), "");
    EXPECT_EQ(log.Text(), "");

    qzDir missing;
    EXPECT_FALSE(missing.Open("no/such/"));
    // The name is kept, normalized, even though opening failed, while the message quotes the text
    // as it was passed.
    EXPECT_STREQ(missing.GetName(), "no\\such");
    EXPECT_FALSE(missing.HasFiles());
    EXPECT_TRUE(log.Contains("Can not enumerate files in directory 'no/such/'"));
}

TEST_F(Disk, TraversalIsDepthFirstAndStopsOneLoopOnly) {
    for (const char* name : {"r\\f.txt", "r\\a\\f.txt", "r\\a\\g.dat", "r\\b\\f.txt"})
        folder.Write(name, "");
    const auto walk = [](const char* name, qzTraverseResult answer) {
        Visitor visitor(name, answer);
        // The traversal runs before its result is appended, so the count of files is the last
        // entry.
        visitor.seen.push_back(std::to_string(qzDir("r").Traverse(visitor)));
        return visitor.seen;
    };
    // Stopping at "r\a" ends the loop over the subdirectories of "r", so "r\b" is not shown, but
    // the files of "r" still are.
    EXPECT_EQ(walk("r\\a", qzTRAVERSE_STOP), (Strings{"r\\a", "r\\f.txt", "1"}));
    EXPECT_EQ(walk("r\\a", qzTRAVERSE_SKIP),
              (Strings{"r\\a", "r\\b", "r\\b\\f.txt", "r\\f.txt", "2"}));
    // Stopping at a file ends the file loop of "r\a" only: "g.dat" is not shown and the walk goes
    // on with "r\b". The file that stopped it is not counted, hence 2.
    EXPECT_EQ(walk("r\\a\\f.txt", qzTRAVERSE_STOP),
              (Strings{"r\\a", "r\\a\\f.txt", "r\\b", "r\\b\\f.txt", "r\\f.txt", "2"}));

    qzArrayString files{"kept"};
    // Matches are appended after what the array holds, and the result counts the 3 new ones, not
    // the 4 entries.
    EXPECT_EQ(qzDir::GetAllFiles("r/", &files, "*.txt"), 3u);
    EXPECT_EQ(ToStrings(files), (Strings{"kept", "r\\a\\f.txt", "r\\b\\f.txt", "r\\f.txt"}));
    EXPECT_EQ(qzDir::GetAllFiles("r", nullptr), qzDir::INVALID_COUNT);
}

TEST_F(Disk, AListingOfADirectoryThatCannotBeListedSaysSo) {
    const auto messages = [this] {
        return std::count_if(log.Records().begin(), log.Records().end(), [](const auto& record) {
            return record.text.find("Can not enumerate files in directory") != std::string::npos;
        });
    };
    // Each set of flags must report the failure exactly once, which gives the 3 messages expected
    // below.
    for (const int flags : {int{qzDIRFLAG_DEFAULT}, int{qzDIRFLAG_FILES}, int{qzDIRFLAG_DIRS}}) {
        SCOPED_TRACE(flags);
        qzArrayString files{"kept"};
        EXPECT_EQ(qzDir::GetAllFiles("no\\such", &files, qzString(), flags), qzDir::INVALID_COUNT);
        EXPECT_EQ(ToStrings(files), Strings{"kept"});
    }
    EXPECT_EQ(messages(), 3);

    // An empty directory, or one without a matching file, is listed: it has none.
    ASSERT_TRUE(::CreateDirectoryA("empty", nullptr));
    qzArrayString files;
    EXPECT_EQ(qzDir::GetAllFiles("empty", &files, "*.txt"), 0u);
    EXPECT_EQ(qzDir::GetAllFiles("empty", &files), 0u);
    EXPECT_EQ(messages(), 3);
}
