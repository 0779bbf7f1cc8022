/*
 * Does the integer arithmetic of rectangles kept as a top left corner with a width and a height.
 * Inflate() and Intersect() change the rectangle in place and return it, while operator+ builds a
 * new one that spans both.
 */
#include <qz/core/geometry.h>

#include <algorithm>
#include <cstdlib>

const qzPoint qzDefaultPosition(-1, -1);
const qzSize qzDefaultSize(-1, -1);

// Both corners belong to the rectangle, hence the + 1: (2, 3) and (5, 3) give a width of 4 and a
// height of 1.
qzRect::qzRect(const qzPoint& topLeft, const qzPoint& bottomRight)
    : x(std::min(topLeft.x, bottomRight.x)), y(std::min(topLeft.y, bottomRight.y)),
      width(std::abs(bottomRight.x - topLeft.x) + 1),
      height(std::abs(bottomRight.y - topLeft.y) + 1) {}

qzRect& qzRect::Inflate(int dx, int dy) {
    x = std::max(x - dx, 0);
    y = std::max(y - dy, 0);
    width = std::max(width + 2 * dx, 0);
    height = std::max(height + 2 * dy, 0);
    return *this;
}

bool qzRect::Inside(int px, int py) const {
    return px >= x && py >= y && qzInt64{px} - x < width && qzInt64{py} - y < height;
}

qzRect& qzRect::Intersect(const qzRect& other) {
    const qzInt64 right = std::min(qzInt64{x} + width, qzInt64{other.x} + other.width);
    const qzInt64 bottom = std::min(qzInt64{y} + height, qzInt64{other.y} + other.height);
    x = std::max(x, other.x);
    y = std::max(y, other.y);
    const bool overlap = right > x && bottom > y;
    width = overlap ? static_cast<int>(right - x) : 0;
    height = overlap ? static_cast<int>(bottom - y) : 0;
    return *this;
}

bool qzRect::Intersects(const qzRect& other) const {
    // Intersect() zeroes both sides when nothing overlaps, so the copy's width alone answers.
    return qzRect(*this).Intersect(other).width != 0;
}

qzRect qzRect::operator+(const qzRect& other) const {
    const int left = std::min(x, other.x);
    const int top = std::min(y, other.y);
    return {left, top, std::max(x + width, other.x + other.width) - left,
            std::max(y + height, other.y + other.height) - top};
}
