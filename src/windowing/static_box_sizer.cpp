// The bridge from the sizers up to the group box.
#include <qz/windowing/sizer.h>

#include <qz/controls/static_box.h>

#include "windowing/window_watch.h"

namespace {

/// The room left for the frame on three sides. At the top it is the height of the caption.
constexpr int kFrame = 5;

} // namespace

QZ_ABSTRACT_CLASS(qzStaticBoxSizer, qzBoxSizer)

qzSize qzStaticBoxSizer::CalcMin() {
    const qzSize inner = qzBoxSizer::CalcMin();
    return {inner.width + 2 * kFrame, inner.height + m_staticBox->GetCharHeight() + kFrame};
}

void qzStaticBoxSizer::RecalcSizes() {
    const qz::WindowWatch box(m_staticBox);
    box->SetSize(m_position.x, m_position.y, m_size.width, m_size.height, qzSIZE_AUTO);
    if (!box)
        return;

    const int top = box->GetCharHeight();
    PlaceItems(m_position + qzPoint(kFrame, top), m_size - qzSize(2 * kFrame, top + kFrame));
}
