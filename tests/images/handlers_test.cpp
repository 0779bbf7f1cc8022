/*
 * Checks what the image formats have in common: how handlers are registered and found, and how
 * loading and saving behave when a handler, a stream or a device fails. FailingHandler stands in
 * for a format that breaks off halfway, and the stream classes for sources that cannot seek, fail
 * or give a byte at a time. The handlers live in one registry shared by the tests, so a test that
 * adds one must remove it again. Most other tests save a picture in several formats and load it
 * back from a stream with the awkward property.
 */
#include <qz/core/list.h>
#include <qz/images/bmp_handler.h>

#include "formats.h"
#include "support/files.h"

#include <filesystem>

using namespace qz::test;

namespace {

using ImageHandlers = FormatTest;

// GIF is left out because it can be read but not saved, which a test below relies on.
constexpr qzBitmapType kWritable[] = {qzBITMAP_TYPE_BMP, qzBITMAP_TYPE_ICO,  qzBITMAP_TYPE_CUR,
                                      qzBITMAP_TYPE_XPM, qzBITMAP_TYPE_TIFF, qzBITMAP_TYPE_PNG,
                                      qzBITMAP_TYPE_PNM, qzBITMAP_TYPE_JPEG, qzBITMAP_TYPE_PCX};

/// Writes a little and then fails; loads half a picture and then fails.
class FailingHandler : public qzImageHandler {
public:
    // The caller's counter goes up here and down in the destructor, which shows when the registry
    // deletes a handler. It is held by reference, so it must outlive the handler.
    FailingHandler(long type, int& alive) : m_alive(++alive) {
        Describe("Failing", "bad", "image/bad", type);
    }
    ~FailingHandler() override { --m_alive; }

    bool LoadFile(qzImage* image, qzInputStream&, bool, int) override {
        // Create succeeds, so this returns false and leaves a valid image behind, which the caller
        // has to clear away.
        return !image->Create(1, 1);
    }
    bool SaveFile(qzImage*, qzOutputStream& stream, bool) override {
        // Four bytes do reach the stream before the failure is reported, so a save straight into
        // the old file would damage it.
        return stream.Write("half", 4).LastWrite() == 0;
    }

protected:
    bool DoCanRead(qzInputStream&) override { return false; }

private:
    int& m_alive;
};

/// Cannot seek, and fails when its bytes are used up.
class BreakingStream : public qzInputStream {
public:
    explicit BreakingStream(std::string bytes) : m_bytes(std::move(bytes)) {}

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override {
        const size_t count = m_bytes.copy(static_cast<char*>(buffer), size);
        m_bytes.erase(0, count);
        // The error appears only once the bytes have run out; until then, short reads count as
        // success.
        m_lastError = count == 0 ? qzSTREAM_READ_FAILED : qzSTREAM_OK;
        return count;
    }

private:
    std::string m_bytes;
};

} // namespace

TEST_F(ImageHandlers, AreRegisteredInProbingOrder) {
    std::string extensions;
    for (qzObject* handler : qzImage::GetHandlers())
        extensions += (static_cast<qzImageHandler*>(handler)->GetExtension() + " ").c_str();
    // The order decides which handler is asked first when the type is not given.
    EXPECT_EQ(extensions, "bmp xpm png jpg tif gif pnm pcx ico cur ani ");
    EXPECT_EQ(qzImage::FindHandlerMime("IMAGE/PNG"), qzImage::FindHandler("PNG file"));
    // With -1 any type will do; with a real type, both the extension and the type must match.
    EXPECT_EQ(qzImage::FindHandler("jpg", -1), qzImage::FindHandler(qzBITMAP_TYPE_JPEG));
    // Every usual extension of a format finds its handler, whatever its case.
    for (const char* extension : {"JPG", "jpeg", "JPEG", "jpe", "jfif"})
        EXPECT_EQ(qzImage::FindHandler(extension, -1), qzImage::FindHandler(qzBITMAP_TYPE_JPEG));
    for (const char* extension : {"tiff", "TIF"})
        EXPECT_EQ(qzImage::FindHandler(extension, -1), qzImage::FindHandler(qzBITMAP_TYPE_TIFF));
    for (const char* extension : {"ppm", "pgm", "pbm"})
        EXPECT_EQ(qzImage::FindHandler(extension, -1), qzImage::FindHandler(qzBITMAP_TYPE_PNM));
    EXPECT_EQ(qzImage::FindHandler("dib", -1), qzImage::FindHandler(qzBITMAP_TYPE_BMP));
    EXPECT_EQ(qzImage::FindHandler("jpgx", -1), nullptr);
    EXPECT_EQ(qzImage::FindHandler("jpg", qzBITMAP_TYPE_PNG), nullptr);
}

TEST_F(ImageHandlers, AreOwnedByTheRegistry) {
    int alive = 0;
    // The type is already taken, so the handler is refused and deleted at once, which brings the
    // counter back to 0.
    qzImage::AddHandler(new FailingHandler(qzBITMAP_TYPE_BMP, alive));
    EXPECT_EQ(alive, 0);
    qzImage::InsertHandler(new FailingHandler(99, alive));
    EXPECT_EQ(*qzImage::GetHandlers().begin(), qzImage::FindHandler(99));
    EXPECT_TRUE(qzImage::RemoveHandler("Failing"));
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(qzImage::RemoveHandler("Failing"));
}

TEST_F(ImageHandlers, AFailedLoadLeavesAnInvalidImageAndAFailedSaveTheOldFile) {
    int alive = 0;
    qzImage::AddHandler(new FailingHandler(99, alive));
    const TempFolder folder;
    const qzString path = folder.Write("old.bad", "old").c_str();

    // The extension leads to FailingHandler. The next saves fail for want of a writer, of a known
    // MIME type and of a valid image.
    EXPECT_FALSE(Picture("R").SaveFile(path));
    EXPECT_FALSE(Picture("R").SaveFile(path, qzBITMAP_TYPE_GIF));
    EXPECT_FALSE(Picture("R").SaveFile(path, "image/none"));
    EXPECT_FALSE(qzImage().SaveFile(path, qzBITMAP_TYPE_BMP));
    EXPECT_EQ(folder.Read("old.bad"), "old");
    // One entry means that no half-written file was left beside the old one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

    for (const qzString& name : {path, path + ".missing"}) {
        // The image starts out valid, so a failed load must make it invalid and not merely leave
        // it alone.
        qzImage image = Picture("R");
        EXPECT_FALSE(image.LoadFile(name, 99));
        EXPECT_FALSE(image.Ok());
    }
    // Without this the registry would keep a handler whose reference to the local counter is dead.
    qzImage::RemoveHandler("Failing");
}

TEST_F(ImageHandlers, SayWhyNoneWillDo) {
    EXPECT_EQ(Outcome("nonsense"), "No handler found for image type.");
    EXPECT_EQ(Outcome("BM", 98), "No image handler for type 98 defined.");

    m_log.Clear();
    const std::string png = SaveToBytes(Picture("R"), qzBITMAP_TYPE_PNG);
    qzMemoryInputStream stream(png.data(), png.size());
    EXPECT_EQ(qzImage::GetImageCount(stream, qzBITMAP_TYPE_ICO), 0);
    EXPECT_FALSE(Picture("R").SaveFile("photo"));
    EXPECT_FALSE(qzImage("none.png").Ok());
    EXPECT_EQ(m_log.Text(), "Image file is not of type 3.\n"
                            "Can't save image to file 'photo': unknown extension.\n"
                            "Can't load image from file 'none.png': file does not exist.");
}

TEST_F(ImageHandlers, EveryWriterReportsAFullDevice) {
    const qzImage image = Photograph(21, 13);
    for (const qzBitmapType type : kWritable) {
        std::string room = SaveToBytes(image, type);
        ASSERT_FALSE(room.empty()) << type;
        // Three bytes fail near the start and half the size fails midway. One byte too few fails
        // at the very last write, which a writer must check as well.
        for (const size_t size : {size_t{3}, room.size() / 2, room.size() - 1}) {
            m_log.Clear();
            qzMemoryOutputStream full(room.data(), size);
            EXPECT_FALSE(image.SaveFile(full, type)) << type << " into " << size;
            EXPECT_FALSE(m_log.IsEmpty()) << type << " into " << size;
        }
    }
}

TEST_F(ImageHandlers, AReadErrorIsNotTakenForTheEndOfThePicture) {
    for (const qzBitmapType type : {qzBITMAP_TYPE_BMP, qzBITMAP_TYPE_PNM, qzBITMAP_TYPE_JPEG}) {
        const std::string whole = SaveToBytes(Photograph(64, 64), type);
        // The same cut bytes are read twice: where they simply end, the part that came is kept;
        // where the stream reports an error, the load fails.
        const std::string cut = whole.substr(0, whole.size() - 100);
        EXPECT_TRUE(LoadFromBytes(cut, type).Ok()) << type;
        BreakingStream broken(cut);
        EXPECT_FALSE(qzImage(broken, type).Ok()) << type;
    }
}

TEST_F(ImageHandlers, AReadErrorBetweenTheBlocksOfAGifEndsTheLoad) {
    // The header and a comment block are complete, so the error falls where the next block should
    // begin.
    BreakingStream broken("GIF89a" + Words({1, 1}) + Bytes({0, 0, 0, '!', 0xFE, 1, 'x', 0}));
    EXPECT_FALSE(qzImage(broken, qzBITMAP_TYPE_GIF).Ok());
    EXPECT_EQ(m_log.Text(), "GIF: error in GIF image format.");
}

TEST_F(ImageHandlers, ReadAndWriteInTheMiddleOfAStream) {
    const qzImage image = Photograph(9, 7);
    for (const qzBitmapType type : {qzBITMAP_TYPE_BMP, qzBITMAP_TYPE_PNG, qzBITMAP_TYPE_JPEG,
                                    qzBITMAP_TYPE_PNM, qzBITMAP_TYPE_PCX, qzBITMAP_TYPE_TIFF}) {
        SCOPED_TRACE(type);
        qzMemoryOutputStream out;
        // The marks put the picture away from offset 0 and give a byte to find behind it.
        out.PutC('<');
        ASSERT_TRUE(image.SaveFile(out, type));
        out.PutC('>');

        qzMemoryInputStream in(out.GetData(), out.GetSize());
        in.GetC();
        // The comparison is with a picture loaded from a file of its own and not with the
        // original, since JPEG changes the pixels.
        EXPECT_EQ(PixelBytes(qzImage(in)), PixelBytes(LoadFromBytes(SaveToBytes(image, type))));
        if (type == qzBITMAP_TYPE_TIFF) // its parts lie in no order
            in.SeekI(-1, qzSEEK_FROM_END);
        // A reader must stop exactly behind its picture, or the next one to use the stream would
        // lose bytes.
        EXPECT_EQ(in.GetC(), '>');
    }
}

TEST_F(ImageHandlers, StaySilentUnlessVerbose) {
    for (const qzBitmapType type : {qzBITMAP_TYPE_BMP, qzBITMAP_TYPE_PNG, qzBITMAP_TYPE_JPEG,
                                    qzBITMAP_TYPE_PNM, qzBITMAP_TYPE_PCX, qzBITMAP_TYPE_TIFF}) {
        const std::string bytes = SaveToBytes(Photograph(64, 64), type);
        for (const size_t size : {size_t{4}, bytes.size() - 50}) {
            qzMemoryInputStream stream(bytes.data(), size);
            qzImage image = Picture("R");
            // Called on the handler itself with verbose off. Its result must agree with the state
            // of the image, even though the image was valid before.
            const bool isLoaded = qzImage::FindHandler(type)->LoadFile(&image, stream, false);
            EXPECT_EQ(isLoaded, image.Ok()) << type;
            EXPECT_FALSE(isLoaded && size == 4) << type;
        }
    }
    EXPECT_EQ(m_log.Text(), "");
}

namespace {

/// Cannot seek, and ends where its bytes do.
class ForwardStream : public qzInputStream {
public:
    explicit ForwardStream(std::string bytes) : m_bytes(std::move(bytes)) {}

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override {
        // The position never passes the size, as copy returns no more than is left; at the end it
        // gives 0, which is reported as an ordinary end and not as an error.
        const size_t count = m_bytes.copy(static_cast<char*>(buffer), size, m_position);
        m_position += count;
        m_lastError = count == 0 ? qzSTREAM_AT_END : qzSTREAM_OK;
        return count;
    }

private:
    std::string m_bytes;
    size_t m_position = 0;
};

/// The same, handing out one byte a read, as a pipe or a socket whose bytes come one by one.
class Trickle : public ForwardStream {
public:
    using ForwardStream::ForwardStream;
    // Says that nothing is waiting although a read would still give a byte, so a loader that asks
    // first would stop too early.
    bool CanRead() const override { return false; }

protected:
    unsigned OnSysRead(void* buffer, unsigned size) override {
        return ForwardStream::OnSysRead(buffer, std::min(size, 1u));
    }
};

} // namespace

TEST_F(ImageHandlers, LoadFromAStreamThatGivesWhatHasCome) {
    const qzImage image = Photograph(9, 7);
    int loadedForward = 0;
    for (const qzBitmapType type : kWritable) {
        SCOPED_TRACE(type);
        const std::string bytes = SaveToBytes(image, type);
        // Some formats must go back, which neither stream can.
        ForwardStream whole(bytes);
        // Sets the standard for the trickle: whatever loads from whole reads must load alike from
        // single bytes, and whatever fails must fail there too.
        const qzImage expected(whole, type);
        Trickle trickle(bytes);
        const qzImage loaded(trickle, type);
        EXPECT_EQ(loaded.Ok(), expected.Ok());
        if (loaded.Ok() && expected.Ok()) {
            EXPECT_EQ(PixelBytes(loaded), PixelBytes(expected));
        }
        loadedForward += expected.Ok();
    }
    // Without this the test would also pass if no format could be loaded at all.
    EXPECT_GE(loadedForward, 5);
    m_log.Clear();
}
