/*
 * Gives tree tests a small tree of known shape and shorthand to address it by label. MakeTree has
 * to run first: it creates the control and fills items, from which On works out the point to
 * click. Selected joins the selected labels with spaces, so that a test can compare a whole
 * selection with one string.
 */
#pragma once

#include <qz/generic/generic_tree_ctrl.h>

#include "support/window_fixture.h"

#include <map>
#include <string>

namespace qz::test {

/// root: apple (core: pip; peel), banana, berry. Only the root is expanded.
class GenericTreeTest : public PanelTest {
protected:
    void MakeTree(long style = qzTR_DEFAULT_STYLE) {
        // A test that deletes the tree itself has to set tree to null, or this would delete it
        // twice.
        delete tree;
        tree = new qzGenericTreeCtrl(panel, qzID_ANY, qzPoint(30, 10), qzSize(240, 200), style);
        items["root"] = tree->AddRoot("root");
        // Parents come before their children, as items[parent] must already hold an id.
        for (const auto& [parent, name] : {std::pair("root", "apple"),
                                           {"apple", "core"},
                                           {"core", "pip"},
                                           {"apple", "peel"},
                                           {"root", "banana"},
                                           {"root", "berry"}})
            items[name] = tree->AppendItem(items[parent], name);
        tree->Expand(items["root"]);
        tree->SetFocus();
        Settle();
    }

    qzRect RectOf(const qzTreeItemId& item) const {
        qzRect rect;
        tree->GetBoundingRect(item, rect);
        return rect;
    }

    qzPoint On(const std::string& name) const {
        const qzRect rect = RectOf(items.at(name));
        return qzPoint(rect.x + rect.width / 2, rect.y + rect.height / 2);
    }

    std::string NameOf(const qzTreeItemId& item) const { return tree->GetItemText(item).c_str(); }

    std::string Selected() const {
        qzArrayTreeItemIds selections;
        tree->GetSelections(selections);
        std::string names;
        for (const qzTreeItemId& item : selections)
            names += (names.empty() ? "" : " ") + NameOf(item);
        return names;
    }

    qzGenericTreeCtrl* tree = nullptr;
    std::map<std::string, qzTreeItemId> items;
};

} // namespace qz::test
