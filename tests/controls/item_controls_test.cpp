/*
 * Drives the controls that hold a list of strings with calls, keys and clicks, and compares the
 * events, items and pixels that result. ItemControls makes the controls, and its log on the frame
 * gathers command events until Take() empties it, so events left unread in one step turn up in the
 * next. RandomEditor applies the same edits to a control and to a vector, while Tracked objects
 * show which client objects are alive. Where the state of the native window matters, the tests ask
 * it directly with list box and combo box messages.
 */
#include "command_log.h"
#include "support/clipboard_text.h"

#include <qz/controls/check_list_box.h>
#include <qz/controls/combo_box.h>
#include <qz/graphics/memory_dc.h>
#include <qz/graphics/stock.h>
#include <qz/windowing/owner_drawn.h>

#include <random>
#include <set>

using namespace qz::test;

namespace {

constexpr int kId = 7;
constexpr qzPoint kAt(10, 10);
constexpr qzSize kSize(150, 120);
// "pear" and "Pear" differ only in case, so a search that ignores case takes them for duplicates
// and stops at the first.
const qzString kFruit[] = {"pear", "apple", "Pear", "fig"};

/// Keeps a set of the objects that are alive, and fails the test if one is destroyed twice.
class Tracked : public qzClientData {
public:
    explicit Tracked(std::set<qzClientData*>& alive) : m_alive(alive) { alive.insert(this); }
    // The erasure returns 1 for an object still in the set and 0 for one that has already left it.
    ~Tracked() override { EXPECT_EQ(m_alive.erase(this), 1u); }

private:
    // Only a reference, so the set has to outlive every object that enters it.
    std::set<qzClientData*>& m_alive;
};

/// Makes the same random edits to a control and to a vector.
class RandomEditor {
public:
    // `sorted` must agree with the style of the control, as it is not read from there. m_list is
    // null for a choice or a combo box, and that decides later which native messages are sent.
    RandomEditor(qzControlWithItems* control, bool sorted)
        : m_control(control), m_list(dynamic_cast<qzListBox*>(control)), m_sorted(sorted) {}

    // The control goes first because its going must free the client objects that are left. They
    // take themselves out of m_alive, which still exists while this body runs.
    ~RandomEditor() {
        delete m_control;
        EXPECT_TRUE(m_alive.empty());
    }

    // Makes one edit. Of the 40 kinds 1 clears, 15 append, 8 delete, 6 set a client object, 6
    // rename and 4 insert, the last only in an unsorted list box. With an index out of range the
    // model stays as it is, so the control has to ignore the edit too.
    void Edit() {
        const int count = static_cast<int>(m_model.size());
        // With 3 items the remainder is 0 to 4 and the index -1 to 3, one step too far at either
        // end. With no items both possible indexes are invalid.
        const int n = static_cast<int>(m_random() % (count + 2)) - 1;
        const bool valid = n >= 0 && n < count;
        // Four digits with leading zeros sort alike as text and as numbers, so the model and the
        // control agree on the order.
        const qzString text = qzString::Format("%04u", unsigned(m_random() % 10000));
        const unsigned kind = m_random() % 40;
        if (kind == 0) {
            m_control->Clear();
            m_model.clear();
        } else if (kind < 16) {
            Append(text);
        } else if (kind < 24) {
            m_control->Delete(n);
            if (valid)
                m_model.erase(m_model.begin() + n);
        } else if (kind < 30) {
            // When the index is invalid no item of the model gets this object, so the control has
            // to delete it at once. Otherwise Compare() finds it alive without an owner.
            auto* object = new Tracked(m_alive);
            m_control->SetClientObject(n, object);
            if (valid)
                m_model[n].object = object;
        } else if (kind < 36) {
            // A sorted control has to stay in order, or the place of the next item is anyone's
            // guess.
            const qzString renamed = m_sorted && valid ? m_model[n].text : text;
            m_control->SetString(n, renamed);
            if (valid)
                m_model[n].text = renamed;
        } else if (m_list && !m_sorted) {
            // The index just past the last item is allowed here and means the end, so the model
            // checks only for a negative one.
            m_list->InsertItems(1, &text, n);
            if (n >= 0)
                m_model.insert(m_model.begin() + n, {text, nullptr});
        }
    }

    // Holds the control, its native window and the set of living objects against the model. A
    // failed assertion leaves only this method, so the caller has to look at HasFailure() before
    // it goes on.
    void Compare() const {
        ASSERT_EQ(m_control->GetCount(), int(m_model.size()));
        ASSERT_EQ(Send(m_control, m_list ? LB_GETCOUNT : CB_GETCOUNT), LRESULT(m_model.size()));
        std::set<qzClientData*> owned;
        for (int n = 0; n < m_control->GetCount(); ++n) {
            ASSERT_EQ(m_control->GetString(n), m_model[n].text);
            ASSERT_EQ(m_control->GetClientObject(n), m_model[n].object);
            // Where an item has an owner-drawn record, the native list must hold that very record
            // for the same row.
            if (const qzOwnerDrawn* record = m_list ? m_list->GetItem(n) : nullptr) {
                ASSERT_EQ(record->GetName(), m_model[n].text);
                ASSERT_EQ(Send(m_list, LB_GETITEMDATA, n), reinterpret_cast<LRESULT>(record));
            }
            owned.insert(m_model[n].object);
        }
        // Items without a client object have put a null into the set.
        owned.erase(nullptr);
        ASSERT_EQ(m_alive, owned);
    }

private:
    struct Item {
        qzString text;
        qzClientData* object;
    };

    void Append(const qzString& text) {
        // In a sorted control two equal strings would leave the place of the new one undecided, so
        // a text already there is skipped.
        if (m_control->FindString(text) != qzNOT_FOUND)
            return;
        // Unsorted, this runs on to the end. Sorted, it stops at the first text that is not
        // smaller: "0500" goes to index 1 between "0200" and "0700".
        auto place = m_model.begin();
        while (place != m_model.end() && (!m_sorted || place->text < text))
            ++place;
        auto* object = new Tracked(m_alive);
        EXPECT_EQ(m_control->Append(text, object), place - m_model.begin());
        m_model.insert(place, {text, object});
    }

    qzControlWithItems* m_control;
    qzListBox* m_list;
    bool m_sorted;
    std::vector<Item> m_model;
    std::set<qzClientData*> m_alive;
    // The fixed seed repeats the same edits in each run, so a failure can be reproduced.
    std::mt19937 m_random{5};
};

class ItemControls : public PanelTest {
protected:
    // A combo box takes its first value after the id, which the other constructors lack. `count`
    // may be 4 at most, the length of kFruit.
    template <typename Control>
    Control* Make(long style = 0, int count = 4) {
        if constexpr (std::is_same_v<Control, qzComboBox>)
            return new qzComboBox(panel, kId, "", kAt, kSize, count, kFruit, style);
        else
            return new Control(panel, kId, kAt, kSize, count, kFruit, style);
    }

    // Asks the native list for the rectangle, so the point is right after scrolling as well. The
    // default x lies on the text; an x of 5 hits the check box of a row that has one.
    static qzPoint PointIn(const qzListBox* list, int item, int x = 60) {
        RECT rect = {};
        Send(list, LB_GETITEMRECT, item, &rect);
        return qzPoint(x, rect.top + 4);
    }

    // Listens on the frame, so it logs an event only if that climbs there from the control through
    // the panel.
    CommandLog log{frame,
                   {qzEVT_COMMAND_CHOICE_SELECTED, qzEVT_COMMAND_COMBOBOX_SELECTED,
                    qzEVT_COMMAND_TEXT_UPDATED, qzEVT_COMMAND_TEXT_ENTER,
                    qzEVT_COMMAND_LISTBOX_SELECTED, qzEVT_COMMAND_LISTBOX_DOUBLECLICKED,
                    qzEVT_COMMAND_CHECKLISTBOX_TOGGLED}};
};

} // namespace

TEST_F(ItemControls, RandomEditsAgreeWithAVector) {
    panel->Hide(); // or each edit redraws a scroll bar, at which Wine is slow
    for (const bool sorted : {false, true}) {
        const long combo = sorted ? qzCHOICE_SORT : 0;
        const long list = sorted ? qzLIST_BOX_SORT : 0;
        qzControlWithItems* const controls[] = {
            Make<qzChoice>(combo, 0), Make<qzComboBox>(combo, 0),
            Make<qzListBox>(list | qzHSCROLL, 0), Make<qzListBox>(list | qzLIST_BOX_OWNER_DRAW, 0),
            Make<qzCheckListBox>(list, 0)};
        for (qzControlWithItems* control : controls) {
            SCOPED_TRACE(control->GetName().c_str());
            // Takes over the control and deletes it at the end of each round.
            RandomEditor editor(control, sorted);
            // Stops at the first failure, because once the control and the model differ, later
            // comparisons tell nothing new.
            for (int step = 0; step < 300 && !HasFailure(); ++step) {
                editor.Edit();
                editor.Compare();
            }
        }
    }
}

// The kind of value that comes first holds for the whole control. The choice has an untyped value,
// so the object is refused and deleted at once. The list box has an object, so the untyped value
// is refused and the item reads as null.
TEST_F(ItemControls, KindsOfClientValueAreNeverMixed) {
    std::set<qzClientData*> alive;
    int untyped = 0;
    auto* choice = Make<qzChoice>();
    choice->SetClientData(0, &untyped);
    choice->SetClientObject(0, new Tracked(alive));
    EXPECT_TRUE(alive.empty());
    EXPECT_EQ(choice->GetClientData(0), &untyped);

    auto* list = Make<qzListBox>();
    list->SetClientObject(0, new Tracked(alive));
    list->SetClientData(1, &untyped);
    EXPECT_EQ(list->GetClientObject(1), nullptr);
    list->Set(2, kFruit);
    EXPECT_TRUE(alive.empty());
}

TEST_F(ItemControls, AChoiceFreesItsClientObjectsAndKeepsItsItems) {
    std::set<qzClientData*> alive;
    auto* choice = Make<qzChoice>();
    for (int n = 0; n < 2; ++n)
        choice->SetClientObject(n, new Tracked(alive));
    // The pointers have to be cleared along with the objects, or a later GetClientObject would
    // return one to freed memory.
    choice->Free();
    EXPECT_TRUE(alive.empty());
    EXPECT_EQ(choice->GetCount(), 4);
    EXPECT_EQ(choice->GetClientObject(1), nullptr);
}

TEST_F(ItemControls, AChoiceReportsThePickedItemWithItsValue) {
    int value = 0;
    auto* choice = Make<qzChoice>();
    choice->SetClientData(1, &value);
    EXPECT_EQ(choice->GetSelection(), qzNOT_FOUND);
    EXPECT_FALSE(choice->SetStringSelection("plum"));
    // Finds "pear" at index 0 in spite of the capitals, so the Down key then moves to index 1,
    // where the value is. A selection made by the program adds nothing to the log.
    EXPECT_TRUE(choice->SetStringSelection("PEAR"));

    choice->SetFocus();
    PressKey(VK_DOWN);
    // Has to be read before Take(), which empties the log.
    EXPECT_EQ(log.Last<qzCommandEvent>().GetClientData(), &value);
    EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_CHOICE_SELECTED, kId, 1, "apple"));
}

// Windows has no message that renames an item of a combo box. The item has to be taken out and put
// back, which loses the selection unless it is restored.
TEST_F(ItemControls, TheChosenItemStaysChosenWhenItIsRenamed) {
    for (const long style : {0L, qzCHOICE_SORT, qzCOMBO_READ_ONLY}) {
        SCOPED_TRACE(style);
        // Masking the style leaves the choice only the sort flag, while the combo box gets the
        // style as it is.
        const std::unique_ptr<qzChoice> choices[] = {
            std::unique_ptr<qzChoice>(Make<qzChoice>(style & qzCHOICE_SORT)),
            std::unique_ptr<qzChoice>(Make<qzComboBox>(style))};
        for (const auto& choice : choices) {
            choice->SetSelection(1);
            choice->SetString(1, "banana");
            choice->SetString(2, "kiwi");
            EXPECT_EQ(choice->GetSelection(), 1);
            EXPECT_EQ(choice->GetStringSelection(), "banana");
            EXPECT_EQ(choice->GetLabel(), "banana");
            choice->SetFocus();
            // The key starts from the selection of the native window, so landing on index 2 shows
            // that this too was still at 1.
            PressKey(VK_DOWN);
            EXPECT_EQ(choice->GetStringSelection(), "kiwi");
        }
    }

    // What the user typed over the chosen item stays in the field.
    auto* combo = Make<qzComboBox>();
    combo->SetFocus();
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    // Puts the caret behind "apple", so that the typed letter makes "apples".
    PressKey(VK_END);
    TypeText("s");
    EXPECT_EQ(combo->GetValue(), "apples");
    combo->SetString(1, "banana");
    EXPECT_EQ(combo->GetValue(), "apples");
    EXPECT_EQ(combo->GetSelection(), 1);
}

TEST_F(ItemControls, ASelectionOutOfRangeLeavesTheTypedTextOfAComboBox) {
    auto* combo = Make<qzComboBox>();
    combo->SetValue("typed");
    for (const int n : {4, -2})
        combo->SetSelection(n);
    EXPECT_EQ(combo->GetValue(), "typed");
    // The native message clears the selection when its index is out of range. Here such an index,
    // 4 for four items, has to leave it at 1.
    combo->SetSelection(1);
    combo->SetSelection(4);
    EXPECT_EQ(combo->GetSelection(), 1);
}

TEST_F(ItemControls, AComboBoxReportsPicksTypingAndEnter) {
    auto* combo = Make<qzComboBox>(qzCOMBO_PROCESS_ENTER);
    combo->SetFocus();
    TypeText("x");
    EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_TEXT_UPDATED, kId, 0, "x"));
    PressKey(VK_RETURN);
    // The integer is -1 here, as "x" is not one of the items.
    EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_TEXT_ENTER, kId, -1, "x"));
    PressKey(VK_DOWN);
    EXPECT_EQ(log.Take(), (Commands{{qzEVT_COMMAND_COMBOBOX_SELECTED, kId, 0, "pear"},
                                    {qzEVT_COMMAND_TEXT_UPDATED, kId, 0, "pear"}}));

    // The combo box goes inside its own Enter event, and the panel must no longer list it as a
    // child.
    const OnEvent<> destroyer(combo, qzEVT_COMMAND_TEXT_ENTER, [&](qzEvent&) { combo->Destroy(); });
    PressKey(VK_RETURN);
    EXPECT_TRUE(panel->GetChildren().IsEmpty());
}

TEST_F(ItemControls, AKeyTakenByAHandlerTypesNothingIntoAComboBox) {
    auto* combo = Make<qzComboBox>(qzCOMBO_PROCESS_ENTER);
    EventRecorder characters(combo, {qzEVT_CHAR});
    // Only B is passed on. The keys A and Enter end here, so they lead to no character and no
    // command.
    const OnEvent<qzKeyEvent> taker(combo, qzEVT_KEY_DOWN,
                                    [](qzKeyEvent& key) { key.Skip(key.GetKeyCode() == 'B'); });
    combo->SetFocus();
    TypeText("ab");
    PressKey(VK_RETURN);
    EXPECT_EQ(combo->GetValue(), "b");
    EXPECT_EQ(characters.Count(), 1u);
    EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_TEXT_UPDATED, kId, 0, "b"));
}

TEST_F(ItemControls, TabLeavesAComboBoxThatAsksForEveryKey) {
    auto* combo = Make<qzComboBox>(qzCOMBO_PROCESS_ENTER);
    auto* other = new qzListBox(panel, kId + 1, qzPoint(200, 10), kSize, 4, kFruit);
    combo->SetFocus();
    PressKey(VK_TAB);
    EXPECT_EQ(qzWindow::FindFocus(), other);
    PressKey(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(qzWindow::FindFocus(), combo);

    // This handler does not skip the event, so the character of the Tab key is used up and the
    // focus stays.
    const OnEvent<> taker(combo, qzEVT_CHAR, [](qzEvent&) {});
    PressKey(VK_TAB);
    EXPECT_EQ(qzWindow::FindFocus(), combo);
}

TEST_F(ItemControls, AComboBoxGainsAndLosesTheFocusOnce) {
    auto* other = new qzListBox(panel, kId + 1, qzPoint(200, 10), kSize, 4, kFruit);
    for (const long style : {qzCOMBO_SIMPLE, 0L, qzCOMBO_READ_ONLY}) {
        SCOPED_TRACE(style);
        const auto combo =
            std::make_unique<qzComboBox>(panel, kId, "", kAt, kSize, 4, kFruit, style);
        other->SetFocus();
        // Made once the other list has the focus, so that it starts empty. The edit field inside a
        // combo box can take the focus itself, and that must not be reported as a second change.
        EventRecorder focus(combo.get(), {qzEVT_SET_FOCUS, qzEVT_KILL_FOCUS});
        combo->SetFocus();
        EXPECT_EQ(focus.Last<qzFocusEvent>().GetWindow(), other);
        Click(other);
        // With just two controls in the panel, going back from the list leads to the combo box.
        PressKey(VK_TAB, {VK_SHIFT});
        EXPECT_EQ(focus.Take(), (EventTypes{qzEVT_SET_FOCUS, qzEVT_KILL_FOCUS, qzEVT_SET_FOCUS}));
    }
}

TEST_F(ItemControls, AReadOnlyComboBoxKeepsThePickOfADuplicate) {
    auto* combo = Make<qzComboBox>(qzCOMBO_READ_ONLY);
    combo->SetValue("apple");
    combo->SetFocus();
    // Moves from "apple" to "Pear" at index 2. Looking the value up by its text could stop at
    // "pear" and give 0 instead.
    PressKey(VK_DOWN);
    EXPECT_EQ(combo->GetSelection(), 2);
    EXPECT_EQ(combo->GetValue(), "Pear");
}

TEST_F(ItemControls, AReadOnlyComboBoxHasItsCaretBeforeItsValue) {
    auto* combo = Make<qzComboBox>(qzCOMBO_READ_ONLY);
    combo->SetValue("apple");
    combo->SetInsertionPointEnd();
    // There is no text field to hold a caret, so its position stays 0, while the last position is
    // the length of "apple".
    EXPECT_EQ(combo->GetInsertionPoint(), 0);
    EXPECT_EQ(combo->GetLastPosition(), 5);
}

TEST_F(ItemControls, EditingAComboBoxLeavesTheClipboardAlone) {
    auto* combo = Make<qzComboBox>();
    combo->SetValue("kept");
    combo->SetSelection(-1, -1);
    // Puts "kept" on the clipboard as a witness for the paste at the end.
    combo->Copy();

    combo->SetValue("one two three");
    // Leaves "two three", which the replacement turns into "2 three". That is 7 characters long,
    // so the caret at the end is at 7.
    combo->Remove(0, 4);
    combo->Replace(0, 3, "2");
    combo->SetInsertionPointEnd();
    EXPECT_EQ(combo->GetInsertionPoint(), 7);
    combo->Paste();
    EXPECT_EQ(combo->GetValue(), "2 threekept");
}

// Viewers and managers of the clipboard keep it open for a moment after every change.
TEST_F(ItemControls, AComboBoxCopiesAndPastesThroughAClipboardThatIsHeldOpen) {
    auto* combo = Make<qzComboBox>();
    // The text is set and selected before the clipboard is held, so only `act` runs while it is.
    // The holder is gone by the time that the caller reads the result.
    const auto whileHeld = [&](const qzString& value, auto&& act) {
        combo->SetValue(value);
        combo->SetSelection(-1, -1);
        const ClipboardHolder holder;
        EXPECT_TRUE(holder.IsHolding());
        act();
    };
    whileHeld("by call", [&] { combo->Copy(); });
    EXPECT_EQ(ClipboardText(), "by call");
    whileHeld("", [&] { combo->Paste(); });
    EXPECT_EQ(combo->GetValue(), "by call");

    // The keys go to the window that has the focus, which the calls above did not need.
    combo->SetFocus();
    whileHeld("by keys", [] { PressKey('C', {VK_CONTROL}); });
    EXPECT_EQ(ClipboardText(), "by keys");
    whileHeld("", [] { PressKey('V', {VK_CONTROL}); });
    EXPECT_EQ(combo->GetValue(), "by keys");
}

TEST_F(ItemControls, AListBoxStartsOnItsFirstItemAndReportsClicks) {
    auto* list = Make<qzListBox>();
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(Send(list, LB_GETTOPINDEX), 0);
    Click(list, PointIn(list, 3));
    EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_LISTBOX_SELECTED, kId, 3, "fig"));
    DoubleClick(list, PointIn(list, 1));
    // A double click may log a plain selection first, so only the last event is compared.
    EXPECT_EQ(log.Take().back(), Command(qzEVT_COMMAND_LISTBOX_DOUBLECLICKED, kId, 1, "apple"));

    list->SetString(1, "plum");
    EXPECT_EQ(list->GetStringSelection(), "plum");
    list->Deselect(3);
    EXPECT_EQ(list->GetSelection(), qzNOT_FOUND);
}

TEST_F(ItemControls, AListBoxSelectsSeveralItems) {
    auto* list = Make<qzListBox>(qzLIST_BOX_EXTENDED);
    Click(list, PointIn(list, 1));
    Click(list, PointIn(list, 3), Button::Left, {VK_CONTROL});
    qzArrayInt selected;
    ASSERT_EQ(list->GetSelections(selected), 2);
    EXPECT_EQ(std::vector(selected.begin(), selected.end()), (std::vector{1, 3}));
    // With two items selected there is no single index to give.
    EXPECT_EQ(list->GetSelection(), qzNOT_FOUND);

    // The argument names the one item that stays selected.
    list->DeselectAll(3);
    ASSERT_EQ(list->GetSelections(selected), 1);
    EXPECT_EQ(selected[0], 3);
}

TEST_F(ItemControls, AListBoxScrollsJustFarEnoughToShowAnItem) {
    auto* list = new qzListBox(panel, kId, kAt, qzSize(150, 80));
    for (int n = 0; n < 20; ++n)
        list->Append(qzString::Format("item %d", n));
    RECT client = {};
    ::GetClientRect(list->GetHWND(), &client);
    // The division counts only rows that fit whole. At least two are needed, or item 16 could not
    // be in view while 15 is at the top.
    const LRESULT rows = client.bottom / Send(list, LB_GETITEMHEIGHT);
    ASSERT_GT(rows, 1);
    ASSERT_LT(rows, 10);
    const auto top = [&] { return Send(list, LB_GETTOPINDEX); };

    list->AppendAndEnsureVisible("last");
    EXPECT_EQ(top(), 21 - rows);
    // If 5 rows fit, the last of 21 items leaves index 16 at the top. Item 15 is then just above
    // and becomes the top, item 16 is already in view, and 99 is no item, so neither of those two
    // scrolls.
    for (const auto& [item, expected] : {std::pair(20, 21 - rows), {15, 15}, {16, 15}, {99, 15}}) {
        list->EnsureVisible(item);
        EXPECT_EQ(top(), expected) << item;
    }

    // In a sorted list the new item need not be the last.
    auto* sorted = new qzListBox(panel, kId + 1, kAt, qzSize(150, 80), 0, nullptr, qzLIST_BOX_SORT);
    for (int n = 0; n < 20; ++n)
        sorted->Append(qzString::Format("item %02d", n));
    // Scrolls to the end first, so that the new item lies above what is shown. "item 05a" sorts in
    // after "item 05" at index 6 and has to become the top row.
    sorted->EnsureVisible(19);
    sorted->AppendAndEnsureVisible("item 05a");
    EXPECT_EQ(Send(sorted, LB_GETTOPINDEX), 6);
}

// A program may rename items, say to show their progress, while the user scrolls.
TEST_F(ItemControls, RenamingASelectedItemLeavesTheListWhereItWasScrolled) {
    qzString items[40];
    for (int n = 0; n < 40; ++n)
        items[n] = qzString::Format("item %d", n);
    for (const long style : {0L, qzLIST_BOX_EXTENDED, qzLIST_BOX_MULTIPLE, qzLIST_BOX_OWNER_DRAW}) {
        SCOPED_TRACE(style);
        const auto list =
            std::make_unique<qzListBox>(panel, kId, kAt, qzSize(150, 80), 40, items, style);
        // The selected item is then scrolled out of view, because selecting it again during the
        // rename would pull the list back to it.
        list->SetSelection(5);
        // The new scroll position travels in the high word.
        Send(list.get(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
        ASSERT_EQ(Send(list.get(), LB_GETTOPINDEX), 20);
        list->SetString(5, "renamed");
        EXPECT_EQ(Send(list.get(), LB_GETTOPINDEX), 20);
        EXPECT_TRUE(list->IsSelected(5));
        EXPECT_EQ(list->GetString(5), "renamed");
    }
}

TEST_F(ItemControls, AListBoxKeepsTheFocusWhileItsItemsAreReplaced) {
    auto* list = Make<qzListBox>();
    int refreshes = 0;
    // Programs refresh a list when it gets the focus; that must not take the focus away again.
    const OnEvent<> refresher(list, qzEVT_SET_FOCUS, [&](qzEvent& event) {
        // The limit ends the recursion that would start if Set() lost the focus and took it back.
        // The replacement items are "apple", "Pear" and "fig".
        if (++refreshes < 5)
            list->Set(3, kFruit + 1);
        event.Skip();
    });
    EventRecorder focus(list, {qzEVT_SET_FOCUS, qzEVT_KILL_FOCUS});
    Click(list, PointIn(list, 0));
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(focus.Take(), EventTypes{qzEVT_SET_FOCUS});
    EXPECT_EQ(::GetFocus(), list->GetHWND());
    EXPECT_EQ(list->GetString(0), "apple");
    EXPECT_TRUE(EqualsFullRepaint(list));
}

TEST_F(ItemControls, AnOwnerDrawnListDrawsInItsFontHoweverItsItemsCame) {
    const qzFont font(14, qzROMAN, qzITALIC, qzBOLD);
    // The first list gets its font and then single items, the second its font and then all items
    // at once, and the third its items before the font. All three must look the same.
    qzListBox* lists[3];
    for (int n = 0; n < 3; ++n)
        lists[n] = new qzListBox(panel, kId + n, qzPoint(10 + 200 * (n % 2), 10 + 140 * (n / 2)),
                                 kSize, 0, nullptr, qzLIST_BOX_OWNER_DRAW);
    lists[0]->SetFont(font);
    lists[1]->SetFont(font);
    for (const qzString& text : kFruit)
        lists[0]->Append(text);
    lists[1]->Set(4, kFruit);
    // The items that it had before the font came.
    for (const qzString& text : kFruit)
        lists[2]->Append(text);
    // Lets the third list be drawn in its old font first, so the new font has to replace what is
    // already on the screen.
    Settle();
    lists[2]->SetFont(font);
    EXPECT_TRUE(WindowPixels(lists[0]) == WindowPixels(lists[1]));
    EXPECT_TRUE(WindowPixels(lists[0]) == WindowPixels(lists[2])) << "a font given afterwards";
}

TEST_F(ItemControls, AnOwnerDrawnRowShowsItsBitmapInsideIt) {
    auto* list = Make<qzListBox>(qzLIST_BOX_OWNER_DRAW);
    const qzBitmap red(8, 8);
    {
        // The block ends the life of this device context before the list draws, as a bitmap can be
        // selected into only one context at a time.
        qzMemoryDC dc;
        dc.SelectObject(red);
        dc.SetBackground(*qzRED_BRUSH);
        dc.Clear();
    }
    list->GetItem(1)->SetBitmap(red);
    list->GetItem(1)->SetMarginWidth(12);
    list->Refresh();

    RECT row = {};
    Send(list, LB_GETITEMRECT, 1, &row);
    const qzRect drawn = WindowPixels(list).BoundsOf(RGB(255, 0, 0));
    // The exact size shows that the bitmap is neither cut off nor stretched.
    EXPECT_EQ(drawn.GetSize(), qzSize(8, 8));
    EXPECT_GE(drawn.y, row.top);
    EXPECT_LE(drawn.GetBottom(), row.bottom);
}

TEST_F(ItemControls, OwnerDrawnRowsGrowWithTheFont) {
    const qzFont large(20, qzSWISS, qzNORMAL, qzBOLD);
    // Windows asks an owner-drawn list for its row height by id alone.
    auto* plain = new qzListBox(panel, kId + 1, kAt, kSize, 4, kFruit);
    plain->SetFont(large);
    auto* drawn = Make<qzListBox>(qzLIST_BOX_OWNER_DRAW);
    auto* checks = new qzCheckListBox(panel, kId + 2, kAt, kSize, 4, kFruit);
    const LRESULT before = Send(checks, LB_GETITEMHEIGHT);
    EXPECT_EQ(checks->GetItemHeight(), before);
    for (qzListBox* list : {drawn, static_cast<qzListBox*>(checks)}) {
        list->SetFont(large);
        EXPECT_GE(Send(list, LB_GETITEMHEIGHT), Send(plain, LB_GETITEMHEIGHT));
    }
    EXPECT_GT(checks->GetItemHeight(), before);
    // The height that the control reports has to follow the native one after the change of font,
    // not only at creation.
    EXPECT_EQ(checks->GetItemHeight(), Send(checks, LB_GETITEMHEIGHT));
}

TEST_F(ItemControls, ValuesFollowTheirStringsIntoASortedList) {
    const qzString items[] = {"c", "a", "b"};
    char letters[] = "cab";
    // Each value points to the letter of its own string, so after sorting the value at index n
    // must point to the letter n places after "a".
    void* values[] = {letters, letters + 1, letters + 2};
    for (const long style : {0L, qzLIST_BOX_OWNER_DRAW}) {
        auto* list = Make<qzListBox>(style | qzLIST_BOX_SORT);
        list->Set(3, items, values);
        for (int n = 0; n < 3; ++n)
            EXPECT_EQ(*static_cast<char*>(list->GetClientData(n)), 'a' + n);
    }
}

TEST_F(ItemControls, TheScrollWidthFollowsTheWidestItem) {
    auto* list = Make<qzListBox>(qzHSCROLL);
    const auto extent = [&] { return Send(list, LB_GETHORIZONTALEXTENT); };
    const LRESULT narrow = extent();
    list->Append(qzString('W', 60));
    const LRESULT wide = extent();
    EXPECT_GT(wide, 5 * narrow);

    list->Append("i");
    // Takes out "pear" and moves the wide item from index 4 to 3, where the next deletion finds
    // it. The width has to stay until then.
    list->Delete(0);
    EXPECT_EQ(extent(), wide);
    list->Delete(3);
    EXPECT_EQ(extent(), narrow);
    list->SetFont(qzFont(30, qzSWISS, qzNORMAL, qzNORMAL));
    list->Delete(3);
    // The width is measured again after a deletion, and that has to happen in the new font: the
    // three short words left are now wider than the four were before.
    EXPECT_GT(extent(), narrow);
    list->Clear();
    EXPECT_EQ(extent(), 0);
}

TEST_F(ItemControls, TheScrollWidthFollowsRenamedItemsAndTheFont) {
    auto* list = Make<qzListBox>(qzHSCROLL);
    const auto extent = [&] { return Send(list, LB_GETHORIZONTALEXTENT); };
    const LRESULT narrow = extent();
    const int n = list->Append(qzString('W', 40));
    const LRESULT wide = extent();

    list->SetString(n, "i");
    // Renaming the widest item to a shorter text means that the others have to be measured again,
    // since a stored maximum could only grow.
    EXPECT_EQ(extent(), narrow);
    list->SetString(n, qzString('W', 40));
    EXPECT_EQ(extent(), wide);
    list->SetFont(qzFont(30, qzSWISS, qzNORMAL, qzBOLD));
    EXPECT_GT(extent(), 2 * wide);
}

TEST_F(ItemControls, ACheckListBoxTogglesByMouseAndKeys) {
    auto* list = Make<qzCheckListBox>(qzLIST_BOX_MULTIPLE);
    // Leaves "apple", "Pear" and "fig", so index 3 is past the end in the last check.
    list->Delete(0);
    const WindowPixels unchecked(list);
    // Hits the check box rather than the text, so the item is checked without being selected.
    Click(list, PointIn(list, 1, 5));
    EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_CHECKLISTBOX_TOGGLED, kId, 1));
    EXPECT_TRUE(list->IsChecked(1));
    EXPECT_FALSE(list->IsSelected(1));
    EXPECT_TRUE(WindowPixels(list) != unchecked);
    // Lies in the column of the check boxes but below the last row, so there is nothing to toggle.
    Click(list, qzPoint(5, 100));
    EXPECT_EQ(log.Count(), 0u);
    // Counts as two toggles, which bring the box back to checked.
    DoubleClick(list, PointIn(list, 1, 5));
    const Command toggle(qzEVT_COMMAND_CHECKLISTBOX_TOGGLED, kId, 1, "");
    EXPECT_EQ(log.Take(), (Commands{toggle, toggle}));
    EXPECT_TRUE(list->IsChecked(1));
    EXPECT_FALSE(list->IsSelected(1));

    list->Select(0);
    list->Select(1);
    list->SetFocus();
    // Item 0 starts unchecked and item 1 checked. Space inverts both, plus checks both and minus
    // unchecks both. Both selected items send an event each time, even item 0 at the plus key,
    // which was checked already.
    for (const auto& [key, first, second] :
         {std::tuple(VK_SPACE, true, false), {VK_ADD, true, true}, {VK_SUBTRACT, false, false}}) {
        PressKey(key);
        EXPECT_EQ(log.Take().size(), 2u);
        EXPECT_EQ(list->IsChecked(0), first);
        EXPECT_EQ(list->IsChecked(1), second);
    }
    list->Check(3);
    EXPECT_FALSE(list->IsChecked(3));
}

TEST_F(ItemControls, AClickOnACheckBoxGivesTheListTheFocusForItsKeys) {
    auto* list = Make<qzCheckListBox>();
    auto* other = new qzListBox(panel, kId + 1, qzPoint(200, 10), kSize, 4, kFruit);
    other->SetFocus();
    Click(list, PointIn(list, 2, 5));
    EXPECT_EQ(qzWindow::FindFocus(), list);
    EXPECT_FALSE(list->IsSelected(2));
    // The click did not move the selection from the first item, so Space checks item 0 while item
    // 2 keeps the check from the mouse.
    PressKey(VK_SPACE);
    EXPECT_TRUE(list->IsChecked(0));
    EXPECT_TRUE(list->IsChecked(2));
}

TEST_F(ItemControls, ACheckListBoxKeyActsOnTheSelectedItemsWhateverTheHandlersDelete) {
    auto* list = Make<qzCheckListBox>(qzLIST_BOX_MULTIPLE);
    std::vector<qzString> removed;
    const OnEvent<qzCommandEvent> remover(list, qzEVT_COMMAND_CHECKLISTBOX_TOGGLED,
                                          [&](qzCommandEvent& event) {
                                              EXPECT_TRUE(list->IsChecked(event.GetInt()));
                                              removed.push_back(list->GetString(event.GetInt()));
                                              list->Delete(event.GetInt());
                                          });
    list->Select(1);
    list->Select(2);
    list->SetFocus();
    // Deleting "apple" moves "Pear" from index 2 to 1 and "fig" to 2. The key must still reach
    // "Pear" and leave "fig" alone, so indexes gathered beforehand would not do.
    PressKey(VK_SPACE);
    EXPECT_EQ(removed, (std::vector<qzString>{"apple", "Pear"}));
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetString(0), "pear");
    EXPECT_EQ(list->GetString(1), "fig");
    EXPECT_FALSE(list->IsChecked(1));
}

TEST_F(ItemControls, ADropDownListMayHaveTheIdOfOneOfItsNativeParts) {
    constexpr int kListId = 1000;
    constexpr int kEditFieldId = 1001;
    // A command from the inner list or edit field can carry the same id as the whole control, so
    // the id alone cannot tell where it came from.
    for (const int id : {kListId, kEditFieldId}) {
        SCOPED_TRACE(id);
        const auto choice = std::make_unique<qzChoice>(panel, id, kAt, kSize, 4, kFruit);
        choice->SetFocus();
        PressKey(VK_DOWN);
        EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_CHOICE_SELECTED, id, 0, "pear"));
        PressKey(VK_F4);
        // F4 has opened the list below the control. One and a half text heights further down is
        // about the middle of the second row, which is "apple".
        Click(choice.get(),
              qzPoint(20, choice->GetSize().height + choice->GetCharHeight() * 3 / 2));
        EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_CHOICE_SELECTED, id, 1, "apple"));
        EXPECT_FALSE(Send(choice.get(), CB_GETDROPPEDSTATE));

        const auto combo = std::make_unique<qzComboBox>(panel, id, "", kAt, kSize, 4, kFruit);
        combo->SetFocus();
        PressKey(VK_DOWN);
        EXPECT_EQ(log.Take(), (Commands{{qzEVT_COMMAND_COMBOBOX_SELECTED, id, 0, "pear"},
                                        {qzEVT_COMMAND_TEXT_UPDATED, id, 0, "pear"}}));
    }
}
