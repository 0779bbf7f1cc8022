/*
 * Checks the zlib and zip streams against data from Python, from Info-ZIP and from ZipWriter, both
 * intact and damaged. Most tests put an archive into the test folder, open a member by name, drain
 * it and compare the bytes together with the stream's final error. That error matters as much as
 * the bytes: qzSTREAM_AT_END means that the data was complete, qzSTREAM_READ_FAILED that it was
 * not. Messages are collected by a LogCapture, which has to exist before the stream that may write
 * one. The last tests compare reading from parents that can seek with reading from parents that
 * cannot.
 */
#include "fixtures.h"

#include <qz/streams/file_system.h>
#include <qz/streams/zip_fs.h>
#include <qz/streams/zip_stream.h>
#include <qz/streams/zlib_stream.h>

#include "support/host.h"
#include "support/log_capture.h"
#include "support/zip_writer.h"

#include <optional>

using namespace qz::test;

namespace {

// Bytes and final error belong together: damaged data may yield correct bytes first and show its
// fault only in the error.
struct Outcome {
    std::string bytes;
    qzStreamError error;
};

// Takes an rvalue so that a test can drain a stream in the expression that creates it. The error
// is asked for after reading, when it tells how the data ended.
Outcome Drain(qzInputStream&& stream, unsigned pieceSize = 1000) {
    std::string bytes = ReadRest(stream, pieceSize);
    return {bytes, stream.GetStreamError()};
}

Outcome Inflate(const std::string& compressed, unsigned pieceSize = 1000) {
    ForwardSource source(compressed);
    return Drain(qzZlibInputStream(source), pieceSize);
}

class Compression : public InFolder {
protected:
    // Runs in the test folder, so programs can use bare file names. The ASSERT leaves only this
    // function, and a test whose program failed goes on with the files it has.
    void RunPython(const std::string& program) {
        const HostResult result = RunOnHost(Python(program), folder.Path());
        ASSERT_EQ(result.status, 0) << result.errors;
    }

    // 90000 bytes in all: a varied part followed by a long run of one letter that compresses to
    // very little, so a small input can expand into a lot of output.
    const std::string plain = RandomBytes(20000, 16) + std::string(70000, 'x');
};

} // namespace

TEST_F(Compression, ZlibDataGoesBothWaysWithPython) {
    for (const int level : {qzZLIB_DEFAULT_LEVEL, qzZLIB_NO_COMPRESSION, qzZLIB_BEST_COMPRESSION}) {
        LimitedSink sink;
        {
            // The inner block ends the stream before its bytes are stored, since the destructor
            // writes what is needed to complete the data.
            qzZlibOutputStream stream(sink, level);
            stream.Write(plain.data(), 5000).Sync();
            // After Sync() everything written so far must be readable, although the stream is
            // still open and its data has no end yet.
            EXPECT_EQ(Inflate(sink.bytes).bytes, plain.substr(0, 5000));
            const size_t synced = sink.bytes.size();
            stream.Sync();
            // A second Sync() with nothing written in between must add no bytes.
            EXPECT_EQ(sink.bytes.size(), synced);
            EXPECT_TRUE(stream.Write(plain.data() + 5000, plain.size() - 5000).IsStreamOk());
        }
        folder.Write("ours", sink.bytes);
        RunPython("import zlib\n"
                  "plain = zlib.decompress(open('ours', 'rb').read())\n"
                  "open('theirs', 'wb').write(zlib.compress(plain))");
        // One byte at a time and everything at once, 100000 being more than the 90000 plain bytes.
        // The bytes appended to the data must neither appear in the output nor turn its end into
        // an error.
        for (const unsigned pieceSize : {1, 100000}) {
            const Outcome outcome = Inflate(folder.Read("theirs") + "trailing bytes", pieceSize);
            EXPECT_TRUE(outcome.bytes == plain) << level << ' ' << pieceSize;
            EXPECT_EQ(outcome.error, qzSTREAM_AT_END);
        }
    }
}

TEST_F(Compression, ZlibInputPeeksAtPlainBytesAndPassesOnFailures) {
    const std::string compressed = ZipWriter::Deflate("z");
    ForwardSource source(compressed);
    qzZlibInputStream stream(source);
    // Peeking before any read has to inflate a byte and still leave it for ReadRest().
    EXPECT_EQ(stream.Peek(), 'z');
    EXPECT_EQ(ReadRest(stream), "z");
    EXPECT_TRUE(stream.Eof());

    // An input without a single byte counts as an end, not as damage. A parent that fails must not
    // be mistaken for that, so its own error is passed on.
    EXPECT_EQ(Inflate("").error, qzSTREAM_AT_END);
    ForwardSource broken("", qzSTREAM_READ_FAILED);
    EXPECT_EQ(Drain(qzZlibInputStream(broken)).error, qzSTREAM_READ_FAILED);
}

TEST_F(Compression, DamagedZlibDataNeverEndsCleanly) {
    const std::string text = plain.substr(0, 300);
    const std::string compressed = ZipWriter::Deflate(text);
    // Starts at 1 because cutting at 0 leaves the empty input, which ends normally. Every other
    // cut has to fail even where all the text was already inflated, since the checksum at the end
    // is then incomplete. The second check inverts all bits of one byte and leaves the length
    // alone.
    for (size_t i = 1; i < compressed.size(); ++i) {
        EXPECT_EQ(Inflate(compressed.substr(0, i)).error, qzSTREAM_READ_FAILED) << i;
        std::string flipped = compressed;
        flipped[i] ^= 0xFF;
        EXPECT_EQ(Inflate(flipped).error, qzSTREAM_READ_FAILED) << i;
    }
}

TEST_F(Compression, ZlibOutputReportsAFailingParent) {
    // Room for nothing, for one byte and for larger parts of the output, so that the parent fails
    // at different points of the writing.
    for (const size_t room : {0, 1, 1024, 9000}) {
        LimitedSink sink(room);
        qzZlibOutputStream stream(sink);
        stream.Write(plain.data(), plain.size()).Sync();
        EXPECT_EQ(stream.GetStreamError(), qzSTREAM_WRITE_FAILED) << room;
        // Even with room again the stream must stay failed and take no byte, since the data that
        // was lost would leave a gap in the output.
        sink.room = plain.size();
        EXPECT_EQ(stream.Write("x", 1).LastWrite(), 0u);
    }
    LimitedSink sink;
    // zlib knows the levels -1 to 9, so with 42 the stream is unusable from the first write.
    EXPECT_FALSE(qzZlibOutputStream(sink, 42).Write("x", 1).IsStreamOk());
}

TEST_F(Compression, MembersOfPythonsArchivesReadBack) {
    folder.Write("plain", plain);
    RunPython("from zipfile import *\n"
              "with ZipFile('a.zip', 'w') as z:\n"
              "    z.write('plain', 'dir/packed.txt', ZIP_DEFLATED)\n"
              "    z.write('plain', 'Dir' + chr(92) + 'Stored.txt', ZIP_STORED)\n"
              "    z.writestr('empty', '')\n"
              "    z.writestr('n' * 256, 'long name')\n"
              "    z.writestr('bzip2', 'unknown method', ZIP_BZIP2)\n"
              "    z.writestr('secret', 'encrypted')\n"
              "    z.getinfo('secret').flag_bits |= 1");
    // Neither the case of a name nor the kind of slash has to match. The second member was stored
    // with a backslash, chr(92) in the program, and is asked for with a forward slash.
    for (const char* member : {"DIR\\PACKED.TXT", "dir/stored.txt"}) {
        const Outcome outcome = Drain(qzZipInputStream("a.zip", member));
        EXPECT_TRUE(outcome.bytes == plain) << member;
        EXPECT_EQ(outcome.error, qzSTREAM_AT_END);
    }
    EXPECT_EQ(Drain(qzZipInputStream("a.zip", "empty")).error, qzSTREAM_AT_END);

    // Only the first name is absent. The others are in the archive but cannot be read: one for its
    // method, one for the encryption bit set in its flags, and one for its name of 256 characters.
    // Each fails on opening, so no wrong bytes are given out.
    for (const std::string& member : Strings{"missing", "bzip2", "secret", std::string(256, 'n')}) {
        qzZipInputStream stream("a.zip", member.c_str());
        EXPECT_EQ(stream.GetStreamError(), qzSTREAM_READ_FAILED) << member;
        EXPECT_TRUE(stream.Eof());
        EXPECT_EQ(ReadRest(stream), "");
    }
    EXPECT_FALSE(qzZipInputStream("missing.zip", "empty").IsStreamOk());
}

// A member that the library cannot inflate fails to open, with a message that names its method,
// through the member stream and through the file system alike; nothing is read as 0 bytes.
TEST_F(Compression, AMemberCompressedInAnUnknownWaySaysSo) {
    // Python cannot write Deflate64, so the program deflates d.txt and then changes its method
    // from 8 to 9. The number stands in two places, 8 bytes into the local header and 10 bytes
    // into the directory entry, and both are changed so that they agree. The other members use
    // different methods and are left alone.
    RunPython("import zipfile, struct\n"
              "with zipfile.ZipFile('a.zip', 'w') as z:\n"
              "    z.writestr('b.txt', 'bzip2', zipfile.ZIP_BZIP2)\n"
              "    z.writestr('l.txt', 'lzma', zipfile.ZIP_LZMA)\n"
              "    z.writestr('d.txt', 'deflate64', zipfile.ZIP_DEFLATED)\n"
              "    z.writestr('s.txt', 'stored', zipfile.ZIP_STORED)\n"
              "data = bytearray(open('a.zip', 'rb').read())\n"
              "for signature, at in ((b'PK\\3\\4', 8), (b'PK\\1\\2', 10)):\n"
              "    start = 0\n"
              "    while (start := data.find(signature, start)) >= 0:\n"
              "        if struct.unpack_from('<H', data, start + at)[0] == 8:\n"
              "            struct.pack_into('<H', data, start + at, 9)\n"
              "        start += 4\n"
              "open('a.zip', 'wb').write(data)");
    const std::pair<const char*, const char*> members[] = {
        {"b.txt", "BZip2"}, {"l.txt", "LZMA"}, {"d.txt", "Deflate64"}};
    const std::string archive = folder.Path("a.zip");
    for (const auto& [member, method] : members) {
        SCOPED_TRACE(member);
        // The whole message is compared, so it has to name the member, the archive by its full
        // path and the method.
        const std::string expected = std::string("Cannot read '") + member + "' in '" + archive +
                                     "': it is compressed with " + method +
                                     ", which is not supported.";
        LogCapture log;
        qzZipInputStream stream(archive.c_str(), member);
        EXPECT_EQ(stream.GetStreamError(), qzSTREAM_READ_FAILED);
        EXPECT_EQ(ReadRest(stream), "");
        EXPECT_EQ(log.Text(), expected);

        // Emptied so that the file system has to write the message itself; the one from the stream
        // would otherwise satisfy the next check.
        log.Clear();
        qzFileSystem files;
        // The same member through a URL, with the archive's own URL in front of "#zip:" and the
        // member behind it. This path reports failure by a null file, not by an error state.
        const std::unique_ptr<qzFSFile> file(qzZipFSHandler().OpenFile(
            files, qzFileSystem::FileNameToURL(qzFileName(archive.c_str())) + "#zip:" + member));
        EXPECT_EQ(file, nullptr);
        EXPECT_EQ(log.Text(), expected);
    }
    LogCapture log;
    // The same archive still gives its stored member without a message, so unreadable neighbours
    // do not spoil it.
    EXPECT_EQ(Drain(qzZipInputStream(archive.c_str(), "s.txt")).bytes, "stored");
    EXPECT_EQ(log.Text(), "");
}

// A file that is no archive says so, whether a member is opened or the archive listed; a missing
// archive is left to the caller, since another location may well open.
TEST_F(Compression, AFileThatIsNoArchiveSaysSo) {
    const std::string path = folder.Write("plain.zip", plain.substr(0, 1000));
    const std::string expected =
        "Cannot read '" + path + "': it is not a zip archive, or it is damaged.";
    LogCapture log;
    EXPECT_FALSE(qzZipInputStream(path.c_str(), "a.txt").IsStreamOk());
    EXPECT_EQ(log.Text(), expected);

    log.Clear();
    qzZipFSHandler handler;
    // Listing has no error state to return, so an empty name is its only sign of failure besides
    // the message.
    EXPECT_EQ(handler.FindFirst(qzFileSystem::FileNameToURL(qzFileName(path.c_str())) + "#zip:*"),
              "");
    EXPECT_EQ(log.Text(), expected);

    log.Clear();
    EXPECT_FALSE(qzZipInputStream(folder.Path("missing.zip").c_str(), "a.txt").IsStreamOk());
    EXPECT_EQ(log.Text(), "");
}

// A self-extracting program is a program with an archive appended, whose offsets may count from
// the program's start ("zip -A") or, more often, from the archive's own.
constexpr char kPrefixedZip64Archives[] = R"(
    printf 'MZ a program in front' > program
    head -c 5000 /dev/zero >> program
    printf 'packed member' > member.txt
    zip -q -fz inner.zip member.txt
    zip -q -fz - member.txt > streamed.zip
    cat program streamed.zip > streamed.exe
    cat program inner.zip > info-zip.exe
    cp info-zip.exe adjusted.exe
    zip -q -A adjusted.exe
    cp program python.exe
    cp program commented.exe
    /usr/bin/python3 - <<'END'
import io, zipfile
zipfile.ZIP64_LIMIT = zipfile.ZIP_FILECOUNT_LIMIT = 0  # the zip64 records even for a small one
for name, comment in (('python.exe', b''), ('commented.exe', b'a comment after the archive')):
    archive = io.BytesIO()
    with zipfile.ZipFile(archive, 'w') as z:
        z.writestr('member.txt', 'packed member')
        z.comment = comment
    open(name, 'ab').write(archive.getvalue())
for name in ('info-zip.exe', 'adjusted.exe', 'python.exe', 'commented.exe'):
    assert zipfile.ZipFile(name).read('member.txt') == b'packed member', name
    assert open(name, 'rb').read().find(b'PK\6\6') > 0, name
END
)";

TEST_F(Compression, Zip64ArchivesBehindAProgramReadBack) {
    const HostResult result = RunOnHost(kPrefixedZip64Archives, folder.Path());
    ASSERT_EQ(result.status, 0) << result.errors;
    // The program in front has 5021 bytes. In info-zip.exe the offsets are too low by that much,
    // while "zip -A" has corrected them in adjusted.exe, so a reader must work out which kind it
    // has. In commented.exe a comment follows the end record, which therefore has to be searched
    // for.
    for (const char* archive : {"inner.zip", "info-zip.exe", "adjusted.exe", "python.exe",
                                "streamed.zip", "streamed.exe", "commented.exe"}) {
        const Outcome outcome = Drain(qzZipInputStream(archive, "MEMBER.txt"));
        EXPECT_EQ(outcome.bytes, "packed member") << archive;
        EXPECT_EQ(outcome.error, qzSTREAM_AT_END) << archive;
    }
}

TEST_F(Compression, NamesThatDifferInCaseOpenTheirOwnMember) {
    RunPython("from zipfile import *\n"
              "with ZipFile('a.zip', 'w') as z:\n"
              "    z.writestr('Read.me', 'first')\n"
              "    z.writestr('READ.ME', 'second')\n"
              "    z.writestr('dir/Page.htm', 'third')\n"
              "    z.writestr('DIR' + chr(92) + 'page.htm', 'fourth')");
    // An exact name wins, with both slashes taken as equal: "DIR/page.htm" opens the fourth member
    // and not the third. Where no name matches exactly, the first in the archive that differs only
    // in case is taken, so "read.me" gives "first" and "Dir/PAGE.htm" gives "third".
    const std::pair<const char*, const char*> kOpened[] = {
        {"Read.me", "first"},       {"READ.ME", "second"},      {"read.me", "first"},
        {"dir\\Page.htm", "third"}, {"DIR/page.htm", "fourth"}, {"Dir/PAGE.htm", "third"},
    };
    // Twice, since the second round finds the members through what the first has seen.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [member, bytes] : kOpened)
            EXPECT_EQ(Drain(qzZipInputStream("a.zip", member)).bytes, bytes) << member;
    }
}

TEST_F(Compression, DamagedArchivesNeverPassOffWrongBytes) {
    // Kept short because the archive is opened four times for each of its bytes: two kinds of
    // damage, two members.
    const std::string text = plain.substr(0, 120);
    folder.Write("plain", text);
    RunPython("from zipfile import *\n"
              "with ZipFile('a.zip', 'w') as z:\n"
              "    z.write('plain', 'p', ZIP_DEFLATED)\n"
              "    z.write('plain', 's', ZIP_STORED)");
    const std::string archive = folder.Read("a.zip");
    for (size_t i = 0; i < archive.size(); ++i) {
        std::string flipped = archive;
        flipped[i] ^= 0x55;
        // One archive of full length with a changed byte, and one that ends just before that byte.
        for (const std::string& damaged : {flipped, archive.substr(0, i)}) {
            folder.Write("a.zip", damaged);
            for (const char* member : {"p", "s"}) {
                qzZipInputStream stream("a.zip", member);
                const std::string bytes = ReadRest(stream);
                // Not every change does harm, for instance one in a date, so the right text is
                // accepted as well. Wrong or incomplete bytes without an error are not. Either way
                // the stream has to come to an end.
                EXPECT_TRUE(stream.GetStreamError() == qzSTREAM_READ_FAILED || bytes == text) << i;
                EXPECT_TRUE(stream.Eof()) << i;
            }
        }
    }
}

TEST_F(Compression, ARewrittenArchiveIsLookedUpAfresh) {
    folder.Write("a.zip", ZipWriter().Add("a", "1").Add("b", "2").Bytes());
    EXPECT_EQ(Drain(qzZipInputStream("a.zip", "a")).bytes, "1");
    // Members and contents are as long as before, but "a" moves from first to second place and "b"
    // is gone. An index kept from the first archive would therefore find the wrong member or one
    // that no longer exists.
    folder.Write("a.zip", ZipWriter().Add("c", "3").Add("a", "4").Bytes());
    EXPECT_EQ(Drain(qzZipInputStream("a.zip", "a")).bytes, "4");
    EXPECT_EQ(Drain(qzZipInputStream("a.zip", "c")).bytes, "3");
    EXPECT_FALSE(qzZipInputStream("a.zip", "b").IsStreamOk());
}

TEST_F(Compression, AMemberThatCannotBeOpenedAgainStaysWhereItWas) {
    folder.Write("a.zip", ZipWriter().Add("a", "0123456789").Bytes());
    qzZipInputStream stream("a.zip", "a");
    EXPECT_EQ(ReadRest(stream).substr(0, 3), "012");
    folder.Write("a.zip", std::string(200, 'x'));
    // Going back means opening the member again, which the overwritten file no longer allows. The
    // seek reports where the stream still is, the end at 10, and the failure shows in the error.
    EXPECT_EQ(stream.SeekI(2), 10);
    EXPECT_EQ(stream.GetStreamError(), qzSTREAM_READ_FAILED);

    // Nor does its reader lose the bytes it pushed back or that a buffer holds for it.
    for (const bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "buffered" : "plain");
        folder.Write("a.zip", ZipWriter().Add("a", "0123456789").Bytes());
        qzZipInputStream member("a.zip", "a");
        std::optional<qzBufferedInputStream> buffer;
        if (buffered)
            buffer.emplace(member);
        // The cast gives both branches the same type, so the checks below run alike on the member
        // and on a buffer around it.
        qzInputStream& reader = buffer ? static_cast<qzInputStream&>(*buffer) : member;
        char head[3];
        reader.Read(head, sizeof head);
        // The peeked byte is held back inside the reader. The failed seek that follows must not
        // lose it, which is why the position stays 3 and GetC() still returns '3' at the end.
        EXPECT_EQ(reader.Peek(), '3');
        folder.Write("a.zip", std::string(200, 'x'));
        // The two report the failure differently: the member returns its unchanged position, the
        // buffer returns qzBAD_OFFSET. The position and the error afterwards are the same for
        // both.
        EXPECT_EQ(reader.SeekI(2), buffered ? qzBAD_OFFSET : 3);
        EXPECT_EQ(reader.TellI(), 3);
        EXPECT_EQ(reader.GetStreamError(), qzSTREAM_READ_FAILED);
        // A member that has failed stays put, and looking at the next byte leaves it there.
        EXPECT_EQ(reader.SeekI(1), qzBAD_OFFSET);
        reader.Peek();
        reader.Peek();
        EXPECT_EQ(reader.TellI(), 3);
        EXPECT_EQ(reader.GetC(), '3');
    }

    // A buffer that works directly on the member keeps its bytes and the member's error.
    folder.Write("a.zip", ZipWriter().Add("a", "0123456789").Bytes());
    qzZipInputStream member("a.zip", "a");
    qzStreamBuffer buffer(member, qzStreamBuffer::BUF_READ);
    // With room for four bytes the buffer takes in "0123", and reading three leaves the '3' in it.
    // That byte has to be available after the failed seek, although the member can give no more.
    buffer.SetBufferIO(4);
    char head[3];
    EXPECT_EQ(buffer.Read(head, sizeof head), 3u);
    folder.Write("a.zip", std::string(200, 'x'));
    EXPECT_EQ(buffer.Seek(1), qzBAD_OFFSET);
    EXPECT_EQ(member.GetStreamError(), qzSTREAM_READ_FAILED);
    EXPECT_EQ(buffer.Tell(), 3);
    EXPECT_EQ(buffer.GetChar(), '3');
}

TEST_F(Compression, ADamagedMemberRefusesToSeek) {
    std::string archive = ZipWriter().Add("a", "0123456789", false).Bytes();
    // Changes the last digit only, after the archive was written, so the stored checksum no longer
    // fits. The search for the plain digits works because this member is not compressed.
    archive[archive.find("0123456789") + 9] = 'X';
    folder.Write("a.zip", archive);
    for (const bool buffered : {false, true}) {
        SCOPED_TRACE(buffered ? "buffered" : "plain");
        qzZipInputStream member("a.zip", "a");
        std::optional<qzBufferedInputStream> buffer;
        if (buffered)
            buffer.emplace(member);
        qzInputStream& reader = buffer ? static_cast<qzInputStream&>(*buffer) : member;
        // All ten bytes are handed out, since the checksum can be compared only when the last one
        // has been read.
        EXPECT_EQ(ReadRest(reader).size(), 10u);
        EXPECT_EQ(member.GetStreamError(), qzSTREAM_READ_FAILED);
        // Back into the member, to its start and past its end: once the damage is known, each seek
        // is refused and the position stays at 10.
        for (const long target : {5L, 0L, 20L}) {
            EXPECT_EQ(reader.SeekI(target), qzBAD_OFFSET) << target;
            EXPECT_EQ(reader.TellI(), 10) << target;
        }
    }
}

TEST_F(Compression, ZipSeeksOutsideTheMember) {
    folder.Write("a.zip", ZipWriter().Add("a", "0123456789").Bytes());
    qzZipInputStream stream("a.zip", "a");
    EXPECT_EQ(stream.GetC(), '0');
    EXPECT_EQ(stream.Peek(), '1');
    // A refused seek changes nothing, the byte that was looked at included.
    for (const auto& [offset, mode] :
         {std::pair(-5L, qzSEEK_FROM_START), {-3L, qzSEEK_FROM_CURRENT}}) {
        // Both targets lie before the start: -5 directly, and -3 from position 1, which would be
        // -2.
        EXPECT_EQ(stream.SeekI(offset, mode), qzBAD_OFFSET);
        EXPECT_EQ(stream.TellI(), 1);
    }
    EXPECT_EQ(stream.GetC(), '1');
    EXPECT_EQ(stream.SeekI(0), 0);
    // Seeking past the ten bytes is allowed and the position is kept as 20. Going back 11 from
    // there gives 9, where only the last digit is left.
    EXPECT_EQ(stream.SeekI(20), 20);
    EXPECT_TRUE(stream.Eof());
    EXPECT_EQ(stream.SeekI(-11, qzSEEK_FROM_CURRENT), 9);
    EXPECT_EQ(ReadRest(stream), "9");
}

namespace {

/// A memory stream that cannot seek, or that counts its seeks backwards.
class Source : public qzInputStream {
public:
    // The memory stream reads from m_data, so m_data is declared first and is complete before
    // m_bytes takes its address.
    Source(std::string bytes, bool seekable)
        : m_data(std::move(bytes)), m_bytes(m_data.data(), static_cast<unsigned>(m_data.size())),
          m_seekable(seekable) {}

    // Tells the true position even where the stream hides it from its readers, so a test can
    // compare both kinds of parent.
    long Position() const { return m_bytes.TellI(); }
    int BackwardSeeks() const { return m_backwardSeeks; }

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override {
        const unsigned count = m_bytes.Read(buffer, size).LastRead();
        // The inner stream's state becomes this stream's own, so that its end is seen as an end
        // here too.
        m_lastError = m_bytes.GetStreamError();
        return count;
    }
    long OnSysSeek(long offset, qzSeekMode mode) override {
        if (!m_seekable)
            return qzBAD_OFFSET;
        const long before = m_bytes.TellI();
        const long after = m_bytes.SeekI(offset, mode);
        // Counts a seek only if it succeeded and moved back; a seek to the same place or a mere
        // question for the position adds nothing.
        m_backwardSeeks += after != qzBAD_OFFSET && after < before;
        return after;
    }
    long OnSysTell() const override { return m_seekable ? m_bytes.TellI() : qzBAD_OFFSET; }

private:
    std::string m_data;
    qzMemoryInputStream m_bytes;
    bool m_seekable;
    int m_backwardSeeks = 0;
};

/// What a read gives and leaves behind in the stream and its parent.
struct Step {
    std::string bytes;
    qzStreamError error;
    long parentPosition;
    unsigned parentLastRead;
    qzStreamError parentError;

    // Compares the parent's state as well as the bytes, so two reads are equal only if they also
    // leave the parent alike.
    bool operator==(const Step& other) const {
        return bytes == other.bytes && error == other.error &&
               parentPosition == other.parentPosition && parentLastRead == other.parentLastRead &&
               parentError == other.parentError;
    }
};

/// Reads from a memory stream, or from one that cannot seek, and notes each step.
std::vector<Step> ReadInSteps(const std::string& data, bool seekable,
                              const std::vector<unsigned>& sizes) {
    qzMemoryInputStream memory(data.data(), static_cast<unsigned>(data.size()));
    Source unseekable(data, false);
    qzInputStream& parent = seekable ? static_cast<qzInputStream&>(memory) : unseekable;
    qzZlibInputStream stream(parent);
    std::vector<Step> steps;
    // A fixed number of reads, well beyond the end of the data: even 8192 bytes at a time ask for
    // 491520 of the 290000. So the reads after the end or after an error are compared too.
    for (size_t i = 0; i < 60; ++i) {
        std::string piece(sizes[i % sizes.size()], '\0');
        const unsigned count = stream.Read(piece.data(), piece.size()).LastRead();
        // The parent's position and state are noted after each single read, not just at the end,
        // so a parent left too far ahead shows up at once.
        steps.push_back({piece.substr(0, count), stream.GetStreamError(),
                         seekable ? memory.TellI() : unseekable.Position(), parent.LastRead(),
                         parent.GetStreamError()});
    }
    return steps;
}

} // namespace

// A parent that can seek is read in large pieces, and is then left where the reads of one block at
// a time leave one that cannot: at the same byte, with the same last read and the same state.
TEST_F(Compression, ZlibInputTakesTheSameBytesFromAParentThatCanSeek) {
    const std::string text = plain + RandomBytes(200000, 64, 2);
    const std::string compressed = ZipWriter::Deflate(text);
    LimitedSink stored;
    // The stream is a temporary that is destroyed at the end of this statement, which completes
    // the data before it is used below.
    qzZlibOutputStream(stored, qzZLIB_NO_COMPRESSION).Write(text.data(), text.size());
    // Covers data with bytes behind its end, data that ends with its parent, data cut in half and
    // data with one byte inverted in the middle. In each case the parent must stop at the same
    // place whether or not it can seek.
    const std::string kinds[] = {
        compressed + "trailing bytes after the stream",
        // Stored blocks take a known count of bytes, so reads can end exactly on a block's end.
        stored.bytes + "trailing bytes",
        compressed,
        compressed.substr(0, compressed.size() / 2),
        compressed.substr(0, 5000) + char(~compressed[5000]) + compressed.substr(5001),
    };
    // Each run is repeated until the reads are used up, so large, small and single-byte reads
    // follow one another in changing places of the data.
    const std::vector<unsigned> sizeRuns[] = {
        {65536}, {100000, 8192, 1, 9000, 1024, 30000}, {8192}, {1000, 70000}, {8185, 9216}};
    for (const std::string& data : kinds)
        for (const std::vector<unsigned>& sizes : sizeRuns) {
            SCOPED_TRACE(testing::Message() << data.size() << " bytes read by " << sizes[0]);
            const std::vector<Step> ahead = ReadInSteps(data, true, sizes);
            const std::vector<Step> blockwise = ReadInSteps(data, false, sizes);
            ASSERT_EQ(ahead.size(), blockwise.size());
            for (size_t i = 0; i < ahead.size(); ++i)
                EXPECT_TRUE(ahead[i] == blockwise[i]) << "read " << i;
        }
}

// Going back in a zip member means decompressing it again from its start.
TEST_F(Compression, ZlibInputReadsOtherParentsThatCanSeekOnlyForwards) {
    const std::string text = RandomBytes(300000, 64, 3);
    Source parent(ZipWriter::Deflate(text), true);
    qzZlibInputStream stream(parent);
    EXPECT_EQ(ReadRest(stream, 65536), text);
    // Being able to seek is no reason to read ahead in such a parent, because the surplus would
    // have to be given back by seeking backwards.
    EXPECT_EQ(parent.BackwardSeeks(), 0);
}

// Sizes that follow the data, zip64 fields and streamed input, as Info-ZIP and Python write them,
// and a member that Info-ZIP encrypted, which says so.
TEST_F(Compression, MembersWithSizesAfterTheirDataOrZip64FieldsReadBack) {
    folder.Write("plain", plain);
    // The data descriptor option "-fd" and input from a pipe put the sizes behind the data, and
    // "-fz" forces zip64 fields. Python does the same when its target cannot seek, which the Pipe
    // class brings about. The "set -e" makes a failing command end the script, so the status
    // covers every archive.
    ASSERT_EQ(RunOnHost(R"(set -e
        zip -q -0 -fd stored-after.zip plain
        zip -q -fd deflated-after.zip plain
        zip -q -fz zip64.zip plain
        cat plain | zip -q streamed.zip -
        cat plain | zip -q -0 streamed-stored.zip -
        zip -q -e -P secret encrypted.zip plain
        /usr/bin/python3 - <<'END'
import io, zipfile
class Pipe(io.RawIOBase):
    def __init__(self, file): self.file = file
    def writable(self): return True
    def write(self, data): return self.file.write(data)
with open('python-streamed.zip', 'wb') as f, zipfile.ZipFile(Pipe(f), 'w', zipfile.ZIP_DEFLATED) as z:
    with z.open('plain', 'w', force_zip64=True) as member: member.write(open('plain', 'rb').read())
END
)",
                        folder.Path())
                  .status,
              0);
    // An archive made from standard input names its member "-", so the last two are opened by that
    // name.
    const std::pair<const char*, const char*> members[] = {
        {"stored-after.zip", "plain"}, {"deflated-after.zip", "plain"},
        {"zip64.zip", "plain"},        {"python-streamed.zip", "plain"},
        {"streamed.zip", "-"},         {"streamed-stored.zip", "-"}};
    LogCapture log;
    for (const auto& [archive, member] : members) {
        const Outcome outcome = Drain(qzZipInputStream(folder.Path(archive).c_str(), member));
        EXPECT_TRUE(outcome.bytes == plain) << archive << ": " << outcome.bytes.size() << " bytes";
        EXPECT_EQ(outcome.error, qzSTREAM_AT_END) << archive;
    }
    // One log covers all six archives and must still be empty, so the message checked next can
    // only come from the encrypted one.
    EXPECT_EQ(log.Text(), "");
    const std::string encrypted = folder.Path("encrypted.zip");
    EXPECT_EQ(Drain(qzZipInputStream(encrypted.c_str(), "plain")).bytes, "");
    EXPECT_EQ(log.Text(), "Cannot read 'plain' in '" + encrypted + "': it is encrypted.");
}
