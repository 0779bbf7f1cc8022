#include <qz/windowing/constraints.h>

#include <qz/windowing/panel.h>

#include "support/gui.h"

namespace {

using namespace qz::test;
using Rules = qzLayoutConstraints;

class Constraints : public FrameTest {
protected:
    qzWindow* MakeWindow(const qzRect& rect) {
        return new qzWindow(panel, qzID_ANY, rect.GetPosition(), rect.GetSize());
    }

    /// A window at (7, 9), 31 by 21, whose constraints `describe` sets.
    template <typename Describe>
    qzWindow* Constrain(Describe describe) {
        qzWindow* window = MakeWindow(qzRect(7, 9, 31, 21));
        auto* rules = new Rules;
        describe(*rules);
        window->SetConstraints(rules);
        return window;
    }

    qzPanel* const panel = new qzPanel(frame, qzID_ANY, qzPoint(0, 0), qzSize(201, 101));
    qzWindow* const sibling = MakeWindow(qzRect(100, 40, 50, 30));
};

void KeepSize(Rules& rules) {
    rules.width.AsIs();
    rules.height.AsIs();
}

TEST_F(Constraints, EachKindOfRulePlacesTheWindow) {
    struct Case {
        const char* name;
        std::function<void(Rules&)> describe;
        qzRect expected;
    };
    const Case cases[] = {
        {"margins move edges inward",
         [&](Rules& r) {
             r.left.SameAs(panel, qzEDGE_LEFT, 5);
             r.top.SameAs(panel, qzEDGE_TOP, 6);
             r.right.Set(qzREL_PERCENT_OF, panel, qzEDGE_WIDTH, 50, 4);
             r.bottom.Set(qzREL_SAME_AS, panel, qzEDGE_BOTTOM, 0, 8);
         },
         {5, 6, 91, 87}},
        {"extents ignore the margin",
         [&](Rules& r) {
             r.left.Absolute(1);
             r.top.AsIs();
             r.width.SameAs(sibling, qzEDGE_WIDTH, 10);
             r.height.PercentOf(panel, qzEDGE_HEIGHT, 25);
         },
         {1, 9, 50, 25}},
        {"a percentage is exact where a hundredth in floating point is not",
         [&](Rules& r) {
             r.left.Absolute(1);
             r.top.AsIs();
             r.width.PercentOf(sibling, qzEDGE_WIDTH, 58);
             r.height.AsIs();
         },
         {1, 9, 29, 21}},
        {"after a sibling",
         [&](Rules& r) {
             r.left.RightOf(sibling, 3);
             r.top.Below(sibling, 4);
             KeepSize(r);
         },
         {153, 74, 31, 21}},
        {"before a sibling, where a bottom edge's margin counts downward",
         [&](Rules& r) {
             r.right.LeftOf(sibling, 3);
             r.bottom.Above(sibling, 4);
             KeepSize(r);
         },
         {66, 23, 31, 21}},
        {"centred",
         [&](Rules& r) {
             r.centreX.SameAs(sibling, qzEDGE_CENTRE_X);
             r.centreY.SameAs(panel, qzEDGE_CENTRE_Y);
             KeepSize(r);
         },
         {110, 40, 31, 21}},
        {"extents from a centre and an edge",
         [&](Rules& r) {
             r.left.Absolute(10);
             r.centreX.Absolute(25);
             r.bottom.AsIs();
             r.centreY.Absolute(22);
         },
         {10, 14, 30, 16}},
        {"a relation of the other axis leaves it where it is",
         [&](Rules& r) {
             r.left.Below(sibling);
             r.top.Absolute(50);
             KeepSize(r);
         },
         {7, 9, 31, 21}},
    };
    for (const Case& each : cases) {
        qzWindow* window = Constrain(each.describe);
        panel->Layout();
        EXPECT_EQ(NativeRect(window), each.expected) << each.name;
    }
}

TEST_F(Constraints, ARuleWaitsForALaterSiblingAndACycleIsLeftAlone) {
    qzWindow* later = nullptr;
    const auto leftOfLater = [&](Rules& r) {
        r.right.LeftOf(later);
        r.top.Absolute(0);
        KeepSize(r);
    };
    qzWindow* first = MakeWindow(qzRect(7, 9, 31, 21));
    later = Constrain([](Rules& r) {
        r.left.Absolute(80);
        r.top.Absolute(0);
        KeepSize(r);
    });
    auto* rules = new Rules;
    leftOfLater(*rules);
    first->SetConstraints(rules);
    panel->Layout();
    EXPECT_EQ(NativeRect(first), qzRect(49, 0, 31, 21));

    rules = new Rules;
    rules->left.RightOf(first, 10);
    rules->top.Absolute(50);
    KeepSize(*rules);
    later->SetConstraints(rules);
    panel->Layout();
    EXPECT_EQ(NativeRect(later), qzRect(80, 0, 31, 21));
}

TEST_F(Constraints, RulesThatReferToADeletedSiblingKeepTheirEdges) {
    qzWindow* window = Constrain([&](Rules& r) {
        r.left.RightOf(sibling);
        r.width.SameAs(sibling, qzEDGE_WIDTH);
        r.top.Absolute(3);
        r.height.SameAs(panel, qzEDGE_HEIGHT);
    });
    panel->SetAutoLayout(true);
    panel->SetSize(300, 60);
    EXPECT_EQ(NativeRect(window), qzRect(150, 3, 50, 60));

    delete sibling;
    panel->SetSize(300, 70);
    EXPECT_EQ(NativeRect(window), qzRect(150, 3, 50, 70));
}

} // namespace
