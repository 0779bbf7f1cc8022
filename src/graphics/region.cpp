#include <qz/graphics/region.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"

namespace {

struct qzRegionRefData : qzGDIRefData {
    explicit qzRegionRefData(HRGN region) : handle(region) {}
    qz::UniqueRegion handle;
};

HRGN CreateEmptyRegion() {
    return ::CreateRectRgn(0, 0, 0, 0);
}

bool CombineInto(HRGN target, HRGN other, qzRegionOp op) {
    switch (op) {
    case qzRGN_AND: return ::CombineRgn(target, target, other, RGN_AND) != ERROR;
    case qzRGN_COPY: return ::CombineRgn(target, other, nullptr, RGN_COPY) != ERROR;
    case qzRGN_DIFF: return ::CombineRgn(target, target, other, RGN_DIFF) != ERROR;
    case qzRGN_OR: return ::CombineRgn(target, target, other, RGN_OR) != ERROR;
    case qzRGN_XOR: return ::CombineRgn(target, target, other, RGN_XOR) != ERROR;
    }
    return true;
}

} // namespace

QZ_DYNAMIC_CLASS(qzRegion, qzGDIObject)
QZ_DYNAMIC_CLASS(qzRegionIterator, qzObject)

qzRegion::qzRegion(QZHRGN handle) {
    SetRefData(new qzRegionRefData(handle));
}

qzRegion::qzRegion(int x, int y, int width, int height)
    : qzRegion(::CreateRectRgn(x, y, x + width, y + height)) {}

qzRegion::qzRegion(const qzRect& rect) : qzRegion(rect.x, rect.y, rect.width, rect.height) {}

qzRegion::qzRegion(const qzPoint& topLeft, const qzPoint& bottomRight)
    : qzRegion(::CreateRectRgn(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y)) {}

qzRegion::qzRegion(size_t count, const qzPoint* points, int fillStyle)
    : qzRegion(::CreatePolygonRgn(qz::ToPOINTs(points), static_cast<int>(count),
                                  fillStyle == qzODDEVEN_RULE ? ALTERNATE : WINDING)) {}

qzObjectRefData* qzRegion::CreateRefData() const {
    return new qzRegionRefData(nullptr);
}

qzObjectRefData* qzRegion::CloneRefData(const qzObjectRefData* data) const {
    auto* copy = new qzRegionRefData(CreateEmptyRegion());
    CombineInto(copy->handle, static_cast<const qzRegionRefData*>(data)->handle, qzRGN_COPY);
    return copy;
}

QZHRGN qzRegion::GetHRGN() const {
    const auto* data = static_cast<const qzRegionRefData*>(GetRefData());
    return data ? data->handle.Get() : nullptr;
}

bool qzRegion::Offset(int dx, int dy) {
    if (!GetHRGN())
        return false;
    if (dx == 0 && dy == 0)
        return true;
    AllocExclusive();
    return ::OffsetRgn(GetHRGN(), dx, dy) != ERROR;
}

bool qzRegion::Combine(const qzRegion& other, qzRegionOp op) {
    if (!GetHRGN()) {
        const bool takesOther = op == qzRGN_COPY || op == qzRGN_OR || op == qzRGN_XOR;
        if (takesOther)
            Ref(other);
        return takesOther;
    }
    AllocExclusive();
    if (!other.GetHRGN())
        return CombineInto(GetHRGN(), qz::UniqueRegion(CreateEmptyRegion()), op);
    return CombineInto(GetHRGN(), other.GetHRGN(), op);
}

qzRect qzRegion::GetBox() const {
    RECT box = {};
    if (GetHRGN())
        ::GetRgnBox(GetHRGN(), &box);
    return qz::FromRECT(box);
}

void qzRegion::GetBox(int& x, int& y, int& width, int& height) const {
    const qzRect box = GetBox();
    qz::Store(&x, &y, box.GetPosition());
    qz::Store(&width, &height, box.GetSize());
}

bool qzRegion::Empty() const {
    return GetBox().GetSize() == qzSize(0, 0);
}

qzRegionContain qzRegion::Contains(int x, int y) const {
    return GetHRGN() && ::PtInRegion(GetHRGN(), x, y) ? qzInRegion : qzOutRegion;
}

qzRegionContain qzRegion::Contains(int x, int y, int width, int height) const {
    const RECT rect = qz::ToRECT({x, y, width, height});
    return GetHRGN() && ::RectInRegion(GetHRGN(), &rect) ? qzInRegion : qzOutRegion;
}

void qzRegionIterator::Reset(const qzRegion& region) {
    m_current = 0;
    m_rects.clear();
    if (region.Empty())
        return;

    const DWORD size = ::GetRegionData(region.GetHRGN(), 0, nullptr);
    std::vector<BYTE> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (size == 0 || !::GetRegionData(region.GetHRGN(), size, data))
        return;
    const auto* rects = reinterpret_cast<const RECT*>(data->Buffer);
    m_rects.reserve(data->rdh.nCount);
    for (DWORD i = 0; i < data->rdh.nCount; ++i)
        m_rects.push_back(qz::FromRECT(rects[i]));
}

qzRegionIterator& qzRegionIterator::operator++() {
    if (*this)
        ++m_current;
    return *this;
}

qzRegionIterator qzRegionIterator::operator++(int) {
    qzRegionIterator before = *this;
    ++*this;
    return before;
}
