#include "streams/zip_archive.h"

#include <qz/core/critical_section.h>

#include "streams/paths.h"

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_map>

#include <minizip/unzip.h>

namespace qz {
namespace {

constexpr unsigned kLongestName = 1023;
constexpr unsigned kEncryptedFlag = 1;
constexpr unsigned kStoredMethod = 0;

// Keys are standard strings because they are shared between threads.
using Directory = std::unordered_map<std::string, unz64_file_pos>;

std::string KeyOf(const qzString& memberName) {
    return WithSlashes(memberName.Clone()).MakeLower().c_str();
}

/// Where the members of the archives opened lately were seen, so that opening each member of an
/// archive in turn does not walk its directory every time. The file may have changed since, so an
/// answer is only a hint.
class DirectoryCache {
public:
    std::optional<unz64_file_pos> Find(const char* archive, const std::string& key) {
        const qzCriticalSectionLocker locker(m_lock);
        const auto directory = m_directories.find(archive);
        if (directory == m_directories.end())
            return std::nullopt;
        const auto member = directory->second.find(key);
        return member == directory->second.end() ? std::nullopt : std::optional(member->second);
    }

    void Store(const char* archive, Directory directory) {
        const qzCriticalSectionLocker locker(m_lock);
        if (m_directories.size() >= kMostArchives && !m_directories.count(archive))
            m_directories.clear();
        m_directories[archive] = std::move(directory);
    }

private:
    static constexpr size_t kMostArchives = 8;

    qzCriticalSection m_lock;
    std::unordered_map<std::string, Directory> m_directories;
};

DirectoryCache& TheCache() {
    static DirectoryCache cache;
    return cache;
}

} // namespace

ZipArchive::ZipArchive(const qzString& path) : m_path(path.Clone()), m_zip(unzOpen(path)) {}

ZipArchive::~ZipArchive() {
    if (m_zip)
        unzClose(m_zip);
}

bool ZipArchive::GoToFirst() {
    return unzGoToFirstFile(m_zip) == UNZ_OK;
}

bool ZipArchive::GoToNext() {
    return unzGoToNextFile(m_zip) == UNZ_OK;
}

bool ZipArchive::Locate(const qzString& name) {
    if (!m_zip || name.Length() > kLongestNameToLocate)
        return false;

    const std::string key = KeyOf(name);
    const auto goToCachedPlace = [&] {
        const auto place = TheCache().Find(m_path, key);
        return place && unzGoToFilePos64(m_zip, &*place) == UNZ_OK && KeyOf(GetMemberName()) == key;
    };
    if (goToCachedPlace())
        return true;

    Directory directory;
    for (bool more = GoToFirst(); more; more = GoToNext()) {
        unz64_file_pos place;
        if (unzGetFilePos64(m_zip, &place) == UNZ_OK)
            directory.emplace(KeyOf(GetMemberName()), place);
    }
    const auto member = directory.find(key);
    const bool found =
        member != directory.end() && unzGoToFilePos64(m_zip, &member->second) == UNZ_OK;
    TheCache().Store(m_path, std::move(directory));
    return found;
}

qzString ZipArchive::GetMemberName() const {
    char name[kLongestName + 1] = {};
    unzGetCurrentFileInfo64(m_zip, nullptr, name, kLongestName, nullptr, 0, nullptr, 0);
    return WithSlashes(name);
}

std::optional<long> ZipArchive::OpenMember() {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return std::nullopt;

    // minizip would hand out the raw bytes of these as though they were the contents.
    const bool readable =
        !(info.flag & kEncryptedFlag) &&
        (info.compression_method == kStoredMethod || info.compression_method == Z_DEFLATED);
    if (!readable || info.uncompressed_size > LONG_MAX || unzOpenCurrentFile(m_zip) != UNZ_OK)
        return std::nullopt;
    return static_cast<long>(info.uncompressed_size);
}

unsigned ZipArchive::Read(void* buffer, unsigned size) {
    return static_cast<unsigned>(std::max(unzReadCurrentFile(m_zip, buffer, size), 0));
}

bool ZipArchive::CloseMember() {
    return unzCloseCurrentFile(m_zip) == UNZ_OK;
}

} // namespace qz
