// The main function of every benchmark program. An argument selects the benchmarks whose names
// contain it.

#include "bench.h"

#include "support/crash_handler.h"
#include "support/library.h"
#include "support/watchdog.h"

// This has to stand before psapi.h: with version 2 the header maps GetProcessMemoryInfo to a
// function of kernel32.dll, so psapi.lib need not be linked.
#define PSAPI_VERSION 2
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace qz::bench {
namespace {

constexpr size_t kFewestRounds = 7;
constexpr size_t kMostRounds = 41;
constexpr double kSecondsPerRow = 3;
constexpr unsigned kSecondsPerBenchmark = 600;

struct Benchmark {
    const char* name;
    void (*function)();
};

// Register fills this before main, from initialisers in several source files whose order is not
// fixed. A static inside the function is built at the first call, whichever file makes it; a
// global vector might be built too late.
std::vector<Benchmark>& Benchmarks() {
    static std::vector<Benchmark> benchmarks;
    return benchmarks;
}

double Now() {
    LARGE_INTEGER count, frequency;
    ::QueryPerformanceCounter(&count);
    ::QueryPerformanceFrequency(&frequency);
    return double(count.QuadPart) / double(frequency.QuadPart);
}

// Sorts a copy, so the caller's list keeps the order of its rounds. The list must not be empty. An
// even count gives the upper of the middle two: of 8 values, the one at index 4.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

double Seconds(const Work& work) {
    const double start = Now();
    work();
    return Now() - start;
}

namespace {

void PrintRow(const char* name, double target, double subject, double baseline, double ratio,
              const char* unit) {
    std::printf("%-66s %9.2f %-2s %9.2f %-2s  ratio %5.2f  target %5.2f  %s\n", name, subject, unit,
                baseline, unit, ratio, target, ratio <= target ? "ok" : "MISS");
    // Sends the row out at once, so that a later crash cannot lose it and it comes before what a
    // process started by RunsAlone prints.
    std::fflush(stdout);
}

} // namespace

void Report(const char* name, double target, double subject, double baseline, const char* unit) {
    // A subject of 0 gives the ratio 0 even over a baseline of 0, where the division would give
    // NaN and so a MISS.
    PrintRow(name, target, subject, baseline, subject == 0 ? 0 : subject / baseline, unit);
}

// The two sides run in pairs, each pair in the other order than the one before, so that neither
// side always follows the other. The verdict is the median of the pairs' ratios: the two halves of
// a pair ran under much the same load from other programs, which a ratio of medians would not ask.
void CompareTimed(const char* name, double target, const std::function<double()>& subject,
                  const std::function<double()>& baseline) {
    // The first round fills caches and is not counted.
    subject();
    baseline();
    std::vector<double> subjectTimes, baselineTimes, ratios;
    const double end = Now() + kSecondsPerRow;
    // At least 7 pairs, however slow, then more until 3 seconds have gone or there are 41. Pairs
    // of 1 second stop at 7; pairs of 10 ms reach 41 after about 0.4 seconds.
    while (ratios.size() < kFewestRounds || (ratios.size() < kMostRounds && Now() < end)) {
        const bool subjectFirst = ratios.size() % 2 == 0;
        const double first = subjectFirst ? subject() : baseline();
        const double second = subjectFirst ? baseline() : subject();
        subjectTimes.push_back(subjectFirst ? first : second);
        baselineTimes.push_back(subjectFirst ? second : first);
        ratios.push_back(baselineTimes.back() > 0 ? subjectTimes.back() / baselineTimes.back() : 0);
    }
    // The ratio shown need not be the quotient of the times shown. Pairs of 2 and 1, 9 and 3, 4
    // and 4 ms have the ratios 2, 3 and 1, so it is 2, beside medians of 4 and 3.
    PrintRow(name, target, 1000 * Median(subjectTimes), 1000 * Median(baselineTimes),
             Median(ratios), "ms");
}

void Compare(const char* name, double target, const Work& subject, const Work& baseline) {
    CompareTimed(
        name, target, [&] { return Seconds(subject); }, [&] { return Seconds(baseline); });
}

double ProcessorSeconds() {
    FILETIME created, ended, kernel, user;
    ::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto seconds = [](const FILETIME& time) {
        // A FILETIME counts units of 100 ns, 1e7 to the second, in two halves of 32 bits. The high
        // half is widened first, or the shift would lose it.
        return double(ULONGLONG(time.dwHighDateTime) << 32 | time.dwLowDateTime) / 1e7;
    };
    return seconds(kernel) + seconds(user);
}

// Wine leaves PrivateUsage at 0, so the committed private pages are counted one region at a time.
double CountPrivateBytes() {
    double bytes = 0;
    MEMORY_BASIC_INFORMATION region;
    // Each query describes a run of like pages, and the next starts where that run ends. Past the
    // last address open to a program VirtualQuery returns 0, which ends the walk.
    for (const char* address = nullptr;
         ::VirtualQuery(address, &region, sizeof region) == sizeof region;
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            bytes += double(region.RegionSize);
    }
    return bytes;
}

MemoryUse GetMemoryUse() {
    PROCESS_MEMORY_COUNTERS counters = {};
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return {double(counters.WorkingSetSize), double(counters.PeakWorkingSetSize),
            CountPrivateBytes()};
}

bool RunsAlone(const char* name) {
    static const char kVariable[] = "QZ_BENCHMARK_ALONE";
    char running[256] = "";
    if (::GetEnvironmentVariableA(kVariable, running, sizeof running) < sizeof running &&
        std::strcmp(running, name) == 0)
        return true;

    char program[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, program, sizeof program);
    std::string commandLine = std::string("\"") + program + "\" " + name;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ::SetEnvironmentVariableA(kVariable, name);
    // The child gets a copy of this environment, so the variable is set just before and removed
    // just after; left set, it would make a later call with this name return true here. Handles
    // are inherited so that the child prints to the same output.
    const bool started = ::CreateProcessA(program, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                          nullptr, nullptr, &startup, &process);
    ::SetEnvironmentVariableA(kVariable, nullptr);
    if (!started) {
        std::printf("%s: the benchmark could not start a process of its own\n", name);
        return false;
    }
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // The child has done the measuring by now, so the caller is to leave without doing its own.
    return false;
}

bool Register(const char* name, void (*function)()) {
    Benchmarks().push_back({name, function});
    return true;
}

} // namespace qz::bench

int main(int argc, char** argv) {
    qz::test::InstallCrashHandler();
    qz::test::StartWatchdog();
    const qz::test::StartedLibrary library;
    for (const auto& benchmark : qz::bench::Benchmarks()) {
        if (argc > 1 && !std::strstr(benchmark.name, argv[1]))
            continue;
        qz::test::SetActivity(benchmark.name);
        qz::test::SetTimeLimit(qz::bench::kSecondsPerBenchmark);
        benchmark.function();
    }
}
