// The free functions that work on the text of a path.
#include <qz/streams/file_functions.h>

#include <qz/system/environment.h>

#include "core/text_case.h"
#include "streams/paths.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

using namespace qz;

namespace {

constexpr size_t npos = std::string_view::npos;

/// Where the last component of a path begins.
size_t NameStart(std::string_view path) {
    // "dir/a.txt" gives 4, and "c:a.txt" gives 2, since a drive needs no separator after it. A
    // path that ends in a separator gives its full length, an empty name.
    const size_t separator = path.find_last_of("\\/");
    return separator != npos ? separator + 1 : StartsWithDrive(path) ? 2 : 0;
}

size_t LengthWithoutExtension(std::string_view name) {
    // The dot must lie in the last component: "a.b/c" keeps its full length. A dot at index 0
    // starts a name, so ".profile" stays whole.
    const size_t dot = name.rfind('.');
    return dot != npos && dot > 0 && dot >= NameStart(name) ? dot : name.size();
}

std::string_view ComponentAfter(std::string_view path, size_t separator) {
    path.remove_prefix(separator + 1);
    return path.substr(0, path.find('\\'));
}

/// Where the share of a network path ends, or 0. Like a drive, "\\server\share" is never removed:
/// to Windows, ".." above the share is the share itself.
size_t NetworkRootEnd(std::string_view path) {
    if (path.substr(0, 2) != "\\\\")
        return 0;
    const auto componentEnd = [&](size_t start) {
        return std::min(path.size(), path.find('\\', start));
    };
    const size_t server = componentEnd(2);
    // For a bare "\\server" the server ends the path, and without the clamp the substr() below
    // would throw.
    const size_t second = std::min(path.size(), server + 1);
    const unsigned length = NetworkRootLength(path.substr(2, server - 2),
                                              path.substr(second, componentEnd(second) - second));
    // Each step adds one component to the root: "\\server\share\dir" ends at 14, after the share,
    // and the long form "\\?\UNC\server\share" at 20.
    size_t end = server;
    for (unsigned i = 1; i < length && end < path.size(); ++i)
        end = componentEnd(end + 1);
    return end;
}

/// The separator in front of the directory that a ".." after `separator` cancels, or npos.
size_t FindCancelledDirectory(std::string_view path, size_t separator) {
    // At separator 0 nothing precedes, and subtracting 1 would wrap round. In "dir\sub\.." the
    // ".." follows separator 7, and the result is 3, the one before "sub".
    const size_t previous = separator > 0 ? path.rfind('\\', separator - 1) : npos;
    if (previous == npos || previous < NetworkRootEnd(path) ||
        (previous > 1 && path[previous - 1] == '\\'))
        return npos;
    // A ".." that was itself kept cannot be cancelled by the next one, so "\..\.." keeps both.
    const std::string_view dir = ComponentAfter(path, previous);
    return dir == ".." || dir == "." ? npos : previous;
}

void RemoveDots(std::string& path) {
    // The scan starts after the first two characters, where a drive would stand, unless a dot and
    // a backslash follow the first character: "\.\a" must be scanned from 0 to become "\a".
    size_t position = path.size() > 2 && path.compare(1, 2, ".\\") == 0 ? 0 : 2;
    position = std::max(position, NetworkRootEnd(path));
    while ((position = path.find('\\', position)) != npos) {
        const std::string_view component = ComponentAfter(path, position);
        const size_t end = position + 1 + component.size();
        // In "c:\a\..\b" the ".." follows separator 4 and cancels back to 2, so characters 2 to 6
        // go and "c:\b" is left. A "." takes only itself and the separator before it.
        const size_t start = component == "."    ? position
                             : component == ".." ? FindCancelledDirectory(path, position)
                                                 : npos;
        if (start == npos) {
            position = end;
            continue;
        }
        path.erase(start, end - start);
        // "c:\a\.." shrinks to "c:", which would mean the current directory of the drive, and
        // "\a\.." to nothing; the backslash makes both the root again.
        if (path.empty() || (path.size() == 2 && path[1] == ':'))
            path += '\\';
        // The text after the gap has moved up to `start`, so the scan resumes there and not at
        // `end`.
        position = start;
    }
}

// Works on the text alone: no disk is asked, and a relative path stays relative.
qzString RealPath(const qzString& path) {
    std::string text(WithBackslashes(path).c_str());
    RemoveDots(text);
    return text.c_str();
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n";
    // For text of blanks only, the clamp removes everything, and below npos + 1 wraps to 0, which
    // gives an empty view.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of(kBlanks)));
    return text.substr(0, text.find_last_not_of(kBlanks) + 1);
}

qzString ExpandBracketedVariables(std::string_view text) {
    qzString result;
    while (!text.empty()) {
        if (text.substr(0, 2) != "${" && text.substr(0, 2) != "$(") {
            result += text.front();
            text.remove_prefix(1);
            continue;
        }
        // Either bracket closes either form. Without one, the rest of the text is the reference,
        // which is why the prefix removed below is the reference's size and not `close` + 1.
        const size_t close = std::min(text.size(), text.find_first_of("})"));
        const std::string_view reference = text.substr(0, close + 1);
        // Starts as the reference itself, which is therefore what remains if the lookup stores
        // nothing. The value is appended without being scanned for further references.
        qzString value(reference);
        qzGetEnv(qzString(text.substr(2, close - 2)), &value);
        result += value;
        text.remove_prefix(reference.size());
    }
    return result;
}

qzString ExpandHome(const qzString& path) {
    // The path must already have backslashes, since the user's name is cut at the first one. If no
    // home is found, the path stays as written.
    if (!path.StartsWith("~"))
        return path;
    const qzString home = qzGetUserHome(path.BeforeFirst('\\').Mid(1));
    return home.IsEmpty() ? path : JoinPath(home, path.AfterFirst('\\'));
}

qzString ContractHome(const qzString& path, const qzString& user) {
    qzString home = WithBackslashes(qzGetUserHome(user));
    if (home.Length() <= 2)
        return path;
    if (home.Last() == '\\')
        home.RemoveLast();
    qzString rest;
    const bool inside = path.StartsWith(home, &rest) && (rest.IsEmpty() || rest.StartsWith("\\"));
    return inside ? '~' + user + rest : path;
}

} // namespace

// A leading slash without a drive counts, and so does a drive without a slash, as in "c:a.txt".
bool qzIsAbsolutePath(const qzString& name) {
    return IsSlash(name[0]) || StartsWithDrive(name.View());
}

bool qzEndsWithPathSeparator(const char* path) {
    return path && *path && IsSlash(path[std::strlen(path) - 1]);
}

bool qzIsWild(const qzString& pattern) {
    for (const char* p = pattern; *p; ++p) {
        if (std::strchr("*?[{", *p))
            return true;
        // An escaped character is skipped, so "\*" is not wild. A lone backslash at the end must
        // stop the loop before it steps past the terminator.
        if (*p == '\\' && !*++p)
            break;
    }
    return false;
}

bool qzMatchWild(const qzString& pattern, const qzString& text, bool dotSpecial) {
    // An empty text matches only an empty pattern, not even "*".
    if (text.IsEmpty())
        return pattern.IsEmpty();
    if (dotSpecial && text[0] == '.')
        return false;

    const char* p = pattern;
    const char* t = text;
    const char* afterStar = nullptr; // where the pattern resumes when the last star takes more
    const char* starEnd = nullptr;   // the end of the text that this star has taken
    while (*t) {
        // The character to compare once an escape is set aside. Since `*p` is still the backslash,
        // an escaped '*' or '?' never acts as a wildcard.
        const char* const literal = *p == '\\' ? p + 1 : p;
        if (*p == '*') {
            afterStar = ++p;
            starEnd = t;
        } else if (*p == '?' || *literal == *t) {
            p = literal + 1;
            ++t;
        } else if (afterStar) {
            // Only the last star needs retrying. For "*ab" on "aab", the 'b' fails at the second
            // 'a'; the star then takes one character and "ab" matches the rest.
            p = afterStar;
            t = ++starEnd;
        } else {
            return false;
        }
    }
    return p[std::strspn(p, "*")] == '\0';
}

void qzSplitPath(const char* path, qzString* dir, qzString* name, qzString* ext) {
    if (path)
        qzFileName::SplitPath(path, dir, name, ext);
}

qzString qzFileNameFromPath(const qzString& path) {
    return qzFileName(path).GetFullName();
}

char* qzFileNameFromPath(char* path) {
    // Points into the caller's buffer; nothing is copied.
    return path ? path + NameStart(path) : nullptr;
}

qzString qzPathOnly(const qzString& path) {
    const size_t separator = path.View().find_last_of("\\/");
    if (separator != npos)
        return qzString(path.View().substr(0, separator));
    // "c:a.txt" gives "c:.", the current directory of that drive.
    return StartsWithDrive(path.View()) ? path.Left(2) + '.' : qzString();
}

void qzStripExtension(char* name) {
    if (name)
        name[LengthWithoutExtension(name)] = '\0';
}

void qzStripExtension(qzString& name) {
    name.Truncate(static_cast<unsigned>(LengthWithoutExtension(name.View())));
}

void qzDos2UnixFilename(char* name) {
    if (name)
        qz::LowerText(name, std::strlen(name));
    for (; name && *name; ++name)
        *name = *name == '\\' ? '/' : *name;
}

void qzUnix2DosFilename(char* name) {
    if (name)
        std::replace(name, name + std::strlen(name), '/', '\\');
}

char* qzRealPath(char* path) {
    // The result is never longer than the path.
    return path ? std::strcpy(path, RealPath(path)) : nullptr;
}

char* qzExpandPath(char* buffer, const char* name) {
    return std::strcpy(buffer, qzExpandPath(name));
}

qzString qzExpandPath(const char* name) {
    // The order matters: variables come before the separators so that slashes in their values are
    // turned too, the home needs backslashes, and dots go last so that ".." can cancel directories
    // from any expansion.
    return RealPath(
        ExpandHome(WithBackslashes(ExpandBracketedVariables(Trimmed(name ? name : "")))));
}

char* qzContractPath(const qzString& file, const qzString& envName, const qzString& user) {
    if (file.IsEmpty())
        return nullptr;

    qzString path = WithBackslashes(file);
    qzString value;
    if (!envName.IsEmpty() && qzGetEnv(envName, &value) && !value.IsEmpty())
        path.Replace(value, "${" + envName + '}', false);

    static std::string result;
    // The result lives in one static string: the next call overwrites it, and the caller must not
    // free it.
    result = ContractHome(path, user).c_str();
    return result.data();
}

char* qzCopyAbsolutePath(const qzString& file) {
    if (file.IsEmpty())
        return nullptr;
    const qzString path = qzExpandPath(file);
    // Joining can give a leading ".." something to cancel, so the dots are removed again: "..\a"
    // in "c:\x\y" becomes "c:\x\a".
    return copystring(qzIsAbsolutePath(path) ? path : RealPath(JoinPath(qzGetCwd(), path)));
}
