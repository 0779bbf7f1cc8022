// The free functions that work on the disk, and the path list.
#include <qz/streams/file_functions.h>

#include <qz/core/log.h>
#include <qz/core/tokenizer.h>
#include <qz/core/translate.h>
#include <qz/streams/dir.h>
#include <qz/streams/file.h>
#include <qz/streams/file_name.h>
#include <qz/system/environment.h>

#include "core/system_text.h"
#include "streams/file_time.h"
#include "streams/offsets.h"
#include "streams/paths.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <direct.h>

using namespace qz;

namespace {

struct FileSearch {
    qzString prefix;
    std::unique_ptr<qzDir> dir;

    /// The path of an entry, or the end of the search when none was found.
    qzString Report(bool found, const qzString& name) {
        if (!found)
            dir.reset();
        return found ? prefix + name : qzString();
    }
};

FileSearch& TheSearch() {
    static FileSearch search;
    return search;
}

int DirFlagsFor(int findFlags) {
    switch (findFlags) {
    case qzFIND_FILES: return qzDIRFLAG_FILES;
    case qzFIND_DIRS: return qzDIRFLAG_DIRS;
    default: return qzDIRFLAG_FILES | qzDIRFLAG_DIRS;
    }
}

bool AppendFile(const qzString& name, qzTempFile& output) {
    qzFile input(name);
    char block[kCopyBlockSize];
    long count = input.IsOpened() ? input.Read(block, sizeof block) : -1;
    while (count > 0 && output.Write(block, static_cast<unsigned>(count)))
        count = input.Read(block, sizeof block);
    return count == 0;
}

qzArrayString SplitPathList(const qzString& list) {
    qzArrayString dirs;
    for (qzStringTokenizer pieces(list, ";"); pieces.HasMoreTokens();) {
        if (const qzString dir = pieces.GetNextToken(); !dir.IsEmpty())
            dirs.Add(dir);
    }
    return dirs;
}

/// A move across volumes, or past a file that is in use. The copy is made beside the target, and
/// replaces it only once the source is gone; the source comes back if the target cannot be
/// replaced.
bool CopyAndRemove(const qzString& from, const qzString& to) {
    qzFileName target(to);
    target.Normalize(qzNORMALIZE_ABSOLUTE);
    const qzString copy = qzFileName::CreateTempFileName(target.GetFullPath());
    if (copy.IsEmpty())
        return false;

    if (!::CopyFileA(from, copy, FALSE)) {
        qzLogSysError(qzTranslate("Failed to copy the file '%s' to '%s'"), from.c_str(),
                      to.c_str());
        qzRemoveFile(copy);
        return false;
    }
    if (!qzRemoveFile(from)) {
        qzLogSysError(qzTranslate("can't remove file '%s'"), from.c_str());
        qzRemoveFile(copy);
        return false;
    }
    if (::MoveFileExA(copy, target.GetFullPath(), MOVEFILE_REPLACE_EXISTING))
        return true;

    qzLogSysError(qzTranslate("can't remove file '%s'"), to.c_str());
    // Should even this fail, the copy stays where it is, since it is the only one.
    ::MoveFileExA(copy, from, MOVEFILE_COPY_ALLOWED);
    return false;
}

} // namespace

bool qzFileExists(const qzString& name) {
    const DWORD attributes = ::GetFileAttributesA(name);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool qzPathExists(const char* path) {
    const auto isDriveRoot = [](const qzString& dir) { return dir.Length() == 3 && dir[1] == ':'; };
    qzString dir(path);
    while (IsSlash(dir.Last()) && dir.Length() > 1 && !isDriveRoot(dir))
        dir.RemoveLast();
    const DWORD attributes = ::GetFileAttributesA(dir);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool qzCopyFile(const qzString& from, const qzString& to, bool overwrite) {
    if (::CopyFileA(from, to, !overwrite))
        return true;
    qzLogSysError(qzTranslate("Failed to copy the file '%s' to '%s'"), from.c_str(), to.c_str());
    return false;
}

bool qzRenameFile(const qzString& from, const qzString& to) {
    // Where one move can replace the target, no failure can leave it half written. A directory
    // cannot replace anything.
    const DWORD flags = qzFileExists(from) ? MOVEFILE_REPLACE_EXISTING : 0;
    return ::MoveFileExA(from, to, flags) || CopyAndRemove(from, to);
}

bool qzRemoveFile(const qzString& name) {
    return std::remove(name) == 0;
}

bool qzConcatFiles(const qzString& first, const qzString& second, const qzString& target) {
    const qzLogNull silence;
    qzTempFile output(target);
    if (AppendFile(first, output) && AppendFile(second, output) && output.Commit())
        return true;
    output.Discard();
    return false;
}

bool qzMkdir(const qzString& dir, int) {
    if (_mkdir(dir) == 0)
        return true;
    qzLogSysError(qzTranslate("Directory '%s' couldn't be created"), dir.c_str());
    return false;
}

bool qzRmdir(const qzString& dir, int) {
    return _rmdir(dir) == 0;
}

qzInt64 qzFileModificationTime(const qzString& name) {
    // Not `stat`, whose answer passes through local time and so depends on the season.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExA(name, GetFileExInfoStandard, &data))
        return -1;
    return ToMillisecondsSince1970(data.ftLastWriteTime) / 1000;
}

char* qzGetWorkingDirectory(char* buffer, int size) {
    size = std::max(size, 0);
    if (!buffer)
        buffer = new char[static_cast<size_t>(size) + 1]();
    if (size == 0 || !_getcwd(buffer, size)) {
        qzLogSysError(qzTranslate("Failed to get the working directory"));
        std::fill_n(buffer, std::min(size, 1), '\0');
    }
    return buffer;
}

qzString qzGetCwd() {
    const std::unique_ptr<char[]> dir(qzGetWorkingDirectory());
    return dir.get();
}

bool qzSetWorkingDirectory(const qzString& dir) {
    return ::SetCurrentDirectoryA(dir);
}

qzString qzGetOSDirectory() {
    return QuerySystemText(::GetWindowsDirectoryA).value_or(qzString());
}

char* qzGetTempFileName(const qzString& prefix, char* buffer) {
    qzString name;
    if (!qzGetTempFileName(prefix, name))
        return nullptr;
    return buffer ? std::strcpy(buffer, name) : copystring(name);
}

bool qzGetTempFileName(const qzString& prefix, qzString& name) {
    name = qzFileName::CreateTempFileName(prefix);
    return !name.IsEmpty();
}

qzString qzFindFirstFile(const char* spec, int flags) {
    qzString dir;
    qzSplitPath(spec, &dir, nullptr, nullptr);

    FileSearch& search = TheSearch();
    search.prefix = JoinPath(dir.IsEmpty() ? qzString(".") : dir, qzString());
    search.dir = std::make_unique<qzDir>(search.prefix);

    qzString name;
    const bool found = search.dir->GetFirst(&name, qzFileNameFromPath(spec), DirFlagsFor(flags));
    return search.Report(found, name);
}

qzString qzFindNextFile() {
    FileSearch& search = TheSearch();
    qzString name;
    const bool found = search.dir && search.dir->GetNext(&name);
    return search.Report(found, name);
}

bool qzFindFileInPath(qzString* result, const char* pathList, const char* file) {
    if (!file || !*file)
        return false;
    const qzString name(IsSlash(*file) ? file + 1 : file);
    for (const qzString& dir : SplitPathList(pathList)) {
        if (const qzString candidate = JoinPath(dir, name); qzFileExists(candidate)) {
            if (result)
                *result = candidate;
            return true;
        }
    }
    return false;
}

QZ_DYNAMIC_CLASS(qzPathList, qzStringList)

void qzPathList::Add(const qzString& dir) {
    qzStringList::Add(dir);
}

void qzPathList::AddEnvList(const qzString& variable) {
    qzString value;
    qzGetEnv(variable, &value);
    for (const qzString& dir : SplitPathList(value))
        Add(dir);
}

bool qzPathList::Member(const qzString& dir) const {
    return std::any_of(begin(), end(),
                       [&](const char* entry) { return dir.IsSameAs(entry, false); });
}

void qzPathList::EnsureFileAccessible(const qzString& file) {
    const qzString dir = qzPathOnly(file);
    if (!dir.IsEmpty() && !Member(dir))
        Add(dir);
}

qzString qzPathList::FindValidPath(const qzString& file) const {
    const qzString expanded = qzExpandPath(file);
    if (qzFileExists(expanded))
        return expanded;

    const qzString name = qzIsAbsolutePath(expanded) ? qzFileNameFromPath(expanded) : expanded;
    for (const char* dir : *this) {
        if (const qzString candidate = WithBackslashes(JoinPath(dir, name));
            qzFileExists(candidate))
            return candidate;
    }
    return qzString();
}

qzString qzPathList::FindAbsoluteValidPath(const qzString& file) const {
    const qzString path = FindValidPath(file);
    return path.IsEmpty() || qzIsAbsolutePath(path) ? path : JoinPath(qzGetCwd(), path);
}
