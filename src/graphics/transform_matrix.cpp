/*
 * Implements a 3 by 3 matrix that moves, scales, turns and mirrors points in the plane. Elements
 * are addressed column first and a point counts as a column (x, y, 1), so m_matrix[2][0] and
 * m_matrix[2][1] hold the translation. Translate, Rotate and the Scale overload with a centre
 * change the matrix in place and act after what it already holds. m_isIdentity caches whether the
 * matrix is the identity, and point transformation, multiplication and comparison take shortcuts
 * on it, so code that changes elements has to finish with UpdateIdentity.
 */
#include <qz/graphics/transform_matrix.h>

#include <cmath>
#include <cstring>

namespace {

// Ten decimals only. Angles go in and come out through the same value, so the error cancels.
constexpr double kPi = 3.1415926535;
constexpr double kSnapTolerance = 0.0001;

double ToRadians(double degrees) {
    return degrees * (1.0 / 180) * kPi;
}

// Removes the rounding noise of the trigonometry: 89.99995 becomes 90, while 89.9998 stays as it
// is.
double Snap(double value) {
    const double whole = std::round(value);
    return std::fabs(whole - value) < kSnapTolerance ? whole : value;
}

double AngleOf(double x, double y) {
    return Snap(std::atan2(y, x) * 180 / kPi);
}

bool IsElement(int col, int row) {
    return col >= 0 && col < 3 && row >= 0 && row < 3;
}

} // namespace

/// `valueAt` sees the matrix as it was before.
template <typename Function>
qzTransformMatrix& qzTransformMatrix::SetEach(Function valueAt) {
    // Collected apart from m_matrix, because valueAt may still need elements that would already be
    // overwritten, as in a product or an inversion.
    double result[3][3];
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            result[col][row] = valueAt(col, row);
    std::memcpy(m_matrix, result, sizeof m_matrix);
    return UpdateIdentity();
}

qzTransformMatrix& qzTransformMatrix::UpdateIdentity() {
    m_isIdentity = true;
    // The comparison is exact, so a rounding residue such as 1e-17 in place of 0 makes the matrix
    // count as not the identity.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            m_isIdentity &= m_matrix[col][row] == (col == row ? 1 : 0);
    return *this;
}

double qzTransformMatrix::GetValue(int col, int row) const {
    return IsElement(col, row) ? m_matrix[col][row] : 0;
}

void qzTransformMatrix::SetValue(int col, int row, double value) {
    if (!IsElement(col, row))
        return;
    m_matrix[col][row] = value;
    UpdateIdentity();
}

double& qzTransformMatrix::operator()(int col, int row) {
    return IsElement(col, row) ? m_matrix[col][row] : m_matrix[0][0];
}

bool qzTransformMatrix::Identity() {
    *this = qzTransformMatrix();
    return true;
}

// Divides the transposed cofactors by the determinant. For a matrix that scales by 2 and 4 the
// determinant is 8 and the first cofactor 4, so the first element becomes 4 / 8 = 0.5.
bool qzTransformMatrix::Invert() {
    // Taking the other columns and rows in cyclic order gives each cofactor its sign.
    const auto cofactor = [this](int col, int row) {
        const double* a = m_matrix[(col + 1) % 3];
        const double* b = m_matrix[(col + 2) % 3];
        return a[(row + 1) % 3] * b[(row + 2) % 3] - a[(row + 2) % 3] * b[(row + 1) % 3];
    };
    double determinant = 0;
    for (int row = 0; row < 3; ++row)
        determinant += m_matrix[0][row] * cofactor(0, row);
    // Only an exact zero is refused, and the matrix then keeps its old values.
    if (determinant == 0)
        return false;
    SetEach([&](int col, int row) { return cofactor(row, col) / determinant; });
    return true;
}

bool qzTransformMatrix::Scale(double factor) {
    *this *= factor;
    return true;
}

// The point (xc, yc) stays in place: with xs = 2 and xc = 10 the correction is (1 - 2) * 10 = -10,
// so x = 10 goes to 20 - 10 = 10.
qzTransformMatrix& qzTransformMatrix::Scale(double xs, double ys, double xc, double yc) {
    for (double* column : m_matrix) {
        column[0] *= xs;
        column[1] *= ys;
    }
    m_matrix[2][0] += (1 - xs) * xc;
    m_matrix[2][1] += (1 - ys) * yc;
    return UpdateIdentity();
}

// Mirroring in the x axis flips the y coordinates and the other way round, hence the crossed
// arguments.
qzTransformMatrix& qzTransformMatrix::Mirror(bool x, bool y) {
    return Scale(y ? -1 : 1, x ? -1 : 1, 0, 0);
}

bool qzTransformMatrix::Translate(double tx, double ty) {
    for (double* column : m_matrix) {
        column[0] += tx * column[2];
        column[1] += ty * column[2];
    }
    UpdateIdentity();
    return true;
}

// Turns about (x, y), which tx and ty hold in place. For 90 degrees about (0, 0) the point (1, 0)
// goes to (0, 1).
qzTransformMatrix& qzTransformMatrix::Rotate(double degrees, double x, double y) {
    const double cosine = std::cos(ToRadians(degrees));
    const double sine = std::sin(ToRadians(degrees));
    const double tx = (1 - cosine) * x + sine * y;
    const double ty = (1 - cosine) * y - sine * x;
    for (int col = 0; col < 3; ++col) {
        double* column = m_matrix[col];
        const double weight = col == 2 ? 1 : column[2];
        // Held back in a local, because the next line still needs the old column[0].
        const double rotatedX = cosine * column[0] - sine * column[1] + tx * weight;
        column[1] = cosine * column[1] + sine * column[0] + ty * weight;
        column[0] = rotatedX;
    }
    return UpdateIdentity();
}

// Turns the opposite way to the overload with a centre: 90 degrees here takes (1, 0) to (0, -1).
bool qzTransformMatrix::Rotate(double degrees) {
    Rotate(-degrees, 0, 0);
    return true;
}

bool qzTransformMatrix::TransformPoint(double x, double y, double& tx, double& ty) const {
    tx = m_isIdentity ? x : m_matrix[0][0] * x + m_matrix[1][0] * y + m_matrix[2][0];
    ty = m_isIdentity ? y : m_matrix[0][1] * x + m_matrix[1][1] * y + m_matrix[2][1];
    return true;
}

bool qzTransformMatrix::InverseTransformPoint(double x, double y, double& tx, double& ty) const {
    if (m_isIdentity)
        return TransformPoint(x, y, tx, ty);
    const double z = (1 - m_matrix[0][2] * x - m_matrix[1][2] * y) / m_matrix[2][2];
    if (z == 0)
        return false;
    tx = m_matrix[0][0] * x + m_matrix[1][0] * y + m_matrix[2][0] * z;
    ty = m_matrix[0][1] * x + m_matrix[1][1] * y + m_matrix[2][1] * z;
    return true;
}

double qzTransformMatrix::GetRotation() const {
    return AngleOf(m_matrix[0][0], m_matrix[0][1]);
}

void qzTransformMatrix::SetRotation(double degrees) {
    // The translation is where the origin lands. Turning about that point leaves the translation
    // unchanged.
    const double x = m_matrix[2][0];
    const double y = m_matrix[2][1];
    // Rotate adds to the present angle, so that angle is undone first: going from 30 to 90 degrees
    // means a turn by -30, then one by 90.
    Rotate(-GetRotation(), x, y);
    Rotate(degrees, x, y);
}

double qzTransformMatrix::GetScale(double diagonal, double offDiagonal) const {
    // Snapped to whole degrees when close, which is what lets the test for 90 below be exact. For
    // a scale of 2 turned by 60 degrees the diagonal is 1, and 1 / cos(60) gives 2 again.
    const double angle = AngleOf(m_matrix[0][0], m_matrix[1][0]);
    // At a right angle the diagonal is zero and tells nothing.
    const double scale =
        std::fabs(angle) == 90 ? offDiagonal : diagonal / std::cos(ToRadians(angle));
    // The sign is dropped, so a mirrored axis reports a positive scale.
    return std::fabs(Snap(scale));
}

double qzTransformMatrix::Get_scaleX() const {
    return GetScale(m_matrix[0][0], m_matrix[1][0]);
}

double qzTransformMatrix::Get_scaleY() const {
    return GetScale(m_matrix[1][1], m_matrix[0][1]);
}

bool qzTransformMatrix::operator==(const qzTransformMatrix& other) const {
    if (m_isIdentity && other.m_isIdentity)
        return true;
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            if (m_matrix[col][row] != other.m_matrix[col][row])
                return false;
    return true;
}

qzTransformMatrix& qzTransformMatrix::operator*=(double factor) {
    return SetEach([&](int col, int row) { return m_matrix[col][row] * factor; });
}

qzTransformMatrix& qzTransformMatrix::operator/=(double divisor) {
    return SetEach([&](int col, int row) { return m_matrix[col][row] / divisor; });
}

qzTransformMatrix& qzTransformMatrix::operator+=(const qzTransformMatrix& other) {
    return SetEach([&](int col, int row) { return m_matrix[col][row] + other(col, row); });
}

qzTransformMatrix& qzTransformMatrix::operator-=(const qzTransformMatrix& other) {
    return SetEach([&](int col, int row) { return m_matrix[col][row] - other(col, row); });
}

// The product applies `other` first and the old matrix after it, so swapping the factors generally
// gives a different transformation.
qzTransformMatrix& qzTransformMatrix::operator*=(const qzTransformMatrix& other) {
    if (other.m_isIdentity)
        return *this;
    if (m_isIdentity)
        return *this = other;
    return SetEach([&](int col, int row) {
        return m_matrix[0][row] * other(col, 0) + m_matrix[1][row] * other(col, 1) +
               m_matrix[2][row] * other(col, 2);
    });
}

qzTransformMatrix qzTransformMatrix::operator*(double factor) const {
    return qzTransformMatrix(*this) *= factor;
}

qzTransformMatrix qzTransformMatrix::operator/(double divisor) const {
    return qzTransformMatrix(*this) /= divisor;
}

qzTransformMatrix qzTransformMatrix::operator+(const qzTransformMatrix& other) const {
    return qzTransformMatrix(*this) += other;
}

qzTransformMatrix qzTransformMatrix::operator-(const qzTransformMatrix& other) const {
    return qzTransformMatrix(*this) -= other;
}

qzTransformMatrix qzTransformMatrix::operator*(const qzTransformMatrix& other) const {
    return qzTransformMatrix(*this) *= other;
}

qzTransformMatrix qzTransformMatrix::operator-() const {
    return *this * -1;
}
