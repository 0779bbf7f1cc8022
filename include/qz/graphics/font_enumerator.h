/// \file
/// Lists the installed faces and their encodings.
#pragma once

#include <qz/core/font_encoding.h>
#include <qz/core/string.h>
#include <qz/core/string_array.h>

/// Use it as it is and read the arrays afterwards, or derive from it and override the callbacks.
class QZ_API qzFontEnumerator {
public:
    qzFontEnumerator() = default;
    qzFontEnumerator(const qzFontEnumerator&) = delete;
    qzFontEnumerator& operator=(const qzFontEnumerator&) = delete;

    /// Calls OnFacename() for the faces of an encoding; qzFONTENCODING_SYSTEM means all faces.
    /// False, logged, when no font can show the encoding (the font mapper found no alternative).
    virtual bool EnumerateFacenames(qzFontEncoding encoding = qzFONTENCODING_SYSTEM,
                                    bool fixedWidthOnly = false);
    /// Calls OnFontEncoding() once for each character set of a face, or of all faces.
    virtual bool EnumerateEncodings(const qzString& face = qzString());

    // Returning false stops the enumeration.
    virtual bool OnFacename(const qzString& face);
    virtual bool OnFontEncoding(const qzString& face, const qzString& encodingName);

    virtual ~qzFontEnumerator();

    // Null until the first name has arrived.
    qzArrayString* GetFacenames() const { return m_facenames; }
    qzArrayString* GetEncodings() const { return m_encodings; }

private:
    qzArrayString* m_facenames = nullptr;
    qzArrayString* m_encodings = nullptr;
};
