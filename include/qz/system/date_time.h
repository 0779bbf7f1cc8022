/// \file
/// Dates and times, the spans between them, and holidays.
#pragma once

#include <qz/core/array.h>
#include <qz/core/string.h>

class qzDateTime;
struct tm;

/// The invalid date.
extern QZ_API const qzDateTime qzDefaultDateTime;

/// An exact length of time, in milliseconds.
class QZ_API qzTimeSpan {
public:
    constexpr qzTimeSpan() = default;
    constexpr explicit qzTimeSpan(qzInt64 hours, qzInt64 minutes = 0, qzInt64 seconds = 0,
                                  qzInt64 milliseconds = 0)
        : m_value(((hours * 60 + minutes) * 60 + seconds) * 1000 + milliseconds) {}

    static qzTimeSpan Milliseconds(qzInt64 count) { return qzTimeSpan(0, 0, 0, count); }
    static qzTimeSpan Seconds(qzInt64 count) { return qzTimeSpan(0, 0, count); }
    static qzTimeSpan Minutes(qzInt64 count) { return qzTimeSpan(0, count); }
    static qzTimeSpan Hours(qzInt64 count) { return qzTimeSpan(count); }
    static qzTimeSpan Days(qzInt64 count) { return Hours(24 * count); }
    static qzTimeSpan Weeks(qzInt64 count) { return Days(7 * count); }

    /// Each gives the whole span in its unit, rounded toward zero.
    qzInt64 GetMilliseconds() const { return m_value; }
    qzInt64 GetSeconds() const { return m_value / 1000; }
    int GetMinutes() const { return static_cast<int>(GetSeconds() / 60); }
    int GetHours() const { return GetMinutes() / 60; }
    int GetDays() const { return GetHours() / 24; }
    int GetWeeks() const { return GetDays() / 7; }

    /// %E weeks, %D days, %H hours, %M minutes, %S seconds, %l milliseconds. A unit that follows
    /// a larger one shows only the remainder: "%H:%M" gives "01:02" where "%M" gives "62". A
    /// negative span has its sign before the first number only: "-01:02".
    qzString Format(const char* format = "%H:%M:%S") const;

    qzTimeSpan operator-() const { return Milliseconds(-m_value); }
    qzTimeSpan operator+(qzTimeSpan other) const { return Milliseconds(m_value + other.m_value); }
    qzTimeSpan operator-(qzTimeSpan other) const { return Milliseconds(m_value - other.m_value); }

    bool operator==(qzTimeSpan other) const { return m_value == other.m_value; }
    bool operator!=(qzTimeSpan other) const { return m_value != other.m_value; }
    bool operator<(qzTimeSpan other) const { return m_value < other.m_value; }
    bool operator<=(qzTimeSpan other) const { return m_value <= other.m_value; }
    bool operator>(qzTimeSpan other) const { return m_value > other.m_value; }
    bool operator>=(qzTimeSpan other) const { return m_value >= other.m_value; }

private:
    qzInt64 m_value = 0;
};

/// A distance on the calendar, whose length depends on the date that it is added to.
class qzDateSpan {
public:
    constexpr explicit qzDateSpan(int years = 0, int months = 0, int weeks = 0, int days = 0)
        : m_years(years), m_months(months), m_weeks(weeks), m_days(days) {}

    static qzDateSpan Years(int count) { return qzDateSpan(count); }
    static qzDateSpan Months(int count) { return qzDateSpan(0, count); }
    static qzDateSpan Weeks(int count) { return qzDateSpan(0, 0, count); }
    static qzDateSpan Days(int count) { return qzDateSpan(0, 0, 0, count); }

    int GetYears() const { return m_years; }
    int GetMonths() const { return m_months; }
    int GetWeeks() const { return m_weeks; }
    int GetDays() const { return m_days; }
    /// The weeks and the days together.
    qzInt64 GetTotalDays() const { return qzInt64{7} * m_weeks + m_days; }

    qzDateSpan operator-() const { return qzDateSpan(-m_years, -m_months, -m_weeks, -m_days); }

private:
    int m_years;
    int m_months;
    int m_weeks;
    int m_days;
};

/// An instant, in milliseconds since the start of 1970 in Greenwich. The calendar is Gregorian for
/// all years. From 1970 to 2037 local time follows the machine's daylight saving; outside those
/// years it is standard time. An operation that fails makes the date invalid and logs nothing.
class QZ_API qzDateTime {
public:
    enum Month : int {
        January,
        February,
        March,
        April,
        May,
        June,
        July,
        August,
        September,
        October,
        November,
        December,
        InvalidMonth
    };

    enum WeekDay : int {
        Sunday,
        Monday,
        Tuesday,
        Wednesday,
        Thursday,
        Friday,
        Saturday,
        InvalidWeekDay
    };

    /// As an argument, this and InvalidMonth stand for the current year and month.
    enum Year : int { InvalidYear = -32768 };

    /// `TZ(ZoneGMT + n)` is the zone n hours east of Greenwich, for n from -12 to 12.
    enum TZ : int {
        ZoneLocal = 0,
        ZoneFarthestWest = 1,
        ZoneGMT = 13,
        ZoneFarthestEast = 25,
        ZoneCentralAustralia = 26 ///< Nine and a half hours east.
    };

    enum Calendar : int { CalendarGregorian, CalendarJulian };

    /// Chooses the rules of daylight saving and the first day of the week.
    enum Country : int {
        CountryNone,
        CountryDefault, ///< Whatever GetCountry() gives.
        CountryEurope,
        CountryFrance,
        CountryGermany,
        CountryUK,
        CountryRussia,
        CountryUSA
    };

    enum WeekFlags : int { WeekStartByCountry, WeekStartsMonday, WeekStartsSunday };
    enum NameFlags : int { FullName = 1, AbbreviatedName = 2 };

    /// A fixed offset from Greenwich, or the local zone, which alone has daylight saving.
    class QZ_API TimeZone {
    public:
        TimeZone(TZ zone);
        constexpr explicit TimeZone(long secondsEast = 0) : m_offset(secondsEast) {}

        /// In seconds east of Greenwich, without daylight saving.
        long GetOffset() const { return m_offset; }
        bool IsLocal() const { return m_local; }

    private:
        long m_offset;
        bool m_local = false;
    };

    /// A date broken down into the fields of the calendar and the clock.
    class QZ_API Tm {
    public:
        unsigned short millisecond = 0;
        unsigned short second = 0;
        unsigned short minute = 0;
        unsigned short hour = 0;
        unsigned short day = 0; ///< Of the month, from 1.
        Month month = InvalidMonth;
        int year = InvalidYear; ///< 0 is 1 BC.
        TimeZone zone;

        Tm() = default;
        Tm(const tm& fields, const TimeZone& timeZone);

        bool IsValid() const;

        /// Computed when first asked for; call ComputeWeekDay() after changing a field.
        WeekDay GetWeekDay() const;
        void ComputeWeekDay() const;

        /// Leaves the day as it is, even when the new month is too short for it.
        void AddMonths(int months);
        void AddDays(qzInt64 days);

    private:
        mutable WeekDay m_weekDay = InvalidWeekDay;
    };

    /// Milliseconds in a second of `time_t`.
    static const long TIME_T_FACTOR;
    static Country ms_country;

    /// The present, in whole seconds and with its milliseconds.
    static qzDateTime Now();
    static qzDateTime UNow();
    /// The start of the current local day.
    static qzDateTime Today();
    static qzDateTime FromValue(qzInt64 milliseconds);
    static qzDateTime FromTimeT(qzInt64 seconds) { return FromValue(seconds * TIME_T_FACTOR); }

    static bool IsLeapYear(int year = InvalidYear, Calendar calendar = CalendarGregorian);
    static int GetCentury(int year);
    /// Gives -1 for the year 0, -2 for the year -1, and so on.
    static int ConvertYearToBC(int year);
    static int GetCurrentYear(Calendar calendar = CalendarGregorian);
    static Month GetCurrentMonth(Calendar calendar = CalendarGregorian);
    static unsigned short GetNumberOfDays(int year, Calendar calendar = CalendarGregorian);
    static unsigned short GetNumberOfDays(Month month, int year = InvalidYear,
                                          Calendar calendar = CalendarGregorian);

    /// Names in the locale of the C run time.
    static qzString GetMonthName(Month month, NameFlags flags = FullName);
    static qzString GetWeekDayName(WeekDay weekDay, NameFlags flags = FullName);
    static void GetAmPmStrings(qzString* am, qzString* pm);

    /// Guessed from the name of the local zone, unless it has been set.
    static Country GetCountry();
    static void SetCountry(Country country);
    static bool IsWestEuropeanCountry(Country country = CountryDefault);

    /// From the library's own tables. A year without daylight saving gives invalid dates.
    static bool IsDSTApplicable(int year = InvalidYear, Country country = CountryDefault);
    static qzDateTime GetBeginDST(int year = InvalidYear, Country country = CountryDefault);
    static qzDateTime GetEndDST(int year = InvalidYear, Country country = CountryDefault);

    /// The invalid date.
    constexpr qzDateTime() = default;
    explicit qzDateTime(const tm& localTime) { Set(localTime); }
    qzDateTime(unsigned short day, Month month, int year = InvalidYear, unsigned short hour = 0,
               unsigned short minute = 0, unsigned short second = 0,
               unsigned short millisecond = 0) {
        Set(day, month, year, hour, minute, second, millisecond);
    }

    /// These take local time.
    qzDateTime& Set(const tm& localTime);
    qzDateTime& Set(unsigned short day, Month month, int year = InvalidYear,
                    unsigned short hour = 0, unsigned short minute = 0, unsigned short second = 0,
                    unsigned short millisecond = 0);
    /// That time of today.
    qzDateTime& Set(unsigned short hour, unsigned short minute, unsigned short second = 0,
                    unsigned short millisecond = 0);
    /// Takes the day number as Greenwich time.
    qzDateTime& Set(double julianDay);
    /// From the date and time of a FAT directory or a zip archive, with the date in the high word.
    qzDateTime& SetFromDOS(unsigned long dosDateTime);

    /// Moves to the start of the local day.
    qzDateTime& ResetTime();
    /// These six replace one local field and set the milliseconds to 0.
    qzDateTime& SetYear(int year);
    qzDateTime& SetMonth(Month month);
    qzDateTime& SetDay(unsigned short day);
    qzDateTime& SetHour(unsigned short hour);
    qzDateTime& SetMinute(unsigned short minute);
    qzDateTime& SetSecond(unsigned short second);
    qzDateTime& SetMillisecond(unsigned short millisecond);

    bool IsValid() const { return m_value != kInvalid; }
    qzInt64 GetValue() const { return m_value; }
    /// The date as a `time_t`; -1 before 1970 and from 2038-01-19 03:14:07 GMT on.
    qzInt64 GetTimeT() const;
    /// 0 for a date outside the years 1980 to 2107.
    unsigned long GetAsDOS() const;
    /// These count the local wall-clock time, in whole seconds.
    double GetJulianDayNumber() const;
    double GetRataDie() const;

    Tm GetTm(const TimeZone& zone = ZoneLocal) const;
    int GetYear(const TimeZone& zone = ZoneLocal) const { return GetTm(zone).year; }
    Month GetMonth(const TimeZone& zone = ZoneLocal) const { return GetTm(zone).month; }
    unsigned short GetDay(const TimeZone& zone = ZoneLocal) const { return GetTm(zone).day; }
    unsigned short GetHour(const TimeZone& zone = ZoneLocal) const { return GetTm(zone).hour; }
    unsigned short GetMinute(const TimeZone& zone = ZoneLocal) const { return GetTm(zone).minute; }
    unsigned short GetSecond(const TimeZone& zone = ZoneLocal) const { return GetTm(zone).second; }
    unsigned short GetMillisecond() const { return GetTm(ZoneGMT).millisecond; }
    WeekDay GetWeekDay(const TimeZone& zone = ZoneLocal) const { return GetTm(zone).GetWeekDay(); }

    /// From 1.
    unsigned short GetDayOfYear(const TimeZone& zone = ZoneLocal) const;
    /// 0 for the days before the year's first week.
    unsigned short GetWeekOfYear(WeekFlags flags = WeekStartsMonday,
                                 const TimeZone& zone = ZoneLocal) const;
    /// From 1: the date's row on the page of its month.
    unsigned short GetWeekOfMonth(WeekFlags flags = WeekStartsMonday,
                                  const TimeZone& zone = ZoneLocal) const;
    /// True unless a qzDateTimeHolidayAuthority calls it a holiday, whatever the country.
    bool IsWorkDay(Country country = CountryDefault) const;

    /// 1 in daylight saving time, 0 outside it, -1 when that is unknown, as it is for every
    /// country but CountryDefault.
    int IsDST(Country country = CountryDefault) const;
    /// Moves to the instant at which clocks in `zone` show what the local clock shows now.
    qzDateTime& MakeTimezone(const TimeZone& zone, bool noDST = false);

    qzDateTime& Add(const qzTimeSpan& span);
    /// Keeps the local time of day, but for its milliseconds. A day that the new month lacks
    /// becomes its last.
    qzDateTime& Add(const qzDateSpan& span);
    qzDateTime& Subtract(const qzTimeSpan& span) { return Add(-span); }
    qzDateTime& Subtract(const qzDateSpan& span) { return Add(-span); }

    /// These three keep the time of day, and stay on a date that has that week day.
    qzDateTime& SetToNextWeekDay(WeekDay weekDay);
    qzDateTime& SetToPrevWeekDay(WeekDay weekDay);
    qzDateTime& SetToWeekDayInSameWeek(WeekDay weekDay, WeekFlags flags = WeekStartsMonday);
    /// The nth such day of the month, -1 being the last. False, without a change, if it has none.
    bool SetToWeekDay(WeekDay weekDay, int n = 1, Month month = InvalidMonth,
                      int year = InvalidYear);
    /// Here the defaults are this date's own month and year.
    qzDateTime& SetToLastMonthDay(Month month = InvalidMonth, int year = InvalidYear);
    /// Week 1 holds January 4. False when the move has left the year.
    bool SetToTheWeek(unsigned short week, WeekDay weekDay = Monday,
                      WeekFlags flags = WeekStartsMonday);
    qzDateTime& SetToYearDay(unsigned short day);

    /// Like `strftime`, with "%l" for the milliseconds and widths for numbers ("%4Y", "%-3d").
    qzString Format(const char* format = "%c", const TimeZone& zone = ZoneLocal) const;

    /// Each parser returns the first character that it did not use, or null, leaving the date
    /// unchanged, when the text does not match.
    /// Fields that the format lacks come from `defaultDate`, else from this date, else from today.
    const char* ParseFormat(const char* text, const char* format = "%c",
                            const qzDateTime& defaultDate = qzDefaultDateTime);
    /// Free text, such as "13/1/2004", "March fifth", "Friday" or "tomorrow".
    const char* ParseDate(const char* text);
    /// Such as "19:30", "7 PM" or "noon".
    const char* ParseTime(const char* text);
    /// Free text with both a date and a time is not supported: the result is always null.
    const char* ParseDateTime(const char* text);
    /// The date of Internet mail: "Tue, 15 Nov 1994 08:12:31 GMT".
    const char* ParseRfc822Date(const char* text);

    qzDateTime& operator+=(const qzTimeSpan& span) { return Add(span); }
    qzDateTime& operator+=(const qzDateSpan& span) { return Add(span); }
    qzDateTime& operator-=(const qzTimeSpan& span) { return Subtract(span); }
    qzDateTime& operator-=(const qzDateSpan& span) { return Subtract(span); }
    qzDateTime operator+(const qzTimeSpan& span) const { return qzDateTime(*this).Add(span); }
    qzDateTime operator+(const qzDateSpan& span) const { return qzDateTime(*this).Add(span); }
    qzDateTime operator-(const qzTimeSpan& span) const { return *this + -span; }
    qzDateTime operator-(const qzDateSpan& span) const { return *this + -span; }
    qzTimeSpan operator-(const qzDateTime& other) const {
        return qzTimeSpan::Milliseconds(m_value - other.m_value);
    }

    bool operator==(const qzDateTime& other) const { return m_value == other.m_value; }
    bool operator!=(const qzDateTime& other) const { return m_value != other.m_value; }
    bool operator<(const qzDateTime& other) const { return m_value < other.m_value; }
    bool operator<=(const qzDateTime& other) const { return m_value <= other.m_value; }
    bool operator>(const qzDateTime& other) const { return m_value > other.m_value; }
    bool operator>=(const qzDateTime& other) const { return m_value >= other.m_value; }

private:
    static constexpr qzInt64 kInvalid = -1;

    qzDateTime& Invalidate();

    qzInt64 m_value = kInvalid;
};

using qzDateTimeArray = qzObjectArray<qzDateTime>;

class qzDateTimeHolidayAuthority;
using qzHolidayAuthoritiesArray = qzArray<qzDateTimeHolidayAuthority*>;

/// Knows some of the holidays. The static functions ask every registered authority; the library
/// registers qzDateTimeWorkDays when it starts.
class QZ_API qzDateTimeHolidayAuthority {
public:
    static bool IsHoliday(const qzDateTime& date);
    /// Replaces the array's contents with the holidays, in order, and returns their number.
    static size_t GetHolidaysInRange(const qzDateTime& start, const qzDateTime& end,
                                     qzDateTimeArray& holidays);

    /// Takes ownership.
    static void AddAuthority(qzDateTimeHolidayAuthority* authority);
    static void ClearAllAuthorities();

    static qzHolidayAuthoritiesArray ms_authorities;

    virtual bool DoIsHoliday(const qzDateTime& date) const = 0;
    /// Replaces the array's contents and returns their number.
    virtual size_t DoGetHolidaysInRange(const qzDateTime& start, const qzDateTime& end,
                                        qzDateTimeArray& holidays) const = 0;
    virtual ~qzDateTimeHolidayAuthority();
};

/// Makes Saturdays and Sundays holidays.
class QZ_API qzDateTimeWorkDays : public qzDateTimeHolidayAuthority {
public:
    bool DoIsHoliday(const qzDateTime& date) const override;
    size_t DoGetHolidaysInRange(const qzDateTime& start, const qzDateTime& end,
                                qzDateTimeArray& holidays) const override;
};
