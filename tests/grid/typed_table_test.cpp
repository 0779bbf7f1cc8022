/*
 * Checks how editors and renderers choose between a table's typed values and its texts. A table
 * with one cell offers the number 1 in a chosen type but "text" as its text, so the result shows
 * which way a value was read. It writes down each store with the method that was used, which shows
 * how an editor gave its value back. Other tests use plain text cells for parsing, formats, limits
 * and the choice of an editor by type.
 */
#include "grid_fixture.h"

#include <qz/controls/combo_box.h>

namespace qz::test {
namespace {

/// Offers the number 1 in one type, and records what is stored as "how value;".
struct TypedTable : qzGridTableBase {
    TypedTable(const qzString& typeName, bool writesTyped) : type(typeName), writes(writesTyped) {}

    int GetNumberRows() override { return 1; }
    int GetNumberCols() override { return 1; }
    bool IsEmptyCell(int, int) override { return false; }
    qzString GetTypeName(int, int) override { return type; }
    bool CanGetValueAs(int, int, const qzString& name) override {
        // Parameters after the colon do not belong to the type: a table of "long:0,9" answers to
        // "long".
        return name == type.BeforeFirst(':');
    }
    bool CanSetValueAs(int row, int col, const qzString& name) override {
        // With writes false a value can still be read in its type but has to be stored as text.
        return writes && CanGetValueAs(row, col, name);
    }

    qzString GetValue(int, int) override { return "text"; }
    long GetValueAsLong(int, int) override { return 1; }
    double GetValueAsDouble(int, int) override { return 1; }
    bool GetValueAsBool(int, int) override { return true; }
    void* GetValueAsCustom(int, int, const qzString&) override {
        // Makes a new date at each call and keeps no pointer to it, so the caller has to delete
        // it.
        auto* date = new qzDateTime;
        date->ParseFormat("2001-02-03 12:00", "%Y-%m-%d %H:%M");
        return date;
    }

    void SetValue(int, int, const qzString& value) override { stored << "text " << value << ';'; }
    void SetValueAsLong(int, int, long value) override { stored << "long " << value << ';'; }
    void SetValueAsDouble(int, int, double value) override {
        // %g leaves out trailing zeros, so 7.0 is recorded as 7.
        stored << qzString::Format("double %g;", value);
    }
    void SetValueAsBool(int, int, bool value) override { stored << "bool " << int{value} << ';'; }

    qzString type;
    bool writes;
    qzString stored;
};

using GridTypes = GridTest;

// Each case runs twice, with a table that takes typed values and with one that takes only text.
// The editors start from 1: an arrow key leads to 2, and the space bar turns true into false,
// which is an empty string as text.
TEST_F(GridTypes, EditorsStoreTypedValuesOnlyWhereTheTableTakesThem) {
    const struct {
        const char* type;
        const char* choices;
        int key;
        const char* typed;
        const char* asText;
    } cases[] = {
        {"long", nullptr, '7', "long 7;", "text 7;"},
        {"long:0,9", nullptr, VK_UP, "long 2;", "text 2;"},
        {"long", "a,b,c", VK_DOWN, "long 2;", "text 2;"},
        {"double", nullptr, '7', "double 7;", "text 7;"},
        {"bool", nullptr, VK_SPACE, "bool 0;", "text ;"},
    };
    for (const auto& item : cases) {
        for (const bool writes : {true, false}) {
            SCOPED_TRACE(item.type);
            auto* table = new TypedTable(item.type, writes);
            MakeGrid(table);
            if (item.choices)
                grid->SetCellEditor(0, 0, new qzGridCellEnumEditor(item.choices));
            grid->EnableCellEditControl();
            // Closes the editor without a change, which must store nothing. The record only grows,
            // so an extra entry would break the comparison below.
            PressKey(VK_RETURN);
            grid->EnableCellEditControl();
            PressKey(item.key);
            PressKey(VK_RETURN);
            EXPECT_STREQ(table->stored, writes ? item.typed : item.asText);
        }
    }
}

TEST_F(GridTypes, TheEnumEditorStartsFromATextOnlyWhenItIsANumber) {
    // A leading plus sign is accepted, but a blank on either side makes the text no number, and
    // nothing is selected.
    const std::pair<const char*, int> kCases[] = {{"2", 2},   {"+1", 1}, {" 2", -1},
                                                  {"2 ", -1}, {"x", -1}, {"", -1}};
    for (const auto& [text, selection] : kCases) {
        SCOPED_TRACE(text);
        MakeGrid(1, 1);
        grid->SetCellValue(0, 0, text);
        grid->SetCellEditor(0, 0, new qzGridCellEnumEditor("a,b,c"));
        grid->EnableCellEditControl();
        qzGridCellEditor* editor = grid->GetCellEditor(0, 0);
        EXPECT_EQ(static_cast<qzComboBox*>(editor->GetControl())->GetSelection(), selection);
        // The getter hands out a reference, which has to be given back.
        editor->Release();
    }
}

// Returns what a clone of the renderer shows for the only cell. The prototype is released first,
// so the clone must not depend on it. The grid takes over the clone, which keeps it valid for the
// last call.
template <typename Renderer>
qzString Shown(qzGrid& grid, Renderer* prototype, const char* params) {
    auto* clone = static_cast<Renderer*>(prototype->Clone());
    prototype->Release();
    clone->SetParameters(params);
    grid.SetCellRenderer(0, 0, clone);
    return clone->GetString(grid, 0, 0);
}

TEST_F(GridTypes, RenderersPreferTheTypedValueAndFallBackOnTheText) {
    MakeGrid(new TypedTable(qzGRID_TYPE_LONG, false));
    EXPECT_STREQ(Shown(*grid, new qzGridCellNumberRenderer, ""), "1");
    EXPECT_STREQ(Shown(*grid, new qzGridCellEnumRenderer("a,b"), ""), "b");
    // New parameters replace the choices, and the second of them is empty. In the next line the
    // value 1 has no choice, so the number itself is shown.
    EXPECT_STREQ(Shown(*grid, new qzGridCellEnumRenderer("a,b"), "x,,z"), "");
    EXPECT_STREQ(Shown(*grid, new qzGridCellEnumRenderer("a"), ""), "1");
    // The table offers only a long, so renderers for other types fall back on the text, and show
    // it as it is if it cannot be read.
    EXPECT_STREQ(Shown(*grid, new qzGridCellFloatRenderer, ""), "text");
    EXPECT_STREQ(Shown(*grid, new qzGridCellDateTimeRenderer, ""), "text");

    MakeGrid(new TypedTable(qzGRID_TYPE_DATE_TIME, false));
    EXPECT_STREQ(Shown(*grid, new qzGridCellDateTimeRenderer, "%d.%m.%Y"), "03.02.2001");
    EXPECT_STREQ(Shown(*grid, new qzGridCellEnumRenderer("a,b"), ""), "text");

    MakeGrid(1, 1);
    grid->SetCellValue(0, 0, "1999-12-31");
    EXPECT_STREQ(Shown(*grid, new qzGridCellDateTimeRenderer("%d/%m", "%Y-%m-%d"), ""), "31/12");
}

// A width or precision far beyond what a cell can show costs no more than the largest it can.
TEST_F(GridTypes, AFloatRendererBoundsItsWidthAndPrecision) {
    MakeGrid(1, 1);
    grid->SetCellValue(0, 0, "2.5");
    EXPECT_STREQ(Shown(*grid, new qzGridCellFloatRenderer, "6,2"), "  2.50");
    const qzString wide = Shown(*grid, new qzGridCellFloatRenderer, "2000000000,1");
    // The width stops at 256 characters. The precision stops at 256 decimals, which with "2."
    // makes 258.
    EXPECT_EQ(wide.Length(), 256u);
    EXPECT_TRUE(wide.EndsWith(" 2.5"));
    const qzString precise = Shown(*grid, new qzGridCellFloatRenderer, ",2000000000");
    EXPECT_EQ(precise.Length(), 258u);
    EXPECT_TRUE(precise.StartsWith("2.5000"));
}

TEST_F(GridTypes, TheTypeBeatsTheDefaultEditorAndACloneKeepsItsLimit) {
    MakeGrid(1, 1);
    grid->SetDefaultEditor(new qzGridCellBoolEditor);
    qzGridCellEditor* limited = grid->GetDefaultEditorForType("string:2");
    // The limit of two characters has to survive the clone, as the limited editor itself is
    // released before any typing.
    grid->RegisterDataType(qzGRID_TYPE_STRING, nullptr, limited->Clone());
    limited->Release();
    TypeText("1234\t");
    EXPECT_STREQ(grid->GetCellValue(0, 0), "12");
}

} // namespace
} // namespace qz::test
