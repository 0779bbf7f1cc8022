// Opens and closes each page of the showcase, SOAK_ROUNDS times, and counts what is left behind.

#include "main_frame.h"

#include "support/gui.h"
#include "support/log_capture.h"
#include "support/watchdog.h"

#include <malloc.h>

#include <cstdlib>

namespace {

using namespace qz::test;

/// Enough to fill the caches of the library and of Windows.
constexpr int kWarmUpRounds = 2;
constexpr int kDefaultRounds = 2;

struct Census {
    long heapBlocks = 0;
    long windows = 0;
    long gdiObjects = 0;
};

BOOL CALLBACK CountChild(HWND, LPARAM count) {
    return ++*reinterpret_cast<long*>(count);
}

BOOL CALLBACK CountTree(HWND window, LPARAM count) {
    ::EnumChildWindows(window, CountChild, count);
    return CountChild(window, count);
}

Census TakeCensus() {
    Census census;
    ::EnumThreadWindows(::GetCurrentThreadId(), CountTree,
                        reinterpret_cast<LPARAM>(&census.windows));
    // GetGuiResources gives 0 under Wine, but the low word of a handle is enough to ask about it.
    for (ULONG_PTR handle = 1; handle <= MAXWORD; ++handle)
        census.gdiObjects += ::GetObjectType(reinterpret_cast<HGDIOBJ>(handle)) != 0;
    _HEAPINFO block = {};
    while (_heapwalk(&block) == _HEAPOK)
        census.heapBlocks += block._useflag == _USEDENTRY;
    return census;
}

class ShowcasePage : public FrameTest, public testing::WithParamInterface<size_t> {
protected:
    void OpenAndClose(int rounds) {
        for (int round = 0; round < rounds; ++round) {
            SetTimeLimit(120);
            qzWindow* page = showcase::GetPages()[GetParam()]->build(frame);
            page->SetSize(frame->GetClientSize());
            Settle();
            page->Destroy();
            Settle();
        }
    }
};

TEST_P(ShowcasePage, LeavesNothingBehind) {
    SCOPED_TRACE(showcase::GetPages()[GetParam()]->title);
    const char* setting = std::getenv("SOAK_ROUNDS");
    const int rounds = setting ? std::atoi(setting) : kDefaultRounds;
    qzInitAllImageHandlers();
    frame->SetClientSize(860, 480);
    LogCapture log;

    OpenAndClose(kWarmUpRounds);
    const Census before = TakeCensus();
    OpenAndClose(rounds);
    const Census after = TakeCensus();

    ASSERT_TRUE(before.heapBlocks > 0 && before.gdiObjects > 0) << "the census sees nothing";
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_LE(after.gdiObjects, before.gdiObjects);
    // A leak loses at least a block in each round. The checked build keeps blocks elsewhere.
#ifndef QZ_CHECKED
    EXPECT_LT(after.heapBlocks - before.heapBlocks, (rounds + 1) / 2 + 1);
#endif
    EXPECT_EQ(log.Text(), "");
}

INSTANTIATE_TEST_SUITE_P(Each, ShowcasePage,
                         testing::Range<size_t>(0, showcase::GetPages().size()));

} // namespace
