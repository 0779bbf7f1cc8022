/*
 * Shows three kinds of window on one page: splitters inside each other, sash windows docked round
 * a main pane, and a tool bar with faces drawn here. The splitters look after their own panes,
 * whereas Docks must run the layout algorithm itself whenever its size changes or a sash is
 * dragged. MakePane supplies the coloured panes for both. Build arranges the three in a grid of
 * two columns.
 */
#include "page.h"

#include <qz/generic/sash_layout.h>
#include <qz/generic/splitter_window.h>
#include <qz/generic/tool_bar_simple.h>

namespace {

using namespace showcase;

constexpr int kSmallestPane = 30;
constexpr qzSize kInitialSize(300, 300);

// The label is a window with a background of its own, so it is given the pane's colour too.
qzWindow* MakePane(qzWindow* parent, const char* text, const qzColour& colour) {
    auto* pane = new qzPanel(parent);
    pane->SetBackgroundColour(colour);
    (new qzStaticText(pane, qzID_ANY, text, qzPoint(kGap, kGap)))->SetBackgroundColour(colour);
    return pane;
}

qzWindow* MakeSplitters(qzWindow* parent) {
    // Only the inner splitter asks for live updates; the outer one keeps the default style. Every
    // pane is a child of the splitter that shows it, and so is the inner splitter itself.
    auto* outer = new qzSplitterWindow(parent, qzID_ANY, qzDefaultPosition, kInitialSize);
    auto* inner = new qzSplitterWindow(outer, qzID_ANY, qzDefaultPosition, kInitialSize,
                                       qzSPLITTER_3D_SASH | qzSPLITTER_LIVE_UPDATE);
    inner->SplitHorizontally(MakePane(inner, "Follows the sash at once", qzColour(215, 240, 215)),
                             MakePane(inner, "So does this", qzColour(255, 240, 200)), 140);
    outer->SplitVertically(MakePane(outer, "Follows a tracker", qzColour(215, 230, 250)), inner,
                           150);
    // Neither pane can be dragged narrower than 30 pixels, so none vanishes at the edge.
    inner->SetMinimumPaneSize(kSmallestPane);
    outer->SetMinimumPaneSize(kSmallestPane);
    return outer;
}

class Docks : public qzWindow {
public:
    explicit Docks(qzWindow* parent) : qzWindow(parent, qzID_ANY, qzDefaultPosition, kInitialSize) {
        // The order of these calls decides who gets the corners, as each dock takes its strip from
        // what the earlier ones left. In 300 by 300, "Top" takes 300 by 70, "Left" 110 by 230 and
        // "Bottom" 190 by 70, which leaves about 190 by 160 for the main pane. The sash goes on
        // the edge that faces the middle.
        Dock("Top", qzLAYOUT_TOP, qzLAYOUT_HORIZONTAL, qzSASH_BOTTOM);
        Dock("Left", qzLAYOUT_LEFT, qzLAYOUT_VERTICAL, qzSASH_RIGHT);
        Dock("Bottom", qzLAYOUT_BOTTOM, qzLAYOUT_HORIZONTAL, qzSASH_TOP);
        // Set before the handlers are connected, since both of them pass it to the layout.
        m_main = MakePane(this, "What is left", *qzWHITE);
        Connect(qzEVT_SIZE, &Docks::OnSize);
        Connect(qzEVT_SASH_DRAGGED, &Docks::OnSashDragged);
    }

private:
    void Dock(const char* text, qzLayoutAlignment side, qzLayoutOrientation orientation,
              qzSashEdgePosition sash) {
        auto* dock = new qzSashLayoutWindow(this);
        dock->SetAlignment(side);
        dock->SetOrientation(orientation);
        // One size serves both orientations: a horizontal dock uses the 70 as its height, a
        // vertical one the 110 as its width.
        dock->SetDefaultSize(qzSize(110, 70));
        dock->SetMinimumSizeX(kSmallestPane);
        dock->SetMinimumSizeY(kSmallestPane);
        dock->SetSashVisible(sash, true);
        dock->SetExtraBorderSize(2);
        MakePane(dock, text, qzColour(235, 225, 245));
    }

    void OnSize(qzSizeEvent&) { qzLayoutAlgorithm().LayoutWindow(this, m_main); }

    void OnSashDragged(qzSashEvent& event) {
        // Docks keeps no pointers to its docks, so the event has to tell which one was dragged.
        // The cast relies on Dock() making every sash window in here.
        auto* dock = static_cast<qzSashLayoutWindow*>(event.GetEventObject());
        const qzSize before = dock->GetDefaultSize();
        // The layout reads the default size, so the dragged size has to be stored before the call.
        // If the layout fails, the former size is put back.
        dock->SetDefaultSize(event.GetDragRect().GetSize());
        if (!qzLayoutAlgorithm().LayoutWindow(this, m_main))
            dock->SetDefaultSize(before);
    }

    qzWindow* m_main;
};

qzWindow* MakeToolBar(qzWindow* parent) {
    auto* bar = new qzToolBarSimple(parent, qzID_ANY, qzDefaultPosition, qzDefaultSize,
                                    qzTOOLBAR_DEFAULT_STYLE | qzTOOLBAR_3D_BUTTONS);
    const qzSize size(24, 24);
    bar->SetToolBitmapSize(size);
    bar->SetMargins(2, 2);
    bar->SetToolPacking(3);
    int id = 0;
    for (const auto& art : {qzART_GO_BACK, qzART_GO_FORWARD, qzART_GO_HOME, qzART_PRINT}) {
        qzBitmap face(size.width, size.height);
        qzMemoryDC dc;
        dc.SelectObject(face);
        // The bar's own colour goes underneath, so that it shows through where the picture is
        // transparent.
        dc.SetBackground(qzBrush(bar->GetBackgroundColour()));
        dc.Clear();
        const qzBitmap picture = qzArtProvider::GetBitmap(art);
        // Centred in 22 pixels, not 24: a picture 16 wide starts at (22 - 16) / 2 = 3 and leaves 5
        // on the far side.
        dc.DrawBitmap(picture, (22 - picture.GetWidth()) / 2, (22 - picture.GetHeight()) / 2, true);
        // Lets go of the bitmap before the bar uses it, as a bitmap can be selected into only one
        // dc at a time.
        dc.SelectObject(qzNullBitmap);
        bar->AddTool(++id, qzString(), face, qzString(), qzITEM_CHECK);
    }
    // Falls between the second and the third tool. Tools and separators come before Realize(),
    // which lays them out.
    bar->InsertSeparator(2);
    bar->Realize();
    // The ids run from 1 to 4, so id now names the last tool, which starts pressed.
    bar->ToggleTool(id, true);
    return bar;
}

qzWindow* Build(qzWindow* parent) {
    auto* panel = new qzPanel(parent);
    auto* grid = new qzFlexGridSizer(2, kGap, kMargin);
    grid->AddGrowableRow(1);
    grid->AddGrowableCol(0);
    grid->AddGrowableCol(1);
    grid->Add(MakeHeading(panel, "Nested splitters"));
    grid->Add(MakeHeading(panel, "Docked sash windows"));
    grid->Add(MakeSplitters(panel), 0, qzSF_EXPAND);
    grid->Add(new Docks(panel), 0, qzSF_EXPAND);
    grid->Add(MakeHeading(panel, "Simple tool bar"));
    // Fills the cell beside the heading, so that the tool bar starts the next row, under it.
    grid->Add(0, 0);
    grid->Add(MakeToolBar(panel));
    SetContents(panel, grid);
    return panel;
}

const Page kPage("Splitters and sashes", "Panes that the user resizes, and a self-drawn tool bar.",
                 Build);

} // namespace
