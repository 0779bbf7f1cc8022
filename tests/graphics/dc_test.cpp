/*
 * Draws through the library's device contexts and checks the result against plain GDI calls,
 * against a second surface drawn another way, or against numbers worked out by hand. A Surface
 * joins a context with its bitmap, so a test can draw, read pixels back, ask for the inked area
 * and reach the native handle. Tools, contexts and metafiles are followed through their raw
 * handles: GetObjectType gives 0 once GDI has freed one, so a handle has to be fetched while its
 * owner still lives. Two small recording contexts catch the primitive calls that splines, point
 * lists and check marks break down into.
 */
#include "support/surface.h"

#include <qz/graphics/effects.h>
#include <qz/graphics/metafile.h>

#include "support/files.h"

#include <climits>
#include <functional>
#include <memory>

namespace {

using namespace qz::test;

// The scene reaches 19 units to the right and down, which is 190 pixels at text mode's unit of 10,
// so it fits.
constexpr int kSide = 200;

/// The same picture through the library and through GDI, in coordinates that are multiples of `u`.
void DrawScene(qzDC& dc, int u) {
    // The points follow the strokes of a pentagram, so its middle is enclosed twice: the odd-even
    // rule leaves that middle empty and the winding rule fills it.
    const qzPoint star[] = {{5 * u, 0}, {8 * u, 9 * u}, {0, 3 * u}, {9 * u, 3 * u}, {u, 9 * u}};
    dc.DrawLine(0, u, 19 * u, 4 * u);
    dc.DrawRectangle(u, u, 4 * u, 3 * u);
    // A negative radius is a fraction of the shorter side: 0.25 * 4u = u, hence the native corner
    // ellipses 2u across.
    dc.DrawRoundedRectangle(6 * u, u, 8 * u, 4 * u, -0.25);
    dc.DrawEllipse(u, 5 * u, 6 * u, 4 * u);
    // Start (17u, 8u), end (14u, 5u) and centre (14u, 8u) make a radius of 3u, so the native box
    // runs from (11u, 5u) to (17u + 1, 11u + 1).
    dc.DrawArc(17 * u, 8 * u, 14 * u, 5 * u, 14 * u, 8 * u);
    dc.DrawPolygon(5, star, 0, 10 * u, qzODDEVEN_RULE);
    dc.DrawPolygon(5, star, 10 * u, 10 * u, qzWINDING_RULE);
    dc.DrawLines(5, star);
    dc.DrawPoint(18 * u, u);
    dc.DrawText("Text", 8 * u, 6 * u);
}

// GDI takes right and bottom edges where the library takes widths and heights, so a rectangle 4u
// wide at u ends at 5u. SetPixel and TextOutA get their colours separately, since neither uses the
// pen, and the raster function does not act on them.
void DrawSceneNatively(HDC dc, int u) {
    const POINT star[] = {{5 * u, 0}, {8 * u, 9 * u}, {0, 3 * u}, {9 * u, 3 * u}, {u, 9 * u}};
    // Moves the points by hand, as the library does with its offset arguments. The fill mode is
    // state of the context and has to be set before the Polygon call that uses it.
    const auto polygon = [&](int x, int mode) {
        std::vector<POINT> moved;
        for (const POINT& point : star)
            moved.push_back({point.x + x, point.y + 10 * u});
        ::SetPolyFillMode(dc, mode);
        ::Polygon(dc, moved.data(), 5);
    };
    ::MoveToEx(dc, 0, u, nullptr);
    ::LineTo(dc, 19 * u, 4 * u);
    ::Rectangle(dc, u, u, 5 * u, 4 * u);
    ::RoundRect(dc, 6 * u, u, 14 * u, 5 * u, 2 * u, 2 * u);
    ::Ellipse(dc, u, 5 * u, 7 * u, 9 * u);
    ::Pie(dc, 11 * u, 5 * u, 17 * u + 1, 11 * u + 1, 17 * u, 8 * u, 14 * u, 5 * u);
    polygon(0, ALTERNATE);
    polygon(10 * u, WINDING);
    ::Polyline(dc, star, 5);
    ::SetPixel(dc, 18 * u, u, kRed);
    ::SetTextColor(dc, kBlack);
    ::TextOutA(dc, 8 * u, 6 * u, "Text", 4);
}

TEST(DC, DrawsAsGdiDoesInEveryModeAndFunction) {
    // Indexed by the library's function number, so the order has to follow its enumerators, from
    // qzCLEAR as R2_BLACK to qzSET as R2_WHITE.
    const int kRops[] = {R2_BLACK,       R2_XORPEN,      R2_NOT,       R2_MERGEPENNOT,
                         R2_MASKPENNOT,  R2_COPYPEN,     R2_MASKPEN,   R2_MASKNOTPEN,
                         R2_NOP,         R2_NOTMERGEPEN, R2_NOTXORPEN, R2_NOTCOPYPEN,
                         R2_MERGENOTPEN, R2_NOTMASKPEN,  R2_MERGEPEN,  R2_WHITE};
    // On a display of 96 dots per inch each unit comes to ten pixels or less: 26 tenths of a
    // millimetre are 2.6 / 25.4 * 96 = 9.8 pixels. Much larger units would push the scene off the
    // surface and leave less to compare.
    const struct {
        int mode;
        double mmPerUnit;
        int unit;
    } kModes[] = {{qzMM_TEXT, 0, 10},
                  {qzMM_LOMETRIC, 0.1, 26},
                  {qzMM_TWIPS, 25.4 / 1440, 150},
                  {qzMM_POINTS, 25.4 / 72, 7},
                  {qzMM_METRIC, 1, 2}};
    for (const auto& [mode, mmPerUnit, unit] : kModes) {
        for (int function = qzCLEAR; function <= qzSET; ++function) {
            Surface ours(kSide, kSide), theirs(kSide, kSide);
            // Twelve of the sixteen functions mix in the pixels already there, so both surfaces
            // need the same starting picture.
            ours.Scramble(1);
            theirs.Scramble(1);

            // A pen of width 0 stays one pixel wide at any scale, like the stock DC_PEN on the
            // native side.
            ours.dc.SetPen(qzPen(*qzRED, 0));
            ours.dc.SetBrush(qzBrush(qzColour(10, 200, 90)));
            ours.dc.SetMapMode(mode);
            ours.dc.SetDeviceOrigin(3, 5);
            ours.dc.SetLogicalOrigin(unit, 0);
            ours.dc.SetLogicalFunction(function);
            DrawScene(ours.dc, unit);

            const HDC native = theirs.Native();
            // Gives the window extent that faces a viewport of 1000 pixels. At 4 pixels per
            // millimetre, units of 0.1 mm need 1000 / 0.4 = 2500; text mode carries 0 and keeps
            // one unit per pixel. The init capture is needed because C++17 lambdas cannot capture
            // a structured binding.
            const auto extent = [&, mmPerUnit = mmPerUnit](int pixels, int mm) {
                const double pixelsPerMM =
                    1.0 * ::GetDeviceCaps(native, pixels) / ::GetDeviceCaps(native, mm);
                return mmPerUnit ? static_cast<int>(1000 / (pixelsPerMM * mmPerUnit)) : 1000;
            };
            ::SelectObject(native, ::GetStockObject(DC_PEN));
            ::SelectObject(native, ::GetStockObject(DC_BRUSH));
            ::SetDCPenColor(native, kRed);
            ::SetDCBrushColor(native, RGB(10, 200, 90));
            ::SetMapMode(native, MM_ANISOTROPIC);
            ::SetViewportExtEx(native, 1000, 1000, nullptr);
            ::SetWindowExtEx(native, extent(HORZRES, HORZSIZE), extent(VERTRES, VERTSIZE), nullptr);
            ::SetViewportOrgEx(native, 3, 5, nullptr);
            ::SetWindowOrgEx(native, unit, 0, nullptr);
            ::SetROP2(native, kRops[function]);
            DrawSceneNatively(native, unit);

            ASSERT_TRUE(ours.Pixels() == theirs.Pixels()) << mode << ", " << function;
        }
    }
}

TEST(DC, ConversionsAgreeWithTheNativeMapping) {
    Surface surface;
    qzDC& dc = surface.dc;
    dc.SetLogicalScale(7, 7);
    dc.SetUserScale(2, 8);
    dc.SetSystemScale(1, 0.5);
    dc.SetLogicalOrigin(10, -3);
    dc.SetDeviceOrigin(4, 40);
    dc.SetAxisOrientation(false, true);
    // Both axes are reversed. The x scale is 2 * 1 = 2, giving 4 - (15 - 10) * 2 = -6; the y scale
    // is 8 * 0.5 = 4, giving 40 - (2 + 3) * 4 = 20. The logical scale of 7 has no part in these
    // numbers.
    POINT point = {15, 2};
    ::LPtoDP(surface.Native(), &point, 1);
    EXPECT_EQ(qzPoint(point.x, point.y), qzPoint(-6, 20));
    EXPECT_EQ(qzPoint(dc.LogicalToDeviceX(15), dc.LogicalToDeviceY(2)), qzPoint(-6, 20));
    EXPECT_EQ(qzPoint(dc.DeviceToLogicalX(-6), dc.DeviceToLogicalY(20)), qzPoint(15, 2));
    // A relative distance ignores origin and axis direction: -3 / 2 = -1.5, which comes back as
    // -1.
    EXPECT_EQ(dc.DeviceToLogicalXRel(-3), -1);

    // With a scale of zero there is nothing to divide by, and the distance saturates instead of
    // trapping.
    dc.SetUserScale(0, 0);
    EXPECT_EQ(dc.DeviceToLogicalXRel(1), INT_MAX);
}

// GDI's own Rectangle leaves out the last row and column when the pen is null, so the library has
// to make up for it. Under qzXOR it may not do so by painting a pixel twice, because the second
// pass would turn it white again.
TEST(DC, RectanglesWithoutOutlineKeepTheirSize) {
    for (const int function : {qzCOPY, qzXOR}) {
        Surface surface;
        surface.dc.SetPen(*qzTRANSPARENT_PEN);
        surface.dc.SetBrush(*qzRED_BRUSH);
        surface.dc.SetLogicalFunction(function);
        surface.dc.DrawRectangle(3, 4, 10, 12);
        EXPECT_EQ(surface.InkedArea(), qzRect(3, 4, 10, 12));
    }
}

TEST(DC, ArcsRunCounterClockwise) {
    Surface quarter, circle;
    quarter.dc.SetBrush(*qzRED_BRUSH);
    // The box has its centre at (30, 20), and 0 to 90 degrees is its upper right quarter. The
    // points checked lie in the upper right, upper left and lower right quarters, so a clockwise
    // sweep would fail.
    quarter.dc.DrawEllipticArc(0, 0, 60, 40, 0, 90);
    EXPECT_EQ(quarter.At(40, 12), kRed);
    EXPECT_EQ(quarter.At(20, 12), kWhite);
    EXPECT_EQ(quarter.At(40, 28), kWhite);

    // Equal start and end points mean a full circle, not an empty arc. The radius is 30 - 20 = 10
    // around (20, 20), so the box starts at 10 and is 20 wide.
    circle.dc.DrawArc(30, 20, 30, 20, 20, 20);
    EXPECT_EQ(circle.InkedArea(), qzRect(10, 10, 20, 20));
    EXPECT_EQ(BoundsOf(circle.dc), qzRect(10, 10, 20, 20));
}

TEST(DC, FloodsAndReadsPixels) {
    Surface surface;
    surface.dc.DrawRectangle(5, 5, 10, 10);
    surface.dc.SetBrush(*qzRED_BRUSH);
    // A border flood runs until it meets the given colour, here the black outline; a surface flood
    // spreads over the given colour only. The second one therefore stops outside the rectangle,
    // and (13, 13) is still red below.
    EXPECT_TRUE(surface.dc.FloodFill(8, 8, *qzBLACK, qzFLOOD_BORDER));
    surface.dc.SetBrush(*qzBLUE_BRUSH);
    EXPECT_TRUE(surface.dc.FloodFill(0, 0, *qzWHITE, qzFLOOD_SURFACE));
    EXPECT_EQ(surface.At(30, 30), kBlue);

    qzColour colour;
    EXPECT_TRUE(surface.dc.GetPixel(13, 13, &colour));
    EXPECT_EQ(colour, *qzRED);
    // A point off the surface fails and leaves the caller's colour as it was.
    EXPECT_FALSE(surface.dc.GetPixel(500, 0, &colour));
    EXPECT_EQ(colour, *qzRED);
}

TEST(DC, ClearsTheWholeSurfaceUnderAnyMapping) {
    Surface surface;
    surface.dc.SetUserScale(2, 2);
    // Under this mapping logical (0, 0) lies off the surface at pixel (-20, -10), so a Clear that
    // began at the logical origin with the unscaled size would miss part of it.
    surface.dc.SetDeviceOrigin(-20, -10);
    surface.dc.SetBackground(*qzBLUE_BRUSH);
    surface.dc.Clear();
    EXPECT_TRUE(surface.Pixels() == Surface(64, 48, kBlue).Pixels());
    // The mapping is still in force after Clear: 15 * 2 - 20 = 10 and 10 * 2 - 10 = 10.
    surface.dc.DrawPoint(15, 10);
    EXPECT_EQ(surface.At(10, 10), kBlack);
}

TEST(DC, ClippingNarrowsUntilItIsDestroyed) {
    Surface surface;
    surface.dc.SetDeviceOrigin(5, 0);
    surface.dc.SetClippingRegion(0, 0, 20, 20);
    // The rectangle is logical and covers pixels 5 to 25 by 0 to 20, while the region is taken in
    // device pixels, 15 to 55 by 10 to 50. They share 15 to 25 by 10 to 20, and GetClippingBox
    // reports that in logical units, with x less by 5.
    surface.dc.SetClippingRegion(qzRegion(15, 10, 40, 40));
    EXPECT_EQ(surface.dc.GetClippingBox(), qzRect(10, 10, 10, 10));
    surface.dc.SetBackground(*qzRED_BRUSH);
    surface.dc.Clear();
    EXPECT_EQ(surface.InkedArea(), qzRect(15, 10, 10, 10));

    surface.dc.DestroyClippingRegion();
    // An empty box stands for no clipping at all, as the full Clear after it shows.
    EXPECT_EQ(surface.dc.GetClippingBox(), qzRect());
    surface.dc.Clear();
    EXPECT_EQ(surface.InkedArea(), qzRect(0, 0, 64, 48));

    // Axes that run the other way give the same box.
    surface.dc.SetAxisOrientation(false, true);
    // Logical (0, 0) now falls on the last pixel of the 64 by 48 surface, so positive coordinates
    // stay on it: x = 4 lands on 59 and x = 12 on 51.
    surface.dc.SetDeviceOrigin(63, 47);
    surface.dc.SetClippingRegion(4, 6, 8, 5);
    EXPECT_EQ(surface.dc.GetClippingBox(), qzRect(4, 6, 8, 5));
}

TEST(DC, NullToolsPutTheOldOnesBack) {
    // Declared before the wrapper, so the context that owns the handle is destroyed after it.
    const qzMemoryDC owner;
    const HDC native = owner.GetHDC();
    const auto selected = [&] {
        return std::vector{
            ::GetCurrentObject(native, OBJ_PEN), ::GetCurrentObject(native, OBJ_BRUSH),
            ::GetCurrentObject(native, OBJ_FONT), ::GetCurrentObject(native, OBJ_PAL)};
    };
    const auto original = selected();
    const unsigned char level = 9;
    qzDCTemp dc(native);
    // Each size makes tools with attributes of their own, so a later call has to replace the GDI
    // objects of the one before. The tools are temporaries, which leaves the context to keep them
    // alive.
    const auto setTools = [&](int size) {
        dc.SetPen(qzPen(*qzRED, size));
        dc.SetBrush(qzBrush(qzColour(size, 0, 0)));
        dc.SetFont(qzFont(size, qzROMAN, qzNORMAL, qzNORMAL));
        dc.SetPalette(qzPalette(1, &level, &level, &level));
    };
    setTools(10);
    const auto first = selected();
    EXPECT_EQ(first,
              (std::vector<HGDIOBJ>{dc.GetPen().GetResourceHandle(), dc.GetBrush().GetHBRUSH(),
                                    dc.GetFont().GetHFONT(), dc.GetPalette().GetHPALETTE()}));
    // GDI will not properly delete an object that is still selected, so the new tool has to go in
    // before the old one is freed. Type 0 shows that this happened for all four.
    setTools(11);
    for (const HGDIOBJ replaced : first)
        EXPECT_EQ(::GetObjectType(replaced), 0u);

    dc.SetPen(qzNullPen);
    dc.SetBrush(qzNullBrush);
    dc.SetFont(qzNullFont);
    dc.SetPalette(qzNullPalette);
    EXPECT_EQ(selected(), original);
    EXPECT_FALSE(dc.GetPalette().Ok());

    // SelectOldObjects puts back all four at once, without a null tool for each.
    setTools(12);
    dc.SelectOldObjects(native);
    EXPECT_EQ(selected(), original);
}

TEST(DC, AContextOfSomeoneElseGetsItsToolsBack) {
    const qzMemoryDC owner;
    const HDC native = owner.GetHDC();
    const HGDIOBJ pen = ::GetCurrentObject(native, OBJ_PEN);
    const HGDIOBJ brush = ::GetCurrentObject(native, OBJ_BRUSH);
    const HGDIOBJ font = ::GetCurrentObject(native, OBJ_FONT);
    HGDIOBJ ours = nullptr;
    {
        qzDCTemp dc(native);
        dc.SetPen(qzPen(*qzRED, 3));
        dc.SetBrush(qzBrush(qzColour(1, 2, 3)));
        dc.SetFont(qzFont(13, qzROMAN, qzNORMAL, qzNORMAL));
        // Only the raw handle leaves the block; a copy of the pen could keep the GDI object alive
        // and spoil the last check.
        ours = dc.GetPen().GetResourceHandle();
        // Without this the checks after the block would also pass if the pen had never been
        // selected.
        ASSERT_EQ(::GetCurrentObject(native, OBJ_PEN), ours);
    }
    EXPECT_EQ(::GetCurrentObject(native, OBJ_PEN), pen);
    EXPECT_EQ(::GetCurrentObject(native, OBJ_BRUSH), brush);
    EXPECT_EQ(::GetCurrentObject(native, OBJ_FONT), font);
    EXPECT_EQ(::GetObjectType(ours), 0u); // freed, not kept alive by the owner's context
}

// Cells of a grid clip each of their texts; the quick way must leave the same pixels and bounds.
TEST(DC, ClippedTextDrawsAsTextInAClippingRegion) {
    // State given to both contexts before the text. With "moved", the clip's corner (9, 5) lands
    // on pixel (9 - 2 + 7, 5 + 4 + 3) = (14, 12); with "clipped already", the clip's rows 5 to 19
    // shrink to 12 to 19.
    struct Mapping {
        const char* name;
        std::function<void(qzDC&)> apply;
    };
    const Mapping mappings[] = {
        {"plain", [](qzDC&) {}},
        {"moved",
         [](qzDC& dc) {
             dc.SetDeviceOrigin(7, 3);
             dc.SetLogicalOrigin(2, -4);
         }},
        {"scaled", [](qzDC& dc) { dc.SetUserScale(1.5, 2); }},
        {"clipped already", [](qzDC& dc) { dc.SetClippingRegion(0, 12, 200, 10); }},
        {"opaque",
         [](qzDC& dc) {
             dc.SetBackgroundMode(qzSOLID);
             dc.SetTextBackground(*qzBLUE);
         }},
    };
    // The text starts at x = 4, to the left of this clip, so it is cut at its beginning too.
    const qzRect clip(9, 5, 31, 14);
    for (const Mapping& mapping : mappings) {
        SCOPED_TRACE(mapping.name);
        Surface regioned(120, 48);
        Surface quick(120, 48);
        for (Surface* surface : {&regioned, &quick}) {
            mapping.apply(surface->dc);
            surface->dc.SetFont(*qzNORMAL_FONT);
            // Clears the bounds after the set-up, so that only the text counts in the comparison.
            surface->dc.ResetBoundingBox();
        }
        regioned.dc.SetClippingRegion(clip);
        regioned.dc.DrawText("Much too wide", 4, 8);
        // Taken before the call, because the quick way must leave the context's own clipping as it
        // found it.
        const qzRect before = quick.dc.GetClippingBox();
        quick.dc.DrawClippedText("Much too wide", 4, 8, clip);

        EXPECT_TRUE(quick.Pixels() == regioned.Pixels());
        // Two blank surfaces would be equal too, so some ink has to be there.
        EXPECT_NE(quick.InkedArea(), qzRect());
        EXPECT_EQ(BoundsOf(quick.dc), BoundsOf(regioned.dc));
        EXPECT_EQ(quick.dc.GetClippingBox(), before);
    }
}

TEST(DC, TextHasABackgroundOnlyWhenAsked) {
    Surface surface(120, 48);
    surface.dc.SetTextBackground(*qzBLUE);
    // Spaces have no ink of their own, so any pixel that changes belongs to the background.
    surface.dc.DrawText("  ", 4, 6);
    EXPECT_EQ(surface.InkedArea(), qzRect());
    surface.dc.SetBackgroundMode(qzSOLID);
    surface.dc.DrawText("  ", 4, 6);
    EXPECT_EQ(surface.At(4, 6), kBlue);
    EXPECT_EQ(surface.InkedArea(), qzRect({4, 6}, surface.dc.GetTextExtent("  ")));
    EXPECT_EQ(BoundsOf(surface.dc), surface.InkedArea());
    // The solid mode and the blue colour do not stay behind in the native context.
    EXPECT_EQ(::GetBkMode(surface.Native()), TRANSPARENT);
    EXPECT_EQ(::GetBkColor(surface.Native()), kWhite);
}

// Where a measured text ends, the next one starts: a bar drawn after the text moves by as much as
// the text measures. Centred and right-aligned labels depend on it, in each face and size of
// dialogs and pages, the small unsmoothed ones above all.
TEST(DC, TextAdvancesAsFarAsItMeasures) {
    const struct {
        int family;
        const char* face;
    } faces[] = {{qzDEFAULT, "MS Shell Dlg"},
                 {qzDEFAULT, "Tahoma"},
                 {qzSWISS, ""},
                 {qzROMAN, ""},
                 {qzMODERN, ""}};
    // Returns the first column to the right of the ink. If "|" alone gives 13 and "Cancel|" gives
    // 47, the text advanced by 34. Subtracting the lone bar cancels the start at 10 and the bar's
    // own side bearing, and the bar makes trailing spaces count.
    const auto rightmostInk = [](const qzFont& font, const qzString& text) {
        Surface surface(400, 40);
        surface.dc.SetFont(font);
        surface.dc.DrawText(text, 10, 5);
        const qzRect ink = surface.InkedArea();
        return ink.x + ink.width;
    };
    for (const auto& [family, face] : faces)
        for (const int points : {8, 9, 10, 12})
            for (const int weight : {qzNORMAL, qzBOLD}) {
                const qzFont font(points, family, qzNORMAL, weight, false, face);
                const int bar = rightmostInk(font, "|");
                for (const char* text : {"Remaining time : ", "0:00:00", "Cancel", "iiiiiiii"}) {
                    qzMemoryDC dc;
                    dc.SetFont(font);
                    EXPECT_EQ(rightmostInk(font, qzString(text) + "|") - bar,
                              dc.GetTextExtent(text).width)
                        << face << " " << family << " " << points << " pt " << weight << " \""
                        << text << "\"";
                }
            }
}

TEST(DC, BoundingBoxHoldsRotatedText) {
    for (const double angle : {0.0, 30.0, 90.0, 200.0, -45.0}) {
        Surface surface(300, 300);
        surface.dc.SetFont(qzFont(14, qzSWISS, qzNORMAL, qzBOLD));
        surface.dc.DrawRotatedText("Hanging by", 150, 150, angle);
        const qzRect ink = surface.InkedArea();
        // Two pixels of slack allow for glyph edges that reach past the computed box.
        const qzRect bounds = BoundsOf(surface.dc).Inflate(2);
        // Adding a rectangle that lies inside changes nothing, so equality means the bounds hold
        // all the ink.
        EXPECT_EQ(bounds + ink, bounds) << angle;
        // Keeps the bounds from being far too large: a box of 90 by 30 needs ink whose sides add
        // up to more than 80.
        EXPECT_GT(ink.width + ink.height, (bounds.width + bounds.height) * 2 / 3) << angle;
    }
}

TEST(DC, MeasuresLines) {
    const qzMemoryDC dc;
    const qzFont large(30, qzROMAN, qzNORMAL, qzNORMAL);
    qzSize wide, size;
    int descent = 0, line = 0;
    // The font passed in serves this call only; the context keeps its own smaller one, as the next
    // check shows.
    dc.GetTextExtent("wide", &wide.width, &wide.height, &descent, nullptr, &large);
    EXPECT_GT(wide.height, dc.GetCharHeight());
    EXPECT_GT(descent, 0);
    // The breaks make four lines, "a", an empty one, "wide" and a last empty one. Empty lines
    // count at full height, and the widest line gives the width.
    dc.GetMultiLineTextExtent("a\n\nwide\n", &size.width, &size.height, &line, &large);
    EXPECT_EQ(size, qzSize(wide.width, 4 * wide.height));
    EXPECT_EQ(line, wide.height);
    // With no text in any line the height comes from the character height, and the line height is
    // written as 0 over the earlier value.
    dc.GetMultiLineTextExtent("\n", &size.width, &size.height, &line);
    EXPECT_EQ(size, qzSize(0, 2 * dc.GetCharHeight()));
    EXPECT_EQ(line, 0);
}

TEST(DC, LabelsAreAlignedAndUnderlined) {
    Surface ours(kSide, kSide), expected(kSide, kSide);
    qzRect textArea;
    // The accelerator index counts the line break as well: "Long line" fills 0 to 8, the break is
    // 9, "a" is 10 and "b" is 11, so "b" gets the line.
    ours.dc.DrawLabel("Long line\nab", qzNullBitmap, {10, 20, 150, 100},
                      qzALIGN_RIGHT | qzALIGN_CENTRE_VERTICAL, 11, &textArea);

    qzDC& dc = expected.dc;
    const qzSize first = dc.GetTextExtent("Long line");
    // The middle of the rectangle is 20 + 100 / 2 = 70, and two lines of equal height reach one
    // height above it.
    const int top = 70 - first.height;
    // Right alignment ends at the last column inside, 10 + 150 - 1 = 159.
    const int second = 159 - dc.GetTextExtent("ab").width;
    // The last pixel row of the second line.
    const int underline = top + 2 * first.height - 1;
    dc.DrawText("Long line", 159 - first.width, top);
    dc.DrawText("ab", second, top + first.height);
    dc.DrawLine(second + dc.GetTextExtent("a").width, underline, 159, underline);
    EXPECT_TRUE(ours.Pixels() == expected.Pixels());
    EXPECT_EQ(textArea, qzRect(159 - first.width, top, first.width, 2 * first.height));
}

TEST(DC, LabelsPutTheirBitmapBeforeTheText) {
    Surface surface(kSide, kSide);
    const qzBitmap red = Surface(12, 40, kRed).bitmap;
    qzRect textArea;
    // Index 5 lies beyond the single character. The text starts after the bitmap and a gap of 4,
    // 10 + 12 + 4 = 26, and is centred on the bitmap's height of 40.
    surface.dc.DrawLabel("x", red, {10, 20, 100, 100}, qzALIGN_LEFT, 5, &textArea);
    const qzSize text = surface.dc.GetTextExtent("x");
    EXPECT_EQ(surface.At(10, 20), kRed);
    EXPECT_EQ(textArea, qzRect({26, 20 + (40 - text.height) / 2}, text));
}

// Keeps the points of the latest polyline and draws nothing. They are copied, since the array
// belongs to the caller and may be gone after the call.
class PolylineRecorder : public qzMemoryDC {
public:
    std::vector<qzPoint> points;

protected:
    void DoDrawLines(int count, const qzPoint drawn[], qzCoord, qzCoord) override {
        points.assign(drawn, drawn + count);
    }
};

TEST(DC, SplinesFollowTheirCurve) {
    PolylineRecorder dc;
    const qzPoint straight[] = {{0, 0}, {11, 20}};
    // A single point makes no curve, and nothing reaches DoDrawLines.
    dc.DrawSpline(1, straight);
    EXPECT_TRUE(dc.points.empty());
    // Two points give a straight line through their midpoint, with 5.5 cut to 5.
    dc.DrawSpline(2, straight);
    EXPECT_EQ(dc.points, (std::vector<qzPoint>{{0, 0}, {5, 10}, {11, 20}}));

    // Between the midpoints of its legs this is the parabola y = 150 - (x - 200)^2 / 200.
    dc.DrawSpline(0, 0, 200, 200, 400, 0);
    ASSERT_GT(dc.points.size(), 40u);
    // The first and last points are left out: they are the ends of the straight legs, where the
    // parabola would give -50 and not 0.
    for (size_t i = 1; i + 1 < dc.points.size(); ++i) {
        const auto [x, y] = dc.points[i];
        EXPECT_NEAR(y, 150 - (x - 200) * (x - 200) / 200.0, 2);
        EXPECT_GE(x, dc.points[i - 1].x);
    }

    // Differences such as INT_MIN - INT_MAX do not fit in an int, yet the curve must still end
    // exactly on its last point.
    dc.DrawSpline(INT_MIN, 0, 0, INT_MAX, INT_MAX, INT_MIN);
    EXPECT_EQ(dc.points.back(), qzPoint(INT_MAX, INT_MIN));
}

TEST(DC, ListsOfPointsAreDrawnInOrder) {
    // The list keeps only the addresses of these points, cast to the type it stores, so the array
    // has to outlive it.
    qzPoint points[] = {{1, 2}, {30, 4}, {5, 60}};
    qzList list;
    for (qzPoint& point : points)
        list.Append(reinterpret_cast<qzObject*>(&point));
    PolylineRecorder dc;
    dc.DrawLines(&list);
    EXPECT_EQ(dc.points, std::vector<qzPoint>(points, points + 3));
    // The offset moves the points to x 11 to 40 and y 0 to 58. The recorded polyline added nothing
    // to the bounds, or they would start at x = 1.
    dc.DrawPolygon(&list, 10, -2);
    EXPECT_EQ(BoundsOf(dc), qzRect(11, 0, 29, 58));
}

TEST(DC, PortableCheckMarkIsTwoStrokes) {
    // Sends the check mark to the base class's general version, past the one of qzMemoryDC, and
    // notes both ends of each line that version draws.
    struct : qzMemoryDC {
        void DoDrawCheckMark(qzCoord x, qzCoord y, qzCoord width, qzCoord height) override {
            qzDCBase::DoDrawCheckMark(x, y, width, height);
        }
        void DoDrawLine(qzCoord x1, qzCoord y1, qzCoord x2, qzCoord y2) override {
            ends.insert(ends.end(), {{x1, y1}, {x2, y2}});
        }
        std::vector<qzPoint> ends;
    } dc;
    dc.DrawCheckMark(0, 0, 10, 10);
    EXPECT_EQ(dc.ends, (std::vector<qzPoint>{{0, 5}, {4, 10}, {4, 10}, {10, 0}}));
    // The pen chosen for the mark stays in the context afterwards.
    EXPECT_EQ(dc.GetPen().GetWidth(), 3);
}

TEST(MemoryDC, ABitmapIsInOneContextAtATime) {
    const qzBitmap bitmap(30, 20);
    // Held by pointer so that the test can end its life while the second context lives on.
    auto first = std::make_unique<qzMemoryDC>();
    qzMemoryDC second(first.get());
    first->SelectObject(bitmap);
    // The bitmap is still in the first context, so this is refused and the second keeps no bitmap;
    // choosing it again in the context that already has it does work.
    second.SelectObject(bitmap);
    EXPECT_EQ(second.GetSize(), qzSize(0, 0));
    first->SelectObject(first->GetSelectedBitmap());
    EXPECT_EQ(first->GetSize(), qzSize(30, 20));

    const HDC native = first->GetHDC();
    // Destroying the context also releases the bitmap, which is what lets the second one take it.
    first.reset();
    EXPECT_EQ(::GetObjectType(native), 0u);
    second.SelectObject(bitmap);
    EXPECT_EQ(second.GetSize(), qzSize(30, 20));
    second.SelectObject(qzNullBitmap);
    EXPECT_EQ(bitmap.GetSelectedInto(), nullptr);
}

TEST(Effects, SunkenEdgeAndTiles) {
    Surface surface;
    // Each colour has only a red part, the low byte of a COLORREF, so a pixel reads as the number
    // 1 to 5 and turns into one digit of the picture.
    const qzEffects effects({1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0});
    effects.DrawSunkenEdge(surface.dc, {0, 0, 6, 5});
    std::string picture;
    // Walks 5 rows of 6 pixels: i = 13 is column 1 of row 2.
    for (int i = 0; i < 30; ++i)
        picture += surface.At(i % 6, i / 6) == kWhite ? '.' : '0' + surface.At(i % 6, i / 6);
    EXPECT_EQ(picture, "444441"
                       "455521"
                       "45..21"
                       "422221"
                       "111111");
    // The context is left without a valid pen, so a caller cannot count on the one it had set
    // before.
    EXPECT_FALSE(surface.dc.GetPen().Ok());

    Surface tiled;
    const qzBitmap tile = Surface(16, 16, kRed).bitmap;
    // Tiles start at the rectangle's corner and are not cut at its far edges: 40 / 16 needs 3
    // columns and 20 / 16 needs 2 rows, so 48 by 32 pixels are covered.
    EXPECT_TRUE(effects.TileBitmap({1, 2, 40, 20}, tiled.dc, tile));
    EXPECT_EQ(tiled.InkedArea(), qzRect(1, 2, 48, 32));
    EXPECT_FALSE(effects.TileBitmap({0, 0, 9, 9}, tiled.dc, qzNullBitmap));

    // A bitmap that a context is drawing into is tiled as well, and stays in that context.
    const Surface held(16, 16, kBlue);
    Surface fromHeld;
    // GDI lets a bitmap be selected into one memory context at a time, so the tiling has to manage
    // without taking this one from its holder.
    EXPECT_TRUE(effects.TileBitmap({0, 0, 20, 20}, fromHeld.dc, held.bitmap));
    EXPECT_EQ(fromHeld.InkedArea(), qzRect(0, 0, 32, 32));
    EXPECT_EQ(fromHeld.At(31, 31), kBlue);
    EXPECT_EQ(::GetCurrentObject(held.Native(), OBJ_BITMAP), held.bitmap.GetHBITMAP());
}

TEST(Metafile, PlaysBackAsDrawn) {
    const auto draw = [](qzDC& dc) {
        dc.SetPen(qzPen(*qzRED, 3));
        dc.SetBrush(*qzBLUE_BRUSH);
        dc.DrawRectangle(10, 10, 50, 30);
        const qzPoint triangle[] = {{40, 30}, {110, 50}, {60, 90}};
        dc.DrawPolygon(3, triangle);
        dc.DrawLine(0, 99, 120, 5);
    };
    Surface direct(128, 128), played(128, 128);
    draw(direct.dc);

    qzEnhMetaFileDC recorder("", 128, 128);
    draw(recorder);
    // Close hands the recording over to the caller and ends the recorder; a second Close has
    // nothing left to give.
    std::unique_ptr<qzEnhMetaFile> recording(recorder.Close());
    ASSERT_TRUE(recording);
    EXPECT_FALSE(recorder.Ok());
    EXPECT_EQ(recorder.Close(), nullptr);

    // The copy has to stay playable after the object it was made from is gone.
    const qzEnhMetaFile copy = *recording;
    recording.reset();
    EXPECT_EQ(copy.GetSize(), qzSize(128, 128));
    const qzRect frame(0, 0, 128, 128);
    EXPECT_TRUE(copy.Play(&played.dc, &frame));
    EXPECT_TRUE(played.Pixels() == direct.Pixels());
}

TEST(Metafile, KeepsTheSizeItWasRecordedAt) {
    // The frame is kept in hundredths of a millimetre, which few sizes fill with whole pixels.
    for (const qzSize size : {qzSize(1, 1), qzSize(10, 6), qzSize(100, 51), qzSize(333, 167)}) {
        // Inks the last column and the last row, where a playback scaled wrongly by a single pixel
        // shows. GDI lines leave out their end point, so the ends may lie one past the edge.
        const auto draw = [&size](qzDC& dc) {
            dc.SetPen(*qzRED_PEN);
            dc.DrawLine(size.width - 1, 0, size.width - 1, size.height);
            dc.DrawLine(0, size.height - 1, size.width, size.height - 1);
        };
        qzEnhMetaFileDC recorder("", size.width, size.height);
        draw(recorder);
        const std::unique_ptr<qzEnhMetaFile> recording(recorder.Close());
        ASSERT_TRUE(recording);
        EXPECT_EQ(recording->GetSize(), size);

        // Two pixels larger each way, so that playback reaching too far is seen and not cut off.
        Surface direct(size.width + 2, size.height + 2), played(size.width + 2, size.height + 2);
        draw(direct.dc);
        // Without a rectangle the recording plays at its own size.
        EXPECT_TRUE(recording->Play(&played.dc));
        EXPECT_TRUE(played.Pixels() == direct.Pixels()) << size.width;
    }
}

TEST(Metafile, RecordsIntoAFileWithItsDescription) {
    // Declared first and so destroyed last, after the objects that may still hold the file open.
    const TempFolder folder;
    qzEnhMetaFileDC recorder(folder.Path("a.emf").c_str(), 0, 0, "Maker");
    recorder.DrawLine(0, 0, 9, 9);
    // The file is complete only after Close. Deleting the returned object frees the handle and
    // leaves the file for the load below.
    delete recorder.Close();

    qzEnhMetaFile loaded;
    loaded.SetHENHMETAFILE(::GetEnhMetaFileA(folder.Path("a.emf").c_str()));
    char description[32];
    const UINT length =
        ::GetEnhMetaFileDescriptionA(loaded.GetHENHMETAFILE(), sizeof description, description);
    // Five letters and three zeros: one ends "Maker", one ends the empty title and one ends the
    // whole. The explicit length is needed because a plain C string would stop at the first zero.
    EXPECT_EQ(std::string(description, length), std::string("Maker\0\0\0", 8));
}

TEST(Metafile, Failures) {
    qzEnhMetaFileDC nowhere("Z:\\no\\such\\folder\\a.emf");
    EXPECT_FALSE(nowhere.Ok());
    EXPECT_EQ(nowhere.Close(), nullptr);

    qzMemoryDC dc;
    EXPECT_EQ(qzEnhMetaFile().GetSize(), qzSize(-1, -1));
    EXPECT_FALSE(qzEnhMetaFile().Play(&dc));

    // The temporary recorder dies at the end of this statement without a Close, and its native
    // context must be freed all the same.
    const HDC abandoned = qzEnhMetaFileDC().GetHDC();
    EXPECT_EQ(::GetObjectType(abandoned), 0u);
}

} // namespace
