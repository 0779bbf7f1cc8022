#pragma once

#include <qz/controls/control.h>
#include <qz/system/date_time.h>

#include <memory>

class qzBrush;
class qzPaintDC;
class qzPen;

constexpr long qzCAL_WEEK_STARTS_MONDAY = 0x0001;
/// Marks the days that a qzDateTimeHolidayAuthority reports.
constexpr long qzCAL_HOLIDAYS = 0x0002;
constexpr long qzCAL_FIXED_YEAR = 0x0004;
/// Includes qzCAL_FIXED_YEAR.
constexpr long qzCAL_FIXED_MONTH = 0x000C;
/// A bar with two arrows takes the place of the month and year controls.
constexpr long qzCAL_STEP_MONTHS = 0x0010;
/// The six weeks are filled up with days of the months before and after.
constexpr long qzCAL_NEIGHBOUR_WEEKS = 0x0020;

enum qzCalendarHit {
    qzCAL_HIT_NOWHERE,
    qzCAL_HIT_HEADER,
    qzCAL_HIT_DAY,
    qzCAL_HIT_NEXT_MONTH,
    qzCAL_HIT_PREV_MONTH,
    qzCAL_HIT_OTHER_MONTH_DAY
};

enum qzCalendarDateBorder { qzCAL_BORDER_NONE, qzCAL_BORDER_SQUARE, qzCAL_BORDER_ELLIPTIC };

/// How one day looks. What is not set is taken from the control.
class qzCalendarDateAttr {
public:
    qzCalendarDateAttr() = default;
    explicit qzCalendarDateAttr(const qzColour& text, const qzColour& background = qzColour())
        : m_textColour(text), m_backgroundColour(background) {}
    explicit qzCalendarDateAttr(qzCalendarDateBorder border, const qzColour& colour = qzColour())
        : m_borderColour(colour), m_border(border) {}

    const qzColour& GetTextColour() const { return m_textColour; }
    void SetTextColour(const qzColour& colour) { m_textColour = colour; }
    const qzColour& GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(const qzColour& colour) { m_backgroundColour = colour; }
    const qzColour& GetBorderColour() const { return m_borderColour; }
    void SetBorderColour(const qzColour& colour) { m_borderColour = colour; }
    const qzFont& GetFont() const { return m_font; }
    void SetFont(const qzFont& font) { m_font = font; }
    qzCalendarDateBorder GetBorder() const { return m_border; }
    void SetBorder(qzCalendarDateBorder border) { m_border = border; }
    /// A holiday has the control's holiday colours in place of its own.
    bool IsHoliday() const { return m_holiday; }
    void SetHoliday(bool holiday) { m_holiday = holiday; }

private:
    qzColour m_textColour;
    qzColour m_backgroundColour;
    qzColour m_borderColour;
    qzFont m_font;
    qzCalendarDateBorder m_border = qzCAL_BORDER_NONE;
    bool m_holiday = false;
};

/// Shows a month in local time, with one day selected. Sends qzCalendarEvent.
/// The controls for month and year are its siblings, but its position and size include them.
class QZ_API qzCalendarCtrl : public qzControl {
    QZ_CLASS(qzCalendarCtrl)
    QZ_HAS_EVENT_TABLE

public:
    qzCalendarCtrl();
    explicit qzCalendarCtrl(qzWindow* parent, qzWindowID id = qzID_ANY,
                            const qzDateTime& date = qzDefaultDateTime,
                            const qzPoint& pos = qzDefaultPosition,
                            const qzSize& size = qzDefaultSize, long style = qzCAL_HOLIDAYS,
                            const qzString& name = "calendar");
    ~qzCalendarCtrl() override;

    /// Without a date, today is selected.
    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY,
                const qzDateTime& date = qzDefaultDateTime, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzCAL_HOLIDAYS,
                const qzString& name = "calendar");

    bool Destroy() override;
    bool Show(bool show = true) override;
    /// The cells are measured again for the new font; the size stays until the caller sets it.
    bool SetFont(const qzFont& font) override;

    // The selected date

    const qzDateTime& GetDate() const { return m_date; }
    /// False for a date that is invalid, outside the limits, or ruled out by a fixed month or
    /// year. Sends no event.
    bool SetDate(const qzDateTime& date);
    /// As the user would. Does nothing for another time of the same day.
    void SetDateAndNotify(const qzDateTime& date);

    // The limits count to the millisecond, and qzDefaultDateTime is none. Setting them neither
    // moves the selection nor repaints, and fails if the lower would lie after the upper.

    const qzDateTime& GetLowerDateLimit() const { return m_lowerLimit; }
    const qzDateTime& GetUpperDateLimit() const { return m_upperLimit; }
    bool SetLowerDateLimit(const qzDateTime& date = qzDefaultDateTime);
    bool SetUpperDateLimit(const qzDateTime& date = qzDefaultDateTime);
    bool SetDateRange(const qzDateTime& lower = qzDefaultDateTime,
                      const qzDateTime& upper = qzDefaultDateTime);
    bool IsDateInRange(const qzDateTime& date) const;

    // Month and year

    void EnableYearChange(bool enable = true);
    /// Applies to the year too.
    void EnableMonthChange(bool enable = true);
    /// A label while the value is fixed; null with qzCAL_STEP_MONTHS.
    qzControl* GetMonthControl() const;
    qzControl* GetYearControl() const;

    // Colours. An invalid holiday colour is not applied.

    const qzColour& GetHighlightTextColour() const { return m_highlight.text; }
    const qzColour& GetHighlightBackgroundColour() const { return m_highlight.background; }
    void SetHighlightColours(const qzColour& text, const qzColour& background);
    const qzColour& GetHolidayTextColour() const { return m_holiday.text; }
    const qzColour& GetHolidayBackgroundColour() const { return m_holiday.background; }
    void SetHolidayColours(const qzColour& text, const qzColour& background);
    const qzColour& GetHeaderTextColour() const { return m_header.text; }
    const qzColour& GetHeaderBackgroundColour() const { return m_header.background; }
    void SetHeaderColours(const qzColour& text, const qzColour& background);

    // Attributes belong to a day from 1 to 31, and stay when the month changes.

    /// Null if the day has none.
    qzCalendarDateAttr* GetAttr(unsigned day) const;
    /// Takes ownership.
    void SetAttr(unsigned day, qzCalendarDateAttr* attributes);
    void ResetAttr(unsigned day) { SetAttr(day, nullptr); }
    void EnableHolidayDisplay(bool display = true);
    void SetHoliday(unsigned day);

    // Geometry

    /// `date` receives the day, or where an arrow leads; `weekDay` the column of the header.
    qzCalendarHit HitTest(const qzPoint& point, qzDateTime* date = nullptr,
                          qzDateTime::WeekDay* weekDay = nullptr);
    /// The column and row of a date, both from 1. False, with -1 for both, if it is not shown.
    bool GetDateCoord(const qzDateTime& date, int* day, int* week) const;
    /// The date of the first cell, whether it is shown or not.
    qzDateTime GetStartDate() const;
    /// Goes by the month alone, and is always true with qzCAL_NEIGHBOUR_WEEKS.
    bool IsDateShown(const qzDateTime& date) const;
    /// The row of a date on the page of its own month, from 1.
    int GetWeek(const qzDateTime& date) const;

    void OnPaint(qzPaintEvent& event);
    void OnClick(qzMouseEvent& event);
    void OnDClick(qzMouseEvent& event);
    void OnChar(qzKeyEvent& event);
    void OnMonthChange(qzCommandEvent& event);
    void OnYearChange(qzCommandEvent& event);

protected:
    void DoGetPosition(int* x, int* y) const override;
    void DoGetSize(int* width, int* height) const override;
    qzSize DoGetBestSize() const override;
    void DoMoveWindow(int x, int y, int width, int height) override;

    /// Moves the selection within the month.
    void ChangeDay(const qzDateTime& date);
    /// Brings a date to the limit that it exceeds in that limit's year. False, giving the selected
    /// date, if all of its year is out of range.
    bool ChangeYear(qzDateTime* date) const;
    /// Brings a date to the limit that it exceeds. False if it had to.
    bool ChangeMonth(qzDateTime* date) const;
    void ShowCurrentControls();
    void SetHolidayAttrs();
    void ResetHolidayAttrs();
    /// Measures the cells, once for each font.
    void RecalcGeometry() const;
    void RefreshDate(const qzDateTime& date);
    /// Fills the cells of both dates and of those between them.
    void HighlightRange(qzPaintDC* dc, const qzDateTime& from, const qzDateTime& to,
                        const qzPen* pen, const qzBrush* brush);

private:
    static constexpr int kColumns = 7;
    static constexpr int kWeekRows = 6;
    static constexpr unsigned kMaxDays = 31;

    struct Colours {
        qzColour text;
        qzColour background;
    };
    struct Siblings;

    void Init();
    void CreateSiblings();
    void DestroySiblings();
    void PlaceSiblings(int x, int y, int width);
    /// The height of the band that the siblings take above the window.
    int GetSiblingsHeight() const;
    void ShowDateInSiblings();
    void ChangeStyle(long bits, bool on);
    bool IsMonthFixed() const;
    bool IsYearFixed() const { return HasFlag(qzCAL_FIXED_YEAR); }
    qzDateTime Clamp(const qzDateTime& date) const;

    qzDateTime::WeekDay GetWeekDayOfColumn(int column) const;
    int GetColumnOf(const qzDateTime& date) const;
    /// Row 0 holds the names of the week days.
    int GetRowTop(int row) const;
    qzDateTime GetFirstOfMonth() const;
    qzDateTime GetLastOfMonth() const;

    void PaintMonthBar(qzDC& dc);
    bool CanStepTo(const qzDateTime& date) const;
    void PaintBar(qzDC& dc, int top) const;
    void PaintWeekDays(qzDC& dc) const;
    void PaintDay(qzDC& dc, const qzDateTime& date, const qzPoint& cell) const;
    void HatchOutsideLimits(qzPaintDC& dc);

    qzDateTime GetDateForKey(const qzKeyEvent& event) const;
    qzDateTime GetSameDayIn(qzDateTime::Month month, int year) const;
    void SendEvent(qzEventType type);
    void SendChangeEvents(qzEventType type);

    std::unique_ptr<Siblings> m_siblings;
    qzDateTime m_date;
    qzDateTime m_lowerLimit;
    qzDateTime m_upperLimit;
    Colours m_highlight;
    Colours m_holiday;
    Colours m_header;
    std::unique_ptr<qzCalendarDateAttr> m_attributes[kMaxDays];
    /// Empty until it has been measured.
    mutable qzSize m_cell;
    /// Empty until the arrow has been painted.
    qzRect m_previousMonthRect;
    qzRect m_nextMonthRect;
    qzString m_weekDayNames[kColumns];
    /// Keeps SetDate() from rewriting the text of the year.
    bool m_isYearBeingTyped = false;
};

/// Follows one of the next three.
extern QZ_API const qzEventType qzEVT_CALENDAR_SEL_CHANGED;
extern QZ_API const qzEventType qzEVT_CALENDAR_DAY_CHANGED;
extern QZ_API const qzEventType qzEVT_CALENDAR_MONTH_CHANGED;
extern QZ_API const qzEventType qzEVT_CALENDAR_YEAR_CHANGED;
/// Also sent for Enter.
extern QZ_API const qzEventType qzEVT_CALENDAR_DOUBLECLICKED;
extern QZ_API const qzEventType qzEVT_CALENDAR_WEEKDAY_CLICKED;

class QZ_API qzCalendarEvent : public qzCommandEvent {
    QZ_CLASS(qzCalendarEvent)

public:
    qzCalendarEvent() = default;
    qzCalendarEvent(qzCalendarCtrl* calendar, qzEventType type);
    qzEvent* Clone() const override { return new qzCalendarEvent(*this); }

    /// The selected date.
    const qzDateTime& GetDate() const { return m_date; }
    void SetDate(const qzDateTime& date) { m_date = date; }
    /// Valid only for qzEVT_CALENDAR_WEEKDAY_CLICKED.
    qzDateTime::WeekDay GetWeekDay() const { return m_weekDay; }
    void SetWeekDay(qzDateTime::WeekDay weekDay) { m_weekDay = weekDay; }

private:
    qzDateTime m_date;
    qzDateTime::WeekDay m_weekDay = qzDateTime::InvalidWeekDay;
};
