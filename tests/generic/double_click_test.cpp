// The second of two quick presses arrives as a double click in every window class of the library;
// each window that acts on a press acts on that one too.
#include <qz/controls/bitmap_button.h>
#include <qz/generic/calendar_ctrl.h>
#include <qz/generic/generic_tree_ctrl.h>
#include <qz/generic/sash_window.h>
#include <qz/generic/splitter_window.h>
#include <qz/generic/status_bar_generic.h>
#include <qz/generic/tool_bar_simple.h>
#include <qz/grid/grid.h>
#include <qz/html/cell.h>
#include <qz/html/simple_cells.h>
#include <qz/html/html_window.h>
#include <qz/images/image.h>

#include "support/window_fixture.h"

namespace {

using namespace qz::test;

qzBitmap RedSquare() {
    qzImage red(16, 15);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x)
            red.SetRGB(x, y, 255, 0, 0);
    return qzBitmap(red);
}

/// Counts the links clicked instead of following them.
class LinkCounter : public qzHtmlWindow {
public:
    explicit LinkCounter(qzWindow* parent)
        : qzHtmlWindow(parent, qzID_ANY, qzPoint(0, 0), qzSize(300, 200)) {}
    void OnLinkClicked(const qzHtmlLinkInfo&) override { ++clicks; }
    int clicks = 0;
};

/// The first word of the page.
const qzHtmlCell* FirstWord(const qzHtmlCell* cell) {
    for (; cell; cell = cell->GetNext()) {
        if (dynamic_cast<const qzHtmlWordCell*>(cell))
            return cell;
        const auto* container = dynamic_cast<const qzHtmlContainerCell*>(cell);
        if (const qzHtmlCell* found = container ? FirstWord(container->GetFirstCell()) : nullptr)
            return found;
    }
    return nullptr;
}

/// Makes its windows on `stage`, gives them real input and says what should have come of it.
struct PressCase {
    const char* name;
    void (*run)(qzPanel* stage, qzFrame* frame);
};

const PressCase kPressCases[] = {
    {"a check tool of the simple tool bar",
     [](qzPanel* stage, qzFrame*) {
         auto* bar = new qzToolBarSimple(stage, qzID_ANY, qzPoint(20, 20));
         bar->AddTool(1, "", RedSquare(), "", qzITEM_CHECK);
         bar->Realize();
         const EventRecorder clicks(stage, {qzEVT_COMMAND_MENU_SELECTED});
         Settle();
         DoubleClick(bar, qzPoint(8, 7));
         EXPECT_FALSE(bar->GetToolState(1));
         ASSERT_EQ(clicks.Count(), 2u);
         EXPECT_EQ(clicks.At<qzCommandEvent>(0).GetInt(), 1);
         EXPECT_EQ(clicks.At<qzCommandEvent>(1).GetInt(), 0);
     }},
    {"a bitmap button",
     [](qzPanel* stage, qzFrame*) {
         auto* button = new qzBitmapButton(stage, qzID_ANY, RedSquare(), qzPoint(20, 20));
         const EventRecorder clicks(stage, {qzEVT_COMMAND_BUTTON_CLICKED});
         Settle();
         DoubleClick(button, qzPoint(5, 5));
         EXPECT_EQ(clicks.Count(), 2u);
     }},
    {"the sash of a sash window",
     [](qzPanel* stage, qzFrame*) {
         auto* window = new qzSashWindow(stage, qzID_ANY, qzPoint(60, 40), qzSize(100, 80));
         window->SetSashVisible(qzSASH_RIGHT, true);
         const EventRecorder drags(stage, {qzEVT_SASH_DRAGGED});
         Settle();
         ClickThenDrag(window, qzPoint(99, 40), qzPoint(70, 40));
         ASSERT_EQ(drags.Count(), 1u);
         EXPECT_EQ(drags.Last<qzSashEvent>().GetDragRect().width, 70);
     }},
    {"the sash of a splitter whose double click a handler refuses",
     [](qzPanel* stage, qzFrame*) {
         auto* splitter =
             new qzSplitterWindow(stage, qzID_ANY, qzPoint(20, 10), qzSize(200, 200), 0);
         splitter->SplitVertically(new qzWindow(splitter, qzID_ANY),
                                   new qzWindow(splitter, qzID_ANY), 100);
         const OnEvent<qzSplitterEvent> refuse(splitter, qzEVT_COMMAND_SPLITTER_DOUBLECLICKED,
                                               [](qzSplitterEvent& event) { event.Veto(); });
         Settle();
         const int sash = splitter->GetSashPosition();
         ClickThenDrag(splitter, qzPoint(sash, 50), qzPoint(sash + 40, 50));
         EXPECT_TRUE(splitter->IsSplit());
         EXPECT_EQ(splitter->GetSashPosition(), sash + 40);
     }},
    {"the arrow of the calendar",
     [](qzPanel* stage, qzFrame*) {
         auto* calendar =
             new qzCalendarCtrl(stage, qzID_ANY, qzDateTime(31, qzDateTime::January, 2024),
                                qzPoint(10, 10), qzDefaultSize, qzCAL_STEP_MONTHS | qzNO_BORDER);
         Settle();
         qzPoint arrow(-1, -1);
         const qzSize size = calendar->GetClientSize();
         for (int y = 0; y < size.height && arrow.x < 0; ++y)
             for (int x = size.width - 1; x >= 0 && arrow.x < 0; --x)
                 if (calendar->HitTest(qzPoint(x, y)) == qzCAL_HIT_NEXT_MONTH)
                     arrow = qzPoint(x - 2, y + 2);
         ASSERT_GE(arrow.x, 0);
         ASSERT_EQ(calendar->HitTest(arrow), qzCAL_HIT_NEXT_MONTH);
         DoubleClick(calendar, arrow);
         EXPECT_EQ(calendar->GetDate().GetMonth(), qzDateTime::March);
     }},
    {"the button of a tree item",
     [](qzPanel* stage, qzFrame*) {
         auto* tree = new qzGenericTreeCtrl(stage, qzID_ANY, qzPoint(30, 10), qzSize(240, 200));
         const qzTreeItemId root = tree->AddRoot("root");
         const qzTreeItemId apple = tree->AppendItem(root, "apple");
         tree->AppendItem(apple, "core");
         tree->Expand(root);
         const EventRecorder toggles(
             stage, {qzEVT_COMMAND_TREE_ITEM_EXPANDED, qzEVT_COMMAND_TREE_ITEM_COLLAPSED});
         Settle();
         qzRect rect;
         tree->GetBoundingRect(apple, rect);
         DoubleClick(tree, qzPoint(rect.x - static_cast<int>(tree->GetSpacing()),
                                   rect.y + rect.height / 2));
         EXPECT_EQ(toggles.Types(), (EventTypes{qzEVT_COMMAND_TREE_ITEM_EXPANDED,
                                                qzEVT_COMMAND_TREE_ITEM_COLLAPSED}));
         EXPECT_FALSE(tree->IsExpanded(apple));
     }},
    {"the generic status bar, whose clicks its frame gets",
     [](qzPanel* stage, qzFrame* frame) {
         auto* bar = new qzStatusBarGeneric(stage);
         bar->SetSize(0, 100, 300, 24);
         const EventRecorder presses(frame, {qzEVT_LEFT_DOWN, qzEVT_LEFT_DCLICK, qzEVT_RIGHT_DOWN});
         Settle();
         Click(bar, qzPoint(50, 10), Button::Right);
         DoubleClick(bar, qzPoint(50, 10));
         EXPECT_EQ(presses.Types(), (EventTypes{qzEVT_RIGHT_DOWN, qzEVT_LEFT_DOWN, qzEVT_LEFT_DOWN,
                                                qzEVT_LEFT_DCLICK}));
         if (presses.Count() > 0) {
             const auto& press = presses.At<qzMouseEvent>(0);
             EXPECT_EQ(press.GetPosition(), frame->ScreenToClient(bar->ClientToScreen({50, 10})));
         }
     }},
    {"a column label of the grid",
     [](qzPanel* stage, qzFrame*) {
         auto* grid = new qzGrid(stage, qzID_ANY, qzPoint(0, 0), qzSize(300, 200));
         grid->CreateGrid(3, 3);
         const EventRecorder labels(stage,
                                    {qzEVT_GRID_LABEL_LEFT_CLICK, qzEVT_GRID_LABEL_LEFT_DCLICK});
         Settle();
         const qzRect column = grid->CellToRect(0, 1);
         DoubleClick(grid->GetColLabelWindow(),
                     qzPoint(column.x + column.width / 2, grid->GetColLabelSize() / 2));
         EXPECT_EQ(labels.Types(),
                   (EventTypes{qzEVT_GRID_LABEL_LEFT_CLICK, qzEVT_GRID_LABEL_LEFT_CLICK,
                               qzEVT_GRID_LABEL_LEFT_DCLICK}));
     }},
    {"a cell and the corner of the grid, with the left button",
     [](qzPanel* stage, qzFrame*) {
         auto* grid = new qzGrid(stage, qzID_ANY, qzPoint(0, 0), qzSize(300, 200));
         grid->CreateGrid(3, 3);
         const EventRecorder clicks(stage,
                                    {qzEVT_GRID_CELL_LEFT_CLICK, qzEVT_GRID_CELL_LEFT_DCLICK,
                                     qzEVT_GRID_LABEL_LEFT_CLICK, qzEVT_GRID_LABEL_LEFT_DCLICK});
         Settle();
         const qzRect cell = grid->CellToRect(2, 1);
         DoubleClick(grid->GetGridWindow(),
                     qzPoint(cell.x + cell.width / 2, cell.y + cell.height / 2));
         // The second press is the one that moved the cursor, and opened no editor.
         EXPECT_EQ(grid->GetCursorRow(), 2);
         EXPECT_EQ(grid->GetCursorCol(), 1);
         EXPECT_FALSE(grid->IsCellEditControlShown());
         DoubleClick(grid->GetCornerLabelWindow(),
                     qzPoint(grid->GetRowLabelSize() / 2, grid->GetColLabelSize() / 2));
         EXPECT_EQ(clicks.Types(),
                   (EventTypes{qzEVT_GRID_CELL_LEFT_CLICK, qzEVT_GRID_CELL_LEFT_CLICK,
                               qzEVT_GRID_CELL_LEFT_DCLICK, qzEVT_GRID_LABEL_LEFT_CLICK,
                               qzEVT_GRID_LABEL_LEFT_CLICK, qzEVT_GRID_LABEL_LEFT_DCLICK}));
         EXPECT_TRUE(grid->IsSelection());
     }},
    {"a tree item, with the right button",
     [](qzPanel* stage, qzFrame*) {
         auto* tree = new qzGenericTreeCtrl(stage, qzID_ANY, qzPoint(30, 10), qzSize(240, 200));
         const qzTreeItemId root = tree->AddRoot("root");
         const qzTreeItemId apple = tree->AppendItem(root, "apple");
         tree->Expand(root);
         const EventRecorder menus(stage, {qzEVT_COMMAND_TREE_ITEM_RIGHT_CLICK});
         Settle();
         qzRect rect;
         tree->GetBoundingRect(apple, rect, true);
         DoubleClick(tree, qzPoint(rect.x + 3, rect.y + rect.height / 2), Button::Right);
         EXPECT_EQ(menus.Count(), 2u);
     }},
    {"a row label and a cell of the grid, with the right button",
     [](qzPanel* stage, qzFrame*) {
         auto* grid = new qzGrid(stage, qzID_ANY, qzPoint(0, 0), qzSize(300, 200));
         grid->CreateGrid(3, 3);
         const EventRecorder menus(stage,
                                   {qzEVT_GRID_LABEL_RIGHT_CLICK, qzEVT_GRID_LABEL_RIGHT_DCLICK,
                                    qzEVT_GRID_CELL_RIGHT_CLICK, qzEVT_GRID_CELL_RIGHT_DCLICK});
         Settle();
         const qzRect cell = grid->CellToRect(1, 1);
         const qzPoint middle(cell.x + cell.width / 2, cell.y + cell.height / 2);
         DoubleClick(grid->GetRowLabelWindow(), qzPoint(grid->GetRowLabelSize() / 2, middle.y),
                     Button::Right);
         DoubleClick(grid->GetGridWindow(), middle, Button::Right);
         EXPECT_EQ(menus.Types(),
                   (EventTypes{qzEVT_GRID_LABEL_RIGHT_CLICK, qzEVT_GRID_LABEL_RIGHT_CLICK,
                               qzEVT_GRID_LABEL_RIGHT_DCLICK, qzEVT_GRID_CELL_RIGHT_CLICK,
                               qzEVT_GRID_CELL_RIGHT_CLICK, qzEVT_GRID_CELL_RIGHT_DCLICK}));
     }},
    {"a link of an HTML page",
     [](qzPanel* stage, qzFrame*) {
         auto* page = new LinkCounter(stage);
         page->SetPage("<a href=\"x.htm\">Follow</a>");
         Settle();
         const qzHtmlCell* word = FirstWord(page->GetRootCell());
         ASSERT_TRUE(word);
         DoubleClick(page, page->CalcScrolledPosition(word->GetPagePosition() + qzPoint(3, 3)));
         EXPECT_EQ(page->clicks, 2);
     }},
};

using DoubleClicks = PanelTest;

TEST_F(DoubleClicks, TheSecondPressOfADoubleClickIsAPressEverywhere) {
    for (const PressCase& row : kPressCases) {
        SCOPED_TRACE(row.name);
        auto* stage = new qzPanel(panel, qzID_ANY, qzPoint(), panel->GetClientSize());
        row.run(stage, frame);
        delete stage;
        ParkMouse();
        Settle();
    }
}

} // namespace
