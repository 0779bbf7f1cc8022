/*
 * Checks qzRegion against a simple model, a bitset with one bit per pixel of a 24 by 24 square.
 * Random rectangles go through the region and the model with the same operation, and membership,
 * overlap and iteration must then agree. Fixed cases cover regions without data, moving, and
 * polygon fill rules.
 */
#include <qz/graphics/region.h>

#include "support/gui.h"

#include <bitset>
#include <random>

namespace {

constexpr int kSide = 24;
using PixelSet = std::bitset<kSide * kSide>;

template <typename Predicate>
PixelSet PixelsWhere(Predicate inside) {
    PixelSet pixels;
    for (int i = 0; i < kSide * kSide; ++i)
        pixels[i] = inside(i % kSide, i / kSide);
    return pixels;
}

PixelSet PixelsOf(const qzRect& rect) {
    return PixelsWhere([&](int x, int y) { return rect.Inside(x, y); });
}

// The operation's numeric value is the index, so the table must keep the order of the enumerators;
// below(5) later draws from all five slots.
PixelSet Combined(const PixelSet& a, const PixelSet& b, qzRegionOp op) {
    const PixelSet results[] = {a & b, b, a & ~b, a | b, a ^ b};
    return results[op];
}

TEST(Region, RandomOperationsAgreeWithAPixelSet) {
    std::mt19937 random(8);
    const auto below = [&](int limit) { return static_cast<int>(random() % limit); };
    const auto anyRect = [&] {
        return qzRect(qzPoint(below(kSide), below(kSide)), qzPoint(below(kSide), below(kSide)));
    };
    qzRegion region;
    PixelSet model;
    for (int step = 0; step < 300; ++step) {
        const qzRect rect = anyRect();
        const auto op = static_cast<qzRegionOp>(below(5));
        // A copy taken before Combine must keep its box, even if both shared data until then.
        const qzRegion before = region;
        const qzRect boxBefore = before.GetBox();
        region.Combine(rect, op);
        model = Combined(model, PixelsOf(rect), op);

        ASSERT_EQ(PixelsWhere([&](int x, int y) { return region.Contains(x, y); }), model) << step;
        ASSERT_EQ(region.Empty(), model.none());
        ASSERT_EQ(before.GetBox(), boxBefore);
        const qzRect probe = anyRect();
        ASSERT_EQ(region.Contains(probe) == qzInRegion, (model & PixelsOf(probe)).any());
        PixelSet walked;
        // Toggling instead of setting also proves the iterator's rectangles disjoint: a pixel
        // covered twice goes back to 0 and no longer matches the model.
        for (qzRegionIterator it(region); it; ++it)
            walked ^= PixelsOf({it.GetX(), it.GetY(), it.GetW(), it.GetH()});
        ASSERT_EQ(walked, model);
    }
}

TEST(Region, WithoutDataIsEmpty) {
    qzRegion none;
    EXPECT_FALSE(none.Offset(1, 1));
    EXPECT_FALSE(none.Combine(qzRect(0, 0, 5, 5), qzRGN_AND));
    EXPECT_FALSE(none.Combine(qzRect(0, 0, 5, 5), qzRGN_DIFF));
    EXPECT_FALSE(qzRegionIterator(none));
    EXPECT_EQ(qzRegionIterator(none).GetRect(), qzRect());

    qzRegion square(1, 2, 3, 4);
    EXPECT_TRUE(square.Combine(none, qzRGN_OR));
    EXPECT_EQ(square.GetBox(), qzRect(1, 2, 3, 4));
    EXPECT_TRUE(square.Combine(none, qzRGN_AND));
    EXPECT_TRUE(square.Empty());
}

TEST(Region, OffsetMovesOneCopy) {
    qzRegion region(qzPoint(10, 20), qzPoint(40, 60));
    const qzRegion copy = region;
    EXPECT_TRUE(region.Offset(5, -5));
    EXPECT_EQ(region.GetBox(), qzRect(15, 15, 30, 40));
    EXPECT_EQ(copy.GetBox(), qzRect(10, 20, 30, 40));
}

TEST(Region, PolygonsFollowTheFillRule) {
    const qzPoint star[] = {{50, 0}, {80, 90}, {0, 35}, {100, 35}, {20, 90}};
    // The star's edges wind twice around its centre. Two is even, so the odd-even rule leaves (50,
    // 50) out, while the winding rule takes a nonzero total as inside.
    EXPECT_EQ(qzRegion(5, star, qzODDEVEN_RULE).Contains(50, 50), qzOutRegion);
    EXPECT_EQ(qzRegion(5, star, qzWINDING_RULE).Contains(50, 50), qzInRegion);
}

} // namespace
