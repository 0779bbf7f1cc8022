// The bridge from the sizers up to the group box.
#include <qz/windowing/sizer.h>

#include <qz/controls/static_box.h>

#include "core/scoped_value.h"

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
    m_staticBox->SetSize(m_position.x, m_position.y, m_size.width, m_size.height, qzSIZE_AUTO);

    const int top = m_staticBox->GetCharHeight();
    const qz::ScopedValue position(m_position, qzPoint(m_position.x + kFrame, m_position.y + top));
    const qz::ScopedValue size(m_size,
                               qzSize(m_size.width - 2 * kFrame, m_size.height - top - kFrame));
    qzBoxSizer::RecalcSizes();
}
