#include "fixtures.h"

#include <qz/graphics/icon.h>
#include <qz/streams/volume.h>

#include "support/import_hook.h"

#include <cstring>
#include <deque>

using namespace qz::test;

namespace {

/// Stands in for the network: a server with three shares, of which one is connected, and a
/// connection to a share that the neighbourhood does not show.
class FakeNetwork {
public:
    explicit FakeNetwork(bool cancelAtFirstShare = false) { ms_cancel = cancelAtFirstShare; }

private:
    using Listing = std::deque<const char*>;

    static constexpr const char* kServer = "\\\\srv";
    static constexpr DWORD kEntrySize = 400;

    static DWORD APIENTRY Open(DWORD scope, DWORD, DWORD, NETRESOURCEA* container, HANDLE* search) {
        if (scope == RESOURCE_CONNECTED)
            *search = new Listing{"\\\\SRV\\b", "\\\\srv\\bb$"};
        else if (container)
            *search = new Listing{"\\\\srv\\c", "\\\\srv\\B", "\\\\srv\\a\\"};
        else
            *search = new Listing{kServer};
        return NO_ERROR;
    }

    static DWORD APIENTRY Next(HANDLE search, DWORD* count, void* buffer, DWORD* size) {
        Listing& listing = *static_cast<Listing*>(search);
        if (listing.empty())
            return ERROR_NO_MORE_ITEMS;
        if (std::exchange(*size, kEntrySize) < kEntrySize)
            return ERROR_MORE_DATA;

        auto& resource = *new (buffer) NETRESOURCEA();
        resource.lpRemoteName = const_cast<char*>(listing.front());
        if (std::strcmp(listing.front(), kServer) == 0)
            resource.dwUsage = RESOURCEUSAGE_CONTAINER;
        else if (ms_cancel)
            qzFSVolume::CancelSearch();
        listing.pop_front();
        *count = 1;
        return NO_ERROR;
    }

    static DWORD APIENTRY Close(HANDLE search) {
        delete static_cast<Listing*>(search);
        return NO_ERROR;
    }

    static void* WINAPI Find(HMODULE module, const char* name) {
        const std::pair<std::string_view, void*> standIns[] = {
            {"WNetOpenEnumA", reinterpret_cast<void*>(Open)},
            {"WNetEnumResourceA", reinterpret_cast<void*>(Next)},
            {"WNetCloseEnum", reinterpret_cast<void*>(Close)}};
        for (const auto& [known, function] : standIns) {
            if (known == name)
                return function;
        }
        return reinterpret_cast<void*>(::GetProcAddress(module, name));
    }

    static UINT WINAPI DriveType(const char* root) {
        return *root == '\\' ? DRIVE_REMOTE : ::GetDriveTypeA(root);
    }

    static DWORD_PTR WINAPI FileInfo(const char*, DWORD, void*, UINT, UINT) { return 1; }

    static inline bool ms_cancel = false;
    ImportHook m_functions{"qz24core.dll", "GetProcAddress", Find};
    ImportHook m_driveType{"qz24core.dll", "GetDriveTypeA", DriveType};
    ImportHook m_shell{"qz24core.dll", "SHGetFileInfoA", FileInfo};
};

Strings Shares(int flagsSet, int flagsUnset) {
    return ToStrings(qzFSVolume::GetVolumes(flagsSet | qzVOLFLAG_REMOTE, flagsUnset));
}

} // namespace

TEST(Volume, DrivesAreListedAndDescribed) {
    const qzArrayString local = qzFSVolume::GetVolumes(0, qzVOLFLAG_REMOTE);
    EXPECT_EQ(local.GetCount(), unsigned(__builtin_popcount(::GetLogicalDrives())));
    EXPECT_NE(local.Index("C:\\"), qzNOT_FOUND);
    EXPECT_EQ(qzFSVolume::GetVolumes(qzVOLFLAG_REMOVABLE, 0).Index("C:\\"), qzNOT_FOUND);
    EXPECT_TRUE(qzFSVolume::GetVolumes(qzVOLFLAG_MOUNTED, qzVOLFLAG_MOUNTED).IsEmpty());

    const qzFSVolume drive("C:\\");
    ASSERT_TRUE(drive.IsOk());
    EXPECT_FALSE(drive.GetDisplayName().IsEmpty());
    EXPECT_EQ(drive.GetKind(), qzVOLKIND_DISK);
    EXPECT_EQ(drive.GetFlags(), qzVOLFLAG_MOUNTED);
    EXPECT_EQ(qzFSVolume("c:\\").GetKind(), qzVOLKIND_DISK);

    const qzFSVolume unlisted("C:\\windows");
    EXPECT_TRUE(unlisted.IsOk());
    EXPECT_EQ(unlisted.GetKind(), qzVOLKIND_OTHER);
    EXPECT_EQ(unlisted.GetFlags(), -1);
}

TEST(Volume, IconsAreLoadedOnce) {
    const qzFSVolume drive("C:\\");
    const qzIcon icon = drive.GetIcon(qzVOLICON_SMALL);
    ASSERT_TRUE(icon.Ok());
    EXPECT_EQ(icon.GetWidth(), ::GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(drive.GetIcon(qzVOLICON_SMALL).GetHICON(), icon.GetHICON());
    EXPECT_GT(drive.GetIcon(qzVOLICON_LARGE).GetWidth(), icon.GetWidth());
    EXPECT_FALSE(drive.GetIcon(qzVOLICON_COUNT).Ok());
    EXPECT_FALSE(qzFSVolume().GetIcon(qzVOLICON_LARGE).Ok());
}

TEST(Volume, SharesAreMergedWithTheConnections) {
    const FakeNetwork network;
    EXPECT_EQ(Shares(qzVOLFLAG_MOUNTED, 0), (Strings{"\\\\SRV\\b\\", "\\\\srv\\bb$\\"}));
    EXPECT_EQ(Shares(0, qzVOLFLAG_MOUNTED), (Strings{"\\\\srv\\a\\", "\\\\srv\\c\\"}));
    EXPECT_EQ(Shares(0, 0), (Strings{"\\\\srv\\a\\", "\\\\srv\\B\\", "\\\\srv\\c\\"}));
    EXPECT_EQ(qzFSVolume("\\\\srv\\a\\").GetFlags(), qzVOLFLAG_REMOTE);
    EXPECT_EQ(qzFSVolume("\\\\srv\\B\\").GetFlags(), qzVOLFLAG_REMOTE | qzVOLFLAG_MOUNTED);
    EXPECT_EQ(qzFSVolume("\\\\srv\\b\\").GetFlags(), qzVOLFLAG_REMOTE | qzVOLFLAG_MOUNTED);
}

TEST(Volume, ACancelledSearchStopsAfterTheEntryInProgress) {
    const FakeNetwork network(true);
    EXPECT_EQ(Shares(0, 0), Strings{"\\\\srv\\c\\"});
}
