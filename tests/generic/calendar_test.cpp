/*
 * Operates a calendar control by mouse, keyboard, its month and year controls and its methods, and
 * checks the selected date, the events and the painted pixels. Make replaces the calendar and
 * measures a cell, from which Cell and On turn a column and row into the place to click or to look
 * at. The recorder listens at the panel, so it outlives each calendar. Several tests depend on the
 * real calendar of the dates they use, so a changed date needs its weekdays worked out again.
 */
#include <qz/generic/calendar_ctrl.h>

#include <qz/controls/combo_box.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/windowing/window_utils.h>

#include "support/window_fixture.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

using namespace qz::test;

// Takes months from 1, while the library's enumeration starts at 0.
qzDateTime Date(int year, int month, int day) {
    return qzDateTime(day, static_cast<qzDateTime::Month>(month - 1), year);
}

class Calendar : public PanelTest {
protected:
    /// Without a border, so that the best size tells the size of a cell.
    void Make(long style, const qzDateTime& date = Date(2024, 1, 31)) {
        // Deletes the calendar of an earlier call, so a test may loop over styles. The first time
        // the pointer is null.
        delete calendar;
        calendar = new qzCalendarCtrl(panel, qzID_ANY, date, qzPoint(10, 10), qzDefaultSize,
                                      style | qzNO_BORDER);
        int textHeight = 0;
        calendar->GetTextExtent("Sun", nullptr, &textHeight);
        // The best width covers seven columns, and a row is the text height plus 2. A font set
        // after this call makes the cell size out of date.
        cell = qzSize(calendar->GetBestSize().width / 7, textHeight + 2);
        calendar->SetFocus();
        Settle();
    }

    /// Columns count from 1. Row 0 is the header, and -1 the month bar.
    qzRect Cell(int column, int row) const {
        // The flag adds one row for the month bar: with it, row -1 is at the top and the header
        // one below; without it, the header is at the top and row -1 is outside the control.
        row += calendar->HasFlag(qzCAL_STEP_MONTHS);
        return qzRect(qzPoint((column - 1) * cell.width, row * cell.height), cell);
    }
    // The centre of a cell, well away from its neighbours.
    qzPoint On(int column, int row) const {
        return Cell(column, row).GetPosition() + qzPoint(cell.width / 2, cell.height / 2);
    }
    std::string Selected() const { return calendar->GetDate().Format("%Y-%m-%d").c_str(); }

    qzCalendarCtrl* calendar = nullptr;
    qzSize cell;
    EventRecorder events{panel,
                         {qzEVT_CALENDAR_SEL_CHANGED, qzEVT_CALENDAR_DAY_CHANGED,
                          qzEVT_CALENDAR_MONTH_CHANGED, qzEVT_CALENDAR_YEAR_CHANGED,
                          qzEVT_CALENDAR_DOUBLECLICKED, qzEVT_CALENDAR_WEEKDAY_CLICKED}};
};

TEST_F(Calendar, CellsAndDatesInvertEachOtherForAWholeCycle) {
    for (const long monday : {0L, qzCAL_WEEK_STARTS_MONDAY})
        for (const long neighbours : {0L, qzCAL_NEIGHBOUR_WEEKS}) {
            Make(monday | neighbours | qzCAL_STEP_MONTHS);
            // Weekdays and leap days repeat after 28 years, and 2001 to 2028 holds no century year
            // that breaks the cycle, so each kind of month turns up. Month 13 gives February 2002.
            for (int month = 0; month < 28 * 12; ++month) {
                const qzDateTime first = Date(2001 + month / 12, 1 + month % 12, 1);
                ASSERT_TRUE(calendar->SetDate(first));
                int ownDays = 0;
                for (int index = 0; index < 42; ++index) {
                    const qzPoint place(1 + index % 7, 1 + index / 7);
                    qzDateTime date;
                    const qzCalendarHit hit = calendar->HitTest(On(place.x, place.y), &date);
                    // Without the neighbouring weeks, the cells before the first and after the
                    // last day hold no date, so there is nothing to convert back.
                    if (hit == qzCAL_HIT_NOWHERE && !neighbours)
                        continue;
                    qzPoint found;
                    ASSERT_TRUE(calendar->GetDateCoord(date, &found.x, &found.y));
                    ASSERT_EQ(found, place);
                    // Sunday is 0. If weeks start on Monday, the first cell of a row gives 1 and
                    // the last (6 + 1) % 7 = 0.
                    ASSERT_EQ(date.GetWeekDay(), (index + (monday ? 1 : 0)) % 7);
                    if (hit == qzCAL_HIT_DAY) {
                        // The month's own days must come in order from 1 without a gap; the count
                        // is compared with the month's length below.
                        ASSERT_EQ(date.GetDay(), ++ownDays);
                        ASSERT_EQ(calendar->GetWeek(date), place.y);
                    }
                }
                ASSERT_EQ(ownDays, qzDateTime::GetNumberOfDays(first.GetMonth(), first.GetYear()));
            }
        }
}

TEST_F(Calendar, KeysMoveTheSelectionWithinTheLimits) {
    Make(qzCAL_WEEK_STARTS_MONDAY);
    calendar->SetDateRange(Date(2024, 1, 10), Date(2025, 1, 20));
    // From 31 January a month on is cut to 29 February. From 1 February a month back would be 1
    // January, which the lower limit turns into the 10th, and there Left can go no further.
    const std::pair<int, const char*> steps[] = {{VK_NEXT, "2024-02-29"},  {VK_HOME, "2024-02-01"},
                                                 {VK_PRIOR, "2024-01-10"}, {VK_LEFT, "2024-01-10"},
                                                 {VK_DOWN, "2024-01-17"},  {VK_END, "2024-01-31"}};
    for (const auto& [key, expected] : steps) {
        // A key that moves the date sends two events, one for the part that changed and one for
        // the selection. A key stopped by the limit sends none.
        const bool moves = Selected() != expected;
        PressKey(key);
        EXPECT_EQ(Selected(), expected);
        EXPECT_EQ(events.Take().size(), moves ? 2u : 0u) << expected;
        // Compares what the key repainted with a full repaint, so a cell left with its old look is
        // found.
        EXPECT_TRUE(EqualsFullRepaint(calendar));
    }
    // The first plus would reach 31 January 2025 and is held at the 20th. The second cannot go
    // further and adds no event, so there is one pair, not two.
    TypeText("++");
    EXPECT_EQ(Selected(), "2025-01-20");
    EXPECT_EQ(events.Take(), (EventTypes{qzEVT_CALENDAR_YEAR_CHANGED, qzEVT_CALENDAR_SEL_CHANGED}));

    // The selection is now beyond the upper limit, and there is no lower one.
    calendar->SetDateRange(qzDefaultDateTime, Date(2023, 6, 7));
    PressKey(VK_PRIOR);
    EXPECT_EQ(Selected(), "2023-06-07");
    // With Control, Left goes to the start of the week. 7 June 2023 is a Wednesday, and the week
    // starts on Monday the 5th.
    PressKey(VK_LEFT, {VK_CONTROL});
    EXPECT_EQ(Selected(), "2023-06-05");
}

TEST_F(Calendar, FromOutsideTheLimitsAStepLeadsToTheLimitExceeded) {
    const std::function<void()> steps[] = {[] { TypeText("+"); }, [] { PressKey(VK_NEXT); },
                                           [] { PressKey(VK_RIGHT, {VK_CONTROL}); }};
    for (const auto& step : steps) {
        Make(qzCAL_STEP_MONTHS);
        // The selection stays at 31 January 2024, below the new limit. A year, a month or a week's
        // end further on is still too early, so the step goes all the way to the limit.
        calendar->SetLowerDateLimit(Date(2025, 6, 7));
        step();
        EXPECT_EQ(Selected(), "2025-06-07");
    }

    // The arrow is still there, since setting a limit does not repaint.
    Make(qzCAL_STEP_MONTHS);
    calendar->SetLowerDateLimit(Date(2025, 6, 7));
    qzDateTime target;
    EXPECT_EQ(calendar->HitTest(On(7, -1), &target), qzCAL_HIT_NEXT_MONTH);
    // The arrow gives the date that a click would select, already moved from February 2024 to the
    // limit.
    EXPECT_EQ(target, Date(2025, 6, 7));
}

TEST_F(Calendar, ADayWithAttributesIsRepaintedAsAHoliday) {
    Make(qzCAL_STEP_MONTHS);
    calendar->SetAttr(10, new qzCalendarDateAttr(qzCAL_BORDER_SQUARE));
    const WindowPixels before(calendar);
    calendar->SetHoliday(10);
    // No month has a day 32, so this call must do nothing.
    calendar->SetHoliday(32);
    EXPECT_FALSE(WindowPixels(calendar) == before);
    // Marking the day as a holiday keeps the attribute it had, including the border.
    EXPECT_EQ(calendar->GetAttr(10)->GetBorder(), qzCAL_BORDER_SQUARE);
}

TEST_F(Calendar, RefusedDatesChangeNothing) {
    Make(qzCAL_FIXED_YEAR);
    const qzDateTime limit = Date(2024, 6, 1);
    const qzDateTime justAfter = limit + qzTimeSpan::Milliseconds(1);
    EXPECT_TRUE(calendar->SetUpperDateLimit(limit));
    EXPECT_FALSE(calendar->SetLowerDateLimit(justAfter));
    // The first is a millisecond past the limit, the second is no valid date and the third lies in
    // a year other than the fixed one. The limit itself is accepted after them.
    for (const qzDateTime& date : {justAfter, qzDefaultDateTime, Date(2023, 1, 31)})
        EXPECT_FALSE(calendar->SetDate(date));
    EXPECT_TRUE(calendar->SetDate(limit));

    calendar->EnableMonthChange(false);
    EXPECT_FALSE(calendar->SetDate(Date(2024, 5, 1)));
    EXPECT_EQ(calendar->GetMonthControl()->GetLabel(), "June");
    // Dates set by the program send no events, whether they are accepted or refused.
    EXPECT_EQ(events.Count(), 0u);
}

TEST_F(Calendar, ClicksSendTheirEvents) {
    Make(qzCAL_STEP_MONTHS | qzCAL_NEIGHBOUR_WEEKS | qzCAL_HOLIDAYS, Date(2023, 12, 15));
    // 2 December 2023 is a Saturday and so a holiday. In January the 2nd is a Tuesday, so the
    // marks have to be worked out anew when the month changes.
    EXPECT_TRUE(calendar->GetAttr(2)->IsHoliday());
    // December 2023 starts on a Friday, so the sixth row runs from 31 December to 6 January and
    // its third cell is 2 January.
    Click(calendar, On(3, 6));
    EXPECT_EQ(events.Last<qzCalendarEvent>().GetDate(), Date(2024, 1, 2));
    EXPECT_FALSE(calendar->GetAttr(2)->IsHoliday());
    Click(calendar, On(7, -1));
    // February 2024 starts on a Thursday, so the second row begins with Sunday the 4th and its
    // second cell is the 5th.
    DoubleClick(calendar, On(2, 2));
    EXPECT_EQ(Selected(), "2024-02-05");
    Click(calendar, On(7, 0));
    EXPECT_EQ(events.Last<qzCalendarEvent>().GetWeekDay(), qzDateTime::Saturday);
    // The click on January changes year, month and day, but only the year is reported besides the
    // selection. The double click first selects its day, and the click on the header leaves the
    // selection alone.
    EXPECT_EQ(events.Take(),
              (EventTypes{qzEVT_CALENDAR_YEAR_CHANGED, qzEVT_CALENDAR_SEL_CHANGED,
                          qzEVT_CALENDAR_MONTH_CHANGED, qzEVT_CALENDAR_SEL_CHANGED,
                          qzEVT_CALENDAR_DAY_CHANGED, qzEVT_CALENDAR_SEL_CHANGED,
                          qzEVT_CALENDAR_DOUBLECLICKED, qzEVT_CALENDAR_WEEKDAY_CLICKED}));
    EXPECT_EQ(calendar->HitTest(On(8, 0)), qzCAL_HIT_NOWHERE);
    EXPECT_EQ(calendar->HitTest(qzPoint(-1, On(1, 1).y)), qzCAL_HIT_NOWHERE);
}

TEST_F(Calendar, AFontSetLaterGivesCellsOfItsSize) {
    Make(qzCAL_STEP_MONTHS);
    calendar->SetFont(qzFont(20, qzSWISS, qzNORMAL, qzBOLD));
    calendar->SetSize(calendar->GetBestSize());
    qzSize widest;
    for (const char* name : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}) {
        qzSize extent;
        calendar->GetTextExtent(name, &extent.width, &extent.height);
        // Keeps the widest name. The height is the same for all names in one font, so the last one
        // will do.
        widest = qzSize(std::max(widest.width, extent.width), extent.height);
    }
    // Replaces the size measured by Make, so that On aims at the larger cells.
    cell = widest + qzSize(2, 2);
    EXPECT_EQ(calendar->GetBestSize().width, 7 * cell.width);

    // January 2024 starts on a Monday, so the third row begins with Sunday the 14th and its fifth
    // cell is the 18th.
    Click(calendar, On(5, 3));
    EXPECT_EQ(Selected(), "2024-01-18");
}

TEST_F(Calendar, MonthAndYearControlsDriveAndFollowTheDate) {
    Make(0);
    auto* months = static_cast<qzComboBox*>(calendar->GetMonthControl());
    auto* years = static_cast<qzSpinCtrl*>(calendar->GetYearControl());
    months->SetFocus();
    PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), "2024-02-29");
    // 1999 has no 29 February, so the day drops to the 28th. The two numbers out of range and the
    // word must leave that date alone.
    for (const char* text : {"1999", "99999", "-5000", "soon"})
        years->SetValue(text);
    EXPECT_EQ(Selected(), "1999-02-28");

    calendar->SetDate(Date(2030, 7, 4));
    EXPECT_EQ(years->GetValue(), 2030);
    calendar->SetUpperDateLimit(Date(2030, 7, 20));
    // The focus is still in the month control. August would pass the limit, so the date stops at
    // 20 July and the control has to go back to July.
    PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), "2030-07-20");
    EXPECT_EQ(months->GetSelection(), qzDateTime::July);
    years->SetValue("2031");
    // The control must not keep showing a year that the limit refused.
    EXPECT_EQ(years->GetValue(), 2030);
}

TEST_F(Calendar, AYearIsTypedKeyByKeyWithinTheLimits) {
    Make(0, Date(2024, 3, 15));
    ASSERT_TRUE(calendar->SetDateRange(Date(2020, 1, 1), Date(2030, 12, 31)));
    auto* years = static_cast<qzSpinCtrl*>(calendar->GetYearControl());
    const HWND field = years->GetBuddyHWND();
    // With nothing selected, the end of the selection is the position of the caret.
    const auto caret = [field] {
        DWORD end = 0;
        ::SendMessageA(field, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
        return static_cast<int>(end);
    };
    // Selects the whole text first, so the typed digits replace the old year.
    const auto retype = [&](const char* text) {
        years->SetFocus();
        years->SetSelection(-1, -1);
        TypeText(text);
    };

    retype("2027");
    EXPECT_EQ(Selected(), "2027-03-15");
    EXPECT_STREQ(qzGetWindowText(field).c_str(), "2027");
    // Four keys make one change: "2", "20" and "202" on the way do not touch the date.
    EXPECT_EQ(events.Types(),
              (EventTypes{qzEVT_CALENDAR_YEAR_CHANGED, qzEVT_CALENDAR_SEL_CHANGED}));

    // Four digits are a whole year: one that the limits refuse gives way at once.
    retype("2035");
    EXPECT_EQ(Selected(), "2027-03-15");
    EXPECT_STREQ(qzGetWindowText(field).c_str(), "2027");
    EXPECT_EQ(caret(), 4);

    // A shorter year waits, with the caret after it, until Enter or the focus leaves.
    for (const int ending : {VK_RETURN, VK_TAB}) {
        SCOPED_TRACE(ending);
        retype("203");
        EXPECT_STREQ(qzGetWindowText(field).c_str(), "203");
        EXPECT_EQ(caret(), 3);
        PressKey(ending);
        EXPECT_STREQ(qzGetWindowText(field).c_str(), "2027");
        EXPECT_EQ(Selected(), "2027-03-15");
    }
    // Still the two events of the first change, so neither the refused year nor the unfinished
    // ones sent any.
    EXPECT_EQ(events.Count(), 2u);
}

TEST_F(Calendar, ItsSiblingsMoveAndGoWithIt) {
    for (const long style : {0L, qzCAL_FIXED_MONTH}) {
        Make(style);
        const qzSize size = calendar->GetSize();
        calendar->Move(20, 30);
        // A coordinate of -1 leaves that position as it is, so y stays 30.
        calendar->Move(25, -1);
        EXPECT_EQ(calendar->GetRect(), qzRect(qzPoint(25, 30), size));
        EXPECT_GE(NativeRect(calendar->GetYearControl()).y, 30);
        // The month and year controls are siblings above the calendar's own window, while GetRect
        // covers them all. That is why the native window starts lower than the rectangle.
        EXPECT_GT(NativeRect(calendar).y, NativeRect(calendar->GetMonthControl()).GetBottom());
        // The calendar and its four siblings. The same count in the second round shows that
        // deleting the first calendar took its siblings along.
        EXPECT_EQ(panel->GetChildren().GetCount(), 5u);
    }
    // One sibling goes before the calendar, whose destructor must not delete it again.
    calendar->GetMonthControl()->Destroy();
    delete calendar;
    EXPECT_TRUE(panel->GetChildren().IsEmpty());
}

TEST_F(Calendar, TheMonthBarIsBlackUnlessItsBackgroundIsDark) {
    struct Row {
        const char* name;
        bool setsColours;
        qzColour text, background;
        // The colour expected for the title and arrows: black on a light header whatever its text
        // colour, and on a dark one the text colour if that is light, or else white.
        COLORREF ink;
    };
    const qzColour navy(0, 0, 128);
    const Row rows[] = {
        {"as created", false, {}, {}, RGB(0, 0, 0)},
        {"light header", true, *qzRED, qzColour(255, 255, 200), RGB(0, 0, 0)},
        {"dark header, light text", true, qzColour(255, 255, 0), navy, RGB(255, 255, 0)},
        {"dark header, dark text", true, qzColour(0, 0, 80), navy, RGB(255, 255, 255)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Make(qzCAL_STEP_MONTHS, Date(2024, 3, 12));
        if (row.setsColours)
            calendar->SetHeaderColours(row.text, row.background);
        calendar->Refresh();
        const WindowPixels pixels(calendar);
        const COLORREF bar = calendar->GetHeaderBackgroundColour().GetRGB();
        // The title, between the arrows' cells, and each arrow: only the ink and the background.
        for (const auto& [from, to] : {std::pair{2, 6}, std::pair{1, 1}, std::pair{7, 7}}) {
            int inked = 0;
            for (int y = 0; y < cell.height; ++y)
                for (int x = Cell(from, -1).x; x < Cell(to, -1).GetRight(); ++x) {
                    const COLORREF pixel = pixels.At(x, y);
                    inked += pixel == row.ink;
                    // A blended pixel at the edge of a letter would fail here too, so text and
                    // arrows must be drawn without smoothing.
                    ASSERT_TRUE(pixel == row.ink || pixel == bar)
                        << std::hex << pixel << " at " << std::dec << x << ", " << y;
                }
            // An empty bar would pass the check of each pixel, so some ink is required.
            EXPECT_GT(inked, 0) << "columns " << from << " to " << to;
        }
    }
}

TEST_F(Calendar, ExactlyTheCellsOutsideTheLimitsAreHatched) {
    // March 2024 is on show. The first range cuts it at both ends, the second starts after it and
    // the third ends before it, so in the last two all of its days are hatched.
    const std::pair<qzDateTime, qzDateTime> ranges[] = {{Date(2024, 3, 5), Date(2024, 3, 20)},
                                                        {Date(2024, 9, 1), qzDefaultDateTime},
                                                        {qzDefaultDateTime, Date(2023, 1, 1)}};
    for (const long neighbours : {0L, qzCAL_NEIGHBOUR_WEEKS})
        for (const auto& [lower, upper] : ranges) {
            Make(neighbours | qzCAL_STEP_MONTHS, Date(2024, 3, 12));
            calendar->SetDateRange(lower, upper);
            // Setting the limits does not repaint, so the picture would otherwise show the old
            // state.
            calendar->Refresh();
            const WindowPixels pixels(calendar);
            for (int index = 0; index < 42; ++index) {
                // No text reaches the left edge of a cell.
                const qzRect rect = Cell(1 + index % 7, 1 + index / 7);
                bool hatched = false;
                // Looks down one line of pixels near the left edge; a single one that is not white
                // counts as hatching.
                for (int y = rect.y + 1; y < rect.GetBottom(); ++y)
                    hatched |= pixels.At(rect.x + 2, y) != RGB(255, 255, 255);
                const qzDateTime date = calendar->GetStartDate() + qzDateSpan::Days(index);
                // Without the neighbouring weeks, cells beyond the month show no date, so they
                // must stay plain even where their date is outside the limits.
                EXPECT_EQ(hatched, calendar->IsDateShown(date) && !calendar->IsDateInRange(date))
                    << index;
            }
        }
}

} // namespace
