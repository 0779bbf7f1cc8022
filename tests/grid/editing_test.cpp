#include "grid_fixture.h"

namespace qz::test {
namespace {

using GridEditing = GridTest;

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

struct EditorCase {
    const char* name;
    qzGridCellEditor* (*make)();
    const char* before;
    int key;
    const char* after;
};

const EditorCase kEditors[] = {
    {"text", Make<qzGridCellTextEditor>, "a\r\nb", '7', "7"},
    {"number", Make<qzGridCellNumberEditor>, "", '0', "0"},
    {"not a number", Make<qzGridCellNumberEditor>, "n/a", '7', "7"},
    {"spin", Make<qzGridCellNumberEditor, 1, 9>, "", '7', "7"},
    {"float", Make<qzGridCellFloatEditor>, "3.14159265", '7', "7"},
    {"bool", Make<qzGridCellBoolEditor>, "0", VK_SPACE, "1"},
    {"choice", MakeChoice, "other", VK_DOWN, "b"},
    {"enum", MakeEnum, "0", VK_DOWN, "1"},
};

enum Ending { Untouched, Escape, RowDeleted, Veto, Enter, Tab, LastRow, ClickAway, EndingCount };

TEST_F(GridEditing, OnlyAnAcceptedChangeIsStoredAndOnlyOnce) {
    for (const EditorCase& editor : kEditors) {
        MakeGrid(3, 3);
        auto* attr = new qzGridCellAttr;
        attr->SetEditor(editor.make());
        grid->SetColAttr(0, attr);
        for (int ending = 0; ending < EndingCount; ++ending) {
            SCOPED_TRACE(std::string(editor.name) + ", ending " + std::to_string(ending));
            const int row = ending == LastRow ? grid->GetNumberRows() - 1 : 0;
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

TEST_F(GridEditing, TypingStartsAnEditThatSurvivesInterference) {
    MakeGrid(2, 2);
    grid->SetColSize(0, 900);
    PressKey('4');
    grid->SetCellEditor(0, 0, new qzGridCellBoolEditor);
    Click(grid->GetGridWindow(), {100, 120});
    const OnEvent<qzGridEvent> handler(grid, qzEVT_GRID_CELL_CHANGE,
                                       [&](qzGridEvent&) { grid->DeleteRows(1); });
    grid->EnableCellEditControl(false);
    EXPECT_STREQ(grid->GetCellValue(0, 0), "4");
    EXPECT_EQ(grid->GetNumberRows(), 1);
}

TEST_F(GridEditing, ATableAndItsEditorsOutliveTheGrid) {
    qzGridStringTable table(1, 1);
    auto* editor = new qzGridCellTextEditor;
    grid = new qzGrid(panel, qzID_ANY, qzPoint(), qzSize(300, 200));
    grid->SetTable(&table);
    grid->SetCellEditor(0, 0, editor);
    grid->EnableCellEditControl();
    ASSERT_TRUE(editor->IsCreated());
    delete grid;
    EXPECT_FALSE(editor->IsCreated());
    EXPECT_EQ(table.GetView(), nullptr);
}

} // namespace
} // namespace qz::test
