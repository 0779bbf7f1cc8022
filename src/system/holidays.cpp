#include <qz/core/module.h>

#include "system/calendar.h"

qzHolidayAuthoritiesArray qzDateTimeHolidayAuthority::ms_authorities;

namespace {

int CompareDateTimes(qzDateTime** first, qzDateTime** second) {
    return (**first > **second) - (**first < **second);
}

qzInt64 LocalDayNumber(const qzDateTime& date) {
    const qzDateTime::Tm fields = date.GetTm();
    return qz::DaysSinceEpoch(fields.day, fields.month, fields.year);
}

} // namespace

qzDateTimeHolidayAuthority::~qzDateTimeHolidayAuthority() = default;

bool qzDateTimeHolidayAuthority::IsHoliday(const qzDateTime& date) {
    for (const qzDateTimeHolidayAuthority* authority : ms_authorities) {
        if (authority->DoIsHoliday(date))
            return true;
    }
    return false;
}

size_t qzDateTimeHolidayAuthority::GetHolidaysInRange(const qzDateTime& start,
                                                      const qzDateTime& end,
                                                      qzDateTimeArray& holidays) {
    holidays.Empty();
    for (const qzDateTimeHolidayAuthority* authority : ms_authorities) {
        qzDateTimeArray found;
        authority->DoGetHolidaysInRange(start, end, found);
        for (const qzDateTime& holiday : found)
            holidays.Add(holiday);
    }
    holidays.Sort(CompareDateTimes);
    return holidays.GetCount();
}

void qzDateTimeHolidayAuthority::AddAuthority(qzDateTimeHolidayAuthority* authority) {
    if (authority)
        ms_authorities.Add(authority);
}

void qzDateTimeHolidayAuthority::ClearAllAuthorities() {
    for (const qzDateTimeHolidayAuthority* authority : ms_authorities)
        delete authority;
    ms_authorities.Clear();
}

bool qzDateTimeWorkDays::DoIsHoliday(const qzDateTime& date) const {
    const qzDateTime::WeekDay weekDay = date.GetWeekDay();
    return weekDay == qzDateTime::Saturday || weekDay == qzDateTime::Sunday;
}

size_t qzDateTimeWorkDays::DoGetHolidaysInRange(const qzDateTime& start, const qzDateTime& end,
                                                qzDateTimeArray& holidays) const {
    if (end < start)
        return 0;

    holidays.Empty();
    const qzInt64 lastDay = LocalDayNumber(end);
    for (const qzDateTime::WeekDay weekDay : {qzDateTime::Saturday, qzDateTime::Sunday}) {
        qzDateTime date = qzDateTime(start).SetToNextWeekDay(weekDay);
        for (; date.IsValid() && LocalDayNumber(date) <= lastDay; date += qzDateSpan::Weeks(1))
            holidays.Add(date);
    }
    return holidays.GetCount();
}

class qzDateTimeHolidaysModule : public qzModule {
    QZ_CLASS(qzDateTimeHolidaysModule)

public:
    bool OnInit() override {
        qzDateTimeHolidayAuthority::AddAuthority(new qzDateTimeWorkDays);
        return true;
    }

    void OnExit() override { qzDateTimeHolidayAuthority::ClearAllAuthorities(); }
};

QZ_DYNAMIC_CLASS(qzDateTimeHolidaysModule, qzModule)
