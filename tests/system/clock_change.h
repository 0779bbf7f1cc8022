#pragma once

#include <qz/system/date_time.h>

#include "scoped_zone.h"
#include "support/import_hook.h"

#include <gtest/gtest.h>

namespace qz::test {

/// Calls `check(noon)` for each day of a year in a zone that changes its clocks, while the
/// library's clock stands at that day's noon. Which rule a run time applies to the zone varies, so
/// every day of the year is tried.
template <typename Check>
void OnEveryDayOfAYearWithClockChanges(Check check) {
    const ScopedZone zone("EST5EDT");
    static __time64_t now;
    const ImportHook clock(
        "qz24core.dll", "_time64", +[](__time64_t*) { return now; });
    ASSERT_TRUE(clock.IsInstalled());

    constexpr int kYear = 2014;
    for (qzDateTime noon(1, qzDateTime::January, kYear, 12);
         noon.GetYear() == kYear && !testing::Test::HasFatalFailure();
         noon += qzDateSpan::Days(1)) {
        now = noon.GetTimeT();
        check(noon);
    }
}

} // namespace qz::test
