#include <qz/streams/file_system.h>

#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/streams/file_stream.h>
#include <qz/system/mime_types.h>

#include "streams/location.h"
#include "streams/paths.h"

#include <initializer_list>
#include <memory>
#include <utility>

using namespace qz;

namespace {

/// Makes sure that the commonest types are known on a machine whose registry lacks them.
void AddFallbackTypesOnce() {
    static bool added = false;
    if (std::exchange(added, true))
        return;

    const qzFileTypeInfo types[] = {
        {"image/jpeg", "", "", "JPEG image (from fallback)", "jpg", "jpeg", nullptr},
        {"image/gif", "", "", "GIF image (from fallback)", "gif", nullptr},
        {"image/png", "", "", "PNG image (from fallback)", "png", nullptr},
        {"image/bmp", "", "", "windows bitmap image (from fallback)", "bmp", nullptr},
        {"text/html", "", "", "HTML document (from fallback)", "htm", "html", nullptr},
        {}};
    qzTheMimeTypesManager->AddFallbacks(types);
}

bool IsFileToOpen(const qzString& path) {
    return qzFileExists(path) && !IsDevice(path);
}

qzString LocalFilePath(const qzString& rightLocation) {
    return PathOfUrl(rightLocation, IsFileToOpen);
}

/// The search's pattern may hold escapes too; it is the folder that must be there.
qzString LocalSearchPath(const qzString& rightLocation) {
    return PathOfUrl(rightLocation, [](const qzString& spec) {
        const qzString folder = qzPathOnly(spec);
        return folder.IsEmpty() || qzPathExists(folder);
    });
}

/// Whether the location begins with a protocol or a drive, and so needs no current path.
bool StandsAlone(const qzString& location) {
    const unsigned first = location.find_first_of("/:#");
    return first != qzString::npos && location[first] == ':';
}

} // namespace

class qzFileSystemModule : public qzModule {
    QZ_CLASS(qzFileSystemModule)
public:
    bool OnInit() override {
        qzFileSystem::AddHandler(new qzLocalFSHandler);
        return true;
    }

    void OnExit() override { qzFileSystem::CleanUpHandlers(); }
};

QZ_DYNAMIC_CLASS(qzFileSystemModule, qzModule)
QZ_ABSTRACT_CLASS(qzFSFile, qzObject)
QZ_ABSTRACT_CLASS(qzFileSystemHandler, qzObject)
QZ_DYNAMIC_CLASS(qzFileSystem, qzObject)

qzFSFile::qzFSFile(qzInputStream* stream, const qzString& location, const qzString& mimeType,
                   const qzString& anchor, const qzDateTime& modificationTime)
    : m_stream(stream), m_location(location), m_mimeType(mimeType.Lower()), m_anchor(anchor),
      m_modificationTime(modificationTime) {}

qzFSFile::~qzFSFile() {
    delete m_stream;
}

qzString qzFileSystemHandler::FindFirst(const qzString&, int) {
    return qzString();
}

qzString qzFileSystemHandler::FindNext() {
    return qzString();
}

qzString qzFileSystemHandler::GetMimeTypeFromExt(const qzString& location) {
    const qzString right = GetRightLocation(location);
    const unsigned last = right.find_last_of("./\\:");
    if (last != qzString::npos && right[last] != '.')
        return qzString();

    AddFallbackTypesOnce();
    // The manager minds no case in extensions, as Windows does, also in the fallback table.
    const qzString extension = last == qzString::npos ? qzString() : right.Mid(last + 1);
    const std::unique_ptr<qzFileType> type(
        qzTheMimeTypesManager->GetFileTypeFromExtension(extension));
    qzString mimeType;
    return type && type->GetMimeType(&mimeType) ? mimeType : qzString();
}

bool qzLocalFSHandler::CanOpen(const qzString& location) {
    return IsFileProtocol(GetProtocol(location));
}

qzFSFile* qzLocalFSHandler::OpenFile(qzFileSystem&, const qzString& location) {
    const qzString right = GetRightLocation(location);
    const qzString path = LocalFilePath(right);
    if (!IsFileToOpen(path))
        return nullptr;

    // A file that is there but cannot be read, such as one that another program holds, is only
    // not opened: the next location may well be.
    const qzLogNull quiet;
    auto stream = std::make_unique<qzFFileInputStream>(path);
    if (!stream->IsOpened())
        return nullptr;

    // Without its protocol, "///c:/a" would read as the protocol "///c" when it is opened again.
    // A location that holds escapes of other characters, such as "html%2Fa%20b.htm" or a name as
    // written like 'x%41y\page.htm', comes back as the file's URL, which reads one way only: links
    // relative to it, escaped or not, then reach its neighbours.
    const bool readsTwoWays = FileNameOfUrl(right, true).GetFullPath() != path ||
                              FileNameOfUrl(right, false).GetFullPath() != path;
    const qzString stored = readsTwoWays ? qzFileSystem::FileNameToURL(qzFileName(path))
                                         : qzString(WithoutSlashesBeforeDrive(right.View()));
    return new qzFSFile(stream.release(), stored, GetMimeTypeFromExt(location), GetAnchor(location),
                        qzDateTime::FromTimeT(qzFileModificationTime(path)));
}

qzString qzLocalFSHandler::FindFirst(const qzString& spec, int flags) {
    return qzFindFirstFile(LocalSearchPath(GetRightLocation(spec)), flags);
}

qzString qzLocalFSHandler::FindNext() {
    return qzFindNextFile();
}

qzList qzFileSystem::m_Handlers;

void qzFileSystem::ChangePathTo(const qzString& location, bool isDirectory) {
    m_path = CleanLocation(location);
    m_base = m_path;
    if (!isDirectory)
        m_path = DirectoryOfLocation(m_path);
    else if (!m_path.IsEmpty() && m_path.Last() != '/' && m_path.Last() != ':')
        m_base = m_path += '/';
}

qzFSFile* qzFileSystem::OpenFile(const qzString& location) {
    const qzString cleaned = CleanLocation(location);
    const qzString link = WithSlashes(location);
    m_lastOpened.Clear();
    if (m_path.IsEmpty())
        return OpenWithAnyHandler(cleaned);
    // A link on a page from a host means a place on that host and nothing else: pasting the two
    // together would turn "/x" into "host/dir//x" and leave "../" to the server, and trying the
    // link on its own would open a local file that the page never named. Only a scheme takes a
    // link elsewhere; a colon in its query ("x.htm?at=12:30") does not.
    if (NamesAHost(m_base.View()) && !NamesAScheme(link.View()))
        return OpenWithAnyHandler(ResolveOnHost(m_base.View(), link.View()));
    if (StandsAlone(cleaned))
        return OpenWithAnyHandler(cleaned);
    qzFSFile* const file = OpenWithAnyHandler(m_path + cleaned);
    return file ? file : OpenWithAnyHandler(cleaned);
}

qzFSFile* qzFileSystem::OpenWithAnyHandler(const qzString& location) {
    for (qzObject* const entry : m_Handlers) {
        auto* const handler = static_cast<qzFileSystemHandler*>(entry);
        if (!handler->CanOpen(location))
            continue;
        if (qzFSFile* const file = handler->OpenFile(*this, location)) {
            m_lastOpened = location;
            return file;
        }
    }
    return nullptr;
}

qzString qzFileSystem::FindFirst(const qzString& spec, int flags) {
    m_searchHandler = nullptr;
    const qzString slashed = WithSlashes(spec);
    for (const qzString& candidate : {m_path + slashed, slashed}) {
        for (qzObject* const entry : m_Handlers) {
            auto* const handler = static_cast<qzFileSystemHandler*>(entry);
            if (handler->CanOpen(candidate)) {
                m_searchHandler = handler;
                return handler->FindFirst(candidate, flags);
            }
        }
    }
    return qzString();
}

qzString qzFileSystem::FindNext() {
    // The handlers may have been cleaned up since the search began.
    const qzObject* const handler = m_searchHandler;
    return handler && m_Handlers.Find(handler) ? m_searchHandler->FindNext() : qzString();
}

void qzFileSystem::AddHandler(qzFileSystemHandler* handler) {
    if (handler)
        m_Handlers.Append(handler);
}

void qzFileSystem::CleanUpHandlers() {
    m_Handlers.DeleteContents(true);
    m_Handlers.Clear();
    // The list's own destructor runs too late to call into the application's handlers.
    m_Handlers.DeleteContents(false);
}
