/*
 * Turns the text of tag parameters into widths and alignment values, and returns nothing for text
 * that it cannot read.
 */
#include "html/lengths.h"

#include <qz/html/tag.h>

#include <cstdlib>
#include "core/text_case.h"

namespace qz {

std::optional<HtmlWidth> ReadWidth(const qzHtmlTag& tag, double pixelScale) {
    const qzString text = tag.GetParam("WIDTH");
    char* end = nullptr;
    // Base 0 takes "0x10" as 16 and "010" as 8. Text after the number is passed over except for a
    // last '%': at a scale of 1.5, "100px" gives 150 pixels and "50%" gives 50 percent.
    const int number = std::strtol(text.c_str(), &end, 0);
    if (end == text.c_str())
        return std::nullopt;
    if (text.Last() == '%')
        return HtmlWidth{ScaleLength(number, 1.0), qzHTML_UNITS_PERCENT};
    return HtmlWidth{ScaleLength(number, pixelScale), qzHTML_UNITS_PIXELS};
}

std::optional<int> ReadHorizontalAlignment(const qzString& text) {
    if (qz::EqualAsciiNoCase(text.View(), "LEFT"))
        return qzHTML_ALIGN_LEFT;
    if (qz::EqualAsciiNoCase(text.View(), "CENTER"))
        return qzHTML_ALIGN_CENTER;
    if (qz::EqualAsciiNoCase(text.View(), "RIGHT"))
        return qzHTML_ALIGN_RIGHT;
    if (qz::EqualAsciiNoCase(text.View(), "JUSTIFY"))
        return qzHTML_ALIGN_JUSTIFY;
    return std::nullopt;
}

} // namespace qz
