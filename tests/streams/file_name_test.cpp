/*
 * Follows qzFileName from text to parts and back, through editing, normalizing and comparing, and
 * then onto the disk. The string tests mostly name a path format, so the rules of other systems
 * are checked on Windows too, and Describe flattens a name into one string for comparison. The
 * FileNames tests work in the fixture's folder with relative names, and cover long and short
 * paths, directories, temporary files and file times. Many of them also inspect the log, either
 * for an expected message or to show that success is silent.
 */
#include "fixtures.h"

#include <qz/streams/file.h>
#include <qz/streams/file_name.h>
#include <qz/system/date_time.h>

#include "support/host.h"

using namespace qz::test;

namespace {

constexpr qzPathFormat kDos = qzPATHFMT_DOS;
constexpr qzPathFormat kUnix = qzPATHFMT_UNIX;

/// "volume|dir,dir,|name|ext", followed by "|relative" for a relative name.
std::string Describe(const qzFileName& name) {
    qzString text = name.GetVolume() + '|';
    // Each directory carries its own comma, so a name without directories, "C||x|", differs from
    // one with a nameless directory, "C|,|x|".
    for (const qzString& dir : name.GetDirs())
        text << dir << ',';
    return Str(text << '|' << name.GetName() << '|' << name.GetExt()
                    << (name.IsRelative() ? "|relative" : ""));
}

} // namespace

TEST(FileName, SplitsAndWritesBack) {
    const struct {
        qzPathFormat format;
        const char* text;
        const char* parts;
        // A case that gives only three values expects its own text back; the others spell out how
        // the name is rewritten.
        const char* written = text;
    } cases[] = {{kDos, "C:\\dir\\file.txt", "C|dir,|file|txt"},
                 {kDos, "C:/a//b/", "C|a,b,||", "C:\\a\\b\\"},
                 {kDos, "C:x", "C||x||relative"},
                 {kDos, "\\x", "||x|"},
                 {kDos, "\\\\server\\share\\x.doc", "server|share,|x|doc"},
                 {kDos, "//server/share/x", "server|share,|x|", "\\\\server\\share\\x"},
                 {kDos, "\\\\?\\C:\\x.txt", "?|C:,|x|txt"},
                 {kDos, "\\\\.\\pipe\\p", ".|pipe,|p|"},
                 {kDos, "\\\\ab", "||ab||relative", "ab"},
                 {kDos, "u\\.profile", "|u,||profile|relative"},
                 {kDos, "a\\..", "|a,|..||relative"},
                 {kDos, "", "||||relative"},
                 {kUnix, "/usr/lib/libz.so.1", "|usr,lib,|libz.so|1"},
                 {kUnix, "/home/.profile", "|home,|.profile|"},
                 {kUnix, "dir.d/c:file", "|dir.d,|c:file||relative"},
                 {kUnix, "~/x", "|~,|x|"},
                 {kUnix, "~user/x", "|~user,|x|", "/~user/x"},
                 {qzPATHFMT_MAC, ":a::b:", "|a,..,b,|||relative"},
                 {qzPATHFMT_MAC, "disk:a:f.c", "|disk,a,|f|c"},
                 {qzPATHFMT_VMS, "DISK:[dir.sub]file.txt", "DISK|dir,sub,|file|txt"}};
    for (const auto& c : cases) {
        // One format serves for both splitting and writing. Under DOS rules ".profile" is all
        // extension, under Unix rules all name. After "\\?\" the volume is "?" and the drive
        // becomes the first directory. "\\ab" has no share, so it is read as a plain relative
        // name. In the Mac format a doubled colon means the parent directory.
        const qzFileName name(c.text, c.format);
        EXPECT_EQ(Describe(name), c.parts);
        EXPECT_STREQ(name.GetFullPath(c.format), c.written);
    }
}

TEST(FileName, IsBuiltFromPieces) {
    EXPECT_STREQ(qzFileName("", "f.txt").GetFullPath(), "f.txt");
    EXPECT_EQ(Describe(qzFileName::DirName("")), "||||relative");
    // Without a volume a DOS path is not absolute, yet the table above does not list "\x" as
    // relative either: the two tests are not opposites.
    EXPECT_FALSE(qzFileName("\\dir\\file").IsAbsolute());
    EXPECT_TRUE(qzFileName("/dir/file", kUnix).IsAbsolute(kUnix));

    // DirName makes "b" a directory and not a file name. The edits then give a.d,b,z, then
    // first,a.d,b,z, then first,a.d,mid,b,z, and removing index 3 takes out "b".
    qzFileName name = qzFileName::DirName("C:\\a.d\\b");
    name.AppendDir("z");
    name.PrependDir("first");
    name.InsertDir(2, "mid");
    name.RemoveDir(3);
    name.SetFullName("f.tar.gz");
    EXPECT_EQ(Describe(name), "C|first,a.d,mid,z,|f.tar|gz");
    // Without flags the volume and the final separator are left out, but the leading separator
    // stays because the path is rooted.
    EXPECT_STREQ(name.GetPath(0), "\\first\\a.d\\mid\\z");
    // The volume is asked for, but a Unix path has no place for it.
    EXPECT_STREQ(name.GetPath(qzGETPATH_VOLUME | qzGETPATH_SEPARATOR, kUnix), "/first/a.d/mid/z/");
}

TEST(FileName, Normalize) {
    const ScopedVariable home("HOME", "C:\\users\\me");
    const ScopedVariable variable("PLACE", "Here");
    // A rooted path takes only the volume of the base, so "\x\y" becomes "Q:\x\y", while "x\y"
    // takes its directory too. In "$PLACE\$PLACE" the directory is expanded and the file name is
    // not. The Unix cases keep their letter case, and lose the drive when HOME replaces the tilde.
    const struct {
        const char* text;
        int flags;
        const char* expected;
        qzPathFormat format = kDos;
    } cases[] = {{"a\\.\\b\\..\\c\\", qzNORMALIZE_DOTS, "a\\c\\"},
                 {"\\\\srv\\share\\a\\..\\b", qzNORMALIZE_DOTS, "\\\\srv\\share\\b"},
                 {"\\x\\y", qzNORMALIZE_ABSOLUTE, "Q:\\x\\y"},
                 {"x\\y", qzNORMALIZE_ABSOLUTE, "Q:\\cwd\\x\\y"},
                 {"..\\y", qzNORMALIZE_DEFAULT, "Q:\\y"},
                 {"$PLACE\\$PLACE", qzNORMALIZE_ENV_VARS, "Here\\$PLACE"},
                 {"A\\B.C", qzNORMALIZE_CASE, "a\\b.c"},
                 {"A/B.C", qzNORMALIZE_CASE, "A/B.C", kUnix},
                 {"~/x", qzNORMALIZE_DEFAULT, "/users/me/x", kUnix}};
    for (const auto& c : cases) {
        qzFileName name(c.text, c.format);
        EXPECT_TRUE(name.Normalize(c.flags, "Q:\\cwd", c.format));
        EXPECT_STREQ(name.GetFullPath(c.format), c.expected);
    }
    // Against a directory on a network share, the root is that of the share.
    for (const char* share : {"\\\\srv\\share", "\\\\?\\UNC\\srv\\share"})
        for (const char* text : {"\\x", "..\\x"}) {
            qzFileName name(text);
            EXPECT_TRUE(
                name.Normalize(qzNORMALIZE_DOTS | qzNORMALIZE_ABSOLUTE, qzString(share) + "\\cwd"));
            // Both texts end at the same place: "\x" ignores "cwd", and "..\x" climbs out of it.
            EXPECT_EQ(Str(name.GetFullPath()), Str(share) + "\\x");
        }

    // A network share, or the drive of a long path, is part of the root.
    for (const char* climbing : {"a\\..\\..\\..\\b", "\\\\srv\\share\\x\\..\\..\\y",
                                 "\\\\?\\C:\\..\\y", "\\\\?\\UNC\\srv\\share\\..\\..\\y"}) {
        // A new capture for each path, so that the comparison below proves exactly one message.
        const LogCapture log;
        qzFileName name(climbing);
        EXPECT_FALSE(name.Normalize(qzNORMALIZE_DEFAULT, "Q:\\cwd"));
        // A failed call leaves the name as it was. In the first path, one ".." cancels "a", the
        // next cancels "cwd" of the base, and the third would leave the root.
        EXPECT_STREQ(name.GetFullPath(), climbing);
        EXPECT_EQ(log.Text(), "The path '" + Str(climbing) + "' contains too many \"..\"!");
    }
}

TEST(FileName, MakeRelativeToAndSameAs) {
    const auto relative = [](const char* text, const char* base, qzPathFormat format) {
        // The name is split by the native rules; the format governs the base and the comparison.
        qzFileName name(text);
        return name.MakeRelativeTo(base, format) ? Str(name.GetFullPath()) : "failed";
    };
    // "a" is common without regard to case, so one ".." leaves "b" and the path goes down into
    // "c".
    EXPECT_EQ(relative("C:\\a\\c\\f.txt", "c:\\A\\b\\", kDos), "..\\c\\f.txt");
    // The base has no final separator, so its "b" counts as a file name and the paths are compared
    // from "C:\a".
    EXPECT_EQ(relative("C:\\a\\b\\f", "C:\\a\\b", kDos), "b\\f");
    // For equal directories the explicit DOS format gives ".\", while the native format gives an
    // empty path.
    EXPECT_EQ(relative("C:\\a\\b\\", "C:\\a\\b\\", kDos), ".\\");
    EXPECT_EQ(relative("C:\\a\\b\\", "C:\\a\\b\\", qzPATHFMT_NATIVE), "");
    EXPECT_EQ(relative("C:\\a\\f", "Q:\\a\\", kDos), "failed");
    // Server and share act as the volume: they are compared without case, and a different share
    // fails just as a different drive does.
    EXPECT_EQ(relative("\\\\srv\\share\\a\\f", "\\\\SRV\\Share\\b\\", kDos), "..\\a\\f");
    EXPECT_EQ(relative("\\\\srv\\share\\a\\f", "\\\\srv\\other\\", kDos), "failed");
    EXPECT_EQ(relative("\\\\?\\UNC\\srv\\share\\a\\f", "\\\\?\\unc\\SRV\\Share\\b\\", kDos),
              "..\\a\\f");
    EXPECT_EQ(relative("\\\\?\\UNC\\srv\\share\\a\\f", "\\\\?\\UNC\\srv\\other\\", kDos), "failed");

    EXPECT_TRUE(qzFileName("C:\\x\\..\\New.txt").SameAs(qzFileName("c:\\new.txt")));
    // Windows names files without regard to the case of any letter of the code page.
    ASSERT_EQ(::GetACP(), 1252u);
    EXPECT_TRUE(
        qzFileName("C:\\\xC9t\xE9\\\xDC.txt").SameAs(qzFileName("c:\\\xE9T\xC9\\\xFC.TXT")));
    EXPECT_EQ(relative("C:\\\xC9t\xE9\\f", "c:\\\xE9T\xC9\\", kDos), "f");
    // A relative name is resolved against the working directory before it is compared.
    EXPECT_TRUE(qzFileName("f").SameAs(qzFileName(qzGetCwd(), "f")));
    EXPECT_FALSE(qzFileName("/New", kUnix).SameAs(qzFileName("/new", kUnix), kUnix));
}

using FileNames = InFolder;

TEST_F(FileNames, LongAndShortPaths) {
    const qzString path = folder.Write("Long Directory\\Long Name.text", "").c_str();
    const qzString shortPath = qzFileName(path).GetShortPath();
    // On a volume that makes no short names both paths would be equal, and the rest would test
    // nothing.
    ASSERT_STRNE(shortPath, path);
    EXPECT_STREQ(qzFileName(shortPath).GetLongPath(), path);

    const qzString dir = qzPathOnly(path), shortDir = qzPathOnly(shortPath);
    // The existing part is lengthened and the rest is kept as written. The pattern "*.text" would
    // match the file if it were handed to a search, so it must not be replaced by the file's name.
    for (const char* rest : {"\\", "\\missing\\x", "\\*.text", "\\..\\missing"})
        EXPECT_STREQ(qzFileName(shortDir + rest).GetLongPath(), dir + rest);
    for (const char* missing : {"\\no\\such", "\\\\server\\share\\x", "Q:no\\such"}) {
        EXPECT_STREQ(qzFileName(missing).GetLongPath(), missing);
        EXPECT_STREQ(qzFileName(missing).GetShortPath(), missing);
    }
}

TEST_F(FileNames, MkdirWithParents) {
    ASSERT_TRUE(qzMkdir("cwd"));
    // Moving one level down separates the two kinds of path: "a/b" must appear below "cwd", and
    // the rooted path outside it.
    ASSERT_TRUE(qzFileName::DirName("cwd").SetCwd());
    // Dropping the two characters of the drive leaves a path that starts at the root of the
    // current drive.
    const qzString rooted = Path("x\\y").Mid(2);
    // Its parent "x" does not exist yet, and without the flag parents are not created.
    EXPECT_FALSE(qzFileName::Mkdir(rooted));
    EXPECT_TRUE(log.Contains("Directory '" + Str(rooted) + "' couldn't be created"));
    EXPECT_TRUE(qzFileName::Mkdir(rooted, qzDEFAULT_DIR_PERMISSIONS, qzMKDIR_PARENTS));
    EXPECT_TRUE(qzFileName::DirName("a/b").Mkdir(qzDEFAULT_DIR_PERMISSIONS, qzMKDIR_PARENTS));
    EXPECT_TRUE(PathExists(folder.Path("x\\y")));
    EXPECT_TRUE(PathExists(folder.Path("cwd\\a\\b")));
    // "a" still contains "b", and only an empty directory can be removed.
    EXPECT_FALSE(qzFileName::Rmdir("a"));
    EXPECT_TRUE(qzFileName::DirName("a\\b").Rmdir());
}

TEST_F(FileNames, TemporaryNames) {
    qzMkdir("out");
    qzFile file;
    // Only the first three letters of the name serve as a prefix, and the extension gives way to
    // ".tmp".
    const qzString first = qzFileName::CreateTempFileName("out/abcdef.ext", &file);
    // The file object is already open on the first name and must stay so: the text written below
    // has to arrive in the first file.
    const qzString second = qzFileName::CreateTempFileName("", &file);
    EXPECT_TRUE(first.Lower().Matches("out\\abc*.tmp")) << first.c_str();
    EXPECT_TRUE(file.Write("into the first"));
    EXPECT_EQ(ReadWholeFile(first.c_str()), "into the first");
    EXPECT_TRUE(qzIsAbsolutePath(second));
    EXPECT_TRUE(qzRemoveFile(second));

    qzFileName name("old");
    name.AssignTempFileName("missing\\abc");
    // After a failure the name is cleared; the earlier "old" must not pass for a result.
    EXPECT_FALSE(name.IsOk());
    EXPECT_TRUE(log.Contains("Failed to create a temporary file name"));
}

TEST_F(FileNames, TimesOfBothSeasonsReachTheDiskUnchanged) {
    const ScopedVariable zone("TZ", "EST5EDT");
    folder.Write("dir\\file", "");
    const qzFileName name("dir\\file");
    // One time falls in winter and one in summer, so a conversion that applied today's offset to
    // both would be wrong by an hour for one of them.
    for (const qzInt64 seconds : {1042632000, 1058270400}) {
        // The 250 milliseconds must survive GetTimes, whereas qzFileModificationTime returns whole
        // seconds.
        const qzDateTime time = qzDateTime::FromValue(seconds * 1000 + 250);
        qzDateTime read;
        EXPECT_TRUE(name.SetTimes(nullptr, &time, nullptr));
        EXPECT_TRUE(name.GetTimes(nullptr, &read, nullptr));
        EXPECT_EQ(read.GetValue(), time.GetValue());
        EXPECT_EQ(qzFileModificationTime("dir\\file"), seconds);
        // Reads the time by a separate route, because equal errors in setting and getting would
        // cancel out above.
        EXPECT_EQ(RunOnHost("stat -c %Y dir/file", folder.Path()).output,
                  std::to_string(seconds) + '\n');
    }

    const qzInt64 before = qzDateTime::Now().GetValue();
    EXPECT_TRUE(name.Touch());
    EXPECT_GE(qzFileModificationTime("dir\\file") * 1000, before);
    qzDateTime ofDirectory, byItsName;
    EXPECT_TRUE(qzFileName("dir\\").GetTimes(nullptr, &ofDirectory, nullptr));
    EXPECT_NEAR(ofDirectory.GetValue(), before, 600000);
    // A directory is often named as a file is, without a separator at the end.
    EXPECT_TRUE(qzFileName("dir").GetTimes(nullptr, &byItsName, nullptr));
    EXPECT_EQ(byItsName.GetValue(), ofDirectory.GetValue());
    EXPECT_EQ(log.Text(), "");
}

TEST_F(FileNames, TimesOfAFileInUseCanBeReadAndSet) {
    folder.Write("ours", "");
    folder.Write("theirs", "");
    const qzFile ours(Path("ours"), qzFile::OPEN_READ_WRITE);
    ASSERT_TRUE(ours.IsOpened());
    // Another program may share nothing at all.
    const HANDLE theirs = ::CreateFileA(Path("theirs"), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(theirs, INVALID_HANDLE_VALUE);

    const qzDateTime time = qzDateTime::FromValue(qzInt64{1058270400} * 1000);
    for (const char* held : {"ours", "theirs"}) {
        const qzFileName name(held);
        qzDateTime read;
        // With a share mode of zero, Windows refuses any further open that asks for the data, but
        // still grants access to the attributes, which is enough for times.
        EXPECT_TRUE(name.SetTimes(nullptr, &time, nullptr)) << held;
        EXPECT_TRUE(name.GetTimes(nullptr, &read, nullptr)) << held;
        EXPECT_EQ(read.GetValue(), time.GetValue()) << held;
        EXPECT_TRUE(name.Touch()) << held;
        EXPECT_TRUE(name.GetTimes(nullptr, &read, nullptr)) << held;
        // The time set before lies in the past, so a later value shows that Touch really changed
        // it.
        EXPECT_GT(read.GetValue(), time.GetValue()) << held;
    }
    EXPECT_EQ(log.Text(), "");
    ::CloseHandle(theirs);
}

TEST_F(FileNames, TimeFailures) {
    // Both messages name the error that happened, even where the log target calls Windows.
    struct WindowsLog : LogCapture {
        void DoLog(qzLogLevel level, const char* text, long time) override {
            // The message is recorded first, and then the thread's last error is overwritten. A
            // second message that asked Windows again would report access denied, so the code must
            // save the error before it logs.
            LogCapture::DoLog(level, text, time);
            ::SetLastError(ERROR_ACCESS_DENIED);
        }
    } log;
    const std::string missing = " (error " + std::to_string(ERROR_FILE_NOT_FOUND) + ": ";
    EXPECT_FALSE(qzFileName("missing").Touch());
    // One message comes from opening the file and one from the operation that needed it.
    EXPECT_EQ(log.Records().size(), 2u) << log.Text();
    for (const auto& record : log.Records())
        EXPECT_NE(record.text.find(missing), std::string::npos) << record.text;
    EXPECT_TRUE(log.Contains("Failed to open 'missing' for writing" + missing));
    EXPECT_TRUE(log.Contains("Failed to modify file times for '"));
    // Cleared so that the loop below sees the messages of GetTimes alone.
    log.Clear();
    // No time is requested, but the file must still be opened, so its absence is reported.
    EXPECT_FALSE(qzFileName("missing").GetTimes(nullptr, nullptr, nullptr));
    EXPECT_TRUE(log.Contains("Failed to open 'missing' for reading" + missing));
    EXPECT_TRUE(log.Contains("Failed to retrieve file times for '"));
    for (const auto& record : log.Records())
        EXPECT_NE(record.text.find(missing), std::string::npos) << record.text;
    EXPECT_EQ(qzFileModificationTime("missing"), -1);
    // The times of a directory can be read, as an earlier test does, but touching one fails.
    EXPECT_FALSE(qzFileName::DirName(Path("")).Touch());

    folder.Write("file", "");
    const qzDateTime invalid;
    // The file exists, so the refusal is due to the invalid time alone.
    EXPECT_FALSE(qzFileName("file").SetTimes(nullptr, &invalid, nullptr));
}
