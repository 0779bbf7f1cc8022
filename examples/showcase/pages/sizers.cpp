/*
 * Shows four ways to lay out buttons: by proportion, by alignment, in equal cells and in a grid
 * where chosen lines grow. Each helper returns a titled group whose controls are children of the
 * panel, not of the sizer. Build stacks the proportions above a row of the other three and hands
 * the whole to the panel.
 */
#include "page.h"

namespace {

using namespace showcase;

constexpr int kPadded = qzSF_EXPAND | qzSF_ALL_BORDERS;
constexpr int kPadding = 4;

qzButton* MakeButton(qzWindow* parent, const qzString& label) {
    return new qzButton(parent, qzID_ANY, label);
}

qzSizer* MakeProportions(qzWindow* parent) {
    qzSizer* row = MakeGroup(parent, "Box sizer: free space is shared by proportion", qzHORIZONTAL);
    row->Add(MakeButton(parent, "Fixed"), 0, kPadded, kPadding);
    // The loop counter doubles as the proportion: of 600 pixels left beside "Fixed", the three get
    // about 100, 200 and 300, borders included.
    for (int share = 1; share <= 3; ++share)
        row->Add(MakeButton(parent, qzString::Format("Share %d", share)), share, kPadded, kPadding);
    return row;
}

qzSizer* MakeAlignments(qzWindow* parent) {
    qzSizer* column = MakeGroup(parent, "Alignment");
    column->Add(MakeButton(parent, "Left"), 0, qzSF_ALL_BORDERS, kPadding);
    column->Add(MakeButton(parent, "Centre"), 0, qzSF_CENTRE | qzSF_ALL_BORDERS, kPadding);
    column->Add(MakeButton(parent, "Right"), 0, qzSF_RIGHT | qzSF_ALL_BORDERS, kPadding);
    column->Add(MakeButton(parent, "Expand"), 0, kPadded, kPadding);
    // The only item here with a proportion, so it takes all the spare height. It grows in the
    // ratio of its first size, 60 to 60, and thus stays square.
    column->Add(new qzButton(parent, qzID_ANY, "Shaped", qzDefaultPosition, qzSize(60, 60)), 1,
                qzSF_SHAPED | qzSF_CENTRE_X | qzSF_CENTRE_Y | qzSF_ALL_BORDERS, kPadding);
    return column;
}

qzSizer* MakeKeypad(qzWindow* parent) {
    qzSizer* group = MakeGroup(parent, "Grid sizer: equal cells");
    // Only the columns are given: twelve keys in threes make four rows.
    auto* grid = new qzGridSizer(3, kPadding, kPadding);
    for (const char* key : {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", ".", "="})
        grid->Add(MakeButton(parent, key), 0, qzSF_EXPAND);
    group->Add(grid, 1, kPadded, kPadding);
    return group;
}

qzSizer* MakeForm(qzWindow* parent) {
    qzSizer* group = MakeGroup(parent, "Flexible grid: one row and one column grow");
    auto* grid = new qzFlexGridSizer(2, kPadding, kGap);
    // Indexes count from zero: column 1 holds the buttons and row 2 is "Message". Cells fill row
    // by row, so a label must be added just before its button, and a new label above "Message"
    // moves the row that should grow.
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(2);
    for (const char* label : {"Name", "Subject", "Message", "Signature"}) {
        grid->Add(new qzStaticText(parent, qzID_ANY, label), 0, qzSF_RIGHT | qzSF_CENTRE_Y);
        grid->Add(MakeButton(parent, "..."), 0, qzSF_EXPAND);
    }
    group->Add(grid, 1, kPadded, kPadding);
    return group;
}

qzWindow* Build(qzWindow* parent) {
    auto* panel = new qzPanel(parent);
    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(MakeProportions(panel), 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kGap);

    auto* row = new qzBoxSizer(qzHORIZONTAL);
    // Widths go 3 to 4 to 4: of 1100 pixels, about 300, 400 and 400. The last group has no border,
    // as nothing stands to its right.
    row->Add(MakeAlignments(panel), 3, qzSF_EXPAND | qzSF_RIGHT_BORDER, kGap);
    row->Add(MakeKeypad(panel), 4, qzSF_EXPAND | qzSF_RIGHT_BORDER, kGap);
    row->Add(MakeForm(panel), 4, qzSF_EXPAND);
    column->Add(row, 1, qzSF_EXPAND);

    SetContents(panel, column);
    return panel;
}

const Page kPage("Sizers", "Rows, columns and grids that follow the size of the window.", Build);

} // namespace
