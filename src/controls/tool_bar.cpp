/*
 * Keeps a native Windows tool bar in step with the list m_tools. One tool may stand for several
 * native buttons or for none, so a native index is matched to a tool by adding up the button
 * counts along the list. MSWWindowProc sees sizing, painting and mouse moves before the native bar
 * does, and MSWCommand turns a click into OnLeftClick. m_toolUnderPointer holds the tool last
 * pointed at and must be cleared before that tool is deleted. Event handlers may destroy the bar,
 * so a WindowWatch is asked before members are used again.
 */
#include <qz/controls/tool_bar.h>

#include "controls/tool_bar_tool.h"
#include "windowing/window_watch.h"

#include <qz/graphics/stock.h>
#include <qz/graphics/window_dc.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/system_settings.h>

#include <utility>

using qz::NativeTool;
using qz::SendTo;

QZ_DYNAMIC_CLASS(qzToolBar, qzToolBarBase)

QZ_EVENT_TABLE(qzToolBar, qzToolBarBase, qzOn(qzEVT_RIGHT_DOWN, &qzToolBar::OnMouseEvent),
               qzOn(qzEVT_LEAVE_WINDOW, &qzToolBar::OnMouseEvent),
               qzOn(qzEVT_SYS_COLOUR_CHANGED, &qzToolBar::OnSysColourChanged))

namespace {

constexpr qz::FlagPair kStyles[] = {{qzTOOLBAR_VERTICAL, CCS_VERT},
                                    {qzTOOLBAR_NO_DIVIDER, CCS_NODIVIDER},
                                    {qzTOOLBAR_NO_PARENT_ALIGN, CCS_NOPARENTALIGN}};

/// How much larger a button is than its bitmap, for tool bars too old to be asked.
constexpr qzSize kButtonPadding(8, 7);

// What a row is higher or lower than its buttons.
constexpr int kRowPadding = 4;
constexpr int kDividerHeight = 2;
constexpr int kFlatSaving = 3;

// True only for common controls later than 4.00 and earlier than 6.00; with others qzTOOLBAR_FLAT
// adds no native style.
bool CanBeFlat() {
    return qzApp::GetComCtl32Version() > qz::kControls400 && !qz::HasControls(qz::kControls600);
}

void LayOutFrame(qzWindow* parent) {
    auto* frame = qzDynamicCast<qzFrame>(parent);
    if (frame && !frame->IsBeingDeleted())
        frame->SendSizeEvent();
}

} // namespace

qzToolBar::qzToolBar() = default;

qzToolBar::qzToolBar(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                     long style, const qzString& name) {
    Create(parent, id, pos, size, style, name);
}

// The frame gets its size event first, while the native buttons still exist; a frame that is
// itself being deleted gets none.
qzToolBar::~qzToolBar() {
    LayOutFrame(GetParent());
    DeleteNativeButtons();
    DeleteStrip();
}

bool qzToolBar::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                       long style, const qzString& name) {
    if (!CreateControl(parent, id, pos, size, style, qzDefaultValidator, name) ||
        !MSWCreateToolbar(pos, size, style))
        return false;

    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_MENU_BAR));
    SetFont(qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI));
    return true;
}

bool qzToolBar::MSWCreateToolbar(const qzPoint& pos, const qzSize& size, long style) {
    if (!MSWCreateControl(TOOLBARCLASSNAMEA, qzString(), pos, size, style))
        return false;
    // Windows must know the size of the button structure before the first button is added.
    // Recreate comes through here too, so a new window is told again.
    SendTo(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    return true;
}

// Any border asked for in the style is replaced by none.
QZDWORD qzToolBar::MSWGetStyle(long style, QZDWORD* exStyle) const {
    const bool flat = (style & qzTOOLBAR_FLAT) && CanBeFlat();
    return qzControl::MSWGetStyle((style & ~qzBORDER_MASK) | qzNO_BORDER, exStyle) |
           TBSTYLE_TOOLTIPS | qz::ToNativeFlags(kStyles, style) |
           (flat ? TBSTYLE_FLAT | TBSTYLE_TRANSPARENT : 0);
}

void qzToolBar::SetWindowStyleFlag(long style) {
    // Worked out before the base class stores the new style, as the old one is lost after that.
    // The exclusive or leaves just the flags that differ, so setting the same style again rebuilds
    // nothing.
    const long changed = style ^ GetWindowStyleFlag();
    qzToolBarBase::SetWindowStyleFlag(style);
    if (GetToolsCount() > 0 && (changed & (qzTOOLBAR_NO_ICONS | qzTOOLBAR_TEXT)))
        Recreate();
}

// Puts a new native window in the place of the old one. The old window is kept until the new one
// exists and has taken over the children, so a failed creation can be undone.
void qzToolBar::Recreate() {
    const HWND old = m_hWnd;
    if (!old)
        return;

    // Position and size are read while m_hWnd is still the old window, since the new one is
    // created with them.
    const qzPoint pos = GetPosition() + GetParent()->GetClientAreaOrigin();
    const qzSize size = GetSize();
    DeleteNativeButtons();
    UnsubclassWin();
    // On failure the old window is taken back, and Realize restores the buttons that were deleted
    // above.
    if (!MSWCreateToolbar(pos, size, GetWindowStyleFlag())) {
        SetHWND(old);
        SubclassWin(old);
        Realize();
        return;
    }

    // DestroyWindow takes a window's children with it, so the controls on the bar have to move to
    // the new window first. Top-level children are not inside the bar and stay as they are.
    for (const qzWindow* child : GetChildren()) {
        if (!child->IsTopLevel())
            ::SetParent(child->GetHWND(), m_hWnd);
    }
    ::DestroyWindow(old);
    MSWReapplyToNativeWindow();
    DeleteStrip();
    Realize();
    ReapplyRows();
    UpdateSize();
}

// Does nothing, so a call leaves the focus where it is.
void qzToolBar::SetFocus() {}

qzToolBarToolBase* qzToolBar::CreateTool(int id, const qzString& label, const qzBitmap& bitmap,
                                         const qzBitmap& disabledBitmap, qzItemKind kind,
                                         qzObject* clientData, const qzString& shortHelp,
                                         const qzString& longHelp) {
    return new qzToolBarTool(this, id, label, bitmap, disabledBitmap, kind, clientData, shortHelp,
                             longHelp);
}

qzToolBarToolBase* qzToolBar::CreateTool(qzControl* control) {
    return new qzToolBarTool(this, control);
}

bool qzToolBar::DoInsertTool(unsigned, qzToolBarToolBase* tool) {
    tool->Attach(this);
    return true;
}

// The list must still hold the tool at this position, because the walk over the tools that follow
// starts from its node.
bool qzToolBar::DoDeleteTool(unsigned position, qzToolBarToolBase* tool) {
    auto* node = m_tools.GetFirst();
    int index = 0;
    // Adds up the buttons of the tools in front: with counts of 1, 3 and 1, position 2 gives the
    // native index 4.
    for (; position > 0; --position, node = node->GetNext())
        index += NativeTool(node->GetData()).GetNativeButtonCount();

    qzToolBarTool& native = NativeTool(tool);
    // What follows moves along the bar, up or to the left, by the room that the tool took. In a
    // column a control takes one item's height with the margins around it, however many fillers
    // make its width.
    const qzRect item = qz::GetButtonRect(m_hWnd, index);
    const int margins = tool->IsControl() ? 2 * m_yMargin : 0;
    // Worked out before the loop below brings the button count to zero. Ten fillers 8 wide give a
    // shift of 80 to the left in a row; in a column, an item 22 high with margins of 3 gives 28
    // upwards.
    const qzPoint shift = IsVertical() ? qzPoint(0, item.height + margins)
                                       : qzPoint(native.GetNativeButtonCount() * item.width, 0);
    // Later buttons move down by one after each deletion, so the same index names the tool's next
    // button. Both counts drop with each button, and so still match the bar if a deletion fails
    // halfway.
    while (native.GetNativeButtonCount() > 0) {
        if (!SendTo(m_hWnd, TB_DELETEBUTTON, index))
            return false;
        native.SetNativeButtonCount(native.GetNativeButtonCount() - 1);
        --m_nativeButtonCount;
    }

    tool->Detach();
    if (m_toolUnderPointer == tool)
        m_toolUnderPointer = nullptr;
    while ((node = node->GetNext())) {
        // Windows closes the gap between its own buttons, but the controls are separate windows
        // and must be moved by hand.
        if (qzControl* control = node->GetData()->GetControl())
            control->Move(control->GetPosition() - shift, qzSIZE_ALLOW_MINUS_ONE);
    }
    return true;
}

// The old pointer is noted because DoDeleteTool clears m_toolUnderPointer when that very tool
// goes. Afterwards it is only compared with null, as the tool may no longer exist.
qzToolBarToolBase* qzToolBar::RemoveTool(int id) {
    const qzToolBarToolBase* pointed = m_toolUnderPointer;
    qzToolBarToolBase* tool = qzToolBarBase::RemoveTool(id);
    ForgetPointedTool(pointed);
    return tool;
}

bool qzToolBar::DeleteToolByPos(unsigned position) {
    const qzToolBarToolBase* pointed = m_toolUnderPointer;
    const bool deleted = qzToolBarBase::DeleteToolByPos(position);
    ForgetPointedTool(pointed);
    return deleted;
}

bool qzToolBar::DeleteTool(int id) {
    const qzToolBarToolBase* pointed = m_toolUnderPointer;
    const bool deleted = qzToolBarBase::DeleteTool(id);
    ForgetPointedTool(pointed);
    return deleted;
}

void qzToolBar::ClearTools() {
    const qzToolBarToolBase* pointed = m_toolUnderPointer;
    DeleteNativeButtons();
    // Cleared before the base class empties the list, so that it cannot point to a deleted tool.
    m_toolUnderPointer = nullptr;
    qzToolBarBase::ClearTools();
    ForgetPointedTool(pointed);
}

// Only once the list is whole again, since a handler of the event may change the tools.
void qzToolBar::ForgetPointedTool(const qzToolBarToolBase* pointedBefore) {
    if (pointedBefore && !m_toolUnderPointer)
        OnMouseEnter(qzID_SEPARATOR);
}

void qzToolBar::DoEnableTool(qzToolBarToolBase* tool, bool enable) {
    SendTo(m_hWnd, TB_ENABLEBUTTON, tool->GetId(), enable);
}

// Switching a radio tool on releases the others of its group; switching one off leaves them alone.
void qzToolBar::DoToggleTool(qzToolBarToolBase* tool, bool toggled) {
    if (toggled)
        UntoggleRestOfGroup(tool);
    SendTo(m_hWnd, TB_CHECKBUTTON, tool->GetId(), toggled);
}

void qzToolBar::DoSetToggle(qzToolBarToolBase*, bool) {}

/// Returns the id of the tool that was toggled, if there was one.
int qzToolBar::UntoggleRestOfGroup(const qzToolBarToolBase* tool) {
    const auto isRadio = [](const qzToolBarToolsList::Node* node) {
        return node && node->GetData()->GetKind() == qzITEM_RADIO;
    };
    // A group is an unbroken run of radio tools. In the row radio 1, radio 2, check 3, radio 4,
    // the group of tool 2 is 1 and 2. For a tool of another kind neither loop runs, and the result
    // is qzID_SEPARATOR.
    auto* node = m_tools.Find(tool);
    while (isRadio(node) && isRadio(node->GetPrevious()))
        node = node->GetPrevious();

    int previous = qzID_SEPARATOR;
    for (; isRadio(node); node = node->GetNext()) {
        if (node->GetData() != tool && node->GetData()->Toggle(false)) {
            previous = node->GetData()->GetId();
            SendTo(m_hWnd, TB_CHECKBUTTON, previous, false);
        }
    }
    return previous;
}

void qzToolBar::SetToolBitmapSize(const qzSize& size) {
    qzToolBarBase::SetToolBitmapSize(size);
    SendTo(m_hWnd, TB_SETBITMAPSIZE, 0, qz::PackSize(size));
}

// Before version 4.70 the size is worked out from the bitmap: 16 by 15 gives 24 by 22.
qzSize qzToolBar::GetToolSize() const {
    if (!qz::HasControls(qz::kControls470))
        return qzSize(m_defaultWidth + kButtonPadding.width,
                      m_defaultHeight + kButtonPadding.height);

    const DWORD size = SendTo<DWORD>(m_hWnd, TB_GETBUTTONSIZE);
    return qzSize(LOWORD(size), HIWORD(size));
}

qzSize qzToolBar::DoGetBestSize() const {
    const qzSize tool = GetToolSize();
    const int length = tool.width * static_cast<int>(GetToolsCount());
    return IsVertical() ? qzSize(tool.height, length) : qzSize(length, tool.height);
}

void qzToolBar::SetRows(int rows) {
    if (rows == m_maxRows)
        return;

    RECT bounds = {};
    // The high word lets Windows make more rows than asked for if the buttons do not divide
    // evenly, which is allowed only in a horizontal bar. The final size comes from UpdateSize and
    // not from bounds.
    SendTo(m_hWnd, TB_SETROWS, MAKEWPARAM(rows, !IsVertical()), &bounds);
    m_maxRows = rows;
    UpdateSize();
}

void qzToolBar::ReapplyRows() {
    // SetRows ignores a number equal to m_maxRows, so the member is set to 0 first. With 3 rows,
    // the exchange hands over 3 and leaves 0, and the request goes out again; with 0 nothing is
    // sent.
    SetRows(std::exchange(m_maxRows, 0));
}

void qzToolBar::UpdateSize() {
    SendTo(m_hWnd, TB_AUTOSIZE);
    LayOutFrame(GetParent());
}

qzToolBarToolBase* qzToolBar::FindToolForPosition(qzCoord x, qzCoord y) const {
    POINT point = {x, y};
    // The answer is negative over a separator or outside the buttons, and subtracting counts keeps
    // it negative, so the result is null. With counts of 1, 3 and 1, a hit on index 4 goes to 3,
    // then to 0, and finds the third tool. Tools without buttons are passed over.
    int index = SendTo<int>(m_hWnd, TB_HITTEST, 0, &point);
    for (qzToolBarToolBase* tool : m_tools) {
        const int count = NativeTool(tool).GetNativeButtonCount();
        if (index == 0 && count > 0)
            return tool;
        index -= count;
    }
    return nullptr;
}

bool qzToolBar::MSWCommand(QZUINT, QZWORD lowWord) {
    // A command carries only the low 16 bits of an id, so a tool with the id -2 is reported as
    // 65534. If two ids share their low word, the first tool in the list is taken.
    qzToolBarToolBase* tool = m_tools.FirstThat(
        [lowWord](const qzToolBarToolBase* each) { return LOWORD(each->GetId()) == lowWord; });
    if (!tool)
        return false;

    // The id and the state are copied, since a handler called from OnLeftClick may delete the
    // tool.
    const int id = tool->GetId();
    // Windows has already changed the button by now, so the tool takes its state from there.
    if (tool->CanBeToggled())
        tool->Toggle(SendTo<int>(m_hWnd, TB_GETSTATE, id) & TBSTATE_CHECKED);
    const bool toggled = tool->IsToggled();
    // A radio tool that is not pressed after the click makes no event and leaves its group alone.
    if (tool->GetKind() == qzITEM_RADIO && !toggled)
        return true;

    const qz::WindowWatch self(this);
    const int previousInGroup = UntoggleRestOfGroup(tool);
    // A false result takes the click back: the tool returns to its former state, and the one that
    // was released in its group is pressed again. None of this may happen once the handler has
    // destroyed the bar.
    if (!OnLeftClick(id, toggled) && self) {
        qzToolBarBase::ToggleTool(id, !toggled);
        qzToolBarBase::ToggleTool(previousInGroup, true);
    }
    return true;
}

bool qzToolBar::MSWOnNotify(int, QZLPARAM lParam, QZLRESULT*) {
    const NMHDR& header = *reinterpret_cast<NMHDR*>(lParam);
    // Requests from other tooltips are left to others. The text can be asked for in ANSI or wide
    // form, so the code is passed on to tell which is wanted.
    if ((header.code != TTN_NEEDTEXTA && header.code != TTN_NEEDTEXTW) ||
        header.hwndFrom != SendTo<HWND>(m_hWnd, TB_GETTOOLTIPS))
        return false;

    const qzToolBarToolBase* tool = FindById(static_cast<int>(header.idFrom));
    return tool && HandleTooltipNotify(header.code, lParam, tool->GetShortHelp());
}

void qzToolBar::OnMouseEvent(qzMouseEvent& event) {
    if (event.GetEventType() == qzEVT_RIGHT_DOWN) {
        const qzPoint point = event.GetPosition();
        const qzToolBarToolBase* tool = FindToolForPosition(point.x, point.y);
        OnRightClick(tool ? tool->GetId() : qzID_SEPARATOR, point.x, point.y);
        return;
    }

    event.Skip();
    // The exchange forgets the tool and tells whether there was one, so leaving from an empty part
    // of the bar reports nothing.
    if (event.GetEventType() == qzEVT_LEAVE_WINDOW && std::exchange(m_toolUnderPointer, nullptr))
        OnMouseEnter(qzID_SEPARATOR);
}

void qzToolBar::OnSysColourChanged(qzSysColourChangedEvent& event) {
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE));
    Realize();
    ReapplyRows();
    Refresh();
    event.Skip();
}

void qzToolBar::HandleMouseMove(QZWPARAM, QZLPARAM lParam) {
    const qzPoint point = qz::UnpackPoint(lParam);
    qzToolBarToolBase* tool = FindToolForPosition(point.x, point.y);
    // The new tool is stored before the call, and moves within one tool call nothing. Going from a
    // tool to a gap reports qzID_SEPARATOR.
    if (std::exchange(m_toolUnderPointer, tool) != tool)
        OnMouseEnter(tool ? tool->GetId() : qzID_SEPARATOR);
}

bool qzToolBar::HandleSize(QZWPARAM, QZLPARAM lParam) {
    RECT edges = {};
    // Without a first button there is nothing to measure, and the message takes its usual course.
    if (!SendTo(m_hWnd, TB_GETITEMRECT, 0, &edges))
        return false;

    const qzRect button = qz::FromRECT(edges);
    const qzSize given(LOWORD(lParam), HIWORD(lParam));
    qzSize wanted = given;
    if (IsVertical()) {
        // Rounds up, so that no button is left out: 7 buttons in at most 3 rows need (7 + 3 - 1) /
        // 3 = 3 columns.
        const int columns = m_maxRows ? (m_nativeButtonCount + m_maxRows - 1) / m_maxRows : 1;
        wanted.width = button.width * columns;
    } else {
        wanted.height = button.height - (HasFlag(qzTOOLBAR_FLAT) ? kFlatSaving : 0);
        // Padding counts only when a number of rows is set. Buttons 22 high with a divider and no
        // flat look give (22 + 4 + 2) * 2 = 56 for two rows, but just 22 when m_maxRows is 0.
        const int padding = kRowPadding + (HasFlag(qzTOOLBAR_NO_DIVIDER) ? 0 : kDividerHeight);
        if (m_maxRows)
            wanted.height = (wanted.height + padding) * m_maxRows;
    }
    // SetSize brings another WM_SIZE back here; the comparison ends that once the bar has the
    // wanted size.
    if (wanted != given)
        SetSize(wanted);
    return true;
}

bool qzToolBar::HandlePaint(QZWPARAM wParam, QZLPARAM lParam) {
    RECT update = {};
    // The update rectangle has to be read before the native bar paints, because painting empties
    // it. A bar without controls has no placeholders to cover and is painted in the usual way.
    if (!m_tools.FirstThat([](const qzToolBarToolBase* tool) { return tool->IsControl(); }) ||
        !::GetUpdateRect(m_hWnd, &update, FALSE))
        return false;

    const qz::WindowWatch self(this);
    qzWindow::MSWWindowProc(WM_PAINT, wParam, lParam);
    if (!self)
        return true;

    // WM_PAINT has been dealt with by now, so this draws through a client DC, clipped to the
    // rectangle noted before.
    qzClientDC dc(this);
    dc.SetBrush(qzBrush(GetBackgroundColour(), qzSOLID));
    dc.SetPen(*qzTRANSPARENT_PEN);
    dc.SetClippingRegion(qz::FromRECT(update));
    PaintOverPlaceholders(dc);
    return true;
}

/// The separators that make room for controls would show their lines above and below them.
void qzToolBar::PaintOverPlaceholders(qzDC& dc) {
    const int count = SendTo<int>(m_hWnd, TB_BUTTONCOUNT);
    for (const qzToolBarToolBase* tool : m_tools) {
        const qzControl* control = tool->GetControl();
        for (int index = 0; control && index < count; ++index) {
            TBBUTTON button = {};
            const qzRect rect = qz::GetButtonRect(m_hWnd, index);
            // Only a separator that meets the control's rectangle is covered, so the ones that
            // divide groups of tools keep their lines.
            if (SendTo(m_hWnd, TB_GETBUTTON, index, &button) && button.fsStyle == TBSTYLE_SEP &&
                rect.Intersects(control->GetRect())) {
                dc.DrawRectangle(rect);
                // Without qzCLIP_CHILDREN that may have covered the control too.
                ::RedrawWindow(control->GetHWND(), nullptr, nullptr,
                               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            }
        }
    }
}

QZLRESULT qzToolBar::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    const qz::WindowWatch self(this);
    bool consumed = false;
    switch (message) {
    case WM_SIZE: consumed = HandleSize(wParam, lParam); break;
    case WM_PAINT: consumed = HandlePaint(wParam, lParam); break;
    case WM_MOUSEMOVE: HandleMouseMove(wParam, lParam); break;
    }
    // After a handler has destroyed the bar, the base class must not be called on it. Mouse moves
    // are never consumed, so the native bar still gets them.
    return consumed || !self ? 0 : qzWindow::MSWWindowProc(message, wParam, lParam);
}

QZLRESULT qzToolBar::MSWDefWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    // The native bar passes the commands of its controls on to its parent, which would make their
    // events a second time.
    const auto sender = reinterpret_cast<HWND>(lParam);
    // For WM_COMMAND, lParam is the window of the sending control. A command whose sender neither
    // lookup knows goes on to the native bar.
    if (message == WM_COMMAND && (qzFindWinFromHandle(sender) || qz::FindOwnerOfPart(sender)))
        return 0;
    return qzWindow::MSWDefWindowProc(message, wParam, lParam);
}
