/// \file
/// Full-text search in help books.
#pragma once

#include <qz/help/help_data.h>

/// Looks for a text in what pages show: not in their tags, comments, scripts or styles, and with
/// character references read as the characters they stand for.
class QZ_API qzHtmlSearchEngine : public qzObject {
public:
    /// A whole word has no letter, digit or underscore on either side.
    virtual void LookFor(const qzString& keyword, bool caseSensitive, bool wholeWords);
    virtual bool Scan(const qzFSFile& file);

private:
    friend class qzHtmlSearchStatus;

    /// `source` is in the system's code page.
    bool ScanText(qzString source) const;

    qzString m_keyword;
    bool m_caseSensitive = false;
    bool m_wholeWords = false;
};

/// One search through the pages of the contents. Call Search() for as long as IsActive().
class QZ_API qzHtmlSearchStatus {
public:
    /// Searches the book with the title `book`, or all books if none has it. `data` is borrowed.
    qzHtmlSearchStatus(const qzHtmlHelpData* data, const qzString& keyword, bool caseSensitive,
                       bool wholeWords, const qzString& book = qzString());

    /// Takes the next entry; true if its page has the keyword. An entry that points into the same
    /// page as the one before it is passed over.
    bool Search();

    bool IsActive() const { return m_current < m_end; }
    int GetCurIndex() const { return m_current; }
    int GetMaxIndex() const { return m_end; }

    /// The entry that the last Search() found: an empty name and null if it found none.
    qzString GetName() const;
    const qzHtmlContentsItem* GetContentsItem() const;

private:
    const qzHtmlHelpData* m_data;
    qzHtmlSearchEngine m_engine;
    const qzHtmlBookRecord* m_lastBook = nullptr;
    qzString m_lastPage;
    /// That of m_lastBook, read from its project once and not for each of its pages.
    qzString m_lastBookCharset;
    int m_found = qzNOT_FOUND;
    int m_current = 0;
    int m_end;
};
