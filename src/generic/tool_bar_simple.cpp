/*
 * Draws a tool bar entirely by itself and turns mouse events into clicks, toggles and hover
 * reports. Tools get a provisional rectangle on insertion, and Realize then arranges them in
 * lines; drawing and hit testing both read those rectangles. Mouse events pass through
 * OnMouseEvent, which finds the tool under the pointer and hands it to HoverOver, HoldTool or
 * ClickTool. These share m_currentTool, the tool last reported as pointed at, and m_heldTool, the
 * one shown flipped while the button is down. Tools are remembered by id rather than by pointer,
 * because event handlers may remove them.
 */
#include <qz/generic/tool_bar_simple.h>

#include <qz/graphics/memory_dc.h>
#include <qz/graphics/window_dc.h>
#include <qz/windowing/system_settings.h>

#include "generic/mouse_entries.h"
#include "windowing/window_watch.h"
#include "windowing/mouse_press.h"

#include <algorithm>
#include <utility>

namespace {

// Stands for no limit on the tools in a line; Realize compares it with a plain count.
constexpr int kUnlimited = 32000;
// A coordinate of -1 asks DoInsertTool to use the margin for that axis, so -1 can't be used as a
// real position.
constexpr int kAtMargin = -1;
constexpr int kDefaultPacking = 1;
constexpr int kDefaultSeparation = 5;

// Shared by all bars, not kept per window: a paint that starts while another is still running
// draws no tools.
bool g_isPainting = false;

// The cast is unchecked. It holds because both CreateTool overloads build a qzToolBarToolSimple,
// so any new way of making tools must do the same.
qzToolBarToolSimple& AsSimple(qzToolBarToolBase* tool) {
    return *static_cast<qzToolBarToolSimple*>(tool);
}

// The black edge lies one pixel outside the rectangle on the right and at the bottom. For a rect
// at 10,10 of 24 by 22, it runs along x = 34 and y = 32, while the grey shadow runs along x = 33
// and y = 31. FindToolForPosition widens its hit area by the same pixel.
void DrawRaisedFrame(qzDC& dc, const qzRect& rect) {
    const int right = rect.x + rect.width;
    const int bottom = rect.y + rect.height;
    dc.SetPen(*qzWHITE_PEN);
    dc.DrawLine(rect.x, bottom - 1, rect.x, rect.y);
    dc.DrawLine(rect.x, rect.y, right - 1, rect.y);
    dc.SetPen(qzPen(qzColour(85, 85, 85)));
    dc.DrawLine(right - 1, rect.y + 1, right - 1, bottom - 1);
    dc.DrawLine(right - 1, bottom - 1, rect.x + 1, bottom - 1);
    dc.SetPen(*qzBLACK_PEN);
    dc.DrawLine(right, rect.y, right, bottom);
    dc.DrawLine(right, bottom, rect.x, bottom);
}

} // namespace

QZ_DYNAMIC_CLASS(qzToolBarSimple, qzToolBarBase)

QZ_EVENT_TABLE(qzToolBarSimple, qzToolBarBase, qzOn(qzEVT_SIZE, &qzToolBarSimple::OnSize),
               qzOn(qzEVT_SCROLL_TOP, &qzToolBarSimple::OnScroll),
               qzOn(qzEVT_SCROLL_BOTTOM, &qzToolBarSimple::OnScroll),
               qzOn(qzEVT_SCROLL_LINEUP, &qzToolBarSimple::OnScroll),
               qzOn(qzEVT_SCROLL_LINEDOWN, &qzToolBarSimple::OnScroll),
               qzOn(qzEVT_SCROLL_PAGEUP, &qzToolBarSimple::OnScroll),
               qzOn(qzEVT_SCROLL_PAGEDOWN, &qzToolBarSimple::OnScroll),
               qzOn(qzEVT_SCROLL_THUMBTRACK, &qzToolBarSimple::OnScroll),
               qzOn(qzEVT_SCROLL_THUMBRELEASE, &qzToolBarSimple::OnScroll),
               qzOn(qzEVT_SCROLL_ENDSCROLL, &qzToolBarSimple::OnScroll),
               qzOn(qzEVT_SCROLLWIN_TOP, &qzToolBarSimple::OnScrollBar),
               qzOn(qzEVT_SCROLLWIN_BOTTOM, &qzToolBarSimple::OnScrollBar),
               qzOn(qzEVT_SCROLLWIN_LINEUP, &qzToolBarSimple::OnScrollBar),
               qzOn(qzEVT_SCROLLWIN_LINEDOWN, &qzToolBarSimple::OnScrollBar),
               qzOn(qzEVT_SCROLLWIN_PAGEUP, &qzToolBarSimple::OnScrollBar),
               qzOn(qzEVT_SCROLLWIN_PAGEDOWN, &qzToolBarSimple::OnScrollBar),
               qzOn(qzEVT_SCROLLWIN_THUMBTRACK, &qzToolBarSimple::OnScrollBar),
               qzOn(qzEVT_SCROLLWIN_THUMBRELEASE, &qzToolBarSimple::OnScrollBar),
               qzOn(qzEVT_PAINT, &qzToolBarSimple::OnPaint),
               qzOn(qzEVT_KILL_FOCUS, &qzToolBarSimple::OnKillFocus),
               QZ_ON_MOUSE_EVENTS(&qzToolBarSimple::OnMouseEvent))

qzToolBarSimple::qzToolBarSimple() {
    Init();
}

qzToolBarSimple::qzToolBarSimple(qzWindow* parent, qzWindowID id, const qzPoint& pos,
                                 const qzSize& size, long style, const qzString& name)
    : qzToolBarSimple() {
    Create(parent, id, pos, size, style, name);
}

// Runs from the default constructor, to which the other constructor delegates, so these defaults
// are in place before Create in either case.
void qzToolBarSimple::Init() {
    m_toolPacking = kDefaultPacking;
    m_toolSeparation = kDefaultSeparation;
}

bool qzToolBarSimple::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos,
                             const qzSize& size, long style, const qzString& name) {
    if (!qzWindow::Create(parent, id, pos, size, style, name))
        return false;

    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE));
    // A vertical bar is one column of unlimited rows, any other a single row of unlimited columns.
    // SetRows may later replace the column limit.
    m_maxRows = HasFlag(qzTOOLBAR_VERTICAL) ? kUnlimited : 1;
    m_maxCols = HasFlag(qzTOOLBAR_VERTICAL) ? 1 : kUnlimited;
    SetCursor(*qzSTANDARD_CURSOR);
    return true;
}

qzToolBarToolBase* qzToolBarSimple::CreateTool(int id, const qzString& label,
                                               const qzBitmap& bitmap,
                                               const qzBitmap& disabledBitmap, qzItemKind kind,
                                               qzObject* clientData, const qzString& shortHelp,
                                               const qzString& longHelp) {
    return new qzToolBarToolSimple(this, id, label, bitmap, disabledBitmap, kind, clientData,
                                   shortHelp, longHelp);
}

qzToolBarToolBase* qzToolBarSimple::CreateTool(qzControl* control) {
    return new qzToolBarToolSimple(this, control);
}

qzToolBarToolBase* qzToolBarSimple::DoAddTool(int id, const qzString& label, const qzBitmap& bitmap,
                                              const qzBitmap& disabledBitmap, qzItemKind kind,
                                              const qzString& shortHelp, const qzString& longHelp,
                                              qzObject* clientData, qzCoord x, qzCoord y) {
    // DoInsertTool has no parameters for a position, so it is left here for it to read. It must be
    // set before the base class call.
    m_nextToolPosition = qzPoint(x, y);
    return qzToolBarBase::DoAddTool(id, label, bitmap, disabledBitmap, kind, shortHelp, longHelp,
                                    clientData, x, y);
}

bool qzToolBarSimple::DoInsertTool(unsigned, qzToolBarToolBase* tool) {
    if (tool->IsControl())
        return false;

    // Each axis is resolved on its own: x = -1 with y = 30 gives the left margin and 30. The
    // rectangle is provisional, as Realize moves the tool but keeps its size.
    const auto [x, y] = m_nextToolPosition;
    const qzPoint position(x == kAtMargin ? m_xMargin : x, y == kAtMargin ? m_yMargin : y);
    AsSimple(tool).SetRect(qzRect(position, GetToolSize()));
    return true;
}

qzToolBarToolBase* qzToolBarSimple::RemoveTool(int id) {
    qzToolBarToolBase* tool = qzToolBarBase::RemoveTool(id);
    // Must follow the base class call, since ForgetPointedTool recognises a removed tool by
    // FindById no longer finding it.
    ForgetPointedTool();
    return tool;
}

bool qzToolBarSimple::DeleteToolByPos(unsigned position) {
    const bool deleted = qzToolBarBase::DeleteToolByPos(position);
    ForgetPointedTool();
    return deleted;
}

bool qzToolBarSimple::DeleteTool(int id) {
    const bool deleted = qzToolBarBase::DeleteTool(id);
    ForgetPointedTool();
    return deleted;
}

void qzToolBarSimple::ClearTools() {
    qzToolBarBase::ClearTools();
    ForgetPointedTool();
}

// Only once the list is whole again, since a handler of the event may change the tools.
void qzToolBarSimple::ForgetPointedTool() {
    // Does nothing while the pointed-at tool still exists, so removing some other tool sends no
    // hover report.
    if (m_currentTool != kNoTool && !FindById(m_currentTool)) {
        // Cleared before the report, so a handler that comes back here finds nothing left to
        // forget.
        m_currentTool = kNoTool;
        OnMouseEnter(kNoTool);
    }
}

bool qzToolBarSimple::DoDeleteTool(unsigned, qzToolBarToolBase* tool) {
    tool->Detach();
    Refresh();
    return true;
}

void qzToolBarSimple::DoEnableTool(qzToolBarToolBase* tool, bool) {
    DrawTool(tool);
}

void qzToolBarSimple::DoToggleTool(qzToolBarToolBase* tool, bool) {
    DrawTool(tool);
}

void qzToolBarSimple::DoSetToggle(qzToolBarToolBase*, bool) {}

void qzToolBarSimple::SetRows(int rows) {
    if (rows <= 0)
        return;
    // Rounds up so that the last row may be partly filled: 10 tools in 3 rows give (10 + 3 - 1) /
    // 3 = 4 columns. Tools keep their places until Realize runs again.
    m_maxCols = static_cast<int>((GetToolsCount() + rows - 1) / rows);
    AdjustScrollbars();
    Refresh();
}

qzSize qzToolBarSimple::GetLargestToolSize() const {
    qzSize largest;
    for (qzToolBarToolBase* tool : m_tools) {
        largest.width = std::max(largest.width, AsSimple(tool).GetRect().width);
        largest.height = std::max(largest.height, AsSimple(tool).GetRect().height);
    }
    return largest;
}

// Places the tools in equal cells as large as the largest tool, then sizes the bar to fit. With
// cells of 16 by 15, packing 1, no margins and two columns, three tools of a horizontal bar land
// at 0,0, then 17,0, then 0,16, and the bar becomes 34 by 31.
bool qzToolBarSimple::Realize() {
    // A line is a row of a horizontal bar and a column of any other.
    const bool horizontal = HasFlag(qzTOOLBAR_HORIZONTAL);
    const int lineCapacity = horizontal ? m_maxCols : m_maxRows;
    const qzSize cell = GetLargestToolSize();
    const int cellAlong = horizontal ? cell.width : cell.height;
    const int cellAcross = horizontal ? cell.height : cell.width;

    qzPoint next(m_xMargin, m_yMargin);
    // These are references into next, so one loop serves both directions: advancing along or
    // across moves next.x or next.y as the orientation requires.
    int& along = horizontal ? next.x : next.y;
    int& across = horizontal ? next.y : next.x;
    const int lineStart = along;
    int buttonsInLine = 0;
    qzSize extent;
    for (qzToolBarToolBase* tool : m_tools) {
        // Separators don't count towards the capacity. One that comes after a full line widens the
        // gap to the following line instead of lengthening the full one.
        const bool lineIsFull = buttonsInLine >= lineCapacity;
        if (tool->IsSeparator()) {
            (lineIsFull ? across : along) += m_toolSeparation;
        } else {
            if (lineIsFull) {
                buttonsInLine = 0;
                along = lineStart;
                across += cellAcross + m_toolPacking;
            }
            const qzSize size = AsSimple(tool).GetRect().GetSize();
            // A tool smaller than the cell is centred in it; with an odd difference the spare
            // pixel falls to the right or below.
            const qzSize slack = cell - size;
            AsSimple(tool).SetRect(qzRect(next + qzPoint(slack.width / 2, slack.height / 2), size));
            along += cellAlong + m_toolPacking;
            ++buttonsInLine;
        }
        // Along the line, next is already past the tool just placed, but across it is still at the
        // start of the line. That is why the thickness of one cell is added after the loop.
        extent = qzSize(std::max(extent.width, next.x), std::max(extent.height, next.y));
    }

    (horizontal ? extent.height : extent.width) += cellAcross;
    Refresh();
    // The near margins are already in the extent because next started from them, so this adds the
    // far ones.
    SetSize(extent + qzSize(m_xMargin, m_yMargin));
    return true;
}

// Expects coordinates with the scroll offset already added, as OnMouseEvent does. Separators and
// controls are passed over, and null means that no button is there.
qzToolBarToolBase* qzToolBarSimple::FindToolForPosition(qzCoord x, qzCoord y) const {
    for (qzToolBarToolBase* tool : m_tools) {
        const qzRect& rect = AsSimple(tool).GetRect();
        if (tool->IsButton() &&
            qzRect(rect.x, rect.y, rect.width + 1, rect.height + 1).Inside(x, y))
            return tool;
    }
    return nullptr;
}

void qzToolBarSimple::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    PrepareDC(dc);
    // The nested call leaves the flag set, and the outer one clears it when its loop ends.
    if (std::exchange(g_isPainting, true))
        return;
    for (qzToolBarToolBase* tool : m_tools)
        if (tool->IsButton())
            DrawTool(dc, tool);
    g_isPainting = false;
}

void qzToolBarSimple::DrawTool(qzToolBarToolBase* tool) {
    qzClientDC dc(this);
    DrawTool(dc, tool);
}

void qzToolBarSimple::DrawTool(qzDC& dc, qzToolBarToolBase* tool) {
    // Needed for the client DC of the other overload. OnPaint has already done it for its own DC,
    // but the origin is set and not added to, so repeating it changes nothing.
    PrepareDC(dc);
    const qzBitmap& bitmap = tool->GetNormalBitmap();
    if (!bitmap.Ok())
        return;

    qzMemoryDC source;
    if (const qzPalette* palette = bitmap.GetPalette(); palette && palette->Ok())
        source.SetPalette(*palette);
    source.SelectObject(bitmap);

    const qzRect& rect = AsSimple(tool).GetRect();
    // The toggled look takes precedence over the raised one: the bitmap is blitted inverted and
    // gets no frame.
    if (tool->IsToggled()) {
        dc.Blit(rect.x, rect.y, rect.width, rect.height, &source, 0, 0, qzSRC_INVERT);
    } else if (HasFlag(qzTOOLBAR_3D_BUTTONS)) {
        // Leaves a border of one pixel on each side, which DrawRaisedFrame then fills.
        dc.Blit(rect.x + 1, rect.y + 1, rect.width - 2, rect.height - 2, &source, 0, 0);
        DrawRaisedFrame(dc, rect);
    } else {
        dc.Blit(rect.x, rect.y, bitmap.GetWidth(), bitmap.GetHeight(), &source, 0, 0);
    }
}

void qzToolBarSimple::SpringUpButton(int id) {
    qzToolBarToolBase* const tool = FindById(id);
    if (tool && tool->CanBeToggled()) {
        tool->Toggle(false);
        DrawTool(tool);
    }
}

void qzToolBarSimple::OnKillFocus(qzFocusEvent&) {
    // Forgetting the tool means that the next mouse movement over it counts as entering it again.
    m_currentTool = kNoTool;
    OnMouseEnter(kNoTool);
}

void qzToolBarSimple::OnMouseEvent(qzMouseEvent& event) {
    // With the mouse captured, the release arrives here even outside the bar, so a held tool can
    // be let go.
    if (qz::IsPress(event) && !HasCapture())
        CaptureMouse();
    else if (event.LeftUp() && HasCapture())
        ReleaseMouse();

    const bool isWheel = event.GetEventType() == qzEVT_MOUSEWHEEL;
    // Wheel events carry screen coordinates and need converting first. Adding the scroll offset
    // then gives the coordinates in which the tools were laid out.
    const qzPoint point =
        (isWheel ? ScreenToClient(event.GetPosition()) : event.GetPosition()) + GetScrollOffset();
    qzToolBarToolBase* const tool = FindToolForPosition(point.x, point.y);
    // Comes before the dispatch, so a tool that the pointer has left springs back before another
    // one is held or clicked.
    if (!tool || tool->GetId() != m_heldTool)
        LetGoOfHeldTool();

    if (!tool || !event.IsButton())
        HoverOver(tool, event.LeftIsDown());
    else if (qz::IsPress(event))
        HoldTool(tool);
    else if (qz::IsPress(event, qzMOUSE_BUTTON_RIGHT))
        OnRightClick(tool->GetId(), event.GetX(), event.GetY());
    else if (event.LeftUp())
        ClickTool(tool);
}

void qzToolBarSimple::HoverOver(qzToolBarToolBase* tool, bool buttonIsDown) {
    const int id = tool ? tool->GetId() : kNoTool;
    // Reports only a change of tool, not each movement within one. Moving off all tools is a
    // change too, to kNoTool.
    if (std::exchange(m_currentTool, id) == id)
        return;
    // Dragging onto a tool with the button down holds it as a press would.
    if (tool && buttonIsDown)
        HoldTool(tool);
    OnMouseEnter(id);
}

// Shows the tool in the state that a click would give it and remembers the old state for undoing.
// Holding it again is ignored, as a second flip would lose that state.
void qzToolBarSimple::HoldTool(qzToolBarToolBase* tool) {
    if (!tool->IsEnabled() || !tool->CanBeToggled() || tool->GetId() == m_heldTool)
        return;
    m_heldTool = tool->GetId();
    m_heldToolWasToggled = tool->IsToggled();
    tool->Toggle(!m_heldToolWasToggled);
    DrawTool(tool);
}

void qzToolBarSimple::LetGoOfHeldTool() {
    // Cleared first, so a second call finds nothing to undo.
    const int id = std::exchange(m_heldTool, kNoTool);
    if (id == kNoTool)
        return;
    if (m_heldToolWasToggled)
        ToggleTool(id, true);
    else
        SpringUpButton(id);
}

void qzToolBarSimple::ClickTool(qzToolBarToolBase* tool) {
    if (!tool->IsEnabled()) {
        LetGoOfHeldTool();
        return;
    }

    const int id = tool->GetId();
    // A tool that was held has already been flipped, so IsToggled below gives the handler the new
    // state. Clearing m_heldTool before the call keeps later mouse events from flipping it back.
    const bool wasFlipped = std::exchange(m_heldTool, kNoTool) == id;
    const qz::WindowWatch self(this);
    const bool accepted = OnLeftClick(id, tool->IsToggled());
    // The handler may have destroyed the bar or removed the tool, so the old pointer can't be
    // used; the tool is looked up again, and only if the bar still exists.
    tool = self ? FindById(id) : nullptr;
    if (!tool)
        return;
    // A refused click puts back the state from before the press, but only if the press had changed
    // it.
    if (!accepted && wasFlipped)
        tool->Toggle(m_heldToolWasToggled);
    DrawTool(tool);
}
