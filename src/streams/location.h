#pragma once

#include <qz/core/string.h>
#include <qz/streams/file_name.h>

namespace qz {

/// The location with forward slashes, without a leading "./", and with each directory that is
/// followed by "../" taken out.
qzString CleanLocation(const qzString& location);

/// The part of a file's location up to and including its last separator.
qzString DirectoryOfLocation(const qzString& location);

/// Whether the last link of the location names a host, as "http://host/" does; "file:" never
/// counts, since local files keep their own rules.
bool NamesAHost(std::string_view location);

/// Whether a link begins with a scheme, as "ftp:" or "c:" do; a colon after the first "/", "?" or
/// "#" is part of the path, the query or the fragment.
bool NamesAScheme(std::string_view reference);

/// The reference resolved against the location of a document on a host, as on the web: a path
/// from the root stays on the host, and "." and ".." steps are taken out of the path.
qzString ResolveOnHost(std::string_view base, std::string_view reference);

/// A path within one store, such as the names of the memory file system, with its "." and ".."
/// steps taken out; ".." never climbs above the first name. "help/../img/a.png" is "img/a.png".
qzString WithoutDotSteps(const qzString& path);

/// The text with '%', ':' and '#' escaped, as file URLs made here have them, so that it reads as
/// one name within a location.
qzString Escaped(qzString text);

/// The text with every escape of a URL decoded, as a file URL is read: "x%20y.htm" is 'x y.htm'.
qzString Unescaped(const qzString& text);

/// The file that a file URL names (qzFileSystem::URLToFileName()); with `onlyOwnEscapes`, only the
/// escapes that FileNameToURL() makes are decoded, as for a name that holds "%20" itself.
qzFileName FileNameOfUrl(const qzString& url, bool onlyOwnEscapes);

/// The path that a file URL or a local location names, its escapes decoded. A name may itself hold
/// what reads as an escape, as downloads named 'a%20b.htm' do: where nothing answers to the decoded
/// path and something does to the name as it stands, that is the path.
template <typename Present>
qzString PathOfUrl(const qzString& url, Present isPresent) {
    const qzString decoded = FileNameOfUrl(url, false).GetFullPath();
    if (isPresent(decoded))
        return decoded;
    const qzString asWritten = FileNameOfUrl(url, true).GetFullPath();
    return asWritten != decoded && isPresent(asWritten) ? asWritten : decoded;
}

/// Whether the path names a device, such as "CON", "NUL" or "COM1", which Windows finds in any
/// folder. A page may link to any name, and reading a console waits for its keys: no handler
/// opens one.
bool IsDevice(const qzString& path);

/// Whether a protocol is that of local files; schemes mind no case, so "FILE" is one too.
bool IsFileProtocol(const qzString& protocol);

/// The path without the slashes that a file URL puts in front of a drive.
std::string_view WithoutSlashesBeforeDrive(std::string_view path);

} // namespace qz
