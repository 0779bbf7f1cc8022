#include <qz/streams/zip_fs.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/zip_stream.h>

#include "core/text_case.h"
#include "streams/location.h"
#include "streams/zip_archive.h"

#include <unordered_set>

namespace {

constexpr const char* kZipLink = "#zip:";

bool CheckIsLocal(const qzString& archiveLocation) {
    if (qz::IsFileProtocol(qzFileSystemHandler::GetProtocol(archiveLocation)))
        return true;
    qzLogError(qzTranslate("ZIP handler currently supports only local files!"));
    return false;
}

qzString ArchivePath(const qzString& archiveLocation) {
    return qz::PathOfUrl(archiveLocation, [](const qzString& path) { return qzFileExists(path); });
}

/// A name that climbs out of the archive, as a link from its root to a file beside it does, is
/// kept as it stands. That is no error: the next location tried may well open.
qzString MemberName(qzString path) {
    if (path.Contains("./")) {
        const qzLogNull quiet;
        qzFileName name(path.StartsWith("/") ? path : '/' + path, qzPATHFMT_UNIX);
        name.Normalize(qzNORMALIZE_DOTS, "/", qzPATHFMT_UNIX);
        path = name.GetFullPath(qzPATHFMT_UNIX);
    }
    return path.StartsWith("/") ? path.Mid(1) : path;
}

} // namespace

struct qzZipFSHandler::Search {
    Search(const qzString& archiveLocation, const qzString& spec, int flags)
        : archive(ArchivePath(archiveLocation)), prefix(archiveLocation + kZipLink),
          baseDir(spec.BeforeLast('/')), pattern(spec.AfterLast('/')),
          wantsFiles(flags != qzFIND_DIRS), wantsDirs(flags != qzFIND_FILES) {}

    bool Matches(const qzString& path) const {
        const qzString leaf = path.AfterLast('/');
        return !leaf.IsEmpty() && path.BeforeLast('/') == baseDir &&
               qzMatchWild(pattern, leaf, false);
    }

    /// The location of the member, or of a directory above it that has not been met before, if one
    /// of them matches. An archive need not have entries for its directories.
    qzString Examine(const qzString& member) {
        qzString match;
        for (qzString dir = member.BeforeLast('/');
             wantsDirs && !dir.IsEmpty() && seenDirs.insert(dir).second;
             dir = dir.BeforeLast('/')) {
            if (Matches(dir))
                match = LocationOf(baseDir + '/' + dir.AfterLast('/'));
        }
        const bool isFirst = seenFiles.insert(member).second;
        return wantsFiles && Matches(member) && isFirst && OpensItself(member) ? LocationOf(member)
                                                                               : match;
    }

    /// Whether opening the member by its name opens this member, which it does not when a '/'
    /// leads or "." and ".." are resolved ("/a.htm" and "x/../a.htm" would open "a.htm"), nor when
    /// the name is too long to be looked up. Of members with the same name, the first is opened.
    static bool OpensItself(const qzString& member) {
        return member.Length() <= qz::ZipArchive::kLongestNameToLocate &&
               MemberName(member) == member;
    }

    /// Nothing for a name that no location can carry: in "a#file:x" the archive would name a
    /// local file, and a colon may be taken for that of the protocol.
    qzString LocationOf(const qzString& name) const {
        const qzString location = prefix + name;
        const bool readsBack = qzFileSystemHandler::GetProtocol(location) == "zip" &&
                               qzFileSystemHandler::GetLeftLocation(location) + kZipLink +
                                       qzFileSystemHandler::GetRightLocation(location) ==
                                   location;
        return readsBack ? location : qzString();
    }

    qz::ZipArchive archive;
    const qzString prefix;
    const qzString baseDir;
    const qzString pattern;
    const bool wantsFiles;
    const bool wantsDirs;
    std::unordered_set<qzString> seenDirs;
    std::unordered_set<qzString> seenFiles;
};

qzZipFSHandler::qzZipFSHandler() = default;

qzZipFSHandler::~qzZipFSHandler() = default;

bool qzZipFSHandler::CanOpen(const qzString& location) {
    // Schemes are the same in any case, as those of the other handlers are.
    return qz::EqualAsciiNoCase(GetProtocol(location).View(), "zip") &&
           qz::IsFileProtocol(GetProtocol(GetLeftLocation(location)));
}

qzFSFile* qzZipFSHandler::OpenFile(qzFileSystem&, const qzString& location) {
    const qzString left = GetLeftLocation(location);
    if (!CheckIsLocal(left))
        return nullptr;

    const qzString archive = ArchivePath(left);
    if (qz::IsDevice(archive))
        return nullptr;
    qzString member = MemberName(GetRightLocation(location));
    auto stream = std::make_unique<qzZipInputStream>(archive, member);
    // A link on a page is escaped as a URL ("x%20y.htm" for 'x y.htm'); a member whose name holds
    // the escape itself still comes first. A member so found keeps in its location the escapes
    // that it needs to be opened again: "c#d.htm" would end at its '#'.
    if (const qzString unescaped = MemberName(qz::Unescaped(GetRightLocation(location)));
        !stream->IsStreamOk() && unescaped != member) {
        stream = std::make_unique<qzZipInputStream>(archive, unescaped);
        member = qz::Escaped(unescaped);
    }
    if (!stream->IsStreamOk())
        return nullptr;
    return new qzFSFile(stream.release(), left + kZipLink + member, GetMimeTypeFromExt(location),
                        GetAnchor(location),
                        qzDateTime::FromTimeT(qzFileModificationTime(archive)));
}

qzString qzZipFSHandler::FindFirst(const qzString& spec, int flags) {
    m_search.reset();
    const qzString left = GetLeftLocation(spec);
    if (!CheckIsLocal(left) || qz::IsDevice(ArchivePath(left)))
        return qzString();

    qzString right = GetRightLocation(spec);
    if (right.Last() == '/')
        right.RemoveLast();
    // Folders at the root come back with a '/' in front, as a member may be opened with one.
    if (right.StartsWith("/"))
        right = right.Mid(1);
    m_search = std::make_unique<Search>(left, right, flags);
    if (!m_search->archive.GoToFirst())
        m_search.reset();
    return DoFind();
}

qzString qzZipFSHandler::FindNext() {
    return DoFind();
}

qzString qzZipFSHandler::DoFind() {
    qzString match;
    while (m_search && match.IsEmpty()) {
        match = m_search->Examine(m_search->archive.GetMemberName());
        if (!m_search->archive.GoToNext())
            m_search.reset();
    }
    return match;
}
