/*
 * Takes HTML text apart by moving one shared position through it. At a '<', AtComment and
 * AtClosingTag tell which method is to skip or read what is there; after ReadTagName,
 * ReadParameter is to be called until it returns false. Parameter names and values are views into
 * the text and last no longer than it does, while tag names are upper-case copies. A comment,
 * closing tag or quoted value that is left open runs to the end of the text.
 */
#include "html/markup.h"

namespace qz {
namespace {

constexpr std::string_view kCommentStart = "<!--";
constexpr std::size_t kShortestComment = std::string_view("<!---->").size();
constexpr int kClosingDashes = 2;

qzString UpperCased(std::string_view name) {
    qzString upper;
    for (const char ch : name)
        upper += AsciiUpper(ch);
    return upper;
}

bool IsReferenceCharacter(char ch) {
    const char upper = AsciiUpper(ch);
    return (upper >= 'A' && upper <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '#';
}

} // namespace

// "&amp;x" gives the name "amp" and 5 characters used, "&lt 3" gives "lt" and 3. The first
// character is not checked, but must be there.
CharacterReference ReadCharacterReference(std::string_view text) {
    std::size_t end = 1;
    while (end < text.size() && IsReferenceCharacter(text[end]))
        ++end;
    const bool hasSemicolon = end < text.size() && text[end] == ';';
    return {text.substr(1, end - 1), hasSemicolon ? end + 1 : end};
}

bool MarkupReader::AtComment() const {
    return m_text.size() - m_position >= kShortestComment &&
           m_text.compare(m_position, kCommentStart.size(), kCommentStart) == 0;
}

// A '<' at the very end counts as a closing tag, which also keeps the index in range.
bool MarkupReader::AtClosingTag() const {
    return m_position + 1 == m_text.size() || m_text[m_position + 1] == '/';
}

void MarkupReader::SkipComment() {
    m_position += kCommentStart.size();
    // The dashes of the opening are not counted. White space may stand between the closing dashes
    // and the '>', but any other character starts the count over.
    int dashes = 0;
    while (!AtEnd()) {
        const char ch = m_text[m_position++];
        if (ch == '>' && dashes >= kClosingDashes)
            return;
        if (ch == '-')
            ++dashes;
        else if (dashes < kClosingDashes || !IsHtmlSpace(ch))
            dashes = 0;
    }
}

qzString MarkupReader::ReadClosingTag() {
    Take('<');
    Take('/');
    const std::string_view name = ReadWord();
    m_position = std::min(m_text.find('>', m_position), m_text.size());
    Take('>');
    return UpperCased(name);
}

qzString MarkupReader::ReadTagName() {
    Take('<');
    return UpperCased(ReadWord());
}

// False means that the tag or the text has ended. A parameter without '=' has an empty value.
bool MarkupReader::ReadParameter(std::string_view* name, std::string_view* value) {
    SkipSpace();
    if (AtEnd() || Take('>'))
        return false;

    // The first character belongs to the name even if it is '='.
    const std::size_t start = m_position++;
    *name = m_text.substr(start, 1 + ReadWord('=').size());
    *value = {};
    SkipSpace();
    return Take('=') ? ReadValue(value) : !AtEnd();
}

bool MarkupReader::ReadValue(std::string_view* value) {
    SkipSpace();
    if (AtEnd() || Take('>'))
        return false;

    const char quote = m_text[m_position];
    if (quote != '"' && quote != '\'') {
        *value = ReadWord();
        return !AtEnd();
    }
    // Between quotes, '>' and white space are part of the value.
    const std::size_t start = m_position + 1;
    m_position = std::min(m_text.find(quote, start), m_text.size());
    *value = m_text.substr(start, m_position - start);
    return Take(quote);
}

// Stops at the '<' of the closing tag, for ReadClosingTag to read next. The name must be in upper
// case, because only the letters of the text are converted.
void MarkupReader::SkipRawBody(std::string_view name) {
    while (FindMarkup()) {
        const std::size_t start = m_position++;
        if (Take('/') && MatchesRawEnd(name)) {
            m_position = start;
            return;
        }
    }
}

// Lenient: white space may stand inside the name, and anything before it.
bool MarkupReader::MatchesRawEnd(std::string_view name) {
    // For the name STYLE, " x-st yle" after the slash matches: 'x' and '-' set the count back to
    // 0, spaces leave it alone, and the five letters fill it.
    std::size_t matched = 0;
    for (; matched < name.size() && !AtEnd(); ++m_position) {
        const char ch = m_text[m_position];
        if (ch == '<' || ch == '>')
            break;
        if (AsciiUpper(ch) == name[matched])
            ++matched;
        else if (!IsHtmlSpace(ch))
            matched = 0;
    }
    return matched == name.size();
}

bool MarkupReader::Take(char ch) {
    if (AtEnd() || m_text[m_position] != ch)
        return false;
    ++m_position;
    return true;
}

void MarkupReader::SkipSpace() {
    while (!AtEnd() && IsHtmlSpace(m_text[m_position]))
        ++m_position;
}

std::string_view MarkupReader::ReadWord(char alsoEndedBy) {
    const std::size_t start = m_position;
    for (; !AtEnd(); ++m_position) {
        const char ch = m_text[m_position];
        if (ch == '>' || ch == alsoEndedBy || IsHtmlSpace(ch))
            break;
    }
    return m_text.substr(start, m_position - start);
}

} // namespace qz
