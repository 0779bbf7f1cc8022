/// \file
/// Points and rectangles for calculating with, in whole numbers and in doubles.
/// Unlike qzRect's, the right and bottom edges of these rectangles lie just outside them.
#pragma once

#include <qz/core/defs.h>

#include <algorithm>
#include <cmath>

class qzDataInputStream;
class qzDataOutputStream;

/// What the two kinds of point have in common.
template <typename T>
struct qzPoint2D {
    T x = 0;
    T y = 0;

    constexpr qzPoint2D() = default;
    constexpr qzPoint2D(T px, T py) : x(px), y(py) {}

    /// The direction from the origin in degrees, from 0 up to 360; 90 for the origin itself.
    double GetVectorAngle() const {
        if (x == 0)
            return y >= 0 ? 90 : 270;
        if (y == 0)
            return x > 0 ? 0 : 180;
        const double degrees = std::atan2(y, x) * 180 / kPi;
        return degrees < 0 ? std::fmod(degrees + 360, 360) : degrees;
    }

    /// Keeps the distance from the origin. Whole coordinates are truncated toward zero.
    void SetVectorAngle(double degrees) {
        const double length = std::hypot(x, y);
        x = static_cast<T>(length * std::cos(degrees * kPi / 180));
        y = static_cast<T>(length * std::sin(degrees * kPi / 180));
    }

    constexpr bool operator==(const qzPoint2D& p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(const qzPoint2D& p) const { return !(*this == p); }

private:
    static constexpr double kPi = 3.14159265358979323846;
};

/// What the two kinds of rectangle have in common.
template <typename T>
struct qzRect2D {
    T x = 0;
    T y = 0;
    T width = 0;
    T height = 0;

    constexpr qzRect2D() = default;
    constexpr qzRect2D(T left, T top, T w, T h) : x(left), y(top), width(w), height(h) {}

    constexpr T GetRight() const { return x + width; }
    constexpr T GetBottom() const { return y + height; }

    /// Rectangles that only touch do not intersect.
    bool Intersects(const qzRect2D& other) const {
        const qzRect2D common = Overlap(*this, other);
        return common.width > 0 && common.height > 0;
    }

    /// When the two do not intersect, `dest` keeps its position and loses its size.
    static void Intersect(const qzRect2D& a, const qzRect2D& b, qzRect2D* dest) {
        *dest = a.Intersects(b) ? Overlap(a, b) : qzRect2D(dest->x, dest->y, 0, 0);
    }

    static void Union(const qzRect2D& a, const qzRect2D& b, qzRect2D* dest) {
        *dest =
            FromEdges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.GetRight(), b.GetRight()),
                      std::max(a.GetBottom(), b.GetBottom()));
    }

    /// Grows until the point is inside, or on the right or bottom edge.
    void Union(const qzPoint2D<T>& point) { Union(*this, {point.x, point.y, 0, 0}, this); }

    /// Cuts off what lies outside `bounds`. When that is everything, the size ends up negative.
    void ConstrainTo(const qzRect2D& bounds) { *this = Overlap(*this, bounds); }

    constexpr bool operator==(const qzRect2D& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    constexpr bool operator!=(const qzRect2D& r) const { return !(*this == r); }

private:
    static qzRect2D FromEdges(T left, T top, T right, T bottom) {
        return {left, top, right - left, bottom - top};
    }
    static qzRect2D Overlap(const qzRect2D& a, const qzRect2D& b) {
        return FromEdges(std::max(a.x, b.x), std::max(a.y, b.y),
                         std::min(a.GetRight(), b.GetRight()),
                         std::min(a.GetBottom(), b.GetBottom()));
    }
};

using qzPoint2DDouble = qzPoint2D<double>;
using qzRect2DDouble = qzRect2D<double>;

// In a stream the fields stand in their order, 32 bits each.

struct qzPoint2DInt : qzPoint2D<int> {
    using qzPoint2D::qzPoint2D;

    QZ_API void WriteTo(qzDataOutputStream& stream) const;
    QZ_API void ReadFrom(qzDataInputStream& stream);
};

struct qzRect2DInt : qzRect2D<int> {
    using qzRect2D::qzRect2D;

    QZ_API void WriteTo(qzDataOutputStream& stream) const;
    QZ_API void ReadFrom(qzDataInputStream& stream);
};
