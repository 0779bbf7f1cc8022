#include "system/calendar.h"

namespace qz {
namespace {

constexpr int kDaysBeforeMonth[kMonthsPerYear + 1] = {0,   31,  59,  90,  120, 151, 181,
                                                      212, 243, 273, 304, 334, 365};

/// Beyond this, either way, the milliseconds no longer fit into 64 bits.
constexpr int kFarthestYear = 290'000'000;

// The conversions count years from March, which puts the leap day last, and in cycles of 400.
constexpr int kDaysPerCycle = 146097;
constexpr int kDaysFromYearZeroToEpoch = 719468;
constexpr int kMonthsBeforeMarch = 2;

constexpr qzInt64 DaysBeforeMarchYear(qzInt64 yearOfCycle) {
    return yearOfCycle * 365 + yearOfCycle / 4 - yearOfCycle / 100;
}

/// From March on, every five months have 153 days.
constexpr int DaysBeforeMarchMonth(int month) {
    return (153 * month + 2) / 5;
}

bool HasLeapDay(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

} // namespace

int DaysBeforeMonth(int year, qzDateTime::Month month) {
    return kDaysBeforeMonth[month] + (month > qzDateTime::February && HasLeapDay(year));
}

int DaysInMonth(int year, qzDateTime::Month month) {
    return kDaysBeforeMonth[month + 1] - kDaysBeforeMonth[month] +
           (month == qzDateTime::February && HasLeapDay(year));
}

qzInt64 DaysSinceEpoch(int day, qzDateTime::Month month, int year) {
    const qzInt64 marchYear = qzInt64{year} - (month < kMonthsBeforeMarch);
    const int marchMonth = (month + kMonthsPerYear - kMonthsBeforeMarch) % kMonthsPerYear;
    return FloorDivide(marchYear, 400) * kDaysPerCycle +
           DaysBeforeMarchYear(FloorRemainder(marchYear, 400)) + DaysBeforeMarchMonth(marchMonth) +
           day - 1 - kDaysFromYearZeroToEpoch;
}

void SetDaysSinceEpoch(qzDateTime::Tm& fields, qzInt64 days) {
    days += kDaysFromYearZeroToEpoch;
    const int dayOfCycle = static_cast<int>(FloorRemainder(days, kDaysPerCycle));
    const int leapDays = dayOfCycle / 1460 - dayOfCycle / 36524 + dayOfCycle / (kDaysPerCycle - 1);
    const int yearOfCycle = (dayOfCycle - leapDays) / 365;
    const int dayOfYear = static_cast<int>(dayOfCycle - DaysBeforeMarchYear(yearOfCycle));
    const int marchMonth = (5 * dayOfYear + 2) / 153;

    fields.day = static_cast<unsigned short>(dayOfYear - DaysBeforeMarchMonth(marchMonth) + 1);
    fields.month = qzDateTime::Month((marchMonth + kMonthsBeforeMarch) % kMonthsPerYear);
    fields.year = NarrowYear(FloorDivide(days, kDaysPerCycle) * 400 + yearOfCycle +
                             (fields.month < kMonthsBeforeMarch));
}

int NarrowYear(qzInt64 year) {
    const bool fits = year >= -kFarthestYear && year <= kFarthestYear;
    return fits ? static_cast<int>(year) : qzDateTime::InvalidYear;
}

qzDateTime::WeekDay WeekDayOf(int day, qzDateTime::Month month, int year) {
    const qzInt64 daysSinceSunday = DaysSinceEpoch(day, month, year) + qzDateTime::Thursday;
    return qzDateTime::WeekDay(FloorRemainder(daysSinceSunday, kDaysPerWeek));
}

qzDateTime DateFromFields(const qzDateTime::Tm& fields, long secondsEast) {
    if (!fields.IsValid() || NarrowYear(fields.year) == qzDateTime::InvalidYear)
        return qzDefaultDateTime;
    const qzInt64 days = DaysSinceEpoch(fields.day, fields.month, fields.year);
    const qzTimeSpan time(fields.hour, fields.minute, qzInt64{fields.second} - secondsEast,
                          fields.millisecond);
    return qzDateTime::FromValue(days * kMillisecondsPerDay + time.GetMilliseconds());
}

qzDateTime LocalDateFromFields(const qzDateTime::Tm& fields) {
    if (!fields.IsValid())
        return qzDefaultDateTime;
    return qzDateTime(fields.day, fields.month, fields.year, fields.hour, fields.minute,
                      fields.second, fields.millisecond);
}

void FillInCurrentYearMonth(int& year, qzDateTime::Month& month) {
    if (year == qzDateTime::InvalidYear)
        year = qzDateTime::GetCurrentYear();
    if (month == qzDateTime::InvalidMonth)
        month = qzDateTime::GetCurrentMonth();
}

long GetRuntimeTimeZone() {
    // The run time fills in its zone variables on the first conversion.
    [[maybe_unused]] static const bool initialised = [] {
        const __time64_t epoch = 0;
        return _localtime64(&epoch) != nullptr;
    }();
    return _timezone;
}

bool HasRuntimeDaylightSaving() {
    GetRuntimeTimeZone();
    return _daylight != 0;
}

std::optional<tm> RuntimeFields(const qzDateTime& date, const qzDateTime::TimeZone& zone) {
    __time64_t seconds = date.GetTimeT();
    if (seconds == -1)
        return std::nullopt;
    if (!zone.IsLocal())
        seconds += zone.GetOffset();
    if (seconds < 0)
        return std::nullopt;

    const tm* const fields = zone.IsLocal() ? _localtime64(&seconds) : _gmtime64(&seconds);
    return fields ? std::optional<tm>(*fields) : std::nullopt;
}

qzString FormatWithRuntime(const char* format, const tm& fields) {
    char text[4096];
    return qzString(std::string_view(text, std::strftime(text, sizeof text, format, &fields)));
}

} // namespace qz
