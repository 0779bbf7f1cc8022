#pragma once

#include <qz/core/geometry.h>

#include <vector>

namespace qz {

/// The polyline that stands for the quadratic B-spline of at least two control points.
std::vector<qzPoint> FlattenSpline(const std::vector<qzPoint>& controls);

} // namespace qz
