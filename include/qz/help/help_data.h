/// \file
/// Help books: a project file (".hhp") that names a contents and an index sitemap, either in a
/// folder or in a ".zip" or ".htb" archive.
#pragma once

#include <qz/core/array.h>
#include <qz/core/font_encoding.h>
#include <qz/core/object.h>
#include <qz/core/string.h>

#include <vector>

class qzDateTime;
class qzFileSystem;
class qzFSFile;
class qzInputStream;
class qzOutputStream;

class QZ_API qzHtmlBookRecord {
public:
    qzHtmlBookRecord(const qzString& bookFile, const qzString& basePath, const qzString& title,
                     const qzString& start)
        : m_bookFile(bookFile), m_basePath(basePath), m_title(title), m_start(start) {}

    /// The location of the project file.
    const qzString& GetBookFile() const { return m_bookFile; }
    const qzString& GetBasePath() const { return m_basePath; }
    const qzString& GetTitle() const { return m_title; }
    /// The page that is shown first.
    const qzString& GetStart() const { return m_start; }

    /// The book's entries in the contents, from its own entry up to but not including the end.
    int GetContentsStart() const { return m_contentsStart; }
    int GetContentsEnd() const { return m_contentsEnd; }
    void SetContentsRange(int start, int end);

    /// The location of one of the book's pages.
    qzString GetFullPath(const qzString& page) const;

private:
    qzString m_bookFile;
    qzString m_basePath;
    qzString m_title;
    qzString m_start;
    int m_contentsStart = qzNOT_FOUND;
    int m_contentsEnd = qzNOT_FOUND;
};

using qzHtmlBookRecArray = qzObjectArray<qzHtmlBookRecord>;

/// An entry of the contents or of the index.
struct qzHtmlContentsItem {
    /// The location of the entry's page; empty for an entry without one, such as a heading, which
    /// would otherwise lead to the book's folder.
    qzString GetFullPath() const { return page.IsEmpty() ? qzString() : book->GetFullPath(page); }

    /// 0 for the entry that stands for a whole book.
    qzInt16 level = 0;
    /// An entry that gives no id has that of the entry before it.
    qzInt32 id = qzNOT_FOUND;
    qzString name;
    /// Empty if the entry has no page of its own.
    qzString page;
    qzHtmlBookRecord* book = nullptr;
};

/// A set of books with their joint contents and index. Adding a book moves the entries in memory.
class QZ_API qzHtmlHelpData : public qzObject {
    QZ_CLASS(qzHtmlHelpData)

public:
    qzHtmlHelpData() = default;
    qzHtmlHelpData(const qzHtmlHelpData&) = delete;
    qzHtmlHelpData& operator=(const qzHtmlHelpData&) = delete;

    /// Where the entries of parsed books are kept for the next time; empty, as at first, for
    /// nowhere. A cache that comes with a book, named like its project file plus ".cached", is used
    /// in any case.
    void SetTempDir(const qzString& path);
    const qzString& GetTempDir() const { return m_tempDir; }

    /// Adds a project, or all those at the top of an archive, which needs a registered
    /// qzZipFSHandler. A missing sitemap is logged but is no failure, nor is a book added before.
    bool AddBook(const qzString& book);
    bool AddBookParam(const qzFSFile& bookFile, qzFontEncoding encoding, const qzString& title,
                      const qzString& contentsFile, const qzString& indexFile = qzString(),
                      const qzString& defaultTopic = qzString(), const qzString& path = qzString());

    /// The location of the file, book, contents entry or index entry of that name, looked for in
    /// this order. Both give an empty text when nothing matches.
    qzString FindPageByName(const qzString& name) const;
    qzString FindPageById(int id) const;

    const qzHtmlBookRecArray& GetBookRecArray() const { return m_books; }
    const qzHtmlContentsItem* GetContents() const { return m_contents.data(); }
    int GetContentsCnt() const { return static_cast<int>(m_contents.size()); }
    /// Sorted by name without regard to case.
    const qzHtmlContentsItem* GetIndex() const { return m_index.data(); }
    int GetIndexCnt() const { return static_cast<int>(m_index.size()); }

    /// Appends the entries of a book's sitemaps.
    bool LoadMSProject(qzHtmlBookRecord* book, qzFileSystem& fileSystem, const qzString& indexFile,
                       const qzString& contentsFile);
    /// Appends the entries of a cache. False, with nothing added, if it is foreign or damaged.
    bool LoadCachedBook(qzHtmlBookRecord* book, qzInputStream* stream);
    bool SaveCachedBook(const qzHtmlBookRecord* book, qzOutputStream* stream) const;

private:
    bool AddArchive(const qzString& archive);
    bool HasBook(const qzString& bookFile) const;
    void ConvertNames(qzHtmlBookRecord& book, qzFontEncoding encoding);
    void RecodeNames(qzHtmlBookRecord& book, qzFontEncoding encoding);
    /// With `ownCharsets`, a sitemap is read in the character set that its head names. False if a
    /// sitemap that the project names could not be opened.
    bool LoadSitemaps(qzHtmlBookRecord* book, qzFileSystem& fileSystem, const qzString& indexFile,
                      const qzString& contentsFile, bool ownCharsets);

    /// The time of the newest of the files that a book's entries are read from.
    static qzDateTime GetSourcesTime(qzFileSystem& fileSystem, const qzFSFile& project,
                                     const qzString& contentsFile, const qzString& indexFile);
    bool LoadShippedCache(qzHtmlBookRecord& book, qzFileSystem& fileSystem,
                          const qzDateTime& sourcesTime);
    bool LoadTemporaryCache(qzHtmlBookRecord& book, const qzDateTime& sourcesTime);
    void SaveTemporaryCache(const qzHtmlBookRecord& book) const;
    qzString GetTemporaryCachePath(const qzHtmlBookRecord& book) const;
    bool ReadCache(qzHtmlBookRecord& book, qzInputStream& stream, const qzString& requiredOwner);

    qzString m_tempDir;
    qzHtmlBookRecArray m_books;
    std::vector<qzHtmlContentsItem> m_contents;
    std::vector<qzHtmlContentsItem> m_index;
};
