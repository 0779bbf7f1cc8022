/*
 * Lays out small trees on a memory DC and compares node positions, drawn pixels and hit tests with
 * values worked out from the text sizes. The fixture's store holds A as node 0 with the children
 * Bee and C as nodes 1 and 2. Chain replaces the store where a very deep tree is needed.
 */
#include <qz/generic/tree_layout.h>

#include <qz/graphics/memory_dc.h>

#include "support/gui.h"

namespace {

class TreeLayout : public qz::test::GuiTest {
protected:
    TreeLayout() {
        dc.SelectObject(bitmap);
        dc.SetBackground(*qzWHITE_BRUSH);
        store.AddChild("A");
        store.AddChild("Bee", "A");
        store.AddChild("C", 0L);
    }

    qzPoint At(long id) { return qzPoint(store.GetNodeX(id), store.GetNodeY(id)); }

    // Declared before dc and so destroyed after it, as dc has it selected.
    qzBitmap bitmap{100, 100};
    qzMemoryDC dc;
    qzTreeLayoutStored store{4};
};

TEST_F(TreeLayout, ParentsAreCentredOnTheirChildrenEitherWay) {
    const qzSize a = dc.GetTextExtent("A");
    const qzSize bee = dc.GetTextExtent("Bee");
    store.DoLayout(dc);
    // From a margin of 5, a level starts 16 pixels right of the parent's text and a sibling 20
    // below the previous one. A lies halfway between its children: with text 16 high they are at 5
    // and 41, and A at 23.
    EXPECT_EQ(At(1), qzPoint(21 + a.width, 5));
    EXPECT_EQ(At(2), qzPoint(21 + a.width, 25 + bee.height));
    EXPECT_EQ(At(0), qzPoint(5, (30 + bee.height) / 2));

    store.Draw(dc);
    EXPECT_EQ(::GetPixel(dc.GetHDC(), 5 + a.width, At(0).y), RGB(0, 0, 0));
    qzMouseEvent mouse;
    // A node can still be hit 10 pixels left of its text, but not at 11.
    mouse.SetPosition(At(0) - qzPoint(10, 0));
    EXPECT_EQ(store.HitTest(mouse, dc), "A");
    mouse.SetX(mouse.GetX() - 1);
    EXPECT_EQ(store.HitTest(mouse, dc), "");

    store.SetOrientation(true);
    store.DoLayout(dc);
    EXPECT_EQ(At(2), qzPoint(21 + bee.width, 25 + a.height));
    EXPECT_EQ(At(0), qzPoint((26 + bee.width) / 2, 5));
}

TEST_F(TreeLayout, AClickFindsTheNodeWhoseTextItFalls) {
    store.SetSpacing(16, 2);
    store.DoLayout(dc);
    store.Draw(dc);
    const int height = dc.GetTextExtent("C").height;
    qzMouseEvent mouse;
    for (const long id : {1L, 2L}) {
        SCOPED_TRACE(id);
        // y is the middle of the text. With rows just 2 pixels apart the margins of neighbours
        // overlap, and a point inside a text has to go to that text's node.
        mouse.SetPosition(At(id) + qzPoint(0, 1 - height / 2));
        EXPECT_EQ(store.HitTest(mouse, dc), store.GetNodeName(id));
        mouse.SetPosition(At(id) + qzPoint(0, height / 2 - 1));
        EXPECT_EQ(store.HitTest(mouse, dc), store.GetNodeName(id));
    }

    // Nodes before a new top node are no longer drawn, so no longer hit.
    const qzPoint oldChild = At(1);
    store.DoLayout(dc, 2);
    mouse.SetPosition(oldChild);
    EXPECT_EQ(store.HitTest(mouse, dc), "");
}

// A click on the text of a nameless node hits that node, whose name is empty, and not the
// neighbour whose margin reaches over it.
TEST_F(TreeLayout, AClickOnUnnamedHitsTheNamelessNode) {
    store.Initialize(4);
    store.AddChild("A");
    store.AddChild("", "A");
    store.AddChild("C", "A");
    store.SetSpacing(16, 0);
    store.DoLayout(dc);
    const qzSize c = dc.GetTextExtent("C");
    // Right of the end of C's text but still on "<unnamed>", which is drawn for an empty name, and
    // one pixel inside its lower edge.
    const qzPoint onUnnamed = At(1) + qzPoint(c.width + 2, c.height / 2 - 1);
    ASSERT_LT(onUnnamed.x, At(1).x + dc.GetTextExtent("<unnamed>").width);
    qzMouseEvent mouse;
    mouse.SetPosition(onUnnamed);
    EXPECT_EQ(store.HitTest(mouse, dc), "");
    mouse.SetPosition(At(2));
    EXPECT_EQ(store.HitTest(mouse, dc), "C");
}

TEST_F(TreeLayout, MissingNodesAreRefusedOrIgnored) {
    // A size of 4 holds three nodes, so the store is already full.
    EXPECT_EQ(store.AddChild("full", "A"), qzTreeLayout::kNoNode);
    store.SetTopNode(2);
    store.Initialize(2);
    // Refused because there is no node 0 to be its parent.
    EXPECT_EQ(store.AddChild("orphan", 0L), qzTreeLayout::kNoNode);
    store.DoLayout(dc);
    store.Draw(dc);
    store.DoLayout(dc, 0);
    EXPECT_FALSE(store.NodeActive(0));
}

/// A chain of nodes, each the only child of the one before, that answers in constant time.
class Chain : public qzTreeLayout {
public:
    explicit Chain(long length) : m_x(length), m_y(length), m_active(length) {}

    void GetChildren(long id, qzList& list) override {
        // Ids travel in the list in the guise of pointers, which must not be dereferenced.
        if (id + 1 < static_cast<long>(m_x.size()))
            list.Append(reinterpret_cast<qzObject*>(static_cast<qzIntPtr>(id + 1)));
    }
    long GetNextNode(long id) override {
        return id + 1 < static_cast<long>(m_x.size()) ? id + 1 : -1;
    }
    long GetNodeParent(long id) override { return id - 1; }
    long GetNodeX(long id) override { return m_x[id]; }
    long GetNodeY(long id) override { return m_y[id]; }
    void SetNodeX(long id, long x) override { m_x[id] = x; }
    void SetNodeY(long id, long y) override { m_y[id] = y; }
    void ActivateNode(long id, bool active) override { m_active[id] = active; }
    bool NodeActive(long id) override { return m_active[id]; }
    void GetNodeSize(long, long* width, long* height, qzDC&) override { *width = *height = 1; }

private:
    std::vector<long> m_x, m_y;
    std::vector<bool> m_active;
};

TEST_F(TreeLayout, DepthIsNotLimitedByTheStack) {
    constexpr long kLength = 300000;
    Chain chain(kLength);
    chain.DoLayout(dc);
    EXPECT_TRUE(chain.NodeActive(0));
    // Each level adds the node's width of 1 and the spacing of 16: 5 + 299999 * 17 = 5099988. An
    // only child passes its y up unchanged, hence 5 at the root.
    EXPECT_EQ(chain.GetNodeX(kLength - 1), 5 + (kLength - 1) * 17);
    EXPECT_EQ(chain.GetNodeY(0), 5);
}

} // namespace
