// Small facts about native paths that several files need.
#pragma once

#include <qz/streams/file_name.h>

#include <string_view>

namespace qz {

inline bool IsSlash(char c) {
    return c == '\\' || c == '/';
}

/// Whether the text begins with a letter and a colon.
inline bool StartsWithDrive(std::string_view text) {
    const char letter = text.size() >= 2 && text[1] == ':' ? text[0] : '\0';
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

inline qzString WithBackslashes(qzString path) {
    path.Replace("/", "\\");
    return path;
}

inline qzString WithSlashes(qzString path) {
    path.Replace("\\", "/");
    return path;
}

/// The directory and the name, with a backslash between them unless the directory ends in one.
inline qzString JoinPath(const qzString& dir, const qzString& name) {
    return IsSlash(dir.Last()) ? dir + name : dir + '\\' + name;
}

/// Whether a volume of a native name is a server ("\\server\share") and not a drive. "?" and "."
/// stand for the prefixes of long paths and devices ("\\?\C:\", "\\.\pipe"), which are no drives.
inline bool IsServer(const qzString& volume) {
    return volume.Length() > 1 || volume == "?" || volume == ".";
}

/// How many components, the server first, make up the root of a network path that begins with these
/// two: two for "\\server\share", four for its long form "\\?\UNC\server\share". ".." never
/// leaves the root.
inline unsigned NetworkRootLength(std::string_view server, std::string_view second) {
    const bool isLongForm =
        (server == "?" || server == ".") && qzString(second).IsSameAs("UNC", false);
    return isLongForm ? 4 : 2;
}

/// A volume as it is written in front of a path.
qzString VolumePrefix(const qzString& volume, qzPathFormat format);

} // namespace qz
