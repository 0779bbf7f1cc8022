/*
 * Keeps a font's attributes in a shared record that holds a description, a family and a Windows
 * handle. Creating a font and changing one both end in Adopt(), which installs a new record and
 * asks Windows for the handle. The getters only read the record and return neutral values when
 * there is none. A handle can be freed and made again from the description, so Ok() tells of the
 * record and GetHFONT() of the handle.
 */
#include <qz/graphics/font.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/stock.h>

#include "core/handles.h"
#include "graphics/font_description.h"

#include <memory>

/// The description is the authority for every attribute but the family, which Windows knows only
/// roughly.
class qzFontRefData : public qzGDIRefData {
public:
    // With a handle given, RealizeResource() finds it and does not ask Windows for another.
    qzFontRefData(const qzNativeFontInfo& info, qzFontFamily family, HFONT handle = nullptr)
        : m_info(info), m_family(family), m_handle(handle) {}

    // Success does not mean that the face is installed: Windows picks the nearest match only when
    // the font is selected into a device context.
    bool Alloc() {
        LOGFONTA logFont;
        m_info.CopyTo(&logFont);
        m_handle.Reset(::CreateFontIndirectA(&logFont));
        return m_handle != nullptr;
    }

    void Free() { m_handle.Reset(); }

    qzNativeFontInfo m_info;
    qzFontFamily m_family;
    qz::UniqueFont m_handle;
};

namespace {

// The size given to Create() when a setter is called on a font that has no record yet.
constexpr int kNormalSize = -1;

} // namespace

QZ_DYNAMIC_CLASS(qzFont, qzGDIObject)

qzFont qzNullFont;

qzFontEncoding qzFontBase::ms_encodingDefault = qzFONTENCODING_SYSTEM;

// qzFONTENCODING_DEFAULT is refused because it stands for this very value and would then refer to
// itself.
void qzFontBase::SetDefaultEncoding(qzFontEncoding encoding) {
    if (encoding != qzFONTENCODING_DEFAULT)
        ms_encodingDefault = encoding;
}

// The caller owns the new font. It is returned even when Windows made no handle for it.
qzFont* qzFontBase::New(int pointSize, int family, int style, int weight, bool underlined,
                        const qzString& face, qzFontEncoding encoding) {
    return new qzFont(pointSize, family, style, weight, underlined, face, encoding);
}

qzFont* qzFontBase::New(const qzNativeFontInfo& info) {
    return new qzFont(info);
}

// A description that can't be parsed leaves the font without a record, and the normal font takes
// its place. When that does not exist either, the caller gets a font that is not Ok().
qzFont* qzFontBase::New(const qzString& nativeDescription) {
    auto* font = new qzFont(nativeDescription);
    if (!font->Ok() && qzNORMAL_FONT)
        *font = *qzNORMAL_FONT;
    return font;
}

// Null means that there is no native description, and the functions that turn it into text then
// return an empty string. An override hands over a new object, which the caller must delete.
qzNativeFontInfo* qzFontBase::GetNativeFontInfo() const {
    return nullptr;
}

void qzFontBase::SetNativeFontInfo(const qzNativeFontInfo& /*info*/) {}

// Goes by the family alone. qzFont asks this only when the pitch in its description is left open.
bool qzFontBase::IsFixedWidth() const {
    return GetFamily() == qzTELETYPE;
}

void qzFontBase::SetNoAntiAliasing(bool /*no*/) {}

bool qzFontBase::GetNoAntiAliasing() const {
    return false;
}

qzString qzFontBase::GetNativeFontInfoDesc() const {
    const std::unique_ptr<qzNativeFontInfo> info(GetNativeFontInfo());
    return info ? info->ToString() : qzString();
}

qzString qzFontBase::GetNativeFontInfoUserDesc() const {
    const std::unique_ptr<qzNativeFontInfo> info(GetNativeFontInfo());
    return info ? info->ToUserString() : qzString();
}

// A text that can't be parsed leaves the font as it was.
void qzFontBase::SetNativeFontInfo(const qzString& description) {
    qzNativeFontInfo info;
    if (info.FromString(description))
        SetNativeFontInfo(info);
}

void qzFontBase::SetNativeFontInfoUserDesc(const qzString& description) {
    qzNativeFontInfo info;
    if (!description.IsEmpty() && info.FromUserString(description))
        SetNativeFontInfo(info);
}

qzString qzFontBase::GetFamilyString() const {
    switch (GetFamily()) {
    case qzDECORATIVE: return "qzDECORATIVE";
    case qzROMAN: return "qzROMAN";
    case qzSCRIPT: return "qzSCRIPT";
    case qzSWISS: return "qzSWISS";
    case qzMODERN: return "qzMODERN";
    case qzTELETYPE: return "qzTELETYPE";
    default: return "qzDEFAULT";
    }
}

qzString qzFontBase::GetStyleString() const {
    switch (GetStyle()) {
    case qzNORMAL: return "qzNORMAL";
    case qzITALIC: return "qzITALIC";
    case qzSLANT: return "qzSLANT";
    default: return "qzDEFAULT";
    }
}

// Style and weight share the constant qzNORMAL, so its name alone does not tell which of the two
// is meant.
qzString qzFontBase::GetWeightString() const {
    switch (GetWeight()) {
    case qzNORMAL: return "qzNORMAL";
    case qzLIGHT: return "qzLIGHT";
    case qzBOLD: return "qzBOLD";
    default: return "qzDEFAULT";
    }
}

// Two fonts without a record share a null pointer and are equal; one without a record never equals
// one that has it. The handles are not compared.
bool qzFontBase::operator==(const qzFontBase& other) const {
    if (GetRefData() == other.GetRefData())
        return true;
    return Ok() && other.Ok() && GetPointSize() == other.GetPointSize() &&
           GetFamily() == other.GetFamily() && GetStyle() == other.GetStyle() &&
           GetWeight() == other.GetWeight() && GetUnderlined() == other.GetUnderlined() &&
           GetFaceName() == other.GetFaceName() && GetEncoding() == other.GetEncoding();
}

// The result of Create() is dropped here. When Windows made no handle, the font is still Ok(), and
// IsFree() returns true.
qzFont::qzFont(int pointSize, int family, int style, int weight, bool underlined,
               const qzString& face, qzFontEncoding encoding) {
    Create(pointSize, family, style, weight, underlined, face, encoding);
}

qzFont::qzFont(const qzNativeFontInfo& info) {
    Create(info);
}

qzFont::qzFont(const qzString& nativeDescription) {
    // The qualified name reaches the overload for text, although qzFont declares a
    // SetNativeFontInfo() of its own. That overload then hands the parsed description to the one
    // that creates the font.
    qzFontBase::SetNativeFontInfo(nativeDescription);
}

// Null before the first Create(), so callers check Ok() first.
qzFontRefData* qzFont::GetFontData() const {
    return static_cast<qzFontRefData*>(GetRefData());
}

// The font keeps its description when Windows makes no handle for it (out of GDI objects, say),
// so that it can be realised later; the caller is told.
bool qzFont::Adopt(qzFontRefData* data) {
    // This may destroy the old record, so whatever `data` takes from it must be copied before the
    // call. Other fonts that share the old record keep it.
    UnRef();
    SetRefData(data);
    if (RealizeResource())
        return true;
    qzLogError(qzTranslate("Can't create the font '%s' of %d points."), GetFaceName().c_str(),
               GetPointSize());
    return false;
}

bool qzFont::Create(int pointSize, int family, int style, int weight, bool underlined,
                    const qzString& face, qzFontEncoding encoding) {
    return Adopt(new qzFontRefData(
        qz::DescribeFont(pointSize, family, style, weight, underlined, face, encoding), family));
}

// The family is not read from `info`: the font reports qzSWISS until SetFamily() is called.
bool qzFont::Create(const qzNativeFontInfo& info, QZHFONT handle) {
    return Adopt(new qzFontRefData(info, qzSWISS, handle));
}

// Does nothing when there is a handle already, so it may be called repeatedly. Without a record it
// returns false.
bool qzFont::RealizeResource() {
    return GetHFONT() || (Ok() && GetFontData()->Alloc());
}

// Only the handle goes. The record stays, and RealizeResource() can make the handle again, but
// every font that shares the record is without one until then.
bool qzFont::FreeResource(bool /*force*/) {
    if (!GetHFONT())
        return false;
    GetFontData()->Free();
    return true;
}

bool qzFont::IsFree() const {
    return Ok() && !GetHFONT();
}

// Never creates a handle, and the record keeps the one it returns.
QZHFONT qzFont::GetHFONT() const {
    return Ok() ? GetFontData()->m_handle.Get() : nullptr;
}

int qzFont::GetPointSize() const {
    return Ok() ? GetFontData()->m_info.GetPointSize() : 0;
}

qzFontFamily qzFont::GetFamily() const {
    return Ok() ? GetFontData()->m_family : 0;
}

qzFontStyle qzFont::GetStyle() const {
    return Ok() ? GetFontData()->m_info.GetStyle() : 0;
}

qzFontWeight qzFont::GetWeight() const {
    return Ok() ? GetFontData()->m_info.GetWeight() : 0;
}

bool qzFont::GetUnderlined() const {
    return Ok() && GetFontData()->m_info.GetUnderlined();
}

qzString qzFont::GetFaceName() const {
    return Ok() ? GetFontData()->m_info.GetFaceName() : qzString();
}

qzFontEncoding qzFont::GetEncoding() const {
    return Ok() ? GetFontData()->m_info.GetEncoding() : qzFONTENCODING_DEFAULT;
}

// A copy that the caller must delete; changing it does not affect the font.
qzNativeFontInfo* qzFont::GetNativeFontInfo() const {
    return Ok() ? new qzNativeFontInfo(GetFontData()->m_info) : nullptr;
}

bool qzFont::IsFixedWidth() const {
    // DEFAULT_PITCH is 0, which is also what a font without a record gets here, and leaves the
    // answer to the family. Otherwise FIXED_PITCH (1) gives true and VARIABLE_PITCH (2) gives
    // false.
    const int pitch = Ok() ? GetFontData()->m_info.lf.lfPitchAndFamily & qz::kPitchBits : 0;
    return pitch == DEFAULT_PITCH ? qzFontBase::IsFixedWidth() : pitch == FIXED_PITCH;
}

/// Records may be shared, so a change always makes a new one.
template <typename Setter, typename Value>
void qzFont::Change(Setter setter, const Value& value) {
    // Gives the font a record to copy from. It is replaced again at the end.
    if (!Ok())
        Create(kNormalSize, qzDEFAULT, qzNORMAL, qzNORMAL);
    qzNativeFontInfo info = GetFontData()->m_info;
    (info.*setter)(value);
    // GetFamily() is evaluated before Adopt() lets go of the old record.
    Adopt(new qzFontRefData(info, GetFamily()));
}

void qzFont::SetPointSize(int pointSize) {
    Change(&qzNativeFontInfo::SetPointSize, pointSize);
}

// The family is stored beside the description, so Change(), which sets only what the description
// holds, can't be used.
void qzFont::SetFamily(qzFontFamily family) {
    if (Ok())
        Adopt(new qzFontRefData(GetFontData()->m_info, family));
    else
        Create(kNormalSize, family, qzNORMAL, qzNORMAL);
}

void qzFont::SetStyle(qzFontStyle style) {
    Change(&qzNativeFontInfo::SetStyle, style);
}

void qzFont::SetWeight(qzFontWeight weight) {
    Change(&qzNativeFontInfo::SetWeight, weight);
}

void qzFont::SetFaceName(const qzString& face) {
    // Change() would first create a font without the face and then a second one with it; creating
    // it with the face at once asks Windows only once.
    if (Ok())
        Change(&qzNativeFontInfo::SetFaceName, face);
    else
        Create(kNormalSize, qzDEFAULT, qzNORMAL, qzNORMAL, false, face);
}

void qzFont::SetUnderlined(bool underlined) {
    Change(&qzNativeFontInfo::SetUnderlined, underlined);
}

void qzFont::SetEncoding(qzFontEncoding encoding) {
    Change(&qzNativeFontInfo::SetEncoding, encoding);
}

void qzFont::SetNativeFontInfo(const qzNativeFontInfo& info) {
    Create(info);
}

// Fills `logFont` in either case, from the default attributes if the font has no record. `font`
// itself must not be null.
void qzFillLogFont(QZLOGFONT* logFont, const qzFont* font) {
    const std::unique_ptr<qzNativeFontInfo> info(font->GetNativeFontInfo());
    if (info)
        info->CopyTo(logFont);
    else
        qz::DescribeFont(0, qzDEFAULT, qzNORMAL, qzNORMAL, false, {}, qzFONTENCODING_DEFAULT)
            .CopyTo(logFont);
}

qzFont qzCreateFontFromLogFont(const QZLOGFONT* logFont) {
    return qzFont(qzNativeFontInfo(*logFont));
}
