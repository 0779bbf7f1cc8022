/*
 * Tests colours, pens, brushes, palettes, fonts and stock objects, largely by asking Windows what
 * lies behind their native handles. A recurring theme is sharing: copies use one handle until one
 * of them changes, and the handle dies with its last owner. One stock test tears down and rebuilds
 * global objects that other tests here rely on. The display test compares sizes and unit
 * conversions with the system metrics.
 */
#include "support/surface.h"

#include <qz/graphics/cursor.h>
#include <qz/graphics/display.h>

#include <memory>

namespace {

using namespace qz::test;

// EXTLOGPEN ends in an array of one dash length and Windows writes further lengths past it, so the
// extra eight give room for nine dashes in all.
struct GeometricPen {
    EXTLOGPEN pen;
    DWORD moreDashes[8];
};

template <typename Description>
Description Describe(const qzGDIObject& tool) {
    Description description = {};
    EXPECT_TRUE(::GetObjectA(tool.GetResourceHandle(), sizeof description, &description));
    return description;
}

TEST(Colour, ComesFromTheDatabaseByName) {
    EXPECT_EQ(qzColour("Red"), qzColour(255, 0, 0));
    EXPECT_EQ(qzColour("dark slate gray"), qzColour(47, 79, 79));
    EXPECT_EQ(qzColour("PINK").GetPixel(), 0x02EA8FBCu);
    // Lookup ignores case but needs the whole string to match: a leading space or a counted
    // trailing NUL makes a name unknown. The colour starts as (1, 2, 3) to show that a failed
    // lookup resets it.
    for (const qzString& unknown : {qzString("LIGHTGREY"), qzString(" RED"), qzString(),
                                    qzString("RED\0", 4), qzString("GRAY\0", 5)}) {
        qzColour colour(1, 2, 3);
        colour.InitFromName(unknown);
        EXPECT_EQ(colour, qzNullColour);
        EXPECT_EQ(colour.GetPixel(), 0x02000000u);
    }
    EXPECT_NE(qzColour(0, 0, 0), qzColour());
}

TEST(Colour, IsNamedByItsFirstRow) {
    EXPECT_EQ(qzTheColourDatabase->GetCount(), 74u);
    EXPECT_EQ(qzTheColourDatabase->FindName({255, 0, 255}), "LIGHT MAGENTA");
    EXPECT_EQ(qzTheColourDatabase->FindName(qzNullColour), "BLACK");
    EXPECT_EQ(qzTheColourDatabase->FindName({1, 2, 3}), "");
}

TEST(Pen, ThinPensAreCosmetic) {
    // Both dash lengths map to PS_DASH, and a hatch style or 0 falls back to a solid line.
    const std::pair<int, UINT> styles[] = {{qzSOLID, PS_SOLID},
                                           {qzDOT, PS_DOT},
                                           {qzLONG_DASH, PS_DASH},
                                           {qzSHORT_DASH, PS_DASH},
                                           {qzDOT_DASH, PS_DASHDOT},
                                           {qzCROSS_HATCH, PS_SOLID},
                                           {0, PS_SOLID}};
    for (const auto& [style, native] : styles) {
        const qzPen pen(*qzRED, 1, style);
        EXPECT_EQ(::GetObjectType(pen.GetResourceHandle()), DWORD{OBJ_PEN});
        EXPECT_EQ(Describe<LOGPEN>(pen).lopnStyle, native);
        // Red sits in the lowest byte and the high byte is 2, so (255, 0, 0) reads as 0x020000FF.
        EXPECT_EQ(Describe<LOGPEN>(pen).lopnColor, 0x020000FFu);
    }
    EXPECT_EQ(qzTRANSPARENT_PEN->GetResourceHandle(), ::GetStockObject(NULL_PEN));
}

TEST(Pen, OtherPensAreGeometric) {
    qzPen pen(*qzRED, 4, qzFDIAGONAL_HATCH);
    pen.SetJoin(qzJOIN_MITER);
    pen.SetCap(qzCAP_BUTT);
    const EXTLOGPEN native = Describe<GeometricPen>(pen).pen;
    EXPECT_EQ(native.elpPenStyle, DWORD{PS_GEOMETRIC | PS_JOIN_MITER | PS_ENDCAP_FLAT});
    EXPECT_EQ(native.elpWidth, 4u);
    EXPECT_EQ(native.elpBrushStyle, UINT{BS_HATCHED});
    EXPECT_EQ(native.elpHatch, ULONG_PTR{HS_FDIAGONAL});
}

TEST(Pen, DashesAreMeasuredInWidthsOfAtLeastOne) {
    const qzDash dashes[] = {2, 1, 4};
    // Dashes scale with the pen width, but a width of 0 counts as 1: {2, 1, 4} becomes 6, 3, 12 at
    // width 3 and stays 2, 1, 4 at width 0.
    for (const auto& [width, unit] : {std::pair(3, 3u), std::pair(0, 1u)}) {
        qzPen pen(*qzBLACK, width, qzUSER_DASH);
        EXPECT_FALSE(pen.RealizeResource()) << "Windows makes no such pen without dashes";
        pen.SetDashes(3, dashes);
        const auto native = Describe<GeometricPen>(pen);
        const DWORD* lengths = native.pen.elpStyleEntry;
        EXPECT_EQ(std::vector<DWORD>(lengths, lengths + native.pen.elpNumEntries),
                  (std::vector<DWORD>{2 * unit, unit, 4 * unit}));
    }
}

TEST(Pen, ChangesLeaveCopiesAlone) {
    const qzBitmap stipple(8, 8);
    qzPen pen(stipple, 2);
    const qzPen copy = pen;
    EXPECT_EQ(pen.GetResourceHandle(), copy.GetResourceHandle());
    pen.SetColour(1, 2, 3);
    pen.SetColour(pen.GetColour());
    // The copy still owns the old handle, so Windows cannot have reused its value for the changed
    // pen.
    EXPECT_NE(pen.GetResourceHandle(), copy.GetResourceHandle());
    EXPECT_EQ(pen.GetColour(), qzColour(1, 2, 3));
    EXPECT_EQ(*pen.GetStipple(), stipple);
    EXPECT_FALSE(copy.GetColour().Ok());

    EXPECT_TRUE(pen.FreeResource());
    EXPECT_TRUE(pen.IsFree());
    // The first call after a release creates the pen; with a handle already in place the next one
    // reports false.
    EXPECT_TRUE(pen.RealizeResource());
    EXPECT_FALSE(pen.RealizeResource());
}

TEST(Brush, IsCopiedOnWrite) {
    qzBrush brush(*qzRED);
    const qzBrush copy = brush;
    EXPECT_EQ(brush.GetHBRUSH(), copy.GetHBRUSH());
    brush.SetStyle(qzCROSSDIAG_HATCH);
    EXPECT_EQ(Describe<LOGBRUSH>(brush).lbHatch, ULONG_PTR{HS_DIAGCROSS});
    EXPECT_EQ(Describe<LOGBRUSH>(copy).lbStyle, UINT{BS_SOLID});
    brush.SetColour(0, 0, 255);
    EXPECT_EQ(Describe<LOGBRUSH>(brush).lbColor, 0x02FF0000u);
    EXPECT_EQ(qzTRANSPARENT_BRUSH->GetResourceHandle(), ::GetStockObject(NULL_BRUSH));
}

TEST(Brush, ComparesByAttributes) {
    qzBrush brush(*qzRED);
    brush = *qzRED_BRUSH;
    EXPECT_EQ(brush, *qzRED_BRUSH);
    // Equality goes by attributes, and assigning an equal brush does not make the two share a
    // handle.
    EXPECT_NE(brush.GetHBRUSH(), qzRED_BRUSH->GetHBRUSH());
    EXPECT_EQ(qzBrush(), qzNullBrush);
    EXPECT_NE(qzBrush(), *qzBLACK_BRUSH);
    EXPECT_NE(qzBrush(qzBitmap(8, 8)), qzBrush(qzBitmap(8, 8)));
}

TEST(Palette, HoldsItsEntries) {
    std::vector<unsigned char> ramp(256), zero(256);
    for (int i = 0; i < 256; ++i)
        ramp[i] = static_cast<unsigned char>(i);
    qzPalette palette(256, ramp.data(), zero.data(), ramp.data());
    unsigned char red = 0, green = 1, blue = 0;
    ASSERT_TRUE(palette.GetRGB(255, &red, &green, &blue));
    EXPECT_EQ(RGB(red, green, blue), RGB(255, 0, 255));
    EXPECT_FALSE(palette.GetRGB(256, &red, &green, &blue));
    EXPECT_FALSE(palette.GetRGB(-1, &red, &green, &blue));
    // No entry matches exactly. Entry i is (i, 0, i), so 101 has the smallest squared distance, 1
    // + 81 + 1 = 83, against 85 for 100 and 102.
    EXPECT_EQ(palette.GetPixel(100, 9, 102), 101);

    ASSERT_TRUE(palette.Create(2, ramp.data(), ramp.data(), ramp.data()));
    EXPECT_FALSE(palette.GetRGB(2, &red, &green, &blue));
    EXPECT_FALSE(palette.Create(0, nullptr, nullptr, nullptr));
    // A Windows palette stores its entry count in 16 bits, so 65536 does not fit.
    EXPECT_FALSE(palette.Create(65536, nullptr, nullptr, nullptr));
}

// Pass a temporary: tool and last must be the only owners, since a caller keeping its own copy
// would hold the handle alive past the final check.
template <typename Tool, typename GetHandle>
void ExpectDeletedWithLastOwner(Tool tool, GetHandle getHandle) {
    const HGDIOBJ handle = (tool.*getHandle)();
    Tool last = tool;
    tool = Tool();
    EXPECT_NE(::GetObjectType(handle), 0u);
    last = Tool();
    EXPECT_EQ(::GetObjectType(handle), 0u);
}

TEST(Tools, HandlesDieWithTheirLastOwner) {
    const unsigned char level = 7;
    ExpectDeletedWithLastOwner(qzPen(*qzRED, 3), &qzPen::GetResourceHandle);
    ExpectDeletedWithLastOwner(qzBrush(*qzRED), &qzBrush::GetHBRUSH);
    ExpectDeletedWithLastOwner(qzFont(9, qzROMAN, qzNORMAL, qzBOLD), &qzFont::GetHFONT);
    ExpectDeletedWithLastOwner(qzRegion(0, 0, 5, 5), &qzRegion::GetHRGN);
    ExpectDeletedWithLastOwner(qzPalette(1, &level, &level, &level), &qzPalette::GetHPALETTE);
}

TEST(Stock, ObjectsComeAndGo) {
    qzDeleteStockObjects();
    EXPECT_FALSE(qzNORMAL_FONT || qzSMALL_FONT || qzGREY_PEN || qzRED_BRUSH || qzCYAN ||
                 qzCROSS_CURSOR);
    // Other tests dereference stock pointers such as qzRED, so the objects must exist again before
    // this test ends.
    qzInitializeStockObjects();
    EXPECT_EQ(qzSMALL_FONT->GetPointSize(), qzNORMAL_FONT->GetPointSize() - 2);
    EXPECT_EQ(qzITALIC_FONT->GetStyle(), qzITALIC);
    EXPECT_EQ(qzMEDIUM_GREY_PEN->GetColour(), qzColour(100, 100, 100));
    EXPECT_EQ(qzLIGHT_GREY_BRUSH->GetColour(), *qzLIGHT_GREY);
    EXPECT_EQ(qzHOURGLASS_CURSOR->GetHCURSOR(), ::LoadCursorA(nullptr, IDC_WAIT));
}

TEST(Stock, ListsFindAndDeleteOnlyWhatTheyMade) {
    qzPen borrowed(*qzRED, 2);
    auto pens = std::make_unique<qzPenList>();
    pens->AddPen(&borrowed);
    const qzPen* made = pens->FindOrCreatePen(*qzRED, 2);
    // Although borrowed has the same colour and width, the list makes a pen of its own, and
    // destroying the list must leave borrowed alone.
    EXPECT_NE(made, &borrowed);
    EXPECT_EQ(pens->FindOrCreatePen(qzColour(255, 0, 0), 2), made);
    EXPECT_NE(pens->FindOrCreatePen(*qzRED, 3), made);
    EXPECT_NE(pens->FindOrCreatePen(*qzRED, 2, qzDOT), made);
    // Read now, because resetting the list destroys made.
    const HGDIOBJ handle = made->GetResourceHandle();
    pens.reset();
    EXPECT_EQ(::GetObjectType(handle), 0u);
    EXPECT_NE(::GetObjectType(borrowed.GetResourceHandle()), 0u);

    qzBrushList brushes;
    EXPECT_EQ(brushes.FindOrCreateBrush(*qzRED), brushes.FindOrCreateBrush(*qzRED));
    EXPECT_NE(brushes.FindOrCreateBrush(*qzRED), brushes.FindOrCreateBrush(*qzBLUE));
}

TEST(Stock, FontsAreFoundAgainHoweverTheyReadBack) {
    qzFontList fonts;
    const auto find = [&](int size, int style, const char* face, qzFontEncoding encoding) {
        return fonts.FindOrCreateFont(size, qzSWISS, style, qzNORMAL, false, face, encoding);
    };
    const qzFont* arial = find(qzDEFAULT, qzSLANT, "Arial", qzFONTENCODING_ISO8859_1);
    EXPECT_EQ(find(qzDEFAULT, qzSLANT, "Arial", qzFONTENCODING_ISO8859_1), arial);
    // The same font asked for in other terms, such as italic for slant. A face in different case,
    // another encoding or another size gives a different font.
    EXPECT_EQ(find(-1, qzITALIC, "", qzFONTENCODING_DEFAULT), arial);
    EXPECT_NE(find(-1, qzITALIC, "arial", qzFONTENCODING_DEFAULT), arial);
    EXPECT_NE(find(-1, qzITALIC, "Arial", qzFONTENCODING_CP1251), arial);
    EXPECT_NE(find(30, qzITALIC, "", qzFONTENCODING_DEFAULT), arial);
}

TEST(Display, AgreesWithWindows) {
    const qzSize screen(::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(qzGetDisplaySize(), screen);
    EXPECT_EQ(qzRect(qzPoint(), screen).Intersect(qzGetClientDisplayRect()),
              qzGetClientDisplayRect());
    qzSize size = screen;
    qzPixelToHimetric(&size.width, &size.height);
    // Himetric units are hundredths of a millimetre, hence the factor 100; converting back must
    // restore the exact pixel counts.
    EXPECT_EQ(size, qzSize(qzGetDisplaySizeMM().width * 100, qzGetDisplaySizeMM().height * 100));
    qzHimetricToPixel(&size.width, &size.height);
    EXPECT_EQ(size, screen);
}

} // namespace
