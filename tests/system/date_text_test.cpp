/*
 * Checks how dates and time spans become text and how text becomes dates again: by format strings,
 * as free text, as the date of a mail header and as the text of a variant. The parsing tables go
 * through ExpectParses, which starts each row from kUntouched and compares the resulting date
 * together with the text left over. A null rest means that the text was refused, an empty one that
 * it was read to its end. The C locale and the country belong to the whole process, so tests that
 * change them set them back at their end.
 */
#include <qz/core/locale.h>
#include <qz/core/variant.h>
#include <qz/system/date_time.h>
#include <qz/system/date_time_variant.h>

#include "clock_change.h"
#include "scoped_zone.h"
#include "support/files.h"
#include "support/host.h"
#include "support/import_hook.h"

#include <gtest/gtest.h>

#include <clocale>
#include <random>

using namespace qz::test;
using Date = qzDateTime;

namespace {

// Odd values in the fields show which of them a parser left alone: "7 PM" read into this date
// gives 19:02:03. Day 31 also shows what happens when the month becomes shorter, as with "2/2004",
// which gives 29 February.
const Date kUntouched(31, Date::January, 1999, 1, 2, 3);

struct ParseCase {
    const char* text;
    /// The date and, after a bar, the rest of the text; null for a text that is refused.
    const char* expected;
    const char* format = nullptr;
};

// Calls parse on a fresh copy of kUntouched for each case and compares the date, a bar and the
// returned rest as one string. With "%R", the text "12:30 sharp" must give "1999-01-31 12:30:03|
// sharp". The zone matters only to the showing, so mail dates can be stated in Greenwich time
// while the local zone is another.
template <typename Parse>
void ExpectParses(std::initializer_list<ParseCase> cases, const char* shown, Parse parse,
                  const Date::TimeZone& zone = Date::ZoneLocal) {
    for (const ParseCase& each : cases) {
        SCOPED_TRACE(each.text);
        Date date = kUntouched;
        const char* const rest = parse(date, each);
        if (rest) {
            EXPECT_STREQ(date.Format(shown, zone) + '|' + rest, each.expected);
        } else {
            // Passes only if the table holds null too: to EXPECT_STREQ a null pointer differs from
            // every string, even an empty one.
            EXPECT_STREQ(nullptr, each.expected);
            EXPECT_EQ(date, kUntouched);
        }
    }
}

} // namespace

TEST(DateFormat, ExpandsEverySpecifierWithoutTheRunTime) {
    const Date date(7, Date::March, 1905, 0, 30, 9, 45);
    // The last rows hold the edge cases: an unknown specifier such as "%q" loses only its percent
    // sign, a percent sign at the end stands for itself, a width with no specifier after it is
    // dropped, and a null format gives empty text.
    const std::pair<const char*, const char*> kCases[] = {
        {"%a %A %b %B", "Tue Tuesday Mar March"},
        {"%d/%m/%Y %y %j %w", "07/03/1905 05 066 2"},
        {"%H %I:%M:%S.%l %p %X", "00 12:30:09.045 AM 00:30:09"},
        {"%U %W", "10 10"},
        {"[%5d][%-3d][%+d][%06Y]", "[    7][7  ][+7][001905]"},
        {"%q %% %", "q % %"},
        {"%3", "%"},
        {nullptr, ""},
    };
    for (const auto& [format, text] : kCases)
        EXPECT_STREQ(date.Format(format), text);
    EXPECT_STREQ(Date(1, Date::May, -5).Format("%y"), "-5");
    EXPECT_STREQ(Date(7, Date::May, 2003).Format("%3d%q%"), "  7q%");
    EXPECT_LE(date.Format("%99999999999d%5-5d").Length(), 5000u);

    const std::string longFormat(5000, '.');
    EXPECT_EQ(Date(7, Date::May, 2003).Format((longFormat + "%d").c_str()).c_str(),
              longFormat + "07");
}

TEST(DateFormat, BothWaysCountTheWeeksOfTheYearAlike) {
    // Until 2100 the calendar repeats every 28 years, and these years have every calendar there is.
    constexpr int kCycle = 28;
    // Days from 1982 to 2037 are each set against the same day 56 years later, in 2038 to 2093.
    // Since 56 is twice 28 and 2100 is not reached, week days and leap days match, so the week
    // numbers must too.
    for (Date day(1, Date::January, 2038 - 2 * kCycle); day.GetYear() < 2038;
         day += qzDateSpan::Days(1)) {
        const Date later(day.GetDay(), day.GetMonth(), day.GetYear() + 2 * kCycle);
        ASSERT_STREQ(later.Format("%U %W"), day.Format("%U %W")) << day.Format("%Y-%m-%d").c_str();
        // The C standard's strftime has no "%l", so adding it makes a format that strftime alone
        // cannot expand. The week numbers must not change by that.
        ASSERT_STREQ(day.Format("%U %W %l"), day.Format("%U %W") + " 000");
    }
}

TEST(DateFormat, BothWaysKeepTheRunTimesAlternateForm) {
    const Date date(1, Date::March, 2003, 4, 5);
    const qzString format = "%#d.%#m.%#y %#H:%#M %#j %#p %#%|%#x";
    EXPECT_STREQ(date.Format(format), "1.3.3 4:5 60 AM %|Saturday, March 01, 2003");
    EXPECT_STREQ(date.Format(format + " %l"), date.Format(format) + " 000");
    EXPECT_STREQ(date.Format("%#c %l"), date.Format("%#c") + " 000");
    EXPECT_STREQ(Date(1, Date::March, 1803).Format("%#x"), "Tuesday, March 01, 1803");
}

TEST(DateFormat, BothWaysNameTheZoneAsItsClockStands) {
    const ScopedZone zone("EST5EDT");
    const Date summer(1, Date::July, 2003, 12);
    const Date winter(1, Date::January, 2003, 12);
    // The two names must differ first, or the loop below could not notice a summer date that
    // carries the winter name.
    ASSERT_STRNE(summer.Format("%Z"), winter.Format("%Z"));
    for (const Date& date : {summer, winter})
        EXPECT_STREQ(date.Format("%Z %l"), date.Format("%Z") + " 000");
}

TEST(DateFormat, TheLocalFormChangesOnlyInItsYear) {
    EXPECT_STREQ(Date(2, Date::January, 1801).Format("%x"), "01/02/01");

    // 400 years later the calendar repeats, and so do the two digits that this locale shows.
    for (int year = 1970; year <= 2037; ++year) {
        // Makes a date that differs from year to year but stays within the first 28 days of
        // February: 1970 gives the 11th at 19:50. It therefore exists in the shifted year as well.
        const auto format = [&](int shift) {
            return Date(year % 28 + 1, Date::February, year + shift, 19, year % 60).Format("%c|%x");
        };
        EXPECT_STREQ(format(400), format(0));
    }
}

TEST(DateFormat, ALocaleWithFourDigitYearsShowsTheRealOne) {
    ASSERT_TRUE(std::setlocale(LC_TIME, "German"));
    EXPECT_STREQ(Date(19, Date::December, 1801).Format("%x"), "19.12.1801");
    std::setlocale(LC_TIME, "C");
}

TEST(DateFormat, TheInvalidDateShowsNothing) {
    for (const char* format : {"%c", "%Y-%m-%d", "%d.%m.%Y %H:%M:%S.%l", "%x"})
        EXPECT_STREQ(Date().Format(format), "") << format;
    EXPECT_STREQ(qzVariant(Date()).MakeString(), "");
}

TEST(DateFormat, Names) {
    EXPECT_STREQ(Date::GetMonthName(Date::January, Date::NameFlags(3)), "January");
    EXPECT_STREQ(Date::GetWeekDayName(Date::Saturday, Date::AbbreviatedName), "Sat");
    EXPECT_STREQ(Date::GetMonthName(Date::InvalidMonth), "");
    EXPECT_STREQ(Date::GetWeekDayName(Date::InvalidWeekDay), "");
}

TEST(DateFormat, TimeSpansShowRemaindersAfterALargerUnit) {
    EXPECT_STREQ(qzTimeSpan(1, 2, 3).Format(), "01:02:03");
    // A unit shows the whole span until a larger one has appeared before it in the format. Here
    // "%S" comes first and gives 3723 (3600 + 120 + 3), while "%M" follows "%H" and gives only the
    // remaining 2 minutes.
    EXPECT_STREQ(qzTimeSpan(1, 2, 3).Format("%S %H %M"), "3723 01 02");
    EXPECT_STREQ(qzTimeSpan::Days(10).Format("%E %D"), "1 3");
    EXPECT_STREQ(qzTimeSpan::Days(10).Format("%H 100%% %q%"), "240 100% q");
    EXPECT_STREQ(qzTimeSpan::Milliseconds(1500).Format("%l %l %S.%l"), "1500 1500 01.500");
    EXPECT_STREQ(qzTimeSpan(1'000'000, 0, 0, 7).Format("%S.%l"), "3600000000.007");

    EXPECT_STREQ(qzTimeSpan(-1, -30, 0).Format("in %H:%M:%S"), "in -01:30:00");
    // The sign must show even though the hours are zero, or minus half an hour would read as plus
    // half an hour.
    EXPECT_STREQ(qzTimeSpan::Minutes(-30).Format("%H:%M, %S"), "-00:30, 00");
    EXPECT_STREQ(qzTimeSpan::Days(-10).Format("%E %D"), "-1 3");
    // The smallest 64-bit value has no positive counterpart, so the digits cannot be had by simply
    // negating the span.
    EXPECT_STREQ(qzTimeSpan::Milliseconds(INT64_MIN).Format("%l"), "-9223372036854775808");
}

TEST(DateParse, WhatWasFormattedIsReadBackInEveryZone) {
    std::mt19937 random(1);
    for (const char* name : {"GMT0", "EST5EDT", "CET-1CEST", "IST-5:30", "NZT-12"}) {
        const ScopedZone zone(name);
        for (int i = 0; i < 100; ++i) {
            // Days up to 28 exist in every month, and hours from 4 to 23 keep clear of the night
            // hours that a clock change skips or repeats, where a local time would not name
            // exactly one instant.
            const Date date(random() % 28 + 1, Date::Month(random() % 12), 1900 + random() % 200,
                            random() % 20 + 4, random() % 60, random() % 60);
            for (const char* format : {"%Y%m%d%H%M%S", "%A %B %d %Y %I:%M:%S %p", "%j %Y %X"}) {
                Date parsed;
                EXPECT_STREQ(parsed.ParseFormat(date.Format(format), format), "");
                ASSERT_EQ(parsed, date) << name << ' ' << date.Format(format).c_str();
            }
            Date parsed;
            parsed.ParseRfc822Date(
                date.Format("%a, %d %b %Y %H:%M:%S +0930", Date::ZoneCentralAustralia));
            ASSERT_EQ(parsed, date) << name;
        }
    }
}

TEST(DateParse, ReadsBackTheNamesOfOtherLocales) {
    const Date date(7, Date::February, 2003, 19, 30);
    const char* const format = "%a %d %b %Y %I:%M %p|%A %B";
    // The Chinese code page is one whose run time compares no double-byte character rightly.
    for (const char* name :
         {"German", "Dutch", "Finnish", "Hungarian", "Portuguese", "Spanish", "Chinese"}) {
        ASSERT_TRUE(std::setlocale(LC_ALL, name)) << name;
        const qzString text = date.Format(format);
        Date parsed;
        EXPECT_STREQ(parsed.ParseFormat(text, format), "") << name << ": " << text.c_str();
        EXPECT_EQ(parsed, date) << name;

        EXPECT_TRUE(parsed.ParseDate(date.Format("%a %d %b %Y")));
        EXPECT_EQ(parsed, Date(7, Date::February, 2003)) << name;
    }
    std::setlocale(LC_ALL, "C");
}

TEST(DateParse, AShortNameOfAMonthAndOfAWeekDayIsTheWeekDayWhenAMonthFollows) {
    // In these languages "mar" is both Tuesday and March.
    for (const char* name : {"Spanish", "Italian", "Romanian"}) {
        EXPECT_TRUE(std::setlocale(LC_ALL, name)) << name;
        // One failure in a language is enough, and the locale must be put back.
        for (Date day(1, Date::January, 2003); day.GetYear() == 2003 && !HasFailure();
             day += qzDateSpan::Days(1)) {
            // On a Tuesday in March the text holds the same word twice, as in "mar 04 mar 2003",
            // and each must get its own meaning.
            const qzString text = day.Format("%a %d %b %Y");
            Date parsed;
            EXPECT_STREQ(parsed.ParseDate(text), "") << name << ": " << text.c_str();
            EXPECT_EQ(parsed, day) << name << ": " << text.c_str();
        }
        const Date tuesday(25, Date::March, 2003);
        Date parsed;
        EXPECT_STREQ(parsed.ParseDate(tuesday.Format("%d %b %Y")), "") << name;
        EXPECT_EQ(parsed, tuesday) << name;
        // The 21st was a Friday.
        EXPECT_EQ(parsed.ParseDate(tuesday.Format("%a 21 %b %Y")), nullptr) << name;
    }
    std::setlocale(LC_ALL, "C");
}

TEST(DateParse, ByFormat) {
    const auto parse = [](Date& date, const ParseCase& each) {
        return date.ParseFormat(each.text, each.format);
    };
    const char* const shown = "%Y-%m-%d %H:%M:%S";
    // The country decides how "%x" reads "02/03/04": 3 February for the USA, 2 March for Germany
    // below. When the first number cannot be a month, as in "13/03/04", it is taken for the day
    // even for the USA.
    Date::SetCountry(Date::CountryUSA);
    // Fields that the text lacks stay as in kUntouched. A day that was only carried over is cut to
    // the month's length ("2/2004" gives the 29th), but one that the text names must exist, so
    // "2/29/2001" is refused. Two digits mean 1931 to 2030: "31" is 1931 and "30" is 2030. Day
    // "366" fails because 1999 has 365 days.
    ExpectParses(
        {
            {"12:30 sharp", "1999-01-31 12:30:03| sharp", "%R"},
            {"12 am", "1999-01-31 00:02:03|", "%I %p"},
            {"PM   01", "1999-01-31 13:02:03|", "%p %I"},
            {"01 XM", nullptr, "%I %p"},
            {"31", "1931-01-31 01:02:03|", "%y"},
            {"30%", "2030-01-31 01:02:03|", "%y%%%Z"},
            {"2/2004", "2004-02-29 01:02:03|", "%m/%Y"},
            {"005", "1999-01-05 01:02:03|", "%3d"},
            {"65535", "65535-01-31 01:02:03|", "%5Y"},
            {"65536", nullptr, "%5Y"},
            {"2/29/2001", nullptr, "%m/%d/%Y"},
            {"366", nullptr, "%j"},
            {"7", nullptr, "%w"},
            {"02/03/04", "2004-02-03 01:02:03|", "%x"},
            {"13/03/04", "2004-03-13 01:02:03|", "%x"},
            {"Tue Nov 15 08:12:31 1994", "1994-11-15 08:12:31|", "%c"},
            {"08:12:31 11/15/94", "1994-11-15 08:12:31|", "%c"},
            {"November", nullptr, "%b"},
            {"123", nullptr, "%l"},
            {"", nullptr, "%"},
        },
        shown, parse);
    Date::SetCountry(Date::CountryGermany);
    ExpectParses({{"02/03/04", "2004-03-02 01:02:03|", "%x"}}, shown, parse);
    Date::SetCountry(Date::CountryNone);

    Date date = kUntouched;
    // Missing fields come from the third argument instead of the date itself. April has no 31st,
    // so the text is refused, although the January of kUntouched would allow it.
    EXPECT_EQ(date.ParseFormat("31", "%d", Date(1, Date::April, 2000)), nullptr);
    date.ParseFormat("05", "%H", Date(1, Date::April, 2000));
    EXPECT_EQ(date, Date(1, Date::April, 2000, 5));
}

TEST(DateParse, ATimeInTheGapOfTodaysClockChangeIsReadAsWritten) {
    OnEveryDayOfAYearWithClockChanges([](const Date& noon) {
        Date date;
        // On a day when the clocks go forward, today may have no 02:30. The text must be placed on
        // 1 June 2014, where that time exists, without passing through today's date.
        ASSERT_TRUE(date.ParseFormat("02:30:00", "%X", Date(1, Date::June, 2014)));
        ASSERT_EQ(date, Date(1, Date::June, 2014, 2, 30)) << noon.Format("%Y-%m-%d").c_str();
    });
}

TEST(DateParse, FreeText) {
    const auto parse = [](Date& date, const ParseCase& each) { return date.ParseDate(each.text); };
    // The hour in the shown format proves that reading a date sets the time to midnight. An
    // ordinal needs its right ending ("5st" is refused), a week day must fit the date (5 March
    // 2004 was a Friday, not a Monday), and no word may run on from the date ("05Tea"). 67540 is
    // 65536 + 2004, so a year cut to 16 bits would pass for 2004.
    ExpectParses(
        {
            {" 13/1/2004", "2004-01-13 00|"},
            {"5 Mar 2004 xyz", "2004-03-05 00| xyz"},
            {"Friday, march fifth,, 2004.", "2004-03-05 00|."},
            {"2004-12-25", "2004-12-25 00|"},
            {"2004-03-05T10:20:30Z", "2004-03-05 00|T10:20:30Z"},
            {"March 5th, 2004", "2004-03-05 00|"},
            {"21ST march 2004", "2004-03-21 00|"},
            {"Friday, 12th March 2004", "2004-03-12 00|"},
            {"5st March 2004", nullptr},
            {"2004-03-05Tea", nullptr},
            {"March 5, 2004; more", "2004-03-05 00|; more"},
            {"5 March 2004, said he", "2004-03-05 00|, said he"},
            {"5 March 2004 2nd edition", "2004-03-05 00| 2nd edition"},
            {"5 March 2004)", "2004-03-05 00|)"},
            {"Mar 2004 10:20", nullptr},
            {"Monday 5", nullptr},
            {"Monday 5 Mar 2004", nullptr},
            {"31 2 2004", nullptr},
            {"1 2 67540", nullptr},
            {"13 2004", nullptr},
            {"March 2004", nullptr},
            {"", nullptr},
            // A year of two digits means the years that "%y" gives it.
            {"dec 25 99", "1999-12-25 00|"},
            {"25 December 45", "1945-12-25 00|"},
            {"Dec 25, 00", "2000-12-25 00|"},
            {"dec 25 0099", "0099-12-25 00|"},
        },
        "%Y-%m-%d %H", parse);
    ExpectParses({{"1 2 3", "01-02| 3"}}, "%m-%d", parse);
    ExpectParses({{"friday", "Friday|"}}, "%A", parse);

    Date date;
    // Taken before the parse because midnight may pass in between. Tomorrow less one day then
    // equals either this day or the one that Today gives afterwards.
    const Date before = Date::Today();
    EXPECT_STREQ(date.ParseDate("Tomorrow!"), "!");
    date -= qzDateSpan::Days(1);
    EXPECT_TRUE(date == before || date == Date::Today());
    EXPECT_EQ(date.ParseDateTime("2004-12-25 10:00"), nullptr);
}

TEST(DateParse, ADayBeforeItsYearIsReadAlsoWhenThisYearLacksIt) {
    // The middle of 2023, which has no February 29.
    const ImportHook in2023(
        "qz24core.dll", "_time64", +[](__time64_t* now) -> __time64_t {
            constexpr __time64_t kJune2023 = 1686830400;
            return now ? *now = kJune2023 : kJune2023;
        });
    ASSERT_TRUE(in2023.IsInstalled());
    ASSERT_EQ(Date::GetCurrentYear(), 2023);
    // When 29 February is read, the year behind it is not known yet, so checking the day against
    // 2023 at once would refuse "2/29/2004". Without a year in the text 2023 does apply, and
    // "February 29" is refused.
    ExpectParses(
        {
            {"2/29/2004", "2004-02-29|"},
            {"Sunday, February 29, 2004.", "2004-02-29|."},
            {"feb. 29 2004", "2004-02-29|"},
            {"February 29, 2005", nullptr},
            {"February 29", nullptr},
        },
        "%Y-%m-%d", [](Date& date, const ParseCase& each) { return date.ParseDate(each.text); });
}

TEST(DateParse, TimesOfDay) {
    ExpectParses({{"7 PM", "19:02:03|"},
                  {"7:30:15 pm", "19:30:15|"},
                  {"23:59 on", "23:59:03| on"},
                  {"NOON.", "12:00:00|."},
                  {"midnight", "00:00:00|"},
                  {"25", nullptr}},
                 "%H:%M:%S",
                 [](Date& date, const ParseCase& it) { return date.ParseTime(it.text); });
}

TEST(DateParse, ALocaleWithoutWordsForMorningAndAfternoonHasNoAfternoon) {
    const ImportHook withoutThem(
        "qz24core.dll", "strftime", +[](char* text, size_t size, const char* format, const tm* at) {
            // Zero is what strftime returns for an empty result, which is how a locale without
            // such words answers "%p". Other formats go on to the real function.
            return std::strcmp(format, "%p") == 0 ? 0 : std::strftime(text, size, format, at);
        });
    ASSERT_TRUE(withoutThem.IsInstalled());
    ExpectParses({{"7", "07:02:03|"}, {"12:30", "12:30:03|"}}, "%H:%M:%S",
                 [](Date& date, const ParseCase& each) { return date.ParseTime(each.text); });
    Date date = kUntouched;
    EXPECT_EQ(date.ParseFormat("7", "%I%p"), nullptr);
}

TEST(DateParse, AWordThatTheCatalogueLeftEmptyMatchesNothing) {
    const TempFolder folder;
    folder.Write("in.po", "msgid \"today\"\nmsgstr \"@\"\n\nmsgid \"noon\"\nmsgstr \"@\"\n");
    const HostResult compiled = RunOnHost("msgfmt -o out in.po", folder.Path());
    ASSERT_EQ(compiled.status, 0) << compiled.errors;
    // msgfmt leaves untranslated entries out, so the translations are emptied afterwards.
    std::string catalogue = folder.Read("out");
    // One byte replaces another, which keeps the offsets in the catalogue valid. Each pass removes
    // the mark it found, so the search ends.
    for (size_t mark; (mark = catalogue.find('@')) != catalogue.npos;)
        catalogue[mark] = '\0';
    folder.Write("qzstd.mo", catalogue);

    _putenv_s("LC_PATH", folder.Path().c_str());
    {
        qzLocale locale;
        ASSERT_TRUE(locale.Init("German", "de", "C"));
        ASSERT_STREQ(qzTranslate("today"), "");
        Date date = kUntouched;
        // "soon" is neither of the two words, but an empty translation that matched in front of
        // any text would let it through.
        EXPECT_EQ(date.ParseDate("soon"), nullptr);
        EXPECT_EQ(date.ParseTime("soon"), nullptr);
        EXPECT_EQ(date, kUntouched);
    }
    _putenv_s("LC_PATH", "");
}

TEST(DateParse, MailHeaders) {
    // The clocks of this zone skip 02:30 on 6 April 2003 and 9 March 2014. Two rows use that time
    // in UT, so a reading that went through local time would come out wrong.
    const ScopedZone zone("EST5EDT");
    // Results are Greenwich times: "08:12:31 -0500" becomes 13:12:31, and "+2359" lands on the day
    // before at 08:13:31. A line break counts as space only if a space or tab follows it. Zone
    // letters count too: A adds one hour, Y takes off twelve and J is refused. A comment in
    // brackets stays in the rest, and a comma in it must not be mistaken for the one after the
    // week day.
    ExpectParses(
        {
            {"Tue, 15 Nov 1994 08:12:31 GMT", "1994-11-15 08:12:31|"},
            {"15 Nov 1994 08:12:31 -0500 (EST)", "1994-11-15 13:12:31| (EST)"},
            {"Tue, 15 Nov 1994 08:12:31 -0500 (EST, New York)",
             "1994-11-15 13:12:31| (EST, New York)"},
            {"15 Nov 1994 08:12:31 -0500 (EST, New York)", "1994-11-15 13:12:31| (EST, New York)"},
            {"Tue,15 Nov 1994 08:12:31 GMT", nullptr},
            {"Sun, 06 Nov 1994 08:49:37 GMT\r\n", "1994-11-06 08:49:37|\r\n"},
            {"Sun,  6 Nov 1994 08:49:37 GMT ", "1994-11-06 08:49:37| "},
            {" 06 Nov 1994 08:49:37 GMT", "1994-11-06 08:49:37|"},
            {"Sun,\r\n 06 Nov 1994\r\n\t08:49:37 GMT", "1994-11-06 08:49:37|"},
            {"Sun, 06 Nov 1994\n 08:49:37 GMT", "1994-11-06 08:49:37|"},
            {"Sun, 06 Nov 1994\r\n08:49:37 GMT", nullptr},
            {"Sun, 06 Nov 1994 08:49:37\r\n", nullptr},
            {"Thu, 13 Feb 1997 16:45:00 EST (Eastern)", "1997-02-13 21:45:00| (Eastern)"},
            {"5 Nov 2004 08:12 Z\tsent", "2004-11-05 08:12:00|\tsent"},
            {"15 Nov 1994 08:12:31 GMTX", nullptr},
            {"15 Nov 1994 08:12:31 GMT.", nullptr},
            {"5 Nov 94 08:12 EST", "1994-11-05 13:12:00|"},
            {"5 Nov 04 08:12 A", "2004-11-05 09:12:00|"},
            {"5 Nov 2004 08:12 Y", "2004-11-04 20:12:00|"},
            {"6 Apr 2003 02:30 UT", "2003-04-06 02:30:00|"},
            {"9 Mar 2014 02:30 UT", "2014-03-09 02:30:00|"},
            {"15 Nov 1994 08:12:31 J", nullptr},
            {"15 nov 1994 08:12:31 Z", nullptr},
            {"15 Nov 994 08:12:31 Z", nullptr},
            {"31 Feb 1994 08:12:31 Z", nullptr},
            {"15 Nov 1994 25:61 Z", nullptr},
            {"15 Nov 1994 08:12 +01", nullptr},
            {"15 Nov 1994 08:12:31 +2359", "1994-11-14 08:13:31|"},
            {"15 Nov 1994 08:12:31 -2400", nullptr},
            {"15 Nov 1994 08:12:31 +9959", nullptr},
            {"15 Nov 1994 08:12:31 +0160", nullptr},
            {"15 Nov 1994 08:12 ", nullptr},
            {"Tue,", nullptr},
        },
        "%Y-%m-%d %H:%M:%S",
        [](Date& date, const ParseCase& each) { return date.ParseRfc822Date(each.text); },
        Date::ZoneGMT);
}

TEST(DateVariant, ItsTextReadsBackAsTheSameInstantInEveryZone) {
    for (const char* name : {"GMT0", "EST5EDT", "CET-1CEST", "IST-5:30"}) {
        const ScopedZone zone(name);
        // The hour that the clocks of the United States repeat, at both of its instants.
        const Date repeated = Date::FromValue(1793511000000); // 2026-11-01 05:30 GMT
        for (const Date& date :
             {Date(14, Date::October, 1066, 9, 0, 1), Date(31, Date::December, 1930, 23, 59, 59),
              Date(1, Date::January, 1931), Date(31, Date::December, 2030, 12, 0, 0, 1),
              Date(1, Date::January, 2031), Date(29, Date::February, 2096, 6, 7, 8, 250),
              Date(31, Date::December, 9999, 23, 59, 59, 999), Date(15, Date::March, -44), repeated,
              repeated + qzTimeSpan::Hours(1)}) {
            const qzString text = qzVariant(date).MakeString();
            SCOPED_TRACE(std::string(name) + ' ' + text.c_str());
            qzVariantDataDateTime read(kUntouched);
            qzString copy = text;
            EXPECT_TRUE(read.Read(copy));
            EXPECT_EQ(read.GetValue().GetValue(), date.GetValue());
            EXPECT_EQ(qzVariant(text).GetDateTime().GetValue(), date.GetValue());
        }
    }
}

TEST(DateVariant, ReadsTheTextsOfOtherProgramsAndOfEarlierVersions) {
    const ScopedZone zone("CET-1CEST");
    const Date summer(25, Date::April, 2003, 10, 30, 0, 250);
    const Date untouched = kUntouched;
    const struct {
        const char* text;
        // A reference, because the loop below recognises the rows to be refused by the address of
        // untouched, not by its value.
        const Date& expected;
    } cases[] = {
        {"2003-04-25 10:30:00.250+02:00", summer},
        {"2003-04-25T10:30:00.250000+02:00", summer}, // as Python's isoformat() writes it
        {"2003-04-25T08:30:00.25Z", summer},
        {"2003-04-25 03:30:00.250-0500", summer},
        {" 2003-04-25 10:30:00.250 ", summer}, // local time
        {"2003-04-25 10:30", untouched},
        {"2003-02-29 10:30:00", untouched},
        {"2003-04-25 10:30:00+2", untouched},
        {"2003-04-25 10:30:00 and more", untouched},
        {"never", untouched},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        qzVariantDataDateTime read(kUntouched);
        qzString copy = text;
        EXPECT_EQ(read.Read(copy), &expected != &untouched);
        EXPECT_EQ(read.GetValue().GetValue(), expected.GetValue());
    }

    // Earlier versions wrote "%c", whose year has two digits; within 1931-2030 it is read back.
    const Date christmas(25, Date::December, 1999, 13, 45, 10);
    qzVariantDataDateTime read;
    qzString old = christmas.Format("%c");
    EXPECT_TRUE(read.Read(old)) << old.c_str();
    EXPECT_EQ(read.GetValue().GetValue(), christmas.GetValue()) << old.c_str();

    qzString empty;
    // Empty text counts as read and gives the invalid date, the counterpart of MakeString, which
    // writes nothing for it. The date read before must not survive.
    EXPECT_TRUE(read.Read(empty));
    EXPECT_FALSE(read.GetValue().IsValid());
}
