/// \file
/// Affine transformations of the plane.
#pragma once

#include <qz/core/object.h>

/// A 3 x 3 matrix that transforms column vectors (x, y, 1). Elements are addressed by column, then
/// row; column 2 holds the translation. Angles are in degrees. Scaling, mirroring, translating and
/// rotating all take effect after what the matrix does already.
class QZ_API qzTransformMatrix : public qzObject {
public:
    /// The identity.
    qzTransformMatrix() = default;

    /// 0 for an index outside 0 to 2.
    double GetValue(int col, int row) const;
    void SetValue(int col, int row, double value);
    double operator()(int col, int row) const { return GetValue(col, row); }
    /// Element (0, 0) for an index out of range. The matrix does not notice what is written here,
    /// and may go on treating itself as the identity: prefer SetValue().
    double& operator()(int col, int row);

    bool IsIdentity() const { return m_isIdentity; }
    bool Identity();
    /// False, with the matrix unchanged, when it has no inverse.
    bool Invert();

    /// Multiplies all nine elements.
    bool Scale(double factor);
    /// Scales about (xc, yc).
    qzTransformMatrix& Scale(double xs, double ys, double xc, double yc);
    /// Mirrors in the x axis, the y axis or both.
    qzTransformMatrix& Mirror(bool x = true, bool y = false);
    bool Translate(double tx, double ty);
    /// Rotates about (x, y), counter-clockwise when the y axis points up.
    qzTransformMatrix& Rotate(double degrees, double x, double y);
    /// Rotates about the origin, in the opposite sense.
    bool Rotate(double degrees);

    bool TransformPoint(double x, double y, double& tx, double& ty) const;
    /// To be called on the inverted matrix: it applies this one, allowing for the bottom row.
    bool InverseTransformPoint(double x, double y, double& tx, double& ty) const;

    // A result within 0.0001 of a whole number is rounded to it.
    double GetRotation() const;
    double Get_scaleX() const;
    double Get_scaleY() const;
    /// Turns to that angle, about the point to which the origin is mapped.
    void SetRotation(double degrees);

    bool operator==(const qzTransformMatrix& other) const;
    bool operator!=(const qzTransformMatrix& other) const { return !(*this == other); }

    qzTransformMatrix& operator*=(double factor);
    qzTransformMatrix& operator/=(double divisor);
    qzTransformMatrix& operator+=(const qzTransformMatrix& other);
    qzTransformMatrix& operator-=(const qzTransformMatrix& other);
    /// The product, in which the other's transformation comes first.
    qzTransformMatrix& operator*=(const qzTransformMatrix& other);

    qzTransformMatrix operator*(double factor) const;
    qzTransformMatrix operator/(double divisor) const;
    qzTransformMatrix operator+(const qzTransformMatrix& other) const;
    qzTransformMatrix operator-(const qzTransformMatrix& other) const;
    qzTransformMatrix operator*(const qzTransformMatrix& other) const;
    qzTransformMatrix operator-() const;

private:
    template <typename Function>
    qzTransformMatrix& SetEach(Function valueAt);
    qzTransformMatrix& UpdateIdentity();
    double GetScale(double diagonal, double offDiagonal) const;

    double m_matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    bool m_isIdentity = true;
};
