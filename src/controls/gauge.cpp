#include <qz/controls/gauge.h>

#include "controls/control_support.h"

#include <commctrl.h>

QZ_DYNAMIC_CLASS(qzGauge95, qzControl)

namespace {

constexpr qzSize kDefaultSize(50, 28);

} // namespace

bool qzGaugeBase::Create(qzWindow* parent, qzWindowID id, int range, const qzPoint& pos,
                         const qzSize& size, long style, const qzValidator& validator,
                         const qzString& name) {
    if (!qzControl::Create(parent, id, pos, size, style, validator, name))
        return false;
    SetRange(range);
    SetValue(0);
    return true;
}

qzGauge95::qzGauge95() = default;

qzGauge95::qzGauge95(qzWindow* parent, qzWindowID id, int range, const qzPoint& pos,
                     const qzSize& size, long style, const qzValidator& validator,
                     const qzString& name) {
    Create(parent, id, range, pos, size, style, validator, name);
}

bool qzGauge95::Create(qzWindow* parent, qzWindowID id, int range, const qzPoint& pos,
                       const qzSize& size, long style, const qzValidator& validator,
                       const qzString& name) {
    if (!CreateControl(parent, id, pos, size, style, validator, name))
        return false;

    QZDWORD exStyle = 0;
    const QZDWORD msStyle = MSWGetStyle(style, &exStyle) |
                            (style & qzGA_VERTICAL ? PBS_VERTICAL : 0) |
                            (style & qzGA_SMOOTH ? PBS_SMOOTH : 0);
    if (!MSWCreateAndPlace(PROGRESS_CLASSA, msStyle, exStyle, pos,
                           qz::WithDefaultSize(size, kDefaultSize)))
        return false;

    SetBackgroundColour(parent->GetBackgroundColour());
    SetForegroundColour(parent->GetForegroundColour());
    SetRange(range);
    m_value = 0;
    return true;
}

void qzGauge95::SetRange(int maximum) {
    m_range = maximum;
    qz::SendTo(m_hWnd, PBM_SETRANGE32, 0, maximum);
}

void qzGauge95::SetValue(int value) {
    m_value = value;
    qz::SendTo(m_hWnd, PBM_SETPOS, value);
}

bool qzGauge95::SetBackgroundColour(const qzColour& colour) {
    if (!qzControl::SetBackgroundColour(colour))
        return false;
    qz::SendTo(m_hWnd, PBM_SETBKCOLOR, 0, colour.GetRGB());
    return true;
}

bool qzGauge95::SetForegroundColour(const qzColour& colour) {
    if (!qzControl::SetForegroundColour(colour))
        return false;
    qz::SendTo(m_hWnd, PBM_SETBARCOLOR, 0, colour.GetRGB());
    return true;
}

void qzGauge95::Command(qzCommandEvent&) {}
