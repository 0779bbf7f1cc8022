/*
 * Shows four calendars in a grid of two columns, each under its own heading and opened on 14 March
 * 2024. The lambda in Build makes one cell and returns its calendar, so that the last two can be
 * given marks, limits and colours before the panel is handed back.
 */
#include "page.h"

#include <qz/generic/calendar_ctrl.h>

namespace {

using namespace showcase;

qzWindow* Build(qzWindow* parent) {
    auto* panel = new qzPanel(parent);
    auto* grid = new qzGridSizer(2, kMargin, kMargin);
    const qzDateTime date(14, qzDateTime::March, 2024);
    const auto add = [&](const char* heading, long style) {
        auto* cell = new qzBoxSizer(qzVERTICAL);
        cell->Add(MakeHeading(panel, heading), 0, qzBOTTOM, kGap);
        auto* calendar =
            new qzCalendarCtrl(panel, qzID_ANY, date, qzDefaultPosition, qzDefaultSize, style);
        cell->Add(calendar);
        grid->Add(cell);
        return calendar;
    };

    add("Month and year controls, holidays", qzCAL_HOLIDAYS);
    add("Month bar, neighbouring weeks, Monday first",
        qzCAL_STEP_MONTHS | qzCAL_NEIGHBOUR_WEEKS | qzCAL_WEEK_STARTS_MONDAY);

    qzCalendarCtrl* marked = add("Fixed month, marked days", qzCAL_FIXED_MONTH);
    // The first argument is the day of the month, so the marks fall on 5, 20 and 29 March.
    marked->SetAttr(5, new qzCalendarDateAttr(qzCAL_BORDER_SQUARE, *qzBLUE));
    marked->SetAttr(20, new qzCalendarDateAttr(qzCAL_BORDER_ELLIPTIC, *qzRED));
    marked->SetAttr(29, new qzCalendarDateAttr(*qzBLACK, qzColour(255, 230, 120)));

    qzCalendarCtrl* limited = add("Limits, header colours", qzCAL_STEP_MONTHS);
    // Both ends are counted from the 14th, so the range runs from 6 to 26 March.
    limited->SetDateRange(date - qzDateSpan::Days(8), date + qzDateSpan::Days(12));
    limited->SetHeaderColours(*qzWHITE, qzColour(40, 60, 120));
    SetContents(panel, grid);
    return panel;
}

const Page kPage("Calendars", "Choosing a day, with holidays, attributes and limits.", Build);

} // namespace
