/*
 * Drives a native Windows tree control through its C++ wrapper and checks both sides: what the
 * wrapper answers, and what the control itself says to raw TVM_ messages or shows in its pixels.
 * Most tests call Plant to build the same small tree, act on it by method calls or simulated mouse
 * and keyboard input, and then compare selections, recorded events and item counts. Item data is
 * counted in one static counter shared by the tests, so a leak or a double free shows up as a
 * wrong number, also in a later test that expects an absolute count. Handlers that veto, delete or
 * rebuild in the middle of an operation take up much of the rest.
 */
#include "support/window_fixture.h"

#include <qz/controls/text_ctrl.h>
#include <qz/controls/tree_ctrl.h>
#include <qz/graphics/image_list.h>
#include <qz/images/image.h>

#include <commctrl.h>

#include <functional>
#include <map>
#include <random>

using namespace qz::test;

namespace {

/// Counts the objects that are alive.
class Counted : public qzTreeItemData {
public:
    Counted() { ++ms_alive; }
    ~Counted() override { --ms_alive; }

    // Shared by the whole run and never reset. Tests that compare it with a fixed number rely on
    // earlier trees having freed their data.
    static inline int ms_alive = 0;
};

class BackwardTree : public qzTreeCtrl {
    QZ_CLASS(BackwardTree)

public:
    using qzTreeCtrl::qzTreeCtrl;
    // Swapping the arguments reverses whatever order the base class defines, so a sorted result in
    // descending order proves that this override was called.
    int OnCompareItems(const qzTreeItemId& first, const qzTreeItemId& second) override {
        return qzTreeCtrl::OnCompareItems(second, first);
    }
};

QZ_ABSTRACT_CLASS(BackwardTree, qzTreeCtrl)

class TreeCtrl : public PanelTest {
protected:
    /// The root R, expanded, has the children A, B and C; A has the child a.
    template <typename Tree = qzTreeCtrl>
    void Plant(long style = 0) {
        // The tree is a child of the panel, so destroying the panel takes the tree with it. Tests
        // that plant repeatedly destroy the old tree themselves first.
        tree =
            new Tree(panel, qzID_ANY, qzPoint(5, 5), qzSize(200, 170), qzTR_DEFAULT_STYLE | style);
        // The root gets no Counted, unlike the four items below it. A planted tree with a visible
        // root therefore has five items but only four counted objects.
        items['R'] = tree->AddRoot("R");
        // The child a has to come last, because its parent is looked up in items and A must be
        // there already.
        for (const char name : {'A', 'B', 'C', 'a'})
            items[name] = tree->AppendItem(items[name == 'a' ? 'A' : 'R'], qzString(name), -1, -1,
                                           new Counted);
        // Expanding only the root leaves a hidden below the collapsed A. Tests that click on a, or
        // move to it with the keys, expand A first.
        tree->Expand(items['R']);
        Settle();
    }

    // Gives a point just inside the left end of the label, at half its height, for simulated
    // clicks. The item must be showing: without a bounding rectangle the expectation fails and the
    // point means nothing.
    qzPoint OnLabel(char name) {
        qzRect rect;
        EXPECT_TRUE(tree->GetBoundingRect(items[name], rect, true));
        return qzPoint(rect.x + 4, rect.y + rect.height / 2);
    }

    // Joins the one-letter labels in the order GetSelections returns them, which is not the order
    // on screen: the expected strings have a before its parent A, as in "aABC", yet R before both,
    // as in "RaABC".
    std::string Selections() const {
        qzArrayTreeItemIds selected;
        tree->GetSelections(selected);
        std::string names;
        for (const qzTreeItemId& item : selected)
            names += tree->GetItemText(item).c_str();
        return names;
    }

    qzTreeCtrl* tree = nullptr;
    // Ids stay here after their items are deleted, so an entry may be stale. Looking up a name
    // that was never planted adds an empty id.
    std::map<char, qzTreeItemId> items;
};

using Model = std::map<void*, std::vector<qzTreeItemId>>;

// Removes an item and its whole subtree from the model, children first. The loop holds a reference
// to the item's own child list while the recursion erases other entries, which works because
// erasing from a std::map leaves references to the remaining ones valid.
void Forget(Model& model, void* item) {
    for (const qzTreeItemId& child : model[item])
        Forget(model, child.GetHandle());
    model.erase(item);
}

// Asks the control by message instead of going through the wrapper, so that the wrapper's idea of
// the order can be checked against the real one. The walk ends when the control returns a null
// handle.
std::vector<qzTreeItemId> NativeChildren(const qzTreeCtrl* tree, void* item) {
    std::vector<qzTreeItemId> children;
    for (LRESULT child = Send(tree, TVM_GETNEXTITEM, TVGN_CHILD, item); child;
         child = Send(tree, TVM_GETNEXTITEM, TVGN_NEXT, child))
        children.emplace_back(reinterpret_cast<void*>(child));
    return children;
}

qzBitmap Square(unsigned char red, unsigned char green) {
    qzImage image(16, 16);
    // The index runs row by row: 35 is column 3 of row 2. The result is 256 pixels of one colour,
    // the number the image test counts.
    for (int i = 0; i < 16 * 16; ++i)
        image.SetRGB(i % 16, i / 16, red, green, 0);
    return qzBitmap(image);
}

} // namespace

// Each random step is applied to the tree and to a map from item handle to ordered child list. At
// the end the two must agree in structure, order and data.
TEST_F(TreeCtrl, RandomEditsAgreeWithAModelAndFreeTheDataOnce) {
    tree = new qzTreeCtrl(panel);
    // Here the root has counted data too, so the number of live objects equals the number of model
    // entries with no correction.
    std::vector<qzTreeItemId> known = {tree->AddRoot("root", -1, -1, new Counted)};
    Model model = {{known[0].GetHandle(), {}}};
    // The fixed seed makes the run repeatable, so a failing step fails again at the same place.
    std::mt19937 random(7);
    for (int step = 0; step < 400; ++step) {
        const qzTreeItemId parent = known[random() % known.size()];
        // The reference stays valid when the insertion below adds a new key, since std::map does
        // not move its entries.
        std::vector<qzTreeItemId>& children = model[parent.GetHandle()];
        // The range goes one past the append position: with two children, at is 0 to 3, where 2
        // appends and 3 lies beyond the end. Deleting needs an index below the size, so larger
        // values always lead to an insertion.
        const unsigned at = random() % (children.size() + 2);
        if (random() % 3 == 0 && at < children.size()) {
            tree->Delete(children[at]);
            // The model drops the subtree while children[at] still holds the id; erasing it from
            // the list first would lose the handle.
            Forget(model, children[at].GetHandle());
            children.erase(children.begin() + at);
            const auto gone = [&](const qzTreeItemId& id) { return !model.count(id.GetHandle()); };
            // Descendants of the deleted item must go as well, or a later step could pick a dead
            // item as parent. The root is nobody's child and is never deleted, so known never
            // becomes empty.
            known.erase(std::remove_if(known.begin(), known.end(), gone), known.end());
        } else {
            known.push_back(tree->InsertItem(parent, at, "item", -1, -1, new Counted));
            // An index beyond the end is expected to append, so the model clamps it: 3 with two
            // children becomes 2.
            children.insert(children.begin() + std::min<size_t>(at, children.size()), known.back());
            // The lookup alone creates the entry with an empty child list. Without it the size
            // check below would be one short.
            model[known.back().GetHandle()];
            // Some items also get an image for the expanded state, so that the data checks cover
            // items with and without one.
            if (step % 4 == 0)
                tree->SetItemImage(known.back(), 1, qzTREE_ICON_EXPANDED);
        }
        ASSERT_EQ(Counted::ms_alive, static_cast<int>(model.size()));
    }

    // The count covers all descendants, not just direct children; the added one is the root
    // itself.
    EXPECT_EQ(tree->GetChildrenCount(known[0]) + 1, model.size());
    for (const auto& [item, children] : model) {
        EXPECT_TRUE(NativeChildren(tree, item) == children);
        // The data must lead back to the item it hangs on, which catches data attached to the
        // wrong item.
        EXPECT_EQ(tree->GetItemData(qzTreeItemId(item))->GetId().GetHandle(), item);
    }
    panel->Destroy();
    EXPECT_EQ(Counted::ms_alive, 0);
}

TEST_F(TreeCtrl, AnInvalidIdChangesNothing) {
    Plant();
    tree->Delete(qzTreeItemId());
    tree->DeleteChildren(qzTreeItemId());
    // The tree has its root already, so a second one is refused with an empty id.
    EXPECT_FALSE(tree->AddRoot("second"));
    EXPECT_FALSE(tree->AppendItem(qzTreeItemId(), "orphan"));
    EXPECT_EQ(tree->GetCount(), 5u);
}

TEST_F(TreeCtrl, AHiddenRootIsNoNativeItem) {
    Plant(qzTR_HIDDEN_ROOT);
    const qzTreeItemId root = items['R'];
    // The hidden root is represented by the control's own TVI_ROOT constant. It can be used as a
    // parent and can hold data, but GetCount leaves it out: four items instead of five.
    EXPECT_EQ(root.GetHandle(), TVI_ROOT);
    EXPECT_EQ(tree->GetCount(), 4u);
    EXPECT_TRUE(tree->GetItemParent(items['B']) == root);
    EXPECT_TRUE(tree->GetLastChild(root) == items['C']);
    EXPECT_FALSE(tree->IsVisible(root) || tree->AddRoot("second"));

    auto* data = new Counted;
    tree->SetItemData(root, data);
    // Setting the same pointer again must not delete it as if it were the old data. Four planted
    // objects and this one make the five expected next.
    tree->SetItemData(root, data);
    EXPECT_EQ(Counted::ms_alive, 5);
    tree->DeleteAllItems();
    EXPECT_EQ(Counted::ms_alive, 0);
    EXPECT_FALSE(tree->GetRootItem());

    // Without a parent, the first item goes below the hidden root.
    tree->AddRoot("R");
    const qzTreeItemId top = tree->AppendItem(qzTreeItemId(), "top");
    EXPECT_TRUE(top && tree->GetItemParent(top) == tree->GetRootItem());
    // Only the first item may come without a parent. Now that top exists, an empty parent is
    // refused as it is elsewhere.
    EXPECT_FALSE(tree->AppendItem(qzTreeItemId(), "second"));
}

TEST_F(TreeCtrl, TheExpandedImageSurvivesOtherImageChanges) {
    Plant();
    // The squares become image 0 black, 1 red and 2 green; the pixel counts below tell by colour
    // which image was drawn.
    auto* images = new qzImageList(16, 16);
    for (const qzBitmap& square : {Square(0, 0), Square(255, 0), Square(0, 255)})
        images->Add(square);
    tree->AssignImageList(images);
    // Assigning the list the tree already owns must not free it. The pixel checks below still need
    // its images.
    tree->AssignImageList(images);

    const qzTreeItemData* data = tree->GetItemData(items['A']);
    tree->SetItemImage(items['A'], 2, qzTREE_ICON_EXPANDED);
    // Setting the normal image after the expanded one must leave the expanded one in place, and
    // the item data too.
    tree->SetItemImage(items['A'], 1);
    // This one becomes a callback too, with the application's data in its parameter word.
    tree->SetItemImage(items['B'], -1);
    EXPECT_EQ(tree->GetItemImage(items['A']), 1);
    // No image was set for the selected and expanded state, so the expanded one stands in for it.
    EXPECT_EQ(tree->GetItemImage(items['A'], qzTREE_ICON_SELECTED_EXPANDED), 2);
    EXPECT_EQ(tree->GetItemData(items['A']), data);

    // A is collapsed and draws image 1 once, which is exactly 16 times 16 red pixels. Expanding it
    // then switches to the green image.
    EXPECT_EQ(WindowPixels(tree).Count(RGB(255, 0, 0)), 256);
    tree->Expand(items['A']);
    EXPECT_GT(WindowPixels(tree).Count(RGB(0, 255, 0)), 200);
}

TEST_F(TreeCtrl, ItemColoursAreDrawnUnlessSelected) {
    Plant();
    tree->SetItemBackgroundColour(items['B'], qzColour(0, 255, 0));
    // Setting only the background must not make up a text colour: the one returned stays invalid.
    EXPECT_FALSE(tree->GetItemTextColour(items['B']).Ok());
    EXPECT_TRUE(WindowPixels(tree).BoundsOf(RGB(0, 255, 0)).Inside(OnLabel('B')));
    Click(tree, OnLabel('B'));
    EXPECT_EQ(WindowPixels(tree).Count(RGB(0, 255, 0)), 0);
}

// Items without data of their own take part too, and every item keeps its data.
TEST_F(TreeCtrl, ADerivedClassDecidesTheOrder) {
    Plant<BackwardTree>();
    // Gives A an extra image besides its data, so the sort has to cope with three kinds of item:
    // with data, with data and an image, and, from the next lines, with no data.
    tree->SetItemImage(items['A'], 0, qzTREE_ICON_EXPANDED);
    for (const char name : {'0', 'D'})
        items[name] = tree->AppendItem(items['R'], qzString(name));
    const qzTreeItemData* data = tree->GetItemData(items['B']);
    // Ascending order would be 0, A, B, C, D, as digits sort before letters. The reversed
    // comparison must give D, C, B, A, 0 in the native control.
    tree->SortChildren(items['R']);
    EXPECT_TRUE(NativeChildren(tree, items['R'].GetHandle()) ==
                (std::vector{items['D'], items['C'], items['B'], items['A'], items['0']}));
    EXPECT_EQ(tree->GetItemData(items['B']), data);
    EXPECT_EQ(tree->GetItemData(items['D']), nullptr);
    EXPECT_EQ(tree->GetItemImage(items['A'], qzTREE_ICON_EXPANDED), 0);
}

TEST_F(TreeCtrl, SelectingAndExpandingHonourVetoes) {
    Plant();
    // Selects A before the vetoing handlers exist, so there is a selection for them to protect.
    Click(tree, OnLabel('A'));
    bool allow = false;
    // Both handlers read allow by reference, so changing the variable later turns the same
    // handlers from refusing to allowing.
    const auto decide = [&](qzTreeEvent& event) { allow ? event.Allow() : event.Veto(); };
    const OnEvent<qzTreeEvent> onSelect(tree, qzEVT_COMMAND_TREE_SEL_CHANGING, decide);
    const OnEvent<qzTreeEvent> onExpand(tree, qzEVT_COMMAND_TREE_ITEM_EXPANDING, decide);
    EventRecorder events(panel, {qzEVT_COMMAND_TREE_SEL_CHANGED, qzEVT_COMMAND_TREE_ITEM_EXPANDED});

    // Four attempts follow: expanding A by key, then selecting by left click, right click and
    // call. None may change the tree or send a report that something changed.
    PressKey(VK_RIGHT);
    Click(tree, OnLabel('B'));
    Click(tree, OnLabel('B'), Button::Right);
    tree->SelectItem(items['C']);
    EXPECT_EQ(Selections(), "A");
    EXPECT_FALSE(tree->IsExpanded(items['A']));
    EXPECT_EQ(events.Count(), 0u);

    allow = true;
    PressKey(VK_RIGHT);
    Click(tree, OnLabel('B'));
    ASSERT_EQ(events.Types(),
              (EventTypes{qzEVT_COMMAND_TREE_ITEM_EXPANDED, qzEVT_COMMAND_TREE_SEL_CHANGED}));
    EXPECT_TRUE(events.Last<qzTreeEvent>().GetItem() == items['B']);
    // The old item is still A, so the refused attempts left no trace in what the tree remembers as
    // selected.
    EXPECT_TRUE(events.Last<qzTreeEvent>().GetOldItem() == items['A']);
}

TEST_F(TreeCtrl, ExpandingOperationsReportEachChangeOnce) {
    Plant();
    EventRecorder events(panel,
                         {qzEVT_COMMAND_TREE_ITEM_EXPANDED, qzEVT_COMMAND_TREE_ITEM_COLLAPSED});
    const struct {
        void (qzTreeCtrl::*operation)(const qzTreeItemId&);
        qzEventType reported;
    } steps[] = {{&qzTreeCtrl::Expand, qzEVT_COMMAND_TREE_ITEM_EXPANDED},
                 {&qzTreeCtrl::Collapse, qzEVT_COMMAND_TREE_ITEM_COLLAPSED},
                 {&qzTreeCtrl::Toggle, qzEVT_COMMAND_TREE_ITEM_EXPANDED},
                 {&qzTreeCtrl::Toggle, qzEVT_COMMAND_TREE_ITEM_COLLAPSED}};
    // The steps build on each other: the first Toggle expands because Collapse came just before,
    // and the second one collapses again. Take has to empty the recorder, as each comparison
    // expects a single event.
    for (const auto& step : steps) {
        (tree->*step.operation)(items['A']);
        EXPECT_EQ(events.Take(), EventTypes{step.reported});
    }
}

TEST_F(TreeCtrl, ASelectionHandlerMayDeleteEitherItem) {
    Plant();
    // The first round selects B and deletes it as the old item while C is clicked. The second
    // selects A and deletes C, the item about to be selected.
    for (const bool deletingNew : {false, true}) {
        SCOPED_TRACE(deletingNew ? "new" : "old");
        tree->SelectItem(items[deletingNew ? 'A' : 'B']);
        const unsigned count = tree->GetCount();
        const OnEvent<qzTreeEvent> onChanging(
            tree, qzEVT_COMMAND_TREE_SEL_CHANGING, [&](qzTreeEvent& event) {
                const qzTreeItemId victim = deletingNew ? event.GetItem() : event.GetOldItem();
                // Deleting can change the selection and call this handler again. The comparison
                // with the starting count limits it to one deletion per round.
                if (tree->GetCount() == count && victim)
                    tree->Delete(victim);
            });
        Click(tree, OnLabel('C'));
        EXPECT_EQ(tree->GetCount(), count - 1);
    }
    // Only R, A and the hidden a are left. Down then Up ends at R whether the selection was on R
    // or on A, and shows that the keys still work after the deletions.
    PressKey(VK_DOWN);
    PressKey(VK_UP);
    EXPECT_TRUE(tree->GetSelection() == items['R']);
}

TEST_F(TreeCtrl, KeysAndClicksActivate) {
    Plant();
    EventRecorder events(panel, {qzEVT_COMMAND_TREE_ITEM_ACTIVATED, qzEVT_COMMAND_TREE_KEY_DOWN,
                                 qzEVT_COMMAND_TREE_ITEM_RIGHT_CLICK});
    DoubleClick(tree, OnLabel('A'));
    EXPECT_TRUE(tree->IsExpanded(items['A']));
    PressKey(VK_SPACE);
    // The key report must be the last event after Space, or its key code could not be read here.
    EXPECT_EQ(events.Last<qzTreeEvent>().GetKeyCode(), ' ');
    Click(tree, OnLabel('C'), Button::Right);
    EXPECT_EQ(events.Types(),
              (EventTypes{qzEVT_COMMAND_TREE_ITEM_ACTIVATED, qzEVT_COMMAND_TREE_ITEM_ACTIVATED,
                          qzEVT_COMMAND_TREE_KEY_DOWN, qzEVT_COMMAND_TREE_ITEM_RIGHT_CLICK}));
    EXPECT_EQ(Selections(), "C");
}

TEST_F(TreeCtrl, ShiftAndControlMakeAMultipleSelection) {
    Plant(qzTR_MULTI_SELECT);
    tree->Expand(items['A']);
    Click(tree, OnLabel('A'));
    // With A expanded the rows are R, A, a, B, C, so the range from A to C takes in a as well.
    Click(tree, OnLabel('C'), Button::Left, {VK_SHIFT});
    EXPECT_EQ(Selections(), "aABC");
    Click(tree, OnLabel('B'), Button::Left, {VK_CONTROL});
    EXPECT_EQ(Selections(), "aAC");
    // The Ctrl click took B out of the selection but made it the start of the next range. Shift
    // and Up reach from B to a, and the rest is dropped.
    PressKey(VK_UP, {VK_SHIFT});
    EXPECT_EQ(Selections(), "aB");
    Click(tree, OnLabel('R'));
    EXPECT_EQ(Selections(), "R");
    // With multiple selection GetSelection returns no item, even if just one is selected;
    // GetSelections is the call to use.
    EXPECT_FALSE(tree->GetSelection());
}

// As Up and Down do; a key that leaves the caret where it is leaves the selection too.
TEST_F(TreeCtrl, KeysThatMoveTheCaretLeaveItTheOnlySelection) {
    Plant(qzTR_MULTI_SELECT);
    tree->Expand(items['A']);
    // In each case A and C are selected with the caret on C. Home, Page Up and Left, which goes to
    // the parent, move to R. End finds the caret on the last row already, so both items stay
    // selected. A key of 0 means that the text is typed instead.
    const struct {
        int key;
        const char* typed;
        const char* selected;
    } cases[] = {{VK_HOME, "", "R"},
                 {VK_PRIOR, "", "R"},
                 {VK_LEFT, "", "R"},
                 {VK_END, "", "AC"},
                 {0, "B", "B"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.key ? std::to_string(test.key) : test.typed);
        Click(tree, OnLabel('A'));
        Click(tree, OnLabel('C'), Button::Left, {VK_CONTROL});
        ASSERT_EQ(Selections(), "AC");
        if (test.key)
            PressKey(test.key);
        else
            TypeText(test.typed);
        EXPECT_EQ(Selections(), test.selected);
    }
}

// With Shift or Ctrl too they do what Up and Down do: extend the range, or leave the highlights.
TEST_F(TreeCtrl, KeysThatMoveTheCaretHonourShiftAndCtrl) {
    Plant(qzTR_MULTI_SELECT);
    tree->Expand(items['A']);
    // For the first case, B is clicked and A added with Ctrl, so the range starts at A; Shift and
    // End stretch it to C and drop nothing in between, giving "aABC". In the two Ctrl cases only
    // the caret moves and "aB" stays highlighted.
    const struct {
        char clicked;
        int key;
        int modifier;
        const char* selected;
        char caret;
    } cases[] = {{'A', VK_END, VK_SHIFT, "aABC", 'C'},   {'C', VK_HOME, VK_SHIFT, "RaABC", 'R'},
                 {'B', VK_PRIOR, VK_SHIFT, "RaAB", 'R'}, {'a', VK_LEFT, VK_SHIFT, "aA", 'A'},
                 {'a', VK_HOME, VK_CONTROL, "aB", 'R'},  {'a', VK_END, VK_CONTROL, "aB", 'C'}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::string(1, test.clicked) + " " + std::to_string(test.key));
        Click(tree, OnLabel('B'));
        // B was selected by the click before, and Ctrl would take it out again, so that case uses
        // Shift.
        Click(tree, OnLabel(test.clicked), Button::Left,
              {test.clicked == 'B' ? VK_SHIFT : VK_CONTROL});
        PressKey(test.key, {test.modifier});
        EXPECT_EQ(Selections(), test.selected);
        EXPECT_EQ(Send(tree, TVM_GETNEXTITEM, TVGN_CARET, 0),
                  LRESULT(items[test.caret].GetHandle()));
    }
}

TEST_F(TreeCtrl, TheExpandButtonLeavesAMultipleSelectionAlone) {
    Plant(qzTR_MULTI_SELECT);
    Click(tree, OnLabel('B'));
    Click(tree, OnLabel('C'), Button::Left, {VK_CONTROL});
    TVHITTESTINFO hit = {{OnLabel('A').x, OnLabel('A').y}, 0, nullptr};
    // Moves left from the label one pixel at a time until the hit test reports the expand button.
    // Reaching 0 means that none was found, which the assertion below catches.
    while (--hit.pt.x > 0 && !(Send(tree, TVM_HITTEST, 0, &hit) && (hit.flags & TVHT_ONITEMBUTTON)))
        ;
    ASSERT_GT(hit.pt.x, 0);
    const qzPoint button(hit.pt.x, hit.pt.y);
    Click(tree, button);
    EXPECT_TRUE(tree->IsExpanded(items['A']));
    EXPECT_EQ(Selections(), "BC");
    Click(tree, button, Button::Left, {VK_CONTROL});
    EXPECT_FALSE(tree->IsExpanded(items['A']));
    EXPECT_EQ(Selections(), "BC");
}

// Shift extends a range from the item that a key without it went to, not from where it started.
TEST_F(TreeCtrl, ARangeStartsWhereTheKeysLeftTheSelection) {
    Plant(qzTR_MULTI_SELECT);
    tree->Expand(items['A']);
    Click(tree, OnLabel('A'));
    PressKey(VK_DOWN);
    // Down moved the start of the range from A to a, so this selects a and B. Had it stayed at A,
    // the result would be "aAB".
    PressKey(VK_DOWN, {VK_SHIFT});
    EXPECT_EQ(Selections(), "aB");
    Click(tree, OnLabel('R'));
    PressKey(VK_END);
    PressKey(VK_UP, {VK_SHIFT});
    EXPECT_EQ(Selections(), "BC");
    // The caret is on B within the range from C. Space makes B the new start, so the next Shift
    // and Up give "aB" and not "aBC".
    PressKey(VK_SPACE);
    PressKey(VK_UP, {VK_SHIFT});
    EXPECT_EQ(Selections(), "aB");
}

TEST_F(TreeCtrl, LabelEditingHonoursVetoes) {
    Plant(qzTR_RENAME_LABELS);
    // Serves both events: at the start it sees the current label and so refuses to edit C, and at
    // the end it sees the typed text and so refuses to rename B to "C".
    const auto refuse = [](qzTreeEvent& event) {
        if (event.GetLabel() == "C")
            event.Veto();
    };
    const OnEvent<qzTreeEvent> onBegin(tree, qzEVT_COMMAND_TREE_BEGIN_LABEL_EDIT, refuse);
    const OnEvent<qzTreeEvent> onEnd(tree, qzEVT_COMMAND_TREE_END_LABEL_EDIT, refuse);
    EventRecorder ends(tree, {qzEVT_COMMAND_TREE_END_LABEL_EDIT});
    EXPECT_EQ(tree->EditLabel(items['C']), nullptr);

    // Only the first text is accepted. The second is vetoed and the third abandoned with Escape,
    // so B reads "new" after all three, but only Escape counts as cancelled.
    for (const auto& [typed, key] :
         {std::pair("new", VK_RETURN), std::pair("C", VK_RETURN), std::pair("no", VK_ESCAPE)}) {
        ASSERT_NE(tree->EditLabel(items['B']), nullptr);
        TypeText(typed);
        PressKey(key);
        EXPECT_EQ(tree->GetEditControl(), nullptr);
        EXPECT_STREQ(tree->GetItemText(items['B']).c_str(), "new");
        EXPECT_EQ(ends.Last<qzTreeEvent>().IsEditCancelled(), key == VK_ESCAPE);
    }

    tree->EditLabel(items['A']);
    tree->EditLabel(items['B'])->SetValue("left");
    // Moving the focus out of the edit box ends the edit and keeps the text, as Return would.
    tree->SetFocus();
    EXPECT_EQ(tree->GetEditControl(), nullptr);
    EXPECT_STREQ(tree->GetItemText(items['B']).c_str(), "left");
}

TEST_F(TreeCtrl, EndingAnEditFromOutsideReportsItOnce) {
    Plant(qzTR_RENAME_LABELS);
    EventRecorder ends(tree, {qzEVT_COMMAND_TREE_END_LABEL_EDIT});
    for (const bool discard : {true, false}) {
        SCOPED_TRACE(discard);
        ASSERT_NE(tree->EditLabel(items['B']), nullptr);
        TypeText("typed");
        tree->EndEditLabel(items['B'], discard);
        // Gives a second report the chance to arrive before the count is checked.
        Settle();
        EXPECT_EQ(tree->GetEditControl(), nullptr);
        ASSERT_EQ(ends.Count(), 1u);
        EXPECT_EQ(ends.Last<qzTreeEvent>().IsEditCancelled(), discard);
        EXPECT_STREQ(tree->GetItemText(items['B']).c_str(), discard ? "B" : "typed");
        ends.Clear();
    }

    // Another edit ends this one first.
    ASSERT_NE(tree->EditLabel(items['A']), nullptr);
    TypeText("moved");
    // Starting on B must finish the edit of A as accepted, with exactly one report and the typed
    // text stored.
    ASSERT_NE(tree->EditLabel(items['B']), nullptr);
    EXPECT_EQ(ends.Count(), 1u);
    EXPECT_STREQ(tree->GetItemText(items['A']).c_str(), "moved");
}

TEST_F(TreeCtrl, OnlyTheEditedItemReachesTheEditBox) {
    Plant(qzTR_RENAME_LABELS);
    tree->SelectItem(items['A']);
    ASSERT_NE(tree->EditLabel(items['B']), nullptr);
    tree->SetItemText(items['A'], "other");
    // New text for the item being edited must reach the open edit box as well; otherwise Return
    // would write the old text back over it.
    tree->SetItemText(items['B'], "set");
    PressKey(VK_RETURN);
    EXPECT_STREQ(tree->GetItemText(items['A']).c_str(), "other");
    EXPECT_STREQ(tree->GetItemText(items['B']).c_str(), "set");
}

TEST_F(TreeCtrl, DeletingTheEditedItemCancelsTheEdit) {
    Plant(qzTR_RENAME_LABELS);
    EventRecorder events(tree, {qzEVT_COMMAND_TREE_END_LABEL_EDIT, qzEVT_COMMAND_TREE_DELETE_ITEM});
    for (const char edited : {'a', 'B'}) {
        SCOPED_TRACE(edited);
        // The item a lies below the collapsed A and has to be brought into view before it can be
        // edited.
        tree->EnsureVisible(items[edited]);
        ASSERT_NE(tree->EditLabel(items[edited]), nullptr);
        TypeText("typed");
        // The first round deletes the parent of the edited item, not the item itself; the second
        // empties the whole tree.
        edited == 'a' ? tree->Delete(items['A']) : tree->DeleteAllItems();
        ASSERT_GE(events.Count(), 2u);
        // The cancelled edit must be reported before the first deletion, while its item still
        // exists.
        EXPECT_EQ(events.Types()[0], qzEVT_COMMAND_TREE_END_LABEL_EDIT);
        EXPECT_TRUE(events.At<qzTreeEvent>(0).IsEditCancelled());
        EXPECT_EQ(tree->GetEditControl(), nullptr);
        EXPECT_EQ(Send(tree, TVM_GETEDITCONTROL), 0);
        events.Clear();
    }

    // A complete edit in the emptied tree shows that nothing of the cancelled ones is left to
    // disturb it.
    const qzTreeItemId item = tree->AddRoot("root");
    ASSERT_NE(tree->EditLabel(item), nullptr);
    TypeText("renamed");
    PressKey(VK_RETURN);
    EXPECT_STREQ(tree->GetItemText(item).c_str(), "renamed");
}

TEST_F(TreeCtrl, AnEditHandlerMayDeleteTheItem) {
    Plant(qzTR_RENAME_LABELS);
    for (const qzEventType deleting :
         {qzEVT_COMMAND_TREE_BEGIN_LABEL_EDIT, qzEVT_COMMAND_TREE_END_LABEL_EDIT}) {
        const bool atBegin = deleting == qzEVT_COMMAND_TREE_BEGIN_LABEL_EDIT;
        SCOPED_TRACE(atBegin ? "begin" : "end");
        const OnEvent<qzTreeEvent> onEdit(
            tree, deleting, [&](qzTreeEvent& event) { tree->Delete(event.GetItem()); });
        const unsigned count = tree->GetCount();
        const char victim = atBegin ? 'B' : 'C';
        // Deleting the item as the edit begins means there is no edit box to return. Deleting it
        // at the end lets the edit start normally and removes the item when Return is pressed.
        EXPECT_EQ(tree->EditLabel(items[victim]) != nullptr, !atBegin);
        TypeText("a label longer than the one it replaces");
        PressKey(VK_RETURN);
        EXPECT_EQ(tree->GetCount(), count - 1);
        EXPECT_EQ(Send(tree, TVM_GETEDITCONTROL), 0);
        EXPECT_EQ(tree->GetEditControl(), nullptr);
    }

    ASSERT_NE(tree->EditLabel(items['A']), nullptr);
    TypeText("renamed");
    PressKey(VK_RETURN);
    EXPECT_STREQ(tree->GetItemText(items['A']).c_str(), "renamed");
}

TEST_F(TreeCtrl, ADragStartsOnlyIfAllowedAndLeavesNoTrace) {
    Plant();
    EventRecorder drops(tree, {qzEVT_COMMAND_TREE_END_DRAG});
    // With no handler that allows it, the drag must not start, so no end is reported either.
    Drag(tree, OnLabel('A'), OnLabel('C'));
    EXPECT_EQ(drops.Count(), 0u);

    const OnEvent<qzTreeEvent> allow(tree, qzEVT_COMMAND_TREE_BEGIN_DRAG,
                                     [](qzTreeEvent& event) { event.Allow(); });
    Drag(tree, OnLabel('A'), OnLabel('C'));
    ASSERT_EQ(drops.Count(), 1u);
    EXPECT_TRUE(drops.Last<qzTreeEvent>().GetItem() == items['C']);
    // After the drop the mouse must be free, the target no longer highlighted, and the window must
    // look the same as when painted afresh.
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(Send(tree, TVM_GETITEMSTATE, items['C'].GetHandle(), TVIS_DROPHILITED) &
                  TVIS_DROPHILITED,
              0);
    EXPECT_TRUE(EqualsFullRepaint(tree));
}

// As when a window that pops up meanwhile takes the mouse: the drag is over, and ends nowhere.
TEST_F(TreeCtrl, ADragThatLosesTheMouseEndsThere) {
    Plant();
    EventRecorder drops(tree, {qzEVT_COMMAND_TREE_END_DRAG});
    const OnEvent<qzTreeEvent> allow(tree, qzEVT_COMMAND_TREE_BEGIN_DRAG,
                                     [](qzTreeEvent& event) { event.Allow(); });
    // The native control runs a loop of its own until the pointer has moved far enough.
    const qzPoint start = tree->ClientToScreen(OnLabel('A'));
    const qzPoint way = OnLabel('C') - OnLabel('A');
    QueueMouseMove(start);
    QueueMouseButton(Button::Left, true);
    int step = 0;
    const When moved(
        [&] {
            // The high word tells which mouse messages are still in the queue. The next move is
            // queued only once it is 0, since Windows merges waiting moves and the control would
            // see fewer steps.
            if (HIWORD(::GetQueueStatus(QS_MOUSE)) == 0 && step < 8) {
                ++step;
                // Multiplying before dividing matters with integers: for a distance of 48, step 3
                // gives 18, while 3 / 8 taken first would give 0.
                QueueMouseMove(start + qzPoint(way.x * step / 8, way.y * step / 8));
            }
            return step == 8;
        },
        [] {});
    ASSERT_TRUE(WaitUntil([&] { return step == 8 && ::GetCapture() == tree->GetHWND(); }));
    Settle();

    const HWND other = AddWindow(qzRect(220, 20, 60, 60))->GetHWND();
    ::SetCapture(other);
    ReleaseMouse();
    ASSERT_EQ(drops.Count(), 1u);
    // A drag that loses the mouse still reports its end, but with no target item, even though the
    // pointer was over C.
    EXPECT_FALSE(drops.Last<qzTreeEvent>().GetItem().IsOk());
    // The tree must not release a capture that now belongs to another window.
    EXPECT_EQ(::GetCapture(), other);
    ::ReleaseCapture();
    EXPECT_EQ(Send(tree, TVM_GETITEMSTATE, items['C'].GetHandle(), TVIS_DROPHILITED) &
                  TVIS_DROPHILITED,
              0);

    // Later clicks are clicks, not the end of a drag.
    Click(tree, OnLabel('B'));
    EXPECT_EQ(drops.Count(), 1u);
    EXPECT_TRUE(EqualsFullRepaint(tree));
}

TEST_F(TreeCtrl, ADeleteHandlerMayDeleteMore) {
    using Deleter = std::function<void(qzTreeCtrl&, const qzTreeItemId&)>;
    const auto del = &qzTreeCtrl::Delete;
    // Counting b, which is added below, each case starts with six items, and left is the number
    // that should remain. Deleting A takes a and b along and leaves 3; deleting B and then its
    // sibling C leaves 4.
    const struct {
        const char* name;
        void (qzTreeCtrl::*operation)(const qzTreeItemId&);
        char deleted;
        Deleter more;
        unsigned left;
    } cases[] = {
        {"itself", del, 'A', [](qzTreeCtrl& t, const qzTreeItemId& item) { t.Delete(item); }, 3},
        {"parent", del, 'a',
         [](qzTreeCtrl& t, const qzTreeItemId& item) { t.Delete(t.GetItemParent(item)); }, 3},
        {"sibling", del, 'B',
         [](qzTreeCtrl& t, const qzTreeItemId& item) { t.Delete(t.GetNextSibling(item)); }, 4},
        {"children", del, 'a',
         [](qzTreeCtrl& t, const qzTreeItemId&) { t.DeleteChildren(t.GetRootItem()); }, 1},
        {"all", del, 'A', [](qzTreeCtrl& t, const qzTreeItemId&) { t.DeleteAllItems(); }, 0},
        {"collapsed sibling", &qzTreeCtrl::CollapseAndReset, 'A',
         [](qzTreeCtrl& t, const qzTreeItemId& item) { t.Delete(t.GetNextSibling(item)); }, 4},
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.name);
        Plant();
        tree->AppendItem(items['A'], "b", -1, -1, new Counted);
        tree->Expand(items['A']);
        bool first = true;
        const OnEvent<qzTreeEvent> onDelete(tree, qzEVT_COMMAND_TREE_DELETE_ITEM,
                                            [&](qzTreeEvent& event) {
                                                // Acts on the first report only. The deletion it
                                                // makes sends reports of its own, which would
                                                // otherwise call this again.
                                                if (std::exchange(first, false))
                                                    step.more(*tree, event.GetItem());
                                            });
        (tree->*step.operation)(items[step.deleted]);
        EXPECT_EQ(tree->GetCount(), step.left);
        // The root has no counted data, hence one less than the items left; an empty tree needs
        // its own case, or the result would be -1.
        EXPECT_EQ(Counted::ms_alive, int(step.left ? step.left - 1 : 0));
        tree->Destroy();
        Settle();
        EXPECT_EQ(Counted::ms_alive, 0);
    }
}

TEST_F(TreeCtrl, AHandlerMayRebuildTheTreeUnderTheNativeControl) {
    // The native control goes on to use the item of these reports once the handlers are done.
    for (const qzEventType rebuilding :
         {qzEVT_COMMAND_TREE_ITEM_ACTIVATED, qzEVT_COMMAND_TREE_SEL_CHANGED}) {
        const bool byKey = rebuilding == qzEVT_COMMAND_TREE_SEL_CHANGED;
        SCOPED_TRACE(byKey ? "selection changed by a key" : "double click");
        Plant();
        // Makes a the row below A, so that Down selects it and the report names it.
        if (byKey)
            tree->Expand(items['A']);
        tree->SelectItem(items['A']);
        tree->SetFocus();
        Settle();
        EventRecorder expansions(
            tree, {qzEVT_COMMAND_TREE_ITEM_EXPANDING, qzEVT_COMMAND_TREE_ITEM_COLLAPSING});
        qzTreeItemId reported;
        std::vector<qzTreeItemId> fresh;
        const OnEvent<qzTreeEvent> onEvent(tree, rebuilding, [&](qzTreeEvent& event) {
            // Rebuilds once; later events, including those of the new tree, find the list filled
            // and leave it alone.
            if (!fresh.empty())
                return;
            reported = event.GetItem();
            tree->DeleteAllItems();
            const qzTreeItemId root = tree->AddRoot("N");
            // Each new item gets a child so that it could be expanded. Otherwise the checks below
            // would hold even if the control went on to expand one of them.
            for (int i = 0; i < 6; ++i)
                tree->AppendItem(fresh.emplace_back(tree->AppendItem(root, "x")), "y");
        });
        byKey ? PressKey(VK_DOWN) : DoubleClick(tree, OnLabel('A'));
        Settle();
        ASSERT_EQ(fresh.size(), 6u);
        EXPECT_TRUE(reported == items[byKey ? 'a' : 'A']);
        // A double click on A would normally expand it. After the rebuild that must not be carried
        // over to an item of the new tree.
        EXPECT_EQ(expansions.Count(), 0u);
        for (const qzTreeItemId& item : fresh)
            EXPECT_FALSE(tree->IsExpanded(item));
        tree->Destroy();
        Settle();
    }
}

TEST_F(TreeCtrl, EachSelectionReportNamesTheSelectedItem) {
    Plant();
    tree->SelectItem(items['A']);
    tree->SetFocus();
    Settle();
    std::vector<std::pair<qzTreeItemId, qzTreeItemId>> reported; // the item, and the selection
    const OnEvent<qzTreeEvent> onChanged(tree, qzEVT_COMMAND_TREE_SEL_CHANGED, [&](qzTreeEvent& e) {
        reported.emplace_back(e.GetItem(), tree->GetSelection());
        e.Skip();
    });
    // The right button first clears the selection; a key handler selects before the key moves on.
    const OnEvent<qzTreeEvent> onKey(tree, qzEVT_COMMAND_TREE_KEY_DOWN, [&](qzTreeEvent& e) {
        tree->SelectItem(items['B']);
        e.Skip();
    });
    const std::function<void()> steps[] = {
        [&] { Click(tree, OnLabel('C'), Button::Right); },
        [&] { PressKey(VK_DOWN); },
    };
    for (const auto& step : steps) {
        reported.clear();
        step();
        Settle();
        // Both steps change the selection at least twice. With fewer reports the loop below would
        // not cover the change in between.
        ASSERT_GE(reported.size(), 2u);
        for (const auto& [item, selected] : reported)
            EXPECT_TRUE(item == selected) << tree->GetItemText(item).c_str() << " while "
                                          << tree->GetItemText(selected).c_str() << " is selected";
        EXPECT_TRUE(reported.back().first == tree->GetSelection());
    }
}

TEST_F(TreeCtrl, ADeleteHandlerMayBuildTheTreeAgain) {
    // Counts relative to the value at the start, so this test does not depend on what ran before
    // it.
    const int alive = Counted::ms_alive;
    Plant(qzTR_HIDDEN_ROOT);
    Counted* const root = new Counted;
    bool built = false;
    const OnEvent<qzTreeEvent> onDelete(tree, qzEVT_COMMAND_TREE_DELETE_ITEM, [&](qzTreeEvent&) {
        // DeleteAllItems below sends further delete reports. Setting the flag before the rebuild
        // keeps them from starting another one.
        if (std::exchange(built, true))
            return;
        tree->DeleteAllItems();
        tree->AppendItem(tree->AddRoot("N", -1, -1, root), "x", -1, -1, new Counted);
    });
    // When the handler returns, this call is still under way, but B and its whole tree are gone.
    // It must leave the new tree and its data alone.
    tree->Delete(items['B']);
    EXPECT_EQ(tree->GetCount(), 1u);
    qzIntPtr cookie = 0;
    EXPECT_STREQ(tree->GetItemText(tree->GetFirstChild(tree->GetRootItem(), cookie)).c_str(), "x");
    EXPECT_EQ(tree->GetItemData(tree->GetRootItem()), root);
    // The two are the data of the new hidden root and of x; the four objects planted first must be
    // freed by now. GetCount says 1 because it leaves out the hidden root.
    EXPECT_EQ(Counted::ms_alive, alive + 2);
    tree->Destroy();
    Settle();
    EXPECT_EQ(Counted::ms_alive, alive);
}
