#pragma once

#include <qz/core/string_array.h>
#include <qz/streams/file_functions.h>

class qzDateTime;
class qzFile;

enum qzPathFormat : int {
    qzPATHFMT_NATIVE, ///< The same as DOS.
    qzPATHFMT_UNIX,
    qzPATHFMT_MAC,
    qzPATHFMT_DOS,
    qzPATHFMT_VMS
};

/// Flags of qzFileName::GetPath().
enum {
    qzGETPATH_VOLUME = 1,   ///< Begin with the volume.
    qzGETPATH_SEPARATOR = 2 ///< End with a separator.
};

/// Flags of qzFileName::Normalize().
enum {
    qzNORMALIZE_ENV_VARS = 1,  ///< Expand environment variables in the directories.
    qzNORMALIZE_DOTS = 2,      ///< Resolve "." and "..".
    qzNORMALIZE_TILDE = 4,     ///< Expand a leading '~' (Unix format only).
    qzNORMALIZE_CASE = 8,      ///< Lower the case, in formats that ignore it.
    qzNORMALIZE_ABSOLUTE = 16, ///< Put the current directory in front.
    qzNORMALIZE_LONG = 32,     ///< Replace 8.3 names by long ones (DOS format only).
    qzNORMALIZE_DEFAULT = qzNORMALIZE_ENV_VARS | qzNORMALIZE_DOTS | qzNORMALIZE_TILDE |
                          qzNORMALIZE_ABSOLUTE | qzNORMALIZE_LONG
};

/// Has qzFileName::Mkdir() create every missing directory on the way.
constexpr int qzMKDIR_PARENTS = 1;

/// The name of a file or directory, taken apart into volume, directories, name and extension.
/// Without a name and an extension it denotes a directory.
class QZ_API qzFileName {
public:
    qzFileName() = default;
    qzFileName(const qzString& fullPath, qzPathFormat format = qzPATHFMT_NATIVE) {
        Assign(fullPath, format);
    }
    qzFileName(const qzString& path, const qzString& fullName,
               qzPathFormat format = qzPATHFMT_NATIVE) {
        Assign(path, fullName, format);
    }
    qzFileName(const qzString& path, const qzString& name, const qzString& ext,
               qzPathFormat format = qzPATHFMT_NATIVE) {
        Assign(path, name, ext, format);
    }
    qzFileName(const qzString& volume, const qzString& path, const qzString& name,
               const qzString& ext, qzPathFormat format = qzPATHFMT_NATIVE) {
        Assign(volume, path, name, ext, format);
    }

    static qzFileName FileName(const qzString& fullPath);
    static qzFileName DirName(const qzString& dir);

    void Assign(const qzFileName& other) { *this = other; }

    /// The last component is taken as a file unless a separator follows it.
    void Assign(const qzString& fullPath, qzPathFormat format = qzPATHFMT_NATIVE);
    void Assign(const qzString& path, const qzString& fullName,
                qzPathFormat format = qzPATHFMT_NATIVE);
    void Assign(const qzString& path, const qzString& name, const qzString& ext,
                qzPathFormat format = qzPATHFMT_NATIVE) {
        Assign(qzString(), path, name, ext, format);
    }
    void Assign(const qzString& volume, const qzString& path, const qzString& name,
                const qzString& ext, qzPathFormat format = qzPATHFMT_NATIVE);
    void AssignDir(const qzString& dir, qzPathFormat format = qzPATHFMT_NATIVE);
    void AssignCwd(const qzString& volume = qzString());
    void AssignHomeDir();

    /// Becomes the result of CreateTempFileName(), or is cleared when that fails.
    void AssignTempFileName(const qzString& prefix, qzFile* file = nullptr);
    void Clear();

    /// Whether there is a directory component or a name.
    bool IsOk() const { return !m_dirs.IsEmpty() || HasName(); }
    bool IsDir() const { return !HasName() && !HasExt(); }

    /// "\dir\file" is neither relative nor absolute: it starts at a root but lacks the drive.
    bool IsRelative() const { return m_relative; }
    bool IsAbsolute(qzPathFormat format = qzPATHFMT_NATIVE) const;

    /// The drive letter, the server of a network path, or the VMS device.
    const qzString& GetVolume() const { return m_volume; }
    void SetVolume(const qzString& volume) { m_volume = volume; }
    bool HasVolume() const { return !m_volume.IsEmpty(); }

    const qzArrayString& GetDirs() const { return m_dirs; }
    unsigned GetDirCount() const { return m_dirs.GetCount(); }

    /// Replaces the directories; `path` holds no volume.
    void SetPath(const qzString& path, qzPathFormat format = qzPATHFMT_NATIVE);
    void AppendDir(const qzString& dir);
    void PrependDir(const qzString& dir);
    void InsertDir(int position, const qzString& dir);
    void RemoveDir(int position);

    const qzString& GetName() const { return m_name; }
    void SetName(const qzString& name) { m_name = name; }
    bool HasName() const { return !m_name.IsEmpty(); }

    const qzString& GetExt() const { return m_ext; }
    void SetExt(const qzString& ext) { m_ext = ext; }
    bool HasExt() const { return !m_ext.IsEmpty(); }

    /// The name with its extension.
    qzString GetFullName() const;
    void SetFullName(const qzString& fullName);

    qzString GetPath(int flags = qzGETPATH_VOLUME, qzPathFormat format = qzPATHFMT_NATIVE) const;
    qzString GetFullPath(qzPathFormat format = qzPATHFMT_NATIVE) const;

    /// The full path in 8.3 form; unchanged when the file does not exist.
    qzString GetShortPath() const;

    /// The full path with as much of it as exists in long form.
    qzString GetLongPath() const;

    /// `cwd` stands in for the current directory. False, with the name unchanged and an error
    /// logged, when ".." climbs above the first component.
    bool Normalize(int flags = qzNORMALIZE_DEFAULT, const qzString& cwd = qzString(),
                   qzPathFormat format = qzPATHFMT_NATIVE);

    /// A base that names a directory must end with a separator. False, with the name normalised,
    /// when the volumes differ.
    bool MakeRelativeTo(const qzString& pathBase = qzString(),
                        qzPathFormat format = qzPATHFMT_NATIVE);

    /// Whether both names are the same once normalised, by the format's rule of case.
    bool SameAs(const qzFileName& other, qzPathFormat format = qzPATHFMT_NATIVE) const;

    static qzPathFormat GetFormat(qzPathFormat format = qzPATHFMT_NATIVE);

    /// The first of them is the one that is written.
    static qzString GetPathSeparators(qzPathFormat format = qzPATHFMT_NATIVE);
    static qzString GetVolumeSeparator(qzPathFormat format = qzPATHFMT_NATIVE);
    static bool IsPathSeparator(char c, qzPathFormat format = qzPATHFMT_NATIVE);
    static bool IsCaseSensitive(qzPathFormat format = qzPATHFMT_NATIVE);

    /// Any of the results may be null. `volume` is left alone when the path has none; the form
    /// without it puts the volume in front of `path`.
    static void SplitPath(const qzString& fullPath, qzString* volume, qzString* path,
                          qzString* name, qzString* ext, qzPathFormat format = qzPATHFMT_NATIVE);
    static void SplitPath(const qzString& fullPath, qzString* path, qzString* name, qzString* ext,
                          qzPathFormat format = qzPATHFMT_NATIVE);

    /// The current directory of the process or, given a volume, of that drive.
    static qzString GetCwd(const qzString& volume = qzString());
    static bool SetCwd(const qzString& dir);
    bool SetCwd() const;
    static qzString GetHomeDir();

    static bool FileExists(const qzString& name);
    bool FileExists() const;
    static bool DirExists(const qzString& dir);
    bool DirExists() const;

    /// Creates an empty file with a unique name in the directory of `prefix`, or in the temporary
    /// directory when it has none, and opens it for writing in `file` unless that is open already.
    /// Empty on failure.
    static qzString CreateTempFileName(const qzString& prefix, qzFile* file = nullptr);

    static bool Mkdir(const qzString& dir, int permissions = qzDEFAULT_DIR_PERMISSIONS,
                      int flags = 0);
    bool Mkdir(int permissions = qzDEFAULT_DIR_PERMISSIONS, int flags = 0) const;
    static bool Rmdir(const qzString& dir);
    bool Rmdir() const;

    /// Null times are skipped. Neither works on a file that is open elsewhere, and the times of a
    /// directory can only be read.
    bool GetTimes(qzDateTime* access, qzDateTime* modification, qzDateTime* creation) const;
    bool SetTimes(const qzDateTime* access, const qzDateTime* modification,
                  const qzDateTime* creation) const;

    /// Sets the access and modification times of an existing file to now.
    bool Touch() const;

private:
    void MakeAbsolute(const qzString& cwd, qzPathFormat format);
    void ExpandTilde();
    void PrependDirs(const qzArrayString& dirs);
    bool ResolveDots(qzPathFormat format);
    void LowerCase();

    qzString m_volume;
    qzArrayString m_dirs;
    qzString m_name;
    qzString m_ext;
    bool m_relative = true;
};
