/*
 * Paints the calendar from back to front: the optional month bar, the week day names, the day
 * cells, then a hatch over the days outside the limits. OnPaint() measures first, because the
 * helpers take their positions from m_cell and GetRowTop(), and it sets the background mode that
 * the stages draw with. The month bar also records its arrows' rectangles in members, which are
 * emptied at the start of a paint so that an arrow left out has none. HighlightRange() turns a
 * span of dates into one polygon, or two when the span falls apart.
 */
#include <qz/generic/calendar_ctrl.h>

#include <qz/graphics/window_dc.h>

#include <vector>

namespace {

/// Draws a triangle in a frame that begins `margin` pixels to its left, and returns the frame.
qzRect DrawArrow(qzDC& dc, const qzPoint (&triangle)[3], const qzRect& bounds, int margin,
                 const qzColour& colour) {
    // The vertices count from the corner of bounds, which DrawPolygon() adds as an offset. The
    // frame is 8 pixels wider than the arrow: a margin of 3 leaves 5 on the right, a margin of 4
    // leaves 4.
    const qzRect frame(bounds.x - margin, bounds.y - 3, bounds.width + 8, bounds.height + 6);
    dc.SetPen(qzPen(colour));
    dc.SetBrush(qzBrush(colour));
    dc.DrawPolygon(3, triangle, bounds.x, bounds.y, qzWINDING_RULE);
    dc.SetBrush(*qzTRANSPARENT_BRUSH);
    dc.DrawRectangle(frame);
    return frame;
}

/// Lightness as the eye weighs the three primaries, 0 to 255.
int Lightness(const qzColour& colour) {
    return (299 * colour.Red() + 587 * colour.Green() + 114 * colour.Blue()) / 1000;
}

/// The month bar's title and arrows are black, unless black cannot be read on the header's
/// background: then they take the header's text colour, or white where that is dark as well.
qzColour BarInkOn(const qzColour& background, const qzColour& headerText) {
    constexpr int kDark = 110;
    if (Lightness(background) >= kDark)
        return *qzBLACK;
    // On a background of lightness 14, header text of lightness 200 is used, as 186 is at least
    // 110; text of lightness 29 differs by just 15 and gives way to white.
    return Lightness(headerText) - Lightness(background) >= kDark ? headerText : *qzWHITE;
}

// Returns one of its arguments by reference, so a result made from temporaries must be used within
// the same expression.
const qzColour& Either(const qzColour& preferred, const qzColour& fallback) {
    return preferred.Ok() ? preferred : fallback;
}

qzDateTime AddDays(const qzDateTime& date, int days) {
    return date + qzDateSpan::Days(days);
}

} // namespace

void qzCalendarCtrl::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    dc.SetFont(GetFont());
    RecalcGeometry();
    const int width = kColumns * m_cell.width;

    dc.SetBackgroundMode(qzTRANSPARENT);
    m_previousMonthRect = m_nextMonthRect = qzRect();
    if (HasFlag(qzCAL_STEP_MONTHS))
        PaintMonthBar(dc);
    if (IsExposed(0, GetRowTop(0), GetClientSize().width, m_cell.height))
        PaintWeekDays(dc);

    // Solid mode fills the area behind the text, which is how a day's background colour becomes
    // visible.
    dc.SetBackgroundMode(qzSOLID);
    const qzDateTime start = GetStartDate();
    for (int week = 0; week < kWeekRows; ++week) {
        const int top = GetRowTop(week + 1);
        if (!IsExposed(0, top, width, m_cell.height))
            continue;
        for (int column = 0; column < kColumns; ++column)
            if (const qzDateTime date = AddDays(start, kColumns * week + column); IsDateShown(date))
                PaintDay(dc, date, qzPoint(column * m_cell.width, top));
    }

    // In solid mode the hatch brush would also fill the gaps between its lines and cover the day
    // numbers.
    dc.SetBackgroundMode(qzTRANSPARENT);
    HatchOutsideLimits(dc);
}

void qzCalendarCtrl::PaintBar(qzDC& dc, int top) const {
    dc.SetBrush(qzBrush(m_header.background));
    dc.SetPen(qzPen(m_header.background));
    dc.DrawRectangle(0, top, GetClientSize().width, m_cell.height);
}

bool qzCalendarCtrl::CanStepTo(const qzDateTime& date) const {
    // With the year fixed, January offers no step back, since the day before it belongs to another
    // year.
    return !IsMonthFixed() && IsDateInRange(date) &&
           (!IsYearFixed() || date.GetYear() == m_date.GetYear());
}

void qzCalendarCtrl::PaintMonthBar(qzDC& dc) {
    PaintBar(dc, 0);
    const qzString title = m_date.Format("%B %Y");
    const qzSize extent = dc.GetTextExtent(title);
    const qzColour ink = BarInkOn(m_header.background, m_header.text);
    dc.SetTextForeground(ink);
    dc.DrawText(title, (kColumns * m_cell.width - extent.width) / 2,
                (m_cell.height - extent.height) / 2);

    const int height = extent.height / 2;
    const int width = height / 2;
    qzRect arrow((m_cell.width - width) / 2, (m_cell.height - height) / 2, width, height);
    if (CanStepTo(AddDays(GetFirstOfMonth(), -1)))
        m_previousMonthRect =
            DrawArrow(dc, {{0, width}, {width, 0}, {width, height - 1}}, arrow, 3, ink);

    arrow.x += (kColumns - 1) * m_cell.width;
    if (CanStepTo(GetFirstOfMonth() + qzDateSpan::Months(1)))
        m_nextMonthRect = DrawArrow(dc, {{0, 0}, {width, width}, {0, height - 1}}, arrow, 4, ink);
}

void qzCalendarCtrl::PaintWeekDays(qzDC& dc) const {
    PaintBar(dc, GetRowTop(0));
    dc.SetTextForeground(m_header.text);
    for (int column = 0; column < kColumns; ++column) {
        const qzString& name = m_weekDayNames[GetWeekDayOfColumn(column)];
        const int inset = (m_cell.width - dc.GetTextExtent(name).width) / 2;
        dc.DrawText(name, column * m_cell.width + inset, GetRowTop(0));
    }
}

void qzCalendarCtrl::PaintDay(qzDC& dc, const qzDateTime& date, const qzPoint& cell) const {
    const unsigned day = date.GetDay();
    const bool available = date.GetMonth() == m_date.GetMonth() && IsDateInRange(date);
    const bool selected = available && day == m_date.GetDay();
    // What was set for an unavailable or selected day is ignored, including its border and font.
    const qzCalendarDateAttr attributes =
        available && !selected && GetAttr(day) ? *GetAttr(day) : qzCalendarDateAttr();

    Colours colours = {attributes.GetTextColour(), attributes.GetBackgroundColour()};
    // Unavailable comes before selected, and selected before holiday; m_holiday replaces both
    // colours of the attributes. A colour that is still not Ok() falls back to the control's.
    if (!available)
        colours.text = *qzLIGHT_GREY;
    else if (selected)
        colours = m_highlight;
    else if (attributes.IsHoliday())
        colours = m_holiday;
    dc.SetTextForeground(Either(colours.text, GetForegroundColour()));
    dc.SetTextBackground(Either(colours.background, GetBackgroundColour()));
    dc.SetFont(attributes.GetFont().Ok() ? attributes.GetFont() : GetFont());

    const qzString text = qzString::Format("%u", day);
    const int width = dc.GetTextExtent(text).width;
    const int x = cell.x + (m_cell.width - width) / 2;
    dc.DrawText(text, x, cell.y + 1);
    if (attributes.GetBorder() == qzCAL_BORDER_NONE)
        return;

    const qzRect border(x - 2, cell.y, width + 4, m_cell.height);
    dc.SetPen(qzPen(Either(attributes.GetBorderColour(), GetForegroundColour())));
    dc.SetBrush(*qzTRANSPARENT_BRUSH);
    if (attributes.GetBorder() == qzCAL_BORDER_SQUARE)
        dc.DrawRectangle(border);
    else
        dc.DrawEllipse(border);
}

void qzCalendarCtrl::HatchOutsideLimits(qzPaintDC& dc) {
    const bool allCells = HasFlag(qzCAL_NEIGHBOUR_WEEKS);
    const qzDateTime first = allCells ? GetStartDate() : GetFirstOfMonth();
    const int count = allCells ? kColumns * kWeekRows : GetLastOfMonth().GetDay();

    // The days in range are those from `begin` up to, but not including, `end`.
    int begin = 0;
    while (begin < count && !IsDateInRange(AddDays(first, begin)))
        ++begin;
    int end = count;
    while (end > begin && !IsDateInRange(AddDays(first, end - 1)))
        --end;

    const qzBrush hatch(qzLIGHT_GREY_BRUSH->GetColour(), qzFDIAGONAL_HATCH);
    // In a month of 30 days with limits from the 10th to the 20th, begin is 9 and end is 20: the
    // 1st to 9th and the 21st to 30th are hatched. With no day in range, begin equals count and
    // this call covers them all.
    HighlightRange(&dc, first, AddDays(first, begin - 1), qzTRANSPARENT_PEN, &hatch);
    HighlightRange(&dc, AddDays(first, end), AddDays(first, count - 1), qzTRANSPARENT_PEN, &hatch);
}

void qzCalendarCtrl::HighlightRange(qzPaintDC* dc, const qzDateTime& from, const qzDateTime& to,
                                    const qzPen* pen, const qzBrush* brush) {
    qzPoint first;
    qzPoint last;
    // An empty range arrives with its end one day before its start, and stops here before any
    // coordinates are asked for.
    if (to < from || !GetDateCoord(from, &first.x, &first.y) || !GetDateCoord(to, &last.x, &last.y))
        return;

    // The two pieces share no edge, so a single outline would run over itself. From column 5 to
    // column 2, with seven columns, the first call goes 2 days on to column 7 and the second
    // starts at column 1.
    if (last.y == first.y + 1 && last.x < first.x) {
        const qzDateTime endOfWeek = AddDays(from, kColumns - first.x);
        HighlightRange(dc, from, endOfWeek, pen, brush);
        HighlightRange(dc, AddDays(endOfWeek, 1), to, pen, brush);
        return;
    }

    // Date coordinates start at 1, while corners count columns from 0. From column 3 in row 1 to
    // column 5 in row 3 the outline is (2,1) (2,2) (0,2) (0,4) (5,4) (5,3) (7,3) (7,1); a range in
    // one row has four corners.
    std::vector<qzPoint> outline;
    const auto corner = [&](int column, int row) {
        outline.emplace_back(column * m_cell.width, GetRowTop(row));
    };
    const bool oneRow = first.y == last.y;
    corner(first.x - 1, first.y);
    if (!oneRow && first.x > 1) {
        corner(first.x - 1, first.y + 1);
        corner(0, first.y + 1);
    }
    corner(oneRow ? first.x - 1 : 0, last.y + 1);
    corner(last.x, last.y + 1);
    if (!oneRow && last.x < kColumns) {
        corner(last.x, last.y);
        corner(kColumns, last.y);
    }
    corner(oneRow ? last.x : kColumns, first.y);

    dc->SetBrush(*brush);
    dc->SetPen(*pen);
    dc->DrawPolygon(static_cast<int>(outline.size()), outline.data());
}
