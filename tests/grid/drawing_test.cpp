/*
 * Checks what the grid paints by reading pixels back, from a surface for the text functions and
 * from the live windows for whole grids. PlaceOf maps a cell into its window and InkOf scans that
 * place for anything not white, so a width of 0 stands for a blank cell. Two of the tests use
 * tables that count how often the grid asks for values, which ties the amount of work to what is
 * in view. Cell attributes that a test fetches are counted references and go back through Release.
 */
#include "grid_fixture.h"

#include "support/surface.h"

#include <initializer_list>
#include <map>
#include <utility>

namespace qz::test {
namespace {

using GridDrawing = GridTest;

/// The part of the cell window that shows the cell.
qzRect PlaceOf(const qzGrid& grid, int row, int col) {
    // CellToRect takes no account of scrolling: in a grid scrolled down by 100 pixels, a cell at y
    // 160 is found at 60 in the window.
    qzRect rect = grid.CellToRect(row, col);
    rect.SetPosition(grid.CalcScrolledPosition(rect.GetPosition()));
    return rect;
}

/// The box around everything in the cell that is not its white background.
qzRect InkOf(const qzGrid& grid, int row, int col) {
    const WindowPixels pixels(grid.GetGridWindow());
    // Only pixels inside the window can be read; a cell scrolled out of view leaves an empty box,
    // and the loops then do not run.
    const qzRect cell = PlaceOf(grid, row, col).Intersect(qzRect(qzPoint(), pixels.Size()));
    // Pixels at (5, 3) and (9, 7) give a box at (5, 3), 5 wide and 5 high.
    qzRect ink;
    for (int y = cell.y; y <= cell.GetBottom(); ++y)
        for (int x = cell.x; x <= cell.GetRight(); ++x)
            if (pixels.At(x, y) != kWhite)
                ink = ink.width ? ink + qzRect(x, y, 1, 1) : qzRect(x, y, 1, 1);
    return ink;
}

TEST_F(GridDrawing, AnEmptyFirstLineTakesItsRoom) {
    Surface plain(64, 64), shifted(64, 64);
    qzGrid::DrawTextRectangle(plain.dc, "x", qzRect(0, 0, 64, 64));
    qzGrid::DrawTextRectangle(shifted.dc, "\r\nx", qzRect(0, 0, 64, 64));
    EXPECT_EQ(shifted.InkedArea().y, plain.InkedArea().y + plain.dc.GetCharHeight());

    long width = 0, height = 0;
    qzGrid::GetTextBoxSize(plain.dc, qzArrayString{"", "x"}, &width, &height);
    EXPECT_EQ(height, 2 * plain.dc.GetCharHeight());
}

TEST_F(GridDrawing, ACellsTextEndsAtANul) {
    Surface cut(64, 32), plain(64, 32);
    // The explicit length keeps the NUL and the four letters after it in the string; without it,
    // the string would end at x and both surfaces would be given the same text.
    qzGrid::DrawTextRectangle(cut.dc, qzString("x\0yyyy", 6), qzRect(0, 0, 64, 32));
    qzGrid::DrawTextRectangle(plain.dc, "x", qzRect(0, 0, 64, 32));
    EXPECT_NE(plain.InkedArea(), qzRect());
    EXPECT_TRUE(cut.Pixels() == plain.Pixels());
}

TEST_F(GridDrawing, WrappingBreaksBetweenWordsAndNeverBeforeTheFirst) {
    MakeGrid(2, 2);
    grid->SetCellValue(1, 1, "aaa\nbbb  ccc");
    auto* renderer = new qzGridCellAutoWrapStringRenderer;
    grid->SetCellRenderer(1, 1, renderer);
    qzGridCellAttr* attr = grid->GetCellAttr(1, 1);
    Surface surface;
    surface.dc.SetFont(attr->GetFont());
    const auto wrap = [&](int width) {
        const qzArrayString lines =
            renderer->GetTextLines(*grid, surface.dc, *attr, qzRect(0, 0, width, 10), 1, 1);
        return std::vector<qzString>(lines.begin(), lines.end());
    };
    // This width holds two words but not all of the third. The line feed and the double blank each
    // count as one break, and each word comes out followed by a single blank.
    EXPECT_EQ(wrap(surface.dc.GetTextExtent("aaa bbb c").width),
              (std::vector<qzString>{"aaa bbb ", "ccc "}));
    // No word fits in 1 pixel, yet each gets a line and no empty line comes before the first.
    EXPECT_EQ(wrap(1), (std::vector<qzString>{"aaa ", "bbb ", "ccc "}));

    grid->SetCellValue(1, 1, "one two three four five six seven eight nine ten eleven twelve");
    const qzSize best = renderer->GetBestSize(*grid, *attr, surface.dc, 1, 1);
    EXPECT_GT(best.width, best.height);
    // The taller row gives the text room to wrap in the 60 pixel column, where it needs more
    // height than at its best size.
    grid->SetRowSize(1, 100);
    grid->ForceRefresh();
    EXPECT_GT(InkOf(*grid, 1, 1).height, best.height);
    attr->Release();
}

// A wrapped cell in a font larger than the grid's gets a row tall enough for its lines.
TEST_F(GridDrawing, AutoSizeMakesRoomForWrappedLinesInTheirOwnFont) {
    MakeGrid(3, 2);
    for (const int row : {0, 1, 2}) {
        grid->SetCellRenderer(row, 1, new qzGridCellAutoWrapStringRenderer);
        grid->SetCellValue(row, 1, "one two three four five six seven eight nine ten eleven");
    }
    grid->SetCellFont(1, 1, qzFont(28, qzSWISS, qzNORMAL, qzNORMAL));
    grid->AutoSize();
    for (const int row : {0, 1, 2}) {
        SCOPED_TRACE(row);
        qzGridCellAttr* attr = grid->GetCellAttr(row, 1);
        auto* renderer =
            static_cast<qzGridCellAutoWrapStringRenderer*>(attr->GetRenderer(grid, row, 1));
        Surface surface;
        surface.dc.SetFont(attr->GetFont());
        // Lines depend on the width, so they are counted at the width that AutoSize left, less 2
        // pixels. With 3 lines of 16 pixels, the row has to be at least 50 high: 48 for the text
        // and the same 2.
        const qzRect text(0, 0, grid->GetColSize(1) - 2, grid->GetRowSize(row) - 2);
        const int lines = renderer->GetTextLines(*grid, surface.dc, *attr, text, row, 1).GetCount();
        EXPECT_GE(text.height, lines * surface.dc.GetCharHeight());
        renderer->Release();
        attr->Release();
    }
}

TEST_F(GridDrawing, TextIsAlignedInItsSpanAndSpillsOnlyIntoEmptyCells) {
    MakeGrid(6, 5);
    grid->SetCellSize(1, 1, 3, 3);
    grid->SetCellValue(1, 1, "One cell that spans nine");
    grid->SetCellAlignment(1, 1, qzALIGN_CENTRE, qzALIGN_CENTRE);
    grid->SetCellValue(4, 0, qzString('w', 60));
    // A blank is content but leaves no ink: it ends the spill from column 0 after column 1, and
    // column 2 stays white.
    grid->SetCellValue(4, 2, " ");
    grid->SetCellValue(5, 0, qzString('w', 60));
    grid->SetCellOverflow(5, 0, false);
    grid->ForceRefresh();

    // Only the start is compared: Wine draws the dialog font narrower than it measures it.
    int width = 0;
    grid->GetTextExtent(grid->GetCellValue(1, 1), &width, nullptr);
    const qzRect span = PlaceOf(*grid, 2, 2);
    EXPECT_NEAR(InkOf(*grid, 2, 2).x, span.x + (span.width - width) / 2, 2);
    EXPECT_GT(InkOf(*grid, 4, 1).width, 0);
    EXPECT_EQ(InkOf(*grid, 4, 2).width, 0);
    EXPECT_EQ(InkOf(*grid, 5, 1).width, 0);
}

TEST_F(GridDrawing, NoLineCrossesASpanInTheLastRowOrColumn) {
    MakeGrid(4, 4);
    grid->SetCellSize(3, 0, 1, 2);
    grid->SetCellSize(0, 3, 2, 1);
    grid->ForceRefresh();
    // Neither span has text, so ink here could only be a grid line drawn through it.
    EXPECT_EQ(InkOf(*grid, 3, 0).width, 0);
    EXPECT_EQ(InkOf(*grid, 0, 3).width, 0);
}

TEST_F(GridDrawing, TheEndOfAHugeTableIsReachedWithoutVisitingTheRest) {
    constexpr int kRows = 1000000;
    struct Table : qzGridTableBase {
        int GetNumberRows() override { return kRows; }
        int GetNumberCols() override { return 3; }
        // Goes through GetValue, so that questions about emptiness count as reads too.
        bool IsEmptyCell(int row, int col) override { return GetValue(row, col).IsEmpty(); }
        qzString GetValue(int row, int col) override {
            ++reads;
            return row == kRows - 1 && col == 0 ? "end" : "";
        }
        void SetValue(int, int, const qzString&) override {}
        int reads = 0;
    };
    auto* table = new Table;
    MakeGrid(table);
    // Wine keeps the origin of a context as a float, which is exact up to 2^24 only.
    grid->SetDefaultRowSize(16);
    // A selected column reaches through every row, so painting it must not walk the rows either.
    grid->SelectCol(1);
    PressKey(VK_END, {VK_CONTROL});
    ASSERT_TRUE(grid->IsVisible(kRows - 1, 0));
    EXPECT_GT(InkOf(*grid, kRows - 1, 0).width, 0);
    EXPECT_EQ(InkOf(*grid, kRows - 2, 0).width, 0);
    EXPECT_TRUE(EqualsFullRepaint(grid));
    EXPECT_LT(table->reads, 10000);
}

// The first paint puts the cursor on the first cell; its frame is whole even when that paint
// covers only part of the cell.
TEST_F(GridDrawing, TheFirstPaintFramesTheFirstCellWhole) {
    struct FirstPaint {
        const char* name;
        bool partOfTheCell;
    };
    for (const FirstPaint& first : {FirstPaint{"whole", false}, FirstPaint{"part", true}}) {
        SCOPED_TRACE(first.name);
        // MakeGrid would settle the grid and so use up the first paint; this one is still
        // unpainted when the test limits the area.
        delete grid;
        grid = new qzGrid(panel, qzID_ANY, qzPoint(), qzSize(380, 220));
        grid->SetCellHighlightColour(*qzRED);
        grid->SetTable(new qzGridStringTable(5, 3), true);
        const qzRect cell = PlaceOf(*grid, 0, 0);
        if (first.partOfTheCell) {
            // Validating comes first and drops the pending paint of the whole window; the corner,
            // a quarter of the cell, is then the only area left to paint.
            const HWND cells = grid->GetGridWindow()->GetHWND();
            ::ValidateRect(cells, nullptr);
            const RECT corner = {0, 0, cell.width / 2, cell.height / 2};
            ::InvalidateRect(cells, &corner, FALSE);
        }
        Settle();

        EXPECT_EQ(grid->GetCursorRow(), 0);
        EXPECT_EQ(WindowPixels(grid->GetGridWindow()).BoundsOf(kRed), cell);
    }
}

TEST_F(GridDrawing, APaintAsksForEachCellsValueOnce) {
    // Long texts in the even columns spill into the empty odd ones; the short ones fit.
    struct Table : qzGridTableBase {
        int GetNumberRows() override { return 30; }
        int GetNumberCols() override { return 8; }
        // Asks Text directly, so a test for emptiness does not count as a request for the value.
        bool IsEmptyCell(int row, int col) override { return Text(row, col).IsEmpty(); }
        qzString GetValue(int row, int col) override {
            ++asked[{row, col}];
            return Text(row, col);
        }
        void SetValue(int, int, const qzString&) override {}
        static qzString Text(int row, int col) {
            return col % 2 ? qzString() : row % 3 ? qzString("short") : qzString('w', 40);
        }
        std::map<std::pair<int, int>, int> asked;
    };
    auto* table = new Table;
    MakeGrid(table);
    // Making the grid already asks for values; the counts start over for the one paint that Update
    // forces.
    table->asked.clear();
    grid->Refresh();
    grid->GetGridWindow()->Update();

    int painted = 0;
    for (int row = 0; row < table->GetNumberRows(); ++row)
        for (int col = 0; col < table->GetNumberCols(); ++col) {
            const int asked = table->asked[{row, col}];
            // False counts a cell that is only partly in view as visible, and such a cell is
            // painted too.
            EXPECT_EQ(asked, grid->IsVisible(row, col, false) ? 1 : 0) << row << ',' << col;
            painted += asked;
        }
    // Were no cell in view, the loop would pass without a single request.
    EXPECT_GT(painted, 20);
    EXPECT_GT(InkOf(*grid, 0, 1).width, 0);
}

TEST_F(GridDrawing, WithoutATableThereIsNothingToAskOrToFrame) {
    struct Watched : qzGrid {
        using qzGrid::qzGrid;
        void DrawCellHighlight(qzDC&, const qzGridCellAttr*) override { ++frames; }
        int frames = 0;
    };
    auto* bare = new Watched(panel, qzID_ANY, qzPoint(), qzSize(300, 200));
    bare->SetCellHighlightColour(qzColour(1, 2, 3));
    bare->SetCurrentCell({0, 0});
    bare->GetGridWindow()->SetFocus();
    for (const int key : {VK_DOWN, VK_END, VK_SPACE, VK_F2})
        PressKey(key, {VK_CONTROL});
    Click(bare->GetGridWindow());
    EXPECT_EQ(bare->frames, 0);
    EXPECT_EQ(bare->GetCurrentCell(), qzGridNoCellCoords);
    EXPECT_EQ(bare->GetDefaultRendererForCell(0, 0), nullptr);
    EXPECT_EQ(bare->GetDefaultEditorForCell(0, 0), nullptr);
}

// The labels have colours of their own: what the program gives the grid as a whole leaves them, and
// the colour that it gives them holds after that too.
TEST_F(GridDrawing, LabelsKeepTheirOwnColoursWhenTheGridIsGivenOthers) {
    const auto RGBOf = [](const qzColour& colour) {
        return RGB(colour.Red(), colour.Green(), colour.Blue());
    };
    const qzColour labels(0, 160, 0), whole(255, 0, 0), text(0, 0, 255);
    for (const bool labelColourSet : {false, true}) {
        SCOPED_TRACE(labelColourSet ? "label colour set" : "label colour left");
        MakeGrid(3, 3);
        if (labelColourSet)
            grid->SetLabelBackgroundColour(labels);
        const qzColour expected = grid->GetLabelBackgroundColour();
        grid->SetBackgroundColour(whole);
        grid->SetForegroundColour(text);
        Settle();
        EXPECT_EQ(grid->GetLabelBackgroundColour(), expected);
        for (const qzWindow* window : std::initializer_list<const qzWindow*>{
                 grid->GetRowLabelWindow(), grid->GetColLabelWindow(),
                 grid->GetCornerLabelWindow()}) {
            const WindowPixels pixels(window);
            EXPECT_EQ(pixels.Count(RGBOf(whole)), 0) << window->GetName();
            // More pixels than one row of the window holds, so a thin line in that colour is not
            // enough.
            EXPECT_GT(pixels.Count(RGBOf(expected)), pixels.Size().width) << window->GetName();
        }
    }
}

} // namespace
} // namespace qz::test
