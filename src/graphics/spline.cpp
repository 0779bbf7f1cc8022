#include "graphics/spline.h"

#include <cmath>

namespace {

constexpr double kFlatness = 5;

// Enough for curves millions of units long; longer ones are drawn less finely.
constexpr int kMaxDepth = 19;

struct Segment {
    qzRealPoint start, startControl, endControl, end;
    int depth = 0;
};

qzRealPoint ToReal(const qzPoint& point) {
    return qzRealPoint(point.x, point.y);
}

qzPoint Truncated(const qzRealPoint& point) {
    return {static_cast<int>(point.x), static_cast<int>(point.y)};
}

qzRealPoint Middle(const qzRealPoint& a, const qzRealPoint& b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

bool AreClose(const qzRealPoint& a, const qzRealPoint& b) {
    return std::fabs(a.x - b.x) < kFlatness && std::fabs(a.y - b.y) < kFlatness;
}

/// Appends the points of a segment, short of its end.
void Subdivide(const Segment& whole, std::vector<qzPoint>& polyline) {
    Segment pending[kMaxDepth + 1] = {whole};
    for (int count = 1; count > 0;) {
        const auto [start, startControl, endControl, end, depth] = pending[--count];
        const qzRealPoint middle = Middle(startControl, endControl);
        if (depth == kMaxDepth || (AreClose(start, middle) && AreClose(middle, end))) {
            polyline.push_back(Truncated(start));
            polyline.push_back(Truncated(middle));
            continue;
        }
        pending[count++] = {middle, Middle(middle, endControl), Middle(endControl, end), end,
                            depth + 1};
        pending[count++] = {start, Middle(start, startControl), Middle(startControl, middle),
                            middle, depth + 1};
    }
}

} // namespace

std::vector<qzPoint> qz::FlattenSpline(const std::vector<qzPoint>& controls) {
    std::vector<qzPoint> polyline = {controls.front()};
    qzRealPoint start = Middle(ToReal(controls[0]), ToReal(controls[1]));
    for (size_t i = 2; i < controls.size(); ++i) {
        const qzRealPoint corner = ToReal(controls[i - 1]);
        const qzRealPoint end = Middle(corner, ToReal(controls[i]));
        Subdivide({start, Middle(start, corner), Middle(corner, end), end}, polyline);
        start = end;
    }
    polyline.push_back(Truncated(start));
    polyline.push_back(controls.back());
    return polyline;
}
