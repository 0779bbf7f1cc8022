/*
 * Wraps the native trackbar and, with qzSL_LABELS, three static controls that show the minimum,
 * the maximum and the current value. The labels are siblings of the trackbar, so the class itself
 * must create, lay out, show and destroy them along with it, and it gives the position and size of
 * the whole as the slider's own. Layout measures the numbers the labels show, so a change of range
 * or font lays the slider out again. Scrolling reads the position from the trackbar, updates the
 * value label and sends a scroll event followed by a command event.
 */
#include <qz/controls/slider.h>

#include "controls/control_support.h"

#include <qz/windowing/window_utils.h>

#include <commctrl.h>

#include <algorithm>

QZ_NAMED_CLASS(qzSlider95, "qzSlider", "qzControl")

namespace {

constexpr int kDefaultLength = 200;
constexpr int kDefaultThickness = 20;
constexpr int kMinLengthWithLabels = 100;
constexpr int kPagesInRange = 10;
/// A label that takes the mouse, as the rest of the slider does, for its tip and its cursor.
constexpr DWORD kLabelStyle = WS_VISIBLE | SS_NOTIFY;

// The first side found wins, so left together with right gives left. With no side given the slider
// has no ticks, unless automatic ones are asked for, which then fall on Windows' default side.
DWORD TickSideStyle(long style) {
    if (style & qzSL_LEFT)
        return TBS_LEFT;
    if (style & qzSL_RIGHT)
        return TBS_RIGHT;
    if (style & qzSL_TOP)
        return TBS_TOP;
    if (style & qzSL_BOTTOM)
        return TBS_BOTTOM;
    if (style & qzSL_BOTH)
        return TBS_BOTH;
    return style & qzSL_AUTOTICKS ? 0 : TBS_NOTICKS;
}

DWORD NativeStyleOf(long style) {
    return WS_TABSTOP | (style & qzSL_VERTICAL ? TBS_VERT : TBS_HORZ) | TickSideStyle(style) |
           (style & qzSL_AUTOTICKS ? TBS_AUTOTICKS : 0) |
           (style & qzSL_SELRANGE ? TBS_ENABLESELRANGE : 0);
}

// A slider without labels passes null here, so the setters need no test of their own.
void ShowNumber(HWND label, int number) {
    if (label)
        ::SetWindowTextA(label, qzString::Format("%d", number).c_str());
}

void Place(HWND hwnd, const qzPoint& pos, const qzSize& size) {
    ::MoveWindow(hwnd, pos.x, pos.y, size.width, size.height, TRUE);
}

/// What the layout of a slider with labels is made from.
struct LabelMetrics {
    // The members are initialised in the order they are declared, and the value's size needs the
    // other two, so it must stay last. With characters 8 wide and texts 8 and 24 wide and 16 high,
    // the value label is 24 + 8 = 32 wide and 16 * 3 / 2 = 24 high.
    LabelMetrics(const qzWindow& slider, HWND minLabel, HWND maxLabel)
        : character(qz::GetCharSize(slider)),
          min(qz::MeasureText(slider, qzGetWindowText(minLabel))),
          max(qz::MeasureText(slider, qzGetWindowText(maxLabel))),
          value(std::max(min.width, max.width) + character.width, max.height * 3 / 2) {
        min.height = max.height = character.height;
    }

    qzSize character;
    qzSize min;
    qzSize max;
    qzSize value;
};

} // namespace

qzSlider95::qzSlider95() = default;

qzSlider95::qzSlider95(qzWindow* parent, qzWindowID id, int value, int minimum, int maximum,
                       const qzPoint& pos, const qzSize& size, long style,
                       const qzValidator& validator, const qzString& name) {
    Create(parent, id, value, minimum, maximum, pos, size, style, validator, name);
}

qzSlider95::~qzSlider95() {
    // Windows destroys a window's children with it but not its siblings, so the labels have to be
    // destroyed here.
    for (const HWND label : GetLabels()) {
        MSWRemovePart(label);
        ::DestroyWindow(label);
    }
}

bool qzSlider95::Create(qzWindow* parent, qzWindowID id, int value, int minimum, int maximum,
                        const qzPoint& pos, const qzSize& size, long style,
                        const qzValidator& validator, const qzString& name) {
    style = qz::WithDefaultBorder(style, qzNO_BORDER);
    if (!CreateControl(parent, id, pos, size, style, validator, name))
        return false;
    InheritColours();

    if (style & qzSL_LABELS) {
        QZDWORD exStyle = 0;
        // The value label is sunken whatever border the slider has, and loses WS_TABSTOP below so
        // that the Tab key passes it by.
        const QZDWORD sunken = MSWGetStyle((style & ~qzBORDER_MASK) | qzSUNKEN_BORDER, &exStyle);
        m_valueLabel = qz::CreateSibling(*this, "STATIC", qzString(),
                                         SS_CENTER | SS_NOTIFY | (sunken & ~WS_TABSTOP), exStyle);
        m_minLabel = qz::CreateSibling(*this, "STATIC", qzString(), kLabelStyle);
    }
    // Created without a size, since the place of the track depends on the labels' texts, which are
    // set further down.
    if (!MSWCreateControl(TRACKBAR_CLASSA, NativeStyleOf(style), qzDefaultPosition, qzSize(0, 0)))
        return false;
    if (style & qzSL_LABELS)
        m_maxLabel = qz::CreateSibling(*this, "STATIC", qzString(), kLabelStyle);
    // The labels are part of the slider for the user: what the program sets on it holds for them.
    for (const HWND label : GetLabels()) {
        qz::SetNativeFont(label, GetFont(), false);
        MSWAddPart(label);
    }

    // The order matters: the labels need their numbers before SetSize measures them, and the value
    // comes after the range because the trackbar cuts it to the range in force. A value of 500 set
    // first would end at 100, the trackbar's initial maximum.
    SetRange(minimum, maximum);
    // The difference is taken in sixty-four bits, as the full span of int would overflow; a tenth
    // of it fits again. A range of 0 to 255 gives a page of 25.
    SetPageSize(static_cast<int>((qzInt64{maximum} - minimum) / kPagesInRange));
    SetSize(pos.x, pos.y, size.width, size.height);
    SetValue(value);
    return true;
}

void qzSlider95::AdoptAttributesFromHWND() {
    qzSliderBase::AdoptAttributesFromHWND();
    if (qz::HasNativeStyle(m_hWnd, TBS_VERT))
        m_windowStyle |= qzSL_VERTICAL;
    m_min = qz::SendTo<int>(m_hWnd, TBM_GETRANGEMIN);
    m_max = qz::SendTo<int>(m_hWnd, TBM_GETRANGEMAX);
    m_pageSize = qz::SendTo<int>(m_hWnd, TBM_GETPAGESIZE);
}

// Holds just the labels that exist, so it is empty without qzSL_LABELS, and loops over it need no
// null test.
qzArray<QZHWND> qzSlider95::GetLabels() const {
    qzArray<HWND> labels;
    for (const HWND label : {m_minLabel, m_maxLabel, m_valueLabel})
        if (label)
            labels.Add(label);
    return labels;
}

int qzSlider95::GetValue() const {
    return qz::SendTo<int>(m_hWnd, TBM_GETPOS);
}

void qzSlider95::SetValue(int value) {
    qz::SendTo(m_hWnd, TBM_SETPOS, TRUE, value);
    // The thumb stays in the range.
    ShowNumber(m_valueLabel, GetValue());
}

void qzSlider95::SetRange(int minimum, int maximum) {
    m_min = minimum;
    m_max = maximum;
    // The first message asks for no redraw, so the trackbar is painted once, with both ends in
    // place.
    qz::SendTo(m_hWnd, TBM_SETRANGEMIN, FALSE, minimum);
    qz::SendTo(m_hWnd, TBM_SETRANGEMAX, TRUE, maximum);
    ShowNumber(m_minLabel, minimum);
    ShowNumber(m_maxLabel, maximum);
    // Windows takes the thumb into the new range.
    ShowNumber(m_valueLabel, GetValue());
    // The labels are as wide as the numbers they show.
    if (m_valueLabel)
        SetSize(GetRect());
}

void qzSlider95::SetLineSize(int size) {
    qz::SendTo(m_hWnd, TBM_SETLINESIZE, 0, size);
}

int qzSlider95::GetLineSize() const {
    return qz::SendTo<int>(m_hWnd, TBM_GETLINESIZE);
}

void qzSlider95::SetPageSize(int size) {
    qz::SendTo(m_hWnd, TBM_SETPAGESIZE, 0, size);
    m_pageSize = size;
}

void qzSlider95::SetThumbLength(int length) {
    // Otherwise the trackbar keeps the length it works out from its own size.
    ::SetWindowLongA(m_hWnd, GWL_STYLE, ::GetWindowLongA(m_hWnd, GWL_STYLE) | TBS_FIXEDLENGTH);
    qz::SendTo(m_hWnd, TBM_SETTHUMBLENGTH, length);
}

int qzSlider95::GetThumbLength() const {
    return qz::SendTo<int>(m_hWnd, TBM_GETTHUMBLENGTH);
}

void qzSlider95::SetTickFreq(int frequency, int position) {
    m_tickFreq = frequency;
    // The trackbar heeds the frequency only with TBS_AUTOTICKS, which comes from qzSL_AUTOTICKS.
    qz::SendTo(m_hWnd, TBM_SETTICFREQ, frequency, position);
}

void qzSlider95::ClearTicks() {
    qz::SendTo(m_hWnd, TBM_CLEARTICS, TRUE);
}

void qzSlider95::SetTick(int position) {
    qz::SendTo(m_hWnd, TBM_SETTIC, 0, position);
}

void qzSlider95::ClearSel() {
    qz::SendTo(m_hWnd, TBM_CLEARSEL, TRUE);
}

int qzSlider95::GetSelStart() const {
    return qz::SendTo<int>(m_hWnd, TBM_GETSELSTART);
}

int qzSlider95::GetSelEnd() const {
    return qz::SendTo<int>(m_hWnd, TBM_GETSELEND);
}

void qzSlider95::SetSelection(int start, int end) {
    // The trackbar shows a selection only if it was created with qzSL_SELRANGE. It is redrawn
    // once, after the second end is set.
    qz::SendTo(m_hWnd, TBM_SETSELSTART, FALSE, start);
    qz::SendTo(m_hWnd, TBM_SETSELEND, TRUE, end);
}

bool qzSlider95::SetFont(const qzFont& font) {
    if (!qzControl::SetFont(font))
        return false;
    // The labels were measured in the font they had; the place of the whole stays.
    if (m_valueLabel)
        SetSize(GetRect());
    return true;
}

bool qzSlider95::Show(bool show) {
    // The handles are copied before the base class is called, as a handler run by showing or
    // hiding may destroy the slider; nothing after that call touches the object.
    const qzArray<HWND> labels = GetLabels();
    qzControl::Show(show);
    for (const HWND label : labels)
        ::ShowWindow(label, show ? SW_SHOW : SW_HIDE);
    return true;
}

void qzSlider95::Command(qzCommandEvent& event) {
    SetValue(event.GetInt());
    ProcessCommand(event);
}

bool qzSlider95::ContainsHWND(QZHWND hwnd) const {
    // Without labels all three handles are null, and a null argument would match them but for the
    // first test.
    return hwnd && (hwnd == m_minLabel || hwnd == m_maxLabel || hwnd == m_valueLabel);
}

bool qzSlider95::MSWOnScroll(int, QZWORD code, QZWORD, QZHWND) {
    const qzEventType type = qz::ScrollEventTypeOf(code);
    if (type == qzEVT_NULL)
        return false;
    // The message has only sixteen bits for the position, so it is read from the trackbar.
    const int position = qz::SendTo<int>(m_hWnd, TBM_GETPOS);
    if (position < GetMin() || position > GetMax())
        return true;
    SetValue(position);

    // A handler of the scroll event may destroy the slider; the command event is then left out and
    // the message counts as handled. Otherwise the result is that of the command event alone.
    const qz::WindowWatch self(this);
    qzScrollEvent event(type, GetId(), position);
    SendOwnEvent(event);
    return !self || SendValueEvent(qzEVT_COMMAND_SLIDER_UPDATED, position);
}

QZHBRUSH qzSlider95::OnCtlColor(QZHDC hdc, QZHWND hwnd, QZUINT ctlColor, QZUINT message,
                                QZWPARAM wParam, QZLPARAM lParam) {
    if (ctlColor == CTLCOLOR_SCROLLBAR)
        return nullptr;
    return qzControl::OnCtlColor(hdc, hwnd, ctlColor, message, wParam, lParam);
}

void qzSlider95::DoGetPosition(int* x, int* y) const {
    qz::StorePosition(qz::GetCompositeRect(*this, GetLabels()), x, y);
}

void qzSlider95::DoGetSize(int* width, int* height) const {
    qz::StoreSize(qz::GetCompositeRect(*this, GetLabels()), width, height);
}

void qzSlider95::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    const qzPoint pos = ResolvePosition(x, y, sizeFlags);
    const bool vertical = HasFlag(qzSL_VERTICAL);
    // Both sizes left open without automatic sizing means that the present size stays. If a
    // horizontal slider measures 300 by 24 because its value label is 24 high, while its track is
    // 20 high, the result is 300 by 20; taking the 24 would thicken the track.
    if (width == -1 && height == -1 && (sizeFlags & qzSIZE_AUTO) != qzSIZE_AUTO) {
        // Only the track counts across, since a label may be thicker.
        const qzSize whole = GetSize();
        qzControl::DoGetSize(&width, &height);
        (vertical ? height : width) = vertical ? whole.height : whole.width;
    }
    // References, so that filling in a default changes width or height itself.
    int& length = vertical ? height : width;
    int& thickness = vertical ? width : height;
    if (thickness < 0)
        thickness = kDefaultThickness;

    // The value label stands for all three here. An open length becomes the default only without
    // labels; with them it stays negative, and the layout raises the track to its minimum length.
    if (!m_valueLabel) {
        if (length < 0)
            length = kDefaultLength;
        Place(m_hWnd, pos, qzSize(width, height));
    } else if (vertical) {
        LayOutColumn(pos, qzSize(width, height));
    } else {
        LayOutRow(pos, qzSize(width, height));
    }
}

// From left to right: value, minimum, track, maximum. With characters 8 wide, the texts 0 and 100
// being 8 and 24 wide, and a width of 300, the value takes 48, the minimum starts at 56 and the
// track at 72. The track is 300 - 72 - 8 - 24 = 196 long, and the maximum runs from 276 to 300.
void qzSlider95::LayOutRow(const qzPoint& pos, const qzSize& size) {
    const LabelMetrics labels(*this, m_minLabel, m_maxLabel);
    const int gap = labels.character.width;
    const qzSize value = labels.value + qzSize(2 * gap, 0);
    const int minStart = value.width + gap;
    const int trackStart = minStart + labels.min.width + gap;
    // In a row too narrow for its labels the track keeps the minimum length, and the whole grows
    // wider than asked.
    const int length =
        std::max(size.width - trackStart - gap - labels.max.width, kMinLengthWithLabels);

    Place(m_valueLabel, pos, value);
    Place(m_minLabel, pos + qzPoint(minStart, 0), labels.min);
    Place(m_hWnd, pos + qzPoint(trackStart, 0), qzSize(length, size.height));
    Place(m_maxLabel, pos + qzPoint(trackStart + length + gap, 0), labels.max);
}

// From top to bottom, without gaps. With a value label 24 high and the others 16, a height of 300
// puts the track at 40 with a length of 244 and the maximum at 284.
void qzSlider95::LayOutColumn(const qzPoint& pos, const qzSize& size) {
    const LabelMetrics labels(*this, m_minLabel, m_maxLabel);
    const int trackStart = labels.value.height + labels.min.height;
    const int length = std::max(size.height - trackStart - labels.max.height, kMinLengthWithLabels);

    Place(m_valueLabel, pos, labels.value);
    Place(m_minLabel, pos + qzPoint(0, labels.value.height), labels.min);
    Place(m_hWnd, pos + qzPoint(0, trackStart), qzSize(size.width, length));
    Place(m_maxLabel, pos + qzPoint(0, trackStart + length), labels.max);
}
