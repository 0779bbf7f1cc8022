/// \file
/// Decorations that can be drawn on any device context.
#pragma once

#include <qz/core/geometry.h>
#include <qz/graphics/colour.h>

class qzBitmap;
class qzDC;

class QZ_API qzEffects : public qzObject {
    QZ_CLASS(qzEffects)

public:
    /// In the desktop's three-dimensional colours.
    qzEffects();
    qzEffects(const qzColour& highlight, const qzColour& lightShadow, const qzColour& face,
              const qzColour& mediumShadow, const qzColour& darkShadow);

    const qzColour& GetHighlightColour() const { return m_highlight; }
    const qzColour& GetLightShadow() const { return m_lightShadow; }
    const qzColour& GetFaceColour() const { return m_face; }
    const qzColour& GetMediumShadow() const { return m_mediumShadow; }
    const qzColour& GetDarkShadow() const { return m_darkShadow; }

    /// Two pixels wide, inside the rectangle, whatever `borderSize` says. Leaves the null pen set.
    void DrawSunkenEdge(qzDC& dc, const qzRect& rect, int borderSize = 1) const;

    /// The last tiles overhang the rectangle. False for a bitmap without pixels. The context keeps
    /// its own palette.
    bool TileBitmap(const qzRect& rect, qzDC& dc, const qzBitmap& bitmap) const;

private:
    qzColour m_highlight;
    qzColour m_lightShadow;
    qzColour m_face;
    qzColour m_mediumShadow;
    qzColour m_darkShadow;
};
