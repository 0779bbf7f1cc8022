// The bridge from character sets to the font mapper, which knows their names.
#include "core/charset_font_mapper.h"

#include <qz/core/code_page.h>
#include <qz/graphics/font_mapper.h>
#include <qz/win32.h>

qzFontEncoding qz::EncodingOfCharset(const char* name, bool interactive) {
    return qzFontMapper::Get()->CharsetToEncoding(name, interactive);
}

long qzEncodingToCodepage(qzFontEncoding encoding) {
    qzNativeEncodingInfo native;
    if (!qzGetNativeFontEncoding(encoding, &native))
        return qzNOT_FOUND;
    // With TCI_SRCCHARSET the pointer argument is the character set itself.
    auto* const source = reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(native.charset));
    CHARSETINFO info;
    return ::TranslateCharsetInfo(source, &info, TCI_SRCCHARSET) ? static_cast<long>(info.ciACP)
                                                                 : qzNOT_FOUND;
}

long qzCharsetToCodepage(const char* name) {
    const qzFontEncoding encoding =
        name ? qz::EncodingOfCharset(name, false) : qzFONTENCODING_SYSTEM;
    return encoding == qzFONTENCODING_SYSTEM ? qzNOT_FOUND : qzEncodingToCodepage(encoding);
}
