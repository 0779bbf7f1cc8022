// A handler may destroy the control that is calling it, even one that then skips the event.
#include "support/window_fixture.h"

#include <qz/controls/check_box.h>
#include <qz/controls/check_list_box.h>
#include <qz/controls/combo_box.h>
#include <qz/controls/list_ctrl.h>
#include <qz/controls/notebook.h>
#include <qz/controls/radio_box.h>
#include <qz/controls/radio_button.h>
#include <qz/controls/spin_ctrl.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/tree_ctrl.h>

#include <commctrl.h>

using namespace qz::test;

namespace {

constexpr qzPoint kAt(0, 0);
constexpr qzSize kSize(200, 120);
const qzString kItems[] = {"one", "two"};

// Each check makes a control, provokes an event and deletes the control in the handler. The panel
// must hold no other child at that time, since ExpectToSurvive ends by requiring it to be empty.
class Destruction : public PanelTest {
protected:
    // The handler sits on the panel, so it outlives the control and gets the event as it climbs.
    // Skipping lets the dispatch go on after the deletion, and `act` then returns through the code
    // of a control that is gone, where any further use of the object would do harm.
    void ExpectToSurvive(qzWindow* control, qzEventType type, const std::function<void()>& act) {
        const qz::WindowWatch alive(control);
        const OnEvent<> destroyer(panel, type, [&](qzEvent& event) {
            event.Skip();
            delete alive.Get();
        });
        act();
        // Also shows that the event came at all, since nothing else here deletes the control.
        EXPECT_FALSE(alive);
        // No native window may stay behind either, such as the edit field that a spin control
        // keeps beside itself.
        EXPECT_EQ(::GetWindow(panel->GetHWND(), GW_CHILD), nullptr);
    }

    void ExpectToSurviveKey(qzWindow* control, qzEventType type, int key) {
        SCOPED_TRACE(control->GetName().c_str());
        // The focus comes before the handler is installed, so an event that it causes cannot
        // destroy the control too early.
        control->SetFocus();
        ExpectToSurvive(control, type, [key] { PressKey(key); });
    }

    qzListCtrl* AddList() {
        auto* list =
            new qzListCtrl(panel, qzID_ANY, kAt, kSize, qzLIST_LIST_VIEW | qzLIST_RENAME_LABELS);
        // Each item goes in at index 0, so the list ends up as "two", "one". The index that
        // InsertItem returns is the one to give the data to.
        for (const qzString& item : kItems)
            list->SetItemData(list->InsertItem(0, item), 1);
        return list;
    }

    qzTreeCtrl* AddTree() {
        auto* tree = new qzTreeCtrl(panel, qzID_ANY, kAt, kSize, qzTR_RENAME_LABELS);
        tree->AppendItem(tree->AddRoot("root"), "child", -1, -1, new qzTreeItemData);
        return tree;
    }
};

} // namespace

TEST_F(Destruction, ByTheKeysOfAFormControl) {
    ExpectToSurviveKey(new qzCheckBox(panel, qzID_ANY, "Check"), qzEVT_COMMAND_CHECKBOX_CLICKED,
                       VK_SPACE);
    ExpectToSurviveKey(new qzRadioButton(panel, qzID_ANY, "Radio"),
                       qzEVT_COMMAND_RADIOBUTTON_SELECTED, VK_SPACE);
    ExpectToSurviveKey(new qzRadioBox(panel, qzID_ANY, "", kAt, kSize, 2, kItems),
                       qzEVT_COMMAND_RADIOBOX_SELECTED, VK_RIGHT);
    ExpectToSurviveKey(new qzCheckListBox(panel, qzID_ANY, kAt, kSize, 2, kItems),
                       qzEVT_COMMAND_CHECKLISTBOX_TOGGLED, VK_SPACE);
    ExpectToSurviveKey(new qzSpinCtrl(panel), qzEVT_COMMAND_TEXT_ENTER, VK_RETURN);
    ExpectToSurviveKey(new qzTextCtrl(panel, qzID_ANY, "", kAt, kSize, qzTEXT_PROCESS_ENTER),
                       qzEVT_COMMAND_TEXT_ENTER, VK_RETURN);
}

TEST_F(Destruction, ByAClickInAList) {
    // A double click raises two kinds of event, and the control may go in either, so NM_DBLCLK has
    // two rows. Each row needs a new list because the last one was destroyed.
    for (const auto& [code, type] :
         {std::pair<UINT, qzEventType>(NM_DBLCLK, qzEVT_COMMAND_LEFT_DCLICK),
          {NM_RCLICK, qzEVT_COMMAND_RIGHT_CLICK},
          {NM_DBLCLK, qzEVT_COMMAND_LIST_ITEM_ACTIVATED}}) {
        qzListCtrl* list = AddList();
        NMITEMACTIVATE click = {};
        click.hdr = {list->GetHWND(), 0, code};
        ExpectToSurvive(list, type, [&] { Send(panel, WM_NOTIFY, 0, &click); });
    }
}

TEST_F(Destruction, ByAChangeThatTheProgramMakes) {
    qzTreeCtrl* tree = AddTree();
    ExpectToSurvive(tree, qzEVT_COMMAND_TREE_SEL_CHANGING,
                    [&] { tree->SelectItem(tree->GetRootItem()); });

    auto* book = new qzNotebook(panel, qzID_ANY, kAt, kSize);
    for (const qzString& item : kItems)
        book->AddPage(new qzPanel(book), item);
    // The handler runs while DeletePage is still at work, so the notebook goes in the middle of
    // its own method.
    ExpectToSurvive(book, qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGED, [&] { book->DeletePage(0); });
}

// Here no handler is involved: the controls are deleted from outside while the edit field of a
// label is still open.
TEST_F(Destruction, WhileALabelIsBeingEdited) {
    qzListCtrl* list = AddList();
    ASSERT_NE(list->EditLabel(0), nullptr);
    delete list;
    qzTreeCtrl* tree = AddTree();
    ASSERT_NE(tree->EditLabel(tree->GetRootItem()), nullptr);
    delete tree;
    Settle();
    EXPECT_EQ(::GetWindow(panel->GetHWND(), GW_CHILD), nullptr);
}
