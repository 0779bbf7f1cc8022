// Cutting, pasting, scaling and turning images.
#include <qz/core/geometry.h>

#include "images/pixels.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

using namespace qz;

namespace {

// Invalid when the source is, since its size is then 0.
qzImage CreateWithMaskOf(const qzImage& source, int width, int height) {
    qzImage image;
    // Only the mask is carried over, not the options. It is set after Create() has succeeded, as a
    // failed image has nothing to hold it.
    if (source.Ok() && image.Create(width, height) && source.HasMask())
        SetMaskColour(image, *GetMaskColour(source));
    return image;
}

// Multiplies in 64 bits, since 50000 * 50000 is already too much for an int, and rounds towards
// zero: 3 * 10 / 4 gives 7.
int ScaleCoordinate(int value, int numerator, int denominator) {
    return static_cast<int>(qzInt64{value} * numerator / denominator);
}

void ScaleOption(const qzImage& from, qzImage& to, const char* name, int numerator,
                 int denominator) {
    // A missing option stays missing, rather than turning into a hotspot at 0.
    if (from.HasOption(name))
        to.SetOption(name, ScaleCoordinate(from.GetOptionInt(name), numerator, denominator));
}

// Averages the block without its masked pixels, so that the mask colour doesn't bleed into the
// edges of the picture. The block must lie inside the image and not be empty.
Rgb AverageBlock(const Pixels& pixels, const qzRect& block, const std::optional<Rgb>& mask) {
    qzUint64 red = 0, green = 0, blue = 0, count = 0;
    for (int y = block.y; y < block.y + block.height; ++y) {
        const Rgb* first = pixels.Row(y) + block.x;
        for (const Rgb* pixel = first; pixel != first + block.width; ++pixel) {
            // An empty `mask` equals no pixel, so without a mask everything counts.
            if (*pixel == mask)
                continue;
            red += pixel->red;
            green += pixel->green;
            blue += pixel->blue;
            ++count;
        }
    }
    // With a block that isn't empty, this happens only if every pixel was masked, so `mask` has a
    // value here.
    if (count == 0)
        return *mask;
    return {qzUint8(red / count), qzUint8(green / count), qzUint8(blue / count)};
}

// Turns points about a centre, with the angle in radians. The angle is negated because y grows
// downwards: a positive one turns counterclockwise on the screen, and a quarter turn about (0, 0)
// takes (1, 0) to (0, -1).
class Rotation {
public:
    Rotation(double angle, const qzPoint& centre)
        : m_cos(std::cos(-angle)), m_sin(std::sin(-angle)), m_centre(centre.x, centre.y) {}

    qzRealPoint Forward(double x, double y) const { return Turn(x, y, m_sin); }
    // The opposite sine with the same cosine undoes Forward().
    qzRealPoint Backward(double x, double y) const { return Turn(x, y, -m_sin); }

    /// What the turned corners span, both ends included. Empty when that is out of range.
    qzRect GetBounds(int width, int height) const {
        const qzRealPoint a = Forward(0, 0), b = Forward(0, height);
        const qzRealPoint c = Forward(width, 0), d = Forward(width, height);
        const double left = std::floor(std::min({a.x, b.x, c.x, d.x}));
        const double top = std::floor(std::min({a.y, b.y, c.y, d.y}));
        // The 1 counts both ends: at angle 0, a 4 by 2 image spans 0 to 4 and 0 to 2, which gives
        // 5 by 3.
        const double across = std::ceil(std::max({a.x, b.x, c.x, d.x})) - left + 1;
        const double down = std::ceil(std::max({a.y, b.y, c.y, d.y})) - top + 1;
        // Keeps the conversions below, and later sums of position and offset, within int. Written
        // as a negation so that NaN, for which each comparison is false, is turned away too.
        if (!(std::abs(left) + across < INT_MAX && std::abs(top) + down < INT_MAX))
            return {};
        return {int(left), int(top), int(across), int(down)};
    }

private:
    qzRealPoint Turn(double x, double y, double sine) const {
        const double dx = x - m_centre.x;
        const double dy = y - m_centre.y;
        return {m_centre.x + m_cos * dx - sine * dy, m_centre.y + m_cos * dy + sine * dx};
    }

    double m_cos;
    double m_sin;
    qzRealPoint m_centre;
};

// Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3. A plain cast would turn -0.7 into 0
// and pull points outside the image onto its edge.
int Round(double value) {
    return static_cast<int>(value > 0 ? value + 0.5 : value - 0.5);
}

Rgb SampleNearest(const Pixels& pixels, const qzRealPoint& point, Rgb blank) {
    const int x = Round(point.x);
    const int y = Round(point.y);
    return pixels.Contains(x, y) ? pixels.Row(y)[x] : blank;
}

// The pixel positions on either side of `position`; at the edges, the nearest one twice.
std::pair<int, int> GetNeighbours(double position, int length) {
    // For a length of 10, 3.4 gives 3 and 4, while 9.2 gives 9 twice. The position may lie less
    // than half a pixel outside, or the rounded index would leave the image; SampleInterpolated()
    // ensures this with its margin.
    if (position <= 0 || position >= length - 1)
        return {Round(position), Round(position)};
    const int below = static_cast<int>(position);
    return {below, below == position ? below : below + 1};
}

// Weights the surrounding pixels by the inverse square of their distance. Points a quarter of a
// pixel or more beyond the outer pixel centres are blank.
Rgb SampleInterpolated(const Pixels& pixels, const qzRealPoint& point, Rgb blank) {
    constexpr double kMargin = 0.25;
    constexpr double kSamePlace = 1e-10;
    if (point.x <= -kMargin || point.x >= pixels.width - 1 + kMargin || point.y <= -kMargin ||
        point.y >= pixels.height - 1 + kMargin)
        return blank;

    const auto [left, right] = GetNeighbours(point.x, pixels.width);
    const auto [top, bottom] = GetNeighbours(point.y, pixels.height);
    const qzPoint corners[] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};

    double red = 0, green = 0, blue = 0, total = 0;
    // Corners can coincide, for instance when the point lies exactly on a column. Repeats add to
    // the sums and to `total` alike, so the mean stays right.
    for (const qzPoint& corner : corners) {
        const Rgb pixel = pixels.Row(corner.y)[corner.x];
        const double dx = point.x - corner.x;
        const double dy = point.y - corner.y;
        const double squaredDistance = dx * dx + dy * dy;
        // The point is practically on this pixel, and the weight below would divide by almost
        // zero.
        if (squaredDistance < kSamePlace)
            return pixel;
        // A point on a row, a quarter of the way from red 100 to red 200, has squared distances
        // 0.0625 and 0.5625. The weights 16 and 1.78 make shares of 0.9 and 0.1, so the result is
        // 110.
        const double weight = 1 / squaredDistance;
        red += weight * pixel.red;
        green += weight * pixel.green;
        blue += weight * pixel.blue;
        total += weight;
    }
    // Without the allowance, rounding errors would speckle a flat area with the next darker shade.
    const auto mean = [total](double sum) { return qzUint8(sum / total + 1e-9); };
    return {mean(red), mean(green), mean(blue)};
}

} // namespace

qzImage qzImage::GetSubImage(const qzRect& rect) const {
    const Pixels from(*this);
    // A rectangle that sticks out is refused, not clipped. Subtracting the position avoids the
    // overflow that adding it to the size could cause.
    if (rect.x < 0 || rect.y < 0 || rect.width > from.width - rect.x ||
        rect.height > from.height - rect.y)
        return qzImage();

    const qzImage result = CreateWithMaskOf(*this, rect.width, rect.height);
    const Pixels to(result);
    for (int y = 0; y < to.height; ++y)
        std::copy_n(from.Row(rect.y + y) + rect.x, to.width, to.Row(y));
    return result;
}

void qzImage::Paste(const qzImage& image, int x, int y) {
    // Pasting an image into itself must not read the rows that it has already overwritten.
    const qzImage source = image.GetData() == GetData() ? image.Copy() : image;
    const Pixels from(source);
    const Pixels to(*this);

    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    // The sum is formed in 64 bits because a large `x` plus the width may not fit in an int.
    // Pasting 10 columns at x = -3 onto an image 5 wide covers columns 0 to 4, read from source
    // column 3 on.
    const qzInt64 right = std::min<qzInt64>(qzInt64{x} + from.width, to.width);
    const qzInt64 bottom = std::min<qzInt64>(qzInt64{y} + from.height, to.height);
    // Must come before the width becomes unsigned, where a negative difference would turn huge.
    // Rows need no such test, as the loop then doesn't run.
    if (left >= right)
        return;

    const size_t width = right - left;
    const std::optional<Rgb> mask = GetMaskColour(source);
    // With the same mask in both images, masked pixels are copied too and stay masked in the
    // target. With different masks they are skipped, and the target shows through.
    const bool copiesAll = !mask || mask == GetMaskColour(*this);
    for (int row = top; row < bottom; ++row) {
        const Rgb* in = from.Row(row - y) + (left - x);
        Rgb* out = to.Row(row) + left;
        if (copiesAll) {
            std::copy_n(in, width, out);
            continue;
        }
        for (size_t i = 0; i < width; ++i) {
            if (in[i] != *mask)
                out[i] = in[i];
        }
    }
}

qzImage qzImage::Scale(int width, int height) const {
    const Pixels from(*this);
    // Also protects the remainders below from a division by zero.
    if (!Ok() || width <= 0 || height <= 0)
        return qzImage();
    // Whole factors, such as 100 to 50, are averaged in blocks. Other sizes take the nearest pixel
    // at or before each scaled position.
    if (from.width % width == 0 && from.height % height == 0)
        return ShrinkBy(from.width / width, from.height / height);

    qzImage result = CreateWithMaskOf(*this, width, height);
    const Pixels to(result);
    // The source column for each target column, worked out once for all rows. Going from 4 to 6
    // columns gives 0, 0, 1, 2, 2, 3.
    std::vector<int> columns(to.width);
    for (int x = 0; x < to.width; ++x)
        columns[x] = ScaleCoordinate(x, from.width, width);
    for (int y = 0; y < to.height; ++y) {
        const Rgb* row = from.Row(ScaleCoordinate(y, from.height, height));
        std::transform(columns.begin(), columns.end(), to.Row(y), [row](int x) { return row[x]; });
    }
    ScaleOption(*this, result, qzIMAGE_OPTION_HOTSPOT_X, width, from.width);
    ScaleOption(*this, result, qzIMAGE_OPTION_HOTSPOT_Y, height, from.height);
    return result;
}

qzImage qzImage::ShrinkBy(int xFactor, int yFactor) const {
    if (xFactor == 1 && yFactor == 1)
        return Copy();
    if (xFactor <= 0 || yFactor <= 0)
        return qzImage();

    const Pixels from(*this);
    // The division drops what doesn't fill a block: 10 columns shrunk by 3 give 3, and the last
    // source column is unused.
    qzImage result = CreateWithMaskOf(*this, from.width / xFactor, from.height / yFactor);
    const Pixels to(result);
    const std::optional<Rgb> mask = GetMaskColour(*this);
    for (int y = 0; y < to.height; ++y) {
        for (int x = 0; x < to.width; ++x)
            to.Row(y)[x] = AverageBlock(from, {x * xFactor, y * yFactor, xFactor, yFactor}, mask);
    }
    ScaleOption(*this, result, qzIMAGE_OPTION_HOTSPOT_X, 1, xFactor);
    ScaleOption(*this, result, qzIMAGE_OPTION_HOTSPOT_Y, 1, yFactor);
    return result;
}

qzImage qzImage::Rotate(double angle, const qzPoint& centre, bool interpolating,
                        qzPoint* offsetAfterRotation) const {
    if (!Ok())
        return qzImage();

    const Pixels from(*this);
    const Rotation rotation(angle, centre);
    const qzRect bounds = rotation.GetBounds(from.width, from.height);
    // Where the top left corner of the result lies in the coordinates of the source, so that the
    // caller can place it.
    if (offsetAfterRotation)
        *offsetAfterRotation = bounds.GetPosition();

    const qzImage result = CreateWithMaskOf(*this, bounds.width, bounds.height);
    const Pixels to(result);
    const Rgb blank = GetMaskColour(*this).value_or(kBlack);
    const auto sample = interpolating ? SampleInterpolated : SampleNearest;
    Rgb* out = to.begin();
    for (int y = 0; y < to.height; ++y) {
        // Goes from each target pixel back to the source. Turning source pixels forward instead
        // would leave holes between the rounded positions.
        for (int x = 0; x < to.width; ++x)
            *out++ = sample(from, rotation.Backward(bounds.x + x, bounds.y + y), blank);
    }
    return result;
}

// Width and height change places. Clockwise, the bottom left pixel moves to the top left;
// counterclockwise, the top right one does.
qzImage qzImage::Rotate90(bool clockwise) const {
    const Pixels from(*this);
    const qzImage result = CreateWithMaskOf(*this, from.height, from.width);
    const Pixels to(result);
    for (int y = 0; y < to.height; ++y) {
        for (int x = 0; x < to.width; ++x) {
            to.Row(y)[x] =
                clockwise ? from.Row(from.height - 1 - x)[y] : from.Row(x)[from.width - 1 - y];
        }
    }
    return result;
}

// Horizontally, each row is reversed; otherwise the rows keep their content and change their
// order.
qzImage qzImage::Mirror(bool horizontally) const {
    const Pixels from(*this);
    const qzImage result = CreateWithMaskOf(*this, from.width, from.height);
    const Pixels to(result);
    for (int y = 0; y < to.height; ++y) {
        if (horizontally)
            std::reverse_copy(from.Row(y), from.Row(y) + from.width, to.Row(y));
        else
            std::copy_n(from.Row(from.height - 1 - y), from.width, to.Row(y));
    }
    return result;
}

qzImage qzImage::ConvertToMono(unsigned char red, unsigned char green, unsigned char blue) const {
    qzImage result;
    if (!result.Create(GetWidth(), GetHeight()))
        return result;

    const auto toMono = [chosen = Rgb{red, green, blue}](Rgb colour) {
        return colour == chosen ? kWhite : kBlack;
    };
    const Pixels from(*this);
    std::transform(from.begin(), from.end(), Pixels(result).begin(), toMono);
    // The mask passes through the same mapping as the pixels, so those that were masked still
    // match it. The old colour may not occur in the result at all.
    if (const std::optional<Rgb> mask = GetMaskColour(*this))
        qz::SetMaskColour(result, toMono(*mask));
    return result;
}
