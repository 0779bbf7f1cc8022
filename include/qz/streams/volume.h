#pragma once

#include <qz/core/string_array.h>

#include <memory>

class qzIcon;

enum qzVolumeKind {
    qzVOLKIND_FLOPPY = 0, ///< Any removable drive.
    qzVOLKIND_DISK = 1,
    qzVOLKIND_CDROM = 2,
    qzVOLKIND_NETWORK = 4,
    qzVOLKIND_OTHER = 5
};

enum {
    qzVOLFLAG_MOUNTED = 1, ///< Can be reached now.
    qzVOLFLAG_REMOVABLE = 2,
    qzVOLFLAG_READONLY = 4,
    qzVOLFLAG_REMOTE = 8
};

enum qzFSIconType : int {
    qzVOLICON_SMALL,
    qzVOLICON_LARGE,
    qzVOLICON_SMALL_OPEN,
    qzVOLICON_LARGE_OPEN,
    qzVOLICON_COUNT
};

/// A drive or a network share.
class QZ_API qzFSVolume {
public:
    /// The roots that have every flag of `flagsSet` and none of `flagsUnset`: the drives, then the
    /// shares in alphabetical order. Searching a large network can take long.
    static qzArrayString GetVolumes(int flagsSet = qzVOLFLAG_MOUNTED, int flagsUnset = 0);

    /// Makes a running GetVolumes() stop searching the network. May be called from any thread.
    static void CancelSearch();

    qzFSVolume() = default;
    explicit qzFSVolume(const qzString& name) { Create(name); }

    /// `name` is a root as GetVolumes() gives it.
    bool Create(const qzString& name);
    bool IsOk() const { return m_ok; }

    const qzString& GetName() const { return m_name; }
    const qzString& GetDisplayName() const { return m_displayName; }

    /// Kind and flags are learnt by GetVolumes(). For a volume that it has not come across they are
    /// qzVOLKIND_OTHER and -1.
    qzVolumeKind GetKind() const;
    int GetFlags() const;

    /// The shell's icon, asked for once per type.
    qzIcon GetIcon(qzFSIconType type) const;

private:
    qzString m_name;
    qzString m_displayName;
    mutable std::shared_ptr<qzIcon> m_icons[qzVOLICON_COUNT];
    bool m_ok = false;
};
