/*
 * Tests the text forms from which fonts and native encodings are restored. The exact form must
 * survive being read back, while the freer description and the encoding form only have to be
 * handled without a crash.
 */
#include <qz/graphics/font.h>
#include <qz/graphics/font_mapper.h>

#include "support/fuzz.h"

#include <cstdlib>

namespace {

using qz::fuzz::Seeds;

// Passes the length, so that zero bytes inside the input are kept.
qzString TextOf(const std::string& input) {
    return qzString(input.data(), input.size());
}

Seeds ExactForms() {
    // The second seed holds the least 32-bit integer, which has no positive counterpart, and a
    // face name of 32 characters, one more than a LOGFONT can hold beside its final zero.
    return {"0;-13;0;0;0;400;0;0;0;0;0;0;0;32;Arial",
            "0;-2147483648;7;450;451;600;1;1;1;238;3;2;4;49;A face name that is far too long"};
}

Seeds Descriptions() {
    return {"underlined bold italic Times New Roman 12 windows-1251",
            "light, \"iso-8859-2\"; 99999999999 ../a/b cp-932"};
}

Seeds EncodingForms() {
    return {"31;Arial;204", "1;"};
}

} // namespace

QZ_FUZZ_TARGET(FontExactForm, ExactForms) {
    const qzFont font(TextOf(input));
    font.GetNativeFontInfoUserDesc();
    // The input itself may be untidy, so it is not compared. What the font writes, however, must
    // read back to the same text.
    const qzString stored = font.GetNativeFontInfoDesc();
    if (qzFont(stored).GetNativeFontInfoDesc() != stored)
        std::abort();
}

QZ_FUZZ_TARGET(FontDescription, Descriptions) {
    // Would otherwise ask for a font whenever the description names an encoding that has none.
    static struct : qzFontMapper {
        bool GetAltForEncoding(qzFontEncoding encoding, qzNativeEncodingInfo* info,
                               const qzString& face, bool /*interactive*/) override {
            return qzFontMapper::GetAltForEncoding(encoding, info, face, false);
        }
    } silent;
    // Put back at the end, so that other code finds the usual mapper again. The silent one is
    // static and outlives each run.
    qzFontMapper* usual = qzFontMapper::Set(&silent);
    qzFont font;
    font.SetNativeFontInfoUserDesc(TextOf(input));
    font.GetNativeFontInfoUserDesc();
    qzFontMapper::Set(usual);
}

QZ_FUZZ_TARGET(NativeEncodingForm, EncodingForms) {
    qzNativeEncodingInfo info;
    if (info.FromString(TextOf(input)))
        qzCheckNativeEncoding(info);
}
