// What the font mapper asks the user.
#pragma once

#include <qz/graphics/native_encoding.h>

class qzWindow;

namespace qz {

struct QuestionSetting {
    qzString title; ///< empty for one made from the application's name
    qzWindow* parent;
};

/// The encoding to use for an unknown charset; qzFONTENCODING_SYSTEM if the user cancels.
qzFontEncoding AskForEncoding(const QuestionSetting& setting, const qzString& charset);

/// Whether the user wants to choose a font for `encoding`, rather than accept the alternative or,
/// if that is null, do without.
bool AskWhetherToChooseFont(const QuestionSetting& setting, qzFontEncoding encoding,
                            const qzNativeEncodingInfo* alternative);

/// Runs the font dialog. False, with `info` unchanged, if the user cancels.
bool AskForFont(qzWindow* parent, qzFontEncoding encoding, qzNativeEncodingInfo* info);

} // namespace qz
