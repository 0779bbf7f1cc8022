/*
 * Measures the grid's time and memory with tables of very different lengths, and its first
 * appearance against a window drawn with plain GDI. The tables compute their cells, so what grows
 * with the rows is the grid's own work and not stored data. Time() sets up a new grid for each run
 * and returns either that set-up or an action on the painted grid. In `sight`, both sides show the
 * same table at the same sizes, paint it, scroll to the end and paint again.
 */
#include "support/bench.h"

#include <qz/grid/grid.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>

#include <memory>

namespace {

using namespace qz::bench;

// A table of any length that stores nothing but its size. A cell's text follows from its position:
// row 1234, column 5 gives 1239 % 100 = 39. Values written to it are dropped.
class VirtualTable : public qzGridTableBase {
public:
    explicit VirtualTable(int rows, int cols = 10) : m_rows(rows), m_cols(cols) {}
    int GetNumberRows() override { return m_rows; }
    int GetNumberCols() override { return m_cols; }
    bool IsEmptyCell(int, int) override { return false; }
    qzString GetValue(int row, int col) override { return qzString() << (row + col) % 100; }
    void SetValue(int, int, const qzString&) override {}

private:
    int m_rows;
    int m_cols;
};

using Action = std::function<void(qzGrid&, int rows)>;

/// The time of `action` on a shown grid; without one, that of setting the grid up.
double Time(int rows, const Action& action) {
    qzFrame frame(nullptr, qzID_ANY, "Grid", qzPoint(), qzSize(640, 480));
    frame.Show();
    qzGrid* grid = nullptr;
    // The set-up runs in both cases, including the first paint that Update() forces. An action
    // therefore meets a grid that is already painted.
    const double setUp = Seconds([&] {
        grid = new qzGrid(&frame, qzID_ANY, qzPoint(), frame.GetClientSize());
        grid->SetTable(new VirtualTable(rows), true);
        grid->GetGridWindow()->Update();
    });
    // An empty std::function, which a nullptr argument becomes, tests as false and selects the
    // set-up time.
    return action ? Seconds([&] { action(*grid, rows); }) : setUp;
}

void CompareRows(const char* name, double target, int many, int few, const Action& action) {
    CompareTimed(
        name, target, [&] { return Time(many, action); }, [&] { return Time(few, action); });
}

// Uses Time() to get a grid and ignores the time it returns.
double MegabytesWith(int rows) {
    double bytes = 0;
    Time(rows, [&](qzGrid& grid, int) {
        // A selected column and a jump to the last row come first, so that data the grid might
        // keep for each row in these cases is counted too.
        grid.SelectCol(1);
        grid.MakeCellVisible(rows - 1, 0);
        grid.GetGridWindow()->Update();
        // Read inside the action, while the grid still exists.
        bytes = GetMemoryUse().current;
    });
    return bytes / 1e6;
}

/// The first sight of a large table: set up in a batch, painted, and scrolled to its end.
namespace sight {

// These sizes serve the library's grid and PlainGrid alike. Changing them for one side alone would
// make the two pictures differ.
constexpr int kRows = 1000000;
constexpr int kCols = 20;
constexpr int kRowLabelWidth = 60;
constexpr int kColLabelHeight = 24;
constexpr int kRowHeight = 20;
constexpr int kColWidth = 70;
constexpr qzSize kFrameSize(640, 480);

// Paints at once what is already invalid, in the window and its children. It invalidates nothing
// itself, so a window with nothing to repaint costs little.
void PaintNow(HWND window) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

/// Runs `work` in a shown frame that is already painted.
double TimeInFrame(const std::function<void(qzFrame&)>& work) {
    qzFrame frame(nullptr, qzID_ANY, "Grid", qzPoint(), kFrameSize);
    frame.Show();
    // Gets the frame's own first paint out of the way before the clock starts.
    PaintNow(frame.GetHWND());
    return Seconds([&] { work(frame); });
}

double ShowLibraryGrid() {
    return TimeInFrame([](qzFrame& frame) {
        auto* grid = new qzGrid(&frame, qzID_ANY, qzPoint(), frame.GetClientSize());
        // The table and the sizes are set within one batch, so the grid is first painted after
        // EndBatch().
        grid->BeginBatch();
        grid->SetTable(new VirtualTable(kRows, kCols), true);
        grid->SetRowLabelSize(kRowLabelWidth);
        grid->SetColLabelSize(kColLabelHeight);
        grid->SetDefaultRowSize(kRowHeight, true);
        grid->SetDefaultColSize(kColWidth, true);
        grid->EndBatch();
        PaintNow(grid->GetHWND());
        grid->MakeCellVisible(kRows - 1, 0);
        PaintNow(grid->GetHWND());
    });
}

/// The same picture without the library: one window that draws its labels, lines and the cells in
/// view with GDI, and scrolls by whole units as the grid does.
class PlainGrid {
public:
    static constexpr const char* kClassName = "PlainGrid";

    // Has to run before the first PlainGrid is created, since the constructor asks for this class
    // by name. The class has no background brush, which leaves every pixel to Paint().
    static void Register() {
        WNDCLASSA description = {};
        description.lpfnWndProc = Procedure;
        description.hInstance = qzGetInstance();
        description.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        description.lpszClassName = kClassName;
        ::RegisterClassA(&description);
    }

    // Window creation gets `this` for Procedure. The window is made without WS_VISIBLE, so the
    // scroll ranges are in place before ShowWindow brings the first paint.
    PlainGrid(HWND parent, const SIZE& size)
        : m_font(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))),
          m_labelFont(MakeBold(m_font)),
          m_window(::CreateWindowExA(0, kClassName, "", WS_CHILD | WS_HSCROLL | WS_VSCROLL, 0, 0,
                                     size.cx, size.cy, parent, nullptr, qzGetInstance(), this)) {
        SetRange(SB_HORZ, kRowLabelWidth + kCols * kColWidth);
        SetRange(SB_VERT, kColLabelHeight + kRows * kRowHeight);
        ::ShowWindow(m_window, SW_SHOW);
    }

    // m_font is a stock object and is not deleted. The bold font was created here and is.
    ~PlainGrid() {
        ::DestroyWindow(m_window);
        ::DeleteObject(m_labelFont);
    }

    HWND GetHandle() const { return m_window; }

    void ScrollToEnd() {
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        ::GetScrollInfo(m_window, SB_VERT, &info);
        // Range and page were just read, and only the position is written back.
        info.fMask = SIF_POS;
        // The last position at which a full page still fits. With 1,000,000 rows nMax is
        // 1,333,334, so a page of 28 units gives position 1,333,307.
        info.nPos = info.nMax - static_cast<int>(info.nPage) + 1;
        ::SetScrollInfo(m_window, SB_VERT, &info, TRUE);
        // Scroll positions count units and m_top counts pixels: 1,333,307 * 15 = 19,999,605.
        m_top = info.nPos * kUnit;
        ::InvalidateRect(m_window, nullptr, FALSE);
    }

private:
    // The pixels in one scroll unit. It need not divide the row height, so the top row can be
    // partly scrolled away.
    static constexpr int kUnit = 15;

    // The caller owns the font that is returned.
    static HFONT MakeBold(HFONT font) {
        LOGFONTA description;
        ::GetObjectA(font, sizeof description, &description);
        description.lfWeight = FW_BOLD;
        return ::CreateFontIndirectA(&description);
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // Stores the object that came with CreateWindowExA, so that later messages can find it.
        // The message goes on to DefWindowProcA, whose result lets the creation continue.
        if (message == WM_NCCREATE) {
            const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            ::SetWindowLongPtrA(window, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
        }
        auto* self = reinterpret_cast<PlainGrid*>(::GetWindowLongPtrA(window, GWLP_USERDATA));
        // `self` is null for messages that arrive before the pointer is stored.
        if (message == WM_PAINT && self) {
            PAINTSTRUCT paint;
            // Marks the window as painted. Without it WM_PAINT would be sent again and again.
            const HDC dc = ::BeginPaint(window, &paint);
            self->Paint(dc);
            ::EndPaint(window, &paint);
            return 0;
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    void SetRange(int bar, int content) {
        RECT client;
        ::GetClientRect(m_window, &client);
        const int visible = bar == SB_VERT ? client.bottom : client.right;
        SCROLLINFO info = {};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        // Rounds the content up to whole units and takes one off, as the range starts at 0 and
        // includes both ends. The width of 60 + 20 * 70 = 1460 pixels needs 98 units, so nMax is
        // 97.
        info.nMax = (content + kUnit - 1) / kUnit - 1;
        // Rounds down, so a unit that is partly in view does not count and the end can still be
        // reached.
        info.nPage = visible / kUnit;
        ::SetScrollInfo(m_window, bar, &info, FALSE);
    }

    // Takes the rectangle by value, because DrawTextA wants a pointer that it may write through.
    static void Text(HDC dc, const qzString& text, RECT rect, UINT format) {
        ::DrawTextA(dc, text.c_str(), static_cast<int>(text.Length()), &rect,
                    format | DT_SINGLELINE | DT_NOPREFIX);
    }

    // Draws black along the right and bottom edges, then white along the left and top. LineTo
    // leaves out its end point, so the bottom line aims one pixel past the left edge. A stock pen
    // stays selected afterwards.
    void Bevel(HDC dc, const RECT& rect) const {
        ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        ::MoveToEx(dc, rect.right - 1, rect.top, nullptr);
        ::LineTo(dc, rect.right - 1, rect.bottom - 1);
        ::LineTo(dc, rect.left - 1, rect.bottom - 1);
        ::SelectObject(dc, ::GetStockObject(WHITE_PEN));
        ::MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
        ::LineTo(dc, rect.left, rect.top);
        ::LineTo(dc, rect.right - 1, rect.top);
    }

    // Draws the whole client area at the vertical position m_top. Columns do not move, as the
    // benchmark scrolls down only.
    void Paint(HDC dc) {
        RECT client;
        ::GetClientRect(m_window, &client);
        const int width = client.right;
        const int height = client.bottom;
        // At m_top = 19,999,605 this is row 999,980, whose top lies at 24 + 19,999,600 -
        // 19,999,605 = 19, partly under the column labels.
        const int firstRow = m_top / kRowHeight;
        // Adds the full height, column labels included, so it may take in a row below the window.
        // The limit keeps it from passing the last row of the table.
        const int lastRow = std::min((m_top + height) / kRowHeight, kRows - 1);
        const int lastCol = std::min(width / kColWidth, kCols - 1);
        const auto rowTop = [&](int row) { return kColLabelHeight + row * kRowHeight - m_top; };
        const auto colLeft = [](int col) { return kRowLabelWidth + col * kColWidth; };

        // This and the two label strips cover the whole window, so nothing of the previous
        // position stays visible.
        const RECT cells = {kRowLabelWidth, kColLabelHeight, width, height};
        ::FillRect(dc, &cells, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        const RECT top = {0, 0, width, kColLabelHeight};
        const RECT left = {0, kColLabelHeight, kRowLabelWidth, height};
        for (const RECT& labels : {top, left})
            ::FillRect(dc, &labels, ::GetSysColorBrush(COLOR_BTNFACE));

        ::SetBkMode(dc, TRANSPARENT);
        ::SelectObject(dc, m_font);
        // Keeps the cells of a partly scrolled row from drawing over the column labels. Selecting
        // a clip region copies it, so this handle still has to be deleted.
        const HRGN cellArea = ::CreateRectRgnIndirect(&cells);
        ::SelectClipRgn(dc, cellArea);
        for (int row = firstRow; row <= lastRow; ++row)
            for (int col = 0; col <= lastCol; ++col) {
                // The insets leave the grid lines free, which run along the last pixel of each
                // cell.
                const RECT rect = {colLeft(col) + 1, rowTop(row) + 1, colLeft(col + 1) - 2,
                                   rowTop(row + 1) - 2};
                Text(dc, m_table.GetValue(row, col), rect, DT_LEFT | DT_TOP);
            }
        // Deleted at the end of Paint, when a stock pen has taken its place, since GDI does not
        // delete a pen that is still selected.
        const HPEN linePen = ::CreatePen(PS_SOLID, 1, RGB(128, 128, 255));
        ::SelectObject(dc, linePen);
        for (int row = firstRow; row <= lastRow; ++row) {
            ::MoveToEx(dc, kRowLabelWidth, rowTop(row + 1) - 1, nullptr);
            ::LineTo(dc, width, rowTop(row + 1) - 1);
        }
        for (int col = 0; col <= lastCol; ++col) {
            ::MoveToEx(dc, colLeft(col + 1) - 1, kColLabelHeight, nullptr);
            ::LineTo(dc, colLeft(col + 1) - 1, height);
        }
        ::SelectClipRgn(dc, nullptr);
        ::DeleteObject(cellArea);

        ::SelectObject(dc, m_labelFont);
        Bevel(dc, {0, 0, kRowLabelWidth, kColLabelHeight});
        // The labels lie outside the cell area, so they are drawn after the clipping is lifted.
        for (int col = 0; col <= lastCol; ++col) {
            const RECT rect = {colLeft(col), 0, colLeft(col + 1), kColLabelHeight};
            Bevel(dc, rect);
            Text(dc, m_table.GetColLabelValue(col),
                 {rect.left + 2, 2, rect.right - 2, rect.bottom - 2}, DT_CENTER | DT_TOP);
        }
        for (int row = firstRow; row <= lastRow; ++row) {
            // Cuts off the part of the first row that lies under the column labels: a top of 19
            // becomes 24.
            const RECT rect = {0, std::max(rowTop(row), int(kColLabelHeight)), kRowLabelWidth,
                               rowTop(row + 1)};
            Bevel(dc, rect);
            Text(dc, m_table.GetRowLabelValue(row),
                 {2, rect.top + 2, rect.right - 2, rect.bottom - 2}, DT_LEFT | DT_VCENTER);
        }
        ::SelectObject(dc, ::GetStockObject(BLACK_PEN));
        ::DeleteObject(linePen);
    }

    // The same table type as the grid's, so both sides pay alike for making the cell texts.
    VirtualTable m_table{kRows, kCols};
    HFONT m_font;
    HFONT m_labelFont;
    int m_top = 0;
    // Declared last, so that table, fonts and m_top are initialised before creating the window
    // sends messages that use them.
    HWND m_window;
};

// The window goes with the frame, after the timing, as the grid does.
double ShowPlainGrid() {
    // Lives outside the lambda, so its destructor does not run inside the timing.
    std::unique_ptr<PlainGrid> plain;
    return TimeInFrame([&](qzFrame& frame) {
        const qzSize size = frame.GetClientSize();
        plain = std::make_unique<PlainGrid>(frame.GetHWND(), SIZE{size.width, size.height});
        PaintNow(plain->GetHandle());
        plain->ScrollToEnd();
        PaintNow(plain->GetHandle());
    });
}

} // namespace sight

} // namespace

// So many rows that a single byte for each would stand out against the rest of the process.
QZ_BENCHMARK(GridMemory) {
    // Measured before the large grid, so that memory which the large run leaves behind cannot
    // raise it.
    const double few = MegabytesWith(1000);
    Report("Grid process memory: 10,000,000 rows against 1,000", 1.1, MegabytesWith(10000000), few,
           "MB");
}

QZ_BENCHMARK(GridMillionRows) {
    // Without an action, CompareRows compares the set-up times.
    CompareRows("Grid set-up: 1,000,000 rows against 1,000", 1.3, 1000000, 1000, nullptr);
    CompareRows("Grid jump to the end: 1,000,000 rows against 1,000", 1.3, 1000000, 1000,
                [](qzGrid& grid, int rows) {
                    grid.MakeCellVisible(rows - 1, 0);
                    grid.GetGridWindow()->Update();
                });
    CompareRows("Grid selected column: 1,000,000 rows against 1,000", 1.3, 1000000, 1000,
                [](qzGrid& grid, int) {
                    grid.SelectCol(1);
                    grid.Refresh();
                    grid.GetGridWindow()->Update();
                });
}

QZ_BENCHMARK(GridManyChanges) {
    CompareRows("Grid colouring: 200,000 cells against 50,000", 5, 200000, 50000,
                [](qzGrid& grid, int rows) {
                    // One cell in each row, with the column going round the table's 10. Four times
                    // the rows with a target of 5 allows for growth in step with their number,
                    // while quadratic growth would come to 16.
                    for (int row = 0; row < rows; ++row)
                        grid.SetCellBackgroundColour(row, row % 10, qzColour(255, 255, 0));
                });
    CompareRows("Grid sizing in a batch: 200,000 rows against 50,000", 5, 200000, 50000,
                [](qzGrid& grid, int rows) {
                    grid.BeginBatch();
                    // Heights go from 20 to 26, so neighbouring rows differ and no single height
                    // fits them all.
                    for (int row = 0; row < rows; ++row)
                        grid.SetRowSize(row, 20 + row % 7);
                    grid.EndBatch();
                });
    CompareRows("Grid selecting: 40,000 rows against 10,000", 5, 40000, 10000,
                [](qzGrid& grid, int rows) {
                    for (int row = 0; row < rows; ++row)
                        grid.SelectRow(row, true);
                });
}

// Outside a batch each call redraws the native scroll bars, so only a sample of the rows is sized.
QZ_BENCHMARK(GridSingleSizes) {
    CompareRows("Grid sizing every 5,000th row singly: 200,000 against 50,000", 5, 200000, 50000,
                [](qzGrid& grid, int rows) {
                    // Makes 40 calls with 200,000 rows and 10 with 50,000, so the number of calls
                    // grows fourfold as the table does.
                    for (int row = 0; row < rows; row += 5000)
                        grid.SetRowSize(row, 20 + row % 7);
                });
}

QZ_BENCHMARK(GridFirstSight) {
    // Must come before the comparison, as ShowPlainGrid creates windows of this class.
    sight::PlainGrid::Register();
    CompareTimed("Grid set up, shown and at its end: 1,000,000 rows against plain GDI", 1.25,
                 sight::ShowLibraryGrid, sight::ShowPlainGrid);
}
