#include <qz/controls/status_bar.h>

#include "controls/common_controls.h"
#include "windowing/window_watch.h"

#include <qz/core/conversion.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/windowing/system_settings.h>

using qz::SendTo;

QZ_DYNAMIC_CLASS(qzStatusBar, qzWindow)

namespace {

/// What SB_GETBORDERS fills.
struct Borders {
    int x = 0;
    int y = 0;
    int gap = 0;
};

Borders GetBorders(HWND bar) {
    Borders borders;
    SendTo(bar, SB_GETBORDERS, 0, &borders);
    return borders;
}

/// The native bar takes the field number of its messages from one byte.
constexpr int kNativeFields = 256;

} // namespace

qzStatusBarBase::qzStatusBarBase() = default;

qzStatusBarBase::~qzStatusBarBase() = default;

bool qzStatusBarBase::AcceptsFocus() const {
    return false;
}

bool qzStatusBarBase::CountsForParentBestSize() const {
    return false;
}

void qzStatusBarBase::ResizeFields(int count) {
    if (count > m_fieldCount)
        m_stacks.Add(qzArrayString(), count - m_fieldCount);
    else
        m_stacks.RemoveAt(count, m_fieldCount - count);
    m_fieldCount = count;
    FreeWidths();
}

void qzStatusBarBase::SetFieldsCount(int count, const int* widths) {
    if (count <= 0)
        return;

    const bool changed = count != m_fieldCount;
    if (changed)
        ResizeFields(count);
    if (widths)
        SetStatusWidths(count, widths);
    else if (changed)
        Refresh();
}

void qzStatusBarBase::SetStatusWidths(int count, const int widths[]) {
    if (!widths || count < m_fieldCount)
        return;

    m_widths.Empty();
    for (int field = 0; field < m_fieldCount; ++field)
        m_widths.Add(widths[field]);
    Refresh();
}

qzArrayInt qzStatusBarBase::CalculateAbsWidths(qzCoord total) const {
    qzArrayInt pixels;
    if (m_widths.IsEmpty()) {
        if (m_fieldCount > 0)
            pixels.Add(total / m_fieldCount, m_fieldCount);
        return pixels;
    }

    qzInt64 room = total;
    qzInt64 weights = 0;
    for (const int width : m_widths)
        (width >= 0 ? room : weights) -= width;
    const qzInt64 unit = weights > 0 && room > 0 ? room / weights : 0;
    for (const int width : m_widths)
        pixels.Add(width >= 0 ? width : static_cast<int>(-unit * width));
    return pixels;
}

void qzStatusBarBase::PushStatusText(const qzString& text, int field) {
    if (!IsValidField(field))
        return;
    m_stacks[field].Add(GetStatusText(field));
    SetStatusText(text, field);
}

void qzStatusBarBase::PopStatusText(int field) {
    if (!IsValidField(field) || m_stacks[field].IsEmpty())
        return;

    qzArrayString& stack = m_stacks[field];
    const qzString text = stack.Last();
    stack.RemoveAt(stack.GetCount() - 1);
    SetStatusText(text, field);
}

qzStatusBar::qzStatusBar() {
    m_windowId = 0;
}

qzStatusBar::qzStatusBar(qzWindow* parent, qzWindowID id, long style, const qzString& name) {
    Create(parent, id, style, name);
}

bool qzStatusBar::Create(qzWindow* parent, qzWindowID id, long style, const qzString& name) {
    if (!parent ||
        !CreateBase(parent, id, qzDefaultPosition, qzDefaultSize, style, qzDefaultValidator, name))
        return false;
    parent->AddChild(this);

    const LONG msStyle = WS_CHILD | WS_VISIBLE | qz::ClipSiblingsStyle(style) |
                         (style & qzSTATUS_SIZE_GRIP ? SBARS_SIZEGRIP : CCS_TOP);
    m_hWnd = ::CreateStatusWindowA(msStyle, "", parent->GetHWND(), GetId());
    if (!m_hWnd) {
        qzLogSysError("%s", qzTranslate("Failed to create a status bar."));
        return false;
    }

    SetFieldsCount(1);
    SubclassWin(m_hWnd);
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_MENU_BAR));
    return true;
}

void qzStatusBar::SetFieldsCount(int count, const int* widths) {
    qzStatusBarBase::SetFieldsCount(count, widths);
    // A field that the native bar gives up comes back empty.
    const size_t kept = GetFieldsCount();
    if (m_texts.GetCount() > kept)
        m_texts.RemoveAt(kept, m_texts.GetCount() - kept);
    SetFieldsWidth();
}

void qzStatusBar::SetStatusWidths(int count, const int widths[]) {
    qzStatusBarBase::SetStatusWidths(count, widths);
    SetFieldsWidth();
}

void qzStatusBar::SetFieldsWidth() {
    const int count = GetFieldsCount();
    if (count == 0)
        return;

    const int gap = GetBorders(m_hWnd).gap;
    qzArrayInt edges;
    int edge = 0;
    for (const int width : CalculateAbsWidths(GetClientSize().width - (count - 1) * gap)) {
        edge += width + gap;
        edges.Add(edge);
    }
    SendTo(m_hWnd, SB_SETPARTS, edges.GetCount(), edges.begin());
}

bool qzStatusBar::IsNativeField(int field) const {
    return IsValidField(field) && field < kNativeFields;
}

void qzStatusBar::SetStatusText(const qzString& text, int field) {
    // The bar's window keeps the copy, as it does for the texts that other code gives it.
    if (IsNativeField(field))
        SendTo(m_hWnd, SB_SETTEXTA, field, text.c_str());
}

void qzStatusBar::KeepText(QZWPARAM wParam, const qzString& text) {
    const int field = LOBYTE(LOWORD(wParam));
    if (!IsValidField(field) || (field == SB_SIMPLEID && SendTo<bool>(m_hWnd, SB_ISSIMPLE)))
        return;
    if (m_texts.GetCount() <= static_cast<size_t>(field))
        m_texts.Add(qzString(), field + 1 - m_texts.GetCount());
    m_texts[field] = text;
}

QZLRESULT qzStatusBar::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    if (message != SB_SETTEXTA && message != SB_SETTEXTW)
        return qzStatusBarBase::MSWWindowProc(message, wParam, lParam);

    // An owner-drawn field holds the owner's data.
    qzString text;
    if (lParam && !(wParam & SBT_OWNERDRAW))
        text = message == SB_SETTEXTA
                   ? qzString(reinterpret_cast<const char*>(lParam))
                   : qzString(reinterpret_cast<const wchar_t*>(lParam), qzConvLocal);
    const qz::WindowWatch self(this);
    const QZLRESULT result = qzStatusBarBase::MSWWindowProc(message, wParam, lParam);
    if (self && result)
        KeepText(wParam, text);
    return result;
}

qzString qzStatusBar::GetStatusText(int field) const {
    return IsNativeField(field) && static_cast<size_t>(field) < m_texts.GetCount() ? m_texts[field]
                                                                                   : qzString();
}

int qzStatusBar::GetBorderX() const {
    return GetBorders(m_hWnd).x;
}

int qzStatusBar::GetBorderY() const {
    return GetBorders(m_hWnd).y;
}

void qzStatusBar::SetMinHeight(int height) {
    SendTo(m_hWnd, SB_SETMINHEIGHT, height + 2 * GetBorderY());
    SendTo(m_hWnd, WM_SIZE, SIZE_RESTORED);
}

bool qzStatusBar::GetFieldRect(int field, qzRect& rect) const {
    if (!IsNativeField(field))
        return false;

    RECT edges = {};
    SendTo(m_hWnd, SB_GETRECT, field, &edges);
    rect = qz::FromRECT(edges);
    return true;
}

void qzStatusBar::DoMoveWindow(int x, int y, int width, int height) {
    const qz::WindowWatch self(this);
    SendTo(m_hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(x, y));
    if (!self)
        return;

    // Left to itself, the bar would answer the move by jumping back to the edge of its parent.
    const HWND bar = m_hWnd;
    ::SetWindowLongA(bar, GWL_STYLE, ::GetWindowLongA(bar, GWL_STYLE) | CCS_NORESIZE);
    qzWindow::DoMoveWindow(x, y, width, height);
    if (!self)
        return;
    ::SetWindowLongA(bar, GWL_STYLE, ::GetWindowLongA(bar, GWL_STYLE) & ~CCS_NORESIZE);

    SetFieldsWidth();
    if (!GetChildren().IsEmpty()) {
        qzSizeEvent event(GetClientSize(), GetId());
        SendOwnEvent(event);
    }
}
