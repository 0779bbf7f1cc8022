#include "fixtures.h"

#include <qz/streams/file_stream.h>
#include <qz/streams/text_file.h>

#include "support/import_hook.h"

#include <climits>
#include <functional>

using namespace qz::test;

namespace {

bool WriteAndSync(qzOutputStream&& stream, const std::string& bytes) {
    stream.Write(bytes.data(), bytes.size()).Sync();
    return stream.IsStreamOk();
}

template <typename Stream>
void ExpectUpdatesInPlace(const TempFolder& folder) {
    folder.Write("data", "0123456789");
    {
        Stream stream("data");
        EXPECT_EQ(stream.GetC(), '0');
        stream.Write("ab", 2);
        EXPECT_EQ(stream.GetC(), '3');

        // A byte that was only looked at has not been passed.
        EXPECT_EQ(stream.Peek(), '4');
        EXPECT_EQ(stream.TellO(), 4);
        stream.PutC('c');
        EXPECT_EQ(stream.Peek(), '5');
        EXPECT_EQ(stream.SeekO(2, qzSEEK_FROM_CURRENT), 7);
        EXPECT_EQ(stream.GetC(), '7');
        EXPECT_TRUE(stream.IsStreamOk());
    }
    EXPECT_EQ(folder.Read("data"), "0ab3c56789");

    const HANDLE writersKeptOut =
        ::CreateFileA("data", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    Stream readOnly("data");
    ::CloseHandle(writersKeptOut);
    EXPECT_EQ(readOnly.GetC(), '0');
    EXPECT_EQ(readOnly.Write("x", 1).GetStreamError(), qzSTREAM_WRITE_FAILED);
    EXPECT_FALSE(Stream("missing").IsStreamOk());
    EXPECT_FALSE(PathExists("missing"));
}

} // namespace

using Files = InFolder;

TEST_F(Files, OpenModes) {
    const struct {
        qzFile::OpenMode mode;
        const char* existingBecomes;
        bool opensExisting;
        bool creates;
    } cases[] = {{qzFile::OPEN_READ, "old", true, false},
                 {qzFile::OPEN_WRITE, "\n", true, true},
                 {qzFile::OPEN_READ_WRITE, "\nld", true, false},
                 {qzFile::OPEN_APPEND, "old\n", true, true},
                 {qzFile::OPEN_WRITE_EXCL, "old", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        folder.Write("existing", "old");
        qzFile file;
        EXPECT_EQ(file.Open("existing", c.mode), c.opensExisting);
        file.Write("\n");
        EXPECT_EQ(file.Error(), c.mode == qzFile::OPEN_READ);
        EXPECT_TRUE(file.Close());
        EXPECT_EQ(folder.Read("existing"), c.existingBecomes);
        EXPECT_EQ(qzFile("new", c.mode).IsOpened(), c.creates);
        EXPECT_EQ(qzRemoveFile("new"), c.creates);
    }
}

TEST_F(Files, AFailedOpenKeepsTheOpenFile) {
    folder.Write("data", "abc");
    qzFile file("data");
    EXPECT_FALSE(file.Open("missing"));
    EXPECT_TRUE(log.Contains("can't open file 'missing'"));
    EXPECT_FALSE(file.Create("data"));
    EXPECT_TRUE(log.Contains("can't create file 'data'"));

    char bytes[8];
    EXPECT_EQ(file.Seek(1), 1);
    EXPECT_EQ(file.Length(), 3);
    EXPECT_FALSE(file.Eof());
    EXPECT_EQ(file.Read(bytes, sizeof bytes), 2);
    EXPECT_TRUE(file.Eof());
    EXPECT_TRUE(qzFile::Access("data", qzFile::OPEN_READ_WRITE));
    EXPECT_FALSE(qzFile::Access("missing", qzFile::OPEN_READ));
}

TEST_F(Files, OffsetsBeyondTwoGibibytesFail) {
    qzFile file("big", qzFile::OPEN_WRITE);
    EXPECT_EQ(file.Seek(LONG_MAX), LONG_MAX);
    EXPECT_EQ(file.Seek(1, qzSEEK_FROM_CURRENT), qzBAD_OFFSET);
    EXPECT_EQ(file.Tell(), LONG_MAX);
    EXPECT_TRUE(log.Contains("can't seek on file descriptor"));

    qzFFile stdio("big", "rb");
    EXPECT_TRUE(stdio.Seek(LONG_MAX));
    EXPECT_FALSE(stdio.Seek(1, qzSEEK_FROM_CURRENT));
    EXPECT_EQ(stdio.Tell(), LONG_MAX);
}

TEST_F(Files, ReadAllKeepsZeroBytes) {
    for (const std::string& bytes : {std::string(), RandomBytes(9000, 4)}) {
        folder.Write("data", bytes);
        qzString text("old");
        EXPECT_TRUE(qzFFile("data", "rb").ReadAll(&text));
        EXPECT_EQ(Str(text), bytes);
    }
    qzString text;
    EXPECT_FALSE(qzFFile().ReadAll(&text));
    EXPECT_FALSE(qzFFile("data", "wb").ReadAll(&text));
}

TEST_F(Files, StreamsReportFilesThatCannotBeUsed) {
    EXPECT_EQ(qzFileInputStream("missing").GetStreamError(), qzSTREAM_READ_FAILED);
    EXPECT_EQ(qzFFileInputStream("missing").GetStreamError(), qzSTREAM_READ_FAILED);
    EXPECT_TRUE(qzFileInputStream("missing").Eof());
    EXPECT_TRUE(qzFFileInputStream("missing").Eof());
    EXPECT_FALSE(WriteAndSync(qzFileOutputStream("no\\dir"), "x"));
    EXPECT_FALSE(WriteAndSync(qzFFileOutputStream("no\\dir"), "x"));
    EXPECT_FALSE(WriteAndSync(qzFileOutputStream(), "x"));

    char c;
    qzFile file("a", qzFile::OPEN_WRITE);
    qzFFile stdio("b", "wb");
    EXPECT_EQ(qzFileInputStream(file).Read(&c, 1).GetStreamError(), qzSTREAM_READ_FAILED);
    EXPECT_EQ(qzFFileInputStream(stdio).Read(&c, 1).GetStreamError(), qzSTREAM_READ_FAILED);
    EXPECT_TRUE(file.Write("still open"));
}

TEST_F(Files, CombinedStreamsReadAndWrite) {
    ExpectUpdatesInPlace<qzFileStream>(folder);
    ExpectUpdatesInPlace<qzFFileStream>(folder);
}

TEST_F(Files, TempFileReplacesItsTargetOnlyOnCommit) {
    folder.Write("target", "old");
    qzTempFile("target").Write("dropped");
    EXPECT_EQ(List(), Strings{"target"});

    qzTempFile file("target");
    file.Write("new");
    EXPECT_EQ(folder.Read("target"), "old");
    const ScopedWorkingDirectory elsewhere("C:\\");
    EXPECT_TRUE(file.Commit());
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(folder.Read("target"), "new");
    EXPECT_EQ(List(), Strings{"target"});
    EXPECT_EQ(log.Text(), "");
}

TEST_F(Files, TempFileKeepsATargetThatCannotBeReplaced) {
    folder.Write("target", "old");
    qzTempFile file("target");
    file.Write("new");
    {
        const qzFile reader("target");
        EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(folder.Read("target"), "old");
    EXPECT_TRUE(file.Commit());
    EXPECT_EQ(folder.Read("target"), "new");
}

TEST_F(Files, OnAFullDiskEverySaveFailsAndTheOldFileSurvives) {
    const std::string line(5000, 'x');
    folder.Write("part", line);
    const std::pair<const char*, std::function<bool()>> saves[] = {
        {"temporary file",
         [&] {
             qzTempFile file("target");
             file.Write(line.c_str());
             file.Write(line.c_str());
             return file.Commit();
         }},
        {"text file",
         [&] {
             qzTextFile file("target");
             file.AppendLine(line.c_str(), qzLINE_END_NONE);
             file.AppendLine(line.c_str(), qzLINE_END_NONE);
             return file.Write();
         }},
        {"concatenation", [] { return qzConcatFiles("part", "part", "target"); }}};

    for (const auto& [name, save] : saves) {
        for (const DWORD room : {0, 1, 5000, 9999, 10000}) {
            folder.Write("target", "old");
            const FullDisk disk(room);
            EXPECT_EQ(save(), room == 10000) << name << ' ' << room;
            EXPECT_EQ(folder.Read("target"), room == 10000 ? line + line : "old") << name;
            EXPECT_EQ(List(), (Strings{"part", "target"})) << name;
        }
    }
}

TEST_F(Files, OnAFullDiskEveryStreamFails) {
    const std::string bytes(600, 'x');
    const auto throughBuffer = [&](qzOutputStream&& parent) {
        return WriteAndSync(qzBufferedOutputStream(parent), bytes);
    };
    // Turning from writing to reading pushes out what the run time holds back.
    const auto thenRead = [&](auto&& stream) {
        stream.Write(bytes.data(), bytes.size());
        stream.GetC();
        stream.Sync();
        return stream.IsStreamOk();
    };
    folder.Write("existing", std::string(1000, 'y'));
    const std::function<bool()> saves[] = {
        [&] { return WriteAndSync(qzFileOutputStream("out"), bytes); },
        [&] { return WriteAndSync(qzFFileOutputStream("out"), bytes); },
        [&] { return throughBuffer(qzFileOutputStream("out")); },
        [&] { return throughBuffer(qzFFileOutputStream("out")); },
        [&] {
            qzFFile file("out", "wb");
            return file.Write(bytes.c_str()) && file.Close();
        },
        [&] { return thenRead(qzFileStream("existing")); },
        [&] { return thenRead(qzFFileStream("existing")); },
        // Asking for the size or moving pushes them out as well.
        [&] {
            qzFFileOutputStream stream("out");
            stream.Write(bytes.data(), bytes.size());
            stream.GetSize();
            stream.Sync();
            return stream.IsStreamOk();
        },
        [&] {
            qzFFile file("out", "wb");
            file.Write(bytes.c_str());
            file.Seek(0);
            return file.Flush();
        }};
    for (const auto& save : saves) {
        for (const DWORD room : {0, 599, 600}) {
            const FullDisk disk(room);
            EXPECT_EQ(save(), room == 600) << &save - saves << ' ' << room;
        }
    }
}

TEST_F(Files, TextFileKeepsEachLineEnd) {
    // The CR LF straddles two blocks of the reader.
    const std::string first(4095, 'a');
    const std::string text = first + "\r\nb\nc\r\rd";
    const ScopedVariable variable("NAME", "other");
    folder.Write("$NAME\\text", text);

    qzTextFile file("$NAME\\text");
    EXPECT_FALSE(file.Create());
    ASSERT_TRUE(file.Open());
    std::vector<std::pair<std::string, qzTextFileType>> lines;
    for (unsigned i = 0; i < file.LineCount(); ++i)
        lines.emplace_back(Str(file.GetLineAt(i)), file.GetLineEndAt(i));
    EXPECT_EQ(lines, (decltype(lines){{first, qzLINE_END_DOS},
                                      {"b", qzLINE_END_UNIX},
                                      {"c", qzLINE_END_MAC},
                                      {"", qzLINE_END_MAC},
                                      {"d", qzLINE_END_NONE}}));
    EXPECT_TRUE(file.Write());
    EXPECT_EQ(folder.Read("$NAME\\text"), text);

    file.RemoveLineAt(0);
    file.InsertLineAt("new", 1);
    EXPECT_TRUE(file.Write(qzLINE_END_UNIX));
    EXPECT_EQ(folder.Read("$NAME\\text"), "b\nnew\nc\n\nd\n");
}

// The mark that an editor puts in front of a file in UTF-8 is no part of its first line, and the
// file keeps it when written again, also when all its lines are gone.
TEST_F(Files, TextFileKeepsAByteOrderMarkOutOfItsLines) {
    folder.Write("marked", "\xEF\xBB\xBF"
                           "first\r\nsecond\r\n");
    qzTextFile file("marked");
    ASSERT_TRUE(file.Open());
    ASSERT_EQ(file.LineCount(), 2u);
    EXPECT_EQ(Str(file.GetLineAt(0)), "first");
    file.InsertLineAt("zeroth", 0);
    EXPECT_TRUE(file.Write());
    EXPECT_EQ(folder.Read("marked"), "\xEF\xBB\xBF"
                                     "zeroth\r\nfirst\r\nsecond\r\n");
    file.ClearLines();
    EXPECT_TRUE(file.Write());
    EXPECT_EQ(folder.Read("marked"), "\xEF\xBB\xBF");
    // The mark was the file's: a new file made with the same object has none.
    EXPECT_TRUE(file.Close());
    ASSERT_TRUE(file.Create("made"));
    file.AppendLine("new");
    EXPECT_TRUE(file.Write());
    EXPECT_EQ(folder.Read("made"), "new\r\n");

    folder.Write("plain", "first\r\n");
    qzTextFile plain("plain");
    ASSERT_TRUE(plain.Open());
    EXPECT_TRUE(plain.Write());
    EXPECT_EQ(folder.Read("plain"), "first\r\n");
}

TEST_F(Files, TextFileFailures) {
    qzTextFile file("no\\dir");
    EXPECT_FALSE(file.Open());
    EXPECT_FALSE(file.Write());
    EXPECT_TRUE(log.Contains("can't write buffer 'no\\dir' to disk."));
    EXPECT_TRUE(file.Create("empty"));
    EXPECT_TRUE(file.Open());
    EXPECT_EQ(file.LineCount(), 0u);
}

TEST_F(Files, LineEndIsGuessedFromTheFirstThird) {
    const auto guess = [](std::string_view kinds) {
        qzTextFile file("name");
        for (const char kind : kinds)
            file.AppendLine("", qzTextFileType(std::string_view("-udm").find(kind)));
        return file.GuessType();
    };
    EXPECT_EQ(guess("uuuuuuuu"), qzLINE_END_DOS);
    EXPECT_EQ(guess("uummmmmmm"), qzLINE_END_UNIX);
    EXPECT_EQ(guess("mdmuuuuuu"), qzLINE_END_MAC);
    EXPECT_EQ(guess("um-uuuuuu"), qzLINE_END_DOS);
    EXPECT_EQ(log.Text(), "");
    EXPECT_EQ(guess("---uuuuuu"), qzLINE_END_DOS);
    EXPECT_EQ(log.Text(), "'name' is probably a binary buffer.");
}

TEST(TextBuffer, Translate) {
    EXPECT_STREQ(qzTextBuffer::Translate("a\rb\nc\r\nd\n\r", qzLINE_END_UNIX), "a\nb\nc\nd\n\n");
    EXPECT_STREQ(qzTextBuffer::Translate("\r\r\nx"), "\r\n\r\nx");
    EXPECT_STREQ(qzTextBuffer::Translate("a\r\n", qzLINE_END_NONE), "a\r\n");
}
