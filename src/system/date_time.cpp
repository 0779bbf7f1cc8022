// Setting a date and breaking it down.
#include <qz/system/date_time.h>

#include <qz/system/timer.h>

#include "system/calendar.h"

#include <cmath>

using namespace qz;

// Turns an instant, kept as milliseconds since the start of 1970 in GMT, into calendar fields and
// back. Setters that take fields check them, then let the C run time convert local times of 1970
// to 2037 and compute other years with the standard offset. The single-field setters take a date
// apart, change one field and go through the same check again. Input that names no possible date
// leaves the object invalid, and as setters return the object, callers must test IsValid.
const qzDateTime qzDefaultDateTime;
const long qzDateTime::TIME_T_FACTOR = 1000;

namespace {

// What a 32-bit time_t covers. Only there is the run time asked, so that both widths agree.
constexpr int kFirstRuntimeYear = 1970;
constexpr int kLastRuntimeYear = 2037;
// The largest signed 32-bit number, reached in January 2038. GetTimeT already answers -1 at this
// very second.
constexpr qzInt64 kEndOfRuntimeSeconds = 2147483647;

// Julian days begin at noon, so the midnight that opens 1970 falls on a half.
constexpr double kJulianDayOfEpoch = 2440587.5;
constexpr double kJulianDayOfRataDieZero = 1721425.5;

constexpr int kFirstDosYear = 1980;
// Seven bits of year reach 127, and 1980 + 127 is 2107.
constexpr int kLastDosYear = 2107;

/// One field of a DOS date and time.
struct DosField {
    int shift;
    int width;

    // Moves the field down to bit 0 and masks off its neighbours: a width of 5 gives the mask 31.
    // To does not mask, so its value must already fit the width or it spills into the next field.
    int From(unsigned long word) const { return (word >> shift) & ((1u << width) - 1); }
    unsigned long To(int value) const { return static_cast<unsigned long>(value) << shift; }
};

constexpr DosField kDosSecondPairs{0, 5};
constexpr DosField kDosMinute{5, 6};
constexpr DosField kDosHour{11, 5};
constexpr DosField kDosDay{16, 5};
constexpr DosField kDosMonth{21, 4};
constexpr DosField kDosYear{25, 7};

bool IsMonth(qzDateTime::Month month) {
    return month >= qzDateTime::January && month <= qzDateTime::December;
}

bool IsCalendar(qzDateTime::Calendar calendar) {
    return calendar == qzDateTime::CalendarGregorian || calendar == qzDateTime::CalendarJulian;
}

tm ToRuntime(const qzDateTime::Tm& fields) {
    tm result = {};
    result.tm_year = fields.year - kRuntimeBaseYear;
    result.tm_mon = fields.month;
    result.tm_mday = fields.day;
    result.tm_hour = fields.hour;
    result.tm_min = fields.minute;
    result.tm_sec = fields.second;
    // A negative flag leaves it to the run time to find out whether summer time is in force.
    result.tm_isdst = -1;
    return result;
}

bool IsFirstRuntimeDay(const tm& fields) {
    return fields.tm_year == kFirstRuntimeYear - kRuntimeBaseYear && fields.tm_mon == 0 &&
           fields.tm_mday == 1;
}

// The new field is checked together with the old ones and nothing is clamped: SetMonth(February)
// on 31 January gives an invalid date, not the end of February.
template <typename Field>
qzDateTime& ReplaceField(qzDateTime& date, Field qzDateTime::Tm::*field, Field value) {
    qzDateTime::Tm fields = date.GetTm();
    fields.*field = value;
    return date.Set(fields.day, fields.month, fields.year, fields.hour, fields.minute,
                    fields.second);
}

} // namespace

// The offset is in seconds east of Greenwich, while the run time counts west, hence the minus
// sign. The last branch needs the zone enumerators to lie one hour apart around ZoneGMT; the half
// hour of Central Australia (34200 seconds) does not fit that scheme.
qzDateTime::TimeZone::TimeZone(TZ zone) : m_local(zone == ZoneLocal) {
    if (m_local)
        m_offset = -GetRuntimeTimeZone();
    else if (zone == ZoneCentralAustralia)
        m_offset = 9 * kSecondsPerHour + kSecondsPerHour / 2;
    else
        m_offset = (zone - ZoneGMT) * kSecondsPerHour;
}

qzDateTime::Tm::Tm(const tm& fields, const TimeZone& timeZone)
    : second(fields.tm_sec), minute(fields.tm_min), hour(fields.tm_hour), day(fields.tm_mday),
      month(Month(fields.tm_mon)), year(fields.tm_year + kRuntimeBaseYear), zone(timeZone),
      m_weekDay(WeekDay(fields.tm_wday)) {}

bool qzDateTime::Tm::IsValid() const {
    constexpr int kSecondsWithLeapSeconds = 62;
    // The month is tested before DaysInMonth is asked about it. Day, hour, minute and second are
    // unsigned, so the time needs upper limits only.
    return year != InvalidYear && IsMonth(month) && day >= 1 && day <= DaysInMonth(year, month) &&
           hour < 24 && minute < 60 && second < kSecondsWithLeapSeconds && millisecond < 1000;
}

qzDateTime::WeekDay qzDateTime::Tm::GetWeekDay() const {
    // The answer is kept, so changing the date fields after this call does not change the weekday.
    if (m_weekDay == InvalidWeekDay)
        ComputeWeekDay();
    return m_weekDay;
}

void qzDateTime::Tm::ComputeWeekDay() const {
    m_weekDay = WeekDayOf(day, month, year);
}

qzDateTime qzDateTime::Now() {
    return FromTimeT(_time64(nullptr));
}

qzDateTime qzDateTime::UNow() {
    return FromValue(qzGetLocalTimeMillis());
}

qzDateTime qzDateTime::Today() {
    return Now().ResetTime();
}

qzDateTime qzDateTime::FromValue(qzInt64 milliseconds) {
    qzDateTime date;
    date.m_value = milliseconds;
    return date;
}

bool qzDateTime::IsLeapYear(int year, Calendar calendar) {
    if (year == InvalidYear)
        year = GetCurrentYear();
    // 1900 shows the difference: a leap year in the Julian calendar, but not in the Gregorian.
    if (calendar == CalendarJulian)
        return year % 4 == 0;
    return calendar == CalendarGregorian && DaysInMonth(year, February) == 29;
}

int qzDateTime::GetCentury(int year) {
    // Division rounds toward zero, so without the extra -1 the years 50 and -50 would both fall in
    // century 0.
    return year > 0 ? year / 100 : year / 100 - 1;
}

int qzDateTime::ConvertYearToBC(int year) {
    // Years here include a zero, which the BC count lacks: 0 becomes -1 and -1 becomes -2.
    return year > 0 ? year : year - 1;
}

int qzDateTime::GetCurrentYear(Calendar calendar) {
    return calendar == CalendarGregorian ? Now().GetYear() : InvalidYear;
}

qzDateTime::Month qzDateTime::GetCurrentMonth(Calendar calendar) {
    return calendar == CalendarGregorian ? Now().GetMonth() : InvalidMonth;
}

unsigned short qzDateTime::GetNumberOfDays(int year, Calendar calendar) {
    if (!IsCalendar(calendar))
        return 0;
    return IsLeapYear(year, calendar) ? 366 : 365;
}

unsigned short qzDateTime::GetNumberOfDays(Month month, int year, Calendar calendar) {
    if (!IsMonth(month) || !IsCalendar(calendar))
        return 0;
    // February alone depends on the year and the calendar.
    if (month == February)
        return IsLeapYear(year, calendar) ? 29 : 28;
    return DaysInMonth(year, month);
}

qzDateTime& qzDateTime::Invalidate() {
    m_value = kInvalid;
    return *this;
}

qzDateTime& qzDateTime::Set(const tm& localTime) {
    tm fields = localTime;
    // Past 2037 an undecided flag means standard time, as in the calendar arithmetic for those
    // years.
    if (fields.tm_year > kLastRuntimeYear - kRuntimeBaseYear && fields.tm_isdst < 0)
        fields.tm_isdst = 0;

    // The run time normalizes the fields in place, hence the copy. Its -1 means failure, which
    // also happens to valid times: one hour east of Greenwich, 00:30 on 1 January 1970 is 1800
    // seconds before the epoch.
    const __time64_t seconds = _mktime64(&fields);
    if (seconds != -1)
        return *this = FromTimeT(seconds);

    // East of Greenwich, 1970 begins before the run time's range does.
    if (IsFirstRuntimeDay(fields))
        return *this = DateFromFields(Tm(fields, ZoneLocal), -GetRuntimeTimeZone());
    return Invalidate();
}

qzDateTime& qzDateTime::Set(unsigned short day, Month month, int year, unsigned short hour,
                            unsigned short minute, unsigned short second,
                            unsigned short millisecond) {
    // Must come before the check, which refuses InvalidYear and a month out of range.
    FillInCurrentYearMonth(year, month);
    Tm fields;
    fields.year = year;
    fields.month = month;
    fields.day = day;
    fields.hour = hour;
    fields.minute = minute;
    fields.second = second;
    fields.millisecond = millisecond;

    // The run time would not refuse 31 February but roll it over into March.
    if (!fields.IsValid())
        return Invalidate();
    if (year < kFirstRuntimeYear || year > kLastRuntimeYear)
        return *this = DateFromFields(fields, -GetRuntimeTimeZone());
    if (!Set(ToRuntime(fields)).IsValid())
        return *this;

    // An hour that the clocks skip in spring is read on the clock that was still in force, so that
    // 02:30 becomes 03:30; some run times go back to 01:30, an hour that comes before 02:00.
    if (GetHour() != hour) {
        // With the flag at 0 the hour counts as standard time: one hour east of Greenwich, 02:30
        // on 29 March 2026 is 01:30 GMT, which the summer clock shows as 03:30.
        tm standardTime = ToRuntime(fields);
        standardTime.tm_isdst = 0;
        if (!Set(standardTime).IsValid())
            return *this;
    }
    // Comes last because tm holds whole seconds only.
    return SetMillisecond(millisecond);
}

qzDateTime& qzDateTime::Set(unsigned short hour, unsigned short minute, unsigned short second,
                            unsigned short millisecond) {
    // Read once, so that day, month and year belong together even around midnight.
    const Tm today = Now().GetTm();
    return Set(today.day, today.month, today.year, hour, minute, second, millisecond);
}

qzDateTime& qzDateTime::Set(double julianDay) {
    const double milliseconds = (julianDay - kJulianDayOfEpoch) * kMillisecondsPerDay;
    // Written as a negation so that NaN is refused too. The limit rounds up to 2^63 as a double,
    // so it must itself be excluded for the cast below to be defined.
    if (!(std::fabs(milliseconds) < static_cast<double>(INT64_MAX)))
        return Invalidate();
    m_value = static_cast<qzInt64>(milliseconds);
    return *this;
}

qzDateTime& qzDateTime::SetFromDOS(unsigned long dosDateTime) {
    tm fields = {};
    fields.tm_sec = kDosSecondPairs.From(dosDateTime) * 2;
    fields.tm_min = kDosMinute.From(dosDateTime);
    fields.tm_hour = kDosHour.From(dosDateTime);
    fields.tm_mday = kDosDay.From(dosDateTime);
    // DOS counts months from 1; a stored 0 becomes -1 here and fails IsMonth below.
    fields.tm_mon = kDosMonth.From(dosDateTime) - 1;
    fields.tm_year = kDosYear.From(dosDateTime) + kFirstDosYear - kRuntimeBaseYear;
    fields.tm_isdst = -1;

    // A word from a file may hold what no clock shows, as the zero of a time never set; the run
    // time would move such fields into another day.
    const auto month = qzDateTime::Month(fields.tm_mon);
    const bool possible = IsMonth(month) && fields.tm_mday >= 1 &&
                          fields.tm_mday <= DaysInMonth(fields.tm_year + kRuntimeBaseYear, month) &&
                          fields.tm_hour < kHoursPerDay && fields.tm_min < kMinutesPerHour &&
                          fields.tm_sec < kSecondsPerMinute;
    return possible ? Set(fields) : Invalidate();
}

unsigned long qzDateTime::GetAsDOS() const {
    const Tm fields = GetTm();
    if (fields.year < kFirstDosYear || fields.year > kLastDosYear)
        return 0;
    // Seconds are kept in pairs, so odd ones round down: 59 is stored as 29 and read back as 58.
    return kDosYear.To(fields.year - kFirstDosYear) | kDosMonth.To(fields.month + 1) |
           kDosDay.To(fields.day) | kDosHour.To(fields.hour) | kDosMinute.To(fields.minute) |
           kDosSecondPairs.To(fields.second / 2);
}

qzDateTime& qzDateTime::ResetTime() {
    const Tm fields = GetTm();
    if (fields.hour || fields.minute || fields.second || fields.millisecond)
        Set(fields.day, fields.month, fields.year);
    return *this;
}

qzDateTime& qzDateTime::SetYear(int year) {
    return ReplaceField(*this, &Tm::year, year);
}

qzDateTime& qzDateTime::SetMonth(Month month) {
    return ReplaceField(*this, &Tm::month, month);
}

qzDateTime& qzDateTime::SetDay(unsigned short day) {
    return ReplaceField(*this, &Tm::day, day);
}

qzDateTime& qzDateTime::SetHour(unsigned short hour) {
    return ReplaceField(*this, &Tm::hour, hour);
}

qzDateTime& qzDateTime::SetMinute(unsigned short minute) {
    return ReplaceField(*this, &Tm::minute, minute);
}

qzDateTime& qzDateTime::SetSecond(unsigned short second) {
    return ReplaceField(*this, &Tm::second, second);
}

qzDateTime& qzDateTime::SetMillisecond(unsigned short millisecond) {
    // The floor remainder stays within 0 to 999 before 1970 as well: -250 has the remainder 750,
    // so setting 100 adds -650 and gives -900, still in the same second.
    return Add(qzTimeSpan::Milliseconds(millisecond - FloorRemainder(m_value, TIME_T_FACTOR)));
}

qzInt64 qzDateTime::GetTimeT() const {
    const qzInt64 seconds = m_value / TIME_T_FACTOR;
    // The sign is tested on the milliseconds, because -500 divided by 1000 is 0 and would pass for
    // the first second of 1970.
    return m_value >= 0 && seconds < kEndOfRuntimeSeconds ? seconds : -1;
}

qzDateTime::Tm qzDateTime::GetTm(const TimeZone& zone) const {
    if (const std::optional<tm> runtime = RuntimeFields(*this, zone)) {
        Tm fields(*runtime, zone);
        fields.millisecond = m_value % TIME_T_FACTOR;
        return fields;
    }

    // Only the time of day is shifted, and the day it may carry is added below. For -1 in a zone
    // one hour east, 86399999 + 3600000 = 89999999, which is one day and 3599999: 00:59:59.999 on
    // day -1 + 1 = 0.
    const qzInt64 shifted =
        FloorRemainder(m_value, kMillisecondsPerDay) + qzInt64{zone.GetOffset()} * TIME_T_FACTOR;
    const auto time = qzTimeSpan::Milliseconds(FloorRemainder(shifted, kMillisecondsPerDay));

    Tm fields;
    SetDaysSinceEpoch(fields, FloorDivide(m_value, kMillisecondsPerDay) +
                                  FloorDivide(shifted, kMillisecondsPerDay));
    fields.hour = time.GetHours();
    fields.minute = time.GetMinutes() % 60;
    fields.second = time.GetSeconds() % 60;
    fields.millisecond = time.GetMilliseconds() % 1000;
    return fields;
}

double qzDateTime::GetJulianDayNumber() const {
    // MakeTimezone changes its object, so it works on a copy. It moves the instant so that reading
    // it as GMT shows the local clock; noon on 1 January 1970 there gives 2440588.0.
    const Tm wallClock = qzDateTime(*this).MakeTimezone(ZoneGMT).GetTm(ZoneGMT);
    const qzTimeSpan time(wallClock.hour, wallClock.minute, wallClock.second);
    return kJulianDayOfEpoch + DaysSinceEpoch(wallClock.day, wallClock.month, wallClock.year) +
           static_cast<double>(time.GetMilliseconds()) / kMillisecondsPerDay;
}

double qzDateTime::GetRataDie() const {
    return GetJulianDayNumber() - kJulianDayOfRataDieZero;
}
