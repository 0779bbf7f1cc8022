#include <qz/windowing/sizer.h>

#include <qz/windowing/window.h>

#include "windowing/sizer_placement.h"

#include <algorithm>
#include <utility>

namespace {

qz::ItemSnapshot* innermostSnapshot = nullptr;

} // namespace

qz::ItemSnapshot::ItemSnapshot(const qzSizer& sizer)
    : m_outer(std::exchange(innermostSnapshot, this)) {
    m_items.reserve(sizer.GetChildren().GetCount());
    for (qzSizerItem* item : sizer.GetChildren())
        m_items.push_back(item);
}

qz::ItemSnapshot::~ItemSnapshot() {
    innermostSnapshot = m_outer;
}

void qz::ItemSnapshot::Forget(const qzSizerItem* item) {
    for (ItemSnapshot* snapshot = innermostSnapshot; snapshot; snapshot = snapshot->m_outer)
        for (qzSizerItem*& entry : snapshot->m_items)
            if (entry == item)
                entry = nullptr;
}

QZ_ABSTRACT_CLASS(qzSizerItem, qzObject)

qzSizerItem::qzSizerItem(int width, int height, int option, int flag, int border,
                         qzObject* userData)
    : m_size(width, height), m_minSize(width, height), m_option(option), m_border(border),
      m_flag(flag), m_userData(userData) {
    SetRatio(m_minSize);
}

qzSizerItem::qzSizerItem(qzWindow* window, int option, int flag, int border, qzObject* userData)
    : m_window(window), m_option(option), m_border(border), m_flag(flag), m_userData(userData) {
    if (window)
        m_minSize = window->GetSize();
    SetRatio(m_minSize);
}

qzSizerItem::qzSizerItem(qzSizer* sizer, int option, int flag, int border, qzObject* userData)
    : m_sizer(sizer), m_option(option), m_border(border), m_flag(flag), m_userData(userData) {}

qzSizerItem::~qzSizerItem() {
    qz::ItemSnapshot::Forget(this);
    delete m_userData;
    delete m_sizer;
}

void qzSizerItem::DeleteWindows() {
    if (m_sizer) {
        m_sizer->DeleteWindows();
    } else if (qzWindow* window = std::exchange(m_window, nullptr)) {
        window->SetContainingSizer(nullptr);
        window->Destroy();
    }
}

void qzSizerItem::SetRatio(const qzSize& shape) {
    m_ratio = (shape.width && shape.height) ? static_cast<float>(shape.width) / shape.height : 1;
}

qzSize qzSizerItem::WithBorders(const qzSize& size) const {
    return {size.width + BorderAt(qzSF_LEFT_BORDER) + BorderAt(qzSF_RIGHT_BORDER),
            size.height + BorderAt(qzSF_TOP_BORDER) + BorderAt(qzSF_BOTTOM_BORDER)};
}

qzSize qzSizerItem::GetSize() const {
    if (m_sizer)
        return WithBorders(m_sizer->GetSize());
    return WithBorders(m_window ? m_window->GetSize() : m_size);
}

qzSize qzSizerItem::CalcMin() {
    if (m_sizer) {
        const qzSize minimum = m_sizer->GetMinSize();
        if ((m_flag & qzSF_SHAPED) && m_ratio == 0)
            SetRatio(minimum);
        return WithBorders(minimum);
    }

    if (m_window && (m_flag & qzSF_ADJUST_MINSIZE)) {
        const qzSize best = m_window->GetBestSize();
        m_minSize = qzSize(std::max(best.width, m_window->GetMinWidth()),
                           std::max(best.height, m_window->GetMinHeight()));
    }
    return WithBorders(m_minSize);
}

void qzSizerItem::ShrinkToRatio(qzPoint& position, qzSize& size) const {
    const int width = static_cast<int>(size.height * m_ratio);
    if (width < size.width) {
        position.x += qz::AlignX(m_flag, size.width - width);
        size.width = width;
    } else if (width > size.width && m_ratio != 0) {
        const int height = static_cast<int>(size.width / m_ratio);
        position.y += qz::AlignY(m_flag, size.height - height);
        size.height = height;
    }
}

void qzSizerItem::SetDimension(qzPoint position, qzSize size) {
    if (m_flag & qzSF_SHAPED)
        ShrinkToRatio(position, size);

    m_position = position;
    m_size = size - WithBorders(qzSize(0, 0));

    // This comes last: a size handler that destroys the window deletes the item with it.
    const int x = position.x + BorderAt(qzSF_LEFT_BORDER);
    const int y = position.y + BorderAt(qzSF_TOP_BORDER);
    if (m_sizer)
        m_sizer->SetDimension(x, y, m_size.width, m_size.height);
    else if (m_window)
        m_window->SetSize(x, y, m_size.width, m_size.height, qzSIZE_ALLOW_MINUS_ONE);
}
