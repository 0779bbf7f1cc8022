// A client-side image map is a map cell, followed in its container by a cell for each area.
#pragma once

#include "html/drawing_state.h"

class qzHtmlImageMapCell : public qz::PassiveHtmlCell {
public:
    explicit qzHtmlImageMapCell(const qzString& name) : m_name(name) {}

    /// The link of the first area that holds the point.
    qzHtmlLinkInfo* GetLink(int x, int y) const override;
    const qzHtmlCell* Find(int condition, const void* param) const override;

private:
    qzString m_name;
};

class qzHtmlImageMapAreaCell : public qz::PassiveHtmlCell {
public:
    enum class Shape { Circle, Rectangle, Polygon };

    /// `coordinates` are numbers separated by commas.
    qzHtmlImageMapAreaCell(Shape shape, const qzString& coordinates, double pixelScale);

    /// The link of the first area, from this one on, that holds the point.
    qzHtmlLinkInfo* GetLink(int x, int y) const override;

    static qzHtmlLinkInfo* FindLink(const qzHtmlCell* first, int x, int y);

private:
    using CoordArray = std::vector<int>;

    bool Contains(int x, int y) const;
    bool PolygonContains(int x, int y) const;

    CoordArray m_coordinates;
    Shape m_shape;
};
