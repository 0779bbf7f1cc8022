/*
 * Shows a text in a small popup near the mouse until a click, a move out of a given rectangle or a
 * dismissal ends it. The popup holds the lines, their height and the rectangle, and its child view
 * fills in the lines, draws them and watches the mouse. Clicks, moves and dismissals all end in
 * Close, which acts once: it resets the owner's pointer, queues the popup for deletion and
 * dismisses it.
 */
#include <qz/dialogs/tip_window.h>

#include <qz/graphics/window_dc.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/window_utils.h>

#include <algorithm>
#include <utility>

namespace {

constexpr int kTextInset = 3;
/// The inset and the frame, on both sides.
constexpr qzSize kPadding(8, 8);

void UseTooltipColours(qzWindow& window) {
    window.SetForegroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_TOOLTIP_TEXT));
    window.SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_TOOLTIP));
}

qzCoord WidthOf(const qzDC& dc, const qzString& text) {
    qzCoord width = 0;
    dc.GetTextExtent(text, &width, nullptr);
    return width;
}

qzArrayString Wrap(const qzDC& dc, const qzString& text, qzCoord maxLength) {
    // Breaks at the first blank after a line has grown too wide, so lines may exceed maxLength and
    // words stay whole. At 10 units a character and a limit of 50, "one two three" gives "one
    // two", which is 70 wide, and "three".
    qzArrayString lines;
    qzString line;
    for (unsigned i = 0; i < text.Length(); ++i) {
        const char ch = text[i];
        // Texts from files and resources may end their lines in Windows' way.
        if (ch == '\r' && i + 1 < text.Length() && text[i + 1] == '\n')
            continue;
        const bool isBlank = ch == ' ' || ch == '\t';
        // A line feed breaks even an empty line, so blank lines in the text are kept. The
        // character at which a line breaks is dropped.
        if (ch == '\n' || (isBlank && !line.IsEmpty() && WidthOf(dc, line) > maxLength))
            lines.Add(std::exchange(line, qzString()));
        else
            line += ch;
    }
    // Added even if empty, so there is at least one line and the tip has some height.
    lines.Add(line);
    return lines;
}

qzPoint GetPointBelowCursor() {
    qzPoint point;
    qzGetMousePosition(&point.x, &point.y);
    // Half a cursor down, so a cursor 32 high puts the point 16 below the mouse position.
    point.y += qzSystemSettings::GetMetric(qzSYS_METRIC_CURSOR_HEIGHT) / 2;
    return point;
}

} // namespace

/// Fills the tip and draws its text.
class qzTipWindowView : public qzWindow {
    QZ_HAS_EVENT_TABLE

public:
    explicit qzTipWindowView(qzTipWindow* tip)
        : qzWindow(tip, qzID_ANY, qzDefaultPosition, qzDefaultSize, qzNO_BORDER), m_tipWindow(tip) {
        UseTooltipColours(*this);
    }

    /// Wraps the text and sizes this window and the tip to it.
    void Adjust(const qzString& text, qzCoord maxLength);

private:
    void OnPaint(qzPaintEvent& event);
    void OnMouseClick(qzMouseEvent&) { m_tipWindow->Close(); }
    void OnMouseMove(qzMouseEvent& event);

    qzTipWindow* m_tipWindow;
};

QZ_EVENT_TABLE(qzTipWindowView, qzWindow, qzOn(qzEVT_PAINT, &qzTipWindowView::OnPaint),
               qzOn(qzEVT_LEFT_DOWN, &qzTipWindowView::OnMouseClick),
               qzOn(qzEVT_RIGHT_DOWN, &qzTipWindowView::OnMouseClick),
               qzOn(qzEVT_MIDDLE_DOWN, &qzTipWindowView::OnMouseClick),
               qzOn(qzEVT_LEFT_DCLICK, &qzTipWindowView::OnMouseClick),
               qzOn(qzEVT_RIGHT_DCLICK, &qzTipWindowView::OnMouseClick),
               qzOn(qzEVT_MIDDLE_DCLICK, &qzTipWindowView::OnMouseClick),
               qzOn(qzEVT_MOTION, &qzTipWindowView::OnMouseMove))

void qzTipWindowView::Adjust(const qzString& text, qzCoord maxLength) {
    qzClientDC dc(this);
    // Measured with the font that OnPaint draws with, or the lines would not fit the window.
    dc.SetFont(GetFont());
    m_tipWindow->m_textLines = Wrap(dc, text, maxLength);
    m_tipWindow->m_heightLine = dc.GetCharHeight();

    qzSize size = kPadding;
    for (const qzString& line : m_tipWindow->m_textLines) {
        size.width = std::max(size.width, kPadding.width + WidthOf(dc, line));
        size.height += m_tipWindow->m_heightLine;
    }
    m_tipWindow->SetClientSize(size);
    // Same size as the tip's client area, so the view covers it and gets its mouse events.
    SetSize(0, 0, size.width, size.height);
}

void qzTipWindowView::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    const qzSize size = GetClientSize();
    dc.SetBrush(qzBrush(GetBackgroundColour(), qzSOLID));
    dc.SetPen(qzPen(GetForegroundColour(), 1, qzSOLID));
    // The pen draws the frame inside the client area, which is why kPadding counts it.
    dc.DrawRectangle(0, 0, size.width, size.height);

    dc.SetTextBackground(GetBackgroundColour());
    dc.SetTextForeground(GetForegroundColour());
    dc.SetFont(GetFont());
    qzCoord y = kTextInset;
    for (const qzString& line : m_tipWindow->m_textLines) {
        dc.DrawText(line, kTextInset, y);
        y += m_tipWindow->m_heightLine;
    }
}

void qzTipWindowView::OnMouseMove(qzMouseEvent& event) {
    const qzRect& bounds = m_tipWindow->m_rectBound;
    // A width of 0 means that no rectangle was given, and then moves do not close the tip. The
    // rectangle is in screen coordinates, the event in those of the view.
    if (bounds.width != 0 && !bounds.Inside(ClientToScreen(event.GetPosition())))
        m_tipWindow->Close();
    else
        event.Skip();
}

QZ_EVENT_TABLE(qzTipWindow, qzWindow, qzOn(qzEVT_LEFT_DOWN, &qzTipWindow::OnMouseClick),
               qzOn(qzEVT_RIGHT_DOWN, &qzTipWindow::OnMouseClick),
               qzOn(qzEVT_MIDDLE_DOWN, &qzTipWindow::OnMouseClick),
               qzOn(qzEVT_LEFT_DCLICK, &qzTipWindow::OnMouseClick),
               qzOn(qzEVT_RIGHT_DCLICK, &qzTipWindow::OnMouseClick),
               qzOn(qzEVT_MIDDLE_DCLICK, &qzTipWindow::OnMouseClick))

qzTipWindow::qzTipWindow(qzWindow* parent, const qzString& text, qzCoord maxLength,
                         qzTipWindow** ownerPointer, const qzRect* rectBound)
    : qzPopupTransientWindow(parent, qzNO_BORDER), m_ownerPointer(ownerPointer) {
    if (rectBound)
        SetBoundingRect(*rectBound);
    UseTooltipColours(*this);

    m_view = new qzTipWindowView(this);
    // Sizes the tip, so it has to come before the tip is placed and shown.
    m_view->Adjust(text, maxLength);
    Position(GetPointBelowCursor(), qzSize(0, 0));
    Popup(m_view);
}

qzTipWindow::~qzTipWindow() {
    // Covers a tip that is deleted without having been closed, which would leave the owner with a
    // dangling pointer.
    ClearOwnerPointer();
}

void qzTipWindow::ClearOwnerPointer() {
    // Forgets the owner's variable as it resets it. The destructor's call after Close then does
    // nothing, even if the owner has stored a newer tip there meanwhile.
    if (m_ownerPointer)
        *std::exchange(m_ownerPointer, nullptr) = nullptr;
}

void qzTipWindow::Close() {
    // Dismissing may lead through OnDismiss back to here, and a second pass would queue the tip
    // for deletion twice.
    if (std::exchange(m_closed, true))
        return;

    // This usually runs inside a handler of the view, so the deletion has to wait.
    ClearOwnerPointer();
    qzPendingDelete.Append(this);
    Dismiss();
}

void qzTipWindow::OnMouseClick(qzMouseEvent&) {
    Close();
}

void qzTipWindow::OnDismiss() {
    Close();
}
