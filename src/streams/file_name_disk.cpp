// What a file name asks of the disk and of the process.
#include <qz/streams/file_name.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/streams/file.h>
#include <qz/system/date_time.h>
#include <qz/system/environment.h>

#include "core/handles.h"
#include "core/system_text.h"
#include "streams/file_time.h"
#include "streams/paths.h"

using namespace qz;

namespace {

constexpr int kTempFilePermissions = 0600;

struct FileTimes {
    FILETIME access;
    FILETIME modification;
    FILETIME creation;
};

/// A file that is open for one operation on its attributes, sharing everything with whoever else
/// has it open, so that the times of a file in use can be read and set. A directory named like a
/// file opens too.
class qzFileHandle {
public:
    enum Mode { Read, Write };

    qzFileHandle(const qzString& name, Mode mode)
        : m_handle(NullIfInvalid(
              ::CreateFileA(name, mode == Read ? FILE_READ_ATTRIBUTES : FILE_WRITE_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr))),
          m_error(m_handle ? ERROR_SUCCESS : ::GetLastError()) {
        if (!m_handle) {
            const char* purpose = mode == Read ? qzTranslate("reading") : qzTranslate("writing");
            qzLogSysError(m_error, qzTranslate("Failed to open '%s' for %s"), name.c_str(),
                          purpose);
        }
    }
    qzFileHandle(const qzFileHandle&) = delete;
    qzFileHandle& operator=(const qzFileHandle&) = delete;
    ~qzFileHandle() {
        if (m_handle && !::CloseHandle(m_handle))
            qzLogSysError(qzTranslate("Failed to close file handle"));
    }

    operator HANDLE() const { return m_handle; }
    /// Why the file did not open.
    DWORD GetError() const { return m_error; }

private:
    HANDLE m_handle;
    DWORD m_error;
};

void StoreTime(const FILETIME& time, qzDateTime* result) {
    if (result)
        *result = qzDateTime::FromValue(ToMillisecondsSince1970(time));
}

/// A null date gives the file time zero, which tells Windows to leave that time alone.
bool ToFileTime(const qzDateTime* date, FILETIME& time) {
    time = FILETIME();
    if (!date)
        return true;
    const auto converted = FromMillisecondsSince1970(date->GetValue());
    if (!date->IsValid() || !converted)
        return false;
    time = *converted;
    return true;
}

bool FindEntry(const qzString& path, WIN32_FIND_DATAA& entry) {
    return UniqueSearch(NullIfInvalid(::FindFirstFileA(path, &entry))) != nullptr;
}

// Each of these gives the error that stopped it, or ERROR_SUCCESS.

DWORD ReadDirectoryTimes(const qzString& path, FileTimes& times) {
    WIN32_FIND_DATAA entry;
    if (!FindEntry(path, entry))
        return ::GetLastError();
    times = {entry.ftLastAccessTime, entry.ftLastWriteTime, entry.ftCreationTime};
    return ERROR_SUCCESS;
}

DWORD ReadFileTimes(const qzString& path, FileTimes& times) {
    const qzFileHandle file(path, qzFileHandle::Read);
    if (!file)
        return file.GetError();
    return ::GetFileTime(file, &times.creation, &times.access, &times.modification)
               ? ERROR_SUCCESS
               : ::GetLastError();
}

DWORD WriteFileTimes(const qzString& path, const FileTimes& times) {
    const qzFileHandle file(path, qzFileHandle::Write);
    if (!file)
        return file.GetError();
    return ::SetFileTime(file, &times.creation, &times.access, &times.modification)
               ? ERROR_SUCCESS
               : ::GetLastError();
}

/// What stands before the first directory component of a native name.
qzString RootOf(const qzFileName& name) {
    return VolumePrefix(name.GetVolume(), qzPATHFMT_NATIVE) + (name.IsRelative() ? "" : "\\");
}

/// Looks the components up one by one, for as long as they exist.
qzString LengthenExistingPart(const qzFileName& name) {
    qzString path = RootOf(name);
    bool isShare = IsServer(name.GetVolume());
    bool exists = true;
    const auto append = [&](const qzString& component) {
        // A search for any of these would fail or answer with the name of something else.
        const bool searchable = !isShare && !component.IsEmpty() && component != "." &&
                                component != ".." &&
                                component.find_first_of("*?<>\"") == qzString::npos;
        WIN32_FIND_DATAA entry;
        exists = exists && (!searchable || FindEntry(path + component, entry));
        path += searchable && exists ? entry.cFileName : component.c_str();
        isShare = false;
    };

    for (const qzString& dir : name.GetDirs()) {
        append(dir);
        path += '\\';
    }
    append(name.GetFullName());
    return path;
}

} // namespace

qzString qzFileName::GetShortPath() const {
    const qzString path = GetFullPath();
    const auto query = [&](char* text, DWORD size) {
        return ::GetShortPathNameA(path, text, size);
    };
    return QuerySystemText(query).value_or(path);
}

qzString qzFileName::GetLongPath() const {
    const qzString path = GetFullPath();
    const auto query = [&](char* text, DWORD size) { return ::GetLongPathNameA(path, text, size); };
    const auto longPath = QuerySystemText(query);
    return longPath ? *longPath : LengthenExistingPart(*this);
}

qzString qzFileName::GetCwd(const qzString& volume) {
    const qzString current = qzGetCwd();
    if (volume.IsEmpty())
        return current;

    SetCwd(volume + GetVolumeSeparator());
    const qzString ofVolume = qzGetCwd();
    SetCwd(current);
    return ofVolume;
}

void qzFileName::AssignCwd(const qzString& volume) {
    AssignDir(GetCwd(volume));
}

bool qzFileName::SetCwd(const qzString& dir) {
    return qzSetWorkingDirectory(dir);
}

bool qzFileName::SetCwd() const {
    return SetCwd(GetFullPath());
}

qzString qzFileName::GetHomeDir() {
    return qzGetHomeDir();
}

void qzFileName::AssignHomeDir() {
    AssignDir(GetHomeDir());
}

bool qzFileName::FileExists(const qzString& name) {
    return qzFileExists(name);
}

bool qzFileName::FileExists() const {
    return FileExists(GetFullPath());
}

bool qzFileName::DirExists(const qzString& dir) {
    return qzPathExists(dir);
}

bool qzFileName::DirExists() const {
    return DirExists(GetFullPath());
}

qzString qzFileName::CreateTempFileName(const qzString& prefix, qzFile* file) {
    qzString dir, stem;
    SplitPath(prefix, &dir, &stem, nullptr);
    if (dir.IsEmpty()) {
        const auto query = [](char* text, DWORD size) { return ::GetTempPathA(size, text); };
        dir = QuerySystemText(query).value_or(".");
    }

    char path[MAX_PATH + 1];
    if (!::GetTempFileNameA(WithBackslashes(dir), stem, 0, path)) {
        qzLogSysError(qzTranslate("Failed to create a temporary file name"));
        return qzString();
    }
    if (file && !file->IsOpened() && !file->Open(path, qzFile::OPEN_WRITE, kTempFilePermissions)) {
        qzLogError(qzTranslate("Failed to open temporary file."));
        return qzString();
    }
    return path;
}

void qzFileName::AssignTempFileName(const qzString& prefix, qzFile* file) {
    Assign(CreateTempFileName(prefix, file));
}

bool qzFileName::Mkdir(const qzString& dir, int permissions, int flags) {
    if (!(flags & qzMKDIR_PARENTS))
        return qzMkdir(dir, permissions);

    const qzFileName name = DirName(dir);
    qzString path = RootOf(name);
    for (const qzString& component : name.GetDirs()) {
        path += component;
        if (!DirExists(path) && !qzMkdir(path, permissions))
            return false;
        path += '\\';
    }
    return true;
}

bool qzFileName::Mkdir(int permissions, int flags) const {
    return Mkdir(GetFullPath(), permissions, flags);
}

bool qzFileName::Rmdir(const qzString& dir) {
    return qzRmdir(dir);
}

bool qzFileName::Rmdir() const {
    return Rmdir(GetFullPath());
}

bool qzFileName::GetTimes(qzDateTime* access, qzDateTime* modification,
                          qzDateTime* creation) const {
    const qzString path = GetFullPath();
    FileTimes times;
    const DWORD error = IsDir() ? ReadDirectoryTimes(GetPath(), times) : ReadFileTimes(path, times);
    if (error != ERROR_SUCCESS) {
        qzLogSysError(error, qzTranslate("Failed to retrieve file times for '%s'"), path.c_str());
        return false;
    }
    StoreTime(times.access, access);
    StoreTime(times.modification, modification);
    StoreTime(times.creation, creation);
    return true;
}

bool qzFileName::SetTimes(const qzDateTime* access, const qzDateTime* modification,
                          const qzDateTime* creation) const {
    const qzString path = GetFullPath();
    FileTimes times;
    DWORD error = ERROR_NOT_SUPPORTED;
    if (!IsDir()) {
        const bool converted = ToFileTime(access, times.access) &&
                               ToFileTime(modification, times.modification) &&
                               ToFileTime(creation, times.creation);
        error = converted ? WriteFileTimes(path, times) : ERROR_INVALID_PARAMETER;
    }
    if (error == ERROR_SUCCESS)
        return true;
    qzLogSysError(error, qzTranslate("Failed to modify file times for '%s'"), path.c_str());
    return false;
}

bool qzFileName::Touch() const {
    const qzDateTime now = qzDateTime::Now();
    return SetTimes(&now, &now, nullptr);
}
