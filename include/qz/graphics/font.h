/// \file
/// Fonts, and their description in Windows' terms.
#pragma once

#include <qz/core/font_encoding.h>
#include <qz/core/string.h>
#include <qz/graphics/gdi_object.h>

class qzFont;
class qzFontRefData;
using QZLOGFONT = struct tagLOGFONTA;

using qzFontFamily = int;
/// As a point size, it stands for the size of qzNORMAL_FONT, as -1 does.
constexpr qzFontFamily qzDEFAULT = 70;
constexpr qzFontFamily qzDECORATIVE = 71;
constexpr qzFontFamily qzROMAN = 72;
constexpr qzFontFamily qzSCRIPT = 73;
constexpr qzFontFamily qzSWISS = 74;
constexpr qzFontFamily qzMODERN = 75;
constexpr qzFontFamily qzTELETYPE = 76;

/// Both a style and a weight.
constexpr int qzNORMAL = 90;

using qzFontWeight = int;
constexpr qzFontWeight qzLIGHT = 91;
constexpr qzFontWeight qzBOLD = 92;

using qzFontStyle = int;
constexpr qzFontStyle qzITALIC = 93;
constexpr qzFontStyle qzSLANT = 94;

/// A Windows LOGFONT, with the library's view of its fields and two text forms.
struct QZ_API qzNativeFontInfo {
    /// LOGFONTA field for field, so that this header can do without <windows.h>.
    struct LogFont {
        long lfHeight, lfWidth, lfEscapement, lfOrientation, lfWeight;
        qzUint8 lfItalic, lfUnderline, lfStrikeOut, lfCharSet;
        qzUint8 lfOutPrecision, lfClipPrecision, lfQuality, lfPitchAndFamily;
        char lfFaceName[32];
    };
    LogFont lf = {};

    qzNativeFontInfo() = default;
    explicit qzNativeFontInfo(const QZLOGFONT& logFont);
    void CopyTo(QZLOGFONT* logFont) const;

    /// Sets every field to zero.
    void Init() { lf = {}; }

    int GetPointSize() const;
    qzFontFamily GetFamily() const;
    qzFontStyle GetStyle() const;
    qzFontWeight GetWeight() const;
    bool GetUnderlined() const { return lf.lfUnderline != 0; }
    qzString GetFaceName() const;
    qzFontEncoding GetEncoding() const;

    void SetPointSize(int points);
    /// Also stores the family's usual face when there is no face yet.
    void SetFamily(qzFontFamily family);
    void SetStyle(qzFontStyle style);
    void SetWeight(qzFontWeight weight);
    void SetUnderlined(bool underlined) { lf.lfUnderline = underlined; }
    /// Cut to 31 characters.
    void SetFaceName(const qzString& face);
    /// Turns to the font mapper for an encoding that has no Windows character set.
    void SetEncoding(qzFontEncoding encoding);

    /// The exact form, for storing: "0;-13;0;0;0;400;0;0;0;0;0;0;0;32;Arial".
    qzString ToString() const;
    /// When the text is refused, the fields before the fault have been stored.
    bool FromString(const qzString& text);

    /// The form for people, translated: "bold italic Arial 12".
    qzString ToUserString() const;
    /// Takes words that it does not know for the face name, and so never fails.
    bool FromUserString(const qzString& text);
};

/// What a font offers, whatever draws it.
class QZ_API qzFontBase : public qzGDIObject {
public:
    /// The caller owns the new font.
    static qzFont* New(int pointSize, int family, int style, int weight, bool underlined = false,
                       const qzString& face = qzString(),
                       qzFontEncoding encoding = qzFONTENCODING_DEFAULT);
    static qzFont* New(const qzNativeFontInfo& info);
    /// A copy of qzNORMAL_FONT when the description does not parse.
    static qzFont* New(const qzString& nativeDescription);

    bool Ok() const { return GetRefData() != nullptr; }

    // A font without data answers 0, false or the empty string.
    virtual int GetPointSize() const = 0;
    virtual qzFontFamily GetFamily() const = 0;
    virtual qzFontStyle GetStyle() const = 0;
    virtual qzFontWeight GetWeight() const = 0;
    virtual bool GetUnderlined() const = 0;
    virtual qzString GetFaceName() const = 0;
    virtual qzFontEncoding GetEncoding() const = 0;
    /// A copy that the caller deletes, or null.
    virtual qzNativeFontInfo* GetNativeFontInfo() const;
    virtual bool IsFixedWidth() const;

    virtual void SetPointSize(int pointSize) = 0;
    /// Changes what GetFamily() answers; a font that has a face keeps it.
    virtual void SetFamily(qzFontFamily family) = 0;
    virtual void SetStyle(qzFontStyle style) = 0;
    virtual void SetWeight(qzFontWeight weight) = 0;
    virtual void SetFaceName(const qzString& face) = 0;
    virtual void SetUnderlined(bool underlined) = 0;
    virtual void SetEncoding(qzFontEncoding encoding) = 0;
    virtual void SetNativeFontInfo(const qzNativeFontInfo& info);

    /// Without effect on Windows, where smoothing is the user's setting.
    virtual void SetNoAntiAliasing(bool no = true);
    virtual bool GetNoAntiAliasing() const;

    // The text forms of qzNativeFontInfo. A text that is empty or refused changes nothing.
    qzString GetNativeFontInfoDesc() const;
    qzString GetNativeFontInfoUserDesc() const;
    void SetNativeFontInfo(const qzString& description);
    void SetNativeFontInfoUserDesc(const qzString& description);

    // The names of the constants, such as "qzSWISS".
    qzString GetFamilyString() const;
    qzString GetStyleString() const;
    qzString GetWeightString() const;

    /// Compares the attributes.
    bool operator==(const qzFontBase& other) const;
    bool operator!=(const qzFontBase& other) const { return !(*this == other); }

    /// What qzFONTENCODING_DEFAULT stands for; at first qzFONTENCODING_SYSTEM.
    static qzFontEncoding GetDefaultEncoding() { return ms_encodingDefault; }
    static void SetDefaultEncoding(qzFontEncoding encoding);

private:
    static qzFontEncoding ms_encodingDefault;
};

/// The Windows font is made at construction and again by every setter.
class QZ_API qzFont : public qzFontBase {
    QZ_CLASS(qzFont)

public:
    qzFont() = default;
    qzFont(int pointSize, int family, int style, int weight, bool underlined = false,
           const qzString& face = qzString(), qzFontEncoding encoding = qzFONTENCODING_DEFAULT);
    explicit qzFont(const qzNativeFontInfo& info);
    /// From qzNativeFontInfo's exact text form; without data when that does not parse.
    explicit qzFont(const qzString& nativeDescription);

    /// False, logged, when Windows made no font of the description; the font keeps it.
    bool Create(int pointSize, int family, int style, int weight, bool underlined = false,
                const qzString& face = qzString(),
                qzFontEncoding encoding = qzFONTENCODING_DEFAULT);
    /// Takes `handle` over, when one is given. False, logged, when there is none and Windows made
    /// none.
    bool Create(const qzNativeFontInfo& info, QZHFONT handle = nullptr);

    bool RealizeResource() override;
    bool FreeResource(bool force = false) override;
    bool IsFree() const override;
    QZHANDLE GetResourceHandle() const override { return GetHFONT(); }
    QZHFONT GetHFONT() const;

    int GetPointSize() const override;
    qzFontFamily GetFamily() const override;
    qzFontStyle GetStyle() const override;
    qzFontWeight GetWeight() const override;
    bool GetUnderlined() const override;
    qzString GetFaceName() const override;
    qzFontEncoding GetEncoding() const override;
    qzNativeFontInfo* GetNativeFontInfo() const override;
    bool IsFixedWidth() const override;

    void SetPointSize(int pointSize) override;
    void SetFamily(qzFontFamily family) override;
    void SetStyle(qzFontStyle style) override;
    void SetWeight(qzFontWeight weight) override;
    void SetFaceName(const qzString& face) override;
    void SetUnderlined(bool underlined) override;
    void SetEncoding(qzFontEncoding encoding) override;
    void SetNativeFontInfo(const qzNativeFontInfo& info) override;
    using qzFontBase::SetNativeFontInfo;

private:
    qzFontRefData* GetFontData() const;
    bool Adopt(qzFontRefData* data);
    template <typename Setter, typename Value>
    void Change(Setter setter, const Value& value);
};

extern QZ_API qzFont qzNullFont;

QZ_API void qzFillLogFont(QZLOGFONT* logFont, const qzFont* font);
QZ_API qzFont qzCreateFontFromLogFont(const QZLOGFONT* logFont);
