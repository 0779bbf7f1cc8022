/*
 * Plays keys, characters, clicks and drags into a qzGenericTreeCtrl and compares the selection,
 * the folding, the label editor and the events that come of it. All tests but the one with a
 * dialog start from the tree of MakeTree, in which apple is folded and so hides core, pip and
 * peel. The prefix typed for a search and the click that opens an editor depend on time, so those
 * tests poll with WaitUntil instead of checking at once.
 */
#include "generic/tree_fixture.h"

#include <qz/windowing/dialog.h>
#include <qz/windowing/message_dialog.h>
#include <qz/windowing/sizer.h>

#include <functional>

namespace {

using namespace qz::test;
using TreeInput = GenericTreeTest;

TEST_F(TreeInput, KeysWalkAndFoldTheTree) {
    MakeTree();
    // banana now claims children it does not have, so VK_RIGHT finds nothing to enter there and
    // goes on to berry.
    tree->SetItemHasChildren(items["banana"]);
    // VK_RIGHT on the folded apple opens it and moves to core in one step; VK_DOWN then skips pip,
    // as core is still folded. After VK_MULTIPLY has opened the whole branch, VK_DOWN from core
    // does reach pip.
    const std::pair<int, const char*> steps[] = {
        {VK_DOWN, "apple"},     {VK_RIGHT, "core"},     {VK_DOWN, "peel"},   {VK_LEFT, "apple"},
        {VK_SUBTRACT, "apple"}, {VK_DOWN, "banana"},    {VK_RIGHT, "berry"}, {VK_UP, "banana"},
        {VK_UP, "apple"},       {VK_MULTIPLY, "apple"}, {VK_DOWN, "core"},   {VK_DOWN, "pip"},
        {VK_END, "berry"},      {VK_HOME, "root"}};
    for (const auto& [key, expected] : steps) {
        PressKey(key);
        ASSERT_EQ(Selected(), expected) << key;
    }

    const OnEvent<qzTreeEvent> consume(panel, qzEVT_COMMAND_TREE_KEY_DOWN, [](qzTreeEvent& event) {
        EXPECT_EQ(event.GetKeyCode(), qzKEY_END);
    });
    // The key is offered to the handler first, and once it is consumed there the selection stays
    // on root instead of moving to berry.
    PressKey(VK_END);
    EXPECT_EQ(Selected(), "root");
}

TEST_F(TreeInput, KeysStartAtTheTopWhileNothingIsSelected) {
    const std::pair<long, std::vector<std::pair<int, const char*>>> cases[] = {
        {qzTR_MULTI_SELECT, {{VK_DOWN, "root"}, {VK_DOWN, "apple"}}},
        {qzTR_MULTI_SELECT | qzTR_HIDDEN_ROOT, {{VK_UP, "apple"}, {VK_DOWN, "banana"}}},
        {qzTR_MULTI_SELECT | qzTR_HIDDEN_ROOT, {{VK_END, "berry"}, {VK_HOME, "apple"}}}};
    for (const auto& [style, steps] : cases) {
        MakeTree(qzTR_DEFAULT_STYLE | style);
        ASSERT_EQ(Selected(), "");
        for (const auto& [key, expected] : steps) {
            PressKey(key);
            EXPECT_EQ(Selected(), expected) << style << " " << key;
        }
    }

    // The key-current item outlives the selection.
    tree->Unselect();
    // The last case ended with VK_HOME on apple, so VK_DOWN goes on to banana instead of starting
    // again at apple.
    ASSERT_EQ(Selected(), "");
    PressKey(VK_DOWN);
    EXPECT_EQ(Selected(), "banana");

    // A range from nowhere starts at the top, which is never the hidden root.
    MakeTree(qzTR_DEFAULT_STYLE | qzTR_MULTI_SELECT | qzTR_HIDDEN_ROOT);
    Click(tree, On("banana"), Button::Left, {VK_SHIFT});
    // apple is folded, yet its descendants belong to the range.
    EXPECT_EQ(Selected(), "apple core pip peel banana");

    // Nor is the hidden root of an empty tree anything to select.
    tree->DeleteChildren(items["root"]);
    const EventRecorder events(tree, {qzEVT_COMMAND_TREE_SEL_CHANGED});
    for (const int key : {VK_END, VK_HOME, VK_DOWN, VK_UP})
        PressKey(key);
    EXPECT_EQ(Selected(), "");
    EXPECT_EQ(events.Count(), 0u);
}

// Its idle handler stands in for the window's own, which notices the mouse leaving.
TEST_F(TreeInput, TheMouseLeavesItAsOftenAsItEntersIt) {
    MakeTree();
    EXPECT_EQ(EnterAndLeaveTwice(tree, On("banana")),
              (EventTypes{qzEVT_ENTER_WINDOW, qzEVT_LEAVE_WINDOW, qzEVT_ENTER_WINDOW,
                          qzEVT_LEAVE_WINDOW}));
}

TEST_F(TreeInput, TypingFindsAnItem) {
    MakeTree();
    // Sent with no message loop in between, in which the prefix could run out on a busy machine.
    for (const char character : {'p', 'e'})
        Send(tree, WM_CHAR, character);
    // The first letter alone would also fit pip; both together single out peel, although it is
    // inside a folded branch.
    EXPECT_EQ(Selected(), "peel");
    // While the old prefix lives, the letter extends it to "peb", which fits nothing, so b is
    // typed again until it starts a new prefix.
    EXPECT_TRUE(WaitUntil([&] {
        TypeText("b");
        return Selected() == "banana";
    }));
    // A letter beyond ASCII finds an item that begins with it in either case.
    ASSERT_EQ(::GetACP(), 1252u);
    // In code page 1252 the bytes C9 and E9 are the two cases of one accented letter.
    tree->AppendItem(items["root"], "\xC9t\xE9");
    EXPECT_TRUE(WaitUntil([&] {
        Send(tree, WM_CHAR, 0xE9);
        return Selected() == "\xC9t\xE9";
    }));
}

TEST_F(TreeInput, ClicksSelectWithModifiersAndToggle) {
    MakeTree(qzTR_DEFAULT_STYLE | qzTR_MULTI_SELECT);
    Click(tree, On("banana"));
    Click(tree, On("root"), Button::Left, {VK_CONTROL});
    EXPECT_EQ(Selected(), "root banana");
    Click(tree, On("banana"), Button::Left, {VK_CONTROL});
    EXPECT_EQ(Selected(), "root");
    Click(tree, On("berry"));
    // berry stays the anchor through the shifted clicks that follow, so a click on banana shrinks
    // the selection to banana and berry instead of adding to it.
    Click(tree, On("apple"), Button::Left, {VK_SHIFT});
    EXPECT_EQ(Selected(), "apple core pip peel banana berry");
    Click(tree, On("banana"), Button::Left, {VK_SHIFT});
    EXPECT_EQ(Selected(), "banana berry");
    Click(tree, On("root"), Button::Left, {VK_CONTROL, VK_SHIFT});
    EXPECT_EQ(Selected(), "root apple core pip peel banana berry");
    Click(tree, On("banana"));
    // Now banana is the anchor: one step down takes in berry, the step back drops it, and the next
    // one passes the anchor and takes in apple with its folded descendants.
    for (const auto& [key, expected] : {std::pair(VK_DOWN, "banana berry"),
                                        {VK_UP, "banana"},
                                        {VK_UP, "apple core pip peel banana"}}) {
        PressKey(key, {VK_SHIFT});
        EXPECT_EQ(Selected(), expected) << key;
    }

    DoubleClick(tree, On("apple"));
    EXPECT_TRUE(tree->IsExpanded(items["apple"]));
    // Each press on the button toggles, the second of a double click too.
    DoubleClick(tree, qzPoint(RectOf(items["core"]).x - tree->GetSpacing(), On("core").y));
    EXPECT_FALSE(tree->IsExpanded(items["core"]));
    EXPECT_EQ(Selected(), "apple");
}

TEST_F(TreeInput, ADragNamesThePressedItemAndLeavesNoTrace) {
    MakeTree();
    EventRecorder events(panel, {qzEVT_COMMAND_TREE_END_DRAG});
    const auto drag = [&] {
        MoveMouse(tree, On("berry"));
        PressMouse(Button::Right);
        for (const char* name : {"banana", "apple", "root", "banana", "apple"})
            MoveMouse(tree, On(name));
        ReleaseMouse(Button::Right);
    };
    // No handler allows this drag, so no end is reported for it.
    drag();
    EXPECT_EQ(events.Count(), 0u);

    const WindowPixels before(tree);
    const OnEvent<qzTreeEvent> allow(panel, qzEVT_COMMAND_TREE_BEGIN_RDRAG,
                                     [&](qzTreeEvent& event) {
                                         // The pointer may be over another row by the time the
                                         // drag begins; the event still names the item that was
                                         // pressed.
                                         EXPECT_EQ(NameOf(event.GetItem()), "berry");
                                         event.Allow();
                                     });
    drag();
    ASSERT_EQ(events.Count(), 1u);
    EXPECT_EQ(NameOf(events.Last<qzTreeEvent>().GetItem()), "apple");
    EXPECT_TRUE(WindowPixels(tree) == before);
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(TreeInput, LabelsAreEditedInPlace) {
    MakeTree(qzTR_DEFAULT_STYLE | qzTR_RENAME_LABELS);
    EventRecorder events(panel, {qzEVT_COMMAND_TREE_END_LABEL_EDIT});
    const auto retype = [&](const char* text) {
        // -1, -1 selects the whole text, so typing replaces it.
        tree->GetEditControl()->SetSelection(-1, -1);
        TypeText(text);
    };

    Click(tree, On("banana"));
    // The first click selects; the second, on the label now selected, opens the editor after a
    // delay.
    Click(tree, On("banana"));
    ASSERT_TRUE(WaitUntil([&] { return tree->GetEditControl() != nullptr; }));
    const int width = tree->GetEditControl()->GetSize().width;
    retype("a long plantain");
    EXPECT_GT(tree->GetEditControl()->GetSize().width, width);
    PressKey(VK_RETURN);
    EXPECT_EQ(Selected(), "a long plantain");
    EXPECT_EQ(::GetFocus(), tree->GetHWND());

    tree->Edit(items["berry"]);
    retype("no");
    PressKey(VK_ESCAPE);
    EXPECT_TRUE(events.Last<qzTreeEvent>().IsEditCancelled());
    EXPECT_EQ(NameOf(items["berry"]), "berry");

    tree->Edit(items["berry"]);
    retype("fig");
    Click(tree, On("root"));
    EXPECT_EQ(NameOf(items["berry"]), "fig");

    tree->Edit(items["berry"]);
    retype("gone");
    // Deleting the item drops its editor without an event, so the count stays at the three edits
    // before: one accepted, one cancelled, one ended by a click elsewhere.
    tree->Delete(items["berry"]);
    Settle();
    EXPECT_EQ(events.Count(), 3u);
    EXPECT_TRUE(tree->GetChildren().IsEmpty());
}

TEST_F(TreeInput, EscapeInADialogCancelsTheRenamingBeforeTheDialog) {
    auto* dialog = new qzDialog(panel, qzID_ANY, "Dialog");
    auto* inner = new qzGenericTreeCtrl(dialog, qzID_ANY, qzPoint(), qzSize(200, 120),
                                        qzTR_DEFAULT_STYLE | qzTR_RENAME_LABELS);
    const qzTreeItemId root = inner->AddRoot("root");
    auto* sizer = new qzBoxSizer(qzVERTICAL);
    sizer->Add(inner);
    sizer->Add(dialog->CreateButtonSizer(qzOK | qzCANCEL));
    dialog->SetSizerAndFit(sizer);
    bool stayed = false;
    // Has to exist before ShowModal, which returns only when the dialog is closed.
    const When running([&] { return dialog->IsModalShowing(); },
                       [&] {
                           inner->Edit(root);
                           TypeText("no");
                           PressKey(VK_ESCAPE);
                           stayed = dialog->IsModalShowing();
                           PressKey(VK_ESCAPE);
                       });
    EXPECT_EQ(dialog->ShowModal(), qzID_CANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(inner->GetItemText(root), "root");
    dialog->Destroy();
}

TEST_F(TreeInput, AClickOrKeySoonAfterASlowClickOpensNoEditor) {
    MakeTree(qzTR_DEFAULT_STYLE | qzTR_RENAME_LABELS);
    Click(tree, On("banana"));
    const std::function<void()> actions[] = {[&] { Click(tree, On("berry")); },
                                             [&] { PressKey(VK_UP); }};
    for (const auto& action : actions) {
        // The click lands on the item already selected, banana and then berry, and so starts the
        // wait for an editor that the action has to call off.
        Click(tree, On(NameOf(tree->GetSelection())));
        action();
        EXPECT_FALSE(WaitUntil([&] { return tree->GetEditControl() != nullptr; }, 1000))
            << NameOf(tree->GetSelection());
    }
}

TEST_F(TreeInput, F2EditsTheSelectedLabelWhereLabelsCanBeRenamed) {
    for (const bool renames : {false, true}) {
        MakeTree(qzTR_DEFAULT_STYLE | (renames ? qzTR_RENAME_LABELS : 0));
        Click(tree, On("banana"));
        PressKey(VK_F2);
        ASSERT_EQ(tree->GetEditControl() != nullptr, renames);
        if (renames) {
            EXPECT_EQ(tree->GetEditControl()->GetValue(), "banana");
            EXPECT_EQ(::GetFocus(), tree->GetEditControl()->GetHWND());
            PressKey(VK_ESCAPE);
        }
    }

    // What stays selected when the last item goes is a root that is not shown.
    MakeTree(qzTR_DEFAULT_STYLE | qzTR_RENAME_LABELS | qzTR_HIDDEN_ROOT);
    tree->DeleteChildren(items["root"]);
    PressKey(VK_F2);
    EXPECT_EQ(tree->GetEditControl(), nullptr);
}

TEST_F(TreeInput, AnItemCanBeEditedAsSoonAsItIsAdded) {
    MakeTree();
    const qzTreeItemId item = tree->AppendItem(items["root"], "cherry");
    // No events were processed since the item was added, so Edit has to see to the position of the
    // new row itself. It also works without qzTR_RENAME_LABELS, unlike F2.
    tree->Edit(item);
    ASSERT_NE(tree->GetEditControl(), nullptr);
    const qzPoint corner = tree->GetEditControl()->GetPosition();
    EXPECT_EQ(corner, RectOf(item).GetPosition() - qzPoint(4, 4));
}

TEST_F(TreeInput, AMessageBoxInTheRenameHandlerDoesNotRepeatTheEvent) {
    MakeTree();
    int calls = 0;
    const OnEvent<qzTreeEvent> refuse(panel, qzEVT_COMMAND_TREE_END_LABEL_EDIT,
                                      [&](qzTreeEvent& event) {
                                          // The box takes the focus from the editor, which must
                                          // not end the edit a second time. Showing it on the
                                          // first call alone keeps a repeated event from opening
                                          // box after box.
                                          if (++calls == 1)
                                              qzMessageBox("No", "Rename", qzOK, frame);
                                          event.Veto();
                                      });
    tree->Edit(items["berry"]);
    TypeText("x");
    // Has to be ready before the key is pressed, since the handler waits in the box until it is
    // answered.
    const DialogAnswer answer(IDOK);
    PressKey(VK_RETURN);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(tree->GetEditControl(), nullptr);
    EXPECT_EQ(NameOf(items["berry"]), "berry");
}

} // namespace
