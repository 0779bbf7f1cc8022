#include <qz/help/help_data.h>

#include <qz/core/encoding_converter.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/font_mapper.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_system.h>

#include "core/recoding.h"
#include "help/help_support.h"
#include "html/markup.h"

#include <algorithm>
#include <memory>

QZ_DYNAMIC_CLASS(qzHtmlHelpData, qzObject)

namespace {

/// What a line has beyond this counts as further lines.
constexpr std::size_t kMaxLineLength = 299;

struct Project {
    void ReadLine(const qzString& line) {
        if (!line.Contains("="))
            return;
        const qzString key = line.BeforeFirst('=').Lower();
        const qzString value = line.AfterFirst('=');
        if (key == "title")
            title = value;
        else if (key == "default topic")
            defaultTopic = value;
        else if (key == "index file")
            indexFile = value;
        else if (key == "contents file")
            contentsFile = value;
        else if (key == "charset")
            charset = value;
    }

    qzString title = qzTranslate("noname");
    qzString defaultTopic;
    qzString indexFile;
    qzString contentsFile;
    qzString charset;
};

Project ReadProject(const qzFSFile& file) {
    std::string bytes = file.GetStream() ? qz::ReadToEnd(*file.GetStream()) : "";
    if (std::optional<std::string> utf8 = qz::Utf16AsUtf8(bytes))
        bytes = std::move(*utf8);
    std::string_view rest = bytes.c_str();
    Project project;
    // A mark says what the file is in as well as a "Charset" line, which still outranks it.
    if (qz::HasUtf8Mark(rest)) {
        rest.remove_prefix(qz::kUtf8Mark.size());
        project.charset = "utf-8";
    }
    while (!rest.empty()) {
        std::string_view line = rest.substr(0, kMaxLineLength);
        line = line.substr(0, line.find_first_of("\r\n"));
        project.ReadLine(qzString(line));
        rest.remove_prefix(std::max<std::size_t>(line.size(), 1));
    }
    return project;
}

} // namespace

qzString qz::ReadBookCharset(const qzString& projectFile) {
    const std::unique_ptr<qzFSFile> file(qzFileSystem().OpenFile(projectFile));
    return file ? ReadProject(*file).charset : qzString();
}

namespace {

bool CanOpen(const qzString& location) {
    return std::unique_ptr<qzFSFile>(qzFileSystem().OpenFile(location)) != nullptr;
}

bool IsBeforeInIndex(const qzHtmlContentsItem& a, const qzHtmlContentsItem& b) {
    return a.name.CmpNoCase(b.name) < 0;
}

} // namespace

void qzHtmlBookRecord::SetContentsRange(int start, int end) {
    m_contentsStart = start;
    m_contentsEnd = end;
}

qzString qzHtmlBookRecord::GetFullPath(const qzString& page) const {
    return qzIsAbsolutePath(page) ? page : m_basePath + page;
}

bool qzHtmlHelpData::AddBook(const qzString& book) {
    if (qz::IsHelpArchive(book))
        return AddArchive(book);

    qzFileSystem fileSystem;
    const std::unique_ptr<qzFSFile> file(fileSystem.OpenFile(book));
    if (!file) {
        qzLogError(qzTranslate("Cannot open HTML help book: %s"), book.c_str());
        return false;
    }
    // The handler's spelling, not the caller's, is the one in which the viewer names open pages.
    fileSystem.ChangePathTo(file->GetLocation());

    const Project project = ReadProject(*file);
    const qzFontEncoding encoding = project.charset.IsEmpty()
                                        ? qzFONTENCODING_SYSTEM
                                        : qz::EncodingOfDeclaredCharset(project.charset);
    return AddBookParam(*file, encoding, project.title, project.contentsFile, project.indexFile,
                        project.defaultTopic, fileSystem.GetPath());
}

bool qzHtmlHelpData::AddArchive(const qzString& archive) {
    qzFileSystem fileSystem;
    bool added = false;
    for (qzString project = fileSystem.FindFirst(archive + "#zip:*.hhp", qzFIND_FILES);
         !project.IsEmpty(); project = fileSystem.FindNext())
        added |= AddBook(project);
    return added;
}

bool qzHtmlHelpData::AddBookParam(const qzFSFile& bookFile, qzFontEncoding encoding,
                                  const qzString& title, const qzString& contentsFile,
                                  const qzString& indexFile, const qzString& defaultTopic,
                                  const qzString& path) {
    if (HasBook(bookFile.GetLocation()))
        return true;

    qzFileSystem fileSystem;
    if (!path.IsEmpty())
        fileSystem.ChangePathTo(path, true);
    m_books.Add({bookFile.GetLocation(), fileSystem.GetPath(), title, defaultTopic});
    qzHtmlBookRecord& book = m_books.Last();

    const int start = GetContentsCnt();
    m_contents.push_back({0, 0, title, defaultTopic, &book});
    const qzDateTime sourcesTime = GetSourcesTime(fileSystem, bookFile, contentsFile, indexFile);
    if (!LoadShippedCache(book, fileSystem, sourcesTime) &&
        !LoadTemporaryCache(book, sourcesTime)) {
        // A cache made while a sitemap was missing would hide it once it is back.
        if (LoadSitemaps(&book, fileSystem, indexFile, contentsFile,
                         encoding == qzFONTENCODING_SYSTEM))
            SaveTemporaryCache(book);
    }
    book.SetContentsRange(start, GetContentsCnt());

    if (encoding != qzFONTENCODING_SYSTEM)
        ConvertNames(book, encoding);
    std::stable_sort(m_index.begin(), m_index.end(), IsBeforeInIndex);
    return true;
}

bool qzHtmlHelpData::HasBook(const qzString& bookFile) const {
    for (const qzHtmlBookRecord& book : m_books) {
        if (book.GetBookFile() == bookFile)
            return true;
    }
    return false;
}

void qzHtmlHelpData::ConvertNames(qzHtmlBookRecord& book, qzFontEncoding encoding) {
    const qzFontEncodingArray native = qzEncodingConverter::GetPlatformEquivalents(encoding);
    if (native.IsEmpty()) {
        RecodeNames(book, encoding);
        return;
    }
    qzEncodingConverter converter;
    if (native[0] == encoding || !converter.Init(encoding, native[0]))
        return;
    for (auto* entries : {&m_contents, &m_index}) {
        for (qzHtmlContentsItem& entry : *entries) {
            if (entry.book == &book)
                entry.name = converter.Convert(entry.name);
        }
    }
}

// For a character set that no 8-bit table of Windows shows, such as UTF-8: the tree, the index
// and the search show the names, and the title too, in the system's code page.
void qzHtmlHelpData::RecodeNames(qzHtmlBookRecord& book, qzFontEncoding encoding) {
    const qzString charset = qzFontMapper::GetEncodingName(encoding);
    for (auto* entries : {&m_contents, &m_index}) {
        for (qzHtmlContentsItem& entry : *entries) {
            if (entry.book == &book)
                qz::RecodeToSystemCodePage(entry.name, charset, &entry.name);
        }
    }
    qzString title = book.GetTitle();
    if (!qz::RecodeToSystemCodePage(title, charset, &title))
        return;
    const int start = book.GetContentsStart();
    const int end = book.GetContentsEnd();
    book = qzHtmlBookRecord(book.GetBookFile(), book.GetBasePath(), title, book.GetStart());
    book.SetContentsRange(start, end);
}

qzString qzHtmlHelpData::FindPageByName(const qzString& name) const {
    for (const qzHtmlBookRecord& book : m_books) {
        if (CanOpen(book.GetFullPath(name)))
            return book.GetFullPath(name);
    }
    for (const qzHtmlBookRecord& book : m_books) {
        if (book.GetTitle() == name)
            return book.GetStart().IsEmpty() ? qzString() : book.GetFullPath(book.GetStart());
    }
    for (const auto* entries : {&m_contents, &m_index}) {
        for (const qzHtmlContentsItem& entry : *entries) {
            if (entry.name == name)
                return entry.GetFullPath();
        }
    }
    return qzString();
}

qzString qzHtmlHelpData::FindPageById(int id) const {
    for (const qzHtmlContentsItem& entry : m_contents) {
        if (entry.id == id)
            return entry.GetFullPath();
    }
    return qzString();
}
