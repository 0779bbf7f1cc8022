// The syntax of tags and comments. The scan for closing tags and the tree builder both read it
// through these functions, so they cannot disagree about where something ends.
#pragma once

#include <qz/core/font_encoding.h>
#include <qz/core/string.h>

#include "core/recoding.h"
#include "core/text_case.h"

#include <algorithm>
#include <string_view>

namespace qz {

inline bool IsHtmlSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

/// Whether the body of a tag of this name is text, whatever it looks like.
inline bool HasRawBody(std::string_view name) {
    return name == "SCRIPT" || name == "STYLE";
}

struct CharacterReference {
    std::string_view name;
    /// With the '&', and the ';' if there is one.
    std::size_t length;
};

/// `text` begins with '&'.
CharacterReference ReadCharacterReference(std::string_view text);

/// The character set that a page says it is in, in lower case, or empty. A UTF-8 byte-order mark
/// outranks the head, and is taken away. A head that names UTF-16 means UTF-8, since the page's
/// bytes are not UTF-16 (those are read as UTF-8 already).
qzString TakeDeclaredCharset(qzString* page);

/// False, once it has said so, for a page in a character set that nothing here reads.
bool CanReadCharsetOf(const qzString& source);

/// What the font mapper makes of a character set that a page or book names. The user is never
/// asked: qzFONTENCODING_SYSTEM for a set that it does not know.
qzFontEncoding EncodingOfDeclaredCharset(const qzString& charset);

/// Reads markup from a position up to the end of a text.
class MarkupReader {
public:
    MarkupReader(const qzString& source, int position, int end)
        : m_text(source.View().substr(0, end)), m_position(position) {}

    int GetPosition() const { return static_cast<int>(m_position); }
    void SetPosition(int position) { m_position = position; }

    /// Moves to the next '<'. False, at the end of the text, if there is none.
    bool FindMarkup() {
        m_position = std::min(m_text.find('<', m_position), m_text.size());
        return !AtEnd();
    }

    // The following start at a '<'.
    bool AtComment() const;
    bool AtClosingTag() const;
    void SkipComment();
    /// Returns the name, in upper case.
    qzString ReadClosingTag();
    qzString ReadTagName();

    /// Follows ReadTagName(). False, past the tag's '>', when there are no more parameters.
    bool ReadParameter(std::string_view* name, std::string_view* value);

    /// Moves to the closing tag of a raw body, or to the end of the text.
    void SkipRawBody(std::string_view name);

private:
    bool AtEnd() const { return m_position >= m_text.size(); }
    bool Take(char ch);
    void SkipSpace();
    std::string_view ReadWord(char alsoEndedBy = '>');
    bool ReadValue(std::string_view* value);
    bool MatchesRawEnd(std::string_view name);

    std::string_view m_text;
    std::size_t m_position;
};

} // namespace qz
