/*
 * Supplies what a drawing context can do without calling Windows itself: shapes built from simpler
 * drawing calls, getters, and conversion between logical and device units. Point lists are copied
 * into arrays and passed on to DoDrawLines or DoDrawPolygon, splines after being flattened into a
 * polyline. The conversions read the scales, signs and origins held in the fields, which the
 * native mapping must match.
 */
#include <qz/graphics/dc.h>

#include <qz/graphics/display.h>

#include "graphics/gdi_support.h"
#include "graphics/spline.h"

#include <vector>

namespace {

// The nodes hold plain qzPoint pointers under the type qzObject, hence the cast; a list of real
// objects must not be passed. A null list gives no points.
std::vector<qzPoint> PointsOf(const qzList* list) {
    std::vector<qzPoint> points;
    for (const qzNode* node = list ? list->GetFirst() : nullptr; node; node = node->GetNext())
        points.push_back(*reinterpret_cast<const qzPoint*>(node->GetData()));
    return points;
}

int CountOf(const std::vector<qzPoint>& points) {
    return static_cast<int>(points.size());
}

} // namespace

QZ_ABSTRACT_CLASS(qzDCBase, qzObject)

qzDCBase::qzDCBase()
    : m_isColour(qzColourDisplay()), m_textForeground(0, 0, 0), m_textBackground(255, 255, 255) {
    // The stock brush is reached through a pointer that may be null; the background brush then
    // keeps its default state.
    if (qzTRANSPARENT_BRUSH)
        m_backgroundBrush = *qzTRANSPARENT_BRUSH;
}

qzDCBase::~qzDCBase() = default;

bool qzDCBase::StartDoc(const qzString& /*message*/) {
    return true;
}

void qzDCBase::DrawObject(qzDrawObject* object) {
    if (!object)
        return;
    object->Draw(*this);
    // Two opposite corners are enough to extend the bounding box over the whole object.
    CalcBoundingBox(object->MinX(), object->MinY());
    CalcBoundingBox(object->MaxX(), object->MaxY());
}

void qzDCBase::DrawLines(const qzList* points, qzCoord xoffset, qzCoord yoffset) {
    const std::vector<qzPoint> array = PointsOf(points);
    DoDrawLines(CountOf(array), array.data(), xoffset, yoffset);
}

void qzDCBase::DrawPolygon(const qzList* points, qzCoord xoffset, qzCoord yoffset, int fillStyle) {
    const std::vector<qzPoint> array = PointsOf(points);
    DoDrawPolygon(CountOf(array), array.data(), xoffset, yoffset, fillStyle);
}

void qzDCBase::DrawSpline(int count, const qzPoint points[]) {
    qzList list;
    // The list borrows the addresses of the caller's points, so it must not outlive this call. The
    // const that is cast away here comes back in PointsOf(), which only copies.
    for (int i = 0; i < count; ++i)
        list.Append(reinterpret_cast<qzObject*>(const_cast<qzPoint*>(&points[i])));
    DoDrawSpline(&list);
}

void qzDCBase::DrawSpline(qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2, qzCoord x3, qzCoord y3) {
    const qzPoint points[] = {{x1, y1}, {x2, y2}, {x3, y3}};
    DrawSpline(3, points);
}

void qzDCBase::DoDrawSpline(const qzList* points) {
    const std::vector<qzPoint> controls = PointsOf(points);
    // A curve needs at least two control points; fewer draw nothing.
    if (!Ok() || controls.size() < 2)
        return;
    const std::vector<qzPoint> polyline = qz::FlattenSpline(controls);
    DoDrawLines(CountOf(polyline), polyline.data(), 0, 0);
}

void qzDCBase::DoDrawCheckMark(qzCoord x, qzCoord y, qzCoord width, qzCoord height) {
    if (!Ok())
        return;
    // The stroke grows with the mark, and the pen stays set afterwards. A 20 by 20 mark at (0, 0)
    // gets a width of 41 / 7 = 5 and runs from (0, 10) through (8, 20) to (20, 0).
    SetPen(qzPen(m_textForeground, (width + height + 1) / 7));
    const qzPoint tip(x + 4 * width / 10, y + height);
    DoDrawLine(x, y + height / 2, tip.x, tip.y);
    DoDrawLine(tip.x, tip.y, x + width, y);
    CalcBoundingBox(x, y);
    CalcBoundingBox(x + width, y + height);
}

qzSize qzDCBase::GetSize() const {
    qzSize size;
    DoGetSize(&size.width, &size.height);
    return size;
}

qzSize qzDCBase::GetSizeMM() const {
    qzSize size;
    DoGetSizeMM(&size.width, &size.height);
    return size;
}

void qzDCBase::DoGetClippingBox(qzCoord* x, qzCoord* y, qzCoord* width, qzCoord* height) const {
    // The flag decides, since m_clipBox may still hold the box of a region that has been removed.
    const qzRect box = m_clipping ? m_clipBox : qzRect();
    qz::Store(x, y, box.GetPosition());
    qz::Store(width, height, box.GetSize());
}

void qzDCBase::DoGetClippingRegion(qzCoord* x, qzCoord* y, qzCoord* width, qzCoord* height) const {
    DoGetClippingBox(x, y, width, height);
}

qzRect qzDCBase::GetClippingBox() const {
    qzRect box;
    DoGetClippingBox(&box.x, &box.y, &box.width, &box.height);
    return box;
}

void qzDCBase::GetUserScale(double* x, double* y) const {
    qz::Store(x, y, m_userScale);
}

void qzDCBase::GetLogicalScale(double* x, double* y) const {
    qz::Store(x, y, m_logicalScale);
}

void qzDCBase::SetLogicalScale(double x, double y) {
    // Only stored: the native mapping follows when it is next applied, and SetMapMode() may
    // replace the value first.
    m_logicalScale = {x, y};
}

void qzDCBase::DoGetLogicalOrigin(qzCoord* x, qzCoord* y) const {
    qz::Store(x, y, m_logicalOrigin);
}

qzPoint qzDCBase::GetLogicalOrigin() const {
    qzPoint origin;
    DoGetLogicalOrigin(&origin.x, &origin.y);
    return origin;
}

void qzDCBase::DoGetDeviceOrigin(qzCoord* x, qzCoord* y) const {
    qz::Store(x, y, m_deviceOrigin);
}

qzPoint qzDCBase::GetDeviceOrigin() const {
    qzPoint origin;
    DoGetDeviceOrigin(&origin.x, &origin.y);
    return origin;
}

// Converts a length, so origin and axis direction play no part. The fraction is dropped: 5 units
// at a total scale of 1.5 make 7 pixels, not 7.5.
qzCoord qzDCBase::LogicalToDeviceXRel(qzCoord x) const {
    return qz::Truncate(x * m_logicalScale.x * m_userScale.x * m_systemScale.x);
}

qzCoord qzDCBase::LogicalToDeviceYRel(qzCoord y) const {
    return qz::Truncate(y * m_logicalScale.y * m_userScale.y * m_systemScale.y);
}

// None of the three scales may be 0 here. Since fractions are dropped both ways, a length need not
// survive the round trip: those 7 pixels give 4 units.
qzCoord qzDCBase::DeviceToLogicalXRel(qzCoord x) const {
    return qz::Truncate(x / (m_logicalScale.x * m_userScale.x * m_systemScale.x));
}

qzCoord qzDCBase::DeviceToLogicalYRel(qzCoord y) const {
    return qz::Truncate(y / (m_logicalScale.y * m_userScale.y * m_systemScale.y));
}

// Converts a position: the distance from the logical origin is scaled, given its direction, and
// added to the device origin. With origins of 10 and 100, a scale of 2 and a sign of -1, logical
// 15 becomes 5 * 2 * -1 + 100 = 90.
qzCoord qzDCBase::LogicalToDeviceX(qzCoord x) const {
    return LogicalToDeviceXRel(x - m_logicalOrigin.x) * m_sign.x + m_deviceOrigin.x;
}

qzCoord qzDCBase::LogicalToDeviceY(qzCoord y) const {
    return LogicalToDeviceYRel(y - m_logicalOrigin.y) * m_sign.y + m_deviceOrigin.y;
}

// Undoes LogicalToDeviceX() in reverse order. The sign is 1 or -1, so multiplying by it again
// cancels it: with the same numbers, 90 gives -10 / 2 * -1 + 10 = 15.
qzCoord qzDCBase::DeviceToLogicalX(qzCoord x) const {
    return DeviceToLogicalXRel(x - m_deviceOrigin.x) * m_sign.x + m_logicalOrigin.x;
}

qzCoord qzDCBase::DeviceToLogicalY(qzCoord y) const {
    return DeviceToLogicalYRel(y - m_deviceOrigin.y) * m_sign.y + m_logicalOrigin.y;
}
