// Taking file names apart, putting them together and normalising them.
#include <qz/streams/file_name.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/system/environment.h>

#include "streams/paths.h"

#include <algorithm>
#include <string>

namespace {

constexpr size_t npos = std::string_view::npos;

/// Rewrites "\\server\share" as "server:\share", so that the server splits off like a drive.
/// Windows takes slashes there too.
void RewriteNetworkPath(std::string& path) {
    if (path.size() < 4 || !qz::IsSlash(path[0]) || !qz::IsSlash(path[1]))
        return;
    path.erase(0, 2);
    if (const size_t separator = path.find_first_of("\\/"); separator != npos)
        path.replace(separator, 1, ":\\");
}

size_t FindExtensionDot(std::string_view fullName, qzPathFormat format) {
    const size_t dot = fullName.rfind('.');
    const bool hasHiddenFiles = format == qzPATHFMT_UNIX || format == qzPATHFMT_VMS;
    return (dot == 0 && hasHiddenFiles) || fullName == ".." ? npos : dot;
}

/// The directory part of a path without a volume, given its last separator.
std::string_view DirectoryPart(std::string_view path, size_t separator, qzPathFormat format) {
    if (separator == npos)
        return {};
    const bool keepRoot = separator == 0 && format != qzPATHFMT_MAC;
    std::string_view dir = path.substr(0, keepRoot ? 1 : separator);
    if (format == qzPATHFMT_VMS && dir.front() == '[')
        dir.remove_prefix(1);
    return dir;
}

bool IsRelativePath(char first, qzPathFormat format) {
    switch (format) {
    case qzPATHFMT_MAC: return first == ':';
    case qzPATHFMT_DOS: return !qz::IsSlash(first);
    case qzPATHFMT_VMS: return false;
    default: return first != '/' && first != '~';
    }
}

const char* RootSign(const qzFileName& name, qzPathFormat format) {
    switch (format) {
    case qzPATHFMT_MAC: return name.IsRelative() ? ":" : "";
    case qzPATHFMT_DOS: return name.IsRelative() ? "" : "\\";
    case qzPATHFMT_VMS: return "";
    default:
        const bool startsAtHome = name.GetDirCount() > 0 && name.GetDirs()[0] == "~";
        return name.IsRelative() || startsAtHome ? "" : "/";
    }
}

qzString JoinDirs(const qzArrayString& dirs, bool endWithSeparator, qzPathFormat format) {
    const char separator = qzFileName::GetPathSeparators(format).GetChar(0);
    const bool parentIsEmpty = format == qzPATHFMT_MAC || format == qzPATHFMT_VMS;
    qzString path;
    for (const qzString& dir : dirs) {
        if (format == qzPATHFMT_MAC && dir == ".")
            continue;
        if (!parentIsEmpty || dir != "..")
            path += dir;
        if (endWithSeparator || &dir != &dirs.Last())
            path += separator;
    }
    return path;
}

/// How many of the directories belong to the root, as a drive does: the share of a network path
/// (and "UNC" and the server too in its long form), which Windows never leaves.
unsigned RootDirCount(const qzFileName& name, qzPathFormat format) {
    const qzArrayString& dirs = name.GetDirs();
    if (qzFileName::GetFormat(format) != qzPATHFMT_DOS || !qz::IsServer(name.GetVolume()) ||
        name.IsRelative() || dirs.IsEmpty())
        return 0;
    const unsigned root = qz::NetworkRootLength(name.GetVolume().View(), dirs[0].View()) - 1;
    return std::min(root, dirs.GetCount());
}

} // namespace

qzString qz::VolumePrefix(const qzString& volume, qzPathFormat format) {
    const qzString separator = qzFileName::GetVolumeSeparator(format);
    if (volume.IsEmpty() || separator.IsEmpty())
        return qzString();
    const bool isServer = qzFileName::GetFormat(format) == qzPATHFMT_DOS && qz::IsServer(volume);
    return isServer ? "\\\\" + volume : volume + separator;
}

qzPathFormat qzFileName::GetFormat(qzPathFormat format) {
    return format == qzPATHFMT_NATIVE ? qzPATHFMT_DOS : format;
}

qzString qzFileName::GetPathSeparators(qzPathFormat format) {
    switch (GetFormat(format)) {
    case qzPATHFMT_DOS: return "\\/";
    case qzPATHFMT_MAC: return ":";
    case qzPATHFMT_VMS: return ".";
    default: return "/";
    }
}

qzString qzFileName::GetVolumeSeparator(qzPathFormat format) {
    return GetFormat(format) == qzPATHFMT_DOS || format == qzPATHFMT_VMS ? ":" : "";
}

bool qzFileName::IsPathSeparator(char c, qzPathFormat format) {
    return GetPathSeparators(format).View().find(c) != npos;
}

bool qzFileName::IsCaseSensitive(qzPathFormat format) {
    return format == qzPATHFMT_UNIX;
}

void qzFileName::SplitPath(const qzString& fullPath, qzString* volume, qzString* path,
                           qzString* name, qzString* ext, qzPathFormat format) {
    format = GetFormat(format);
    std::string text(fullPath.c_str());
    if (format == qzPATHFMT_DOS)
        RewriteNetworkPath(text);

    std::string_view rest = text;
    if (const size_t colon = rest.find(':');
        colon != npos && !GetVolumeSeparator(format).IsEmpty()) {
        if (volume)
            *volume = qzString(rest.substr(0, colon));
        rest.remove_prefix(colon + 1);
    }

    const qzString separators = format == qzPATHFMT_VMS ? qzString("]") : GetPathSeparators(format);
    const size_t separator = rest.find_last_of(separators.View());
    const std::string_view fullName = separator == npos ? rest : rest.substr(separator + 1);
    const size_t dot = FindExtensionDot(fullName, format);
    if (path)
        *path = qzString(DirectoryPart(rest, separator, format));
    if (name)
        *name = qzString(fullName.substr(0, dot));
    if (ext)
        *ext = dot == npos ? qzString() : qzString(fullName.substr(dot + 1));
}

void qzFileName::SplitPath(const qzString& fullPath, qzString* path, qzString* name, qzString* ext,
                           qzPathFormat format) {
    qzString volume;
    SplitPath(fullPath, &volume, path, name, ext, format);
    if (path)
        path->Prepend(qz::VolumePrefix(volume, format));
}

qzFileName qzFileName::FileName(const qzString& fullPath) {
    return qzFileName(fullPath);
}

qzFileName qzFileName::DirName(const qzString& dir) {
    return qzFileName(dir, qzString());
}

void qzFileName::Assign(const qzString& fullPath, qzPathFormat format) {
    qzString volume, path, name, ext;
    SplitPath(fullPath, &volume, &path, &name, &ext, format);
    Assign(volume, path, name, ext, format);
}

void qzFileName::Assign(const qzString& path, const qzString& fullName, qzPathFormat format) {
    qzString closedPath = path;
    if (!path.IsEmpty() && !qzEndsWithPathSeparator(path))
        closedPath += GetPathSeparators(format).GetChar(0);

    qzString volume, dir, name, ext;
    SplitPath(fullName, nullptr, &name, &ext, format);
    SplitPath(closedPath, &volume, &dir, nullptr, nullptr, format);
    Assign(volume, dir, name, ext, format);
}

void qzFileName::Assign(const qzString& volume, const qzString& path, const qzString& name,
                        const qzString& ext, qzPathFormat format) {
    SetPath(path, format);
    m_volume = volume;
    m_name = name;
    m_ext = ext;
}

void qzFileName::AssignDir(const qzString& dir, qzPathFormat format) {
    Assign(dir, qzString(), format);
}

void qzFileName::Clear() {
    *this = qzFileName();
}

void qzFileName::SetPath(const qzString& path, qzPathFormat format) {
    format = GetFormat(format);
    std::string_view rest = path.View();
    m_relative = rest.empty() || IsRelativePath(rest.front(), format);
    if (format == qzPATHFMT_MAC && m_relative && !rest.empty())
        rest.remove_prefix(1);

    const qzString separators = GetPathSeparators(format);
    if (rest.find_first_not_of(separators.View()) == npos)
        rest = rest.substr(0, 1);

    qzArrayString dirs;
    while (!rest.empty()) {
        const std::string_view piece = rest.substr(0, rest.find_first_of(separators.View()));
        if (!piece.empty())
            dirs.Add(qzString(piece));
        else if (format == qzPATHFMT_MAC)
            dirs.Add("..");
        rest.remove_prefix(std::min(rest.size(), piece.size() + 1));
    }
    m_dirs = std::move(dirs);
}

void qzFileName::AppendDir(const qzString& dir) {
    m_dirs.Add(dir);
}

void qzFileName::PrependDir(const qzString& dir) {
    m_dirs.Insert(dir, 0);
}

void qzFileName::InsertDir(int position, const qzString& dir) {
    m_dirs.Insert(dir, static_cast<unsigned>(position));
}

void qzFileName::RemoveDir(int position) {
    m_dirs.RemoveAt(static_cast<unsigned>(position));
}

qzString qzFileName::GetFullName() const {
    return HasExt() ? m_name + '.' + m_ext : m_name;
}

void qzFileName::SetFullName(const qzString& fullName) {
    SplitPath(fullName, nullptr, &m_name, &m_ext);
}

qzString qzFileName::GetPath(int flags, qzPathFormat format) const {
    format = GetFormat(format);
    qzString path = flags & qzGETPATH_VOLUME ? qz::VolumePrefix(m_volume, format) : qzString();
    path += RootSign(*this, format);
    if (format != qzPATHFMT_VMS)
        path += JoinDirs(m_dirs, flags & qzGETPATH_SEPARATOR, format);
    else if (!m_dirs.IsEmpty())
        path << '[' << JoinDirs(m_dirs, false, format) << ']';
    return path;
}

qzString qzFileName::GetFullPath(qzPathFormat format) const {
    return GetPath(qzGETPATH_VOLUME | qzGETPATH_SEPARATOR, format) + GetFullName();
}

bool qzFileName::IsAbsolute(qzPathFormat format) const {
    return !m_relative && (HasVolume() || GetVolumeSeparator(format).IsEmpty());
}

bool qzFileName::Normalize(int flags, const qzString& cwd, qzPathFormat format) {
    format = GetFormat(format);
    qzFileName result = *this;
    if ((flags & qzNORMALIZE_TILDE) && format == qzPATHFMT_UNIX)
        result.ExpandTilde();
    if ((flags & qzNORMALIZE_ABSOLUTE) && !result.IsAbsolute(format))
        result.MakeAbsolute(cwd, format);
    if ((flags & qzNORMALIZE_DOTS) && !result.ResolveDots(format)) {
        qzLogError(qzTranslate("The path '%s' contains too many \"..\"!"), GetFullPath().c_str());
        return false;
    }
    if (flags & qzNORMALIZE_ENV_VARS) {
        for (qzString& dir : result.m_dirs)
            dir = qzExpandEnvVars(dir);
    }
    if ((flags & qzNORMALIZE_CASE) && !IsCaseSensitive(format))
        result.LowerCase();
    if ((flags & qzNORMALIZE_LONG) && format == qzPATHFMT_DOS)
        result.Assign(result.GetLongPath());
    *this = std::move(result);
    return true;
}

void qzFileName::ExpandTilde() {
    qzString user;
    if (m_dirs.IsEmpty() || !m_dirs[0].StartsWith("~", &user))
        return;
    RemoveDir(0);
    PrependDirs(DirName(qzGetUserHome(user)).m_dirs);
    m_relative = false;
}

void qzFileName::MakeAbsolute(const qzString& cwd, qzPathFormat format) {
    const qzFileName base = DirName(cwd.IsEmpty() ? GetCwd(m_volume) : cwd);
    if (!HasVolume()) {
        m_volume = base.m_volume;
        // A name that starts at the root starts at the share of a network directory.
        const unsigned root = m_relative ? 0 : RootDirCount(base, format);
        for (unsigned i = 0; i < root; ++i)
            m_dirs.Insert(base.m_dirs[i], i);
    }
    if (m_relative) {
        PrependDirs(base.m_dirs);
        m_relative = base.m_relative;
    }
}

void qzFileName::PrependDirs(const qzArrayString& dirs) {
    for (unsigned i = 0; i < dirs.GetCount(); ++i)
        m_dirs.Insert(dirs[i], i);
}

bool qzFileName::ResolveDots(qzPathFormat format) {
    const unsigned root = RootDirCount(*this, format);
    qzArrayString resolved;
    for (const qzString& dir : m_dirs) {
        if (resolved.GetCount() < root) {
            resolved.Add(dir);
        } else if (dir == "..") {
            if (resolved.GetCount() == root)
                return false;
            resolved.RemoveAt(resolved.GetCount() - 1);
        } else if (dir != ".") {
            resolved.Add(dir);
        }
    }
    m_dirs = std::move(resolved);
    return true;
}

void qzFileName::LowerCase() {
    for (qzString& dir : m_dirs)
        dir.MakeLower();
    m_name.MakeLower();
    m_ext.MakeLower();
}

bool qzFileName::MakeRelativeTo(const qzString& pathBase, qzPathFormat format) {
    qzFileName base(pathBase, format);
    const qzString cwd = qzGetCwd();
    if (!Normalize(qzNORMALIZE_DEFAULT, cwd, format) ||
        !base.Normalize(qzNORMALIZE_DEFAULT, cwd, format))
        return false;

    const bool mindCase = IsCaseSensitive(format);
    const auto firstDifferent = std::mismatch(
        m_dirs.begin(), m_dirs.end(), base.m_dirs.begin(), base.m_dirs.end(),
        [&](const qzString& a, const qzString& b) { return a.IsSameAs(b, mindCase); });
    const auto shared = static_cast<unsigned>(firstDifferent.first - m_dirs.begin());
    const unsigned root = RootDirCount(*this, format);
    const bool sameRoot = m_volume.IsSameAs(base.m_volume, mindCase) &&
                          RootDirCount(base, format) == root && shared >= root;
    if (!sameRoot)
        return false;

    m_dirs.RemoveAt(0, shared);
    m_dirs.Insert("..", 0, base.GetDirCount() - shared);
    if ((format == qzPATHFMT_UNIX || format == qzPATHFMT_DOS) && m_dirs.IsEmpty() && IsDir())
        m_dirs.Add(".");

    m_volume.Clear();
    m_relative = true;
    return true;
}

bool qzFileName::SameAs(const qzFileName& other, qzPathFormat format) const {
    const qzString cwd = qzGetCwd();
    const auto normalized = [&](qzFileName name) {
        name.Normalize(qzNORMALIZE_DEFAULT, cwd, format);
        return name.GetFullPath();
    };
    return normalized(*this).IsSameAs(normalized(other), IsCaseSensitive(format));
}
