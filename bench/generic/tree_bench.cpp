/*
 * Times the generic tree control when it is filled, repainted and hit tested, with few and with
 * many items. TreeFrame holds a shown tree, and its FillAndPaint gives the tree a root, branches
 * of a hundred items and a first paint. Filling is timed as a whole and compared with a quarter of
 * the items and with measuring the labels alone. For the other operations the tree is filled
 * before the clock starts, so a cost that depends on the number of items stands out.
 */
#include <qz/generic/generic_tree_ctrl.h>
#include <qz/graphics/window_dc.h>
#include <qz/win32.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/system_settings.h>

#include "support/bench.h"

using namespace qz::bench;

namespace {

constexpr int kLarge = 100000;
constexpr int kBranchSize = 100;

// Builds the labels at the first call and returns the same ones later, when the loop finds the
// vector full and adds nothing.
const std::vector<qzString>& Labels() {
    static std::vector<qzString> labels;
    for (int i = static_cast<int>(labels.size()); i < kLarge; ++i)
        labels.push_back(qzString::Format("Item number %d", i));
    return labels;
}

class TreeFrame : public qzFrame {
public:
    TreeFrame() : qzFrame(nullptr, qzID_ANY, "Tree", qzPoint(0, 0), qzSize(400, 600)) {
        // The tree exists by now, as its member initialiser runs after the base frame is built and
        // before this body.
        tree->SetSize(GetClientSize());
        Show();
    }

    // `count` runs from 1 to kLarge: there are no more labels than that, and ScrollTo needs a
    // branch. At i = 0 the first branch is made, so 100,000 items give 1,000 branches with 99
    // children each.
    void FillAndPaint(int count) {
        const std::vector<qzString>& labels = Labels();
        const qzTreeItemId root = tree->AddRoot("Root");
        qzTreeItemId branch;
        for (int i = 0; i < count; ++i)
            if (i % kBranchSize == 0)
                branch = tree->AppendItem(root, labels[i]);
            else
                tree->AppendItem(branch, labels[i]);
        tree->ExpandAll(root);
        tree->ScrollTo(branch);
        // Paints now, so that the painting falls within the time of the caller that measures this
        // method.
        tree->Update();
    }

    qzGenericTreeCtrl* const tree = new qzGenericTreeCtrl(this);
};

double TimeFilling(int count) {
    // Built outside the timing, so creating and showing the window does not count.
    TreeFrame frame;
    return Seconds([&] { frame.FillAndPaint(count); });
}

// Measures the 100,000 labels once with GDI and does nothing else, as a yardstick for a tree that
// holds the same texts.
double TimeMeasuring() {
    qzScreenDC dc;
    dc.SetFont(qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI));
    return Seconds([&] {
        SIZE extent;
        for (const qzString& label : Labels())
            ::GetTextExtentPoint32A(dc.GetHDC(), label.c_str(), label.Length(), &extent);
    });
}

void CompareWithSmallTree(const char* name, void (*work)(qzGenericTreeCtrl&)) {
    const auto time = [work](int count) {
        TreeFrame frame;
        frame.FillAndPaint(count);
        return Seconds([&] { work(*frame.tree); });
    };
    // A hundred times the items with a target of 1.5: work that visits each item would go far
    // beyond it.
    CompareTimed(
        name, 1.5, [&] { return time(kLarge); }, [&] { return time(1000); });
}

} // namespace

QZ_BENCHMARK(TreeFill) {
    // Fills the cache first. Otherwise the first timed run would also pay for formatting 100,000
    // labels.
    Labels();
    const auto large = [] { return TimeFilling(kLarge); };
    CompareTimed("Tree: fill, expand and paint 100,000 items against 25,000", 4.5, large,
                 [] { return TimeFilling(kLarge / 4); });
    CompareTimed("Tree: the same against measuring each label with GDI", 2, large, TimeMeasuring);
}

QZ_BENCHMARK(TreeUse) {
    CompareWithSmallTree("Tree: repaint with 100,000 items against 1,000",
                         [](qzGenericTreeCtrl& tree) {
                             for (int i = 0; i < 30; ++i) {
                                 tree.Refresh();
                                 tree.Update();
                             }
                         });
    CompareWithSmallTree("Tree: hit test with 100,000 items against 1,000",
                         [](qzGenericTreeCtrl& tree) {
                             // Keeps x at 70 and sweeps y from 0 to 499 a hundred times, so the
                             // tests fall on many rows in view.
                             for (int i = 0; i < 50000; ++i)
                                 Keep(tree.HitTest(qzPoint(70, i % 500)));
                         });
}
