// The font mapper's calls into the dialogs.
#include "graphics/font_questions.h"

#include <qz/core/app_base.h>
#include <qz/core/translate.h>
#include <qz/dialogs/choice_dialog.h>
#include <qz/dialogs/font_dialog.h>
#include <qz/graphics/font_mapper.h>
#include <qz/windowing/message_dialog.h>

#include "graphics/encoding_names.h"

namespace {

qzString MakeTitle(const qz::QuestionSetting& setting, const char* topic) {
    if (!setting.title.IsEmpty())
        return setting.title;
    return (qzTheApp ? qzTheApp->GetAppName() : qzString()) + topic;
}

qzString DescribeMissingFont(qzFontEncoding encoding, const qzNativeEncodingInfo* alternative) {
    const qzString missing = qzFontMapper::GetEncodingDescription(encoding);
    if (!alternative)
        return qzString::Format(
            qzTranslate("No font for displaying text in encoding '%s' found.\n"
                        "Would you like to select a font to be used for this encoding\n"
                        "(otherwise the text in this encoding will not be shown correctly)?"),
            missing.c_str());

    return qzString::Format(
        qzTranslate(
            "No font for displaying text in encoding '%s' found,\n"
            "but an alternative encoding '%s' is available.\n"
            "Do you want to use this encoding (otherwise you will have to choose another one)?"),
        missing.c_str(), qzFontMapper::GetEncodingDescription(alternative->encoding).c_str());
}

} // namespace

qzFontEncoding qz::AskForEncoding(const QuestionSetting& setting, const qzString& charset) {
    qzArrayString choices;
    for (const NamedEncoding& named : kNamedEncodings)
        choices.Add(qzFontMapper::GetEncodingDescription(named.encoding));

    const qzString message =
        qzString::Format(qzTranslate("The charset '%s' is unknown. You may select\n"
                                     "another charset to replace it with or choose\n"
                                     "[Cancel] if it cannot be replaced"),
                         charset.c_str());
    qzWindow* parent = setting.parent || !qzTheApp ? setting.parent : qzTheApp->GetTopWindow();
    const int row = qzGetSingleChoiceIndex(
        message, MakeTitle(setting, qzTranslate(": unknown charset")), choices, parent);
    return row == qzNOT_FOUND ? qzFONTENCODING_SYSTEM : kNamedEncodings[row].encoding;
}

bool qz::AskWhetherToChooseFont(const QuestionSetting& setting, qzFontEncoding encoding,
                                const qzNativeEncodingInfo* alternative) {
    const int answer = qzMessageBox(DescribeMissingFont(encoding, alternative),
                                    MakeTitle(setting, qzTranslate(": unknown encoding")),
                                    qzYES_NO | qzICON_QUESTION, setting.parent);
    return answer == (alternative ? qzNO : qzYES);
}

bool qz::AskForFont(qzWindow* parent, qzFontEncoding encoding, qzNativeEncodingInfo* info) {
    qzFontData data;
    data.SetEncoding(encoding);
    data.GetEncodingInfo() = *info;

    qzFontDialog dialog(parent, data);
    if (dialog.ShowModal() != qzID_OK)
        return false;
    *info = dialog.GetFontData().GetEncodingInfo();
    info->encoding = encoding;
    return true;
}
