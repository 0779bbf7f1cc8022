/*
 * Wraps the native SCROLLBAR control, whose position runs from 0 to the range less the thumb size.
 * Requests from Windows are turned into a target position, limited to that span, written back to
 * the control and then reported as a scroll event. Position and maximum are kept by the native
 * control, while the thumb and page sizes are also held in the object, so both sides must be set
 * together through SetScrollbar.
 */
#include <qz/controls/scroll_bar.h>

#include "controls/control_support.h"

#include <algorithm>

QZ_DYNAMIC_CLASS(qzScrollBar, qzControl)

namespace {

constexpr int kDefaultLength = 140;
constexpr int kDefaultThickness = 14;

SCROLLINFO MakeInfo(UINT mask) {
    SCROLLINFO info = {};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

SCROLLINFO ReadInfo(HWND bar) {
    SCROLLINFO info = MakeInfo(SIF_ALL);
    ::GetScrollInfo(bar, SB_CTL, &info);
    return info;
}

/// Where a scroll request leads, which may be beyond either end.
qzInt64 GetTarget(WORD code, const SCROLLINFO& info, int pageSize, int last) {
    // Sixty-four bits keep a step or page from overflowing near the ends of int.
    const qzInt64 position = info.nPos;
    switch (code) {
    case SB_LINEUP: return position - 1;
    case SB_LINEDOWN: return position + 1;
    case SB_PAGEUP: return position - pageSize;
    case SB_PAGEDOWN: return position + pageSize;
    case SB_THUMBPOSITION:
    // The message itself carries only sixteen bits of the thumb's position; nTrackPos has all of
    // it.
    case SB_THUMBTRACK: return info.nTrackPos;
    case SB_TOP: return 0;
    case SB_BOTTOM: return last;
    default: return position;
    }
}

} // namespace

qzScrollBar::qzScrollBar() = default;

qzScrollBar::qzScrollBar(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                         long style, const qzValidator& validator, const qzString& name) {
    Create(parent, id, pos, size, style, validator, name);
}

bool qzScrollBar::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                         long style, const qzValidator& validator, const qzString& name) {
    style = qz::WithDefaultBorder(style, qzNO_BORDER);
    if (!CreateControl(parent, id, pos, size, style, validator, name))
        return false;
    InheritColours();

    const qzSize standard(style & qzSB_HORIZONTAL ? kDefaultLength : kDefaultThickness,
                          style & qzSB_VERTICAL ? kDefaultLength : kDefaultThickness);
    QZDWORD exStyle = 0;
    const QZDWORD msStyle =
        MSWGetStyle(style, &exStyle) | (style & qzSB_HORIZONTAL ? SBS_HORZ : SBS_VERT);
    if (!MSWCreateAndPlace("SCROLLBAR", msStyle, exStyle, pos, qz::WithDefaultSize(size, standard),
                           "scrollbar"))
        return false;

    m_thumbSize = m_pageSize = m_range = 1;
    ::SetScrollRange(m_hWnd, SB_CTL, 0, 1, FALSE);
    return true;
}

void qzScrollBar::AdoptAttributesFromHWND() {
    qzScrollBarBase::AdoptAttributesFromHWND();
    // SBS_HORZ is zero, so a bar without SBS_VERT is horizontal.
    m_windowStyle |= qz::HasNativeStyle(m_hWnd, SBS_VERT) ? qzSB_VERTICAL : qzSB_HORIZONTAL;
}

void qzScrollBar::SetScrollbar(int position, int thumbSize, int range, int pageSize, bool refresh) {
    m_thumbSize = thumbSize;
    m_pageSize = pageSize;
    m_range = range;

    // Windows stops the thumb one page short of the maximum, plus one.
    SCROLLINFO info = MakeInfo(SIF_POS | SIF_PAGE | SIF_RANGE);
    // For a range of 100 and a thumb of 10 this gives 90 + 9 = 99, and Windows then stops the
    // thumb at 99 - 10 + 1 = 90. A thumb larger than the range leaves 0 as the only position.
    info.nMax = std::max(range - thumbSize, 0) + std::max(thumbSize - 1, 0);
    info.nPage = thumbSize;
    info.nPos = position;
    ::SetScrollInfo(m_hWnd, SB_CTL, &info, refresh);
}

int qzScrollBar::GetThumbPosition() const {
    return ::GetScrollPos(m_hWnd, SB_CTL);
}

void qzScrollBar::SetThumbPosition(int position) {
    SCROLLINFO info = MakeInfo(SIF_POS);
    info.nPos = position;
    ::SetScrollInfo(m_hWnd, SB_CTL, &info, TRUE);
}

void qzScrollBar::Command(qzCommandEvent& event) {
    SetThumbPosition(event.GetInt());
    ProcessCommand(event);
}

bool qzScrollBar::MSWOnScroll(int, QZWORD code, QZWORD, QZHWND) {
    const SCROLLINFO info = ReadInfo(m_hWnd);
    // Undoes the sum in SetScrollbar: 99 - 9 = 90 is the last position.
    const int last = info.nMax - std::max(m_thumbSize - 1, 0);
    const qzInt64 target = GetTarget(code, info, GetPageSize(), last);

    int position = info.nPos;
    // With 90 as the last position, a page of 10 down from 85 aims at 95 and lands on 90. The
    // bound of at least 0 keeps the clamp's limits in order.
    if (target != position) {
        position = static_cast<int>(std::clamp<qzInt64>(target, 0, std::max(last, 0)));
        SetThumbPosition(position);
    } else if (code != SB_THUMBPOSITION && code != SB_ENDSCROLL) {
        // A request that leads nowhere sends no event, except for the two codes that end a
        // movement.
        return false;
    }

    qzScrollEvent event(qz::ScrollEventTypeOf(code), GetId(), position,
                        HasFlag(qzSB_VERTICAL) ? qzVERTICAL : qzHORIZONTAL);
    return SendOwnEvent(event);
}

QZHBRUSH qzScrollBar::OnCtlColor(QZHDC, QZHWND, QZUINT, QZUINT, QZWPARAM, QZLPARAM) {
    return nullptr;
}
