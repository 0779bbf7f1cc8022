#include <qz/printing/document.h>

#include <qz/core/log.h>
#include <qz/dialogs/file_dialog.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_name.h>
#include <qz/streams/file_stream.h>
#include <qz/win32.h>

#include "core/handles.h"
#include "printing/doc_support.h"

#include <io.h>

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace {

constexpr unsigned kTransferSize = 4096;

using FileIdentity = std::tuple<DWORD, DWORD, DWORD>;

/// Where the file system keeps a file, which another drive, a share or a link may lead to as well.
std::optional<FileIdentity> IdentifyFile(const qzString& path) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const qz::UniqueHandle file(qz::NullIfInvalid(
        ::CreateFileA(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr)));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !::GetFileInformationByHandle(file, &info))
        return std::nullopt;
    return FileIdentity(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
}

bool HasExtension(const qzString& path) {
    qzString extension;
    qzSplitPath(path.c_str(), nullptr, nullptr, &extension);
    return !extension.IsEmpty();
}

bool MayReplace(const qzString& path, qzWindow* parent) {
    if (!qzFileExists(path))
        return true;
    const qzString question = qzString::Format(
        qzTranslate("File '%s' already exists.\nDo you want to replace it?"), path.c_str());
    return qzMessageBox(question, qzTranslate("Save as"), qzYES_NO | qzICON_WARNING, parent) ==
           qzYES;
}

bool HasReadWell(const qzInputStream& stream) {
    return stream.IsStreamOk() || stream.GetStreamError() == qzSTREAM_AT_END;
}

/// Otherwise a locked or read-only file would be noticed only when it is to be replaced. The
/// attribute is asked for as well, because an account that may write anything can open such a file
/// for writing, and a save must still leave it alone.
bool IsNewOrWritable(const qzString& file) {
    return !qzPathExists(file) &&
           (!qzFileExists(file) ||
            (qzFile::Access(file, qzFile::OPEN_WRITE) && qzFile().Open(file, qzFile::OPEN_APPEND)));
}

/// Copies the bytes from `begin` to `end` of one file to the same place in the other.
bool CopyRange(qzFile& from, qzFile& to, long begin, long end) {
    if (from.Seek(begin) == qzBAD_OFFSET || to.Seek(begin) == qzBAD_OFFSET)
        return false;
    char buffer[kTransferSize];
    for (long at = begin; at < end;) {
        const long count = from.Read(buffer, std::min<long>(sizeof buffer, end - at));
        const auto wanted = static_cast<unsigned>(count);
        if (count <= 0 || to.Write(buffer, wanted) != wanted)
            return false;
        at += count;
    }
    return true;
}

/// Makes `target` hold the bytes of `source`. What lies beyond the old end goes first, so that a
/// disk without room for it leaves the old file as it was; a file that refuses the first of the
/// old bytes is cut back to its old end as well.
bool Overwrite(const qzString& target, const qzString& source) {
    qzFile from;
    qzFile to;
    if (!from.Open(source, qzFile::OPEN_READ) || !to.Open(target, qzFile::OPEN_READ_WRITE))
        return false;
    const long newSize = from.Length();
    const long oldSize = to.Length();
    if (newSize < 0 || oldSize < 0)
        return false;

    const bool grows = newSize > oldSize;
    if ((grows && !CopyRange(from, to, oldSize, newSize)) ||
        !CopyRange(from, to, 0, std::min(oldSize, newSize))) {
        if (grows)
            _chsize(to.GetDescriptor(), oldSize);
        return false;
    }
    return _chsize(to.GetDescriptor(), newSize) == 0 && to.Close();
}

/// The saved bytes, in a file beside the document until they take its place. That file is gone
/// when this ends, whether the save succeeded or not.
class Replacement {
public:
    explicit Replacement(const qzString& document) {
        qzFileName name(document);
        name.Normalize(qzNORMALIZE_ABSOLUTE);
        m_document = name.GetFullPath();
        m_name = qzFileName::CreateTempFileName(m_document, &m_file);
    }
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;
    ~Replacement() {
        m_file.Close();
        if (!m_name.IsEmpty() && !qzRemoveFile(m_name))
            qzLogSysError(qzTranslate("can't remove temporary file '%s'"), m_name.c_str());
    }

    bool IsOpened() const { return m_file.IsOpened(); }
    qzFile& GetFile() { return m_file; }

    /// False with the document as it was, unless a write into it failed part-way.
    bool Commit() {
        if (!m_file.Close())
            return false;
        if (::MoveFileExA(m_name, m_document, MOVEFILE_REPLACE_EXISTING)) {
            m_name.Clear();
            return true;
        }
        // A program that holds the document open without sharing its deletion refuses the move
        // but not a write, and viewers and backup tools often do.
        return Overwrite(m_document, m_name);
    }

private:
    qzString m_document;
    qzString m_name;
    qzFile m_file;
};

// These two close the file before anybody shows a message about it.

/// The message for a failure, which leaves the old file as it was, or null.
const char* WriteDocument(qzDocument& document, const qzString& file) {
    if (!IsNewOrWritable(file))
        return qzTranslate("Sorry, could not open this file for saving.");
    Replacement replacement(file);
    if (!replacement.IsOpened())
        return qzTranslate("Sorry, could not open this file for saving.");

    qzFileOutputStream stream(replacement.GetFile());
    if (!document.SaveObject(stream).IsStreamOk() || !replacement.Commit())
        return qzTranslate("Sorry, could not save this file.");
    return nullptr;
}

bool ReadDocument(qzDocument& document, const qzString& file) {
    qzFileInputStream stream(file);
    return stream.IsOpened() && HasReadWell(document.LoadObject(stream));
}

} // namespace

qzDocument* qz::FindDocumentOfFile(const qzDocManager* manager, const qzString& file,
                                   const qzDocument* except) {
    if (!manager)
        return nullptr;
    const qzFileName wanted(file);
    const std::optional<FileIdentity> identity = IdentifyFile(file);
    return manager->GetDocuments().FirstThat([&](const qzDocument* document) {
        if (document == except || !document->GetDocumentSaved())
            return false;
        // The names decide for a file that has gone, or that no one may look at.
        return wanted.SameAs(qzFileName(document->GetFilename())) ||
               (identity && IdentifyFile(document->GetFilename()) == identity);
    });
}

bool qzDocument::Save() {
    if (m_isSaved && !IsModified())
        return true;
    return m_isSaved && !m_fileName.IsEmpty() ? OnSaveDocument(qzString(m_fileName)) : SaveAs();
}

bool qzDocument::SaveAs() {
    const qzString path = AskForFilename();
    if (path.IsEmpty())
        return false;
    // Its next save would undo this one, or this document's next save that one.
    if (qz::FindDocumentOfFile(qz::FindManager(this), path, this)) {
        const qzString message = qzString::Format(
            qzTranslate("The file '%s' is open in another document."), path.c_str());
        return ReportFileError(message.c_str());
    }

    const qzString oldName = m_fileName;
    const qzString oldTitle = std::exchange(m_title, qzFileNameFromPath(path));
    SetFilename(path, true);
    if (!OnSaveDocument(path)) {
        m_title = oldTitle;
        SetFilename(oldName, true);
        return false;
    }
    if (qzDocManager* manager = GetDocumentManager())
        manager->AddFileToHistory(path);
    return true;
}

qzString qzDocument::AskForFilename() const {
    const qzDocTemplate* type = GetDocumentTemplate();
    if (!type)
        return {};

    const qzString& extension = type->GetDefaultExtension();
    const qzString chosen = qzFileSelector(qzTranslate("Save as"), type->GetDirectory().c_str(),
                                           qzFileNameFromPath(m_fileName).c_str(),
                                           extension.c_str(), type->GetFileFilter().c_str(),
                                           qzFD_SAVE | qzFD_OVERWRITE_PROMPT, GetDocumentWindow());
    if (chosen.IsEmpty() || HasExtension(chosen))
        return chosen;

    // With an extension this is another file than the one that the dialog has asked about.
    const qzString completed = chosen + '.' + extension;
    return extension.IsEmpty() || MayReplace(completed, GetDocumentWindow()) ? completed
                                                                             : qzString();
}

bool qzDocument::ReportFileError(const char* message) const {
    qz::ShowFileError(message, GetDocumentWindow());
    return false;
}

bool qzDocument::OnSaveDocument(const qzString& file) {
    if (file.IsEmpty())
        return false;
    if (const char* error = WriteDocument(*this, file))
        return ReportFileError(error);

    Modify(false);
    SetFilename(file);
    m_isSaved = true;
    return true;
}

bool qzDocument::OnOpenDocument(const qzString& file) {
    if (!OnSaveModified())
        return false;
    if (!ReadDocument(*this, file))
        return ReportFileError(qzTranslate("Sorry, could not open this file."));

    SetFilename(file, true);
    Modify(false);
    m_isSaved = true;
    UpdateAllViews();
    return true;
}

bool qzTransferFileToStream(const qzString& file, qzOutputStream& stream) {
    qzFFile source(file.c_str(), "rb");
    if (!source.IsOpened())
        return false;

    char buffer[kTransferSize];
    do {
        const unsigned count = source.Read(buffer, sizeof buffer);
        if (source.Error() || stream.Write(buffer, count).LastWrite() != count ||
            !stream.IsStreamOk())
            return false;
    } while (!source.Eof());
    return true;
}

bool qzTransferStreamToFile(qzInputStream& stream, const qzString& file) {
    qzFFile target;
    if (!HasReadWell(stream) || !target.Open(file.c_str(), "wb"))
        return false;

    char buffer[kTransferSize];
    unsigned count = 0;
    do {
        count = stream.Read(buffer, sizeof buffer).LastRead();
        if (!HasReadWell(stream) || target.Write(buffer, count) != count)
            return false;
    } while (count != 0);
    return target.Close();
}
