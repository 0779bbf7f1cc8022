// The main function of every test program. Beside GoogleTest's own options it takes
// --file=NAME, which runs the tests of one source file.

#include "crash_handler.h"
#include "guard_heap.h"
#include "library.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string_view>

namespace {

constexpr unsigned kSecondsPerTest = 120;
constexpr std::string_view kFileOption = "--file=";

std::string NameOf(const testing::TestInfo& test) {
    return std::string(test.test_suite_name()) + '.' + test.name();
}

// GoogleTest calls OnTestStart before each test, so the activity, the time limit and the guard
// heap are renewed there, and a slow test does not use up the time of the next.
class TestSupervisor : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        qz::test::SetActivity(NameOf(test).c_str());
        qz::test::SetTimeLimit(kSecondsPerTest);
        RenewGuardHeap();
    }

    void OnTestProgramEnd(const testing::UnitTest&) override { qz::test::SetActivity("clean-up"); }
};

std::string FilterForFile(std::string_view name) {
    const testing::UnitTest& all = *testing::UnitTest::GetInstance();
    // Full test names hold a dot, so None matches no test, and a file without tests selects
    // nothing, which main then reports.
    std::string filter = "None:";
    for (int s = 0; s < all.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *all.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const std::string_view file = suite.GetTestInfo(t)->file();
            // Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is
            // compared.
            if (file.substr(file.rfind('/') + 1) == name)
                filter += NameOf(*suite.GetTestInfo(t)) + ':';
        }
    }
    return filter;
}

} // namespace

int main(int argc, char** argv) {
    qz::test::InstallCrashHandler();
    qz::test::StartWatchdog();
    GTEST_FLAG_SET(brief, true);
    GTEST_FLAG_SET(catch_exceptions, false);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TestSupervisor);

    // InitGoogleTest has already taken its own options out of argv, so the file option has to come
    // first among what is left.
    if (argc > 1 && std::string_view(argv[1]).substr(0, kFileOption.size()) == kFileOption)
        GTEST_FLAG_SET(filter, FilterForFile(argv[1] + kFileOption.size()));

    const qz::test::StartedLibrary library;
    const int result = RUN_ALL_TESTS();
    // By default RUN_ALL_TESTS succeeds when the filter leaves no test, so a misspelt file name
    // would look like a pass.
    if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) {
        std::fputs("No test was selected.\n", stderr);
        return EXIT_FAILURE;
    }
    return result;
}
