/// \file
/// Splitting a string at delimiters.
#pragma once

#include <qz/core/object.h>
#include <qz/core/string_array.h>

enum qzStringTokenizerMode {
    /// No tokens at all.
    qzTOKEN_INVALID = -1,
    /// qzTOKEN_STRTOK if all delimiters are white space, otherwise qzTOKEN_RET_EMPTY.
    qzTOKEN_DEFAULT,
    /// Empty tokens too, but none at the end; a text of only delimiters gives one.
    qzTOKEN_RET_EMPTY,
    /// Every empty token, also the one after a final delimiter.
    qzTOKEN_RET_EMPTY_ALL,
    /// Each token with the delimiter that ended it.
    qzTOKEN_RET_DELIMS,
    /// Never an empty token.
    qzTOKEN_STRTOK
};

constexpr char qzDEFAULT_DELIMITERS[] = " \t\r\n";

/// Hands out the tokens of a text one by one. Each character of `delimiters` ends a token.
class QZ_API qzStringTokenizer : public qzObject {
public:
    qzStringTokenizer() = default;
    explicit qzStringTokenizer(const qzString& text,
                               const qzString& delimiters = qzDEFAULT_DELIMITERS,
                               qzStringTokenizerMode mode = qzTOKEN_DEFAULT);

    void SetString(const qzString& text, const qzString& delimiters = qzDEFAULT_DELIMITERS,
                   qzStringTokenizerMode mode = qzTOKEN_DEFAULT);
    /// Starts on another text with the same delimiters and mode.
    void Reinit(const qzString& text);

    bool HasMoreTokens() const;
    /// Empty when there is none.
    qzString GetNextToken();
    /// How many tokens are still to come.
    unsigned CountTokens() const;

    /// The text that has not been consumed yet.
    qzString GetString() const { return m_text.Mid(m_position); }
    /// How many characters have been consumed.
    unsigned GetPosition() const { return m_position; }
    qzStringTokenizerMode GetMode() const { return m_mode; }

private:
    qzString TakeToken();

    qzString m_text;
    qzString m_delimiters;
    unsigned m_position = 0;
    /// Just after the last character that is not a delimiter.
    unsigned m_contentEnd = 0;
    qzStringTokenizerMode m_mode = qzTOKEN_INVALID;
    bool m_emptyTokenDue = false;
};

/// All the tokens at once.
QZ_API qzArrayString qzStringTokenize(const qzString& text,
                                      const qzString& delimiters = qzDEFAULT_DELIMITERS,
                                      qzStringTokenizerMode mode = qzTOKEN_DEFAULT);
