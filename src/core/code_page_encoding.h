// The encodings that the Windows code pages stand for.
#pragma once

#include <qz/core/font_encoding.h>

namespace qz {

/// The encoding of a Windows code page, or qzFONTENCODING_SYSTEM where there is none.
inline qzFontEncoding EncodingOfCodePage(unsigned long page) {
    // The encodings of the pages from 1250 to 1257 stand in the same order.
    constexpr unsigned long kFirstWindowsPage = 1250;
    constexpr unsigned long kLastWindowsPage = 1257;
    if (page >= kFirstWindowsPage && page <= kLastWindowsPage)
        return static_cast<qzFontEncoding>(qzFONTENCODING_CP1250 + (page - kFirstWindowsPage));
    switch (page) {
    case 874: return qzFONTENCODING_CP874;
    case 932: return qzFONTENCODING_CP932;
    case 936: return qzFONTENCODING_CP936;
    case 949: return qzFONTENCODING_CP949;
    case 950: return qzFONTENCODING_CP950;
    default: return qzFONTENCODING_SYSTEM;
    }
}

} // namespace qz
