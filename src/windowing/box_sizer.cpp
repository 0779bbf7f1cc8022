#include <qz/windowing/sizer.h>

#include "windowing/sizer_placement.h"

#include <algorithm>
#include <utility>

namespace {

/// Lets one piece of code serve rows and columns.
class Axes {
public:
    explicit Axes(int orientation) : m_horizontal(orientation == qzHORIZONTAL) {}

    int Along(const qzSize& size) const { return m_horizontal ? size.width : size.height; }
    int Across(const qzSize& size) const { return m_horizontal ? size.height : size.width; }
    int Along(const qzPoint& point) const { return m_horizontal ? point.x : point.y; }
    int Across(const qzPoint& point) const { return m_horizontal ? point.y : point.x; }

    template <typename Pair>
    Pair Make(int along, int across) const {
        return m_horizontal ? Pair(along, across) : Pair(across, along);
    }

    /// Unlike in a grid, the far side wins over the centre.
    int AlignAcross(int flags, int slack) const {
        if (flags & (m_horizontal ? qzSF_BOTTOM : qzSF_RIGHT))
            return slack;
        const int centring = qzSF_CENTRE | (m_horizontal ? qzSF_CENTRE_Y : qzSF_CENTRE_X);
        return (flags & centring) ? slack / 2 : 0;
    }

private:
    bool m_horizontal;
};

} // namespace

QZ_ABSTRACT_CLASS(qzBoxSizer, qzSizer)

// Each item is asked once. Asking twice would double the work at every level of nesting.
qzSize qzBoxSizer::CalcMin() {
    if (m_children.GetCount() == 0)
        return {qz::kEmptySizerExtent, qz::kEmptySizerExtent};

    const Axes axes(m_orientation);
    m_stretchable = 0;
    m_fixedLength = 0;
    int share = 1;
    int breadth = 0;
    for (qzSizerItem* item : m_children) {
        if (!item->IsShown())
            continue;

        const qzSize minimum = item->CalcMin();
        breadth = std::max(breadth, axes.Across(minimum));
        if (const int option = item->GetOption()) {
            m_stretchable += option;
            share = std::max(share, (option + axes.Along(minimum) - 1) / option);
        } else {
            m_fixedLength += axes.Along(minimum);
        }
    }
    return axes.Make<qzSize>(m_fixedLength + m_stretchable * share, breadth);
}

void qzBoxSizer::RecalcSizes() {
    PlaceItems(m_position, m_size);
}

void qzBoxSizer::PlaceItems(qzPoint origin, qzSize size) {
    const Axes axes(m_orientation);
    const int room = axes.Along(size) - m_fixedLength;
    const int share = m_stretchable ? room / m_stretchable : 0;
    int remainder = m_stretchable ? room % m_stretchable : 0;

    int next = axes.Along(origin);
    for (qzSizerItem* item : qz::ItemSnapshot(*this)) {
        if (!item || !item->IsShown())
            continue;

        // Working out the minimum walks everything nested in the item, so only do it if it counts.
        const bool fills = item->GetFlag() & qz::kFillingFlags;
        const qzSize minimum = fills && item->GetOption() ? qzSize() : item->CalcMin();
        // Squeezed below its fixed part, the sizer gives what stretches nothing, rather than a
        // negative length that would pull the items after it back over those before it.
        const int length =
            item->GetOption() ? std::max(0, share * item->GetOption() + std::exchange(remainder, 0))
                              : axes.Along(minimum);
        const int breadth = axes.Across(fills ? size : minimum);
        const int offset = axes.AlignAcross(item->GetFlag(), axes.Across(size) - breadth);

        item->SetDimension(axes.Make<qzPoint>(next, axes.Across(origin) + offset),
                           axes.Make<qzSize>(length, breadth));
        next += length;
    }
}
