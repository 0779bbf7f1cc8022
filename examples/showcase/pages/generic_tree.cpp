/*
 * Shows one small hierarchy in three styles of tree and as a diagram, followed by two directory
 * controls. The kInstruments table feeds both MakeTree and Diagram, which read it from top to
 * bottom and attach each name to a parent added earlier. Build places the six windows in a grid of
 * three columns, each under a heading.
 */
#include "page.h"

#include <qz/generic/dir_ctrl.h>
#include <qz/generic/generic_tree_ctrl.h>
#include <qz/generic/tree_layout.h>
#include <qz/streams/file_functions.h>

namespace {

using namespace showcase;

/// Each name after that of its parent.
constexpr std::pair<const char*, const char*> kInstruments[] = {
    {"", "Orchestra"},    {"Orchestra", "Strings"}, {"Strings", "Violin"},
    {"Strings", "Cello"}, {"Orchestra", "Wind"},    {"Wind", "Oboe"},
    {"Wind", "Horn"},     {"Orchestra", "Drums"},   {"Drums", "Timpani"}};

// Builds a tree from the table and then sets its state: what is open, bold, coloured and selected.
// The style passed in is combined with the flags that all three trees share.
qzWindow* MakeTree(qzWindow* parent, long style) {
    auto* tree = new qzGenericTreeCtrl(parent, qzID_ANY, qzDefaultPosition, qzDefaultSize,
                                       style | qzTR_RENAME_LABELS | qzSUNKEN_BORDER);
    // Looks an item up by its text, so the names in the table must be unique. A name that is not
    // found gives the root item, which for the first entry is what an empty tree has to offer.
    const auto find = [tree](const char* name) {
        const qzTreeItemId found = tree->FindItem(tree->GetRootItem(), name);
        return found ? found : tree->GetRootItem();
    };
    // "Violin", for instance, is appended to the item found for "Strings", which was itself added
    // under "Orchestra" one step before.
    for (const auto& [group, name] : kInstruments)
        tree->AppendItem(find(group), name);
    tree->ExpandAll(tree->GetRootItem());
    // Has to follow ExpandAll, which would open the branch again.
    tree->Collapse(find("Drums"));
    tree->SetItemBold(find("Strings"));
    tree->SetItemTextColour(find("Horn"), qzColour(200, 40, 40));
    tree->SelectItem(find("Cello"));
    return tree;
}

class Diagram : public qzWindow {
public:
    explicit Diagram(qzWindow* parent)
        : qzWindow(parent, qzID_ANY, qzDefaultPosition, qzDefaultSize, qzSUNKEN_BORDER) {
        SetBackgroundColour(*qzWHITE);
        for (const auto& [group, name] : kInstruments)
            m_layout.AddChild(name, group);
        m_layout.SetMargins(kMargin, 2 * kMargin);
        m_layout.SetSpacing(2 * kMargin, kMargin);
        Connect(qzEVT_PAINT, &Diagram::PaintDiagram);
    }

private:
    void PaintDiagram(qzPaintEvent&) {
        qzPaintDC dc(this);
        dc.SetFont(GetFont());
        // The layout is worked out on each paint, because it needs a DC with the window's font to
        // measure the names. It must come before Draw, which uses the positions.
        m_layout.DoLayout(dc);
        m_layout.Draw(dc);
    }

    qzTreeLayoutStored m_layout;
};

qzWindow* Build(qzWindow* parent) {
    auto* panel = new qzPanel(parent);
    auto* grid = new qzGridSizer(3, kGap, kMargin);
    // The window is an argument, so it is created before add makes its heading and comes first
    // among the panel's children.
    const auto add = [&](const char* heading, qzWindow* window) {
        auto* cell = new qzBoxSizer(qzVERTICAL);
        cell->Add(MakeHeading(panel, heading), 0, qzBOTTOM, kGap / 2);
        cell->Add(window, 1, qzSF_EXPAND);
        grid->Add(cell, 0, qzSF_EXPAND);
    };
    add("Lines and plus buttons", MakeTree(panel, qzTR_DEFAULT_STYLE));
    add("Hidden root, triangles, several selections",
        MakeTree(panel,
                 qzTR_TRIANGLE_BUTTONS | qzTR_HIDDEN_ROOT | qzTR_ROOT_LINES | qzTR_MULTI_SELECT));
    add("Arrows, separators, whole rows",
        MakeTree(panel, qzTR_TRIANGLE_BUTTONS | qzTR_ARROW_BUTTONS | qzTR_NO_CONNECTING_LINES |
                            qzTR_ROW_SEPARATORS | qzTR_WHOLE_ROW_HIGHLIGHT));
    add("Tree layout", new Diagram(panel));

    const long style = qzDIRCTRL_SUNKEN_TREE | qzNO_BORDER;
    const qzSize size(260, 200);
    add("Folders", new qzGenericDirCtrl(panel, qzID_ANY, "C:\\users", qzDefaultPosition, size,
                                        style | qzDIRCTRL_FOLDERS_ONLY));
    // Starts in the directory of the operating system. The filter string alternates descriptions
    // and patterns, here "Programs" with *.exe and "All files" with *.*, so its parts must stay in
    // pairs.
    add("Files through a filter",
        new qzGenericDirCtrl(panel, qzID_ANY, qzGetOSDirectory(), qzDefaultPosition, size,
                             style | qzDIRCTRL_FILTER_CHOICE | qzDIRCTRL_PICK_FIRST_FILE,
                             "Programs|*.exe|All files|*.*"));
    SetContents(panel, grid);
    return panel;
}

const Page kPage("Generic trees", "The self-drawn tree, tree diagrams and the directory control.",
                 Build);

} // namespace
