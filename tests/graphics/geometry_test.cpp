/*
 * Checks rectangles, points and matrices with small worked numbers. The two kinds of rectangle
 * differ in their edges: qzRect built from two corners holds both, while the 2D ones end before
 * their far edge. The matrix tests rely on Maps, which sends one point through a matrix and
 * compares within a tolerance, and they fix the order in which operations and products apply.
 */
#include <qz/core/geometry.h>
#include <qz/graphics/geometry_2d.h>
#include <qz/graphics/transform_matrix.h>
#include <qz/streams/data_stream.h>
#include <qz/streams/memory_stream.h>

#include "support/gui.h"

namespace {

TEST(Rect, HoldsBothCornersInEitherOrder) {
    EXPECT_EQ(qzRect(qzPoint(10, 20), qzPoint(19, 29)), qzRect(10, 20, 10, 10));
    // Both corners belong to the rectangle, so the width is 10 - 5 + 1 = 6 and a flat pair is
    // still 1 high.
    EXPECT_EQ(qzRect(qzPoint(10, 0), qzPoint(5, 0)), qzRect(5, 0, 6, 1));
    EXPECT_EQ(qzRect(qzPoint(0, 4), qzPoint(0, 3)), qzRect(0, 3, 1, 2));
}

TEST(Rect, InflatingClampsEveryField) {
    // The left edge would be 5 - 10 = -5 and is cut to 0, while the width still grows by the full
    // 20.
    EXPECT_EQ(qzRect(5, 5, 10, 10).Inflate(10, 10), qzRect(0, 0, 30, 30));
    // The width would be 10 - 12 = -2 and is cut to 0; the height is 10 - 2 = 8.
    EXPECT_EQ(qzRect(5, 5, 10, 10).Inflate(-6, -1), qzRect(11, 6, 0, 8));
}

TEST(Rect, EdgesAreInclusive) {
    const qzRect square(0, 0, 10, 10);
    EXPECT_TRUE(square.Inside(9, 9));
    EXPECT_FALSE(square.Inside(10, 0));
    EXPECT_FALSE(square.Inside(0, -1));
    EXPECT_FALSE(square.Intersects({10, 0, 5, 5}));
    EXPECT_TRUE(square.Intersects({9, 0, 5, 5}));
    EXPECT_EQ(qzRect(square).Intersect({9, 0, 5, 5}), qzRect(9, 0, 1, 5));
    // Without overlap the size is zero, but the position is still the larger of the two left and
    // top edges.
    EXPECT_EQ(qzRect(square).Intersect({3, 20, 5, 5}), qzRect(3, 20, 0, 0));
    // The sum covers both: x from 0 to 25, y from -5 to 10.
    EXPECT_EQ(square + qzRect(20, -5, 5, 5), qzRect(0, -5, 25, 15));
}

TEST(Geometry2D, VectorAngles) {
    // Angles run from 0 up to 360 with positive y at 90. The zero vector counts as pointing to 90.
    const struct {
        int x, y;
        double angle;
    } cases[] = {{0, 0, 90}, {0, -2, 270}, {3, 0, 0}, {-1, 0, 180}, {1, -1, 315}, {-1, 1, 135}};
    for (const auto& [x, y, angle] : cases) {
        EXPECT_DOUBLE_EQ(qzPoint2DInt(x, y).GetVectorAngle(), angle);
        EXPECT_DOUBLE_EQ(qzPoint2DDouble(x, y).GetVectorAngle(), angle);
    }
    // Turning keeps the length: (3, 4) is 5 long. The square of 50000 is 2500000000, more than a
    // 32-bit int holds, so the length must not be worked out in int.
    qzPoint2DInt shortVector(3, 4), longVector(0, 50000);
    shortVector.SetVectorAngle(90);
    longVector.SetVectorAngle(0);
    EXPECT_EQ(shortVector, qzPoint2DInt(0, 5));
    EXPECT_EQ(longVector, qzPoint2DInt(50000, 0));
}

TEST(Geometry2D, EdgesAreExclusive) {
    const qzRect2DInt square(0, 0, 10, 10);
    EXPECT_FALSE(square.Intersects({10, 0, 5, 5}));

    // Starts with a position of its own to show that an empty intersection clears only the size.
    qzRect2DInt result(7, 8, 1, 1);
    qzRect2DInt::Intersect(square, {10, 0, 5, 5}, &result);
    EXPECT_EQ(result, qzRect2DInt(7, 8, 0, 0));
    qzRect2DInt::Intersect(square, {6, -2, 9, 5}, &result);
    EXPECT_EQ(result, qzRect2DInt(6, 0, 4, 3));
    // The point becomes the far edge, 15 - 6 = 9, so by the exclusive rule it lies just outside.
    result.Union(qzPoint2DInt(15, -1));
    EXPECT_EQ(result, qzRect2DInt(6, -1, 9, 4));

    qzRect2DDouble outside(12.5, -1, 3, 4);
    outside.ConstrainTo({0, 0, 10, 10});
    // The left edge lies beyond the limit and stays, so cutting the right edge to 10 makes the
    // width 10 - 12.5 = -2.5.
    EXPECT_EQ(outside, qzRect2DDouble(12.5, 0, -2.5, 3));
}

TEST(Geometry2D, StreamsFieldByField) {
    qzMemoryOutputStream bytes;
    qzDataOutputStream out(bytes);
    qzRect2DInt(-1, 2, -300, 4).WriteTo(out);
    qzPoint2DInt(5, -6).WriteTo(out);
    qzInt32 fields[6] = {};
    // The bytes are read as native integers, which fixes both the order of the fields and their
    // byte order.
    ASSERT_EQ(bytes.CopyTo(reinterpret_cast<char*>(fields), sizeof fields), sizeof fields);
    EXPECT_EQ(std::vector<int>(fields, fields + 6), (std::vector<int>{-1, 2, -300, 4, 5, -6}));

    qzMemoryInputStream source(reinterpret_cast<const char*>(fields), sizeof fields);
    qzDataInputStream in(source);
    qzRect2DInt rect;
    qzPoint2DInt point;
    // The data has no marks between the objects, so they must be read in the order they were
    // written.
    rect.ReadFrom(in);
    point.ReadFrom(in);
    EXPECT_EQ(rect, qzRect2DInt(-1, 2, -300, 4));
    EXPECT_EQ(point, qzPoint2DInt(5, -6));
}

// Rotations go through sine and cosine, so results are compared within 1e-6; a failure tells where
// the point landed.
testing::AssertionResult Maps(const qzTransformMatrix& matrix, qzRealPoint from, qzRealPoint to) {
    double x = 0, y = 0;
    matrix.TransformPoint(from.x, from.y, x, y);
    if (std::hypot(x - to.x, y - to.y) < 1e-6)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "gives " << x << ", " << y;
}

TEST(TransformMatrix, OperationsFollowOneAnother) {
    qzTransformMatrix matrix;
    matrix.Translate(10, 20);
    EXPECT_TRUE(Maps(matrix, {3, 4}, {13, 24}));
    // Each call changes the matrix itself and acts after the earlier ones: (13, 24) about (10, 10)
    // becomes 10 + 3 * 2 = 16 and 10 + 14 * 3 = 52.
    EXPECT_TRUE(Maps(matrix.Scale(2, 3, 10, 10), {3, 4}, {16, 52}));
    // About (6, 50) the point lies at (10, 2), which turns to (-2, 10), hence (4, 60).
    EXPECT_TRUE(Maps(matrix.Rotate(90, 6, 50), {3, 4}, {4, 60}));
    EXPECT_TRUE(Maps(matrix.Mirror(true, false), {3, 4}, {4, -60}));
    EXPECT_TRUE(Maps(matrix.Mirror(false, true), {3, 4}, {-4, -60}));
    // Without a centre the turn goes the other way: (x, y) becomes (y, -x), so (-4, -60) gives
    // (-60, 4).
    matrix.Rotate(90);
    EXPECT_TRUE(Maps(matrix, {3, 4}, {-60, 4}));

    qzTransformMatrix inverse = matrix;
    ASSERT_TRUE(inverse.Invert());
    EXPECT_TRUE(Maps(inverse * matrix, {7, -2}, {7, -2}));
    double x = 0, y = 0;
    // Called on the matrix already inverted, this applies it as it stands and leads back to the
    // starting point (3, 4).
    ASSERT_TRUE(inverse.InverseTransformPoint(-60, 4, x, y));
    EXPECT_NEAR(x, 3, 1e-6);
    EXPECT_NEAR(y, 4, 1e-6);
}

TEST(TransformMatrix, Arithmetic) {
    qzTransformMatrix move, stretch;
    move.Translate(1, 0);
    stretch.Scale(2, 2, 0, 0);
    // The right factor acts first: 5 * 2 + 1 = 11, and the other way round (5 + 1) * 2 = 12.
    EXPECT_TRUE(Maps(move * stretch, {5, 0}, {11, 0}));
    EXPECT_TRUE(Maps(stretch * move, {5, 0}, {12, 0}));
    EXPECT_EQ((move + move) / 2, move);
    EXPECT_EQ(move - move * 2, -move);
    // Both operands are the same object, so the product must not overwrite values that it still
    // has to read.
    EXPECT_TRUE(Maps(move *= move, {0, 0}, {2, 0}));
    EXPECT_FALSE(move.IsIdentity());
    // Column 2, row 0 holds the shift in x; clearing it leaves the identity. Column 3 does not
    // exist, so setting it changes nothing and row 3 reads as 0.
    move.SetValue(2, 0, 0);
    move.SetValue(3, 0, 9);
    EXPECT_TRUE(move.IsIdentity());
    EXPECT_EQ(move.GetValue(0, 3), 0);
}

TEST(TransformMatrix, SingularMatrixIsLeftAlone) {
    qzTransformMatrix flat;
    // A factor of zero flattens x, so no inverse exists.
    flat.Scale(0, 3, 1, 1);
    const qzTransformMatrix before = flat;
    EXPECT_FALSE(flat.Invert());
    EXPECT_EQ(flat, before);
}

TEST(TransformMatrix, ReadsBackRotationAndScale) {
    for (const double angle : {0.0, 30.0, 90.0, -90.0, 135.0}) {
        qzTransformMatrix matrix;
        matrix.Scale(2, 2, 0, 0).Rotate(17, 0, 0);
        // The rotation is replaced, not added to the 17 degrees, and the small excess must vanish
        // in the rounding of the reading.
        matrix.SetRotation(angle + 0.00005);
        EXPECT_EQ(matrix.GetRotation(), angle);
        EXPECT_EQ(matrix.Get_scaleX(), 2) << angle;
        EXPECT_EQ(matrix.Get_scaleY(), 2) << angle;
    }
    qzTransformMatrix upright;
    // This sends (x, y) to (-2y, 3x). The diagonal of the matrix is zero, so the scales have to be
    // found elsewhere.
    upright.Rotate(90, 0, 0).Scale(2, 3, 0, 0);
    EXPECT_EQ(upright.Get_scaleX(), 2);
    EXPECT_EQ(upright.Get_scaleY(), 3);
}

} // namespace
