#include <qz/dialogs/font_dialog.h>

#include <qz/system/registry.h>

#include "dialogs/system_dialog.h"

#include <climits>
#include <commdlg.h>

namespace {

/// Windows limits both ends or neither.
constexpr int kNoMaxSize = SHRT_MAX;

/// Where Windows keeps the faces that a name such as "MS Shell Dlg" stands for.
constexpr const char* kFontSubstitutes =
    "Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes";

/// The dialog lists faces under their own names, and would not find one under a name that stands
/// for it, such as that of the default GUI font, which every control has until it is given another.
void UseFaceShown(LOGFONTA& font) {
    const qzRegKey substitutes(qzRegKey::HKLM, kFontSubstitutes);
    qzString face;
    if (!substitutes.HasValue(font.lfFaceName) ||
        !substitutes.QueryValue(font.lfFaceName, face, true))
        return;
    // The value may name a character set after a comma as well.
    face = face.BeforeFirst(',');
    if (!face.IsEmpty() && face.length() < LF_FACESIZE)
        ::lstrcpynA(font.lfFaceName, face.c_str(), LF_FACESIZE);
}

void DescribeChoices(const qzFontData& data, CHOOSEFONTA& request) {
    request.Flags = CF_SCREENFONTS | CF_NOSIMULATIONS;
    if (data.GetInitialFont().Ok()) {
        qzFillLogFont(request.lpLogFont, &data.GetInitialFont());
        UseFaceShown(*request.lpLogFont);
        request.Flags |= CF_INITTOLOGFONTSTRUCT;
    }
    if (data.GetColour().Ok())
        request.rgbColors = data.GetColour().GetRGB();
    if (data.GetColour().Ok() || data.GetEnableEffects())
        request.Flags |= CF_EFFECTS;
    if (!data.GetAllowSymbols()) {
        request.lpLogFont->lfCharSet = ANSI_CHARSET;
        request.Flags |= CF_SELECTSCRIPT;
    }
    if (data.GetShowHelp())
        request.Flags |= CF_SHOWHELP;
    if (data.GetMinSize() != 0 || data.GetMaxSize() != 0) {
        request.nSizeMin = data.GetMinSize();
        request.nSizeMax = data.GetMaxSize() != 0 ? data.GetMaxSize() : kNoMaxSize;
        request.Flags |= CF_LIMITSIZE;
    }
}

} // namespace

QZ_DYNAMIC_CLASS(qzFontData, qzObject)

qzFontDialogBase::qzFontDialogBase(qzWindow* parent, const qzFontData& data) : m_fontData(data) {
    qzFontDialogBase::DoCreate(parent);
}

bool qzFontDialogBase::DoCreate(qzWindow* parent) {
    SetParent(parent);
    return true;
}

QZ_DYNAMIC_CLASS(qzFontDialog, qzDialog)

int qzFontDialog::ShowModal() {
    LOGFONTA font = {};
    CHOOSEFONTA request = {};
    request.lStructSize = sizeof request;
    request.hwndOwner = qz::HandleOrNull(GetParent());
    request.lpLogFont = &font;
    DescribeChoices(m_fontData, request);
    if (!::ChooseFontA(&request))
        return qzID_CANCEL;

    m_fontData.SetColour(qzColour::FromRGB(request.rgbColors));
    m_fontData.SetChosenFont(qzCreateFontFromLogFont(&font));
    m_fontData.GetEncodingInfo().facename = font.lfFaceName;
    m_fontData.GetEncodingInfo().charset = font.lfCharSet;
    return qzID_OK;
}

qzFont qzGetFontFromUser(qzWindow* parent, const qzFont& initial) {
    qzFontData data;
    data.SetInitialFont(initial);

    qzFontDialog dialog(parent, data);
    return dialog.ShowModal() == qzID_OK ? dialog.GetFontData().GetChosenFont() : qzFont();
}
