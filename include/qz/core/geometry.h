/// \file
/// Points, sizes and rectangles in whole units, and the constants that name sides and alignments.
#pragma once

#include <qz/core/defs.h>

constexpr int qzHORIZONTAL = 0x0004;
constexpr int qzVERTICAL = 0x0008;
constexpr int qzBOTH = qzHORIZONTAL | qzVERTICAL;

constexpr int qzLEFT = 0x0010;
constexpr int qzRIGHT = 0x0020;
constexpr int qzTOP = 0x0040;
constexpr int qzBOTTOM = 0x0080;
constexpr int qzUP = qzTOP;
constexpr int qzDOWN = qzBOTTOM;
constexpr int qzALL = qzLEFT | qzRIGHT | qzTOP | qzBOTTOM;

constexpr int qzALIGN_LEFT = 0;
constexpr int qzALIGN_TOP = 0;
constexpr int qzALIGN_CENTRE_HORIZONTAL = 0x0100;
constexpr int qzALIGN_RIGHT = 0x0200;
constexpr int qzALIGN_BOTTOM = 0x0400;
constexpr int qzALIGN_CENTRE_VERTICAL = 0x0800;
constexpr int qzALIGN_CENTRE = qzALIGN_CENTRE_HORIZONTAL | qzALIGN_CENTRE_VERTICAL;
constexpr int qzALIGN_MASK = qzALIGN_CENTRE | qzALIGN_RIGHT | qzALIGN_BOTTOM;

struct qzSize {
    int width = 0;
    int height = 0;

    constexpr qzSize() = default;
    constexpr qzSize(int w, int h) : width(w), height(h) {}

    constexpr int GetWidth() const { return width; }
    constexpr int GetHeight() const { return height; }
    void SetWidth(int w) { width = w; }
    void SetHeight(int h) { height = h; }
    void Set(int w, int h) { *this = {w, h}; }

    constexpr bool operator==(const qzSize& s) const {
        return width == s.width && height == s.height;
    }
    constexpr bool operator!=(const qzSize& s) const { return !(*this == s); }
    constexpr qzSize operator+(const qzSize& s) const {
        return {width + s.width, height + s.height};
    }
    constexpr qzSize operator-(const qzSize& s) const {
        return {width - s.width, height - s.height};
    }
    qzSize& operator+=(const qzSize& s) { return *this = *this + s; }
    qzSize& operator-=(const qzSize& s) { return *this = *this - s; }
};

struct qzPoint {
    int x = 0;
    int y = 0;

    constexpr qzPoint() = default;
    constexpr qzPoint(int px, int py) : x(px), y(py) {}

    constexpr bool operator==(const qzPoint& p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(const qzPoint& p) const { return !(*this == p); }
    constexpr qzPoint operator+(const qzPoint& p) const { return {x + p.x, y + p.y}; }
    constexpr qzPoint operator-(const qzPoint& p) const { return {x - p.x, y - p.y}; }
    qzPoint& operator+=(const qzPoint& p) { return *this = *this + p; }
    qzPoint& operator-=(const qzPoint& p) { return *this = *this - p; }
};

struct qzRealPoint {
    double x = 0;
    double y = 0;

    constexpr qzRealPoint() = default;
    constexpr qzRealPoint(double px, double py) : x(px), y(py) {}

    constexpr bool operator==(const qzRealPoint& p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(const qzRealPoint& p) const { return !(*this == p); }
    constexpr qzRealPoint operator+(const qzRealPoint& p) const { return {x + p.x, y + p.y}; }
    constexpr qzRealPoint operator-(const qzRealPoint& p) const { return {x - p.x, y - p.y}; }
};

/// A rectangle whose right and bottom coordinates are inclusive: the right one is `x + width - 1`.
struct QZ_API qzRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr qzRect() = default;
    constexpr qzRect(int left, int top, int w, int h) : x(left), y(top), width(w), height(h) {}
    constexpr qzRect(const qzPoint& position, const qzSize& size)
        : x(position.x), y(position.y), width(size.width), height(size.height) {}
    /// The smallest rectangle that holds both points, in whichever order they are given.
    qzRect(const qzPoint& topLeft, const qzPoint& bottomRight);

    constexpr int GetX() const { return x; }
    constexpr int GetY() const { return y; }
    constexpr int GetWidth() const { return width; }
    constexpr int GetHeight() const { return height; }
    constexpr int GetLeft() const { return x; }
    constexpr int GetTop() const { return y; }
    constexpr int GetRight() const { return x + width - 1; }
    constexpr int GetBottom() const { return y + height - 1; }
    constexpr qzPoint GetPosition() const { return {x, y}; }
    constexpr qzSize GetSize() const { return {width, height}; }

    void SetX(int left) { x = left; }
    void SetY(int top) { y = top; }
    void SetWidth(int w) { width = w; }
    void SetHeight(int h) { height = h; }
    void SetRight(int right) { width = right - x + 1; }
    void SetBottom(int bottom) { height = bottom - y + 1; }
    void SetPosition(const qzPoint& position) { *this = {position, GetSize()}; }
    void SetSize(const qzSize& size) { *this = {GetPosition(), size}; }

    void Offset(int dx, int dy) { SetPosition({x + dx, y + dy}); }
    void Offset(const qzPoint& by) { Offset(by.x, by.y); }

    /// Moves every side outward. Whatever ends up negative, the position too, becomes 0.
    qzRect& Inflate(int dx, int dy);
    qzRect& Inflate(int d) { return Inflate(d, d); }
    qzRect& Deflate(int dx, int dy) { return Inflate(-dx, -dy); }
    qzRect& Deflate(int d) { return Inflate(-d, -d); }

    bool Inside(int px, int py) const;
    bool Inside(const qzPoint& point) const { return Inside(point.x, point.y); }

    /// Keeps the part that lies in both. When there is none, width and height become 0.
    qzRect& Intersect(const qzRect& other);
    bool Intersects(const qzRect& other) const;

    /// The bounding rectangle of both.
    qzRect operator+(const qzRect& other) const;
    qzRect& operator+=(const qzRect& other) { return *this = *this + other; }

    constexpr bool operator==(const qzRect& r) const {
        return x == r.x && y == r.y && width == r.width && height == r.height;
    }
    constexpr bool operator!=(const qzRect& r) const { return !(*this == r); }
};

/// (-1, -1): lets the window choose its place.
extern QZ_API const qzPoint qzDefaultPosition;
/// (-1, -1): lets the window choose its size.
extern QZ_API const qzSize qzDefaultSize;
