#include <qz/controls/static_text.h>

#include <qz/windowing/app.h>
#include <qz/windowing/window_utils.h>

#include "controls/control_support.h"
#include "core/handles.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

DWORD MapAlignment(long style) {
    if (style & qzALIGN_CENTRE)
        return SS_CENTER;
    return (style & qzALIGN_RIGHT) ? SS_RIGHT : SS_LEFT;
}

/// The lines of a label without its mnemonic marks. Of two ampersands, the second is text.
std::vector<qzString> VisibleLines(const qzString& label) {
    std::vector<qzString> lines(1);
    bool droppedAmpersand = false;
    for (const char* next = label.c_str(); *next; ++next) {
        if (*next == '&')
            droppedAmpersand = !droppedAmpersand;
        // Windows breaks lines at either character, and once at the pair of them.
        if (*next == '\r' && next[1] == '\n')
            continue;
        if (*next == '\n' || *next == '\r')
            lines.emplace_back();
        else if (*next != '&' || !droppedAmpersand)
            lines.back() += *next;
    }
    return lines;
}

/// As the native control draws the line: with its tabs expanded to the standard stops.
qzSize MeasureLine(const qzWindow& window, const qzString& line) {
    qzSize size;
    if (line.Find('\t') == qzNOT_FOUND) {
        window.GetTextExtent(line, &size.width, &size.height);
        return size;
    }
    const qz::BorrowedDC dc(window.GetHWND());
    const qz::ScopedSelect selected(dc, window.GetFont().GetHFONT());
    const DWORD extent =
        ::GetTabbedTextExtentA(dc, line.c_str(), static_cast<int>(line.length()), 0, nullptr);
    return qzSize(LOWORD(extent), HIWORD(extent));
}

/// What the border of a window adds to its client area, from its styles, so that it holds even
/// while the window has no size yet.
qzSize FrameSizeOf(HWND hwnd) {
    RECT frame = {};
    ::AdjustWindowRectEx(&frame, ::GetWindowLongA(hwnd, GWL_STYLE), FALSE,
                         ::GetWindowLongA(hwnd, GWL_EXSTYLE));
    return qzSize(frame.right - frame.left, frame.bottom - frame.top);
}

/// Whether a native label's box has room for more than one line of its font: its text wraps there
/// as the dialog resource laid it out, and one line of best size would run out of the box.
bool HoldsSeveralLines(HWND hwnd) {
    const qz::BorrowedDC dc(hwnd);
    const qz::ScopedSelect selected(
        dc, reinterpret_cast<HGDIOBJ>(::SendMessageA(hwnd, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    RECT box = {};
    return ::GetTextMetricsA(dc, &metrics) && ::GetClientRect(hwnd, &box) &&
           box.bottom >= 2 * metrics.tmHeight;
}

} // namespace

QZ_DYNAMIC_CLASS(qzStaticText, qzControl)

bool qzStaticText::Create(qzWindow* parent, qzWindowID id, const qzString& label,
                          const qzPoint& pos, const qzSize& size, long style,
                          const qzString& name) {
    style = qz::WithDefaultBorder(style, qzNO_BORDER);
    if (!CreateControl(parent, id, pos, size, style, qzDefaultValidator, name))
        return false;

    // Colours that the application gave before Create() stay.
    if (!m_hasBgCol)
        SetBackgroundColour(parent->GetBackgroundColour());
    if (!m_hasFgCol)
        SetForegroundColour(parent->GetForegroundColour());

    DWORD exStyle = 0;
    const DWORD nativeStyle = MSWGetStyle(style, &exStyle) | MapAlignment(style);
    m_hWnd = ::CreateWindowExA(exStyle, "STATIC", label.c_str(),
                               IsShown() ? nativeStyle : nativeStyle & ~WS_VISIBLE, 0, 0, 0, 0,
                               parent->GetHWND(), reinterpret_cast<HMENU>(INT_PTR{GetId()}),
                               qzGetInstance(), nullptr);
    if (!m_hWnd)
        return false;

    SubclassWin(m_hWnd);
    // As for every control, a font given before Create() stays.
    qzWindow::SetFont(m_hasFont ? std::exchange(m_font, qzFont()) : parent->GetFont());
    SetSize(qzRect(pos, size));
    return true;
}

qzSize qzStaticText::DoGetBestSize() const {
    qzSize best(0, 0);
    int lineHeight = 0;
    int blankHeight = 0;
    for (const qzString& line : VisibleLines(qzGetWindowText(GetHWND()))) {
        if (!line.IsEmpty()) {
            const qzSize measured = MeasureLine(*this, line);
            lineHeight = measured.height;
            best = qzSize(std::max(best.width, measured.width), best.height + lineHeight);
            continue;
        }

        if (blankHeight == 0)
            blankHeight = lineHeight;
        if (blankHeight == 0)
            GetTextExtent("W", nullptr, &blankHeight);
        best.height += blankHeight;
    }
    // A border inside the text's own size would wrap or cut off its last words.
    return best + FrameSizeOf(GetHWND());
}

void qzStaticText::DoSetSize(int x, int y, int width, int height, int sizeFlags) {
    const qz::WindowWatch self(this);
    qzStaticTextBase::DoSetSize(x, y, width, height, sizeFlags);

    // Text that is aligned or wrapped lands elsewhere when the size changes.
    if (self)
        Refresh();
}

void qzStaticText::AdoptAttributesFromHWND() {
    qzStaticTextBase::AdoptAttributesFromHWND();
    const LONG kind = ::GetWindowLongA(GetHWND(), GWL_STYLE) & SS_TYPEMASK;
    if (kind == SS_CENTER)
        m_windowStyle |= qzALIGN_CENTRE_HORIZONTAL | qzSTATIC_TEXT_FIXED_SIZE;
    else if (kind == SS_RIGHT)
        m_windowStyle |= qzALIGN_RIGHT | qzSTATIC_TEXT_FIXED_SIZE;
    else if (kind == SS_LEFT && HoldsSeveralLines(GetHWND()))
        m_windowStyle |= qzSTATIC_TEXT_FIXED_SIZE;
}

void qzStaticText::FitToLabel() {
    if (!HasFlag(qzSTATIC_TEXT_FIXED_SIZE))
        SetSize(-1, -1, -1, -1, qzSIZE_AUTO);
}

void qzStaticText::SetLabel(const qzString& label) {
    SetTitle(label);
    FitToLabel();
}

bool qzStaticText::SetFont(const qzFont& font) {
    const bool changed = qzStaticTextBase::SetFont(font);
    FitToLabel();
    return changed;
}
