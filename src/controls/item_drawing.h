#pragma once

#include "controls/common_controls.h"

#include <qz/controls/item_attributes.h>

namespace qz {

/// Answers the CDDS_ITEMPREPAINT of a list or tree with the look of `attributes`. The two colours
/// are for what those leave open.
template <typename CustomDraw>
LRESULT ApplyItemAttributes(CustomDraw& draw, const qzItemAttributes& attributes,
                            const qzColour& text, const qzColour& background) {
    draw.clrText = (attributes.HasTextColour() ? attributes.GetTextColour() : text).GetRGB();
    draw.clrTextBk =
        (attributes.HasBackgroundColour() ? attributes.GetBackgroundColour() : background).GetRGB();
    if (!attributes.HasFont())
        return CDRF_DODEFAULT;

    ::SelectObject(draw.nmcd.hdc, attributes.GetFont().GetResourceHandle());
    return CDRF_NEWFONT;
}

} // namespace qz
