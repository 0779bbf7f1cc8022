#include <qz/dialogs/print_data.h>
#include <qz/graphics/effects.h>

#include "fixtures.h"
#include "support/surface.h"
#include "support/printer.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <sstream>
#include <utility>

namespace qz::test {
namespace {

TEST(PrinterDC, IsNotOkWithoutAPrinter) {
    qzPrinterDC dc{qzPrintData()};
    EXPECT_FALSE(dc.Ok());
    EXPECT_FALSE(dc.StartDoc("Nothing"));
    EXPECT_FALSE(qzPrinterDC(QZHDC{}).Ok());
}

TEST(PrinterDC, PrintsToTheFileOfItsSettings) {
    const TestPrinter printer;
    const TempFolder folder;
    qzPrinterDC dc("", "", folder.Path("own.ps").c_str(), false, qzLANDSCAPE);
    EXPECT_GT(dc.GetSize().width, dc.GetSize().height);
    ASSERT_TRUE(dc.StartDoc("Own file"));
    dc.StartPage();
    dc.EndPage();
    dc.EndDoc();
    EXPECT_NE(folder.Read("own.ps").find("%%Title: Own file"), std::string::npos);
    EXPECT_FALSE(PathExists(printer.GetOutputPath()));
}

TEST(PrinterDC, PutsABitmapOnPaper) {
    const TestPrinter printer;
    qzBitmap red(600, 300);
    {
        Surface surface(600, 300, kRed);
        red = surface.bitmap;
    }
    qzPrinterDC dc{qzPrintData()};
    ASSERT_TRUE(dc.StartDoc("Bitmap"));
    dc.StartPage();
    dc.DrawBitmap(red, 300, 300);
    dc.EndPage();
    dc.EndDoc();

    // Two inches by one.
    const std::string page = printer.RenderPage(1, 20);
    const std::string redPixel("\xFF\0\0", 3);
    int count = 0;
    for (size_t end = page.size(); end >= 3; end -= 3)
        count += page.compare(end - 3, 3, redPixel) == 0;
    EXPECT_NEAR(count, 40 * 20, 80);
}

TEST(PrinterDC, PrintsAMaskedBitmapAsAPictureLeavingItsMaskedPixelsOut) {
    Surface picture(300, 200);
    picture.Scramble(2);
    Surface disc(300, 200);
    ::SelectObject(disc.Native(), ::GetStockObject(BLACK_BRUSH));
    ::Ellipse(disc.Native(), 0, 0, 300, 200);
    qzBitmap masked = picture.bitmap.GetSubBitmap(qzRect(0, 0, 300, 200));
    masked.SetMask(new qzMask(disc.bitmap, *qzWHITE));
    const auto print = [&](bool useMask) {
        // A document of its own, as printing to a file does not shorten the one there.
        const TestPrinter printer;
        qzPrinterDC dc{qzPrintData()};
        EXPECT_TRUE(dc.StartDoc("Masked"));
        dc.StartPage();
        dc.DrawBitmap(masked, 300, 300, useMask);
        dc.EndPage();
        dc.EndDoc();
        return std::pair(ReadWholeFile(printer.GetOutputPath()).size(), printer.RenderPage(1, 60));
    };

    // Not a rectangle for each of its many colours, which would make the document many times
    // larger than the whole picture does.
    const size_t whole = print(false).first;
    const auto [size, page] = print(true);
    EXPECT_LT(size, whole * 3 / 2);
    // At 60 pixels an inch, the picture is 60 by 40 and the disc touches its edges.
    // After the magic number, a comment, the size and the largest value, each on a line.
    ASSERT_EQ(page.compare(0, 3, "P6\n"), 0);
    std::istringstream header(page.substr(3));
    std::string comment;
    if (header.peek() == '#')
        std::getline(header, comment);
    int width = 0, height = 0, largest = 0;
    header >> width >> height >> largest;
    ASSERT_EQ(largest, 255);
    const size_t start = static_cast<size_t>(header.tellg()) + 4;
    ASSERT_EQ(page.size(), start + size_t{3} * width * height);
    const auto inked = [&](int x, int y) {
        return page.compare(start + (size_t{1} * y * width + x) * 3, 3, "\xFF\xFF\xFF") != 0;
    };
    qzPoint first(INT_MAX, INT_MAX), last(-1, -1);
    for (int i = 0; i < width * height; ++i) {
        if (!inked(i % width, i / width))
            continue;
        first = qzPoint(std::min(first.x, i % width), std::min(first.y, i / width));
        last = qzPoint(std::max(last.x, i % width), std::max(last.y, i / width));
    }
    const qzRect box(first, last);
    EXPECT_NEAR(box.width, 60, 2);
    EXPECT_NEAR(box.height, 40, 2);
    EXPECT_FALSE(inked(box.x + 1, box.y + 1));
    EXPECT_FALSE(inked(box.GetRight() - 1, box.GetBottom() - 1));
    EXPECT_TRUE(inked(box.x + 30, box.y + 20));
}

int WINAPI GetCapsWithoutDibs(HDC dc, int index) {
    return ::GetDeviceCaps(dc, index) & (index == RASTERCAPS ? ~RC_STRETCHDIB : ~0);
}

/// A printer context over a bitmap, whose pixels can be read back.
class PrinterBlit : public testing::Test {
protected:
    PrinterBlit() { source.Scramble(1); }
    ~PrinterBlit() override { dc.SetHDC(nullptr); }

    void ExpectSameAsScreenBlit(const qzRect& area, bool useMask) {
        Surface expected;
        expected.dc.Blit(5, 7, area.width, area.height, &source.dc, area.x, area.y, qzCOPY,
                         useMask);
        ::PatBlt(paper.Native(), 0, 0, 64, 48, WHITENESS);
        EXPECT_TRUE(
            dc.Blit(5, 7, area.width, area.height, &source.dc, area.x, area.y, qzCOPY, useMask));
        EXPECT_TRUE(paper.Pixels() == expected.Pixels());
    }

    Surface source{30, 20};
    Surface paper;
    qzPrinterDC dc{paper.Native()};
};

TEST_F(PrinterBlit, PrintsExactlyTheAskedRectangle) {
    for (const qzRect& area : {qzRect(3, 2, 11, 6), qzRect(25, 15, 10, 10), qzRect(-2, -3, 8, 8)}) {
        ExpectSameAsScreenBlit(area, false);
        const ImportHook plainPrinter(kLibrary, "GetDeviceCaps", GetCapsWithoutDibs);
        ExpectSameAsScreenBlit(area, false);
    }
}

TEST_F(PrinterBlit, PrintsABitmapThatAContextHolds) {
    const ImportHook plainPrinter(kLibrary, "GetDeviceCaps", GetCapsWithoutDibs);
    Surface expected;
    expected.dc.DrawBitmap(source.bitmap, 5, 7);
    ::PatBlt(paper.Native(), 0, 0, 64, 48, WHITENESS);
    dc.DrawBitmap(source.bitmap, 5, 7);
    EXPECT_TRUE(paper.Pixels() == expected.Pixels());
    EXPECT_EQ(source.dc.GetSelectedBitmap().GetHBITMAP(), source.bitmap.GetHBITMAP());
}

TEST_F(PrinterBlit, TilesAsTheScreenDoes) {
    const qzBitmap free = source.bitmap.GetSubBitmap(qzRect(0, 0, 30, 20));
    const qzBitmap* const tiles[] = {&free, &source.bitmap};
    for (const qzBitmap* tile : tiles) {
        SCOPED_TRACE(tile == &free ? "a bitmap of its own" : "a bitmap that a context holds");
        Surface expected;
        EXPECT_TRUE(qzEffects().TileBitmap({2, 3, 50, 30}, expected.dc, *tile));
        ::PatBlt(paper.Native(), 0, 0, 64, 48, WHITENESS);
        EXPECT_TRUE(qzEffects().TileBitmap({2, 3, 50, 30}, dc, *tile));
        EXPECT_TRUE(paper.Pixels() == expected.Pixels());
    }
    EXPECT_EQ(source.dc.GetSelectedBitmap().GetHBITMAP(), source.bitmap.GetHBITMAP());
    EXPECT_EQ(source.bitmap.GetSelectedInto(), &source.dc);
}

TEST_F(PrinterBlit, LeavesOutMaskedPixels) {
    std::vector<DWORD> stripes(20, 0x3C3C3C3C);
    stripes[4] = 0;
    source.bitmap.SetMask(new qzMask(::CreateBitmap(30, 20, 1, 1, stripes.data())));
    source.dc.SelectObject(qzNullBitmap);
    source.dc.SelectObject(source.bitmap);
    ExpectSameAsScreenBlit(qzRect(3, 2, 11, 6), true);
    EXPECT_EQ(paper.At(5, 9), kWhite);
    EXPECT_NE(paper.At(5, 8), kWhite);
    for (const qzRect& area : {qzRect(25, 15, 10, 10), qzRect(-2, -3, 8, 8)})
        ExpectSameAsScreenBlit(area, true);
}

TEST_F(PrinterBlit, LeavesOutTheMaskedPixelsOfABitmap) {
    qzBitmap picture = source.bitmap.GetSubBitmap(qzRect(0, 0, 30, 20));
    std::vector<DWORD> stripes(20, 0x3C3C3C3C);
    picture.SetMask(new qzMask(::CreateBitmap(30, 20, 1, 1, stripes.data())));
    Surface expected;
    expected.dc.DrawBitmap(picture, 5, 7, true);
    for (const bool takesDibs : {true, false}) {
        SCOPED_TRACE(takesDibs ? "a printer that takes bitmaps" : "one that takes none");
        const auto plainPrinter =
            takesDibs ? nullptr
                      : std::make_unique<ImportHook>(kLibrary, "GetDeviceCaps", GetCapsWithoutDibs);
        ::PatBlt(paper.Native(), 0, 0, 64, 48, WHITENESS);
        dc.DrawBitmap(picture, 5, 7, true);
        EXPECT_TRUE(paper.Pixels() == expected.Pixels());
        EXPECT_EQ(paper.At(5, 7), kWhite);
    }
}

} // namespace
} // namespace qz::test
