// Calendar arithmetic and the calls into the C run time that the sources of qzDateTime share.
#pragma once

#include <qz/system/date_time.h>

#include <ctime>
#include <optional>

namespace qz {

constexpr int kMonthsPerYear = 12;
constexpr int kDaysPerWeek = 7;
constexpr int kHoursPerDay = 24;
constexpr int kMinutesPerHour = 60;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = kMinutesPerHour * kSecondsPerMinute;
constexpr qzInt64 kMillisecondsPerDay = 24 * kSecondsPerHour * 1000;
/// What `tm::tm_year` counts from.
constexpr int kRuntimeBaseYear = 1900;

constexpr qzInt64 FloorDivide(qzInt64 value, qzInt64 divisor) {
    return value / divisor - (value % divisor < 0);
}

constexpr qzInt64 FloorRemainder(qzInt64 value, qzInt64 divisor) {
    return value % divisor + (value % divisor < 0 ? divisor : 0);
}

/// Gregorian. The month must be a real one.
int DaysInMonth(int year, qzDateTime::Month month);
int DaysBeforeMonth(int year, qzDateTime::Month month);

/// The number of days from 1970-01-01 to a date, and back.
qzInt64 DaysSinceEpoch(int day, qzDateTime::Month month, int year);
void SetDaysSinceEpoch(qzDateTime::Tm& fields, qzInt64 days);

/// A year that was computed widely; InvalidYear when no date can have it.
int NarrowYear(qzInt64 year);

qzDateTime::WeekDay WeekDayOf(int day, qzDateTime::Month month, int year);

/// The instant at which a clock `secondsEast` of Greenwich shows the fields; invalid if they are.
qzDateTime DateFromFields(const qzDateTime::Tm& fields, long secondsEast);

/// The same in the local zone, with its daylight saving.
qzDateTime LocalDateFromFields(const qzDateTime::Tm& fields);

/// Replaces InvalidYear and InvalidMonth by the current ones.
void FillInCurrentYearMonth(int& year, qzDateTime::Month& month);

/// The standard offset of the local zone, in seconds *west* of Greenwich.
long GetRuntimeTimeZone();

/// Whether the run time's local zone has a summer time at all.
bool HasRuntimeDaylightSaving();

/// The date as the C run time breaks it down; nothing for a date outside its range.
std::optional<tm> RuntimeFields(const qzDateTime& date, const qzDateTime::TimeZone& zone);

/// `strftime`. Empty when the text does not fit into 4096 characters.
qzString FormatWithRuntime(const char* format, const tm& fields);

} // namespace qz
