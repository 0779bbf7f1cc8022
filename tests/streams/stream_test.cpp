#include "fixtures.h"

#include <qz/streams/file_stream.h>
#include <qz/streams/zip_stream.h>

#include "support/zip_writer.h"

#include <climits>

using namespace qz::test;

namespace {

/// What a seekable input stream has to do, said with two strings.
struct InputModel {
    std::string bytes;
    std::string pushedBack = {};
    long device = 0;

    long Tell() const { return device - static_cast<long>(pushedBack.size()); }

    std::string Read(size_t size) {
        std::string result = pushedBack.substr(0, size);
        pushedBack.erase(0, size);
        const std::string fresh = bytes.substr(device, size - result.size());
        device += static_cast<long>(fresh.size());
        return result + fresh;
    }

    long Seek(long target) {
        pushedBack.clear();
        return device = target;
    }
};

void TakeRandomStep(qzInputStream& stream, InputModel& model, std::mt19937& random) {
    const long size = static_cast<long>(model.bytes.size());
    const long nearby = std::clamp<long>(model.Tell() + long(random() % 41) - 20, 0, size);
    const long target = random() % 4 ? nearby : long(random() % (size + 1));
    switch (random() % 7) {
    case 0:
    case 1: {
        std::string got(random() % 5 ? random() % 8 : random() % 2500, '\0');
        const std::string expected = model.Read(got.size());
        const bool cutShort = expected.size() < got.size();
        got.resize(stream.Read(got.data(), got.size()).LastRead());
        ASSERT_EQ(got, expected);
        ASSERT_TRUE(!cutShort || stream.Eof());
        break;
    }
    case 2:
        if (model.Tell() < size) {
            ASSERT_EQ(stream.Peek(), InputModel(model).Read(1)[0]);
        }
        break;
    case 3: {
        const std::string bytes =
            RandomBytes(std::min<long>(random() % 4, model.Tell()), 256, random());
        ASSERT_EQ(stream.Ungetch(bytes.data(), bytes.size()), bytes.size());
        model.pushedBack.insert(0, bytes);
        break;
    }
    case 4:
        ASSERT_EQ(stream.SeekI(target - model.Tell(), qzSEEK_FROM_CURRENT), target);
        model.Seek(target);
        break;
    case 5: ASSERT_EQ(stream.SeekI(target), model.Seek(target)); break;
    default: ASSERT_EQ(stream.SeekI(target - size, qzSEEK_FROM_END), model.Seek(target));
    }
}

void ExpectFollowsModel(const char* kind, qzInputStream&& stream, const std::string& bytes) {
    InputModel model{bytes};
    std::mt19937 random(7);
    for (int step = 0; step < 3000; ++step) {
        ASSERT_NO_FATAL_FAILURE(TakeRandomStep(stream, model, random)) << kind << ' ' << step;
        ASSERT_EQ(stream.TellI(), model.Tell()) << kind << ' ' << step;
        ASSERT_TRUE(model.Tell() == long(bytes.size()) || !stream.Eof()) << kind << ' ' << step;
    }
    EXPECT_EQ(stream.GetSize(), bytes.size()) << kind;
}

void ExpectWritesLikeModel(qzOutputStream& stream, std::string& model) {
    std::mt19937 random(11);
    long position = 0;
    for (int step = 0; step < 500; ++step) {
        const long size = static_cast<long>(model.size());
        const long target = random() % (size + 1);
        const long offsets[] = {target, target - position, target - size};
        if (const unsigned mode = random() % 8; mode <= qzSEEK_FROM_END) {
            ASSERT_EQ(stream.SeekO(offsets[mode], qzSeekMode(mode)), target) << step;
            position = target;
        }
        const std::string bytes = RandomBytes(random() % 9 ? random() % 9 : 1500, 256, random());
        ASSERT_EQ(stream.Write(bytes.data(), bytes.size()).LastWrite(), bytes.size()) << step;
        model.replace(position, bytes.size(), bytes);
        position += static_cast<long>(bytes.size());
        ASSERT_EQ(stream.TellO(), position) << step;
    }
    stream.Sync();
    EXPECT_TRUE(stream.IsStreamOk());
    EXPECT_EQ(stream.GetSize(), model.size());
}

} // namespace

using Streams = InFolder;

TEST_F(Streams, EveryInputStreamFollowsTheModel) {
    const std::string bytes = RandomBytes(5000);
    folder.Write("data", bytes);
    folder.Write("data.zip", ZipWriter().Add("packed", bytes).Add("stored", bytes, false).Bytes());

    ExpectFollowsModel("file", qzFileInputStream("data"), bytes);
    ExpectFollowsModel("stdio", qzFFileInputStream("data"), bytes);
    ExpectFollowsModel("memory", qzMemoryInputStream(bytes.data(), bytes.size()), bytes);
    ExpectFollowsModel("packed", qzZipInputStream("data.zip", "packed"), bytes);
    ExpectFollowsModel("stored", qzZipInputStream("data.zip", "stored"), bytes);
    for (const unsigned bufferSize : {1024, 7, 0}) {
        qzFileInputStream file("data");
        qzBufferedInputStream buffered(file);
        buffered.GetInputStreamBuffer()->SetBufferIO(bufferSize);
        SCOPED_TRACE(bufferSize);
        ExpectFollowsModel("buffered", std::move(buffered), bytes);
    }
    EXPECT_EQ(log.Text(), "");
}

TEST_F(Streams, EveryOutputStreamFollowsTheModel) {
    qzFileOutputStream file("file");
    qzFFileOutputStream stdio("stdio");
    qzMemoryOutputStream memory, parent;
    qzBufferedOutputStream buffered(parent);
    qzCountingOutputStream counter;

    std::string model;
    for (qzOutputStream* stream :
         std::initializer_list<qzOutputStream*>{&file, &stdio, &memory, &buffered, &counter}) {
        model.clear();
        ExpectWritesLikeModel(*stream, model);
    }
    EXPECT_EQ(folder.Read("file"), model);
    EXPECT_EQ(folder.Read("stdio"), model);
    EXPECT_EQ(Contents(memory), model);
    EXPECT_EQ(Contents(parent), model);
}

TEST_F(Streams, OnlyMemoryKnowsOfTheEndBeforeReadingPastIt) {
    folder.Write("data", "12345");
    qzFileInputStream file("data");
    qzFFileInputStream stdio("data");
    qzMemoryInputStream memory("12345", 5);
    for (qzInputStream* stream : std::initializer_list<qzInputStream*>{&file, &stdio, &memory}) {
        char bytes[5];
        EXPECT_EQ(stream->Read(bytes, 5).LastRead(), 5u);
        EXPECT_EQ(stream->Eof(), stream == &memory);
        EXPECT_EQ(stream->Peek(), 0);
        EXPECT_EQ(stream->GetC(), 0);
        EXPECT_EQ(stream->GetStreamError(), qzSTREAM_AT_END);
        EXPECT_TRUE(stream->Ungetch('x'));
        EXPECT_FALSE(stream->Eof());
    }
}

TEST(InputStream, RefusesPushBackAfterAnError) {
    ForwardSource source("", qzSTREAM_READ_FAILED);
    source.GetC();
    EXPECT_FALSE(source.Ungetch('x'));
    EXPECT_EQ(source.TellI(), qzBAD_OFFSET);
}

TEST(InputStream, CopyingStopsWhenTheTargetIsFull) {
    const std::string bytes = RandomBytes(10000);
    LimitedSink roomy, cramped(5000);
    ForwardSource first(bytes), second(bytes), third(bytes);
    first.Read(roomy);
    EXPECT_EQ(roomy.bytes, bytes);
    EXPECT_EQ(roomy.requests, (std::vector<unsigned>{4096, 4096, 1808}));
    EXPECT_FALSE(cramped.Write(second).IsStreamOk());
    EXPECT_EQ(cramped.requests.size(), 2u);
    EXPECT_EQ(qzCountingOutputStream().Write(third).GetSize(), 10000u);
}

TEST(CountingStream, SeeksExtendItButNeverWrap) {
    qzCountingOutputStream counter;
    counter.Write(nullptr, 30);
    EXPECT_EQ(counter.SeekO(5, qzSEEK_FROM_END), 35);
    EXPECT_EQ(counter.SeekO(0, qzSeekMode(3)), qzBAD_OFFSET);
    EXPECT_EQ(counter.SeekO(LONG_MAX, qzSEEK_FROM_CURRENT), qzBAD_OFFSET);
    EXPECT_FALSE(counter.Write(nullptr, INT_MAX).IsStreamOk());
    EXPECT_EQ(counter.GetSize(), 35u);
}

TEST(MemoryStream, StaysWithinItsBlock) {
    qzMemoryInputStream input("12345", 5);
    EXPECT_EQ(input.SeekI(6), qzBAD_OFFSET);
    EXPECT_EQ(input.SeekI(-1), qzBAD_OFFSET);
    EXPECT_EQ(input.GetC(), '1');
    input.Ungetch('x');
    EXPECT_EQ(input.SeekI(-1), qzBAD_OFFSET);
    EXPECT_EQ(input.GetC(), 'x');

    char block[] = "......";
    qzMemoryOutputStream output(block, 4);
    EXPECT_EQ(output.Write("", 0).LastWrite(), 0u);
    EXPECT_EQ(output.Write("abcdef", 6).LastWrite(), 4u);
    EXPECT_EQ(output.GetStreamError(), qzSTREAM_WRITE_FAILED);
    EXPECT_STREQ(block, "abcd..");
    EXPECT_EQ(output.CopyTo(block + 3, 2), 2u);
    EXPECT_STREQ(block, "abcab.");
    EXPECT_EQ(output.CopyTo(nullptr, 2), 0u);
}

TEST(StreamBuffer, GrowsOutOfABorrowedBlockAndCopiesBetweenBuffers) {
    std::string bytes = RandomBytes(9000);
    char borrowed[] = "ab";
    qzStreamBuffer source(qzStreamBuffer::BUF_READ), target(qzStreamBuffer::BUF_WRITE);
    source.SetBufferIO(bytes.data(), bytes.size());
    target.SetBufferIO(borrowed, 2);
    target.SetFixed(false);
    target.Seek(0, qzSEEK_FROM_END);

    EXPECT_EQ(qzStreamBuffer(source).Read(&target), 9000u);
    EXPECT_EQ(target.Write(&source), 9000u);
    EXPECT_EQ(std::string(static_cast<char*>(target.GetBufferStart()), target.GetDataLength()),
              "ab" + bytes + bytes);
    EXPECT_EQ(target.Read(&source), 0u);
    EXPECT_EQ(source.Write(&target), 0u);
}

TEST(StreamBuffer, GivesBackWhatTheTargetDidNotTake) {
    ForwardSource device("abcdef");
    qzStreamBuffer source(device, qzStreamBuffer::BUF_READ), target(qzStreamBuffer::BUF_WRITE);
    source.SetBufferIO(4);
    target.SetBufferIO(2);
    EXPECT_EQ(source.GetChar(), 'a');
    EXPECT_EQ(target.Write(&source), 2u);
    EXPECT_EQ(ReadRest(device), "def");
    EXPECT_EQ(source.GetChar(), 0);
}

TEST(StreamBuffer, CopyingIntoAFullBlockLeavesTheRestToBeRead) {
    char bytes[] = "abcdef";
    for (const bool pulled : {true, false}) {
        SCOPED_TRACE(pulled ? "read into" : "written from");
        qzStreamBuffer source(qzStreamBuffer::BUF_READ), target(qzStreamBuffer::BUF_WRITE);
        char room[4];
        source.SetBufferIO(bytes, 6);
        target.SetBufferIO(room, 4);
        EXPECT_EQ(pulled ? source.Read(&target) : target.Write(&source), 4u);
        char rest[4] = {};
        EXPECT_EQ(source.Read(rest, sizeof rest), 2u);
        EXPECT_STREQ(rest, "ef");
    }
}

TEST(StreamBuffer, WritesWhatItHoldsBeforeItSeeks) {
    qzMemoryOutputStream device;
    qzStreamBuffer buffer(device, qzStreamBuffer::BUF_WRITE);
    buffer.SetBufferIO(16);
    buffer.Write("hello", 5);
    EXPECT_EQ(buffer.Seek(1), 1);
    buffer.Write("J", 1);
    EXPECT_EQ(buffer.Seek(3, qzSEEK_FROM_CURRENT), 5);
    buffer.Write("!", 1);
    buffer.FlushBuffer();
    EXPECT_EQ(Contents(device), "hJllo!");

    // A device that does not take them all refuses the seek, and what it did not take stays.
    LimitedSink sink(2);
    qzStreamBuffer held(sink, qzStreamBuffer::BUF_WRITE);
    held.SetBufferIO(16);
    held.Write("hello", 5);
    EXPECT_EQ(held.Seek(0), qzBAD_OFFSET);
    sink.room = 100;
    EXPECT_TRUE(held.FlushBuffer());
    EXPECT_EQ(sink.bytes, "hello");
}

TEST(BufferedInput, ReadsBlocksAndLeavesTheParentWhereTheReaderStopped) {
    const std::string bytes = RandomBytes(3000);
    qzMemoryInputStream parent(bytes.data(), bytes.size());
    {
        qzBufferedInputStream stream(parent);
        char piece[10];
        stream.Read(piece, sizeof piece);
        EXPECT_EQ(parent.TellI(), 1024);
    }
    EXPECT_EQ(parent.TellI(), 10);
}

TEST(BufferedInput, ANewBufferStartsWhereTheReaderStopped) {
    const std::string bytes = RandomBytes(3000);
    qzMemoryInputStream seekable(bytes.data(), bytes.size());
    ForwardSource forward(bytes);
    for (qzInputStream* parent : std::initializer_list<qzInputStream*>{&seekable, &forward}) {
        qzBufferedInputStream stream(*parent);
        char head[10];
        stream.Read(head, sizeof head);
        stream.Ungetch(head + 8, 2);
        auto* const buffer = new qzStreamBuffer(stream, qzStreamBuffer::BUF_READ);
        buffer->SetBufferIO(512);
        stream.SetInputStreamBuffer(buffer);
        EXPECT_EQ(stream.TellI(), parent == &seekable ? 8 : qzBAD_OFFSET);
        EXPECT_TRUE(ReadRest(stream) == bytes.substr(8));
    }

    // Destroyed at once, the stream leaves the parent where its reader stopped.
    seekable.SeekI(0);
    {
        qzBufferedInputStream stream(seekable);
        char head[10];
        stream.Read(head, sizeof head);
        stream.SetInputStreamBuffer(new qzStreamBuffer(stream, qzStreamBuffer::BUF_READ));
        stream.Ungetch(head + 8, 2);
    }
    EXPECT_EQ(seekable.TellI(), 8);
}

TEST(BufferedInput, TellsAFailureFromTheEnd) {
    for (const qzStreamError ending : {qzSTREAM_AT_END, qzSTREAM_READ_FAILED}) {
        ForwardSource parent("abc", ending);
        qzBufferedInputStream stream(parent);
        EXPECT_EQ(stream.GetC(), 'a');
        EXPECT_EQ(stream.SeekI(0), qzBAD_OFFSET);
        EXPECT_EQ(ReadRest(stream), "bc");
        EXPECT_EQ(stream.GetStreamError(), ending);
    }
}

TEST(BufferedOutput, PassesOnWholeBlocks) {
    LimitedSink sink;
    {
        qzBufferedOutputStream stream(sink);
        stream.GetOutputStreamBuffer()->SetBufferIO(4);
        stream.Write("01234567", 8);
        stream.GetOutputStreamBuffer()->PutChar('8');
        stream.PutC('9');
        EXPECT_EQ(sink.requests, (std::vector<unsigned>{4, 4}));
    }
    EXPECT_EQ(sink.bytes, "0123456789");
}

TEST(BufferedOutput, SizeCountsOverwrittenBytesOnce) {
    qzMemoryOutputStream parent;
    qzBufferedOutputStream stream(parent);
    stream.Write("hello", 5).SeekO(1);
    stream.Write("J", 1);
    EXPECT_EQ(stream.GetSize(), 5u);
    stream.SeekO(4);
    stream.Write("o!", 2);
    EXPECT_EQ(stream.GetSize(), 6u);
    stream.Sync();
    EXPECT_EQ(Contents(parent), "hJllo!");
}

TEST(BufferedOutput, ReportsAPartialFlushAndRepeatsNothing) {
    LimitedSink sink(4);
    qzBufferedOutputStream stream(sink);
    EXPECT_TRUE(stream.Write("0123456789", 10).IsStreamOk());
    stream.Sync();
    EXPECT_EQ(stream.GetStreamError(), qzSTREAM_WRITE_FAILED);
    EXPECT_EQ(stream.SeekO(0), qzBAD_OFFSET);
    EXPECT_EQ(stream.GetStreamError(), qzSTREAM_WRITE_FAILED);

    sink.room = 100;
    stream.Sync();
    EXPECT_EQ(sink.bytes, "0123456789");
}
