// What a worker thread that fetches may do beside the network: the registries that every thread
// shares (image handlers, class records, translations, file names and URLs, conversions).

#include <qz/core/conversion.h>
#include <qz/core/object.h>
#include <qz/core/translate.h>
#include <qz/images/image.h>
#include <qz/streams/file_system.h>
#include <qz/streams/memory_stream.h>
#include <qz/win32.h>

#include <gtest/gtest.h>

#include <string>

namespace {

/// One encoded picture of each kind, a copy for each thread, and what went wrong there.
struct Work {
    std::string images[4];
    // Each thread adds only to the counter of its own Work, so the count needs no lock. It leaves
    // the thread as the exit code.
    DWORD wrong = 0;
};

constexpr long kTypes[] = {qzBITMAP_TYPE_BMP, qzBITMAP_TYPE_PNG, qzBITMAP_TYPE_TIFF,
                           qzBITMAP_TYPE_JPEG};

// Counts failures instead of asserting, so that a miss on a worker shows up in the main thread. Of
// the 4000 passes each picture type gets 1000. Even passes (BMP, TIFF) load by their named type,
// while odd ones (PNG, JPEG) must be recognised from the bytes alone.
DWORD WINAPI UseRegistries(void* parameter) {
    Work& work = *static_cast<Work*>(parameter);
    for (int i = 0; i < 4000; ++i) {
        const std::string& bytes = work.images[i % 4];
        qzMemoryInputStream input(bytes.data(), bytes.size());
        qzImage image;
        work.wrong += (!image.LoadFile(input, i % 2 ? long(qzBITMAP_TYPE_ANY) : kTypes[i % 4]) ||
                       image.GetWidth() != 17);
        qzMemoryOutputStream output;
        work.wrong += (!image.SaveFile(output, kTypes[i % 4]));
        work.wrong += (qzImage::FindHandler("png", qzBITMAP_TYPE_PNG) == nullptr ||
                       qzImage::FindHandlerMime("image/png") == nullptr);
        const qzClassInfo* info = qzClassInfo::FindClass("qzHTTP");
        qzObject* object = info ? info->CreateObject() : nullptr;
        work.wrong += (object == nullptr);
        delete object;
        work.wrong += (qzString(qzTranslate("Fatal error")).IsEmpty());
        work.wrong +=
            (qzFileSystem::URLToFileName("file:///C:/a%20b/c.txt").GetFullName() != "c.txt");
        work.wrong += (qzFileSystem::FileNameToURL(qzFileName("C:\\a b\\c.txt")).IsEmpty());
        wchar_t wide[16];
        // Four bytes give four wide characters; the terminating null is written but not counted.
        work.wrong += (qzConvLocal.MB2WC(wide, "abc\xE9", 16) != 4);
        work.wrong += (qzString(qzConvISO8859_1.cWC2MB(L"\xE9x")) != "\xE9x");
    }
    return work.wrong;
}

TEST(SharedRegistries, AreUsedByTwoThreadsAtOnce) {
    // The handlers must be registered before the pictures are encoded and before a thread looks
    // one up.
    qzInitAllImageHandlers();
    qzImage picture(17, 9);
    Work works[2];
    for (int t = 0; t < 4; ++t) {
        qzMemoryOutputStream output;
        ASSERT_TRUE(picture.SaveFile(output, kTypes[t])) << t;
        for (Work& work : works)
            work.images[t].assign(static_cast<const char*>(output.GetData()), output.GetSize());
    }
    HANDLE threads[2];
    for (int i = 0; i < 2; ++i)
        threads[i] = ::CreateThread(nullptr, 0, UseRegistries, &works[i], 0, nullptr);
    ASSERT_EQ(::WaitForMultipleObjects(2, threads, TRUE, 250'000), WAIT_OBJECT_0);
    for (const HANDLE thread : threads) {
        // Starts at 1, so a failed call to GetExitCodeThread also counts as an error.
        DWORD wrong = 1;
        ::GetExitCodeThread(thread, &wrong);
        EXPECT_EQ(wrong, 0u);
        ::CloseHandle(thread);
    }
}

} // namespace
