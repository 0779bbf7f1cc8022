/*
 * Lists directories with the Win32 find functions, filters the entries by flags, and walks whole
 * trees for a sink. A qzDir has one running enumeration, kept in its qzDirData, and even its const
 * methods move it. HasFiles, HasSubDirs and Traverse therefore restart it, and must not be called
 * on the same object in the middle of a GetFirst and GetNext loop.
 */
#include <qz/streams/dir.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "core/handles.h"
#include "streams/paths.h"

/// A directory and its running enumeration.
class qzDirData {
public:
    explicit qzDirData(const qzString& dir) : m_dir(dir) {}

    const qzString& GetDir() const { return m_dir; }

    /// Whether the last enumeration could not list the directory at all.
    bool Failed() const { return m_failed; }

    // Nothing is searched yet: dropping the handle makes the next Read begin with Start.
    void Restart(const qzString& spec, int flags) {
        m_search.Reset();
        m_failed = false;
        m_spec = spec;
        m_flags = flags;
    }

    // An empty handle means that the search has not begun. The name is changed only when an entry
    // is found.
    bool Read(qzString& name) {
        WIN32_FIND_DATAA entry;
        bool found = m_search ? ::FindNextFileA(m_search, &entry) : Start(entry);
        while (found && !IsWanted(entry))
            found = ::FindNextFileA(m_search, &entry);
        if (found)
            name = entry.cFileName;
        return found;
    }

private:
    bool Start(WIN32_FIND_DATAA& entry) {
        const qzString pattern = qz::JoinPath(m_dir, m_spec.IsEmpty() ? qzString("*.*") : m_spec);
        m_search.Reset(qz::NullIfInvalid(::FindFirstFileA(pattern, &entry)));
        // A pattern that matches nothing is an empty result and not a failure, so only other
        // errors are logged and reported by Failed().
        m_failed = !m_search && ::GetLastError() != ERROR_FILE_NOT_FOUND;
        if (m_failed)
            qzLogSysError(qzTranslate("Can not enumerate files in directory '%s'"), m_dir.c_str());
        return m_search != nullptr;
    }

    bool IsWanted(const WIN32_FIND_DATAA& entry) const {
        const std::string_view name = entry.cFileName;
        const DWORD attributes = entry.dwFileAttributes;
        // Every trait of an entry asks for its flag, and all of them must be set: a hidden
        // directory needs both qzDIRFLAG_DIRS and qzDIRFLAG_HIDDEN, and ".." needs qzDIRFLAG_DIRS
        // and qzDIRFLAG_DOTS.
        int needed = attributes & FILE_ATTRIBUTE_DIRECTORY ? qzDIRFLAG_DIRS : qzDIRFLAG_FILES;
        if (name == "." || name == "..")
            needed |= qzDIRFLAG_DOTS;
        if (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
            needed |= qzDIRFLAG_HIDDEN;
        return (m_flags & needed) == needed;
    }

    qz::UniqueSearch m_search;
    qzString m_dir;
    qzString m_spec;
    int m_flags = 0;
    bool m_failed = false;
};

namespace {

class qzDirTraverserSimple : public qzDirTraverser {
public:
    explicit qzDirTraverserSimple(qzArrayString& files) : m_files(files) {}

    qzTraverseResult OnFileFound(const qzString& path) override {
        m_files.Add(path);
        return qzTRAVERSE_CONTINUE;
    }

    qzTraverseResult OnDirFound(const qzString&) override { return qzTRAVERSE_CONTINUE; }

private:
    qzArrayString& m_files;
};

} // namespace

qzDirTraverser::~qzDirTraverser() = default;

qzDir::qzDir() = default;

qzDir::qzDir(const qzString& dir) {
    Open(dir);
}

qzDir::~qzDir() = default;

bool qzDir::Exists(const qzString& dir) {
    return qzPathExists(dir);
}

// The name is kept even when the directory does not exist, so the result has to be checked. Any
// earlier enumeration is dropped.
bool qzDir::Open(const qzString& dir) {
    m_data = std::make_unique<qzDirData>(dir);
    return Exists(dir);
}

qzString qzDir::GetName() const {
    qzString name = m_data ? qz::WithBackslashes(m_data->GetDir()) : qzString();
    // Without its last backslash the name can be joined with one, as Traverse does. The root "C:\"
    // comes out as "C:".
    if (name.Last() == '\\')
        name.RemoveLast();
    return name;
}

bool qzDir::GetFirst(qzString* name, const qzString& spec, int flags) const {
    if (m_data)
        m_data->Restart(spec, flags);
    return GetNext(name);
}

bool qzDir::GetNext(qzString* name) const {
    return m_data && name && m_data->Read(*name);
}

bool qzDir::HasFiles(const qzString& spec) const {
    qzString name;
    return GetFirst(&name, spec, qzDIRFLAG_FILES | qzDIRFLAG_HIDDEN);
}

bool qzDir::HasSubDirs(const qzString& spec) const {
    qzString name;
    return GetFirst(&name, spec, qzDIRFLAG_DIRS | qzDIRFLAG_HIDDEN);
}

unsigned qzDir::Traverse(qzDirTraverser& sink, const qzString& spec, int flags) const {
    if (!IsOpened())
        return INVALID_COUNT;

    const qzString prefix = GetName() + '\\';
    unsigned count = 0;
    qzString name;

    // The caller's spec applies to files only, so every directory is visited, hidden ones too. The
    // dots flag is left out, since following "." or ".." would never end.
    bool more =
        (flags & qzDIRFLAG_DIRS) && GetFirst(&name, qzString(), qzDIRFLAG_DIRS | qzDIRFLAG_HIDDEN);
    // Listing the directories first finds, and logs, a directory that cannot be listed at all.
    if (m_data->Failed())
        return INVALID_COUNT;
    while (more) {
        const qzTraverseResult result = sink.OnDirFound(prefix + name);
        if (result == qzTRAVERSE_CONTINUE) {
            // The nested call has a qzDir of its own, so this level's enumeration keeps its place.
            // A subdirectory that cannot be listed adds 0 and does not fail the whole walk.
            const unsigned below = qzDir(prefix + name).Traverse(sink, spec, flags);
            count += below == INVALID_COUNT ? 0 : below;
        }
        more = result != qzTRAVERSE_STOP && GetNext(&name);
    }

    // Without the directory flag IsWanted lets only files through, so no directory is reported as
    // a file.
    more = (flags & qzDIRFLAG_FILES) && GetFirst(&name, spec, flags & ~qzDIRFLAG_DIRS);
    if (m_data->Failed())
        return INVALID_COUNT;
    // The file at which the sink stops is not counted: a stop at the third file gives 2 for this
    // directory.
    while (more && sink.OnFileFound(prefix + name) != qzTRAVERSE_STOP) {
        ++count;
        more = GetNext(&name);
    }
    return count;
}

unsigned qzDir::GetAllFiles(const qzString& dir, qzArrayString* files, const qzString& spec,
                            int flags) {
    if (!files)
        return INVALID_COUNT;
    // The collector holds a reference, so paths are added behind whatever the array already
    // contains.
    qzDirTraverserSimple collector(*files);
    return qzDir(dir).Traverse(collector, spec, flags);
}
