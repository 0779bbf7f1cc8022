// The calendar's lifetime, and the month and year controls that stand above it.
#include <qz/generic/calendar_ctrl.h>

#include <qz/controls/combo_box.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/static_text.h>
#include <qz/graphics/stock.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/tooltip.h>
#include <qz/windowing/window_utils.h>

#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <algorithm>

namespace {

// The range of the year control, and also the years that OnYearChange() accepts as known.
constexpr int kFirstYear = -4300;
constexpr int kLastYear = 10000;
constexpr int kGapBelow = 5;
constexpr int kGapBetween = 15;
/// What the best size allows for a border.
constexpr qzSize kBorderSize(4, 6);

// A child of the calendar's parent, not of the calendar. Its entries run from January to December,
// so an index is a qzDateTime::Month, which the selection made here and OnMonthChange() rely on.
class qzMonthComboBox : public qzComboBox {
    QZ_HAS_EVENT_TABLE

public:
    explicit qzMonthComboBox(qzCalendarCtrl* calendar)
        : qzComboBox(calendar->GetParent(), qzID_ANY, qzString(), qzDefaultPosition, qzDefaultSize,
                     0, nullptr, qzCOMBO_READ_ONLY | qzCLIP_SIBLINGS),
          m_calendar(calendar) {
        for (int month = qzDateTime::January; month <= qzDateTime::December; ++month)
            Append(qzDateTime::GetMonthName(static_cast<qzDateTime::Month>(month)));
        Select(calendar->GetDate().GetMonth());
        SetSize(-1, -1, -1, -1, qzSIZE_AUTO);
    }

private:
    void OnSelected(qzCommandEvent& event) { m_calendar->OnMonthChange(event); }

    qzCalendarCtrl* m_calendar;
};

QZ_EVENT_TABLE(qzMonthComboBox, qzControl,
               qzOn(qzEVT_COMMAND_COMBOBOX_SELECTED, &qzMonthComboBox::OnSelected))

class qzYearSpinCtrl : public qzSpinCtrl {
    QZ_HAS_EVENT_TABLE

public:
    explicit qzYearSpinCtrl(qzCalendarCtrl* calendar)
        : qzSpinCtrl(calendar->GetParent(), qzID_ANY, calendar->GetDate().Format("%Y"),
                     qzDefaultPosition, qzDefaultSize, qzSPIN_ARROW_KEYS | qzCLIP_SIBLINGS,
                     kFirstYear, kLastYear, calendar->GetDate().GetYear(), "qzSpinCtrl"),
          m_calendar(calendar) {}

private:
    void OnChanged(qzCommandEvent& event) { m_calendar->OnYearChange(event); }

    /// Enter, or leaving the field, ends the typing: the year is whole, whatever its length.
    void OnEntered(qzCommandEvent& event) {
        event.Skip();
        m_calendar->OnYearChange(event);
    }
    void OnLeft(qzFocusEvent& event) {
        event.Skip();
        // Passed on as Enter, so that OnYearChange() sees finished input and replaces a year that
        // it cannot use; an unchanged year ends there at once.
        qzCommandEvent entered(qzEVT_COMMAND_TEXT_ENTER, GetId());
        entered.SetEventObject(this);
        entered.SetInt(GetValue());
        entered.SetString(qzGetWindowText(GetBuddyHWND()));
        m_calendar->OnYearChange(entered);
    }

    qzCalendarCtrl* m_calendar;
};

QZ_EVENT_TABLE(qzYearSpinCtrl, qzSpinCtrl,
               qzOn(qzEVT_COMMAND_TEXT_UPDATED, &qzYearSpinCtrl::OnChanged),
               qzOn(qzEVT_COMMAND_SPINCTRL_UPDATED, &qzYearSpinCtrl::OnChanged),
               qzOn(qzEVT_COMMAND_TEXT_ENTER, &qzYearSpinCtrl::OnEntered),
               qzOn(qzEVT_KILL_FOCUS, &qzYearSpinCtrl::OnLeft))

/// Whether a year being typed may be complete: until it has four digits, a few more keys can
/// still bring it within the calendar's limits.
bool IsWholeYear(const qzCommandEvent& event) {
    // Arrow steps, Enter and loss of focus arrive as other event types, and their year counts as
    // complete.
    if (event.GetEventType() != qzEVT_COMMAND_TEXT_UPDATED)
        return true;
    // A sign is not a digit: "-430" counts three and may still grow.
    int digits = 0;
    for (const char c : event.GetString())
        digits += c >= '0' && c <= '9';
    return digits >= 4;
}

qzSize SizeOf(const qz::WindowWatch& window) {
    return window ? window->GetSize() : qzSize();
}

/// The rectangle is in native coordinates, as DoMoveWindow() has them.
void Place(const qz::WindowWatch& window, const qzRect& rect) {
    if (window)
        window->SetSize(rect, qzSIZE_ALLOW_MINUS_ONE | qzSIZE_NO_ADJUSTMENTS);
}

void ShowIf(const qz::WindowWatch& window, bool show) {
    if (window)
        window->Show(show);
}

/// A label would shrink to its new text.
void Relabel(const qz::WindowWatch& label, const qzString& text) {
    if (!label || label->GetLabel() == text)
        return;
    const qzSize size = label->GetSize();
    label->SetLabel(text);
    label->SetSize(size);
}

} // namespace

/// Their parent, or the application, may destroy any of them before the calendar.
struct qzCalendarCtrl::Siblings {
    // Filled by CreateSiblings(), which Create() skips with qzCAL_STEP_MONTHS, so a watch may be
    // empty even before anything is destroyed.
    qz::WindowWatch yearLabel;
    qz::WindowWatch yearSpin;
    qz::WindowWatch monthChoice;
    qz::WindowWatch monthLabel;

    std::vector<qz::WindowWatch> All() const {
        return {yearLabel, yearSpin, monthChoice, monthLabel};
    }
    qzSpinCtrl* GetSpin() const { return static_cast<qzSpinCtrl*>(yearSpin.Get()); }
    qzComboBox* GetChoice() const { return static_cast<qzComboBox*>(monthChoice.Get()); }
};

qzCalendarCtrl::qzCalendarCtrl() : m_siblings(std::make_unique<Siblings>()) {
    Init();
}

// Delegating first gives Create() its m_siblings, day names and colours.
qzCalendarCtrl::qzCalendarCtrl(qzWindow* parent, qzWindowID id, const qzDateTime& date,
                               const qzPoint& pos, const qzSize& size, long style,
                               const qzString& name)
    : qzCalendarCtrl() {
    Create(parent, id, date, pos, size, style, name);
}

qzCalendarCtrl::~qzCalendarCtrl() {
    DestroySiblings();
}

void qzCalendarCtrl::Init() {
    for (int day = qzDateTime::Sunday; day <= qzDateTime::Saturday; ++day)
        m_weekDayNames[day] = qzDateTime::GetWeekDayName(static_cast<qzDateTime::WeekDay>(day),
                                                         qzDateTime::AbbreviatedName);
    m_highlight = {qzSystemSettings::GetColour(qzSYS_COLOUR_HIGHLIGHT_TEXT),
                   qzSystemSettings::GetColour(qzSYS_COLOUR_HIGHLIGHT)};
    // The background is not set here, so PaintDay() can fall back to the control's own.
    m_holiday.text = *qzRED;
    m_header = {*qzBLUE, *qzLIGHT_GREY};
}

bool qzCalendarCtrl::Create(qzWindow* parent, qzWindowID id, const qzDateTime& date,
                            const qzPoint& pos, const qzSize& size, long style,
                            const qzString& name) {
    if (!qzControl::Create(parent, id, pos, size, style | qzWANTS_CHARS | qzCLIP_CHILDREN,
                           qzDefaultValidator, name))
        return false;

    SetWindowStyleFlag(style | qzWANTS_CHARS);
    m_date = date.IsValid() ? date : qzDateTime::Today();
    m_lowerLimit = m_upperLimit = qzDefaultDateTime;
    SetBackgroundColour(*qzWHITE);
    SetFont(*qzSWISS_FONT);

    // Read before the siblings exist, because afterwards DoGetPosition() subtracts their height.
    // At y 10, with 26 pixels of siblings, it would then answer -16 and the whole calendar would
    // shift up.
    const qzPoint corner = GetPosition();
    if (!HasFlag(qzCAL_STEP_MONTHS))
        CreateSiblings();
    ShowCurrentControls();
    SetSize(qzRect(corner, size), qzSIZE_AUTO);
    SetHolidayAttrs();
    return true;
}

// Both forms of the month and of the year are made, whatever is fixed now. ShowCurrentControls()
// chooses between them, so a later change needs no new window.
void qzCalendarCtrl::CreateSiblings() {
    const auto makeLabel = [this](const char* format) {
        return new qzStaticText(GetParent(), qzID_ANY, m_date.Format(format), qzDefaultPosition,
                                qzDefaultSize, qzALIGN_CENTRE);
    };
    m_siblings->yearSpin.Reset(new qzYearSpinCtrl(this));
    m_siblings->yearLabel.Reset(makeLabel("%Y"));
    m_siblings->monthChoice.Reset(new qzMonthComboBox(this));
    m_siblings->monthLabel.Reset(makeLabel("%B"));
    // They are part of the calendar for the user: what the program sets on it holds for them.
    for (const qz::WindowWatch& sibling : m_siblings->All())
        MSWAddPartWindow(sibling.Get());
}

void qzCalendarCtrl::DestroySiblings() {
    // These windows are children of the calendar's parent, so destroying the calendar does not
    // take them along. One whose deletion has already begun, for instance because the parent is
    // closing, is left alone.
    for (const qz::WindowWatch& sibling : m_siblings->All())
        if (sibling && !sibling->IsBeingDeleted())
            sibling->Destroy();
}

bool qzCalendarCtrl::Destroy() {
    DestroySiblings();
    return qzControl::Destroy();
}

bool qzCalendarCtrl::Show(bool show) {
    // The base class goes first, since ShowCurrentControls() asks IsShown().
    if (!qzControl::Show(show))
        return false;
    ShowCurrentControls();
    return true;
}

qzControl* qzCalendarCtrl::GetMonthControl() const {
    const qz::WindowWatch& current =
        IsMonthFixed() ? m_siblings->monthLabel : m_siblings->monthChoice;
    return static_cast<qzControl*>(current.Get());
}

qzControl* qzCalendarCtrl::GetYearControl() const {
    const qz::WindowWatch& current = IsYearFixed() ? m_siblings->yearLabel : m_siblings->yearSpin;
    return static_cast<qzControl*>(current.Get());
}

void qzCalendarCtrl::ShowCurrentControls() {
    Relabel(m_siblings->monthLabel, m_date.Format("%B"));
    Relabel(m_siblings->yearLabel, m_date.Format("%Y"));
    ShowIf(m_siblings->monthChoice, IsShown() && !IsMonthFixed());
    ShowIf(m_siblings->monthLabel, IsShown() && IsMonthFixed());
    ShowIf(m_siblings->yearSpin, IsShown() && !IsYearFixed());
    ShowIf(m_siblings->yearLabel, IsShown() && IsYearFixed());
}

void qzCalendarCtrl::ShowDateInSiblings() {
    if (qzComboBox* choice = m_siblings->GetChoice())
        choice->Select(m_date.GetMonth());
    // Writing the text back while the user types would disturb the typing; OnYearChange() sets the
    // flag before it passes the date on.
    if (qzSpinCtrl* spin = m_siblings->GetSpin(); spin && !m_isYearBeingTyped)
        spin->SetValue(m_date.Format("%Y"));
}

void qzCalendarCtrl::OnMonthChange(qzCommandEvent& event) {
    qzDateTime date =
        GetSameDayIn(static_cast<qzDateTime::Month>(event.GetInt()), m_date.GetYear());
    ChangeMonth(&date);

    // The application's handlers may destroy the calendar, and m_siblings with it.
    const qz::WindowWatch self(this);
    SetDateAndNotify(date);
    // The calendar may have settled on another month than the one picked, so the choice is set
    // from m_date.
    if (self && m_siblings->GetChoice())
        m_siblings->GetChoice()->Select(m_date.GetMonth());
}

// Takes arrow steps, typing, Enter and loss of focus alike, told apart by the event type. Typing
// "2025" passes through 2, 20 and 202; if the limits refuse these they stay as typed, until there
// are four digits to judge. Enter, or leaving the field, does not wait for four digits.
void qzCalendarCtrl::OnYearChange(qzCommandEvent& event) {
    const int year = event.GetInt();
    const bool typing = event.GetEventType() == qzEVT_COMMAND_TEXT_UPDATED;
    const bool known = year >= kFirstYear && year <= kLastYear;
    // Also ends the echo if SetValue() below raises an update event.
    if (known && year == m_date.GetYear())
        return;

    // For an unknown year the present one merely fills the argument; the date is not used, as the
    // next test fails on known.
    qzDateTime date = GetSameDayIn(m_date.GetMonth(), known ? year : m_date.GetYear());
    if (known && ChangeYear(&date)) {
        m_isYearBeingTyped = typing;
        // Nothing is touched after this call, since a handler may have destroyed the calendar.
        SetDateAndNotify(date);
        return;
    }
    // Left as typed; a date that the program sets meanwhile still shows its year.
    if (typing && (!known || !IsWholeYear(event)))
        return;
    // A year that the limits refuse gives way to the calendar's, with the caret left at the end.
    m_isYearBeingTyped = false;
    if (qzSpinCtrl* spin = m_siblings->GetSpin()) {
        spin->SetValue(m_date.Format("%Y"));
        const long end = static_cast<long>(qzGetWindowText(spin->GetBuddyHWND()).Length());
        spin->SetSelection(end, end);
    }
}

int qzCalendarCtrl::GetSiblingsHeight() const {
    if (!m_siblings->monthChoice)
        return 0;
    // Moving, position, and size all rest on this height. A spin control 20 high and a choice 21
    // high give 21 + 5 = 26.
    return std::max(SizeOf(m_siblings->yearSpin).height, SizeOf(m_siblings->monthChoice).height) +
           kGapBelow;
}

// The month label takes the choice's width, so the year stays in place whichever of them is shown.
// For x 10, width 200 and a choice of 80 by 21, the year starts at 105 and is 105 wide, and a
// label 13 high lies 4 pixels lower. Without room for the year its width is 0.
void qzCalendarCtrl::PlaceSiblings(int x, int y, int width) {
    const qzSize choice = SizeOf(m_siblings->monthChoice);
    const int labelHeight = SizeOf(m_siblings->monthLabel).height;
    const int labelY = y + (choice.height - labelHeight) / 2;
    const int yearX = x + choice.width + kGapBetween;
    const int yearWidth = std::max(x + width - yearX, 0);

    Place(m_siblings->monthChoice, qzRect(x, y, -1, -1));
    Place(m_siblings->monthLabel, qzRect(x, labelY, choice.width, labelHeight));
    Place(m_siblings->yearSpin, qzRect(yearX, y, yearWidth, choice.height));
    Place(m_siblings->yearLabel, qzRect(yearX, labelY, yearWidth, labelHeight));
}

void qzCalendarCtrl::DoMoveWindow(int x, int y, int width, int height) {
    // Placed first, because the spin control takes the choice's height there and
    // GetSiblingsHeight() measures the result. With an offset of 26, a rectangle at y 10 and 180
    // high leaves the window itself at 36 and 154 high.
    PlaceSiblings(x, y, width);
    const int offset = GetSiblingsHeight();
    qzControl::DoMoveWindow(x, y + offset, width, height - offset);
}

// Undoes the offset of DoMoveWindow(), so that callers see the calendar and its siblings as one
// rectangle, as DoGetSize() does for the height.
void qzCalendarCtrl::DoGetPosition(int* x, int* y) const {
    qzControl::DoGetPosition(x, y);
    if (y)
        *y -= GetSiblingsHeight();
}

void qzCalendarCtrl::DoGetSize(int* width, int* height) const {
    qzControl::DoGetSize(width, height);
    if (height)
        *height += GetSiblingsHeight();
}

qzSize qzCalendarCtrl::DoGetBestSize() const {
    RecalcGeometry();
    // The weeks fill rows 1 to kWeekRows, so the top of the row after them is the bottom of the
    // grid.
    qzSize best(kColumns * m_cell.width, GetRowTop(kWeekRows + 1) + kGapBelow);
    if (m_siblings->yearSpin)
        best.height += m_siblings->yearSpin->GetBestSize().height;
    return HasFlag(qzNO_BORDER) ? best : best + kBorderSize;
}
