// Paired benchmarks. A figure only means something beside a baseline measured in the same run,
// so each case is a ratio with a target.
//
//     QZ_BENCHMARK(Replace) {
//         const qzString small = ..., large = ...;
//         Compare("Replace: 4 MB against 1 MB", 4.5, [&] { Work(large); }, [&] { Work(small); });
//     }
#pragma once

#include <functional>

namespace qz::bench {

using Work = std::function<void()>;

/// Times `subject` and `baseline` in pairs, several times, and prints the row of their medians
/// with the median of the pairs' ratios.
void Compare(const char* name, double target, const Work& subject, const Work& baseline);

/// As Compare, for work with a set-up that must not count: each returns the Seconds it took.
void CompareTimed(const char* name, double target, const std::function<double()>& subject,
                  const std::function<double()>& baseline);

double Seconds(const Work& work);

/// Prints a row for figures that are not wall-clock times: memory, processor time, counts.
void Report(const char* name, double target, double subject, double baseline, const char* unit);

/// The processor time that this process has used.
double ProcessorSeconds();

struct MemoryUse {
    double current;
    double peak;
    /// Committed for this process alone, what it has freed to its heap included.
    double privateBytes;
};

/// The bytes that this process has in memory.
MemoryUse GetMemoryUse();

/// Keeps the compiler from dropping the work that made `value`.
template <typename T>
void Keep(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

bool Register(const char* name, void (*function)());

/// True in a process of its own that runs only the benchmark `name`, which this starts and waits
/// for when it is false; so that what the benchmark measures of memory is not what others freed.
bool RunsAlone(const char* name);

} // namespace qz::bench

#define QZ_BENCHMARK(name)                                                                         \
    static void Benchmark##name();                                                                 \
    static const bool kRegistered##name = qz::bench::Register(#name, Benchmark##name);             \
    static void Benchmark##name()
