/*
 * Builds a page with two scrolled views side by side. Mosaic paints its tiles itself and sets its
 * scrolled extent by hand from the tile constants, while MakeLongForm fills its view with real
 * controls and leaves the extent to a sizer. Build puts both under headings in one grid, and kPage
 * ties it to a title and a description.
 */
#include "page.h"

namespace {

using namespace showcase;

constexpr int kTiles = 20;
constexpr int kTileSize = 60;
constexpr int kScrollUnit = 10;
constexpr long kStyle = qzDEFAULT_SCROLLED_STYLE | qzSUNKEN_BORDER;

class Mosaic : public qzScrolledWindow {
public:
    explicit Mosaic(qzWindow* parent)
        : qzScrolledWindow(parent, qzID_ANY, qzDefaultPosition, qzDefaultSize, kStyle) {
        SetBackgroundColour(*qzWHITE);
        // 20 tiles of 60 pixels make 1200 pixels, or 120 units of 10. Keep the product a multiple
        // of kScrollUnit, or the division cuts off the last pixels.
        constexpr int units = kTiles * kTileSize / kScrollUnit;
        SetScrollbars(kScrollUnit, kScrollUnit, units, units);
    }

    // Tiles are placed in coordinates of the whole area, so the dc must arrive already shifted by
    // the scroll position.
    void OnDraw(qzDC& dc) override {
        dc.SetPen(*qzWHITE_PEN);
        dc.SetFont(GetFont());
        dc.SetBackgroundMode(qzTRANSPARENT);
        for (int row = 0; row < kTiles; ++row)
            for (int column = 0; column < kTiles; ++column)
                DrawTile(dc, row, column);
    }

private:
    static void DrawTile(qzDC& dc, int row, int column) {
        const qzRect tile(column * kTileSize, row * kTileSize, kTileSize, kTileSize);
        // With 20 tiles the parts stay between 130 and 245. From column 21 on, red would pass 255.
        dc.SetBrush(qzBrush(qzColour(130 + 6 * column, 225 - 5 * row, 245 - 6 * column)));
        dc.DrawRectangle(tile);
        dc.DrawLabel(qzString::Format("%c%d", 'A' + column, row + 1), tile, qzALIGN_CENTRE);
    }
};

qzWindow* MakeLongForm(qzWindow* parent) {
    auto* form = new qzScrolledWindow(parent, qzID_ANY, qzDefaultPosition, qzDefaultSize,
                                      kStyle | qzTAB_TRAVERSAL);
    auto* rows = new qzFlexGridSizer(2, kGap, kMargin);
    rows->AddGrowableCol(1);
    for (int row = 1; row <= 30; ++row) {
        rows->Add(new qzStaticText(form, qzID_ANY, qzString::Format("Row %d", row)), 0,
                  qzSF_CENTRE_Y);
        rows->Add(new qzButton(form, qzID_ANY, "Change..."), 0, qzSF_EXPAND);
    }
    SetContents(form, rows);
    // No scrolling sideways, only down.
    form->SetScrollRate(0, kScrollUnit);
    return form;
}

qzWindow* Build(qzWindow* parent) {
    auto* panel = new qzPanel(parent);
    auto* grid = new qzFlexGridSizer(2, kGap, kMargin);
    grid->AddGrowableRow(1);
    grid->AddGrowableCol(0);
    grid->Add(MakeHeading(panel, "Drawn in OnDraw()"));
    grid->Add(MakeHeading(panel, "Controls in a sizer"));
    grid->Add(new Mosaic(panel), 0, qzSF_EXPAND);

    qzWindow* form = MakeLongForm(panel);
    grid->Add(form, 0, qzSF_EXPAND);
    // Only column 0 grows, so the form needs a width of its own. The height of 0 lets it be lower
    // than its 30 rows, which then scroll.
    grid->SetItemMinSize(form, 260, 0);

    SetContents(panel, grid);
    return panel;
}

const Page kPage("Scrolling", "A view of a larger area, moved by scroll bars, keys and the wheel.",
                 Build);

} // namespace
