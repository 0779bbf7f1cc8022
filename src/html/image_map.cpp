/*
 * Finds the link under a point of a picture with an image map. The map cell is found by its name,
 * and the area cells after it in the list are tried in order, so where areas overlap the earliest
 * wins. Coordinates are scaled when an area is made, so points must come in the same scaled
 * pixels.
 */
#include "html/image_map.h"

#include "html/lengths.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

/// Whether an edge crosses the ray that goes from the point toward larger x.
bool CrossesRay(const qzPoint& from, const qzPoint& to, int x, int y) {
    // An end level with the point counts as lying at larger y, so a corner where the outline
    // passes through the ray is counted once. Level edges never count, which also keeps the
    // divisor below from being 0.
    if ((from.y >= y) == (to.y >= y))
        return false;
    if ((from.x >= x) == (to.x >= x))
        return from.x >= x;
    return from.x - (qzInt64{from.y} - y) * (to.x - from.x) / (to.y - from.y) >= x;
}

} // namespace

qzHtmlLinkInfo* qzHtmlImageMapCell::GetLink(int x, int y) const {
    return qzHtmlImageMapAreaCell::FindLink(m_next, x, y);
}

const qzHtmlCell* qzHtmlImageMapCell::Find(int condition, const void* param) const {
    const bool isWanted =
        condition == qzHTML_COND_ISIMAGEMAP && *static_cast<const qzString*>(param) == m_name;
    return isWanted ? this : nullptr;
}

qzHtmlImageMapAreaCell::qzHtmlImageMapAreaCell(Shape shape, const qzString& coordinates,
                                               double pixelScale)
    : m_shape(shape) {
    for (const char* piece = coordinates.c_str(); piece;) {
        // A piece without a number gives 0 and keeps its place: "10,,30" is read as 10, 0, 30.
        m_coordinates.push_back(qz::ScaleLength(std::strtol(piece, nullptr, 10), pixelScale));
        const char* const comma = std::strchr(piece, ',');
        piece = comma ? comma + 1 : nullptr;
    }
}

qzHtmlLinkInfo* qzHtmlImageMapAreaCell::GetLink(int x, int y) const {
    return FindLink(this, x, y);
}

// Other cells in the map are not asked: one of them might be the picture that is asking.
qzHtmlLinkInfo* qzHtmlImageMapAreaCell::FindLink(const qzHtmlCell* first, int x, int y) {
    for (const qzHtmlCell* cell = first; cell; cell = cell->GetNext()) {
        const auto* area = dynamic_cast<const qzHtmlImageMapAreaCell*>(cell);
        // The qualified call is needed: the area's own GetLink() would come back here without end.
        if (area && area->Contains(x, y))
            return area->qzHtmlCell::GetLink(x, y);
    }
    return nullptr;
}

bool qzHtmlImageMapAreaCell::Contains(int x, int y) const {
    const CoordArray& c = m_coordinates;
    switch (m_shape) {
    case Shape::Rectangle: return c.size() >= 4 && c[0] <= x && x <= c[2] && c[1] <= y && y <= c[3];
    case Shape::Circle:
        // The rim is outside: with radius 10, a point 6 across and 8 down from the centre is not
        // in the circle.
        return c.size() >= 3 && std::hypot(x - double(c[0]), y - double(c[1])) < c[2];
    case Shape::Polygon: return c.size() >= 6 && PolygonContains(x, y);
    }
    return false;
}

bool qzHtmlImageMapAreaCell::PolygonContains(int x, int y) const {
    const auto vertex = [this](std::size_t index) {
        return qzPoint(m_coordinates[2 * index], m_coordinates[2 * index + 1]);
    };
    const std::size_t count = m_coordinates.size() / 2;
    bool inside = false;
    // The first edge runs from the last corner to the first and closes the outline. An odd number
    // of crossings means inside.
    for (std::size_t to = 0, from = count - 1; to < count; from = to++)
        inside ^= CrossesRay(vertex(from), vertex(to), x, y);
    return inside;
}
