/*
 * Lays out real child windows with each kind of sizer and compares their native rectangles with
 * values worked out by hand. Most tests fill a sizer with windows of known size, give it a
 * rectangle through SetDimension and read back where the windows went. The windows are children of
 * the panel, not of the sizer, so they outlive a sizer that goes out of scope. Later tests delete
 * windows or sizers, some of them from inside a size event, and check that the layout leaves the
 * dead items alone.
 */
#include <qz/windowing/sizer.h>

#include <qz/controls/static_box.h>
#include <qz/controls/text_ctrl.h>
#include <qz/windowing/panel.h>

#include "support/gui.h"
#include "support/window_fixture.h"

namespace {

using namespace qz::test;

class Sizer : public FrameTest {
protected:
    qzWindow* MakeWindow(int width, int height) {
        return new qzWindow(panel, qzID_ANY, qzPoint(0, 0), qzSize(width, height));
    }

    /// Adds windows of these sizes.
    std::vector<qzWindow*> Fill(qzSizer& sizer, std::initializer_list<qzSize> sizes, int flags) {
        // The result keeps the order of the sizes. All items get a proportion of 0, so a test adds
        // those that stretch itself.
        std::vector<qzWindow*> windows;
        for (const qzSize& size : sizes) {
            windows.push_back(MakeWindow(size.width, size.height));
            sizer.Add(windows.back(), 0, flags);
        }
        return windows;
    }

    qzPanel* const panel = new qzPanel(frame, qzID_ANY, qzPoint(0, 0), qzSize(400, 300));
};

// Tests that give each item its own width use this to see which items are left and in what order.
std::vector<int> MinimumWidths(const qzSizer& sizer) {
    std::vector<int> widths;
    for (const qzSizerItem* item : sizer.GetChildren())
        widths.push_back(item->GetMinSize().width);
    return widths;
}

// Passed as user data, it shows through the counter when a sizer deletes what it was given.
struct Counted : qzObject {
    explicit Counted(int& deaths) : deaths(deaths) {}
    ~Counted() override { ++deaths; }
    int& deaths;
};

TEST_F(Sizer, BoxSharesFreeSpaceAndGivesTheRemainderToTheFirstThatStretches) {
    qzBoxSizer row(qzHORIZONTAL);
    const auto fixed = Fill(row, {{10, 8}, {20, 12}}, 0);
    qzWindow* one = MakeWindow(5, 5);
    qzWindow* two = MakeWindow(5, 5);
    row.Add(one, 1);
    row.Add(two, 2);
    // The smallest share that suits both stretching items is 5, so they need 5 + 10 beside the
    // fixed 30. With one hidden, two needs 5 / 2 rounded up, times 2, which is 6, hence 36 below.
    EXPECT_EQ(row.GetMinSize(), qzSize(45, 12));

    // 100 - 30 leaves 70 for 3 shares of 23. The pixel left over goes to the first, so one gets 24
    // and two gets 46, and together they end exactly at 3 + 100.
    row.SetDimension(3, 4, 100, 30);
    EXPECT_EQ(NativeRect(fixed[1]), qzRect(13, 4, 20, 12));
    EXPECT_EQ(NativeRect(one), qzRect(33, 4, 24, 5));
    EXPECT_EQ(NativeRect(two), qzRect(57, 4, 46, 5));

    // Showing or hiding only marks the item. Layout then hands its space to the others, so two
    // gets all 70.
    row.Show(one, false);
    row.Layout();
    EXPECT_FALSE(row.IsShown(one));
    EXPECT_FALSE(::IsWindowVisible(one->GetHWND()));
    EXPECT_EQ(row.GetMinSize(), qzSize(36, 12));
    EXPECT_EQ(NativeRect(two), qzRect(33, 4, 70, 5));
}

TEST_F(Sizer, SqueezedBelowItsFixedPartAnItemThatStretchesGetsNothing) {
    qzBoxSizer column(qzVERTICAL);
    const auto before = Fill(column, {{20, 100}}, 0);
    qzWindow* stretching = MakeWindow(20, 20);
    column.Add(stretching, 1);
    const auto after = Fill(column, {{20, 30}}, 0);

    // As a frame is when the user drags it smaller than its contents.
    column.SetDimension(0, 0, 20, 50);
    // The fixed items need 130 of the 50 pixels. The stretching one is cut to 0, not to a negative
    // height, and the next keeps its full size past the end.
    EXPECT_EQ(NativeRect(stretching), qzRect(0, 100, 20, 0));
    EXPECT_EQ(NativeRect(after[0]), qzRect(0, 100, 20, 30));
}

TEST_F(Sizer, FlagsPlaceAnItemInItsSpace) {
    struct Case {
        int flags;
        qzRect inColumn, inRow, inCell;
    };
    // The space is 101 by 101 and the window 40 by 20, so centred is (30, 40) with halves dropped,
    // right is 61 and bottom is 81. A box aligns only across its direction. In a cell, centring
    // both ways at once has no effect, and horizontal centring wins over right, while in a column
    // right wins. The border of 3 counts only on the sides that the flags name: 101 - 6 = 95. A
    // shaped item keeps its 2 to 1 ratio, so it grows to 101 by 50 in a cell but not in a box.
    const Case cases[] = {
        {0, {0, 0, 40, 20}, {0, 0, 40, 20}, {0, 0, 40, 20}},
        {qzSF_CENTRE, {30, 0, 40, 20}, {0, 40, 40, 20}, {0, 0, 40, 20}},
        {qzSF_CENTRE_X | qzSF_BOTTOM, {30, 0, 40, 20}, {0, 81, 40, 20}, {30, 81, 40, 20}},
        {qzSF_RIGHT | qzSF_CENTRE_Y, {61, 0, 40, 20}, {0, 40, 40, 20}, {61, 40, 40, 20}},
        {qzSF_RIGHT | qzSF_CENTRE_X, {61, 0, 40, 20}, {0, 0, 40, 20}, {30, 0, 40, 20}},
        {qzSF_EXPAND | qzSF_RIGHT, {0, 0, 101, 20}, {0, 0, 40, 101}, {0, 0, 101, 101}},
        {qzSF_EXPAND | qzSF_ALL_BORDERS, {3, 3, 95, 20}, {3, 3, 40, 95}, {3, 3, 95, 95}},
        {qzSF_RIGHT | qzSF_RIGHT_BORDER, {58, 0, 40, 20}, {0, 0, 40, 20}, {58, 0, 40, 20}},
        {qzSF_SHAPED | qzSF_CENTRE_Y, {0, 0, 40, 20}, {0, 40, 40, 20}, {0, 25, 101, 50}},
        {qzSF_SHAPED | qzSF_RIGHT | qzSF_BOTTOM,
         {61, 0, 40, 20},
         {0, 81, 40, 20},
         {0, 51, 101, 50}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.flags);
        // The temporary sizer lives until the end of the call's full expression, and its window
        // stays behind on the panel.
        const auto place = [&](qzSizer&& sizer) {
            qzWindow* window = MakeWindow(40, 20);
            sizer.Add(window, 0, each.flags, 3);
            sizer.SetDimension(0, 0, 101, 101);
            return NativeRect(window);
        };
        EXPECT_EQ(place(qzBoxSizer(qzVERTICAL)), each.inColumn);
        EXPECT_EQ(place(qzBoxSizer(qzHORIZONTAL)), each.inRow);
        EXPECT_EQ(place(qzGridSizer(1)), each.inCell);
    }
}

TEST_F(Sizer, GridHasEqualCellsAndKeepsThoseOfHiddenItems) {
    // With 0 columns the count follows from the items: 5 items in 2 rows need 3 columns. An empty
    // grid still reports 10 by 10.
    qzGridSizer grid(2, 0, 3, 5);
    EXPECT_EQ(grid.GetMinSize(), qzSize(10, 10));
    const auto windows = Fill(grid, {{30, 5}, {10, 20}, {1, 1}, {1, 1}, {1, 1}}, qzSF_EXPAND);
    grid.Show(windows[0], false);
    // The hidden item still sets the cell width of 30: 3 * 30 + 2 * 5 = 100 across and 2 * 20 + 3
    // = 43 down.
    EXPECT_EQ(grid.GetMinSize(), qzSize(100, 43));

    // Cells become (132 - 10) / 3 = 40 by (64 - 3) / 2 = 30, with the remainders unused. The fifth
    // item is second in the second row, at x = 10 + 45 and y = 10 + 33.
    grid.SetDimension(10, 10, 132, 64);
    EXPECT_EQ(NativeRect(windows[2]), qzRect(100, 10, 40, 30));
    EXPECT_EQ(NativeRect(windows[4]), qzRect(55, 43, 40, 30));
}

TEST_F(Sizer, FlexibleGridGrowsByItsSharesAndIsClippedWhenTooSmall) {
    qzFlexGridSizer grid(2, 2, 4);
    const auto windows = Fill(grid, {{30, 10}, {10, 20}, {20, 5}, {50, 5}}, qzSF_EXPAND);
    // The columns are 30 and 50 wide and the rows 20 and 5 high, with gaps of 4 and 2 between
    // them.
    EXPECT_EQ(grid.GetMinSize(), qzSize(84, 27));
    // A row named twice gets two shares, and row 7 does not exist and gets none. Of the 58 - 27 =
    // 31 extra pixels each of the 3 shares is 10, so the rows grow to 40 and 15.
    for (const int row : {0, 0, 1, 7})
        grid.AddGrowableRow(row);
    grid.AddGrowableCol(1);

    grid.SetDimension(0, 0, 100, 58);
    EXPECT_EQ(NativeRect(windows[0]), qzRect(0, 0, 30, 40));
    EXPECT_EQ(NativeRect(windows[3]), qzRect(34, 42, 66, 15));

    grid.RemoveGrowableCol(1);
    grid.Layout();
    EXPECT_EQ(NativeRect(windows[3]).width, 50);

    // Positions still come from the minimum sizes. The second column starts at 34 and is cut to 6,
    // and the second row starts at 22, past the height of 15, so its height is 0.
    grid.SetDimension(0, 0, 40, 15);
    EXPECT_EQ(NativeRect(windows[1]), qzRect(34, 0, 6, 15));
    EXPECT_EQ(NativeRect(windows[3]), qzRect(34, 22, 6, 0));
}

TEST_F(Sizer, StaticBoxSurroundsItsItems) {
    auto* box = new qzStaticBox(panel, qzID_ANY, "Group");
    qzStaticBoxSizer group(box, qzVERTICAL);
    qzWindow* inner = MakeWindow(30, 20);
    group.Add(inner, 1, qzSF_EXPAND);
    const int top = box->GetCharHeight();
    // The frame takes 5 pixels at the left, right and bottom, and the height of the caption's text
    // at the top.
    EXPECT_EQ(group.GetMinSize(), qzSize(40, 25 + top));

    group.SetDimension(10, 20, 100, 80);
    EXPECT_EQ(NativeRect(box), qzRect(10, 20, 100, 80));
    EXPECT_EQ(NativeRect(inner), qzRect(15, 20 + top, 90, 75 - top));
    // The group reports its whole rectangle, box included, not the smaller one that it gives its
    // items.
    EXPECT_EQ(qzRect(group.GetPosition(), group.GetSize()), qzRect(10, 20, 100, 80));
}

/// The metrics of the font as Windows gives them, on a context of the screen.
TEXTMETRICA MetricsOf(const qzFont& font) {
    const HDC screen = ::GetDC(nullptr);
    // The former font is kept so that it can be put back before the context is released, as a font
    // still selected into a context must not be deleted.
    const HGDIOBJ old = ::SelectObject(screen, font.GetHFONT());
    TEXTMETRICA metrics = {};
    ::GetTextMetricsA(screen, &metrics);
    ::SelectObject(screen, old);
    ::ReleaseDC(nullptr, screen);
    return metrics;
}

TEST_F(Sizer, TextIsMeasuredInTheFontThatDrawsIt) {
    const qzFont large(28, qzSWISS, qzNORMAL, qzBOLD);
    const TEXTMETRICA metrics = MetricsOf(large);
    // A font clearly larger than an ordinary one is needed here, or measuring in the wrong font
    // might give the same numbers.
    ASSERT_GT(metrics.tmHeight, 30);

    // A text field knows its own line height: where its second line begins.
    auto* field =
        new qzTextCtrl(panel, qzID_ANY, "a\nb", qzPoint(0, 0), qzSize(200, 150), qzTEXT_MULTILINE);
    field->SetFont(large);
    const LRESULT first = Send(field, EM_POSFROMCHAR, 0);
    const LRESULT second = Send(field, EM_POSFROMCHAR, Send(field, EM_LINEINDEX, 1));
    // The message packs x and y into one value, each a signed 16-bit number, so y is cast before
    // subtracting.
    const int line = static_cast<short>(HIWORD(second)) - static_cast<short>(HIWORD(first));
    EXPECT_EQ(field->GetCharHeight(), line);

    auto* window = new qzWindow(panel, qzID_ANY, qzPoint(0, 0), qzSize(50, 50));
    window->SetFont(large);
    EXPECT_EQ(window->GetCharWidth(), metrics.tmAveCharWidth);
    EXPECT_EQ(window->GetCharHeight(), metrics.tmHeight);
    // 4 horizontal dialog units are one average character width and 8 vertical ones are one
    // character height.
    EXPECT_EQ(window->ConvertDialogToPixels(qzSize(4, 8)),
              qzSize(metrics.tmAveCharWidth, metrics.tmHeight));

    // The first item of a group stands below its caption.
    auto* box = new qzStaticBox(panel, qzID_ANY, "Group");
    box->SetFont(large);
    qzStaticBoxSizer group(box, qzVERTICAL);
    qzWindow* inner = MakeWindow(30, 20);
    group.Add(inner, 1, qzSF_EXPAND);
    group.SetDimension(10, 20, 200, 150);
    EXPECT_GE(NativeRect(inner).y, 20 + metrics.tmHeight);
}

TEST_F(Sizer, MinimumSizesComeFromTheWindowTheCallerOrTheBestSize) {
    qzBoxSizer outer(qzHORIZONTAL);
    auto* inner = new qzBoxSizer(qzVERTICAL);
    outer.Add(inner);
    qzWindow* fixed = Fill(*inner, {{10, 10}}, 0)[0];
    qzWindow* following = Fill(outer, {{20, 5}}, qzSF_ADJUST_MINSIZE)[0];

    // An ordinary item keeps the size that its window had when it was added, so this changes
    // nothing. The other follows its window and takes the hint for the height: 10 + 25 = 35 wide
    // and 15 high.
    fixed->SetSize(99, 99);
    following->SetSize(25, 5);
    following->SetSizeHints(-1, 15);
    EXPECT_EQ(outer.GetMinSize(), qzSize(35, 15));

    // The search reaches into nested sizers. A minimum set on the nested sizer itself only raises
    // its size: 50 wide, but still 30 high for the window inside.
    EXPECT_TRUE(outer.SetItemMinSize(fixed, 12, 30));
    EXPECT_EQ(outer.GetMinSize(), qzSize(37, 30));
    EXPECT_TRUE(outer.SetItemMinSize(inner, 50, 0));
    EXPECT_EQ(outer.GetMinSize(), qzSize(75, 30));
    // Both report failure: the panel is not an item, and index 2 is past the two that there are.
    EXPECT_FALSE(outer.SetItemMinSize(panel, 1, 1));
    EXPECT_FALSE(outer.SetItemMinSize(2, 1, 1));
}

TEST_F(Sizer, InsertionBeyondTheEndPrepends) {
    qzBoxSizer sizer(qzVERTICAL);
    // Spacers with different widths serve as names. The list goes 1, then 1 2, then 1 3 2; index 9
    // puts 4 at the front, and 5 goes before it.
    sizer.Add(1, 0);
    sizer.Insert(1, 2, 0);
    sizer.Insert(1, 3, 0);
    sizer.Insert(9, 4, 0);
    sizer.Prepend(5, 0);
    EXPECT_EQ(MinimumWidths(sizer), (std::vector{5, 4, 1, 3, 2}));
    // A number here is an index, not a width: 5 is one past the end, and 2 takes out the spacer of
    // width 1.
    EXPECT_FALSE(sizer.Remove(5));
    EXPECT_FALSE(sizer.Remove(-1));
    EXPECT_TRUE(sizer.Remove(2));
    EXPECT_EQ(MinimumWidths(sizer), (std::vector{5, 4, 3, 2}));
}

TEST_F(Sizer, WindowsAndSizersLetGoOfEachOther) {
    int deaths = 0;
    auto sizer = std::make_unique<qzBoxSizer>(qzVERTICAL);
    const auto windows = Fill(*sizer, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 0);
    auto* nested = new qzBoxSizer(qzVERTICAL);
    nested->Add(0, 0, 0, 0, 0, new Counted(deaths));
    sizer->Add(nested, 0, 0, 0, new Counted(deaths));

    // Removing a nested sizer deletes it, so the data of its own item and that of the item inside
    // it both die.
    EXPECT_TRUE(sizer->Remove(nested));
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(sizer->Remove(0));
    EXPECT_TRUE(sizer->Remove(windows[1]));
    // A deleted window takes its item along. Removing an item by index or by window leaves the
    // window alive.
    delete windows[2];
    EXPECT_EQ(MinimumWidths(*sizer), std::vector{4});

    sizer.reset();
    // Windows that survive must not keep a pointer to the sizer, whether they were removed one by
    // one or it was deleted around them.
    for (const int survivor : {0, 1, 3})
        EXPECT_EQ(windows[survivor]->GetContainingSizer(), nullptr) << survivor;
}

TEST_F(Sizer, DeletingWindowsLeavesNoItemWithOne) {
    for (const bool clear : {false, true}) {
        qzBoxSizer outer(qzVERTICAL);
        auto* inner = new qzBoxSizer(qzHORIZONTAL);
        qzWindow* parent = Fill(outer, {{1, 1}}, 0)[0];
        outer.Add(new qzWindow(parent, qzID_ANY)); // dies with the item before it
        outer.Add(inner);
        Fill(*inner, {{1, 1}, {1, 1}}, 0);
        Fill(outer, {{1, 1}}, 0);

        // DeleteWindows leaves the nested sizer as an item, hence the 1, while Clear removes that
        // as well. Deleting the first window also removes the item after it, so the loop over the
        // items must not hold on to the next one.
        clear ? outer.Clear(true) : outer.DeleteWindows();
        EXPECT_EQ(panel->GetChildren().GetCount(), 0u);
        EXPECT_EQ(outer.GetChildren().GetCount(), clear ? 0u : 1u);
        // Laying out again would reach an item that still pointed to a deleted window.
        outer.SetDimension(0, 0, 50, 50);
    }
}

TEST_F(Sizer, AWindowMayBeDestroyedWhileItIsPlaced) {
    qzBoxSizer row(qzHORIZONTAL);
    const auto windows = Fill(row, {{10, 10}, {10, 10}}, qzSF_EXPAND);
    // The height grows from 10 to 50, which sends the size event in the middle of the layout. The
    // second window still goes to x = 10, the place that it had with the first present.
    const OnEvent<> suicide(windows[0], qzEVT_SIZE, [&](qzEvent&) { windows[0]->Destroy(); });
    row.SetDimension(0, 0, 50, 50);
    EXPECT_EQ(row.GetChildren().GetCount(), 1u);
    EXPECT_EQ(NativeRect(windows[1]), qzRect(10, 0, 10, 50));
}

TEST_F(Sizer, ASizeHandlerMayDestroyALaterSiblingOrReplaceTheSizer) {
    const std::function<qzSizer*()> makers[] = {
        [] { return new qzBoxSizer(qzHORIZONTAL); },
        [] { return new qzGridSizer(3); },
        [] { return new qzFlexGridSizer(3); },
        [&] { return new qzStaticBoxSizer(new qzStaticBox(panel, qzID_ANY, ""), qzHORIZONTAL); },
    };
    for (const auto& make : makers)
        for (const bool wholeSizer : {false, true}) {
            std::unique_ptr<qzSizer> sizer(make());
            // The third window is 20 high so that the first grows in the flexible grid too, where
            // no row is growable. Without a change of size the handler would not run.
            const auto windows = Fill(*sizer, {{10, 10}, {10, 10}, {10, 20}}, qzSF_EXPAND);

            // The new items are likely to take the places of the deleted ones in memory.
            qzBoxSizer newcomers(qzVERTICAL);
            const OnEvent<> handler(windows[0], qzEVT_SIZE, [&](qzEvent&) {
                wholeSizer ? sizer.reset() : delete windows[1];
                for (int i = 0; i < 100; ++i)
                    newcomers.Add(1, 1);
            });
            sizer->SetDimension(5, 5, 90, 90);

            // With only a sibling deleted, the layout goes on and places the third window. With
            // the sizer gone it has to stop, which leaves that window at 0.
            EXPECT_EQ(NativeRect(windows[2]).x == 0, wholeSizer);
            // Shows that the handler did run. A position other than (0, 0) in a new item would
            // mean that the layout had written to a deleted one.
            ASSERT_FALSE(newcomers.GetChildren().IsEmpty());
            for (const qzSizerItem* item : newcomers.GetChildren())
                ASSERT_EQ(item->GetPosition(), qzPoint(0, 0));
        }
}

TEST_F(Sizer, FittingAddsTheDecorationsAndRespectsTheMaximum) {
    qzBoxSizer sizer(qzVERTICAL);
    sizer.Add(300, 200);
    sizer.SetSizeHints(frame);
    EXPECT_EQ(frame->GetClientSize(), qzSize(300, 200));
    EXPECT_EQ(frame->GetMinSize(), frame->GetSize());

    // The former minimum is lifted with -1, as it was wider than the new maximum of 250.
    frame->SetSizeHints(-1, -1, 250, -1);
    EXPECT_EQ(sizer.Fit(frame).width, 250);
    EXPECT_EQ(frame->GetClientSize().height, 200);

    auto* child = new qzWindow(panel, qzID_ANY, qzPoint(0, 0), qzSize(50, 50), qzSIMPLE_BORDER);
    child->SetSizeHints(-1, -1, 102, -1);
    // A border of 1 pixel on each side leaves 102 - 2 = 100 inside, and -1 stays unlimited.
    // VirtualFitSize stops at that maximum, but the virtual size set from the sizer does not, and
    // neither does Fit for this child: 300 + 2 by 200 + 2.
    EXPECT_EQ(sizer.GetMaxClientSize(child), qzSize(100, -1));
    EXPECT_EQ(sizer.VirtualFitSize(child), qzSize(100, 200));
    sizer.SetVirtualSizeHints(child);
    EXPECT_EQ(child->GetVirtualSize(), qzSize(300, 200));
    EXPECT_EQ(sizer.Fit(child), qzSize(302, 202));
}

TEST_F(Sizer, NestedPanelsFollowTheFrame) {
    auto* inner = new qzPanel(panel);
    auto* leaf = new qzWindow(inner, qzID_ANY);
    for (const auto& [owner, item] :
         {std::pair<qzWindow*, qzWindow*>{panel, inner}, {inner, leaf}}) {
        owner->SetSizer(new qzBoxSizer(qzVERTICAL));
        owner->GetSizer()->Add(item, 1, qzSF_EXPAND | qzSF_ALL_BORDERS, 10);
    }
    frame->SetClientSize(321, 234);
    // Each level takes 10 pixels on all sides, so two levels take 40 from 321 and from 234. The
    // position is relative to the inner panel.
    EXPECT_EQ(NativeRect(leaf), qzRect(10, 10, 281, 194));
}

} // namespace
