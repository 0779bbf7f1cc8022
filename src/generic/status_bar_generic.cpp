/*
 * Shows a row of sunken text fields, with their texts in m_statusStrings and their pixel widths
 * cached in m_absoluteWidths. Changing the field count or widths empties that cache, and
 * GetFieldRect refills it on demand for both painting and text changes. Clicks are handed on to
 * the windows around the bar. Create takes the bar off its parent's child list, so MSWWindowProc
 * has to deal with the loss of the native window itself.
 */
#include <qz/generic/status_bar_generic.h>

#include <qz/graphics/window_dc.h>
#include <qz/win32.h>
#include <qz/windowing/system_settings.h>

#include "windowing/window_watch.h"

#include <algorithm>

QZ_DYNAMIC_CLASS(qzStatusBarGeneric, qzWindow)

QZ_EVENT_TABLE(qzStatusBarGeneric, qzWindow, qzOn(qzEVT_PAINT, &qzStatusBarGeneric::OnPaint),
               qzOn(qzEVT_LEFT_DOWN, &qzStatusBarGeneric::OnLeftDown),
               qzOn(qzEVT_LEFT_DCLICK, &qzStatusBarGeneric::OnLeftDown),
               qzOn(qzEVT_RIGHT_DOWN, &qzStatusBarGeneric::OnRightDown),
               qzOn(qzEVT_RIGHT_DCLICK, &qzStatusBarGeneric::OnRightDown),
               qzOn(qzEVT_SYS_COLOUR_CHANGED, &qzStatusBarGeneric::OnSysColourChanged))

namespace {

constexpr int kTextIndent = 2;

/// A line of text with a tenth to spare.
int FieldHeightFor(const qzDC& dc) {
    // The division rounds down: text 16 pixels high gives 17.
    return 11 * dc.GetTextExtent("X").height / 10;
}

} // namespace

qzStatusBarGeneric::qzStatusBarGeneric() = default;

qzStatusBarGeneric::qzStatusBarGeneric(qzWindow* parent, qzWindowID id, long style,
                                       const qzString& name) {
    Create(parent, id, style, name);
}

qzStatusBarGeneric::~qzStatusBarGeneric() {
    SetFont(qzNullFont);
}

bool qzStatusBarGeneric::Create(qzWindow* parent, qzWindowID id, long style, const qzString& name) {
    if (!qzWindow::Create(parent, id, qzDefaultPosition, qzDefaultSize, style | qzTAB_TRAVERSAL,
                          name))
        return false;

    SetThemeEnabled(true);
    // Only the list entry goes; the bar lives on and still knows its parent, which passing on
    // clicks depends on.
    parent->GetChildren().DeleteObject(this);
    // Has to come before SetFont(), since it fetches the font used there.
    InitColours();
    SetFont(m_defaultStatusBarFont);

    qzClientDC dc(this);
    // The measuring DC needs the bar's font, or the height would be computed for another one. Text
    // of 16 with a vertical border of 2 makes a bar 21 high.
    dc.SetFont(GetFont());
    SetSize(-1, -1, -1, 2 * GetBorderY() + FieldHeightFor(dc));
    SetFieldsCount(1);
    return true;
}

// Runs at creation and again when the system colours change. The second time the default font is
// only stored, not set on the window.
void qzStatusBarGeneric::InitColours() {
    m_mediumShadowPen = qzPen(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_SHADOW), 1, qzSOLID);
    m_highlightPen = qzPen(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_HIGHLIGHT), 1, qzSOLID);
    m_defaultStatusBarFont = qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI);
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE));
}

void qzStatusBarGeneric::SetFieldsCount(int count, const int* widths) {
    if (count < 0)
        return;

    // Fields are dropped or added at the end, so the remaining ones keep their texts. A count of 0
    // is accepted and removes them all.
    while (m_statusStrings.GetCount() > static_cast<unsigned>(count))
        m_statusStrings.RemoveAt(m_statusStrings.GetCount() - 1);
    while (m_statusStrings.GetCount() < static_cast<unsigned>(count))
        m_statusStrings.Add(qzString());
    // Has to precede SetStatusWidths(), which ignores a count that differs from the current number
    // of fields.
    ResizeFields(count);
    SetStatusWidths(count, widths);
}

void qzStatusBarGeneric::SetStatusWidths(int count, const int widths[]) {
    if (count != GetFieldsCount())
        return;

    FreeWidths();
    // An empty cache makes the next GetFieldRect() compute the widths again.
    m_absoluteWidths.Empty();
    if (widths)
        qzStatusBarBase::SetStatusWidths(count, widths);
    else
        Refresh();
}

void qzStatusBarGeneric::SetStatusText(const qzString& text, int field) {
    qzRect rect;
    // An index out of range is ignored without notice, just as GetStatusText() answers it with an
    // empty string.
    if (!IsValidField(field) || !GetFieldRect(field, rect))
        return;
    m_statusStrings[field] = text;
    // Only the field's inside is repainted; its neighbours are left alone.
    RefreshRect(rect);
}

qzString qzStatusBarGeneric::GetStatusText(int field) const {
    return IsValidField(field) ? m_statusStrings[field] : qzString();
}

bool qzStatusBarGeneric::GetFieldRect(int field, qzRect& rect) const {
    if (!IsValidField(field))
        return false;

    const qzSize client = GetClientSize();
    // Comparing the client width here makes the cache follow a resize without a size handler. The
    // method is const, yet it updates the cached members.
    if (m_absoluteWidths.IsEmpty() || m_lastClientWidth != client.width) {
        m_absoluteWidths = CalculateAbsWidths(client.width);
        m_lastClientWidth = client.width;
    }

    // With widths of 100 and 50, borders of 2 and a height of 20, field 1 starts at 100, and its
    // inside is at 102, 2 with a size of 46 by 16.
    int left = 0;
    for (int before = 0; before < field; ++before)
        left += m_absoluteWidths[before];
    // A field narrower than its borders has no inside, rather than one that reaches back over
    // its neighbour.
    rect = qzRect(left + m_borderX, m_borderY, std::max(m_absoluteWidths[field] - 2 * m_borderX, 0),
                  std::max(client.height - 2 * m_borderY, 0));
    return true;
}

void qzStatusBarGeneric::SetMinHeight(int height) {
    // The height is for the inside of a field, so both borders are added: 30 with borders of 2
    // makes 34. A value that doesn't exceed the default text height is ignored.
    if (height > FieldHeightFor(qzClientDC(this)))
        SetSize(-1, -1, -1, height + 2 * m_borderY);
}

void qzStatusBarGeneric::DrawField(qzDC& dc, int field) {
    qzRect rect;
    // A field without an inside has no room for its lines, which would otherwise fall on the
    // border or a neighbour.
    if (!GetFieldRect(field, rect) || rect.width == 0 || rect.height == 0)
        return;

    // The right and bottom lines lie just past the inside, the other two on its first column and
    // row. An inside from 102 with a width of 46 has its lines at 102 and 148.
    const int right = rect.x + rect.width;
    const int bottom = rect.y + rect.height;
    dc.SetPen(m_highlightPen);
    dc.DrawLine(right, rect.y, right, bottom);
    dc.DrawLine(right, bottom, rect.x, bottom);
    dc.SetPen(m_mediumShadowPen);
    dc.DrawLine(rect.x, bottom, rect.x, rect.y);
    dc.DrawLine(rect.x, rect.y, right, rect.y);
    DrawFieldText(dc, field);
}

void qzStatusBarGeneric::DrawFieldText(qzDC& dc, int field) {
    qzRect rect;
    if (!GetFieldRect(field, rect))
        return;

    const qzString text = GetStatusText(field);
    // Centres the text vertically: 14 high in an inside of 16 that starts at 2, it is drawn at 3.
    const int top = rect.y + (rect.height - dc.GetTextExtent(text).height) / 2;
    // Clipping keeps long text from running into the next field. It has to be lifted again
    // afterwards, because the following fields are drawn with the same DC.
    dc.SetClippingRegion(rect);
    dc.DrawText(text, rect.x + kTextIndent, static_cast<int>(top + 0.5));
    dc.DestroyClippingRegion();
}

void qzStatusBarGeneric::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    // Without a valid font the DC keeps the one it came with.
    if (GetFont().Ok())
        dc.SetFont(GetFont());
    dc.SetBackgroundMode(qzTRANSPARENT);
    for (int field = 0; field < GetFieldsCount(); ++field)
        DrawField(dc, field);
}

namespace {

/// Hands a click on the bar to the windows around it, up to its top-level window, until one of
/// them handles it, in each one's own client coordinates. The bar is part of its frame for the
/// user, and a program handles clicks on the frame's edge (a menu on a right click) there.
void PassClickOn(qzWindow& bar, const qzMouseEvent& click, qzEventType type) {
    // Screen coordinates are the common ground from which each outer window's client position is
    // worked out.
    const qzPoint screen = bar.ClientToScreen(click.GetPosition());
    const qz::WindowWatch watch(&bar);
    for (qzWindow* outer = bar.GetParent(); outer && watch;
         outer = outer->IsTopLevel() ? nullptr : outer->GetParent()) {
        // Each window gets a fresh copy, so what one handler changes in its event does not reach
        // the next window.
        qzMouseEvent passed(click);
        passed.SetEventType(type);
        passed.SetPosition(outer->ScreenToClient(screen));
        passed.SetEventObject(outer);
        passed.SetId(outer->GetId());
        if (outer->GetEventHandler()->ProcessEvent(passed))
            return;
    }
}

/// A double click is a second press, and then a double click.
void PassButtonOn(qzWindow& bar, const qzMouseEvent& click, qzEventType press,
                  qzEventType doubleClick) {
    const qz::WindowWatch watch(&bar);
    PassClickOn(bar, click, press);
    // The double click follows even if a handler has taken the press, but not if that handler has
    // destroyed the bar.
    if (watch && click.GetEventType() == doubleClick)
        PassClickOn(bar, click, doubleClick);
}

} // namespace

// The event table sends both single presses and double clicks here; PassButtonOn() tells them
// apart by the event type.
void qzStatusBarGeneric::OnLeftDown(qzMouseEvent& event) {
    PassButtonOn(*this, event, qzEVT_LEFT_DOWN, qzEVT_LEFT_DCLICK);
}

void qzStatusBarGeneric::OnRightDown(qzMouseEvent& event) {
    PassButtonOn(*this, event, qzEVT_RIGHT_DOWN, qzEVT_RIGHT_DCLICK);
}

void qzStatusBarGeneric::OnSysColourChanged(qzSysColourChangedEvent& event) {
    // The pens are copies of the old colours and must be renewed before the repaint uses them.
    InitColours();
    Refresh();
    qzWindow::OnSysColourChanged(event);
}

QZLRESULT qzStatusBarGeneric::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    // WM_NCDESTROY is the last message a native window receives, so this is the final chance to
    // let go of it.
    if (message != WM_NCDESTROY)
        return qzWindow::MSWWindowProc(message, wParam, lParam);

    // The parent, which does not know of the bar, is going and has taken the native window along.
    const QZLRESULT result = MSWDefWindowProc(message, wParam, lParam);
    // The handle is given up only after the default processing, which still needs it. The C++
    // object is not deleted here; clearing its parent keeps it from pointing at a window that is
    // going away.
    UnsubclassWin();
    SetParent(nullptr);
    return result;
}
