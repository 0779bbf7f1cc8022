#include "graphics/font_description.h"

#include <qz/core/tokenizer.h>
#include <qz/core/translate.h>
#include <qz/graphics/font_mapper.h>
#include <qz/graphics/stock.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"
#include "graphics/windowing_bridge.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

static_assert(sizeof(qzNativeFontInfo::LogFont) == sizeof(LOGFONTA));

namespace {

constexpr double kPointsPerInch = 72;
constexpr char kTextFormVersion[] = "0";

struct Family {
    qzFontFamily family;
    BYTE native;
    const char* defaultFace;
};

constexpr Family kFamilies[] = {
    {qzDECORATIVE, FF_DECORATIVE, "Old English Text MT"},
    {qzROMAN, FF_ROMAN, "Times New Roman"},
    {qzSCRIPT, FF_SCRIPT, "Script"},
    {qzSWISS, FF_SWISS, "Arial"},
    {qzMODERN, FF_MODERN, "Courier New"},
    {qzTELETYPE, FF_MODERN, "Courier New"},
};
constexpr Family kDefaultFamily = {qzDEFAULT, FF_SWISS, "MS Sans Serif"};

const Family& FindFamily(qzFontFamily family) {
    for (const Family& row : kFamilies)
        if (row.family == family)
            return row;
    return kDefaultFamily;
}

int ScreenPixelsPerInch() {
    return ::GetDeviceCaps(qz::ScreenDC(), LOGPIXELSY);
}

template <typename Field>
bool ReadFields(qzStringTokenizer& tokens, std::initializer_list<Field*> fields) {
    for (Field* field : fields) {
        long number = 0;
        if (!tokens.GetNextToken().ToLong(&number))
            return false;
        *field = static_cast<Field>(number);
    }
    return true;
}

bool IsKeyword(const qzString& word, const char* keyword) {
    return word == keyword || word.CmpNoCase(qzTranslate(keyword)) == 0;
}

bool IsNumber(const qzString& word) {
    return !word.IsEmpty() && std::strspn(word.c_str(), "0123456789") == word.Length();
}

bool ApplyCharset(qzNativeFontInfo& info, const qzString& word) {
    const qzFontEncoding encoding = qzFontMapper::Get()->CharsetToEncoding(word, false);
    if (encoding == qzFONTENCODING_SYSTEM || encoding == qzFONTENCODING_DEFAULT)
        return false;
    info.SetEncoding(encoding);
    return true;
}

/// False for a word that can only be part of the face name.
bool ApplyWord(qzNativeFontInfo& info, const qzString& word) {
    if (IsKeyword(word, "underlined"))
        info.SetUnderlined(true);
    else if (IsKeyword(word, "light"))
        info.SetWeight(qzLIGHT);
    else if (IsKeyword(word, "bold"))
        info.SetWeight(qzBOLD);
    else if (IsKeyword(word, "italic"))
        info.SetStyle(qzITALIC);
    else if (IsNumber(word))
        info.SetPointSize(std::strtol(word.c_str(), nullptr, 10));
    else
        return ApplyCharset(info, word);
    return true;
}

} // namespace

int qz::GetNormalPointSize() {
    return qzNORMAL_FONT ? qzNORMAL_FONT->GetPointSize() : GetDefaultGuiFont().GetPointSize();
}

qzNativeFontInfo qz::DescribeFont(int pointSize, int family, int style, int weight, bool underlined,
                                  const qzString& face, qzFontEncoding encoding) {
    qzNativeFontInfo info;
    info.SetStyle(style);
    info.SetWeight(weight);
    info.SetUnderlined(underlined);
    info.SetPointSize(pointSize == qzDEFAULT || pointSize == -1 ? GetNormalPointSize() : pointSize);
    info.SetFaceName(face);
    info.SetFamily(family);
    info.SetEncoding(encoding);
    return info;
}

LOGFONTA qz::DescribeFace(const qzString& face, int charset) {
    qzNativeFontInfo info;
    info.SetFaceName(face);
    info.lf.lfCharSet = static_cast<BYTE>(charset);
    LOGFONTA logFont;
    info.CopyTo(&logFont);
    return logFont;
}

qzNativeFontInfo::qzNativeFontInfo(const QZLOGFONT& logFont) {
    std::memcpy(&lf, &logFont, sizeof lf);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
}

void qzNativeFontInfo::CopyTo(QZLOGFONT* logFont) const {
    std::memcpy(logFont, &lf, sizeof lf);
}

int qzNativeFontInfo::GetPointSize() const {
    return qz::Truncate(std::fabs(lf.lfHeight) * kPointsPerInch / ScreenPixelsPerInch() + 0.5);
}

void qzNativeFontInfo::SetPointSize(int points) {
    const double pixels = static_cast<double>(points) * ScreenPixelsPerInch() / kPointsPerInch;
    lf.lfHeight = qz::Truncate(-(pixels + 0.5));
}

qzFontFamily qzNativeFontInfo::GetFamily() const {
    for (const Family& row : kFamilies)
        if (row.native == (lf.lfPitchAndFamily & ~qz::kPitchBits))
            return row.family;
    return qzSWISS;
}

void qzNativeFontInfo::SetFamily(qzFontFamily family) {
    const Family& row = FindFamily(family);
    lf.lfPitchAndFamily = row.native;
    if (!lf.lfFaceName[0])
        SetFaceName(row.defaultFace);
}

qzFontStyle qzNativeFontInfo::GetStyle() const {
    return lf.lfItalic ? qzITALIC : qzNORMAL;
}

void qzNativeFontInfo::SetStyle(qzFontStyle style) {
    lf.lfItalic = style == qzITALIC || style == qzSLANT;
}

qzFontWeight qzNativeFontInfo::GetWeight() const {
    // Windows draws a font that leaves the weight open at the normal one.
    if (lf.lfWeight == FW_DONTCARE)
        return qzNORMAL;
    if (lf.lfWeight <= FW_LIGHT)
        return qzLIGHT;
    return lf.lfWeight < FW_SEMIBOLD ? qzNORMAL : qzBOLD;
}

void qzNativeFontInfo::SetWeight(qzFontWeight weight) {
    switch (weight) {
    case qzLIGHT: lf.lfWeight = FW_LIGHT; break;
    case qzBOLD: lf.lfWeight = FW_BOLD; break;
    default: lf.lfWeight = FW_NORMAL; break;
    }
}

qzString qzNativeFontInfo::GetFaceName() const {
    return qzString(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
}

void qzNativeFontInfo::SetFaceName(const qzString& face) {
    std::memset(lf.lfFaceName, 0, LF_FACESIZE);
    std::memcpy(lf.lfFaceName, face.c_str(), strnlen(face.c_str(), LF_FACESIZE - 1));
}

qzFontEncoding qzNativeFontInfo::GetEncoding() const {
    return qzGetFontEncFromCharSet(lf.lfCharSet);
}

void qzNativeFontInfo::SetEncoding(qzFontEncoding encoding) {
    qzNativeEncodingInfo native;
    if (!qzGetNativeFontEncoding(encoding, &native) &&
        !qzFontMapper::Get()->GetAltForEncoding(encoding, &native)) {
        lf.lfCharSet = DEFAULT_CHARSET;
        return;
    }
    lf.lfCharSet = static_cast<BYTE>(native.charset);
    if (!native.facename.IsEmpty())
        SetFaceName(native.facename);
}

qzString qzNativeFontInfo::ToString() const {
    return qzString::Format("%s;%ld;%ld;%ld;%ld;%ld;%d;%d;%d;%d;%d;%d;%d;%d;%s", kTextFormVersion,
                            lf.lfHeight, lf.lfWidth, lf.lfEscapement, lf.lfOrientation, lf.lfWeight,
                            lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet,
                            lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,
                            lf.lfPitchAndFamily, GetFaceName().c_str());
}

bool qzNativeFontInfo::FromString(const qzString& text) {
    qzStringTokenizer tokens(text, ";");
    if (tokens.GetNextToken() != kTextFormVersion ||
        !ReadFields(tokens, {&lf.lfHeight, &lf.lfWidth, &lf.lfEscapement, &lf.lfOrientation,
                             &lf.lfWeight}) ||
        !ReadFields(tokens,
                    {&lf.lfItalic, &lf.lfUnderline, &lf.lfStrikeOut, &lf.lfCharSet,
                     &lf.lfOutPrecision, &lf.lfClipPrecision, &lf.lfQuality, &lf.lfPitchAndFamily}))
        return false;
    const qzString face = tokens.GetNextToken();
    if (face.c_str()[0] == '\0')
        return false;
    SetFaceName(face);
    return true;
}

qzString qzNativeFontInfo::ToUserString() const {
    qzString text;
    if (GetUnderlined())
        text += qzTranslate("underlined ");
    if (GetWeight() == qzLIGHT)
        text += qzTranslate("light ");
    if (GetWeight() == qzBOLD)
        text += qzTranslate("bold ");
    if (GetStyle() == qzITALIC)
        text += qzTranslate("italic");
    if (lf.lfFaceName[0])
        text += " " + GetFaceName();
    if (const int points = GetPointSize(); points != qz::GetNormalPointSize())
        text += qzString::Format(" %d", points);
    if (GetEncoding() != qzFONTENCODING_SYSTEM)
        text += " " + qzFontMapper::GetEncodingName(GetEncoding());
    return text;
}

bool qzNativeFontInfo::FromUserString(const qzString& text) {
    Init();
    qzString face;
    const auto endFace = [&] {
        if (!face.IsEmpty())
            SetFaceName(face);
        face.Clear();
    };
    for (qzStringTokenizer tokens(text, ";, ", qzTOKEN_STRTOK); tokens.HasMoreTokens();) {
        const qzString word = tokens.GetNextToken().Trim(true).Trim(false).Lower();
        if (ApplyWord(*this, word))
            endFace();
        else
            face += face.IsEmpty() ? word : " " + word;
    }
    endFace();
    return true;
}
