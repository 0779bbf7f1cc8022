// Countries, their rules of daylight saving, and moving a date between zones.
#include "system/calendar.h"

using namespace qz;

qzDateTime::Country qzDateTime::ms_country = qzDateTime::CountryNone;

namespace {

using Date = qzDateTime;

struct ZoneName {
    const char* name;
    Date::Country country;
};

/// Every other zone is taken to lie in the USA.
constexpr ZoneName kZoneNames[] = {
    {"WET", Date::CountryUK},      {"WEST", Date::CountryUK},    {"CET", Date::CountryEurope},
    {"CEST", Date::CountryEurope}, {"MSK", Date::CountryRussia}, {"MSD", Date::CountryRussia},
};

struct FixedDay {
    int year;
    Date::Month month;
    unsigned short day;
};

// The years of war and of the oil crisis.
constexpr FixedDay kUnusualUsBeginnings[] = {
    {1918, Date::January, 1}, {1919, Date::January, 1},   {1942, Date::February, 2},
    {1943, Date::January, 1}, {1944, Date::January, 1},   {1945, Date::January, 1},
    {1974, Date::January, 6}, {1975, Date::February, 23},
};
constexpr FixedDay kUnusualUsEndings[] = {
    {1918, Date::December, 31}, {1919, Date::December, 31},  {1943, Date::December, 31},
    {1944, Date::December, 31}, {1945, Date::September, 30},
};

/// Russia kept its summer time all year from its spring of 2011, and went back to standard time
/// for good on 26 October 2014, at 02:00 in Moscow (22:00 GMT the day before).
constexpr int kFirstRussianYearOfSummerTimeAllYear = 2011;
constexpr int kLastRussianYearOfSummerTime = 2014;
constexpr qzInt64 kEndOfRussianSummerTime = 1414274400000;

constexpr int kFirstUsYearWithEarlyApril = 1986;
/// From then on the clocks go forward on March's second Sunday and back on November's first.
constexpr int kFirstUsYearFromMarchToNovember = 2007;
constexpr int kFirst = 1;
constexpr int kLast = -1;

Date::Country GuessCountry() {
    const std::optional<tm> now = RuntimeFields(Date::Now(), Date::ZoneLocal);
    const qzString name = _tzname[now && now->tm_isdst > 0];
    for (const ZoneName& zone : kZoneNames) {
        if (name == zone.name)
            return zone.country;
    }
    return Date::CountryUSA;
}

void FillInDefaults(int& year, Date::Country& country) {
    if (year == Date::InvalidYear)
        year = Date::GetCurrentYear();
    if (country == Date::CountryDefault)
        country = Date::GetCountry();
}

bool FollowsEuropeanRules(Date::Country country, int year) {
    return Date::IsWestEuropeanCountry(country) ||
           (country == Date::CountryRussia && year < kFirstRussianYearOfSummerTimeAllYear);
}

/// Invalid for a year that no date can have.
Date NthSunday(int n, Date::Month month, int year) {
    Date sunday;
    sunday.SetToWeekDay(Date::Sunday, n, month, year);
    return sunday;
}

/// All of Europe changes its clocks together, at 01:00 GMT.
Date EuropeanChange(Date::Month month, int year) {
    const Date sunday = NthSunday(kLast, month, year);
    if (!sunday.IsValid())
        return sunday;
    Date::Tm change = sunday.GetTm();
    change.hour = 1;
    change.minute = 0;
    return DateFromFields(change, 0);
}

template <size_t Count>
Date UsChange(const FixedDay (&unusual)[Count], int n, Date::Month month, int year) {
    for (const FixedDay& fixed : unusual) {
        if (fixed.year == year)
            return Date(fixed.day, fixed.month, year);
    }
    const Date sunday = NthSunday(n, month, year);
    return sunday.IsValid() ? sunday + qzTimeSpan::Hours(2) : sunday;
}

Date RussianBeginning(int year) {
    return year == kFirstRussianYearOfSummerTimeAllYear ? EuropeanChange(Date::March, year)
                                                        : Date(1, Date::January, year);
}

Date RussianEnd(int year) {
    if (year == kLastRussianYearOfSummerTime)
        return Date::FromValue(kEndOfRussianSummerTime);
    return Date(1, Date::January, year + 1) - qzTimeSpan::Milliseconds(1);
}

} // namespace

qzDateTime::Country qzDateTime::GetCountry() {
    if (ms_country == CountryNone)
        ms_country = GuessCountry();
    return ms_country;
}

void qzDateTime::SetCountry(Country country) {
    ms_country = country;
}

bool qzDateTime::IsWestEuropeanCountry(Country country) {
    if (country == CountryDefault)
        country = GetCountry();
    return country >= CountryEurope && country <= CountryUK;
}

bool qzDateTime::IsDSTApplicable(int year, Country country) {
    FillInDefaults(year, country);
    if (country == CountryUK || country == CountryUSA)
        return year > 1965 || (year >= 1942 && year <= 1945) || year == 1918 || year == 1919;
    if (country == CountryRussia)
        return year > 1950 && year <= kLastRussianYearOfSummerTime;
    return year > 1950;
}

qzDateTime qzDateTime::GetBeginDST(int year, Country country) {
    FillInDefaults(year, country);
    if (!IsDSTApplicable(year, country))
        return qzDefaultDateTime;
    if (FollowsEuropeanRules(country, year))
        return EuropeanChange(March, year);
    if (country == CountryRussia)
        return RussianBeginning(year);
    if (country != CountryUSA)
        return qzDateTime(30, March, year);
    if (year >= kFirstUsYearFromMarchToNovember)
        return UsChange(kUnusualUsBeginnings, 2, March, year);
    return UsChange(kUnusualUsBeginnings, year < kFirstUsYearWithEarlyApril ? kLast : kFirst, April,
                    year);
}

qzDateTime qzDateTime::GetEndDST(int year, Country country) {
    FillInDefaults(year, country);
    if (!IsDSTApplicable(year, country))
        return qzDefaultDateTime;
    if (FollowsEuropeanRules(country, year))
        return EuropeanChange(October, year);
    if (country == CountryRussia)
        return RussianEnd(year);
    if (country != CountryUSA)
        return qzDateTime(26, October, year);
    if (year >= kFirstUsYearFromMarchToNovember)
        return UsChange(kUnusualUsEndings, kFirst, November, year);
    return UsChange(kUnusualUsEndings, kLast, October, year);
}

int qzDateTime::IsDST(Country country) const {
    if (country != CountryDefault)
        return -1;
    if (GetTimeT() != -1) {
        const std::optional<tm> local = RuntimeFields(*this, ZoneLocal);
        return local ? local->tm_isdst : -1;
    }

    // The tables know no zone, and must not put a zone without summer time into one.
    if (!HasRuntimeDaylightSaving())
        return 0;
    const int year = GetYear();
    if (!IsDSTApplicable(year))
        return -1;
    return *this >= GetBeginDST(year) && *this <= GetEndDST(year);
}

qzDateTime& qzDateTime::MakeTimezone(const TimeZone& zone, bool noDST) {
    if (zone.IsLocal())
        return *this;

    // Outside the run time's years the local clock keeps standard time, whatever the tables say.
    qzInt64 difference = qzInt64{GetRuntimeTimeZone()} + zone.GetOffset();
    if (!noDST && GetTimeT() != -1 && IsDST() == 1)
        difference -= kSecondsPerHour;
    return Subtract(qzTimeSpan::Seconds(difference));
}
