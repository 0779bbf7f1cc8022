#pragma once

#include "support/log_capture.h"
#include "support/pictures.h"

#include <gtest/gtest.h>

#include <psapi.h>

namespace qz::test {

/// The most memory that the process has touched so far. A picture's buffer is allocated zero-filled
/// at the size that its header claims; what matters is how much of it the reader goes through.
inline qzInt64 PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

/// Has every handler registered, and keeps the log.
class FormatTest : public testing::Test {
protected:
    FormatTest() { qzInitAllImageHandlers(); }

    /// The letters of the loaded image, or what was logged when it does not load.
    std::string Outcome(const std::string& bytes, long type = qzBITMAP_TYPE_ANY, int index = -1) {
        m_log.Clear();
        const qzImage image = LoadFromBytes(bytes, type, index);
        return image.Ok() ? Letters(image) : m_log.Text();
    }

    struct Case {
        const char* name;
        std::string bytes;
        std::string outcome;
    };

    void ExpectOutcomes(long type, std::initializer_list<Case> cases) {
        for (const Case& c : cases)
            EXPECT_EQ(Outcome(c.bytes, type), c.outcome) << c.name;
    }

    LogCapture m_log;
};

} // namespace qz::test
