// Moving a date about the calendar, and numbering its day and week.
#include "system/calendar.h"

#include <algorithm>

using namespace qz;

namespace {

qzDateTime::WeekDay FirstDayOfWeek(qzDateTime::WeekFlags flags) {
    const bool sunday = flags == qzDateTime::WeekStartByCountry
                            ? qzDateTime::GetCountry() == qzDateTime::CountryUSA
                            : flags == qzDateTime::WeekStartsSunday;
    return sunday ? qzDateTime::Sunday : qzDateTime::Monday;
}

/// From 0 to 6.
int DaysForward(qzDateTime::WeekDay from, qzDateTime::WeekDay to) {
    // The remainder is never negative: Saturday to Monday is 1 - 6 = -5, which gives 2.
    return static_cast<int>(FloorRemainder(to - from, kDaysPerWeek));
}

/// A move by no days keeps even the milliseconds.
qzDateTime& MoveByDays(qzDateTime& date, int days) {
    return days == 0 ? date : date.Add(qzDateSpan::Days(days));
}

} // namespace

// Months count from 0, so one month back from January is -1: December (11) of the year before. The
// day is left alone and may be too large for the new month, which the caller must put right.
void qzDateTime::Tm::AddMonths(int months) {
    const qzInt64 total = qzInt64{month} + months;
    year = NarrowYear(year + FloorDivide(total, kMonthsPerYear));
    month = Month(FloorRemainder(total, kMonthsPerYear));
    m_weekDay = InvalidWeekDay;
}

void qzDateTime::Tm::AddDays(qzInt64 days) {
    SetDaysSinceEpoch(*this, DaysSinceEpoch(day, month, year) + days);
    // The stored week day was that of the old date.
    m_weekDay = InvalidWeekDay;
}

qzDateTime& qzDateTime::Add(const qzTimeSpan& span) {
    // The sum is stored even when it overflows, so the date must then be made invalid.
    return __builtin_add_overflow(m_value, span.GetMilliseconds(), &m_value) ? Invalidate() : *this;
}

// Works on local calendar fields, so a day added across a change of summer time normally keeps the
// hour, where adding 24 hours as a qzTimeSpan shifts it.
qzDateTime& qzDateTime::Add(const qzDateSpan& span) {
    Tm fields = GetTm();
    fields.AddMonths(span.GetMonths());
    // Adding years to the InvalidYear marker could make it look like a real year.
    if (fields.year != InvalidYear)
        fields.year = NarrowYear(qzInt64{fields.year} + span.GetYears());
    if (fields.year == InvalidYear)
        return Invalidate();

    // Cut to the month's length only once months and years are both in: 29 February 2024 plus 12
    // months and 3 years is 29 February 2028, where a cut in between would give the 28th. The days
    // come after it, so 31 January plus a month and a day is 1 March in a common year.
    fields.day = std::min<int>(fields.day, DaysInMonth(fields.year, fields.month));
    fields.AddDays(span.GetTotalDays());
    fields.millisecond = 0;
    return *this = LocalDateFromFields(fields);
}

unsigned short qzDateTime::GetDayOfYear(const TimeZone& zone) const {
    const Tm fields = GetTm(zone);
    return DaysBeforeMonth(fields.year, fields.month) + fields.day;
}

unsigned short qzDateTime::GetWeekOfYear(WeekFlags flags, const TimeZone& zone) const {
    // The day of the year on which this week began, as low as -5 in the first week; the 7 added
    // below keeps the division from seeing a negative number. With weeks from Monday and a new
    // year on Thursday, 1 January gives 1 - 3 = -2, then 5 / 7 = 0, and the partial week makes it
    // 1.
    const int startOfWeek =
        GetDayOfYear(zone) - DaysForward(FirstDayOfWeek(flags), GetWeekDay(zone));
    // The year of the zone: ours may still be the last one.
    const WeekDay newYear = WeekDayOf(1, January, GetYear(zone));
    const bool partialWeekCounts = newYear == Wednesday || newYear == Thursday;
    return (startOfWeek + kDaysPerWeek) / kDaysPerWeek + partialWeekCounts;
}

unsigned short qzDateTime::GetWeekOfMonth(WeekFlags flags, const TimeZone& zone) const {
    // Counted in the zone alone: where its date differs from ours, week numbers of the year
    // taken partly at home gave the wrong row, up to week 0 of May or week 53 of January.
    const Tm fields = GetTm(zone);
    const WeekDay firstOfMonth = WeekDayOf(1, fields.month, fields.year);
    // The cells left blank in the month's first row. If the 1st is a Wednesday and weeks start on
    // Monday there are 2, so the 5th is in row 6 / 7 + 1 = 1 and the 6th in row 7 / 7 + 1 = 2.
    const int daysBeforeMonth = DaysForward(FirstDayOfWeek(flags), firstOfMonth);
    return (daysBeforeMonth + fields.day - 1) / kDaysPerWeek + 1;
}

bool qzDateTime::IsWorkDay(Country) const {
    return !qzDateTimeHolidayAuthority::IsHoliday(*this);
}

qzDateTime& qzDateTime::SetToNextWeekDay(WeekDay weekDay) {
    if (weekDay == InvalidWeekDay)
        return Invalidate();
    // From 0 to 6 days on: a date already on that week day stays put.
    return MoveByDays(*this, DaysForward(GetWeekDay(), weekDay));
}

qzDateTime& qzDateTime::SetToPrevWeekDay(WeekDay weekDay) {
    if (weekDay == InvalidWeekDay)
        return Invalidate();
    return MoveByDays(*this, -DaysForward(weekDay, GetWeekDay()));
}

qzDateTime& qzDateTime::SetToWeekDayInSameWeek(WeekDay weekDay, WeekFlags flags) {
    if (weekDay == InvalidWeekDay)
        return Invalidate();
    const WeekDay first = FirstDayOfWeek(flags);
    // Both days are counted from the start of the week, so the move may go either way. From a
    // Wednesday, Sunday is 6 - 2 = 4 days on if weeks start on Monday, but 0 - 3 = -3 if they
    // start on Sunday.
    return MoveByDays(*this, DaysForward(first, weekDay) - DaysForward(first, GetWeekDay()));
}

bool qzDateTime::SetToWeekDay(WeekDay weekDay, int n, Month month, int year) {
    if (weekDay == InvalidWeekDay)
        return false;
    FillInCurrentYearMonth(year, month);

    const int lastDay = GetNumberOfDays(month, year);
    // A positive n counts from the first such day, a negative one back from the last. In a 30-day
    // month that starts on a Wednesday, the second Friday is 1 + 2 + 7 = 10 and the last is 30 - 6
    // = 24. An n of 0 lands past the month's end and is refused below.
    const qzInt64 day = n > 0 ? 1 + DaysForward(WeekDayOf(1, month, year), weekDay) +
                                    qzInt64{kDaysPerWeek} * (n - 1)
                              : lastDay - DaysForward(weekDay, WeekDayOf(lastDay, month, year)) +
                                    qzInt64{kDaysPerWeek} * (n + 1);
    if (day < 1 || day > lastDay)
        return false;
    const qzDateTime found(static_cast<unsigned short>(day), month, year);
    // Tested before the assignment, so a failure leaves this date as it was.
    if (!found.IsValid())
        return false;
    *this = found;
    return true;
}

qzDateTime& qzDateTime::SetToLastMonthDay(Month month, int year) {
    if (year == InvalidYear)
        year = GetYear();
    if (month == InvalidMonth)
        month = GetMonth();
    return Set(GetNumberOfDays(month, year), month, year);
}

// Week 1 is taken to be the one with 4 January. The date has already moved when the answer is
// false because the week day fell in another year.
bool qzDateTime::SetToTheWeek(unsigned short week, WeekDay weekDay, WeekFlags flags) {
    const int year = GetYear();
    if (!Set(4, January, year).SetToWeekDayInSameWeek(weekDay, flags).IsValid())
        return false;
    return Add(qzDateSpan::Weeks(week - 1)).GetYear() == year;
}

qzDateTime& qzDateTime::SetToYearDay(unsigned short day) {
    // Read before Set() replaces the date. Day 60 is then 59 days after 1 January: 29 February in
    // a leap year, otherwise 1 March.
    const int year = GetYear();
    if (day == 0 || day > GetNumberOfDays(year))
        return Invalidate();
    return Set(1, January, year).Add(qzDateSpan::Days(day - 1));
}
