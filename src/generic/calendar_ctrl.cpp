// The calendar's dates, cells and input.
#include <qz/generic/calendar_ctrl.h>

#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kCellPadding = 2;

int MonthIndexOf(const qzDateTime& date) {
    const qzDateTime::Tm fields = date.GetTm();
    // Counts months across years, so one comparison covers both: December 2023 and January 2024
    // differ by 1.
    return fields.year * 12 + fields.month;
}

/// Rounded, since a day on which the clocks change does not have 24 hours.
int DaysBetween(qzDateTime from, qzDateTime to) {
    // Midnights 23 hours apart give 35 hours with the 12 added, and 25 give 37, which both make 1
    // whole day.
    return (to.ResetTime() - from.ResetTime() + qzTimeSpan::Hours(12)).GetDays();
}

} // namespace

const qzEventType qzEVT_CALENDAR_SEL_CHANGED = qzNewEventType();
const qzEventType qzEVT_CALENDAR_DAY_CHANGED = qzNewEventType();
const qzEventType qzEVT_CALENDAR_MONTH_CHANGED = qzNewEventType();
const qzEventType qzEVT_CALENDAR_YEAR_CHANGED = qzNewEventType();
const qzEventType qzEVT_CALENDAR_DOUBLECLICKED = qzNewEventType();
const qzEventType qzEVT_CALENDAR_WEEKDAY_CLICKED = qzNewEventType();

QZ_DYNAMIC_CLASS(qzCalendarCtrl, qzControl)
QZ_DYNAMIC_CLASS(qzCalendarEvent, qzCommandEvent)

QZ_EVENT_TABLE(qzCalendarCtrl, qzControl, qzOn(qzEVT_PAINT, &qzCalendarCtrl::OnPaint),
               qzOn(qzEVT_CHAR, &qzCalendarCtrl::OnChar),
               qzOn(qzEVT_LEFT_DOWN, &qzCalendarCtrl::OnClick),
               qzOn(qzEVT_LEFT_DCLICK, &qzCalendarCtrl::OnDClick))

qzCalendarEvent::qzCalendarEvent(qzCalendarCtrl* calendar, qzEventType type)
    : qzCommandEvent(type, calendar->GetId()), m_date(calendar->GetDate()) {
    // The event took its date from the calendar above, so it has to be built after the selection
    // has changed.
    SetEventObject(calendar);
}

bool qzCalendarCtrl::IsMonthFixed() const {
    // Compared with the whole mask, so a window that has just some of its bits does not count as
    // fixed.
    return (GetWindowStyle() & qzCAL_FIXED_MONTH) == qzCAL_FIXED_MONTH;
}

void qzCalendarCtrl::ChangeStyle(long bits, bool on) {
    SetWindowStyleFlag(on ? GetWindowStyle() | bits : GetWindowStyle() & ~bits);
    ShowCurrentControls();
    Refresh();
}

void qzCalendarCtrl::EnableYearChange(bool enable) {
    // The two are equal just when something has to change: enabling while the year is fixed, or
    // disabling while it is free.
    if (enable == IsYearFixed())
        ChangeStyle(qzCAL_FIXED_YEAR, !enable);
}

void qzCalendarCtrl::EnableMonthChange(bool enable) {
    if (enable == IsMonthFixed())
        ChangeStyle(qzCAL_FIXED_MONTH, !enable);
}

bool qzCalendarCtrl::SetDate(const qzDateTime& date) {
    const bool sameMonth = date.IsValid() && MonthIndexOf(date) == MonthIndexOf(m_date);
    const bool ruledOut = IsMonthFixed() || (IsYearFixed() && date.GetYear() != m_date.GetYear());
    // The fixed styles matter when the month changes. With the month fixed, 3 May to 9 May is
    // accepted and 1 June is refused.
    const bool accepted = date.IsValid() && IsDateInRange(date) && (sameMonth || !ruledOut);
    if (accepted && sameMonth) {
        // Within the month two rows are repainted at most. Another month also needs its own
        // holidays, the month and year controls brought up to date and a full repaint.
        ChangeDay(date);
    } else if (accepted) {
        m_date = date;
        ShowDateInSiblings();
        SetHolidayAttrs();
        Refresh();
    }
    // Done for a refused date as well, so any attempt to set a date ends the typing of a year.
    m_isYearBeingTyped = false;
    return accepted;
}

void qzCalendarCtrl::ChangeDay(const qzDateTime& date) {
    if (date == m_date)
        return;
    // The old day's row is repainted and then the new one's. RefreshDate works out rows within a
    // date's own month, so both days have to lie in the month shown.
    RefreshDate(std::exchange(m_date, date));
    RefreshDate(m_date);
}

void qzCalendarCtrl::SetDateAndNotify(const qzDateTime& date) {
    // Chosen before SetDate overwrites the old date. The year is tested first, so going from 31
    // December to 1 January reports a change of year, not of month. The same day again sends
    // nothing.
    qzEventType type = qzEVT_CALENDAR_DAY_CHANGED;
    if (date.GetYear() != m_date.GetYear())
        type = qzEVT_CALENDAR_YEAR_CHANGED;
    else if (date.GetMonth() != m_date.GetMonth())
        type = qzEVT_CALENDAR_MONTH_CHANGED;
    else if (date.GetDay() == m_date.GetDay())
        return;

    if (SetDate(date))
        SendChangeEvents(type);
}

void qzCalendarCtrl::SendEvent(qzEventType type) {
    qzCalendarEvent event(this, type);
    SendOwnEvent(event);
}

void qzCalendarCtrl::SendChangeEvents(qzEventType type) {
    // The handler of the first event may destroy the calendar.
    const qz::WindowWatch self(this);
    SendEvent(type);
    if (self)
        SendEvent(qzEVT_CALENDAR_SEL_CHANGED);
}

bool qzCalendarCtrl::SetLowerDateLimit(const qzDateTime& date) {
    return SetDateRange(date, m_upperLimit);
}

bool qzCalendarCtrl::SetUpperDateLimit(const qzDateTime& date) {
    return SetDateRange(m_lowerLimit, date);
}

bool qzCalendarCtrl::SetDateRange(const qzDateTime& lower, const qzDateTime& upper) {
    // An invalid limit leaves that side open, and equal limits are allowed. On failure the old
    // limits stay. The selected date is not checked against new ones.
    if (lower.IsValid() && upper.IsValid() && upper < lower)
        return false;
    m_lowerLimit = lower;
    m_upperLimit = upper;
    return true;
}

qzDateTime qzCalendarCtrl::Clamp(const qzDateTime& date) const {
    // With limits of 5 and 20 May, 2 May becomes 5 May, 25 May becomes 20 May, and dates between
    // them stay.
    if (m_lowerLimit.IsValid() && date < m_lowerLimit)
        return m_lowerLimit;
    return m_upperLimit.IsValid() && date > m_upperLimit ? m_upperLimit : date;
}

bool qzCalendarCtrl::IsDateInRange(const qzDateTime& date) const {
    // The limits themselves are in range, since clamping does not move them.
    return Clamp(date) == date;
}

bool qzCalendarCtrl::ChangeYear(qzDateTime* date) const {
    // A limit may move the date within the year asked for but not out of it. With an upper limit
    // of 10 June 2024, 15 August 2024 becomes 10 June and the result is true; 15 August 2025 would
    // land in 2024, so the selected date is given back with false.
    const qzDateTime allowed = Clamp(*date);
    const bool sameYear = allowed.GetYear() == date->GetYear();
    *date = sameYear ? allowed : m_date;
    return sameYear;
}

bool qzCalendarCtrl::ChangeMonth(qzDateTime* date) const {
    // Taken before the date is overwritten. Unlike ChangeYear, this settles for the nearest limit
    // even if that lies in another month.
    const bool inRange = IsDateInRange(*date);
    *date = Clamp(*date);
    return inRange;
}

void qzCalendarCtrl::SetHighlightColours(const qzColour& text, const qzColour& background) {
    m_highlight = {text, background};
    Refresh();
}

void qzCalendarCtrl::SetHolidayColours(const qzColour& text, const qzColour& background) {
    m_holiday = {text, background};
    Refresh();
}

void qzCalendarCtrl::SetHeaderColours(const qzColour& text, const qzColour& background) {
    m_header = {text, background};
    Refresh();
}

qzCalendarDateAttr* qzCalendarCtrl::GetAttr(unsigned day) const {
    // Days count from 1 and slots from 0, so day 1 is in slot 0. Other days give null.
    return day >= 1 && day <= kMaxDays ? m_attributes[day - 1].get() : nullptr;
}

void qzCalendarCtrl::SetAttr(unsigned day, qzCalendarDateAttr* attributes) {
    // Takes ownership in every case, so attributes for a day that does not exist are deleted here.
    // Those already stored for the day are left alone, since resetting the slot to its own pointer
    // would delete them while they are in use.
    if (day < 1 || day > kMaxDays)
        delete attributes;
    else if (attributes != GetAttr(day))
        m_attributes[day - 1].reset(attributes);
    Refresh();
}

void qzCalendarCtrl::SetHoliday(unsigned day) {
    // Attributes already there are reused, so whatever else they hold for the day survives.
    qzCalendarDateAttr* const attributes = GetAttr(day) ? GetAttr(day) : new qzCalendarDateAttr;
    attributes->SetHoliday(true);
    SetAttr(day, attributes);
}

void qzCalendarCtrl::EnableHolidayDisplay(bool display) {
    // The style comes first, since SetHolidayAttrs does nothing without it.
    ChangeStyle(qzCAL_HOLIDAYS, display);
    if (display)
        SetHolidayAttrs();
    else
        ResetHolidayAttrs();
}

void qzCalendarCtrl::SetHolidayAttrs() {
    if (!HasFlag(qzCAL_HOLIDAYS))
        return;

    // The slots belong to day numbers, not dates, so marks from the month shown before would turn
    // up in this one.
    ResetHolidayAttrs();
    qzDateTimeArray holidays;
    qzDateTimeHolidayAuthority::GetHolidaysInRange(GetFirstOfMonth(), GetLastOfMonth(), holidays);
    for (unsigned i = 0; i < holidays.GetCount(); ++i)
        SetHoliday(holidays[i].GetDay());
}

void qzCalendarCtrl::ResetHolidayAttrs() {
    for (const auto& attributes : m_attributes)
        if (attributes)
            attributes->SetHoliday(false);
}

qzDateTime qzCalendarCtrl::GetFirstOfMonth() const {
    return qzDateTime(1, m_date.GetMonth(), m_date.GetYear());
}

qzDateTime qzCalendarCtrl::GetLastOfMonth() const {
    // Works on a copy, since SetToLastMonthDay changes the object it is called on.
    return qzDateTime(m_date).SetToLastMonthDay();
}

qzDateTime qzCalendarCtrl::GetSameDayIn(qzDateTime::Month month, int year) const {
    // The day is cut to the length of the month: from 31 January, February gives 28 in 2023 and 29
    // in 2024.
    return qzDateTime(std::min(m_date.GetDay(), qzDateTime::GetNumberOfDays(month, year)), month,
                      year);
}

qzDateTime::WeekDay qzCalendarCtrl::GetWeekDayOfColumn(int column) const {
    // The flag counts as 0 or 1. In weeks that start on Monday, column 0 gives 1, Monday, and
    // column 6 gives 7 % 7 = 0, Sunday.
    return static_cast<qzDateTime::WeekDay>((column + HasFlag(qzCAL_WEEK_STARTS_MONDAY)) %
                                            kColumns);
}

int qzCalendarCtrl::GetColumnOf(const qzDateTime& date) const {
    // Adding kColumns keeps the difference from going negative: Sunday in a week that starts on
    // Monday is (0 - 1 + 7) % 7 = 6.
    return (date.GetWeekDay() - GetWeekDayOfColumn(0) + kColumns) % kColumns;
}

qzDateTime qzCalendarCtrl::GetStartDate() const {
    const qzDateTime first = GetFirstOfMonth();
    const int column = GetColumnOf(first);
    // A month that starts in column 3 has 3 earlier days in its first row. One that starts in
    // column 0 has none, and then a full week of the previous month goes before it if neighbouring
    // weeks are shown.
    return first -
           qzDateSpan::Days(column == 0 && HasFlag(qzCAL_NEIGHBOUR_WEEKS) ? kColumns : column);
}

bool qzCalendarCtrl::IsDateShown(const qzDateTime& date) const {
    return HasFlag(qzCAL_NEIGHBOUR_WEEKS) || date.GetMonth() == m_date.GetMonth();
}

int qzCalendarCtrl::GetWeek(const qzDateTime& date) const {
    // Has to follow the same rule as GetStartDate, or the row that is repainted would not be the
    // one that holds the day.
    const bool hasExtraWeek = HasFlag(qzCAL_NEIGHBOUR_WEEKS) &&
                              GetColumnOf(qzDateTime(1, date.GetMonth(), date.GetYear())) == 0;
    return hasExtraWeek + date.GetWeekOfMonth(HasFlag(qzCAL_WEEK_STARTS_MONDAY)
                                                  ? qzDateTime::WeekStartsMonday
                                                  : qzDateTime::WeekStartsSunday);
}

bool qzCalendarCtrl::GetDateCoord(const qzDateTime& date, int* day, int* week) const {
    const bool shown = date.IsValid() && IsDateShown(date);
    qz::Store(day, shown ? GetColumnOf(date) + 1 : -1);
    // Columns and weeks count from 1, and -1 stands for a date that is not shown. A date 10 days
    // after the start is in week 10 / 7 + 1 = 2.
    qz::Store(week, shown ? std::max(DaysBetween(GetStartDate(), date), 0) / kColumns + 1 : -1);
    return shown;
}

void qzCalendarCtrl::RecalcGeometry() const {
    // A width of 0 means not yet measured. SetFont goes back to it, so the next caller measures
    // with the new font.
    if (m_cell.width != 0)
        return;

    for (const qzString& name : m_weekDayNames) {
        qzSize extent;
        GetTextExtent(name, &extent.width, &extent.height);
        // All cells share one size, that of the largest weekday name in either direction.
        m_cell.width = std::max(m_cell.width, extent.width + kCellPadding);
        m_cell.height = std::max(m_cell.height, extent.height + kCellPadding);
    }
}

bool qzCalendarCtrl::SetFont(const qzFont& font) {
    // The month and year controls take the font too, and may grow: the whole keeps its place and
    // size, and the days make room for them.
    const qzRect whole = GetRect();
    // Read before the font changes, to tell afterwards whether the month and year controls have
    // grown or shrunk.
    const int siblingsHeight = GetSiblingsHeight();
    if (!qzControl::SetFont(font))
        return false;
    m_cell = qzSize();
    if (GetSiblingsHeight() != siblingsHeight)
        SetSize(whole);
    Refresh();
    return true;
}

int qzCalendarCtrl::GetRowTop(int row) const {
    // Row 0 holds the weekday names and row 1 the first week. Stepping by months puts one more row
    // on top: with cells 20 high, the first week starts at 40 instead of 20.
    return (row + HasFlag(qzCAL_STEP_MONTHS)) * m_cell.height;
}

void qzCalendarCtrl::RefreshDate(const qzDateTime& date) {
    // The row's position depends on the cell size, which may not have been measured since the last
    // change of font.
    RecalcGeometry();
    RefreshRect(
        qzRect(0, GetRowTop(GetWeek(date)) - 1, kColumns * m_cell.width, m_cell.height + 2));
}

qzCalendarHit qzCalendarCtrl::HitTest(const qzPoint& point, qzDateTime* date,
                                      qzDateTime::WeekDay* weekDay) {
    const auto hit = [date](qzCalendarHit part, const qzDateTime& found) {
        if (date)
            *date = found;
        return part;
    };

    RecalcGeometry();
    // The arrows are tested before the grid, whose test would reject a point above the weekday
    // names.
    if (m_previousMonthRect.Inside(point))
        return hit(qzCAL_HIT_PREV_MONTH, Clamp(m_date - qzDateSpan::Months(1)));
    if (m_nextMonthRect.Inside(point))
        return hit(qzCAL_HIT_NEXT_MONTH, Clamp(m_date + qzDateSpan::Months(1)));
    // Past this test the divisions below give a column from 0 to kColumns - 1 and a row within the
    // weeks shown.
    if (point.x < 0 || point.x >= kColumns * m_cell.width || point.y <= GetRowTop(0) ||
        point.y >= GetRowTop(kWeekRows + 1))
        return qzCAL_HIT_NOWHERE;

    const int column = point.x / m_cell.width;
    if (point.y < GetRowTop(1)) {
        if (weekDay)
            *weekDay = GetWeekDayOfColumn(column);
        return qzCAL_HIT_HEADER;
    }

    const int row = (point.y - GetRowTop(1)) / m_cell.height;
    // Row 2 and column 3 give the day 7 * 2 + 3 = 17 after the start of the grid.
    const qzDateTime day = GetStartDate() + qzDateSpan::Days(kColumns * row + column);
    if (!IsDateShown(day))
        return qzCAL_HIT_NOWHERE;
    return hit(day.GetMonth() == m_date.GetMonth() ? qzCAL_HIT_DAY : qzCAL_HIT_OTHER_MONTH_DAY,
               day);
}

void qzCalendarCtrl::OnClick(qzMouseEvent& event) {
    qzDateTime date;
    qzDateTime::WeekDay weekDay = qzDateTime::InvalidWeekDay;
    switch (HitTest(event.GetPosition(), &date, &weekDay)) {
    case qzCAL_HIT_NOWHERE: event.Skip(); break;
    case qzCAL_HIT_HEADER: {
        qzCalendarEvent click(this, qzEVT_CALENDAR_WEEKDAY_CLICKED);
        click.SetWeekDay(weekDay);
        SendOwnEvent(click);
        break;
    }
    case qzCAL_HIT_DAY:
        // A press on the day already chosen, say the second of a double click, changes nothing.
        if (IsDateInRange(date) && date != m_date) {
            // The day lies in the month shown and in range, so the checks in SetDate are not
            // needed.
            ChangeDay(date);
            SendChangeEvents(qzEVT_CALENDAR_DAY_CHANGED);
        }
        break;
    // Arrows and days of other months change the month, so they take the way that respects the
    // fixed styles and the limits.
    default: SetDateAndNotify(date); break;
    }
}

// The second press of a double click moves on as a press does, say a month by an arrow.
void qzCalendarCtrl::OnDClick(qzMouseEvent& event) {
    const qz::WindowWatch self(this);
    OnClick(event);
    // Tested again, since the press may have brought up another month under the mouse.
    if (self && HitTest(event.GetPosition()) == qzCAL_HIT_DAY)
        SendEvent(qzEVT_CALENDAR_DOUBLECLICKED);
}

void qzCalendarCtrl::OnChar(qzKeyEvent& event) {
    if (event.GetKeyCode() == qzKEY_RETURN)
        SendEvent(qzEVT_CALENDAR_DOUBLECLICKED);
    else if (const qzDateTime date = GetDateForKey(event); date.IsValid())
        SetDateAndNotify(date);
    else
        event.Skip();
}

// Invalid for a key that does not move the selection.
qzDateTime qzCalendarCtrl::GetDateForKey(const qzKeyEvent& event) const {
    const auto days = [this](int count) { return m_date + qzDateSpan::Days(count); };
    const auto years = [this](int count) {
        qzDateTime date = m_date + qzDateSpan::Years(count);
        // If the limits rule out the year, this restores the selected date, and SetDateAndNotify
        // then sees no change and sends nothing.
        ChangeYear(&date);
        return date;
    };
    const bool control = event.ControlDown();
    const int column = GetColumnOf(m_date);

    switch (event.GetKeyCode()) {
    case '+':
    case qzKEY_ADD: return years(1);
    case '-':
    case qzKEY_SUBTRACT: return years(-1);
    // Clamped, so a step past a limit lands on the limit instead of being refused.
    case qzKEY_PAGE_UP: return Clamp(m_date - qzDateSpan::Months(1));
    case qzKEY_PAGE_DOWN: return Clamp(m_date + qzDateSpan::Months(1));
    // Home and End are not clamped, so a result outside the limits is refused by SetDate and the
    // selection stays.
    case qzKEY_HOME: return control ? qzDateTime::Today() : GetFirstOfMonth();
    case qzKEY_END: return GetLastOfMonth();
    // With Control the arrows go to the ends of the row: from column 3, Left goes back 3 days and
    // Right goes on 7 - 1 - 3 = 3.
    case qzKEY_LEFT: return control ? Clamp(days(-column)) : days(-1);
    case qzKEY_RIGHT: return control ? Clamp(days(kColumns - 1 - column)) : days(1);
    case qzKEY_UP: return days(-kColumns);
    case qzKEY_DOWN: return days(kColumns);
    // An invalid date tells OnChar to pass the key on.
    default: return qzDefaultDateTime;
    }
}
