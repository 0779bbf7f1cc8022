/// \file
/// Free functions on file names, files and directories. Both '\\' and '/' separate directories.
#pragma once

#include <qz/core/list.h>
#include <qz/core/string.h>

/// The permissions of a new directory unless the caller gives others. Windows ignores them.
constexpr int qzDEFAULT_DIR_PERMISSIONS = 0777;

/// What qzFindFirstFile() and qzFileSystem::FindFirst() look for.
enum qzFindFlags { qzFIND_ALL, qzFIND_FILES, qzFIND_DIRS };

/// False for a directory.
QZ_API bool qzFileExists(const qzString& name);

/// Whether a directory exists; trailing separators are ignored.
QZ_API bool qzPathExists(const char* path);

/// Whether the name begins with a separator or a drive.
QZ_API bool qzIsAbsolutePath(const qzString& name);
QZ_API bool qzEndsWithPathSeparator(const char* path);

/// Whether the pattern holds a '*', '?', '[' or '{' without a backslash before it.
QZ_API bool qzIsWild(const qzString& pattern);

/// Matches with '*' and '?', minding case; a backslash makes the next character literal. With
/// `dotSpecial`, a text that begins with a dot never matches.
QZ_API bool qzMatchWild(const qzString& pattern, const qzString& text, bool dotSpecial = true);

/// Splits into the directory (with its drive, without a final separator), the name and the
/// extension (without the dot). Any of the results may be null.
QZ_API void qzSplitPath(const char* path, qzString* dir, qzString* name, qzString* ext);

/// The name with its extension; the second form points into `path`.
QZ_API qzString qzFileNameFromPath(const qzString& path);
QZ_API char* qzFileNameFromPath(char* path);

/// The text before the last separator; "A:." for "A:name"; otherwise empty.
QZ_API qzString qzPathOnly(const qzString& path);

QZ_API void qzStripExtension(char* name);
QZ_API void qzStripExtension(qzString& name);

/// Turns backslashes into slashes and everything else into lower case.
QZ_API void qzDos2UnixFilename(char* name);
QZ_API void qzUnix2DosFilename(char* name);

/// Turns slashes into backslashes and removes inner "." and ".." components, in place.
QZ_API char* qzRealPath(char* path);

/// Expands ${NAME}, $(NAME) and a leading '~', then applies qzRealPath(). The first form needs a
/// buffer large enough for the result, and returns it.
QZ_API char* qzExpandPath(char* buffer, const char* name);
QZ_API qzString qzExpandPath(const char* name);

/// The reverse: the value of `envName` becomes ${envName} and the home directory ~user. The result
/// is valid until the next call, and null for an empty name.
QZ_API char* qzContractPath(const qzString& file, const qzString& envName = qzString(),
                            const qzString& user = qzString());

/// The name expanded and made absolute, to be freed with `delete[]`; null for an empty name.
QZ_API char* qzCopyAbsolutePath(const qzString& file);

QZ_API bool qzCopyFile(const qzString& from, const qzString& to, bool overwrite = true);

/// Overwrites `to`, and works across drives. False, with both files left as they were, when the
/// source cannot be removed or the target cannot be replaced.
QZ_API bool qzRenameFile(const qzString& from, const qzString& to);
QZ_API bool qzRemoveFile(const qzString& name);

/// Makes `target`, which may be one of the two, hold `first` followed by `second`. On failure the
/// target is left alone.
QZ_API bool qzConcatFiles(const qzString& first, const qzString& second, const qzString& target);

QZ_API bool qzMkdir(const qzString& dir, int permissions = qzDEFAULT_DIR_PERMISSIONS);
QZ_API bool qzRmdir(const qzString& dir, int flags = 0);

/// Seconds since 1970 (UTC); -1 when the file cannot be examined.
QZ_API qzInt64 qzFileModificationTime(const qzString& name);

/// Fills `buffer`, with an empty text on failure. Given null, allocates one to be freed with
/// `delete[]`.
QZ_API char* qzGetWorkingDirectory(char* buffer = nullptr, int size = 1024);
QZ_API qzString qzGetCwd();
QZ_API bool qzSetWorkingDirectory(const qzString& dir);

/// The Windows directory.
QZ_API qzString qzGetOSDirectory();

/// Creates an empty file as qzFileName::CreateTempFileName() does. `buffer` needs room for 261
/// characters; given null, the result is to be freed with `delete[]`. Null on failure.
QZ_API char* qzGetTempFileName(const qzString& prefix, char* buffer = nullptr);
QZ_API bool qzGetTempFileName(const qzString& prefix, qzString& name);

/// The paths that match a wildcard, one at a time and without hidden entries; empty after the last.
/// The process has one such search: starting another ends it.
QZ_API qzString qzFindFirstFile(const char* spec, int flags = qzFIND_FILES);
QZ_API qzString qzFindNextFile();

/// Looks for a file in directories separated by semicolons. `result` changes only on success.
QZ_API bool qzFindFileInPath(qzString* result, const char* pathList, const char* file);

/// Directories in which files are looked for, in order.
class QZ_API qzPathList : public qzStringList {
    QZ_CLASS(qzPathList)
public:
    void Add(const qzString& dir);

    /// Adds the directories that an environment variable lists, separated by semicolons.
    void AddEnvList(const qzString& variable);

    /// Ignores case.
    bool Member(const qzString& dir) const;

    /// Adds the directory of the file unless it is a member already.
    void EnsureFileAccessible(const qzString& file);

    /// The file as qzExpandPath() gives it if that exists, else in the first directory that has it;
    /// empty when it is found nowhere.
    qzString FindValidPath(const qzString& file) const;
    qzString FindAbsoluteValidPath(const qzString& file) const;
};
