// A cache file is made of little-endian 32-bit numbers, and of strings that are a length and that
// many bytes, the last of them zero:
//
//     version, flags
//     count, then for each contents entry: level, id, name, page
//     count, then for each index entry: name, page
//     in the temporary directory only: the book's location, since file names there can collide
#include <qz/help/help_data.h>

#include <qz/core/log.h>
#include <qz/streams/data_stream.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_stream.h>
#include <qz/streams/file_system.h>

#include "core/byte_reader.h"
#include "help/help_support.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

using Entries = std::vector<qzHtmlContentsItem>;

constexpr qzUint32 kVersion = 4;
constexpr qzUint32 kFlags = 0;
constexpr char kExtension[] = ".cached";

enum class Section { Contents, Index };

bool ReadString(qz::ByteReader& reader, qzString& text) {
    const qzUint32 size = reader.Read32();
    const qzUint8* const bytes = reader.ReadBytes(size);
    if (!bytes || size == 0 || bytes[size - 1] != 0)
        return false;
    text = bytes;
    return true;
}

void WriteString(qzOutputStream& stream, const qzString& text) {
    qzDataOutputStream(stream).Write32(text.Length() + 1);
    stream.Write(text.c_str(), text.Length() + 1);
}

bool ReadSection(qz::ByteReader& reader, Section section, qzHtmlBookRecord& book,
                 Entries& entries) {
    for (qzUint32 count = reader.Read32(); count > 0; --count) {
        qzHtmlContentsItem entry;
        qzInt32 level = 1;
        if (section == Section::Contents) {
            level = reader.ReadSigned32();
            entry.id = reader.ReadSigned32();
        }
        if (level < 1 || level > std::numeric_limits<qzInt16>::max() ||
            !ReadString(reader, entry.name) || !ReadString(reader, entry.page))
            return false;
        entry.level = static_cast<qzInt16>(level);
        entry.book = &book;
        entries.push_back(std::move(entry));
    }
    return reader.Ok();
}

void WriteSection(qzOutputStream& stream, Section section, const qzHtmlBookRecord* book,
                  const Entries& entries) {
    const auto isStored = [book](const qzHtmlContentsItem& entry) {
        return entry.book == book && entry.level > 0;
    };
    qzDataOutputStream numbers(stream);
    numbers.Write32(std::count_if(entries.begin(), entries.end(), isStored));
    for (const qzHtmlContentsItem& entry : entries) {
        if (!isStored(entry))
            continue;
        if (section == Section::Contents) {
            numbers.Write32(entry.level);
            numbers.Write32(entry.id);
        }
        WriteString(stream, entry.name);
        WriteString(stream, entry.page);
    }
}

bool IsFresh(const qzDateTime& cacheTime, const qzDateTime& sourcesTime) {
    return !(cacheTime < sourcesTime);
}

/// The book's location in a form that does not depend on the working directory.
qzString GetOwnerMark(const qzHtmlBookRecord& book) {
    const qzString& location = book.GetBookFile();
    const bool isRelative = !qzIsAbsolutePath(location) && !location.BeforeFirst('#').Contains(":");
    return isRelative ? qzGetCwd() + '/' + location : location;
}

} // namespace

void qzHtmlHelpData::SetTempDir(const qzString& path) {
    m_tempDir = path.IsEmpty() || qzIsAbsolutePath(path) ? path : qzGetCwd() + '/' + path;
    if (!m_tempDir.IsEmpty() && m_tempDir.Last() != '/')
        m_tempDir += '/';
}

bool qzHtmlHelpData::LoadCachedBook(qzHtmlBookRecord* book, qzInputStream* stream) {
    return stream && ReadCache(*book, *stream, qzString());
}

bool qzHtmlHelpData::ReadCache(qzHtmlBookRecord& book, qzInputStream& stream,
                               const qzString& requiredOwner) {
    const std::string bytes = qz::ReadToEnd(stream);
    qz::ByteReader reader(bytes.data(), bytes.size());
    Entries contents;
    Entries index;
    if (reader.Read32() != kVersion || reader.Read32() != kFlags ||
        !ReadSection(reader, Section::Contents, book, contents) ||
        !ReadSection(reader, Section::Index, book, index))
        return false;

    qzString owner;
    if (!requiredOwner.IsEmpty() && !(ReadString(reader, owner) && owner == requiredOwner))
        return false;

    m_contents.insert(m_contents.end(), contents.begin(), contents.end());
    m_index.insert(m_index.end(), index.begin(), index.end());
    return true;
}

bool qzHtmlHelpData::SaveCachedBook(const qzHtmlBookRecord* book, qzOutputStream* stream) const {
    qzDataOutputStream(*stream) << kVersion << kFlags;
    WriteSection(*stream, Section::Contents, book, m_contents);
    WriteSection(*stream, Section::Index, book, m_index);
    return true;
}

// The entries come from the sitemaps as much as from the project, and an author may change either.
qzDateTime qzHtmlHelpData::GetSourcesTime(qzFileSystem& fileSystem, const qzFSFile& project,
                                          const qzString& contentsFile, const qzString& indexFile) {
    qzDateTime newest = project.GetModificationTime();
    for (const qzString* sitemap : {&contentsFile, &indexFile}) {
        const std::unique_ptr<qzFSFile> file(sitemap->IsEmpty() ? nullptr
                                                                : fileSystem.OpenFile(*sitemap));
        if (file && newest < file->GetModificationTime())
            newest = file->GetModificationTime();
    }
    return newest;
}

bool qzHtmlHelpData::LoadShippedCache(qzHtmlBookRecord& book, qzFileSystem& fileSystem,
                                      const qzDateTime& sourcesTime) {
    const std::unique_ptr<qzFSFile> file(fileSystem.OpenFile(book.GetBookFile() + kExtension));
    return file && IsFresh(file->GetModificationTime(), sourcesTime) &&
           LoadCachedBook(&book, file->GetStream());
}

bool qzHtmlHelpData::LoadTemporaryCache(qzHtmlBookRecord& book, const qzDateTime& sourcesTime) {
    if (m_tempDir.IsEmpty())
        return false;
    const qzString path = GetTemporaryCachePath(book);
    if (!qzFileExists(path) ||
        !IsFresh(qzDateTime::FromTimeT(qzFileModificationTime(path)), sourcesTime))
        return false;
    const qzLogNull silence;
    qzFFileInputStream stream(path);
    return stream.IsOpened() && ReadCache(book, stream, GetOwnerMark(book));
}

// A file that was not written whole lacks the mark at its end, and so is never used.
void qzHtmlHelpData::SaveTemporaryCache(const qzHtmlBookRecord& book) const {
    if (m_tempDir.IsEmpty())
        return;
    const qzLogNull silence;
    qzFFileOutputStream stream(GetTemporaryCachePath(book));
    if (!stream.IsOpened())
        return;
    SaveCachedBook(&book, &stream);
    WriteString(stream, GetOwnerMark(book));
}

qzString qzHtmlHelpData::GetTemporaryCachePath(const qzHtmlBookRecord& book) const {
    qzString name = qzFileNameFromPath(book.GetBookFile());
    for (const char* separator : {"#", ":", "\\", "/"})
        name.Replace(separator, "_");
    return m_tempDir + name + kExtension;
}
