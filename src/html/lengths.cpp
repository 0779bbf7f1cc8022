#include "html/lengths.h"

#include <qz/html/tag.h>

#include <cstdlib>

namespace qz {

std::optional<HtmlWidth> ReadWidth(const qzHtmlTag& tag, double pixelScale) {
    const qzString text = tag.GetParam("WIDTH");
    char* end = nullptr;
    const int number = std::strtol(text.c_str(), &end, 0);
    if (end == text.c_str())
        return std::nullopt;
    if (text.Last() == '%')
        return HtmlWidth{ScaleLength(number, 1.0), qzHTML_UNITS_PERCENT};
    return HtmlWidth{ScaleLength(number, pixelScale), qzHTML_UNITS_PIXELS};
}

std::optional<int> ReadHorizontalAlignment(const qzString& text) {
    if (text.IsSameAs("LEFT", false))
        return qzHTML_ALIGN_LEFT;
    if (text.IsSameAs("CENTER", false))
        return qzHTML_ALIGN_CENTER;
    if (text.IsSameAs("RIGHT", false))
        return qzHTML_ALIGN_RIGHT;
    if (text.IsSameAs("JUSTIFY", false))
        return qzHTML_ALIGN_JUSTIFY;
    return std::nullopt;
}

} // namespace qz
