// The main function of every fuzz program.
// usage: fuzz_FOLDER CASES SEED [PART-OF-A-TARGET-NAME]
//        fuzz_FOLDER --replay TARGET FILE

#include "fuzz.h"

#include "support/crash_handler.h"
#include "support/files.h"
#include "support/guard_heap.h"
#include "support/library.h"
#include "support/watchdog.h"

#include <qz/core/log.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace qz::fuzz {
namespace {

constexpr unsigned kSecondsPerCase = 20;
constexpr unsigned kSecondsForSeeds = 120;
constexpr size_t kLongestInput = 1 << 18;
// Guarding every block of every case would make long runs take hours.
constexpr int kCasesPerHeapRenewal = 100;

struct Target {
    const char* name;
    Seeds (*seeds)();
    void (*function)(const std::string&);
};

std::vector<Target>& Targets() {
    static std::vector<Target> targets;
    return targets;
}

class Mutator {
public:
    Mutator(const Seeds& seeds, unsigned seed) : m_seeds(seeds), m_random(seed) {}

    std::string Next() {
        std::string input = AnySeed();
        for (size_t count = 1 + Below(1 + Below(8)); count > 0; --count)
            Mutate(input);
        return input.substr(0, kLongestInput);
    }

private:
    size_t Below(size_t limit) { return limit ? m_random() % limit : 0; }
    const std::string& AnySeed() { return m_seeds[Below(m_seeds.size())]; }

    std::string Slice(const std::string& bytes) {
        const size_t start = Below(bytes.size());
        return bytes.substr(start, 1 + Below(1 + Below(64)));
    }

    /// A field of 1, 2 or 4 bytes, in either order, at the edge of some range.
    std::string BinaryExtreme() {
        constexpr unsigned kValues[] = {
            0,      1,      2,       0x7F,       0x80,       0xFF,       0x100,      0x7FFF,
            0x8000, 0xFFFF, 0x10000, 0x40000000, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF};
        const unsigned value = kValues[Below(std::size(kValues))];
        const size_t width = size_t(1) << Below(3);
        const bool bigEndian = Below(2);
        std::string field;
        for (size_t i = 0; i < width; ++i)
            field += char(value >> 8 * (bigEndian ? width - 1 - i : i));
        return field;
    }

    const char* TextExtreme() {
        constexpr const char* kTexts[] = {
            "0",    "-1",   "65536", "2147483647", "-2147483648", "99999999999999999999",
            "%s%n", "\r\n", "\\",    "\""};
        return kTexts[Below(std::size(kTexts))];
    }

    void Mutate(std::string& input) {
        // Headers decide the most, so half of the changes go near the start.
        const size_t at =
            Below(1 + (Below(2) ? input.size() : std::min<size_t>(input.size(), 128)));
        switch (Below(9)) {
        case 0: input.replace(at, 1, 1, char(input[at] ^ 1 << Below(8))); break;
        case 1: input.replace(at, 1, 1, char(m_random())); break;
        case 2: Overwrite(input, at, BinaryExtreme()); break;
        case 3: Overwrite(input, at, Slice(AnySeed())); break;
        case 4: input.replace(at, Below(3), TextExtreme()); break;
        case 5: input.insert(at, Slice(AnySeed())); break;
        case 6: input.erase(at, 1 + Below(16)); break;
        case 7: input.insert(at, Repeated(Slice(input))); break;
        default: input.resize(Below(input.size() + 1)); break;
        }
    }

    static void Overwrite(std::string& input, size_t at, const std::string& bytes) {
        input.replace(at, bytes.size(), bytes);
    }

    std::string Repeated(const std::string& bytes) {
        std::string repeated;
        for (size_t count = 1 + Below(1 + Below(200)); count > 0; --count)
            repeated += bytes;
        return repeated;
    }

    const Seeds& m_seeds;
    std::mt19937 m_random;
};

/// Counts what a case logs, without showing it: damaged input may cost a message for each kind of
/// fault, never one for each byte, pixel or line.
class MessageCount : public qzLog {
public:
    // A reader may tell of some sixteen kinds of fault, and its caller of its failure.
    static constexpr size_t kMostPerCase = 32;

    MessageCount() : m_previous(SetActiveTarget(this)) {}
    ~MessageCount() override { SetActiveTarget(m_previous); }

    void Reset() {
        m_count = 0;
        m_first.clear();
    }
    size_t GetCount() const { return m_count; }
    const std::string& GetFirst() const { return m_first; }

protected:
    void DoLog(qzLogLevel, const char* text, long) override {
        if (m_count++ == 0)
            m_first = text;
    }

private:
    qzLog* m_previous;
    size_t m_count = 0;
    std::string m_first;
};

const Target* currentTarget;
std::string currentInput;
MessageCount* messages;

void SaveInput() {
    const std::string path = test::BesideProgram(std::string(currentTarget->name) + ".failure");
    test::WriteWholeFile(path, currentInput);
    std::fprintf(stderr, "To run it again: --replay %s %s\n", currentTarget->name, path.c_str());
}

void RunCase(std::string input) {
    currentInput = std::move(input);
    test::SetTimeLimit(kSecondsPerCase);
    messages->Reset();
    currentTarget->function(currentInput);
    if (messages->GetCount() > MessageCount::kMostPerCase) {
        std::fprintf(stderr, "%s: one input logged %zu messages, the first \"%s\".\n",
                     currentTarget->name, messages->GetCount(), messages->GetFirst().c_str());
        SaveInput();
        std::exit(EXIT_FAILURE);
    }
}

void Run(const Target& target, int cases, unsigned seed) {
    test::SetActivity(target.name);
    test::SetTimeLimit(kSecondsForSeeds);
    const Seeds seeds = target.seeds();
    Mutator mutator(seeds, seed);
    currentTarget = &target;
    test::SetLastWords(SaveInput);
    for (const std::string& input : seeds)
        RunCase(input);
    for (int i = 0; i < cases; ++i) {
        if (i % kCasesPerHeapRenewal == 0)
            RenewGuardHeap();
        RunCase(mutator.Next());
    }
    test::SetLastWords(nullptr);
    std::printf("%-32s %d cases  ok\n", target.name, cases);
    std::fflush(stdout);
}

bool Replay(const char* name, const char* path) {
    for (const Target& target : Targets()) {
        if (std::strcmp(target.name, name) == 0 && test::PathExists(path)) {
            test::SetActivity(name);
            currentTarget = &target;
            target.seeds(); // may register what the target needs
            RenewGuardHeap();
            RunCase(test::ReadWholeFile(path));
            return true;
        }
    }
    std::fputs("There is no such target or file.\n", stderr);
    return false;
}

} // namespace

bool Register(const char* name, Seeds (*seeds)(), void (*function)(const std::string&)) {
    Targets().push_back({name, seeds, function});
    return true;
}

} // namespace qz::fuzz

int main(int argc, char** argv) {
    using namespace qz::fuzz;
    if (argc < 3) {
        std::fputs("usage: CASES SEED [TARGET] | --replay TARGET FILE\n", stderr);
        return EXIT_FAILURE;
    }
    qz::test::InstallCrashHandler();
    qz::test::StartWatchdog();
    const qz::test::StartedLibrary library;
    MessageCount count;
    messages = &count;
    if (argc == 4 && std::strcmp(argv[1], "--replay") == 0)
        return Replay(argv[2], argv[3]) ? EXIT_SUCCESS : EXIT_FAILURE;
    for (const Target& target : Targets()) {
        if (argc < 4 || std::strstr(target.name, argv[3]))
            Run(target, std::atoi(argv[1]), std::atoi(argv[2]));
    }
}
