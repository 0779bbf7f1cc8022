// The syntax of locations and of file URLs.
#include "streams/location.h"

#include <qz/streams/file_system.h>

#include "core/text_case.h"
#include "streams/paths.h"

#include <qz/win32.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

using namespace qz;

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr size_t kDriveColonIndex = 1;

struct UrlEscape {
    const char* character;
    std::string_view code;
};

// What file URLs made here escape. The percent sign comes first, so that escaping in this order
// never escapes an escape.
constexpr UrlEscape kEscapes[] = {{"%", "%25"}, {":", "%3A"}, {"#", "%23"}};

bool RemovePrefix(std::string_view& text, std::string_view prefix) {
    const bool present = qz::StartsWithAsciiNoCase(text, prefix);
    if (present)
        text.remove_prefix(prefix.size());
    return present;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    const char lower = static_cast<char>(c | 0x20);
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

/// The byte of the escape at the start of the text, or -1 when it does not begin with one. "%00"
/// is none: a name ends at a zero byte, and "secret%00.htm" would open 'secret'.
int EscapedByte(std::string_view text) {
    if (text.size() < 3 || text[0] != '%')
        return -1;
    const int high = HexDigit(text[1]), low = HexDigit(text[2]);
    const int byte = high < 0 || low < 0 ? -1 : high * 16 + low;
    return byte == 0 ? -1 : byte;
}

/// The character that a UTF-8 sequence stands for, in the code page of file names; empty when the
/// sequence is malformed or the character has no place there.
std::string FromUtf8(std::string_view sequence) {
    wchar_t wide[2];
    const int wideLength = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, sequence.data(),
                                                 static_cast<int>(sequence.size()), wide,
                                                 static_cast<int>(std::size(wide)));
    char local[8];
    BOOL lost = FALSE;
    const int localLength =
        wideLength > 0 ? ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, wideLength,
                                               local, sizeof local, nullptr, &lost)
                       : 0;
    return localLength > 0 && !lost ? std::string(local, static_cast<size_t>(localLength))
                                    : std::string();
}

size_t Utf8SequenceLength(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

/// Escaped bytes beyond ASCII are UTF-8, as other programs write them ("caf%C3%A9.htm"), and go
/// into the code page of file names where the character has a place there. Any other byte, one
/// escaped in the code page itself, stays as it is.
std::string FromEscapedUtf8(std::string_view bytes) {
    std::string result;
    while (!bytes.empty()) {
        const size_t length = Utf8SequenceLength(static_cast<unsigned char>(bytes.front()));
        const std::string character =
            length > 1 && length <= bytes.size() ? FromUtf8(bytes.substr(0, length)) : "";
        result += character.empty() ? std::string(1, bytes.front()) : character;
        bytes.remove_prefix(character.empty() ? 1 : length);
    }
    return result;
}

/// Whether an escape is one of those that file URLs made here hold.
bool IsOwnEscape(std::string_view text) {
    return std::any_of(std::begin(kEscapes), std::end(kEscapes), [&](const UrlEscape& escape) {
        return qz::StartsWithAsciiNoCase(text, escape.code);
    });
}

/// Every escape of a URL decoded, once: "%2541" stands for "%41". With `onlyOwn`, only the
/// escapes that file URLs made here hold.
std::string Unescape(std::string_view text, bool onlyOwn = false) {
    std::string result;
    while (!text.empty()) {
        std::string escaped;
        const auto next = [&] { return !onlyOwn || IsOwnEscape(text) ? EscapedByte(text) : -1; };
        for (int byte = next(); byte >= 0; byte = next()) {
            escaped += static_cast<char>(byte);
            text.remove_prefix(3);
        }
        result += FromEscapedUtf8(escaped);
        if (!text.empty()) {
            result += text.front();
            text.remove_prefix(1);
        }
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
    const std::string_view scheme = before.substr(0, before.find_last_not_of("/\\") + 1);
    return StartsWithDrive(location.substr(colon - 1)) && scheme.size() >= 5 &&
           qz::StartsWithAsciiNoCase(scheme.substr(scheme.size() - 5), "file:");
}

size_t FindProtocolColon(std::string_view location) {
    size_t colon = location.rfind(':');
    while (colon != npos && IsDriveColon(location, colon))
        colon = location.rfind(':', colon - 1);
    return colon;
}

/// Whether a directory in this parent ("//server/", "file://server/", "//?/UNC/server/") is part of
/// the root of a network path. To Windows, ".." in "\\server\share\.." is the share itself, as it
/// would be for a drive.
bool IsInNetworkRoot(std::string_view parent) {
    RemovePrefix(parent, "file:");
    if (!RemovePrefix(parent, "//"))
        return false;
    const std::string_view server = parent.substr(0, parent.find('/'));
    std::string_view second = parent.substr(std::min(parent.size(), server.size() + 1));
    second = second.substr(0, second.find('/'));
    const auto components = static_cast<unsigned>(std::count(parent.begin(), parent.end(), '/'));
    return !server.empty() && components < NetworkRootLength(server, second);
}

/// Given a location that ends in "name/", where the name begins if it is a directory that ".." can
/// leave; npos for a host, a network share, a drive, "." or "..".
size_t FindRemovableDirectory(std::string_view location) {
    location.remove_suffix(1);
    const std::string_view parent = location.substr(0, location.rfind('/') + 1);
    const bool isHost = parent == "//" || EndsWith(parent, "://");
    if ((isHost && location.find('#', parent.size()) == npos) || IsInNetworkRoot(parent))
        return npos;

    const size_t start = location.find_last_of("/:") + 1;
    const std::string_view name = location.substr(start);
    const bool isEscapedDrive =
        name.size() == 4 && qz::StartsWithAsciiNoCase(name.substr(1), "%3A");
    return name.empty() || name == "." || name == ".." || isEscapedDrive ? npos : start;
}

/// The five parts of a reference; each is present or not, which is not the same as empty.
struct Reference {
    std::optional<std::string_view> scheme, authority;
    std::string_view path;
    std::optional<std::string_view> query, fragment;
};

std::optional<std::string_view> TakeFrom(std::string_view& text, char mark) {
    const size_t at = text.find(mark);
    if (at == npos)
        return std::nullopt;
    const std::string_view rest = text.substr(at + 1);
    text = text.substr(0, at);
    return rest;
}

std::optional<std::string_view> TakeScheme(std::string_view& text) {
    const size_t colon = text.find(':');
    const std::string_view name = text.substr(0, colon);
    const auto isSchemeChar = [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    };
    if (colon == npos || name.empty() || !std::isalpha(static_cast<unsigned char>(name[0])) ||
        !std::all_of(name.begin(), name.end(), isSchemeChar))
        return std::nullopt;
    text.remove_prefix(colon + 1);
    return name;
}

Reference Parse(std::string_view text) {
    Reference parts;
    parts.fragment = TakeFrom(text, '#');
    parts.query = TakeFrom(text, '?');
    parts.scheme = TakeScheme(text);
    if (text.substr(0, 2) == "//") {
        const size_t end = text.find('/', 2);
        parts.authority = text.substr(2, end - 2);
        text = end == npos ? std::string_view() : text.substr(end);
    }
    parts.path = text;
    return parts;
}

/// Takes the "." and ".." steps out of a path; ".." never climbs above the root.
std::string RemoveDotSteps(std::string_view path) {
    std::string input(path), output;
    const auto replacePrefix = [&](size_t length) { input.replace(0, length, "/"); };
    while (!input.empty()) {
        const std::string_view rest = input;
        if (rest.substr(0, 3) == "../" || rest.substr(0, 2) == "./") {
            input.erase(0, rest[0] == '.' && rest[1] == '.' ? 3 : 2);
        } else if (rest.substr(0, 3) == "/./" || rest == "/.") {
            replacePrefix(std::min<size_t>(rest.size(), 3));
        } else if (rest.substr(0, 4) == "/../" || rest == "/..") {
            replacePrefix(std::min<size_t>(rest.size(), 4));
            const size_t slash = output.rfind('/');
            output.erase(slash == npos ? 0 : slash);
        } else if (rest == "." || rest == "..") {
            input.clear();
        } else {
            const size_t end = input.find('/', 1);
            output.append(input, 0, end);
            input.erase(0, end);
        }
    }
    return output;
}

} // namespace

qzString qz::WithoutDotSteps(const qzString& path) {
    const std::string_view text = path.View();
    const bool rooted = !text.empty() && text.front() == '/';
    const std::string resolved = RemoveDotSteps(rooted ? text : "/" + std::string(text));
    return qzString(std::string_view(resolved).substr(rooted || resolved.empty() ? 0 : 1));
}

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

bool qz::NamesAHost(std::string_view location) {
    const size_t start = FindLastLink(location);
    if (start == npos)
        return false;
    const Reference link = Parse(location.substr(start));
    return link.scheme && !IsFileProtocol(qzString(*link.scheme)) && link.authority;
}

bool qz::NamesAScheme(std::string_view reference) {
    return Parse(reference).scheme.has_value();
}

qzString qz::ResolveOnHost(std::string_view base, std::string_view reference) {
    const size_t start = FindLastLink(base);
    const std::string_view left = base.substr(0, start);
    const Reference from = Parse(base.substr(start));
    const Reference to = Parse(reference);

    Reference target = to;
    std::string path;
    if (to.scheme) {
        path = RemoveDotSteps(to.path);
    } else if (to.authority) {
        target.scheme = from.scheme;
        path = RemoveDotSteps(to.path);
    } else {
        target.scheme = from.scheme;
        target.authority = from.authority;
        if (to.path.empty()) {
            path = from.path;
            target.query = to.query ? to.query : from.query;
        } else if (to.path.front() == '/') {
            path = RemoveDotSteps(to.path);
        } else {
            const std::string_view directory = from.path.substr(0, from.path.rfind('/') + 1);
            const std::string merged =
                std::string(directory.empty() ? "/" : directory) + std::string(to.path);
            path = RemoveDotSteps(merged);
        }
    }

    std::string result(left);
    if (target.scheme)
        result.append(*target.scheme).append(":");
    if (target.authority)
        result.append("//").append(*target.authority);
    result += path;
    if (target.query)
        result.append("?").append(*target.query);
    if (target.fragment)
        result.append("#").append(*target.fragment);
    return qzString(std::string_view(result));
}

std::string_view qz::WithoutSlashesBeforeDrive(std::string_view path) {
    const std::string_view rest = path.substr(std::min(path.size(), path.find_first_not_of('/')));
    return StartsWithDrive(rest) ? rest : path;
}

qzString qz::Escaped(qzString text) {
    for (const UrlEscape& escape : kEscapes)
        text.Replace(escape.character, escape.code.data());
    return text;
}

qzString qz::Unescaped(const qzString& text) {
    return qzString(std::string_view(Unescape(text.View())));
}

bool qz::IsDevice(const qzString& path) {
    // Asking for no access reads nothing from the device, and opens a file also where another
    // handle holds it without sharing.
    const HANDLE file =
        ::CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool device = ::GetFileType(file) != FILE_TYPE_DISK;
    ::CloseHandle(file);
    return device;
}

bool qz::IsFileProtocol(const qzString& protocol) {
    return protocol.IsSameAs("file", false);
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
    return qz::FileNameOfUrl(url, false);
}

qzFileName qz::FileNameOfUrl(const qzString& url, bool onlyOwnEscapes) {
    std::string_view rest = url.View();
    RemovePrefix(rest, "file:");
    // Two slashes introduce a host, which may be empty. Without a path after it, it is a file.
    const bool hasHost = rest.substr(0, 2) == "//";
    if (hasHost && (rest.substr(2, 1) == "/" || rest.find('/', 2) == npos))
        rest.remove_prefix(2);
    const std::string path = Unescape(rest, onlyOwnEscapes);
    return qzFileName(WithBackslashes(qzString(WithoutSlashesBeforeDrive(path))));
}

qzString qzFileSystem::FileNameToURL(const qzFileName& fileName) {
    qzFileName name = fileName;
    name.Normalize(qzNORMALIZE_DOTS | qzNORMALIZE_TILDE | qzNORMALIZE_ABSOLUTE);
    const qzString path = Escaped(WithSlashes(name.GetFullPath()));
    return (path.StartsWith("//") ? "file:" : "file:/") + path;
}
