// Counts the pictures of a file and loads its first, then prints how many KiB the process's peak
// memory grew by meanwhile, on a line of its own at the end. A process of its own, so that no
// earlier test has raised the peak.
#include <qz/core/log.h>
#include <qz/images/image.h>
#include <qz/win32.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "support/crash_handler.h"
#include "support/library.h"

namespace {

constexpr SIZE_T kKiB = 1024;

/// The greater of the peaks that Windows keeps; Wine fills one or the other, as its host allows.
SIZE_T PeakBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(),
                           reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return std::max(counters.PeakPagefileUsage, counters.PeakWorkingSetSize);
}

} // namespace

int main(int argc, char** argv) {
    qz::test::InstallCrashHandler();
    if (argc != 3)
        return EXIT_FAILURE;
    const qz::test::StartedLibrary library;
    qzInitAllImageHandlers();
    qzLog::SetLoggingEnabled(false);

    const long type = std::atol(argv[2]);
    const SIZE_T before = PeakBytes();
    const int count = qzImage::GetImageCount(argv[1], type);
    const bool isLoaded = qzImage(argv[1], type).Ok();
    std::printf("\n%d pictures, %s\n%u", count, isLoaded ? "loaded" : "refused",
                static_cast<unsigned>((PeakBytes() - before) / kKiB));
}
