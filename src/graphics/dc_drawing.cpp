// Shapes and text. The native context carries the mapping, so coordinates go to it as they are.
#include <qz/graphics/dc.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"
#include "graphics/scoped_colours.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kCrossHairReach = 1000;

double ToRadians(double degrees) {
    return degrees * kPi / 180;
}

/// While a shape is filled through a stipple's mask, lets the mask take the text colours.
class qzColourChanger {
public:
    explicit qzColourChanger(const qzDC& dc) {
        if (dc.GetBrush().GetStyle() != qzSTIPPLE_MASK_OPAQUE)
            return;
        // Windows paints the 1 bits, which are the mask's opaque ones, in the background colour.
        m_colours.emplace(dc.GetHDC(), dc.GetTextBackground(), dc.GetTextForeground());
        m_mode.emplace(dc.GetHDC(), dc.GetBackgroundMode() != qzTRANSPARENT);
    }

private:
    std::optional<qz::ScopedColours> m_colours;
    std::optional<qz::ScopedBackgroundMode> m_mode;
};

void AddToBounds(qzDC& dc, qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2) {
    dc.CalcBoundingBox(x1, y1);
    dc.CalcBoundingBox(x2, y2);
}

/// Calls `draw` with the points moved by `offset`, and adds those to the bounding box.
template <typename Draw>
void DrawMoved(qzDC& dc, int count, const qzPoint* points, const qzPoint& offset, Draw draw) {
    if (count <= 0)
        return;
    std::vector<qzPoint> moved;
    if (offset != qzPoint()) {
        moved.assign(points, points + count);
        for (qzPoint& point : moved)
            point += offset;
        points = moved.data();
    }
    for (int i = 0; i < count; ++i)
        dc.CalcBoundingBox(points[i].x, points[i].y);
    draw(dc.GetHDC(), qz::ToPOINTs(points), count);
}

/// Windows takes an angle as any point on its ray; a far one gives it more exactly.
qzPoint PointOnRay(const qzRect& ellipse, double degrees, int signY) {
    constexpr double kFar = 100;
    const double angle = ToRadians(degrees);
    return {ellipse.x + ellipse.width / 2 +
                qz::Truncate(kFar * std::abs(ellipse.width) * std::cos(angle)),
            ellipse.y + ellipse.height / 2 -
                qz::Truncate(kFar * std::abs(ellipse.height) * signY * std::sin(angle))};
}

qz::UniqueFont CreateRotatedFont(const qzFont& font, double degrees) {
    LOGFONTA logFont = {};
    if (!::GetObjectA(font.GetHFONT(), sizeof logFont, &logFont))
        return {};
    logFont.lfEscapement = logFont.lfOrientation = qz::Truncate(degrees * 10);
    return qz::UniqueFont(::CreateFontIndirectA(&logFont));
}

} // namespace

bool qzDC::DoFloodFill(qzCoord x, qzCoord y, const qzColour& colour, int style) {
    CalcBoundingBox(x, y);
    return ::ExtFloodFill(m_hDC, x, y, colour.GetPixel(),
                          style == qzFLOOD_SURFACE ? FLOODFILLSURFACE : FLOODFILLBORDER);
}

bool qzDC::DoGetPixel(qzCoord x, qzCoord y, qzColour* colour) const {
    const COLORREF pixel = ::GetPixel(m_hDC, x, y);
    if (!colour || pixel == CLR_INVALID)
        return false;
    *colour = qzColour::FromRGB(pixel);
    return true;
}

void qzDC::DoDrawPoint(qzCoord x, qzCoord y) {
    ::SetPixel(m_hDC, x, y, m_pen.Ok() ? m_pen.GetColour().GetPixel() : RGB(255, 255, 255));
    CalcBoundingBox(x, y);
}

void qzDC::DoDrawLine(qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2) {
    ::MoveToEx(m_hDC, x1, y1, nullptr);
    ::LineTo(m_hDC, x2, y2);
    AddToBounds(*this, x1, y1, x2, y2);
}

void qzDC::DoCrossHair(qzCoord x, qzCoord y) {
    qzDC::DoDrawLine(x - kCrossHairReach, y, x + kCrossHairReach, y);
    qzDC::DoDrawLine(x, y - kCrossHairReach, x, y + kCrossHairReach);
}

void qzDC::DoDrawArc(qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2, qzCoord xc, qzCoord yc) {
    const double dx = xc - x1;
    const double dy = yc - y1;
    const int r = qz::Truncate(std::sqrt(dx * dx + dy * dy));
    if (x1 == x2 && y1 == y2) {
        DoDrawEllipse(xc - r, yc - r, 2 * r, 2 * r);
        return;
    }
    const qzColourChanger colours(*this);
    if (m_brush.Ok() && m_brush.GetStyle() != qzTRANSPARENT)
        ::Pie(m_hDC, xc - r, yc - r, xc + r + 1, yc + r + 1, x1, y1, x2, y2);
    else
        ::Arc(m_hDC, xc - r, yc - r, xc + r, yc + r, x1, y1, x2, y2);
    AddToBounds(*this, xc - r, yc - r, xc + r, yc + r);
}

void qzDC::DoDrawCheckMark(qzCoord x, qzCoord y, qzCoord width, qzCoord height) {
    RECT box = qz::ToRECT({x, y, width, height});
    ::DrawFrameControl(m_hDC, &box, DFC_MENU, DFCS_MENUCHECK);
    AddToBounds(*this, x, y, x + width, y + height);
}

void qzDC::DoDrawEllipticArc(qzCoord x, qzCoord y, qzCoord width, qzCoord height, double start,
                             double end) {
    const qzColourChanger colours(*this);
    const qzPoint from = PointOnRay({x, y, width, height}, start, m_sign.y);
    const qzPoint to = PointOnRay({x, y, width, height}, end, m_sign.y);
    {
        // The sector is filled without its radii, and so comes out a unit smaller than the arc.
        const qz::ScopedSelect noOutline(m_hDC, ::GetStockObject(NULL_PEN));
        const int shift = m_sign.y > 0 ? 0 : -1;
        ::Pie(m_hDC, x, y + shift, x + width + 1, y + height + 1 + shift, from.x, from.y + shift,
              to.x, to.y + shift);
    }
    ::Arc(m_hDC, x, y, x + width, y + height, from.x, from.y, to.x, to.y);
    AddToBounds(*this, x, y, x + width, y + height);
}

void qzDC::DoDrawRectangle(qzCoord x, qzCoord y, qzCoord width, qzCoord height) {
    const qzColourChanger colours(*this);
    RECT box = qz::ToRECT({x, y, width, height});
    const bool outlined = m_pen.GetStyle() != qzTRANSPARENT;
    if (!outlined && m_logicalFunction == qzCOPY) {
        ::FillRect(m_hDC, &box, m_brush.GetHBRUSH());
    } else {
        // Without an outline Windows draws a rectangle one unit smaller.
        box.right += !outlined;
        box.bottom += !outlined;
        ::Rectangle(m_hDC, x, y, box.right, box.bottom);
    }
    AddToBounds(*this, x, y, box.right, box.bottom);
}

void qzDC::DoDrawRoundedRectangle(qzCoord x, qzCoord y, qzCoord width, qzCoord height,
                                  double radius) {
    const qzColourChanger colours(*this);
    if (radius < 0)
        radius = -radius * std::min(width, height);
    const int diameter = qz::Truncate(2 * radius);
    const int extra = m_pen.GetStyle() == qzTRANSPARENT ? 1 : 0;
    ::RoundRect(m_hDC, x, y, x + width + extra, y + height + extra, diameter, diameter);
    AddToBounds(*this, x, y, x + width + extra, y + height + extra);
}

void qzDC::DoDrawEllipse(qzCoord x, qzCoord y, qzCoord width, qzCoord height) {
    const qzColourChanger colours(*this);
    ::Ellipse(m_hDC, x, y, x + width, y + height);
    AddToBounds(*this, x, y, x + width, y + height);
}

void qzDC::DoDrawLines(int count, const qzPoint points[], qzCoord xoffset, qzCoord yoffset) {
    DrawMoved(*this, count, points, {xoffset, yoffset}, ::Polyline);
}

void qzDC::DoDrawPolygon(int count, const qzPoint points[], qzCoord xoffset, qzCoord yoffset,
                         int fillStyle) {
    const qzColourChanger colours(*this);
    const int oldMode = ::SetPolyFillMode(m_hDC, fillStyle == qzODDEVEN_RULE ? ALTERNATE : WINDING);
    DrawMoved(*this, count, points, {xoffset, yoffset}, ::Polygon);
    ::SetPolyFillMode(m_hDC, oldMode);
}

void qzDC::DrawAnyText(const qzString& text, qzCoord x, qzCoord y, const qzRect* clip) {
    if (m_textForeground.Ok())
        ::SetTextColor(m_hDC, m_textForeground.GetPixel());
    const bool opaque = m_backgroundMode != qzTRANSPARENT;
    const qz::ScopedColours background(m_hDC, qzNullColour,
                                       opaque ? m_textBackground : qzNullColour);
    const qz::ScopedBackgroundMode mode(m_hDC, opaque);
    const RECT box = clip ? qz::ToRECT(*clip) : RECT{};
    ::ExtTextOutA(m_hDC, x, y, clip ? ETO_CLIPPED : 0, clip ? &box : nullptr, text.c_str(),
                  static_cast<UINT>(text.Length()), nullptr);
}

void qzDC::DrawClippedText(const qzString& text, qzCoord x, qzCoord y, const qzRect& clip) {
    const qzRealPoint unscaled(1, 1);
    const bool scaled = m_logicalScale != unscaled || m_userScale != unscaled ||
                        m_systemScale != unscaled || m_sign != qzPoint(1, 1);
    if (!scaled) {
        DrawAnyText(text, x, y, &clip);
    } else {
        // Windows would round a scaled rectangle otherwise than a clipping region is rounded.
        const qz::UniqueRegion saved(::CreateRectRgn(0, 0, 0, 0));
        const bool hadRegion = ::GetClipRgn(m_hDC, saved) == 1;
        const bool clipping = m_clipping;
        const qzRect box = m_clipBox;
        SetClippingRegion(clip);
        DrawAnyText(text, x, y);
        ::SelectClipRgn(m_hDC, hadRegion ? static_cast<HRGN>(saved) : nullptr);
        m_clipping = clipping;
        m_clipBox = box;
    }
    const qzSize extent = GetTextExtent(text);
    AddToBounds(*this, x, y, x + extent.width, y + extent.height);
}

void qzDC::DoDrawText(const qzString& text, qzCoord x, qzCoord y) {
    DrawAnyText(text, x, y);
    const qzSize extent = GetTextExtent(text);
    AddToBounds(*this, x, y, x + extent.width, y + extent.height);
}

void qzDC::DoDrawRotatedText(const qzString& text, qzCoord x, qzCoord y, double angle) {
    if (angle == 0 && m_font.Ok()) {
        DoDrawText(text, x, y);
        return;
    }

    // The font with which a context starts is a bitmap font, which cannot be turned.
    const qzFont& font = m_font.Ok() || !qzSWISS_FONT ? m_font : *qzSWISS_FONT;
    if (const qz::UniqueFont rotated = CreateRotatedFont(font, angle)) {
        const qz::ScopedSelect selected(m_hDC, rotated);
        DrawAnyText(text, x, y);
    }

    qzSize extent;
    GetTextExtent(text, &extent.width, &extent.height, nullptr, nullptr, &font);
    const double sine = std::sin(ToRadians(angle));
    const double cosine = std::cos(ToRadians(angle));
    const qzPoint along(qz::Truncate(extent.width * cosine), qz::Truncate(-extent.width * sine));
    const qzPoint down(qz::Truncate(extent.height * sine), qz::Truncate(extent.height * cosine));
    for (const qzPoint& corner : {qzPoint(), along, down, along + down})
        CalcBoundingBox(x + corner.x, y + corner.y);
}
