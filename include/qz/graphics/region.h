/// \file
/// Regions: areas of any shape, for clipping, update areas and shaped windows.
#pragma once

#include <qz/core/geometry.h>
#include <qz/graphics/gdi_object.h>

#include <vector>

class qzBitmap;
class qzColour;

enum qzRegionOp : int { qzRGN_AND, qzRGN_COPY, qzRGN_DIFF, qzRGN_OR, qzRGN_XOR };

enum qzRegionContain { qzOutRegion, qzPartRegion, qzInRegion };

// How the inside of a polygon that crosses itself is found.
constexpr int qzODDEVEN_RULE = 1;
constexpr int qzWINDING_RULE = 2;

class QZ_API qzRegion : public qzGDIObject {
    QZ_CLASS(qzRegion)

public:
    /// An empty region, without data.
    qzRegion() = default;
    /// Takes the handle over.
    explicit qzRegion(QZHRGN handle);
    qzRegion(int x, int y, int width, int height);
    qzRegion(const qzRect& rect);
    /// Unlike qzRect's, this `bottomRight` lies just outside.
    qzRegion(const qzPoint& topLeft, const qzPoint& bottomRight);
    qzRegion(size_t count, const qzPoint* points, int fillStyle = qzODDEVEN_RULE);

    void Clear() { UnRef(); }
    /// False for a region without data.
    bool Offset(int dx, int dy);

    /// An `other` without data counts as empty. When this region has no data, intersecting and
    /// subtracting return false.
    bool Combine(const qzRegion& other, qzRegionOp op);
    bool Combine(const qzRect& rect, qzRegionOp op) { return Combine(qzRegion(rect), op); }
    bool Combine(int x, int y, int width, int height, qzRegionOp op) {
        return Combine(qzRegion(x, y, width, height), op);
    }

    /// Adds the pixels of the bitmap that are not transparent. Transparent are the masked ones or,
    /// without a mask, those from `transparent` up to `tolerance` above it in each component.
    /// False when there is neither a mask nor a valid colour.
    bool Union(const qzBitmap& bitmap, const qzColour& transparent, int tolerance = 0);
    /// White inside the region and black outside, from (0, 0) to the region's far corner.
    qzBitmap ConvertToBitmap() const;

    qzRect GetBox() const;
    void GetBox(int& x, int& y, int& width, int& height) const;
    bool Empty() const;

    qzRegionContain Contains(int x, int y) const;
    qzRegionContain Contains(const qzPoint& point) const { return Contains(point.x, point.y); }
    /// qzInRegion when any part of the rectangle is inside.
    qzRegionContain Contains(int x, int y, int width, int height) const;
    qzRegionContain Contains(const qzRect& rect) const {
        return Contains(rect.x, rect.y, rect.width, rect.height);
    }

    /// Null without data.
    QZHRGN GetHRGN() const;

protected:
    qzObjectRefData* CreateRefData() const override;
    qzObjectRefData* CloneRefData(const qzObjectRefData* data) const override;
};

/// Walks the rectangles of a region: `for (qzRegionIterator it(region); it; ++it)`.
class QZ_API qzRegionIterator : public qzObject {
    QZ_CLASS(qzRegionIterator)

public:
    qzRegionIterator() = default;
    explicit qzRegionIterator(const qzRegion& region) { Reset(region); }

    void Reset(const qzRegion& region);

    /// Whether there is a current rectangle.
    explicit operator bool() const { return m_current < m_rects.size(); }
    qzRegionIterator& operator++();
    qzRegionIterator operator++(int);

    /// All 0 after the last rectangle.
    qzRect GetRect() const { return *this ? m_rects[m_current] : qzRect(); }
    int GetX() const { return GetRect().x; }
    int GetY() const { return GetRect().y; }
    int GetW() const { return GetRect().width; }
    int GetH() const { return GetRect().height; }

private:
    size_t m_current = 0;
    std::vector<qzRect> m_rects;
};
