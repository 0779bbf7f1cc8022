/*
 * Checks the structure of qzGenericTreeCtrl, its events and the look of its rows. The random test
 * applies each change to the control and to a flat Model, then compares the two row by row, while
 * handlers query the tree from inside its own events. Other tests delete, veto or watch from
 * handlers, and the TreeLook ones compare rectangles and pixels. TreeModel and TreeLook are two
 * names for the same fixture, so they differ just in the suite a test is listed under.
 */
#include "generic/tree_fixture.h"

#include <qz/graphics/image_list.h>
#include <qz/graphics/stock.h>
#include <qz/windowing/system_settings.h>

#include <algorithm>
#include <random>

namespace {

using namespace qz::test;
using TreeModel = GenericTreeTest;
using TreeLook = GenericTreeTest;

/// A tree as a flat list in depth-first order.
struct Model {
    struct Row {
        qzTreeItemId id;
        int depth;
        bool expanded = false;
        bool selected = false;
    };

    // Index just past the subtree of the row, found as the first later row that is not deeper.
    // With the depths 0 1 2 2 1, EndOf(1) is 4 and EndOf(4) is 5.
    size_t EndOf(size_t at) const {
        size_t end = at + 1;
        while (end < rows.size() && rows[end].depth > rows[at].depth)
            ++end;
        return end;
    }
    // Walks back to the nearest row that is less deep; with the depths 0 1 2 2 1, ParentOf(3) is
    // 1. It must not be called for the root, as no row before it would stop the walk.
    size_t ParentOf(size_t at) const {
        const int depth = rows[at].depth;
        while (rows[at].depth >= depth)
            --at;
        return at;
    }

    std::vector<Row> rows;
};

// GetNext also goes into folded branches, so hidden items are compared too, and an invalid item
// has to follow the last row. GetCount leaves out the root. A failed assertion returns from this
// function alone, so the caller has to check for it.
void ExpectAgreement(const qzGenericTreeCtrl& tree, const Model& model) {
    qzTreeItemId item = tree.GetRootItem();
    for (const Model::Row& row : model.rows) {
        ASSERT_TRUE(item == row.id);
        ASSERT_EQ(tree.IsExpanded(item), row.expanded);
        ASSERT_EQ(tree.IsSelected(item), row.selected);
        item = tree.GetNext(item);
    }
    ASSERT_FALSE(item);
    ASSERT_EQ(tree.GetCount(), model.rows.size() - 1);
}

void ChangeAtRandom(qzGenericTreeCtrl& tree, Model& model, std::mt19937& random) {
    auto& rows = model.rows;
    const size_t at = random() % rows.size();
    // A copy, because the inserts and erases below move the rows.
    const Model::Row row = rows[at];
    const size_t end = model.EndOf(at);
    const unsigned action = random() % 20;
    if (action < 4) {
        // In depth-first order a first child goes right after its parent; a last child or a next
        // sibling goes where the whole subtree ends.
        rows.insert(rows.begin() + at + 1, {tree.PrependItem(row.id, "first"), row.depth + 1});
    } else if (action < 8 || at == 0) {
        // The root comes here for any action from 4 on, so the branches below can count on a row
        // that has a parent.
        rows.insert(rows.begin() + end, {tree.AppendItem(row.id, "last"), row.depth + 1});
    } else if (action < 11) {
        const qzTreeItemId parent = rows[model.ParentOf(at)].id;
        rows.insert(rows.begin() + end, {tree.InsertItem(parent, row.id, "next"), row.depth});
    } else if (action == 11) {
        tree.Delete(row.id);
        rows.erase(rows.begin() + at, rows.begin() + end);
    } else if (action == 12) {
        tree.DeleteChildren(row.id);
        // The emptied item keeps its expanded flag, in the control as in the model.
        rows.erase(rows.begin() + at + 1, rows.begin() + end);
    } else if (action < 17) {
        tree.Toggle(row.id);
        // An item without children does not open, but one that was emptied while open can still be
        // closed.
        rows[at].expanded = !row.expanded && end > at + 1;
    } else {
        tree.SelectItem(row.id, false);
        rows[at].selected = !row.selected;
        // Selecting and deselecting both open the ancestors, though not the item itself.
        for (size_t above = at; above > 0;)
            rows[above = model.ParentOf(above)].expanded = true;
    }
}

TEST_F(TreeModel, RandomChangesAgreeWithAModelWhileHandlersWalkTheTree) {
    tree = new qzGenericTreeCtrl(panel, qzID_ANY, qzPoint(), qzSize(300, 200),
                                 qzTR_DEFAULT_STYLE | qzTR_MULTI_SELECT);
    Model model{{{tree->AddRoot("root"), 0}}};
    int walks = 0;
    const auto walk = [&](qzTreeEvent& event) {
        qzArrayTreeItemIds selections;
        EXPECT_LE(tree->GetSelections(selections), tree->GetCount() + 1);
        tree->HitTest(qzPoint(40, 40));
        qzIntPtr cookie = 0;
        tree->GetItemText(tree->GetFirstChild(tree->GetItemParent(event.GetItem()), cookie));
        ++walks;
    };
    const OnEvent<qzTreeEvent> onDelete(panel, qzEVT_COMMAND_TREE_DELETE_ITEM, walk);
    const OnEvent<qzTreeEvent> onExpand(panel, qzEVT_COMMAND_TREE_ITEM_EXPANDED, walk);

    std::mt19937 random(15);
    for (int step = 1; step <= 800; ++step) {
        ChangeAtRandom(*tree, model, random);
        ASSERT_NO_FATAL_FAILURE(ExpectAgreement(*tree, model)) << step;
        if (step % 100 != 0)
            continue;

        Settle();
        // Visits the rows on show, going into the subtree of an expanded row and past that of a
        // folded one.
        for (size_t at = 0; at < model.rows.size();) {
            const Model::Row& row = model.rows[at];
            // The control is 200 pixels high; a row outside its upper part is scrolled to the top,
            // in units of 10 pixels.
            if (const qzRect old = RectOf(row.id); old.y < 0 || old.y > 150)
                tree->Scroll(-1, tree->CalcUnscrolledPosition(old.GetPosition()).y / 10);
            const qzRect rect = RectOf(row.id);
            // A row answers from the pixel below its top edge down to its bottom, even at x 5, far
            // from a deep label.
            ASSERT_TRUE(tree->HitTest(qzPoint(5, rect.y + 1)) == row.id);
            ASSERT_TRUE(tree->HitTest(qzPoint(5, rect.GetBottom())) == row.id);
            at = row.expanded ? at + 1 : model.EndOf(at);
        }
    }
    EXPECT_GT(walks, 100);
}

// Writes its own destruction to the log, which shows when the tree frees the data of an item
// compared with the events. The log must outlive it.
struct NotingData : qzTreeItemData {
    NotingData(std::string& log, std::string name) : log(log), name(std::move(name)) {}
    ~NotingData() override { log += "~" + name + " "; }
    std::string& log;
    std::string name;
};

TEST_F(TreeModel, DeletionAnnouncesParentsFirstAndTheItemItselfLast) {
    MakeTree();
    std::string log;
    for (const char* name : {"apple", "core", "pip", "peel"})
        tree->SetItemData(items[name], new NotingData(log, name));
    EXPECT_TRUE(tree->GetItemData(items["pip"])->GetId() == items["pip"]);
    tree->SelectItem(items["pip"]);

    const OnEvent<qzTreeEvent> note(panel, qzEVT_COMMAND_TREE_DELETE_ITEM, [&](qzTreeEvent& event) {
        log += NameOf(event.GetItem()) + " ";
        // The branch is out of the tree before the first event: just banana and berry are counted,
        // though the item can still be asked for its text.
        EXPECT_EQ(tree->GetCount(), 2u);
    });
    tree->Delete(items["apple"]);
    // Below apple a parent is announced before its child, while data is freed child first, pip
    // before core. apple, the item passed to Delete, comes after them.
    EXPECT_EQ(log, "core pip ~pip ~core peel ~peel apple ~apple ");
    // The parent of the deleted branch becomes the current item without being selected.
    EXPECT_EQ(NameOf(tree->GetSelection()), "root");
    EXPECT_EQ(Selected(), "");
}

TEST_F(TreeModel, HandlersMayDeleteTheirItemOrTheWholeTree) {
    for (const qzEventType type :
         {qzEVT_COMMAND_TREE_SEL_CHANGING, qzEVT_COMMAND_TREE_ITEM_EXPANDING,
          qzEVT_COMMAND_TREE_ITEM_EXPANDED, qzEVT_COMMAND_TREE_DELETE_ITEM})
        for (const bool wholeTree : {false, true}) {
            MakeTree();
            bool done = false;
            const OnEvent<qzTreeEvent> wreck(panel, type, [&](qzTreeEvent&) {
                // The deletion below can send events of the same type, and without this the
                // handler would start deleting again from inside itself.
                if (std::exchange(done, true))
                    return;
                // Setting tree to null keeps MakeTree from deleting it again. The call that sent
                // the event then returns into a control that no longer exists, and has to notice.
                if (wholeTree)
                    delete std::exchange(tree, nullptr);
                else
                    tree->Delete(items["apple"]);
            });
            if (type == qzEVT_COMMAND_TREE_DELETE_ITEM)
                tree->DeleteChildren(items["apple"]);
            else
                tree->SelectItem(items["pip"]);
            Settle();
            ASSERT_TRUE(done);
            EXPECT_TRUE(wholeTree || (tree->GetCount() == 2 && Selected() == "root"));
        }
}

TEST_F(TreeModel, VetoesStopExpansionAndSelection) {
    MakeTree();
    const OnEvent<qzTreeEvent> keepCore(panel, qzEVT_COMMAND_TREE_ITEM_EXPANDING,
                                        [&](qzTreeEvent& event) {
                                            if (event.GetItem() == items["core"])
                                                event.Veto();
                                        });
    const OnEvent<qzTreeEvent> refuse(panel, qzEVT_COMMAND_TREE_SEL_CHANGING,
                                      [](qzTreeEvent& event) { event.Veto(); });
    // The handler is asked before a branch is opened for the selection, so its veto leaves apple
    // folded too.
    tree->SelectItem(items["peel"]);
    EXPECT_EQ(Selected(), "root");
    EXPECT_FALSE(tree->IsExpanded(items["apple"]));

    tree->ExpandAll(items["root"]);
    EXPECT_TRUE(tree->IsVisible(items["peel"]));
    EXPECT_FALSE(tree->IsVisible(items["pip"]));
}

/// A handler that a program pushes on the control to watch it.
class TreeWatcher : public qzEvtHandler {
public:
    TreeWatcher() {
        for (const qzEventType type :
             {qzEVT_COMMAND_TREE_ITEM_EXPANDING, qzEVT_COMMAND_TREE_ITEM_EXPANDED,
              qzEVT_COMMAND_TREE_ITEM_COLLAPSING, qzEVT_COMMAND_TREE_ITEM_COLLAPSED,
              qzEVT_COMMAND_TREE_DELETE_ITEM, qzEVT_COMMAND_TREE_SEL_CHANGED})
            Connect(type, &TreeWatcher::OnTree);
    }

    std::vector<std::pair<qzEventType, qzTreeItemId>> seen;
    qzTreeItemId refused;

private:
    // A vetoed event is not skipped and so goes no further than this handler, while the others
    // travel on.
    void OnTree(qzTreeEvent& event) {
        seen.emplace_back(event.GetEventType(), event.GetItem());
        if (event.GetItem() == refused && event.GetEventType() == qzEVT_COMMAND_TREE_ITEM_EXPANDING)
            event.Veto();
        else
            event.Skip();
    }
};

TEST_F(TreeModel, HandlersPushedOnTheControlSeeEveryChange) {
    MakeTree();
    TreeWatcher watcher;
    watcher.refused = items["core"];
    tree->PushEventHandler(&watcher);
    const EventRecorder reachParent(panel, {qzEVT_COMMAND_TREE_ITEM_EXPANDED,
                                            qzEVT_COMMAND_TREE_ITEM_COLLAPSED,
                                            qzEVT_COMMAND_TREE_DELETE_ITEM});

    tree->Expand(items["apple"]);
    tree->Expand(items["core"]);
    tree->Collapse(items["apple"]);
    tree->Delete(items["berry"]);
    // The watcher is a local object, so it has to be taken off the control before it goes out of
    // scope.
    tree->PopEventHandler();

    using Seen = std::vector<std::pair<qzEventType, qzTreeItemId>>;
    EXPECT_EQ(watcher.seen, (Seen{{qzEVT_COMMAND_TREE_ITEM_EXPANDING, items["apple"]},
                                  {qzEVT_COMMAND_TREE_ITEM_EXPANDED, items["apple"]},
                                  {qzEVT_COMMAND_TREE_ITEM_EXPANDING, items["core"]},
                                  {qzEVT_COMMAND_TREE_ITEM_COLLAPSING, items["apple"]},
                                  {qzEVT_COMMAND_TREE_ITEM_COLLAPSED, items["apple"]},
                                  {qzEVT_COMMAND_TREE_DELETE_ITEM, items["berry"]}}));
    EXPECT_FALSE(tree->IsExpanded(items["core"]));
    // What the pushed handler skips still travels on to the parent.
    EXPECT_EQ(reachParent.Count(), 3u);
}

TEST_F(TreeModel, InsertionSortingAndSearchingEdges) {
    MakeTree();
    const qzTreeItemId root = items["root"];
    EXPECT_FALSE(tree->AddRoot("second"));
    // pip is no child of root, and in that case the new item goes to the front. The index 99 is
    // past the end, which puts the next one last.
    const qzTreeItemId front = tree->InsertItem(root, items["pip"], "front");
    const qzTreeItemId back = tree->InsertItem(root, 99u, "Z");
    EXPECT_TRUE(tree->GetNext(root) == front && tree->GetLastChild(root) == back);

    // Sorting heeds case, which puts Z before apple and leaves front last.
    tree->SortChildren(root);
    EXPECT_TRUE(tree->GetNext(root) == back && tree->GetLastChild(root) == front);
    EXPECT_EQ(NameOf(tree->GetPrevSibling(items["berry"])), "banana");

    // The search ignores case. A single letter looks after the given item first and wraps round,
    // from berry to banana, or back to core when nothing else fits. A longer prefix tries the
    // given item first, so "be" stays on berry.
    EXPECT_EQ(NameOf(tree->FindItem(items["berry"], "B")), "banana");
    EXPECT_EQ(NameOf(tree->FindItem(items["berry"], "be")), "berry");
    EXPECT_EQ(NameOf(tree->FindItem(items["core"], "c")), "core");
    EXPECT_FALSE(tree->FindItem(items["berry"], "bb"));
}

TEST_F(TreeModel, RangesFollowDepthFirstOrderInsideCollapsedBranches) {
    MakeTree(qzTR_DEFAULT_STYLE | qzTR_MULTI_SELECT);
    tree->SelectItem(items["peel"]);
    tree->Collapse(items["apple"]);
    // peel stays selected inside the folded branch and starts the range; in depth-first order
    // banana comes right after it.
    tree->SelectItem(items["banana"], false, true);
    EXPECT_EQ(Selected(), "peel banana");
}

TEST_F(TreeModel, DepthIsNotLimitedByTheStack) {
    MakeTree();
    qzTreeItemId item = items["berry"];
    // Code that called itself once per level would risk running out of stack when opening,
    // selecting or deleting this branch.
    for (int depth = 0; depth < 60000; ++depth)
        item = tree->AppendItem(item, "");
    tree->ExpandAll(items["root"]);
    tree->SelectItem(item);
    Settle();
    EXPECT_TRUE(tree->HitTest(qzPoint(5, RectOf(item).y + 2)) == item);
    tree->DeleteAllItems();
    EXPECT_EQ(tree->GetCount(), 0u);
}

TEST_F(TreeLook, HitTestTellsThePartsOfARow) {
    MakeTree(qzTR_DEFAULT_STYLE | qzTR_HIDDEN_ROOT);
    auto* images = new qzImageList(16, 16);
    images->Add(qzBitmap(16, 16));
    tree->AssignImageList(images);
    tree->SetItemImage(items["apple"], 0);
    const qzRect row = RectOf(items["apple"]);
    EXPECT_EQ(row.GetPosition(), qzPoint(15 + 18, 2));

    const int middle = row.y + row.height / 2;
    // The icon takes the first 18 pixels of the rectangle, and the lower half begins at middle.
    // The top line of the rectangle does not belong to the row, so for this first row it is
    // nowhere, as is y 190 below the last one.
    const std::pair<qzPoint, int> cases[] = {
        {{15, middle}, qzTREE_HIT_BUTTON | qzTREE_HIT_LOWER_HALF},
        {{20, middle - 1}, qzTREE_HIT_INDENT | qzTREE_HIT_UPPER_HALF},
        {{row.x + 17, middle}, qzTREE_HIT_ICON | qzTREE_HIT_LOWER_HALF},
        {{row.x + 18, middle}, qzTREE_HIT_LABEL | qzTREE_HIT_LOWER_HALF},
        {{row.x + row.width + 1, middle}, qzTREE_HIT_RIGHT | qzTREE_HIT_LOWER_HALF},
        {{row.x, row.y}, qzTREE_HIT_NOWHERE},
        {{row.x, 190}, qzTREE_HIT_NOWHERE},
        {{-1, -1}, qzTREE_HIT_TO_LEFT | qzTREE_HIT_ABOVE}};
    for (const auto& [point, expected] : cases) {
        int flags = 0;
        tree->HitTest(point, flags);
        EXPECT_EQ(flags, expected) << testing::PrintToString(point);
    }
    EXPECT_EQ(NameOf(tree->GetFirstVisibleItem()), "apple");
    EXPECT_EQ(NameOf(tree->GetNextVisible(items["apple"])), "banana");
    EXPECT_EQ(NameOf(tree->GetPrevVisible(items["banana"])), "apple");
    EXPECT_FALSE(tree->GetPrevVisible(items["apple"]).IsOk());
}

TEST_F(TreeLook, SizesFollowFontsAndLabelsWithoutWrapping) {
    MakeTree(qzTR_DEFAULT_STYLE | qzTR_PER_ITEM_HEIGHT);
    const qzRect plain = RectOf(items["banana"]);
    tree->SetItemBold(items["banana"]);
    EXPECT_GT(RectOf(items["banana"]).width, plain.width);

    tree->SetItemFont(items["apple"], qzFont(250, qzSWISS, qzNORMAL, qzNORMAL));
    tree->SetItemText(items["apple"], qzString(std::string(400, 'W').c_str()));
    const qzRect huge = RectOf(items["apple"]);
    // The limits are the largest values of 8 and 16 bits, so sizes kept in so few bits would wrap
    // here.
    EXPECT_GT(huge.height, 255);
    EXPECT_GT(huge.width, 65535);
    EXPECT_EQ(RectOf(items["banana"]).y, huge.y + huge.height);

    tree->SetFont(qzFont(30, qzSWISS, qzNORMAL, qzNORMAL));
    EXPECT_GT(RectOf(items["berry"]).height, 2 * plain.height);
}

TEST_F(TreeLook, RowsComeDownAgainWithTheFontOrTheTallRow) {
    MakeTree();
    const int plain = RectOf(items["banana"]).height;
    tree->SetFont(qzFont(30, qzSWISS, qzNORMAL, qzNORMAL));
    EXPECT_GT(RectOf(items["banana"]).height, 2 * plain);
    tree->SetFont(qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI));
    EXPECT_EQ(RectOf(items["banana"]).height, plain);

    // Without qzTR_PER_ITEM_HEIGHT the tallest item sets the height of the other rows too, so
    // berry's font raises banana, and deleting berry lets it come down again.
    tree->SetItemFont(items["berry"], qzFont(30, qzSWISS, qzNORMAL, qzNORMAL));
    EXPECT_GT(RectOf(items["banana"]).height, 2 * plain);
    tree->Delete(items["berry"]);
    EXPECT_EQ(RectOf(items["banana"]).height, plain);
    EXPECT_EQ(RectOf(items["banana"]).y, RectOf(items["apple"]).y + plain);
}

// Images lower than the text leave the rows as tall as the tree's font makes them.
TEST_F(TreeLook, RowsWithSmallImagesFollowTheFont) {
    MakeTree();
    const int plain = RectOf(items["banana"]).height;
    auto* images = new qzImageList(8, 8);
    images->Add(qzBitmap(8, 8));
    tree->AssignImageList(images);
    const int withImages = RectOf(items["banana"]).height;
    EXPECT_LE(withImages, plain + 2);
    tree->SetFont(qzFont(30, qzSWISS, qzNORMAL, qzNORMAL));
    EXPECT_GT(RectOf(items["banana"]).height, 2 * plain);
    // A font smaller than the first one has to bring the rows below the height they had with the
    // images, so that height is no lasting minimum.
    tree->SetFont(qzFont(6, qzSWISS, qzNORMAL, qzNORMAL));
    EXPECT_LT(RectOf(items["banana"]).height, withImages);
}

TEST_F(TreeLook, LabelsAreAsWideAsWindowsSays) {
    MakeTree();
    // The labels hold a close pair such as AV, a tab and a byte above 127; the rectangle is to be
    // 2 pixels wider than the measured text.
    for (const qzFont& font : {*qzNORMAL_FONT, qzFont(17, qzROMAN, qzITALIC, qzBOLD)})
        for (const char* label : {"AVATAR, office ~", "caf\xE9\tau lait"}) {
            tree->SetFont(font);
            tree->SetItemText(items["apple"], label);
            int width = 0;
            tree->GetTextExtent(label, &width, nullptr);
            EXPECT_EQ(RectOf(items["apple"]).width, width + 2) << label;
        }
}

TEST_F(TreeLook, PartialRepaintsLeaveNothingStale) {
    for (const long style :
         {qzTR_DEFAULT_STYLE | qzTR_HIDDEN_ROOT, qzTR_TRIANGLE_BUTTONS | qzTR_ROW_SEPARATORS,
          qzTR_TRIANGLE_BUTTONS | qzTR_ARROW_BUTTONS | qzTR_WHOLE_ROW_HIGHLIGHT}) {
        SCOPED_TRACE(style);
        MakeTree(style);
        qzTreeItemId last;
        for (int i = 0; i < 60; ++i)
            last = tree->AppendItem(items["berry"], qzString::Format("seed %d", i));
        tree->SelectItem(last);
        EXPECT_TRUE(tree->IsVisible(last));
        Settle();

        tree->Scroll(-1, 40);
        Settle();
        // The view starts 400 pixels down, so apple lies above it, and opening it pushes the rows
        // in view down by the two that appear, core and peel.
        tree->Expand(items["apple"]);
        EXPECT_TRUE(EqualsFullRepaint(tree));
        tree->SelectItem(tree->HitTest(qzPoint(5, 101)));
        tree->ScrollLines(-3);
        EXPECT_TRUE(EqualsFullRepaint(tree));
    }
}

TEST_F(TreeLook, WholeRowHighlightSpansTheView) {
    MakeTree(qzTR_WHOLE_ROW_HIGHLIGHT);
    tree->SelectItem(items["banana"]);
    const qzRect highlight = WindowPixels(tree).BoundsOf(::GetSysColor(COLOR_HIGHLIGHT));
    const qzRect row = RectOf(items["banana"]);
    // One pixel stays free on each side, so a row 18 high has a highlight of 16.
    EXPECT_EQ(highlight, qzRect(1, row.y + 1, tree->GetClientSize().width - 2, row.height - 2));
}

/// Answers at random, as a comparison over data that changes while it runs may.
class FickleTree : public qzGenericTreeCtrl {
public:
    using qzGenericTreeCtrl::qzGenericTreeCtrl;
    int OnCompareItems(const qzTreeItemId&, const qzTreeItemId&) override {
        // The cast comes before the subtraction, so that 0 turns into -1 and not into a huge
        // unsigned number.
        return static_cast<int>(random() % 3) - 1;
    }
    std::mt19937 random{7};
};

TEST_F(TreeModel, SortingKeepsEveryChildWhenTheComparisonContradictsItself) {
    auto* fickle = new FickleTree(panel, qzID_ANY);
    const qzTreeItemId root = fickle->AddRoot("root");
    std::vector<qzTreeItemId> children;
    for (int i = 0; i < 40; ++i)
        children.push_back(fickle->AppendItem(root, "x"));
    // A sort that relies on a consistent order could lose or repeat items on such answers, so many
    // rounds are run and the children are then compared as a set, whatever their order.
    for (int round = 0; round < 200; ++round)
        fickle->SortChildren(root);
    std::vector<qzTreeItemId> after;
    qzIntPtr cookie = 0;
    for (qzTreeItemId child = fickle->GetFirstChild(root, cookie); child;
         child = fickle->GetNextChild(root, cookie))
        after.push_back(child);
    EXPECT_TRUE(std::is_permutation(after.begin(), after.end(), children.begin(), children.end()));
}

} // namespace
