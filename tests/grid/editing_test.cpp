/*
 * Edits cells through simulated keys, clicks and events and compares what the cells then hold.
 * kEditors pairs kinds of editor with a start value, one key and the result, and three tests walk
 * through it: one for the ways an edit can end, two for Escape in a dialog. Other tests disturb an
 * open edit, with handlers that move rows, commit early or delete the grid, and check that the
 * value lands in the right cell or nowhere. An editor fetched with GetCellEditor is released by
 * the test that fetched it.
 */
#include "grid_fixture.h"

#include <qz/controls/control.h>
#include <qz/controls/text_ctrl.h>
#include <qz/windowing/dialog.h>
#include <qz/windowing/sizer.h>

#include <clocale>

namespace qz::test {
namespace {

using GridEditing = GridTest;

// Turns template arguments into constructor arguments, so that each maker is a plain function
// without parameters, as EditorCase needs: the spin case, with 1 and 9, calls the number editor's
// constructor with (1, 9).
template <typename Editor, auto... arguments>
qzGridCellEditor* Make() {
    return new Editor(arguments...);
}

qzGridCellEditor* MakeChoice() {
    const qzString choices[] = {"a", "b"};
    return new qzGridCellChoiceEditor(2, choices);
}

qzGridCellEditor* MakeEnum() {
    return new qzGridCellEnumEditor("a,b");
}

// The cell holds before when the edit opens, key is pressed in the editor, and after is what an
// accepted edit stores. A fresh editor is made for each use, because the grid keeps the one it is
// given.
struct EditorCase {
    const char* name;
    qzGridCellEditor* (*make)();
    const char* before;
    int key;
    const char* after;
};

// Numbers tell an empty cell from zero: Delete turns 0 into an empty text, and typing 0 into an
// empty cell counts as a change. The choice editor starts from a text that is not among its
// choices, and Down still gives b. The enum cell holds an index, so Down goes from 0 to 1.
const EditorCase kEditors[] = {
    {"text", Make<qzGridCellTextEditor>, "a\r\nb", '7', "7"},
    {"wrapped", Make<qzGridCellAutoWrapStringEditor>, "a\r\nb", '7', "7"},
    {"cleared number", Make<qzGridCellNumberEditor>, "0", VK_DELETE, ""},
    {"number", Make<qzGridCellNumberEditor>, "", '0', "0"},
    {"not a number", Make<qzGridCellNumberEditor>, "n/a", '7', "7"},
    {"spin", Make<qzGridCellNumberEditor, 1, 9>, "", '7', "7"},
    {"float", Make<qzGridCellFloatEditor>, "3.14159265", '7', "7"},
    {"bool", Make<qzGridCellBoolEditor>, "0", VK_SPACE, "1"},
    {"choice", MakeChoice, "other", VK_DOWN, "b"},
    {"enum", MakeEnum, "0", VK_DOWN, "1"},
};

// The order carries meaning for the checks below: endings before Veto send no change event, Veto
// sends one but keeps the old value, and those after it send one and store the new value.
enum Ending { Untouched, Escape, RowDeleted, Veto, Enter, Tab, LastRow, ClickAway, EndingCount };

TEST_F(GridEditing, OnlyAnAcceptedChangeIsStoredAndOnlyOnce) {
    for (const EditorCase& editor : kEditors) {
        MakeGrid(3, 3);
        auto* attr = new qzGridCellAttr;
        attr->SetEditor(editor.make());
        grid->SetColAttr(0, attr);
        for (int ending = 0; ending < EndingCount; ++ending) {
            SCOPED_TRACE(std::string(editor.name) + ", ending " + std::to_string(ending));
            // RowDeleted comes earlier in the loop and takes one of the 3 rows, so the last row is
            // 1 by then.
            const int row = ending == LastRow ? grid->GetNumberRows() - 1 : 0;
            // When row 0 is deleted, row 1 moves up into its place; with the same value in both,
            // the check on row 0 finds any text that leaked from the dropped edit.
            grid->SetCellValue(1, 0, editor.before);
            grid->SetCellValue(row, 0, editor.before);
            grid->SetCurrentCell({row, 0});
            int changes = 0;
            const OnEvent<qzGridEvent> handler(grid, qzEVT_GRID_CELL_CHANGE,
                                               [&](qzGridEvent& event) {
                                                   ++changes;
                                                   if (ending == Veto)
                                                       event.Veto();
                                               });

            grid->EnableCellEditControl();
            ASSERT_TRUE(grid->IsCellEditControlShown());
            if (ending != Untouched)
                PressKey(editor.key);
            if (ending == RowDeleted)
                grid->GetTable()->DeleteRows(0);
            else if (ending == ClickAway)
                ClickCell(1, 2);
            else
                PressKey(ending == Escape ? VK_ESCAPE : ending == Tab ? VK_TAB : VK_RETURN);

            EXPECT_FALSE(grid->IsCellEditControlEnabled());
            grid->SetCurrentCell({1, 1});
            EXPECT_STREQ(grid->GetCellValue(row, 0), ending > Veto ? editor.after : editor.before);
            EXPECT_EQ(changes, ending >= Veto ? 1 : 0);
        }
    }
}

// A column drawn as check boxes edits as check boxes too.
TEST_F(GridEditing, ABoolColumnTicksOnAClickAndOnTheSpaceBar) {
    MakeGrid(3, 3);
    grid->SetColFormatBool(1);
    // The first click moves the cursor to the cell, the second ticks the box, and the third,
    // elsewhere, stores it.
    ClickCell(0, 1);
    ClickCell(0, 1);
    ClickCell(1, 2);
    EXPECT_STREQ(grid->GetCellValue(0, 1), "1");

    // The first blank starts the edit, and the check box takes the next; none is stored as text.
    for (const char* value : {"1", ""}) {
        ClickCell(1, 1);
        PressKey(VK_SPACE);
        PressKey(VK_SPACE);
        PressKey(VK_RETURN);
        EXPECT_STREQ(grid->GetCellValue(1, 1), value);
    }

    auto* own = new qzGridCellAttr;
    own->SetEditor(new qzGridCellChoiceEditor);
    grid->SetColAttr(2, own);
    grid->SetColFormatBool(2);
    qzGridCellEditor* editor = grid->GetCellEditor(0, 2);
    EXPECT_TRUE(dynamic_cast<qzGridCellChoiceEditor*>(editor)) << "the column's own editor stays";
    editor->Release();
}

TEST_F(GridEditing, TypingStartsAnEditThatSurvivesInterference) {
    MakeGrid(2, 2);
    grid->SetColSize(0, 900);
    PressKey('4');
    // The open editor keeps its text when the cell is given another one; the 4 still has to be
    // stored.
    grid->SetCellEditor(0, 0, new qzGridCellBoolEditor);
    Click(grid->GetGridWindow(), {100, 120});
    const OnEvent<qzGridEvent> handler(grid, qzEVT_GRID_CELL_CHANGE,
                                       [&](qzGridEvent&) { grid->DeleteRows(1); });
    grid->EnableCellEditControl(false);
    EXPECT_STREQ(grid->GetCellValue(0, 0), "4");
    EXPECT_EQ(grid->GetNumberRows(), 1);
}

// A form that keeps a blank line at the end adds it as soon as the last one is being edited.
TEST_F(GridEditing, AnEditStaysOpenWhileLinesAreAppended) {
    MakeGrid(3, 3);
    const OnEvent<qzGridEvent> handler(grid, qzEVT_GRID_EDITOR_SHOWN, [&](qzGridEvent& event) {
        if (event.GetRow() == grid->GetNumberRows() - 1)
            grid->AppendRows();
        event.Skip();
    });
    ClickCell(2, 1);
    // Row 2 is the last of 3, so opening the edit appends row 3, and Enter can later move down to
    // it.
    TypeText("ab");
    grid->GetTable()->AppendCols(2);
    ASSERT_TRUE(grid->IsCellEditControlShown());
    TypeText("c");
    PressKey(VK_RETURN);
    EXPECT_STREQ(grid->GetCellValue(2, 1), "abc");
    EXPECT_EQ(grid->GetCurrentCell(), qzGridCellCoords(3, 1));
    EXPECT_EQ(grid->GetNumberRows(), 4);
    EXPECT_EQ(grid->GetNumberCols(), 5);
    EXPECT_TRUE(EqualsFullRepaint(grid));
}

// The key that starts the edit comes first also when the next ones are already waiting, as they
// are for a quick typist or a scanner.
TEST_F(GridEditing, KeysTypedAtOnceArriveInTheirOrder) {
    const std::pair<qzGridCellEditor* (*)(), const char*> cases[] = {
        {Make<qzGridCellTextEditor>, "Ab3 x"},
        {Make<qzGridCellNumberEditor>, "427"},
        {Make<qzGridCellFloatEditor>, "2.5"},
    };
    for (const auto& [make, typed] : cases) {
        SCOPED_TRACE(typed);
        MakeGrid(2, 1);
        grid->SetCellValue(0, 0, "old");
        grid->SetCellEditor(0, 0, make());
        for (const char character : std::string_view(typed)) {
            // The low byte is the key and bit 0x100 says that Shift is needed: on a US layout A
            // gives 0x141, so key 0x41 with Shift.
            const SHORT key = ::VkKeyScanA(character);
            if (key & 0x100)
                QueueKey(LOBYTE(key), {VK_SHIFT});
            else
                QueueKey(LOBYTE(key));
        }
        // All keys are queued before Settle handles the first, so the later ones wait while the
        // editor is being opened.
        QueueKey(VK_RETURN);
        Settle();
        EXPECT_FALSE(grid->IsCellEditControlEnabled());
        EXPECT_STREQ(grid->GetCellValue(0, 0), typed);
    }
}

// What the user edits is what the cell holds: a float editor without a width of its own shows the
// whole value, in every locale, and the edited text is read back in every locale.
TEST_F(GridEditing, AFloatEditorShowsTheValueThatTheCellHolds) {
    // In each row stored is shown with typed at its end. The format 8,2 shows 3.14159 as 3.14
    // behind four blanks, 8 characters in all, and the blanks are stored too; with -1,2 the value
    // 2.5 stays 2.5. In the German locale 2,5 is read as a number and shown with a point.
    const struct {
        const char* locale;
        const char* params;
        const char* cell;
        const char* shown;
        const char* typed; // pressed at the end of the text
        const char* stored;
    } cases[] = {
        {"C", "", "1.5e-07", "1.5e-07", "1", "1.5e-071"},
        {"C", "", "0.1234567", "0.1234567", "8", "0.12345678"},
        {"C", "", "123456789012", "123456789012", "3", "1234567890123"},
        {"C", "-1,2", "2.5", "2.5", "1", "2.51"},
        {"C", "8,2", "3.14159", "    3.14", "1", "    3.141"}, // the program's own format
        {"German_Germany.1252", "", "0.1234567", "0.1234567", "8", "0.12345678"},
        {"German_Germany.1252", "", "2,5", "2.5", "1", "2.51"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + ' ' + c.cell);
        // A null result means that the system lacks this locale; the case is skipped and the
        // locale stays as it was.
        if (!std::setlocale(LC_ALL, c.locale))
            continue;
        MakeGrid(1, 1);
        grid->SetCellValue(0, 0, c.cell);
        auto* editor = new qzGridCellFloatEditor;
        editor->SetParameters(c.params);
        grid->SetCellEditor(0, 0, editor);
        grid->EnableCellEditControl();
        ASSERT_TRUE(grid->IsCellEditControlShown());
        qzGridCellEditor* shown = grid->GetCellEditor(0, 0);
        EXPECT_STREQ(static_cast<qzTextCtrl*>(shown->GetControl())->GetValue(), c.shown);
        shown->Release();
        PressKey(VK_END);
        TypeText(c.typed);
        PressKey(VK_RETURN);
        EXPECT_STREQ(grid->GetCellValue(0, 0), c.stored);
        std::setlocale(LC_ALL, "C");
    }
}

TEST_F(GridEditing, ATableAndItsEditorsOutliveTheGrid) {
    qzGridStringTable table(1, 1);
    auto* editor = new qzGridCellTextEditor;
    grid = new qzGrid(panel, qzID_ANY, qzPoint(), qzSize(300, 200));
    // Without a second argument the table stays the caller's, and the grid must not delete it:
    // here it lives on the stack.
    grid->SetTable(&table);
    grid->SetCellEditor(0, 0, editor);
    grid->EnableCellEditControl();
    ASSERT_TRUE(editor->IsCreated());
    delete grid;
    EXPECT_FALSE(editor->IsCreated());
    EXPECT_EQ(table.GetView(), nullptr);
}

TEST_F(GridEditing, ABorrowedTableMayGoFirstEvenDuringAnEdit) {
    auto table = std::make_unique<qzGridStringTable>(1, 1);
    grid = new qzGrid(panel, qzID_ANY, qzPoint(), qzSize(300, 200));
    grid->SetTable(table.get());
    grid->SetCellOverflow(0, 0, false);
    grid->EnableCellEditControl();
    ASSERT_TRUE(grid->IsCellEditControlShown());
    grid->ClearAttrCache();
    // The table goes while the edit is open and the grid after it. Nothing is compared: the test
    // passes when both deletions run through.
    table.reset();
    delete grid;
}

TEST_F(GridEditing, ASpinEditorStoresNothingOutsideItsRange) {
    MakeGrid(1, 1);
    grid->SetCellEditor(0, 0, new qzGridCellNumberEditor(1, 9));
    // The range is 1 to 9. A 50 already in the cell survives an edit that types nothing, rather
    // than being pulled to 9; a typed 50 or a lone minus leaves the cell empty.
    const std::pair<const char*, const char*> cases[] = {{"50", ""}, {"", "50"}, {"", "-"}};
    for (const auto& [before, typed] : cases) {
        grid->SetCellValue(0, 0, before);
        grid->EnableCellEditControl();
        TypeText(typed);
        PressKey(VK_RETURN);
        EXPECT_STREQ(grid->GetCellValue(0, 0), before) << typed;
    }
}

TEST_F(GridEditing, AVetoRestoresTheCellWhereverTheHandlerHasMovedIt) {
    // Each expected text joins rows 0 to 2 with commas. Inserting above moves old to row 1, where
    // it has to be after the veto; deleting its row leaves it no place. The last case ends with
    // two rows, so row 2 reads as empty.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[&] { grid->AppendRows(); }, "old,next,"},
        {[&] { grid->InsertRows(0); }, ",old,next"},
        {[&] { grid->DeleteRows(0), grid->AppendRows(); }, "next,,"},
    };
    for (const auto& item : cases) {
        MakeGrid(2, 1);
        grid->SetCellValue(0, 0, "old");
        grid->SetCellValue(1, 0, "next");
        const OnEvent<qzGridEvent> handler(grid, qzEVT_GRID_CELL_CHANGE, [&](qzGridEvent& event) {
            item.first();
            event.Veto();
        });
        TypeText("7\t");
        EXPECT_STREQ(grid->GetCellValue(0, 0) + ',' + grid->GetCellValue(1, 0) + ',' +
                         grid->GetCellValue(2, 0),
                     item.second);
    }
}

TEST_F(GridEditing, AHandlerThatCommitsOnLostFocusNeverReachesAnotherCell) {
    MakeGrid(3, 1);
    auto* editor = new qzGridCellTextEditor;
    grid->RegisterDataType(qzGRID_TYPE_STRING, nullptr, editor);
    // The key opens the edit and so creates the control, which has to exist before the handler can
    // be attached to it.
    PressKey('7');
    const OnEvent<> commit(editor->GetControl(), qzEVT_KILL_FOCUS, [&](qzEvent& event) {
        event.Skip();
        grid->EnableCellEditControl(false);
    });
    EventRecorder events(grid, {qzEVT_GRID_EDITOR_HIDDEN, qzEVT_GRID_CELL_CHANGE});
    // Row 1 moves up to row 0 while the handler may ask for a commit as the editor loses the
    // focus; the 7 must not end up there.
    grid->GetTable()->DeleteRows(0);
    EXPECT_STREQ(grid->GetCellValue(0, 0), "");

    TypeText("8\t");
    EXPECT_STREQ(grid->GetCellValue(0, 0), "8");
    EXPECT_EQ(events.Types(), (EventTypes{qzEVT_GRID_EDITOR_HIDDEN, qzEVT_GRID_CELL_CHANGE}));
}

TEST_F(GridEditing, AKeyMayEndInTheDeathOfTheEditorOrOfTheGrid) {
    MakeGrid(2, 2);
    grid->SetCellEditor(0, 0, new qzGridCellTextEditor);
    PressKey('7');
    grid->SetCellEditor(0, 0, nullptr);
    PressKey(VK_RETURN);
    EXPECT_STREQ(grid->GetCellValue(0, 0), "7");

    for (const qzEventType type :
         {qzEVT_GRID_EDITOR_SHOWN, qzEVT_GRID_EDITOR_CREATED, qzEVT_GRID_RANGE_SELECT,
          qzEVT_GRID_SELECT_CELL, qzEVT_GRID_EDITOR_HIDDEN, qzEVT_GRID_CELL_CHANGE}) {
        MakeGrid(2, 2);
        // The handler sits on the panel because the grid it deletes cannot keep it. The exchange
        // clears the member first, so that the next MakeGrid does not delete the same grid again.
        const OnEvent<> handler(panel, type,
                                [&](qzEvent&) { delete std::exchange(grid, nullptr); });
        PressKey('7');
        PressKey(VK_RETURN);
        EXPECT_EQ(grid, nullptr);
    }
}

// Escape in a cell editor ends the edit; only Escape in the grid itself cancels the dialog.
TEST_F(GridEditing, EscapeInADialogCancelsTheEditBeforeTheDialog) {
    auto* dialog = new qzDialog(panel, qzID_ANY, "Dialog");
    auto* cells = new qzGrid(dialog, qzID_ANY, qzPoint(), qzSize(300, 150));
    cells->SetTable(new qzGridStringTable(2, 2), true);
    auto* sizer = new qzBoxSizer(qzVERTICAL);
    sizer->Add(cells);
    sizer->Add(dialog->CreateButtonSizer(qzOK | qzCANCEL));
    dialog->SetSizerAndFit(sizer);
    std::vector<std::string> closed;
    // ShowModal does not return until the dialog closes, so the keys are pressed from inside it
    // once the dialog is up.
    const When running([&] { return dialog->IsModalShowing(); },
                       [&] {
                           for (const EditorCase& editor : kEditors) {
                               cells->SetCellEditor(0, 0, editor.make());
                               cells->SetCellValue(0, 0, editor.before);
                               cells->GetGridWindow()->SetFocus();
                               cells->SetCurrentCell({0, 0});
                               PressKey(VK_F2);
                               if (cells->IsCellEditControlShown())
                                   PressKey(editor.key);
                               PressKey(VK_ESCAPE);
                               if (!dialog->IsModalShowing() || cells->IsCellEditControlEnabled() ||
                                   cells->GetCellValue(0, 0) != editor.before)
                                   closed.push_back(editor.name);
                               if (!dialog->IsModalShowing())
                                   return;
                           }
                           PressKey(VK_ESCAPE);
                       });
    EXPECT_EQ(dialog->ShowModal(), qzID_CANCEL);
    EXPECT_EQ(closed, std::vector<std::string>());
    dialog->Destroy();
}

} // namespace
} // namespace qz::test

namespace qz::test {
namespace {

// Escape is the dialog's at once, before any window sees the key, unless the field takes it.
TEST_F(GridEditing, EscapeInADialogEndsTheEditAndNotTheDialog) {
    for (const EditorCase& editor : kEditors) {
        SCOPED_TRACE(editor.name);
        auto* dialog = new qzDialog(frame, qzID_ANY, "Dialog");
        dialog->SetSizerAndFit(dialog->CreateButtonSizer(qzOK | qzCANCEL));
        auto* inside = new qzGrid(dialog, qzID_ANY, qzPoint(), qzSize(200, 100));
        inside->CreateGrid(2, 2);
        inside->SetCellValue(0, 0, editor.before);
        inside->SetCellEditor(0, 0, editor.make());
        bool editEnded = false;
        const When running([&] { return dialog->IsModalShowing(); },
                           [&] {
                               inside->SetCurrentCell({0, 0});
                               inside->EnableCellEditControl();
                               PressKey(editor.key);
                               PressKey(VK_ESCAPE);
                               // Stays false if the first Escape closes the dialog, since the
                               // dialog must be open and the editor gone. The second Escape then
                               // cancels the dialog.
                               editEnded =
                                   dialog->IsModalShowing() && !inside->IsCellEditControlShown();
                               PressKey(VK_ESCAPE);
                           });
        EXPECT_EQ(dialog->ShowModal(), qzID_CANCEL);
        EXPECT_TRUE(editEnded);
        EXPECT_STREQ(inside->GetCellValue(0, 0).c_str(), editor.before);
        delete dialog;
    }
}

} // namespace
} // namespace qz::test
