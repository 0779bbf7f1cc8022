#include <qz/streams/volume.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "core/system_library.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <shellapi.h>
#include <shlobj.h>

namespace {

constexpr int kKnownFlags =
    qzVOLFLAG_MOUNTED | qzVOLFLAG_REMOVABLE | qzVOLFLAG_READONLY | qzVOLFLAG_REMOTE;
constexpr size_t kFirstResourceBufferSize = 256;

struct VolumeInfo {
    int flags;
    qzVolumeKind kind;
};

struct Filter {
    int required;
    int refused;

    bool Accepts(int flags) const {
        return !(required & kKnownFlags & ~flags) && !(refused & flags);
    }
};

using FileInfoMap = std::unordered_map<qzString, VolumeInfo>;

/// Windows minds no case in the names of drives and shares, so neither does the table: 'c:\' is
/// the 'C:\' that was listed.
qzString TableKey(const qzString& root) {
    return root.Lower();
}

std::atomic<bool> g_searchCancelled{false};

FileInfoMap& VolumeTable() {
    static FileInfoMap table;
    return table;
}

VolumeInfo RecordedInfo(const qzFSVolume& volume) {
    const auto entry = VolumeTable().find(TableKey(volume.GetName()));
    const bool known = volume.IsOk() && entry != VolumeTable().end();
    return known ? entry->second : VolumeInfo{-1, qzVOLKIND_OTHER};
}

bool AskShell(const qzString& root, UINT question, SHFILEINFOA& answer) {
    if (::SHGetFileInfoA(root, 0, &answer, sizeof answer, question))
        return true;
    qzLogError(qzTranslate("Cannot read typename from '%s'!"), root.c_str());
    return false;
}

VolumeInfo InfoForDriveType(UINT type) {
    switch (type) {
    case DRIVE_NO_ROOT_DIR: return {0, qzVOLKIND_OTHER};
    case DRIVE_REMOVABLE: return {qzVOLFLAG_MOUNTED | qzVOLFLAG_REMOVABLE, qzVOLKIND_FLOPPY};
    case DRIVE_FIXED: return {qzVOLFLAG_MOUNTED, qzVOLKIND_DISK};
    case DRIVE_REMOTE: return {qzVOLFLAG_MOUNTED | qzVOLFLAG_REMOTE, qzVOLKIND_NETWORK};
    case DRIVE_CDROM:
        return {qzVOLFLAG_MOUNTED | qzVOLFLAG_REMOVABLE | qzVOLFLAG_READONLY, qzVOLKIND_CDROM};
    default: return {qzVOLFLAG_MOUNTED, qzVOLKIND_OTHER};
    }
}

/// Records the volume in the table and adds it to the list if the filter accepts it.
void Examine(const qzString& root, Filter filter, qzArrayString& list) {
    VolumeInfo info = InfoForDriveType(::GetDriveTypeA(root));
    SHFILEINFOA answer = {};
    if (AskShell(root, SHGFI_ATTRIBUTES, answer)) {
        if (answer.dwAttributes & SFGAO_READONLY)
            info.flags |= qzVOLFLAG_READONLY;
        if (answer.dwAttributes & SFGAO_REMOVABLE)
            info.flags |= qzVOLFLAG_REMOVABLE;
    }
    VolumeTable()[TableKey(root)] = info;
    if (filter.Accepts(info.flags))
        list.Add(root);
}

qzArrayString ListDrives(Filter filter) {
    const DWORD size = ::GetLogicalDriveStringsA(0, nullptr);
    std::string roots(size_t{size} + 1, '\0');
    ::GetLogicalDriveStringsA(size, roots.data());

    qzArrayString drives;
    for (const char* root = roots.c_str(); *root; root += std::strlen(root) + 1)
        Examine(root, filter, drives);
    return drives;
}

/// The shared disks of the network neighbourhood.
class Network {
public:
    bool Load() {
        if (!m_library.IsLoaded())
            m_library.Load("mpr.dll");
        return m_library.Find("WNetOpenEnumA", m_open) &&
               m_library.Find("WNetEnumResourceA", m_next) &&
               m_library.Find("WNetCloseEnum", m_close);
    }

    qzArrayString List(Filter filter) const {
        qzArrayString shares;
        Enumerate(nullptr, filter, shares);
        shares.Sort([](const qzString& a, const qzString& b) { return a.CmpNoCase(b); });
        return shares;
    }

private:
    void Enumerate(NETRESOURCEA* container, Filter filter, qzArrayString& shares) const {
        const DWORD scope =
            filter.required & qzVOLFLAG_MOUNTED ? RESOURCE_CONNECTED : RESOURCE_GLOBALNET;
        HANDLE search = nullptr;
        if (m_open(scope, RESOURCETYPE_DISK, 0, container, &search) != NO_ERROR)
            return;

        std::vector<char> buffer(kFirstResourceBufferSize);
        while (NETRESOURCEA* const resource = ReadResource(search, buffer)) {
            if (resource->dwUsage & RESOURCEUSAGE_CONTAINER)
                Enumerate(resource, filter, shares);
            else
                AddShare(resource->lpRemoteName, filter, shares);
        }
        m_close(search);
    }

    NETRESOURCEA* ReadResource(HANDLE search, std::vector<char>& buffer) const {
        while (!g_searchCancelled) {
            DWORD count = 1;
            DWORD size = static_cast<DWORD>(buffer.size());
            const DWORD result = m_next(search, &count, buffer.data(), &size);
            if (result == NO_ERROR && count == 1)
                return reinterpret_cast<NETRESOURCEA*>(buffer.data());
            if (result != ERROR_MORE_DATA || size <= buffer.size())
                break;
            buffer.resize(size);
        }
        return nullptr;
    }

    // The drive type does not tell whether a share is connected; only the scope of the search does.
    static void AddShare(qzString root, Filter filter, qzArrayString& shares) {
        if (root.IsEmpty())
            return;
        if (root.Last() != '\\')
            root += '\\';
        Examine(root, {filter.required, filter.refused & ~qzVOLFLAG_MOUNTED}, shares);
        if (!(filter.required & qzVOLFLAG_MOUNTED))
            VolumeTable()[TableKey(root)].flags &= ~qzVOLFLAG_MOUNTED;
    }

    qz::SystemLibrary m_library;
    decltype(WNetOpenEnumA)* m_open = nullptr;
    decltype(WNetEnumResourceA)* m_next = nullptr;
    decltype(WNetCloseEnum)* m_close = nullptr;
};

qzArrayString ListShares(Filter filter) {
    static Network network;
    if (!network.Load()) {
        qzLogError(qzTranslate("Failed to load mpr.dll."));
        return {};
    }
    if (filter.required & filter.refused & qzVOLFLAG_MOUNTED)
        return {};

    qzArrayString shares = network.List(filter);
    if (filter.required & qzVOLFLAG_MOUNTED)
        return shares;

    const Filter connected{filter.required | qzVOLFLAG_MOUNTED,
                           filter.refused & ~qzVOLFLAG_MOUNTED};
    for (const qzString& root : network.List(connected)) {
        const int index = shares.Index(root, false);
        if (index == qzNOT_FOUND)
            continue;
        if (filter.refused & qzVOLFLAG_MOUNTED)
            shares.RemoveAt(index);
        else
            VolumeTable()[TableKey(shares[index])].flags |= qzVOLFLAG_MOUNTED;
    }
    return shares;
}

} // namespace

qzArrayString qzFSVolume::GetVolumes(int flagsSet, int flagsUnset) {
    g_searchCancelled = false;
    const Filter filter{flagsSet, flagsUnset};
    qzArrayString volumes = ListDrives(filter);
    if (!(flagsUnset & qzVOLFLAG_REMOTE) && !(flagsSet & qzVOLFLAG_REMOVABLE)) {
        for (const qzString& share : ListShares(filter))
            volumes.Add(share);
    }
    return volumes;
}

void qzFSVolume::CancelSearch() {
    g_searchCancelled = true;
}

bool qzFSVolume::Create(const qzString& name) {
    m_name = name;
    std::fill(std::begin(m_icons), std::end(m_icons), nullptr);

    SHFILEINFOA answer = {};
    m_ok = AskShell(m_name, SHGFI_DISPLAYNAME, answer);
    m_displayName = m_ok ? answer.szDisplayName : "";
    return m_ok;
}

qzVolumeKind qzFSVolume::GetKind() const {
    return RecordedInfo(*this).kind;
}

int qzFSVolume::GetFlags() const {
    return RecordedInfo(*this).flags;
}
