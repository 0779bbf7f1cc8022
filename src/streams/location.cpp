// The syntax of locations and of file URLs.
#include "streams/location.h"

#include <qz/streams/file_system.h>

#include "streams/paths.h"

#include <algorithm>
#include <string>

using namespace qz;

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr size_t kDriveColonIndex = 1;

struct UrlEscape {
    const char* character;
    std::string_view code;
};

// The percent sign comes first, so that escaping in this order never escapes an escape.
constexpr UrlEscape kEscapes[] = {{"%", "%25"}, {":", "%3A"}, {"#", "%23"}};

bool RemovePrefix(std::string_view& text, std::string_view prefix) {
    const bool present = text.substr(0, prefix.size()) == prefix;
    if (present)
        text.remove_prefix(prefix.size());
    return present;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string Unescape(std::string_view text) {
    std::string result;
    while (!text.empty()) {
        const UrlEscape* const escape =
            std::find_if(std::begin(kEscapes), std::end(kEscapes), [&](const UrlEscape& e) {
                return text.substr(0, e.code.size()) == e.code;
            });
        const bool escaped = escape != std::end(kEscapes);
        result += escaped ? *escape->character : text.front();
        text.remove_prefix(escaped ? escape->code.size() : 1);
    }
    return result;
}

/// Where the last link of a location begins; npos when the location names no protocol.
size_t FindLastLink(std::string_view location) {
    size_t colon = location.rfind(':');
    if (colon == kDriveColonIndex)
        colon = location.front() == ':' ? 0 : npos;
    if (colon == npos)
        return npos;
    const size_t hash = location.rfind('#', colon);
    return hash == npos ? 0 : hash + 1;
}

/// Whether the colon is that of a drive: "c:", "file:c:" or "file:///c:".
bool IsDriveColon(std::string_view location, size_t colon) {
    if (colon < 2)
        return colon == kDriveColonIndex;
    if (location[colon - 2] == ':')
        return true;
    const std::string_view before = location.substr(0, colon - 1);
    return StartsWithDrive(location.substr(colon - 1)) &&
           EndsWith(before.substr(0, before.find_last_not_of("/\\") + 1), "file:");
}

size_t FindProtocolColon(std::string_view location) {
    size_t colon = location.rfind(':');
    while (colon != npos && IsDriveColon(location, colon))
        colon = location.rfind(':', colon - 1);
    return colon;
}

/// Given a location that ends in "name/", where the name begins if it is a directory that ".." can
/// leave; npos for a host, a drive, "." or "..".
size_t FindRemovableDirectory(std::string_view location) {
    location.remove_suffix(1);
    const std::string_view parent = location.substr(0, location.rfind('/') + 1);
    const bool isHost = parent == "//" || EndsWith(parent, "://");
    if (isHost && location.find('#', parent.size()) == npos)
        return npos;

    const size_t start = location.find_last_of("/:") + 1;
    const std::string_view name = location.substr(start);
    const bool isEscapedDrive = name.size() == 4 && EndsWith(name, "%3A");
    return name.empty() || name == "." || name == ".." || isEscapedDrive ? npos : start;
}

} // namespace

qzString qz::CleanLocation(const qzString& location) {
    const qzString slashed = WithSlashes(location);
    std::string_view rest = slashed.View();
    RemovePrefix(rest, "./");

    // The first two characters and the dots and slashes after them are never touched.
    std::string result(rest.substr(0, rest.find_first_not_of("/.", 2)));
    rest.remove_prefix(result.size());
    while (!rest.empty()) {
        const bool climbs = result.back() == '/' && rest.substr(0, 3) == "../";
        if (const size_t start = climbs ? FindRemovableDirectory(result) : npos; start != npos) {
            result.erase(start);
            rest.remove_prefix(3);
            if (!result.empty() || rest.empty())
                continue;
        }
        result += rest.front();
        rest.remove_prefix(1);
    }
    return qzString(std::string_view(result));
}

qzString qz::DirectoryOfLocation(const qzString& location) {
    const std::string_view text = location.View();
    size_t end = text.find_last_of("/:") + 1;
    while (EndsWith(text.substr(0, end), "://"))
        end = text.substr(0, end - 3).find_last_of("/:") + 1;
    return qzString(text.substr(0, end > 0 ? end : text.find(':') + 1));
}

std::string_view qz::WithoutSlashesBeforeDrive(std::string_view path) {
    const std::string_view rest = path.substr(std::min(path.size(), path.find_first_not_of('/')));
    return StartsWithDrive(rest) ? rest : path;
}

qzString qzFileSystemHandler::GetProtocol(const qzString& location) {
    const size_t start = FindLastLink(location.View());
    return start == npos ? qzString("file")
                         : location.Mid(static_cast<unsigned>(start)).BeforeFirst(':');
}

qzString qzFileSystemHandler::GetLeftLocation(const qzString& location) {
    const size_t start = FindLastLink(location.View());
    return start == npos || start == 0 ? qzString()
                                       : qzString(location.View().substr(0, start - 1));
}

qzString qzFileSystemHandler::GetRightLocation(const qzString& location) {
    const size_t colon = FindProtocolColon(location.View());
    if (colon == 0)
        return qzString();
    const std::string_view right = location.View().substr(colon == npos ? 0 : colon + 1);
    return qzString(right.substr(0, right.find('#')));
}

qzString qzFileSystemHandler::GetAnchor(const qzString& location) {
    const size_t last = location.View().find_last_of("#./\\:");
    return last != npos && location[last] == '#' ? location.AfterLast('#') : qzString();
}

qzFileName qzFileSystem::URLToFileName(const qzString& url) {
    std::string_view rest = url.View();
    RemovePrefix(rest, "file:");
    // Two slashes introduce a host, which may be empty. Without a path after it, it is a file.
    const bool hasHost = rest.substr(0, 2) == "//";
    if (hasHost && (rest.substr(2, 1) == "/" || rest.find('/', 2) == npos))
        rest.remove_prefix(2);
    return qzFileName(WithBackslashes(qzString(WithoutSlashesBeforeDrive(Unescape(rest)))));
}

qzString qzFileSystem::FileNameToURL(const qzFileName& fileName) {
    qzFileName name = fileName;
    name.Normalize(qzNORMALIZE_DOTS | qzNORMALIZE_TILDE | qzNORMALIZE_ABSOLUTE);
    qzString path = WithSlashes(name.GetFullPath());
    for (const UrlEscape& escape : kEscapes)
        path.Replace(escape.character, escape.code.data());
    return (path.StartsWith("//") ? "file:" : "file:/") + path;
}
