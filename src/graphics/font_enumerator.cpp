#include <qz/graphics/font_enumerator.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/font_mapper.h>

#include "core/handles.h"
#include "graphics/font_description.h"

#include <set>
#include <string>

namespace {

/// Calls `visit(logFont, metrics)` for the installed fonts until it returns false.
template <typename Visitor>
void ForEachFont(const qzString& face, int charset, Visitor visit) {
    struct Adapter {
        static int CALLBACK OnFont(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD /*type*/,
                                   LPARAM visitor) {
            return (*reinterpret_cast<Visitor*>(visitor))(*font, *metrics);
        }
    };
    LOGFONTA wanted = qz::DescribeFace(face, charset);
    ::EnumFontFamiliesExA(qz::ScreenDC(), &wanted, Adapter::OnFont,
                          reinterpret_cast<LPARAM>(&visit), 0);
}

bool IsVariablePitch(const TEXTMETRICA& metrics) {
    // The bit means the opposite of its name.
    return (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0;
}

void AddName(qzArrayString*& names, const qzString& name) {
    if (!names)
        names = new qzArrayString;
    names->Add(name);
}

} // namespace

qzFontEnumerator::~qzFontEnumerator() {
    delete m_facenames;
    delete m_encodings;
}

bool qzFontEnumerator::EnumerateFacenames(qzFontEncoding encoding, bool fixedWidthOnly) {
    qzNativeEncodingInfo native;
    if (!qzGetNativeFontEncoding(encoding, &native) &&
        !qzFontMapper::Get()->GetAltForEncoding(encoding, &native, qzString(), false)) {
        qzLogWarning(qzTranslate("no font can show the encoding '%s'."),
                     qzFontMapper::GetEncodingDescription(encoding).c_str());
        return false;
    }

    std::set<std::string> reported;
    ForEachFont(native.facename, native.charset,
                [&](const LOGFONTA& font, const TEXTMETRICA& metrics) {
                    if (fixedWidthOnly && IsVariablePitch(metrics))
                        return true;
                    // Windows lists a face once for each of its character sets.
                    const bool wanted = native.charset == DEFAULT_CHARSET
                                            ? reported.insert(font.lfFaceName).second
                                            : font.lfCharSet == native.charset;
                    return !wanted || OnFacename(font.lfFaceName);
                });
    return true;
}

// Several character sets (those of symbols, of OEM pages, of Thai) may stand for one encoding,
// and some for none that could be asked for by name: each encoding is reported once.
bool qzFontEnumerator::EnumerateEncodings(const qzString& face) {
    std::set<qzFontEncoding> reported;
    ForEachFont(face, DEFAULT_CHARSET, [&](const LOGFONTA& font, const TEXTMETRICA&) {
        const qzFontEncoding encoding = qzGetFontEncFromCharSet(font.lfCharSet);
        if (encoding == qzFONTENCODING_SYSTEM || !reported.insert(encoding).second)
            return true;
        return OnFontEncoding(font.lfFaceName, qzFontMapper::GetEncodingName(encoding));
    });
    return true;
}

bool qzFontEnumerator::OnFacename(const qzString& face) {
    AddName(m_facenames, face);
    return true;
}

bool qzFontEnumerator::OnFontEncoding(const qzString& /*face*/, const qzString& encodingName) {
    AddName(m_encodings, encodingName);
    return true;
}
