#include <qz/core/tokenizer.h>

#include <algorithm>
#include <cctype>

namespace {

qzStringTokenizerMode DefaultMode(const qzString& delimiters) {
    const bool allSpace = std::all_of(delimiters.begin(), delimiters.end(),
                                      [](unsigned char ch) { return std::isspace(ch); });
    return allSpace ? qzTOKEN_STRTOK : qzTOKEN_RET_EMPTY;
}

} // namespace

qzStringTokenizer::qzStringTokenizer(const qzString& text, const qzString& delimiters,
                                     qzStringTokenizerMode mode) {
    SetString(text, delimiters, mode);
}

void qzStringTokenizer::SetString(const qzString& text, const qzString& delimiters,
                                  qzStringTokenizerMode mode) {
    m_mode = mode == qzTOKEN_DEFAULT ? DefaultMode(delimiters) : mode;
    m_delimiters = delimiters;
    Reinit(text);
}

void qzStringTokenizer::Reinit(const qzString& text) {
    m_text = text;
    m_position = 0;
    m_emptyTokenDue = !text.IsEmpty();
    const unsigned last = text.find_last_not_of(m_delimiters);
    m_contentEnd = last == qzString::npos ? 0 : last + 1;
}

bool qzStringTokenizer::HasMoreTokens() const {
    if (m_mode == qzTOKEN_INVALID)
        return false;
    if (m_position < m_contentEnd)
        return true;
    return m_emptyTokenDue &&
           (m_mode == qzTOKEN_RET_EMPTY_ALL || (m_mode == qzTOKEN_RET_EMPTY && m_position == 0));
}

qzString qzStringTokenizer::GetNextToken() {
    while (HasMoreTokens()) {
        qzString token = TakeToken();
        if (m_mode != qzTOKEN_STRTOK || !token.IsEmpty())
            return token;
    }
    return qzString();
}

qzString qzStringTokenizer::TakeToken() {
    const unsigned start = m_position;
    const unsigned delimiter = m_text.find_first_of(m_delimiters, start);
    if (delimiter == qzString::npos) {
        m_position = m_text.Length();
        m_emptyTokenDue = false;
        return m_text.Mid(start);
    }
    m_position = delimiter + 1;
    return m_text.Mid(start, (m_mode == qzTOKEN_RET_DELIMS ? m_position : delimiter) - start);
}

unsigned qzStringTokenizer::CountTokens() const {
    unsigned count = 0;
    for (qzStringTokenizer rest = *this; rest.HasMoreTokens(); rest.GetNextToken())
        ++count;
    return count;
}

qzArrayString qzStringTokenize(const qzString& text, const qzString& delimiters,
                               qzStringTokenizerMode mode) {
    qzArrayString tokens;
    for (qzStringTokenizer tokenizer(text, delimiters, mode); tokenizer.HasMoreTokens();)
        tokens.Add(tokenizer.GetNextToken());
    return tokens;
}
