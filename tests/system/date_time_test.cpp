/*
 * Checks the arithmetic of dates: building them from fields and splitting them again, moving them
 * by spans and to week days, converting zones, Julian days and DOS words, and finding daylight
 * saving and holidays. A date holds a count of milliseconds from 1970 in Greenwich time, and -1
 * marks the invalid date. Its fields depend on the local zone, so tests whose numbers rest on that
 * zone fix it first. Some expected values come from outside judges: Python, Windows and the run
 * time. The country and the holiday authorities are shared state, which the tests put back after
 * changing it.
 */
#include <qz/system/date_time.h>

#include "clock_change.h"
#include "scoped_zone.h"
#include "support/host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace qz::test;
using Date = qzDateTime;

namespace {

constexpr const char* kZones[] = {"GMT0", "EST5EDT", "CET-1CEST", "IST-5:30", "NZT-12"};

std::string Text(const Date& date, const Date::TimeZone& zone = Date::ZoneLocal) {
    return date.IsValid() ? date.Format("%Y-%m-%d %H:%M:%S.%l", zone).c_str() : "invalid";
}

std::string Day(const Date& date) {
    return Text(date).substr(0, 10);
}

} // namespace

TEST(DateTime, EveryDayOfEightCenturiesAgreesWithPython) {
    // Each row holds Python's day number, the date, the week day and the day of the year.
    // isoweekday gives 7 for Sunday, and the remainder turns that into 0, as GetWeekDay counts.
    // The range covers two full cycles of 400 years.
    const HostResult python = RunOnHost(Python(R"(
from datetime import date
for n in range(date(1600, 1, 1).toordinal(), date(2401, 1, 1).toordinal()):
    d = date.fromordinal(n)
    print(n, d.year, d.month, d.day, d.isoweekday() % 7, d.timetuple().tm_yday)
)"));
    ASSERT_EQ(python.status, 0) << python.errors;

    const ScopedZone zone("GMT0");
    constexpr qzInt64 kOrdinalOfEpoch = 719163;
    std::istringstream rows(python.output);
    Date walked(1, Date::January, 1600);
    for (int ordinal, year, month, day, weekDay, yearDay;
         rows >> ordinal >> year >> month >> day >> weekDay >> yearDay;) {
        const Date date(day, Date::Month(month - 1), year);
        const Date::Tm fields = date.GetTm();
        const bool agrees = date.GetValue() == (ordinal - kOrdinalOfEpoch) * 86400000 &&
                            fields.year == year && fields.month == month - 1 && fields.day == day &&
                            fields.GetWeekDay() == weekDay && date.GetDayOfYear() == yearDay &&
                            date == walked;
        ASSERT_TRUE(agrees) << year << '-' << month << '-' << day;
        walked += qzDateSpan::Days(1);
    }
    // Also proves that the rows were read to the end: without output the loop would not run and
    // walked would still be in 1600.
    EXPECT_EQ(Day(walked), "2401-01-01");
}

TEST(DateTime, LocalFieldsComeBackInEveryZoneAndEra) {
    for (const char* name : kZones) {
        const ScopedZone zone(name);
        for (const int year : {-5000, 0, 1969, 1970, 2003, 2037, 2039, 9999}) {
            for (const Date::Month month : {Date::January, Date::July}) {
                // Shortly after midnight on the first of a month, an offset that is an hour too
                // early shows in every larger field: 1 January would become 31 December of the
                // year before.
                const Date::Tm back = Date(1, month, year, 0, 20, 30, 456).GetTm();
                EXPECT_EQ(std::tuple(back.year, back.month, back.day, back.hour, back.minute,
                                     back.second, back.millisecond),
                          std::tuple(year, month, 1, 0, 20, 30, 456))
                    << name;
            }
        }
    }
}

TEST(DateTime, ImpossibleFieldsGiveTheInvalidDate) {
    // Besides fields out of range, these cases overflow. A year of 300,000,000 lies about 9.47e18
    // milliseconds from 1970, beyond the 64-bit limit of about 9.22e18. INT64_MAX ends in 807
    // milliseconds, so setting 999 would pass the limit by 192. The result must be the invalid
    // date and not a wrapped value.
    for (const Date& date :
         {Date(29, Date::February, 1900), Date(0, Date::May, 2000), Date(1, Date::Month(13), 2000),
          Date(1, Date::May, 2000, 24), Date(1, Date::May, 2000, 0, 60),
          Date(1, Date::May, 2000, 0, 0, 62), Date(1, Date::May, 2000, 0, 0, 0, 1000),
          Date(1, Date::May, INT_MAX), Date().Set(24, 0), Date().Set(NAN),
          Date::Now() + qzDateSpan::Years(INT_MAX), Date(1, Date::May, 2003).SetToYearDay(366),
          Date::Now().SetToNextWeekDay(Date::InvalidWeekDay),
          Date::FromValue(INT64_MAX).SetMillisecond(999),
          Date::GetBeginDST(300'000'000, Date::CountryFrance),
          Date::GetEndDST(300'000'000, Date::CountryUSA)})
        EXPECT_EQ(date.GetValue(), -1);

    Date date(1, Date::May, 2000);
    EXPECT_FALSE(date.SetToWeekDay(Date::Monday, 1, Date::January, 300'000'000));
    EXPECT_EQ(date, Date(1, Date::May, 2000));
}

TEST(DateTime, CalendarFacts) {
    EXPECT_FALSE(Date::IsLeapYear(1900));
    EXPECT_TRUE(Date::IsLeapYear(-4));
    EXPECT_EQ(Date::GetNumberOfDays(1900, Date::CalendarJulian), 366);
    EXPECT_EQ(Date::GetNumberOfDays(Date::February, 1900, Date::CalendarJulian), 29);
    EXPECT_EQ(Date::GetNumberOfDays(Date::InvalidMonth, 1900), 0);
    EXPECT_EQ(Date::GetNumberOfDays(2000, Date::Calendar(2)), 0);
    EXPECT_EQ(Date::GetCentury(-50), -1);
    EXPECT_EQ(Date::ConvertYearToBC(0), -1);
}

TEST(DateTime, SettersReplaceOneField) {
    const Date date(31, Date::May, 2004, 12, 34, 56, 789);
    EXPECT_EQ(Text(Date(date).SetHour(10)), "2004-05-31 10:34:56.000");
    EXPECT_EQ(Text(Date(date).SetYear(1800).SetDay(2).SetMinute(1).SetSecond(3)),
              "1800-05-02 12:01:03.000");
    // The 31st is not moved to the 30th: a month too short for the day makes the date invalid,
    // whereas adding a qzDateSpan of months cuts the day to fit.
    EXPECT_EQ(Text(Date(date).SetMonth(Date::June)), "invalid");
    EXPECT_EQ(Text(Date(date).ResetTime()), "2004-05-31 00:00:00.000");
    // Milliseconds count upwards from the second below: -1500 is second -2 plus 500, so clearing
    // them gives -2000 and not -1000.
    EXPECT_EQ(Date::FromValue(-1500).SetMillisecond(0).GetValue(), -2000);
}

TEST(DateTime, OnlyTheLocalZoneHasDaylightSaving) {
    const ScopedZone london("GMT0BST");
    const Date summer(1, Date::July, 2003, 13);
    EXPECT_EQ(summer.IsDST(), 1);
    EXPECT_EQ(summer.IsDST(Date::CountryUK), -1);
    EXPECT_EQ(summer.GetHour(Date::ZoneGMT), 12);
    EXPECT_STREQ(summer.Format("%H", Date::ZoneGMT), "12");
    EXPECT_EQ(Text(summer, Date::ZoneCentralAustralia), "2003-07-01 21:30:00.000");
    // A TimeZone counts seconds east of Greenwich: 7200 is 02:00 GMT, and 18000 seconds less is
    // 21:00 on the day before.
    EXPECT_EQ(Text(Date::FromTimeT(7200), Date::TimeZone(-18000)), "1969-12-31 21:00:00.000");
    EXPECT_EQ(Date(1, Date::July, 2100, 13).GetHour(Date::ZoneGMT), 13);

    const Date::TZ tokyo = Date::TZ(Date::ZoneGMT + 9);
    // 13:00 in London becomes the instant at which the clock nine hours east of Greenwich shows
    // 13. With true as second argument the summer hour is taken off as well, which leaves 12.
    EXPECT_EQ(Date(summer).MakeTimezone(tokyo).GetHour(tokyo), 13);
    EXPECT_EQ(Date(summer).MakeTimezone(tokyo, true).GetHour(tokyo), 12);
    EXPECT_EQ(Date(summer).MakeTimezone(Date::ZoneLocal), summer);
}

TEST(DateTime, TodayIsRightOnTheDaysOfAClockChange) {
    OnEveryDayOfAYearWithClockChanges([](const Date& noon) {
        // Counting back from now by the hours on the clock would miss midnight by an hour on a day
        // that has 23 or 25 hours.
        ASSERT_EQ(Text(Date::Today()), Day(noon) + " 00:00:00.000");
        ASSERT_EQ(Text(Date().Set(0, 30)), Day(noon) + " 00:30:00.000");
    });
}

TEST(DateTime, AnHourThatTheClocksSkipIsReadOnTheClockBeforeTheChange) {
    const ScopedZone zone("EST5EDT");
    // Python's zone rules put 02:30 of these days at 07:30 Greenwich time, which shows 03:30.
    for (const int year : {2004, 2014}) {
        const Date change = Date::GetBeginDST(year, Date::CountryUSA);
        const Date::Tm day = change.GetTm();
        // 02:30 is taken as standard time, five hours behind Greenwich, which gives 07:30 GMT. By
        // then the clocks run four hours behind and show 03:30. 01:30 is thus exactly one hour
        // earlier in real time as well.
        const Date skipped(day.day, day.month, year, 2, 30);
        EXPECT_EQ(Text(skipped, Date::ZoneGMT), Day(change) + " 07:30:00.000");
        EXPECT_EQ(skipped.GetHour(), 3);
        EXPECT_EQ(Date(day.day, day.month, year, 1, 30), skipped - qzTimeSpan::Hours(1));
        // Adding a day keeps the written 02:30 and so falls into the gap too; the 7 milliseconds
        // are dropped.
        EXPECT_EQ(Date(day.day - 1, day.month, year, 2, 30, 0, 7) + qzDateSpan::Days(1), skipped);
    }
}

TEST(DateTime, JulianDaysAndDosWords) {
    const ScopedZone zone("EST5EDT");
    // Julian days begin at noon, so noon on the local clock gives a whole number: 2451545 is noon
    // of 1 January 2000, and 182 days on make 2451727.
    for (const auto& [year, day] : {std::pair(2000, 2451727.0), std::pair(2100, 2488251.0)}) {
        const Date noon(1, Date::July, year, 12);
        EXPECT_EQ(noon.GetJulianDayNumber(), day);
        EXPECT_EQ(Date(noon).MakeTimezone(Date::ZoneGMT).GetHour(Date::ZoneGMT), 12);
    }
    EXPECT_EQ(Date(2, Date::January, 1).GetRataDie(), 1.0);
    EXPECT_EQ(Text(Date().Set(2451545.25), Date::ZoneGMT), "2000-01-01 18:00:00.000");

    // 1980 and 2107 are the first and last years that fit, as the word keeps seven bits for the
    // years since 1980. The seconds are even because it stores them in pairs.
    for (const WORD year : {1980, 2003, 2044, 2107}) {
        const SYSTEMTIME fields = {year, 7, 0, 14, 9, 41, 58, 0};
        FILETIME time;
        WORD dosDate, dosTime;
        ASSERT_TRUE(::SystemTimeToFileTime(&fields, &time));
        ASSERT_TRUE(::FileTimeToDosDateTime(&time, &dosDate, &dosTime));
        const Date date(14, Date::July, year, 9, 41, 58);
        EXPECT_EQ(date.GetAsDOS(), DWORD(MAKELONG(dosTime, dosDate)));
        EXPECT_EQ(Text(Date().SetFromDOS(date.GetAsDOS())), Text(date));
    }
    EXPECT_EQ(Date(1, Date::May, 1979).GetAsDOS(), 0u);
}

TEST(DateTime, ADosWordThatWindowsRefusesGivesTheInvalidDate) {
    const ScopedZone zone("EST5EDT");
    // Packs the fields without checking them, so that impossible dates can be made: the year from
    // bit 25, then month, day, hour, minute and pairs of seconds. A pairs value of 29 is 58
    // seconds, while 30 would be 60.
    constexpr auto word = [](int year, int month, int day, int hour, int minute, int pairs) {
        return DWORD(year - 1980) << 25 | DWORD(month) << 21 | DWORD(day) << 16 | hour << 11 |
               minute << 5 | pairs;
    };
    for (const DWORD dos :
         {word(1980, 0, 0, 0, 0, 0), word(2003, 13, 1, 0, 0, 0), word(2003, 4, 31, 0, 0, 0),
          word(2004, 2, 29, 23, 59, 29), word(2003, 7, 14, 24, 0, 0), word(2003, 7, 14, 9, 60, 0),
          word(2003, 7, 14, 9, 41, 30), word(2003, 7, 14, 9, 41, 31),
          word(2003, 7, 14, 9, 41, 29)}) {
        FILETIME time;
        const bool windows = ::DosDateTimeToFileTime(HIWORD(dos), LOWORD(dos), &time);
        const Date date = Date().SetFromDOS(dos);
        EXPECT_EQ(date.IsValid(), windows) << std::hex << dos;
        if (windows) {
            EXPECT_EQ(date.GetAsDOS(), dos) << std::hex << dos;
        }
    }
}

TEST(DateTime, DateSpansFollowTheCalendarAndKeepTheTime) {
    const ScopedZone zone("EST5EDT");
    const Date date(31, Date::January, 2003, 9, 30, 0, 500);
    // Months are added first, with the day cut to the month's length, then weeks and days. One
    // month, 20 weeks and a day from 31 January go to 28 February and then 141 days on, to 19
    // July. 146097 days are exactly 400 years. The sums also drop the 500 milliseconds.
    const std::pair<qzDateSpan, const char*> kSums[] = {
        {qzDateSpan::Months(1), "2003-02-28"},     {qzDateSpan(1, 1), "2004-02-29"},
        {qzDateSpan::Months(-14), "2001-11-30"},   {qzDateSpan(0, 1, 20, 1), "2003-07-19"},
        {-qzDateSpan(1, 1, 1, 1), "2001-12-23"},   {qzDateSpan::Days(146097), "2403-01-31"},
        {qzDateSpan::Days(-146097), "1603-01-31"},
    };
    for (const auto& [span, day] : kSums)
        EXPECT_EQ(Text(date + span), std::string(day) + " 09:30:00.000");
    // A time span counts hours that really pass: 100 days reach into summer time, and the clock
    // shows 10 instead of 9.
    EXPECT_EQ((date + qzTimeSpan::Days(100)).GetHour(), 10);
}

TEST(DateTime, Navigation) {
    const Date wednesday(10, Date::March, 2004, 8);
    EXPECT_EQ(Text(Date(wednesday).SetToNextWeekDay(Date::Tuesday)), "2004-03-16 08:00:00.000");
    EXPECT_EQ(Day(Date(wednesday).SetToPrevWeekDay(Date::Thursday)), "2004-03-04");
    EXPECT_EQ(Day(Date(wednesday).SetToPrevWeekDay(Date::Wednesday)), "2004-03-10");
    EXPECT_EQ(Day(Date(wednesday).SetToWeekDayInSameWeek(Date::Sunday)), "2004-03-14");
    EXPECT_EQ(Day(Date(wednesday).SetToWeekDayInSameWeek(Date::Sunday, Date::WeekStartsSunday)),
              "2004-03-07");
    EXPECT_EQ(Text(Date(wednesday).SetToLastMonthDay()), "2004-03-31 00:00:00.000");
    EXPECT_EQ(Day(Date(wednesday).SetToYearDay(366)), "2004-12-31");

    // March 2004 has four Sundays, from the 7th to the 28th. Positive numbers count from the start
    // of the month, negative ones from its end; the others fail and leave the date at the 10th.
    const std::pair<int, const char*> kSundays[] = {
        {1, "2004-03-07"}, {4, "2004-03-28"}, {-1, "2004-03-28"}, {-4, "2004-03-07"},
        {5, nullptr},      {0, nullptr},      {-5, nullptr},      {54, nullptr}};
    for (const auto& [n, day] : kSundays) {
        Date date = wednesday;
        EXPECT_EQ(date.SetToWeekDay(Date::Sunday, n, Date::March, 2004), day != nullptr) << n;
        EXPECT_EQ(Day(date), day ? day : "2004-03-10");
    }

    for (const auto& [week, day] :
         {std::pair(1, "2002-12-30"), std::pair(53, "2003-12-29"), std::pair(54, "2004-01-05")}) {
        Date date(1, Date::June, 2003);
        // The date moves in all three cases, but the result is true only when it lands in 2003,
        // the year it started from.
        EXPECT_EQ(date.SetToTheWeek(week), week == 53);
        EXPECT_EQ(Day(date), day);
    }
}

TEST(DateTime, WeekNumbers) {
    EXPECT_EQ(Date(1, Date::January, 2005).GetWeekOfYear(), 0);
    EXPECT_EQ(Date(1, Date::January, 2004).GetWeekOfYear(), 1);
    EXPECT_EQ(Date(31, Date::December, 2004).GetWeekOfYear(), 53);

    for (const auto& [flags, firstDay] : {std::pair(Date::WeekStartsMonday, Date::Monday),
                                          std::pair(Date::WeekStartsSunday, Date::Sunday)}) {
        int row = 0;
        for (Date date(1, Date::January, 2000); date.GetYear() < 2008;
             date += qzDateSpan::Days(1)) {
            // Counts rows as a wall calendar does: the 1st opens row 1, and each first day of a
            // week after it starts another. 1 January 2000 was a Saturday, so with weeks from
            // Monday the 3rd is in row 2.
            row = date.GetDay() == 1 ? 1 : row + (date.GetWeekDay() == firstDay);
            ASSERT_EQ(date.GetWeekOfMonth(flags), row) << Day(date);
        }
    }
}

TEST(DateTime, TheWeeksInAnotherZoneAreThoseOfItsOwnDate) {
    // In the evening here it is already the next day at Greenwich, often in the next month.
    const ScopedZone zone("EST5EDT");
    for (const auto flags : {Date::WeekStartsMonday, Date::WeekStartsSunday}) {
        for (Date evening(1, Date::December, 2004, 21); evening.GetYear() < 2006;
             evening += qzDateSpan::Days(1)) {
            const Date::Tm there = evening.GetTm(Date::ZoneGMT);
            // Rebuilds Greenwich's date as a local one: 21:00 on 31 December is 02:00 on 1 January
            // there, so the week numbers to expect are those of 1 January.
            const Date thereAtHome(there.day, there.month, there.year);
            ASSERT_EQ(evening.GetWeekOfMonth(flags, Date::ZoneGMT),
                      thereAtHome.GetWeekOfMonth(flags))
                << Day(evening);
            ASSERT_EQ(evening.GetWeekOfYear(flags, Date::ZoneGMT), thereAtHome.GetWeekOfYear(flags))
                << Day(evening);
        }
    }
}

TEST(DaylightSaving, TheCountryFollowsTheNameOfTheZone) {
    for (const auto& [name, country] :
         {std::pair("WET0", Date::CountryUK), std::pair("CET-1", Date::CountryEurope),
          std::pair("MSK-3", Date::CountryRussia), std::pair("JST-9", Date::CountryUSA)}) {
        const ScopedZone zone(name);
        Date::SetCountry(Date::CountryNone);
        EXPECT_EQ(Date::GetCountry(), country) << name;
    }
    Date::SetCountry(Date::CountryNone);
}

TEST(DaylightSaving, BeginsAndEndsByTheTables) {
    const ScopedZone zone("EST5EDT");
    // Both texts are Greenwich times down to the hour. In New York 2 o'clock is 07 there when
    // summer time begins in 2003, but 06 when it ends, since the clocks are then an hour ahead.
    // "1945-01-01 05" is local midnight: that year starts already in summer time.
    const struct {
        Date::Country country;
        int year;
        const char* beginGmt;
        const char* endGmt;
    } kYears[] = {
        {Date::CountryUSA, 1945, "1945-01-01 05", "1945-09-30 05"},
        {Date::CountryUSA, 1960, "invalid", "invalid"},
        {Date::CountryUSA, 1968, "1968-04-28 07", "1968-10-27 07"},
        {Date::CountryUSA, 2003, "2003-04-06 07", "2003-10-26 06"},
        {Date::CountryUSA, 2050, "2050-03-13 07", "2050-11-06 07"},
        {Date::CountryUK, 1946, "invalid", "invalid"},
        {Date::CountryFrance, 1951, "1951-03-25 01", "1951-10-28 01"},
        {Date::CountryRussia, 2003, "2003-03-30 01", "2003-10-26 01"},
        {Date::CountryRussia, 2010, "2010-03-28 01", "2010-10-31 01"},
        // Summer time all year from the spring of 2011 to 26 October 2014, then none.
        {Date::CountryRussia, 2011, "2011-03-27 01", "2012-01-01 04"},
        {Date::CountryRussia, 2013, "2013-01-01 05", "2014-01-01 04"},
        {Date::CountryRussia, 2014, "2014-01-01 05", "2014-10-25 22"},
        {Date::CountryRussia, 2015, "invalid", "invalid"},
        {Date::CountryRussia, 2050, "invalid", "invalid"},
        {Date::CountryNone, 1955, "1955-03-30 05", "1955-10-26 05"},
    };
    for (const auto& [country, year, begin, end] : kYears) {
        EXPECT_EQ(Text(Date::GetBeginDST(year, country), Date::ZoneGMT).substr(0, 13), begin);
        EXPECT_EQ(Text(Date::GetEndDST(year, country), Date::ZoneGMT).substr(0, 13), end);
    }

    EXPECT_TRUE(Date::IsDSTApplicable(2014, Date::CountryRussia));
    EXPECT_FALSE(Date::IsDSTApplicable(2015, Date::CountryRussia));
    EXPECT_TRUE(Date::IsDSTApplicable(2015, Date::CountryGermany));

    Date::SetCountry(Date::CountryUSA);
    EXPECT_EQ(Date::GetEndDST(2050).IsDST(), 1);
    EXPECT_EQ((Date::GetEndDST(2050) + qzTimeSpan::Milliseconds(1)).IsDST(), 0);
    EXPECT_EQ(Date(1, Date::July, 1960).IsDST(), -1);
    // Past the run time's years, only the tables tell.
    Date::SetCountry(Date::CountryRussia);
    EXPECT_EQ(Date(1, Date::July, 3500).IsDST(), -1);
    Date::SetCountry(Date::CountryGermany);
    EXPECT_EQ(Date(1, Date::July, 3500).IsDST(), 1);
    Date::SetCountry(Date::CountryNone);
}

TEST(DaylightSaving, AZoneWithoutSummerTimeHasNoneInAnyYear) {
    for (const char* name : {"JST-9", "GMT0"}) {
        const ScopedZone zone(name);
        for (const int year : {1960, 2030, 2050})
            EXPECT_EQ(Date(1, Date::July, year, 12).IsDST(), 0) << name << ' ' << year;
    }
}

TEST(DaylightSaving, TheUsTablesChangeTheClockWhenTheRunTimeDoes) {
    const ScopedZone zone("EST5EDT");
    // The run time knows the rules of these years by itself.
    const auto isSummer = [](const Date& date) {
        // The run time is the judge here, as _localtime64 sets tm_isdst by its own rules. It
        // returns null for times before 1970, so the years of the loop must stay later.
        const __time64_t seconds = date.GetTimeT();
        return _localtime64(&seconds)->tm_isdst > 0;
    };
    for (int year = 1987; year <= 2037; ++year) {
        const Date begin = Date::GetBeginDST(year, Date::CountryUSA);
        const Date end = Date::GetEndDST(year, Date::CountryUSA);
        const qzTimeSpan second = qzTimeSpan::Seconds(1);
        ASSERT_TRUE(!isSummer(begin - second) && isSummer(begin)) << Text(begin);
        ASSERT_TRUE(isSummer(end - second) && !isSummer(end)) << Text(end);
    }
}

TEST(Holidays, AreGatheredFromEveryAuthorityInOrder) {
    struct FoundersDay : qzDateTimeHolidayAuthority {
        explicit FoundersDay(bool& deleted) : deleted(deleted) {}
        ~FoundersDay() override { deleted = true; }
        bool DoIsHoliday(const Date& date) const override { return date == day; }
        // Adds its day without looking at the range, so a caller must ask for one that contains 10
        // March 2004.
        size_t DoGetHolidaysInRange(const Date&, const Date&, qzDateTimeArray& all) const override {
            all.Add(day);
            return 1;
        }
        bool& deleted;
        const Date day{10, Date::March, 2004};
    };
    using Authority = qzDateTimeHolidayAuthority;

    // The times of day must not matter: Saturday from 20:00 and Sunday up to 08:00 both count as
    // whole days.
    const Date saturdayEvening(6, Date::March, 2004, 20);
    const Date sundayMorning(14, Date::March, 2004, 8);
    qzDateTimeArray holidays;
    EXPECT_EQ(Authority::GetHolidaysInRange(sundayMorning, saturdayEvening, holidays), 0u);

    bool deleted = false;
    Authority::AddAuthority(new FoundersDay(deleted));
    EXPECT_EQ(Authority::GetHolidaysInRange(saturdayEvening, sundayMorning, holidays), 5u);
    std::vector<int> days;
    for (const Date& holiday : holidays) {
        EXPECT_FALSE(holiday.IsWorkDay());
        days.push_back(holiday.GetDay());
    }
    // Four weekend days come from one authority and the 10th from the other, so this order shows
    // that the results are sorted and not simply joined.
    EXPECT_EQ(days, (std::vector{6, 7, 10, 13, 14}));

    Authority::ClearAllAuthorities();
    EXPECT_TRUE(deleted);
    EXPECT_TRUE(sundayMorning.IsWorkDay());
    // Weekends were holidays before this test added anything, and this puts that state back for
    // the tests that follow.
    Authority::AddAuthority(new qzDateTimeWorkDays);
}
