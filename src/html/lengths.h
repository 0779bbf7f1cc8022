// The numbers of a page come from outside. These functions keep them, and all that is computed
// from them, in a range where a few can be added without overflow.
#pragma once

#include <qz/html/cell.h>

#include <algorithm>
#include <optional>

namespace qz {

/// The largest position or size of a cell, and the largest coordinate that GDI takes.
constexpr int kMaxHtmlExtent = (1 << 27) - 1;
/// The largest number of pixels or percent that a tag may ask for.
constexpr int kMaxHtmlLength = 32767;

constexpr int kWholePercent = 100;

inline int ClampExtent(qzInt64 value) {
    return static_cast<int>(std::clamp<qzInt64>(value, -kMaxHtmlExtent, kMaxHtmlExtent));
}

inline int AddExtents(int a, int b) {
    return ClampExtent(qzInt64{a} + b);
}

inline int PercentOf(int whole, qzInt64 percent) {
    return ClampExtent(whole * percent / kWholePercent);
}

/// Turns pixels of the page into those of the device, truncating toward zero.
inline int ScaleLength(int length, double scale) {
    const double scaled = std::clamp(length, -kMaxHtmlLength, kMaxHtmlLength) * scale;
    return static_cast<int>(std::clamp<double>(scaled, -kMaxHtmlExtent, kMaxHtmlExtent));
}

struct HtmlWidth {
    int value;
    int units;
};

/// The tag's WIDTH, in percent or device pixels; nothing if it does not begin with a number.
std::optional<HtmlWidth> ReadWidth(const qzHtmlTag& tag, double pixelScale);

/// The qzHTML_ALIGN_ value of "LEFT", "CENTER", "RIGHT" or "JUSTIFY", in any case.
std::optional<int> ReadHorizontalAlignment(const qzString& text);

} // namespace qz
