/*
 * Wraps the native up-down control, a pair of arrows that moves a position through a range. A
 * press arrives in two steps: first a notification of the coming change, which becomes an event
 * that handlers can veto, and then a scroll message once the control has dealt with it. The first
 * step leaves word in m_pressMoves whether the position will change, and the second sends its
 * event only if so. Where the common controls are too old for 32-bit messages, sixteen-bit ones
 * are used.
 */
#include <qz/controls/spin_button.h>

#include "controls/common_controls.h"
#include "windowing/window_watch.h"

#include <qz/windowing/app.h>

#include <algorithm>
#include <utility>

QZ_DYNAMIC_CLASS(qzSpinEvent, qzNotifyEvent)
QZ_DYNAMIC_CLASS(qzSpinButton, qzControl)

namespace {

bool HasWideRanges() {
    return qz::HasControls(qz::kControls471);
}

bool HasWidePositions() {
    return qz::HasControls(qz::kControls580);
}

DWORD NativeStyleOf(long style) {
    return WS_CHILD | WS_TABSTOP | UDS_NOTHOUSANDS | UDS_SETBUDDYINT |
           (style & qzSPIN_HORIZONTAL ? UDS_HORZ : 0) |
           (style & qzSPIN_ARROW_KEYS ? UDS_ARROWKEYS : 0) | (style & qzSPIN_WRAP ? UDS_WRAP : 0) |
           qz::ClipSiblingsStyle(style);
}

/// Where a press takes the arrows: they stop at the ends of their range, or go round, coming in
/// from the other end by as much as the step took them past this one.
int PositionAfter(const NMUPDOWN& move, int min, int max, bool wraps) {
    // The sum is taken in sixty-four bits, so a step near the ends of int does not overflow.
    const qzInt64 wanted = qzInt64{move.iPos} + move.iDelta;
    // A range may be given with its ends reversed.
    const qzInt64 low = std::min(min, max);
    const qzInt64 high = std::max(min, max);
    if (wanted >= low && wanted <= high)
        return static_cast<int>(wanted);
    if (!wraps)
        return static_cast<int>(wanted > high ? high : low);
    // For 0 to 10 the span is 11: 9 plus 3 is 12 and comes round to 1, and 0 minus 1 comes round
    // to 10. The span is added because % keeps the sign of a negative number.
    const qzInt64 span = high - low + 1;
    return static_cast<int>(low + ((wanted - low) % span + span) % span);
}

} // namespace

void qzSpinButtonBase::SetRange(int min, int max) {
    m_min = min;
    m_max = max;
}

qzSpinButton::qzSpinButton() = default;

qzSpinButton::qzSpinButton(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                           long style, const qzString& name) {
    Create(parent, id, pos, size, style, name);
}

bool qzSpinButton::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                          long style, const qzString& name) {
    if (!CreateControl(parent, id, pos, size, style, qzDefaultValidator, name))
        return false;
    InheritColours();
    // Only stores the range, as there is no window yet; the creation call below passes it on.
    qzSpinButtonBase::SetRange(0, 100);

    // Named with its class, since a derived control may count more than the arrows in its best
    // size, as qzSpinCtrl does with its text field.
    const qzSize best = qzSpinButton::DoGetBestSize();
    m_hWnd = ::CreateUpDownControl(
        NativeStyleOf(style) | (IsShown() ? WS_VISIBLE : 0), std::max(pos.x, 0), std::max(pos.y, 0),
        size.width < 1 ? best.width : size.width, size.height < 1 ? best.height : size.height,
        parent->GetHWND(), GetId(), qzGetInstance(), nullptr, m_max, m_min, m_min);
    SubclassWin(m_hWnd);
    return m_hWnd != nullptr;
}

void qzSpinButton::AdoptAttributesFromHWND() {
    qzSpinButtonBase::AdoptAttributesFromHWND();
    m_windowStyle |= qz::HasNativeStyle(m_hWnd, UDS_HORZ) ? qzSPIN_HORIZONTAL : qzSPIN_VERTICAL;
    qz::SendTo(m_hWnd, UDM_GETRANGE32, &m_min, &m_max);
}

int qzSpinButton::GetValue() const {
    // The old message returns the position in its low word, and the cast restores its sign: 0xFFFF
    // becomes -1.
    return HasWidePositions() ? qz::SendTo<int>(m_hWnd, UDM_GETPOS32)
                              : static_cast<short>(qz::SendTo<int>(m_hWnd, UDM_GETPOS));
}

void qzSpinButton::SetValue(int value) {
    if (HasWidePositions())
        qz::SendTo(m_hWnd, UDM_SETPOS32, 0, value);
    else
        qz::SendTo(m_hWnd, UDM_SETPOS, 0, MAKELPARAM(value, 0));
}

void qzSpinButton::SetRange(int min, int max) {
    qzSpinButtonBase::SetRange(min, max);
    // The older message takes the upper end in the low word and the lower end in the high word.
    if (HasWideRanges())
        qz::SendTo(m_hWnd, UDM_SETRANGE32, min, max);
    else
        qz::SendTo(m_hWnd, UDM_SETRANGE, 0, MAKELPARAM(max, min));

    // A value that the new range leaves out is brought to its nearer end, so that what the
    // control shows and returns is a value of the range, as the arrows' own position is.
    const int value = GetValue();
    // The ends are put in order first, as clamp requires. With a value of 50, a new range of 0 to
    // 20 gives 20.
    const int within = std::clamp(value, std::min(min, max), std::max(min, max));
    if (m_hWnd && within != value)
        SetValue(within);
}

qzSize qzSpinButton::DoGetBestSize() const {
    if (IsVertical())
        return qzSize(::GetSystemMetrics(SM_CXVSCROLL), 2 * ::GetSystemMetrics(SM_CYVSCROLL));
    return qzSize(2 * ::GetSystemMetrics(SM_CXHSCROLL), ::GetSystemMetrics(SM_CYHSCROLL));
}

bool qzSpinButton::MSWOnScroll(int, QZWORD code, QZWORD, QZHWND control) {
    if (!control || code != SB_THUMBPOSITION)
        return false;
    // Swallows the message after a press that was vetoed or could not move, and sets the flag
    // again so that the next message counts.
    if (!std::exchange(m_pressMoves, true))
        return true;
    // The message has room for only sixteen bits of the position.
    qzSpinEvent event(qzEVT_SCROLL_THUMBTRACK, GetId());
    event.SetPosition(qzSpinButton::GetValue());
    return SendOwnEvent(event);
}

bool qzSpinButton::MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) {
    const auto* move = reinterpret_cast<const NMUPDOWN*>(lParam);
    if (move->hdr.hwndFrom != m_hWnd || move->hdr.code != UDN_DELTAPOS)
        return qzWindow::MSWOnNotify(id, lParam, result);

    qzSpinEvent event(move->iDelta > 0 ? qzEVT_SCROLL_LINEUP : qzEVT_SCROLL_LINEDOWN, GetId());
    const int position = PositionAfter(*move, m_min, m_max, HasFlag(qzSPIN_WRAP));
    event.SetPosition(position);
    const qz::WindowWatch self(this);
    // A nonzero result makes the control drop the change, which is how a handler's veto takes
    // effect.
    const bool processed = SendOwnEvent(event);
    *result = !event.IsAllowed();
    // At 10 in a range of 0 to 10 without wrapping, a step up stays at 10, so the scroll message
    // that follows reports nothing. The flag is a member and is left alone if a handler destroyed
    // the control.
    if (self)
        m_pressMoves = event.IsAllowed() && position != move->iPos;
    return processed;
}
