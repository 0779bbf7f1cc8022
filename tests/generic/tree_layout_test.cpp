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

    qzBitmap bitmap{100, 100};
    qzMemoryDC dc;
    qzTreeLayoutStored store{4};
};

TEST_F(TreeLayout, ParentsAreCentredOnTheirChildrenEitherWay) {
    const qzSize a = dc.GetTextExtent("A");
    const qzSize bee = dc.GetTextExtent("Bee");
    store.DoLayout(dc);
    EXPECT_EQ(At(1), qzPoint(21 + a.width, 5));
    EXPECT_EQ(At(2), qzPoint(21 + a.width, 25 + bee.height));
    EXPECT_EQ(At(0), qzPoint(5, (30 + bee.height) / 2));

    store.Draw(dc);
    EXPECT_EQ(::GetPixel(dc.GetHDC(), 5 + a.width, At(0).y), RGB(0, 0, 0));
    qzMouseEvent mouse;
    mouse.SetPosition(At(0) - qzPoint(10, 0));
    EXPECT_EQ(store.HitTest(mouse, dc), "A");
    mouse.SetX(mouse.GetX() - 1);
    EXPECT_EQ(store.HitTest(mouse, dc), "");

    store.SetOrientation(true);
    store.DoLayout(dc);
    EXPECT_EQ(At(2), qzPoint(21 + bee.width, 25 + a.height));
    EXPECT_EQ(At(0), qzPoint((26 + bee.width) / 2, 5));
}

TEST_F(TreeLayout, MissingNodesAreRefusedOrIgnored) {
    EXPECT_EQ(store.AddChild("full", "A"), qzTreeLayout::kNoNode);
    store.SetTopNode(2);
    store.Initialize(2);
    EXPECT_EQ(store.AddChild("orphan", 0L), qzTreeLayout::kNoNode);
    store.DoLayout(dc);
    store.Draw(dc);
    store.DoLayout(dc, 0);
    EXPECT_FALSE(store.NodeActive(0));
}

} // namespace
