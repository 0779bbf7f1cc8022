/// \file
/// Character references such as `&amp;` and `&#169;`.
#pragma once

#include <qz/core/font_encoding.h>
#include <qz/core/object.h>
#include <qz/core/string.h>

#include <memory>

class qzCSConv;

/// The code point of `&nbsp;`.
constexpr unsigned qzHTML_NON_BREAKING_SPACE = 160;

/// Replaces the references of HTML 4.01 by single bytes of an encoding, at first the system's.
class QZ_API qzHtmlEntitiesParser : public qzObject {
    QZ_CLASS(qzHtmlEntitiesParser)

public:
    qzHtmlEntitiesParser();
    ~qzHtmlEntitiesParser() override;

    void SetEncoding(qzFontEncoding encoding);

    /// A reference that is not recognised stays as it is written. A `nonBreakingSpace` other than
    /// 0 stands for that character, whether or not the encoding has it.
    qzString Parse(const qzString& input, char nonBreakingSpace = 0) const;

    /// `name` comes without '&' and ';'. 0 when it is not recognised.
    char GetEntityChar(const qzString& name) const;

    /// '?' when the encoding has no single byte for the code point.
    char GetCharForCode(unsigned code) const;

private:
    std::unique_ptr<qzCSConv> m_converter;
    qzFontEncoding m_encoding = qzFONTENCODING_SYSTEM;
};
