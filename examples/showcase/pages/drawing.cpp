/*
 * Paints twelve small exhibits of the drawing functions in rows of four. The kExhibits table pairs
 * a caption with a function, and Gallery::OnPaint walks through it, moving the device origin to
 * the next box and setting the pen and brush before each call. An exhibit can therefore draw from
 * (0, 0) and leave its own pen and brush behind. The clipping region, logical function and user
 * scale are not reset by the loop, so a function that changes one of them must put it back.
 */
#include "page.h"

#include <qz/graphics/buffered_dc.h>
#include <qz/graphics/effects.h>
#include <qz/graphics/metafile.h>

#include <memory>

namespace {

using namespace showcase;

// Every exhibit draws in a box of this size, with its origin at the top left corner.
constexpr qzSize kExhibit(180, 110);
constexpr int kColumns = 4;

const qzColour kInk(32, 52, 84);
const qzColour kSky(150, 200, 240);
const qzColour kSun(250, 200, 90);
const qzColour kCoral(232, 106, 88);

// The five tips are listed so that each edge skips a tip. The outline crosses itself and encloses
// a pentagon in the middle, which is what lets DrawFillRules show a difference. The star measures
// 80 by 76.
const qzPoint kStar[] = {{40, 0}, {64, 76}, {0, 28}, {80, 28}, {16, 76}};

void DrawShapes(qzDC& dc) {
    dc.DrawRectangle(0, 5, 50, 40);
    dc.DrawRoundedRectangle(62, 5, 56, 40, -0.3);
    dc.DrawEllipse(130, 5, 50, 40);
    dc.SetBrush(kSun);
    // The two ends, (46, 68) and (46, 92), both lie 21 across and 12 up or down from the centre
    // (25, 80), so they share a radius of about 24.
    dc.DrawArc(46, 68, 46, 92, 25, 80);
    dc.DrawEllipticArc(62, 60, 56, 44, 0, 270);
    dc.DrawCheckMark(138, 62, 36, 36);
}

void DrawDashes(qzDC& dc) {
    // Static, so that the array outlives the pens that are given it; the count passed to SetDashes
    // must match its length.
    static const qzDash morse[] = {1, 2, 1, 2, 5, 3};
    int y = 8;
    for (const int style : {qzSOLID, qzDOT, qzLONG_DASH, qzDOT_DASH, qzUSER_DASH}) {
        for (const int width : {1, 3}) {
            qzPen pen(width == 1 ? kInk : kCoral, width, style);
            pen.SetDashes(6, morse);
            pen.SetCap(qzCAP_BUTT);
            dc.SetPen(pen);
            // The thin line lies at y and the thick one 6 lower. With a step of 22 the five styles
            // start at 8, 30, 52, 74 and 96, so the last line, at 102, still fits the box.
            dc.DrawLine(0, y + 3 * (width - 1), kExhibit.width, y + 3 * (width - 1));
        }
        y += 22;
    }
}

void DrawJoins(qzDC& dc) {
    const qzPoint peak[] = {{8, 90}, {28, 30}, {48, 90}};
    const int joins[] = {qzJOIN_ROUND, qzJOIN_MITER, qzJOIN_BEVEL};
    const int caps[] = {qzCAP_ROUND, qzCAP_PROJECTING, qzCAP_BUTT};
    for (int i = 0; i < 3; ++i) {
        qzPen pen(kSky, 14);
        pen.SetJoin(joins[i]);
        pen.SetCap(caps[i]);
        // The broad stroke goes first and a thin one over it, which shows the true path inside the
        // join and the caps.
        for (const qzPen& stroke : {pen, qzPen(kInk)}) {
            dc.SetPen(stroke);
            dc.DrawLines(3, peak, 62 * i, 0);
        }
    }
}

void DrawHatches(qzDC& dc) {
    for (int i = 0; i < 6; ++i) {
        // Counts on six hatch styles with consecutive values, beginning with qzBDIAGONAL_HATCH.
        dc.SetBrush(qzBrush(kCoral, qzBDIAGONAL_HATCH + i));
        // Three to a row: i = 4 gives column 1 and row 1, hence (63, 59). The last column ends at
        // 126 + 54 = 180, the full width.
        dc.DrawRectangle(i % 3 * 63, 5 + i / 3 * 54, 54, 46);
    }
}

void DrawFillRules(qzDC& dc) {
    dc.SetBrush(kSun);
    // The odd-even rule leaves the pentagon in the middle of the star empty; the winding rule,
    // used for the second star, fills it.
    dc.DrawPolygon(5, kStar, 2, 16, qzODDEVEN_RULE);
    dc.DrawPolygon(5, kStar, 98, 16, qzWINDING_RULE);
}

void DrawSpline(qzDC& dc) {
    const qzPoint controls[] = {{4, 95}, {30, 8}, {80, 102}, {125, 8}, {176, 70}};
    dc.SetPen(qzPen(*qzLIGHT_GREY, 1, qzDOT));
    dc.DrawLines(5, controls);
    dc.SetPen(qzPen(kCoral, 3));
    dc.DrawSpline(5, controls);
    dc.SetPen(kInk);
    for (const qzPoint& point : controls)
        dc.DrawEllipse(point.x - 3, point.y - 3, 7, 7);
}

void DrawClipped(qzDC& dc) {
    qzRegion region(5, kStar, qzWINDING_RULE);
    region.Offset(20, 14);
    // The exclusive or keeps what lies in just one of the star and the rectangle, so their overlap
    // is cut out.
    region.Combine(60, 30, 110, 50, qzRGN_XOR);
    // The region is built from the corner of the box, but clipping wants device coordinates.
    // Without this shift it would stay at the corner of the window while the lines are drawn in
    // the box.
    region.Offset(dc.LogicalToDeviceX(0), dc.LogicalToDeviceY(0));
    dc.SetClippingRegion(region);
    for (int x = 0; x < kExhibit.width; ++x) {
        // x runs from 0 to 179, so red reaches 239, green falls to 91 and blue to 51, all within
        // the range of a colour.
        dc.SetPen(qzColour(60 + x, 150 - x / 3, 230 - x));
        dc.DrawLine(x, 0, x, kExhibit.height);
    }
    dc.DestroyClippingRegion();
}

void DrawInverted(qzDC& dc) {
    dc.SetPen(*qzTRANSPARENT_PEN);
    // On the white background each disc turns into the complement of its brush, red giving cyan.
    // Where two discs overlap the third primary is left, and where all three meet, black.
    dc.SetLogicalFunction(qzXOR);
    dc.SetBrush(*qzRED_BRUSH);
    dc.DrawEllipse(38, 2, 68, 68);
    dc.SetBrush(*qzGREEN_BRUSH);
    dc.DrawEllipse(74, 2, 68, 68);
    dc.SetBrush(*qzBLUE_BRUSH);
    dc.DrawEllipse(56, 36, 68, 68);
    dc.SetLogicalFunction(qzCOPY);
}

void DrawScaled(qzDC& dc) {
    for (const double scale : {1.3, 0.8, 0.4}) {
        dc.SetUserScale(scale, scale);
        // The offset is scaled along with the star, so a distance in pixels is first turned into
        // logical units. At scale 0.4 the star is to start 144 pixels in, which is 360 units. The
        // largest is drawn first, as the next one overlaps it.
        dc.DrawPolygon(5, kStar, dc.DeviceToLogicalXRel(static_cast<int>((1.3 - scale) * 160)), 4);
    }
    dc.SetUserScale(1, 1);
}

void DrawRecording(qzDC& dc) {
    qzEnhMetaFileDC recorder("", 100, 100);
    recorder.SetPen(qzPen(kInk, 3));
    recorder.SetBrush(kSun);
    recorder.DrawEllipse(4, 4, 92, 92);
    recorder.SetBrush(kInk);
    recorder.DrawEllipse(32, 32, 8, 12);
    recorder.DrawEllipse(60, 32, 8, 12);
    // Close hands over the finished recording, which may be null; then nothing is played. The
    // three places differ in proportion, so the same face appears whole, flattened and small.
    recorder.DrawSpline(26, 58, 50, 88, 74, 58);
    if (const std::unique_ptr<qzEnhMetaFile> face{recorder.Close()})
        for (const qzRect& place : {qzRect(0, 8, 96, 96), {104, 8, 76, 44}, {120, 60, 44, 44}})
            face->Play(&dc, &place);
}

void DrawTiles(qzDC& dc) {
    const qzBitmap tile(22, 24);
    {
        // The block ends the life of the memory DC, so the bitmap is no longer selected in it when
        // it is used as a tile.
        qzMemoryDC painter;
        painter.SelectObject(tile);
        painter.SetBackground(kSky);
        painter.Clear();
        painter.SetPen(*qzWHITE_PEN);
        painter.DrawEllipse(6, 7, 10, 10);
    }
    const qzEffects effects;
    // The area holds exactly 8 by 4 tiles of 22 by 24, and leaves 2 pixels on each side for the
    // edge drawn next.
    effects.TileBitmap({2, 7, 176, 96}, dc, tile);
    effects.DrawSunkenEdge(dc, {0, 5, 180, 100});
}

void DrawLabels(qzDC& dc) {
    const qzRect box(0, 5, kExhibit.width, 100);
    dc.DrawRectangle(box);
    const qzRect inside = qzRect(box).Deflate(4);
    dc.DrawLabel("Top left", inside, qzALIGN_LEFT | qzALIGN_TOP, 0);
    // The last argument is a character index that counts the line break: 11 is the c of "centred",
    // and 7 below is the r of "right".
    dc.DrawLabel("Two lines,\ncentred", inside, qzALIGN_CENTRE, 11);
    dc.DrawLabel("Bottom right", inside, qzALIGN_RIGHT | qzALIGN_BOTTOM, 7);
}

constexpr struct {
    const char* caption;
    void (*draw)(qzDC& dc);
} kExhibits[] = {
    {"Shapes", DrawShapes},
    {"Dashes", DrawDashes},
    {"Joins and caps", DrawJoins},
    {"Hatches", DrawHatches},
    {"Fill rules", DrawFillRules},
    {"A spline", DrawSpline},
    {"Clipping", DrawClipped},
    {"Logical functions", DrawInverted},
    {"User scale", DrawScaled},
    {"A metafile, played", DrawRecording},
    {"Tiles in a sunken edge", DrawTiles},
    {"Labels", DrawLabels},
};

class Gallery : public qzWindow {
    QZ_HAS_EVENT_TABLE

public:
    explicit Gallery(qzWindow* parent) : qzWindow(parent, qzID_ANY) {}

private:
    // The buffer covers the whole window; erasing first would only flicker.
    void OnErase(qzEraseEvent&) {}

    void OnPaint(qzPaintEvent&) {
        qzBufferedPaintDC dc(this);
        dc.SetBackground(*qzWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(GetFont());
        dc.SetTextForeground(kInk);

        const int caption = dc.GetCharHeight() + kGap / 2;
        const qzSize cell = kExhibit + qzSize(2 * kMargin, caption + kMargin + kGap);
        int index = 0;
        for (const auto& exhibit : kExhibits) {
            // The origin is the corner of the box, below the caption, which is why the caption is
            // drawn at a negative y. Index 5 falls in column 1 of row 1.
            dc.SetDeviceOrigin(kMargin + index % kColumns * cell.width,
                               kMargin + index / kColumns * cell.height + caption);
            dc.DrawText(exhibit.caption, 0, -caption);
            dc.SetPen(kInk);
            dc.SetBrush(kSky);
            exhibit.draw(dc);
            ++index;
        }
        dc.SetDeviceOrigin(0, 0);
    }
};

QZ_EVENT_TABLE(Gallery, qzWindow, qzOn(qzEVT_PAINT, &Gallery::OnPaint),
               qzOn(qzEVT_ERASE_BACKGROUND, &Gallery::OnErase))

const Page kPage("Drawing", "Pens, brushes, regions and metafiles, painted through a buffer.",
                 [](qzWindow* parent) -> qzWindow* { return new Gallery(parent); });

} // namespace
