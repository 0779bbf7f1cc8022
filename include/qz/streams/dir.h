#pragma once

#include <qz/core/string.h>

#include <memory>

class qzArrayString;
class qzDirData;

/// The kinds of entry that an enumeration returns.
enum {
    qzDIRFLAG_FILES = 1,
    qzDIRFLAG_DIRS = 2,
    qzDIRFLAG_HIDDEN = 4, ///< Also those with the hidden or the system attribute.
    qzDIRFLAG_DOTS = 8,   ///< Also "." and "..".
    qzDIRFLAG_DEFAULT = qzDIRFLAG_FILES | qzDIRFLAG_DIRS | qzDIRFLAG_HIDDEN
};

enum qzTraverseResult : int {
    qzTRAVERSE_STOP, ///< Ends the loop over this directory's files or sub-directories only.
    qzTRAVERSE_CONTINUE,
    qzTRAVERSE_SKIP ///< Goes on without entering the directory.
};

/// Is given the full path of everything that qzDir::Traverse() finds.
class QZ_API qzDirTraverser {
public:
    virtual ~qzDirTraverser();

    virtual qzTraverseResult OnFileFound(const qzString& path) = 0;

    /// Called before the directory is entered.
    virtual qzTraverseResult OnDirFound(const qzString& path) = 0;
};

/// Enumerates a directory. An object has one enumeration, which GetFirst(), HasFiles(),
/// HasSubDirs() and Traverse() all restart. An empty `spec` matches everything.
class QZ_API qzDir {
public:
    /// The count that Traverse() and GetAllFiles() return when they cannot start, or when the
    /// directory itself cannot be listed (it does not exist, or may not be read).
    enum : unsigned { INVALID_COUNT = ~0u };

    qzDir();
    explicit qzDir(const qzString& dir);
    ~qzDir();

    static bool Exists(const qzString& dir);

    /// False when no such directory exists; the object is opened all the same, and the first
    /// enumeration logs why it finds nothing.
    bool Open(const qzString& dir);
    bool IsOpened() const { return m_data != nullptr; }

    /// With backslashes, and without a final one.
    qzString GetName() const;

    /// Store the bare name of an entry; false when there is none left.
    bool GetFirst(qzString* name, const qzString& spec = qzString(),
                  int flags = qzDIRFLAG_DEFAULT) const;
    bool GetNext(qzString* name) const;

    bool HasFiles(const qzString& spec = qzString()) const;
    bool HasSubDirs(const qzString& spec = qzString()) const;

    /// Walks the tree depth first, a directory's own files last, and returns the number of files.
    /// `spec` filters the files only. A sub-directory that cannot be listed is logged and skipped.
    unsigned Traverse(qzDirTraverser& sink, const qzString& spec = qzString(),
                      int flags = qzDIRFLAG_DEFAULT) const;

    /// Appends the full path of every file of the tree and returns how many there are.
    static unsigned GetAllFiles(const qzString& dir, qzArrayString* files,
                                const qzString& spec = qzString(), int flags = qzDIRFLAG_DEFAULT);

private:
    std::unique_ptr<qzDirData> m_data;
};
