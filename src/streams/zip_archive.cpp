#include "streams/zip_archive.h"

#include <qz/core/critical_section.h>
#include <qz/win32.h>

#include "streams/paths.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>

#include <minizip/unzip.h>

namespace qz {
namespace {

constexpr unsigned kLongestName = 1023;
constexpr unsigned kEncryptedFlag = 1;
constexpr unsigned kStoredMethod = 0;
/// The member's name is in UTF-8, rather than in the code page of whoever wrote it.
constexpr unsigned kUtf8NameFlag = 1 << 11;

// Keys are standard strings because they are shared between threads.
using Places = std::unordered_map<std::string, unz64_file_pos>;

/// The members by their names with forward slashes, and by those names in small letters. Each
/// holds the first member of its name.
struct Directory {
    Places exact;
    Places folded;
};

std::string ExactKeyOf(const qzString& memberName) {
    return WithSlashes(memberName.Clone()).c_str();
}

std::string FoldedKeyOf(const qzString& memberName) {
    return WithSlashes(memberName.Clone()).MakeLower().c_str();
}

struct Place {
    unz64_file_pos place;
    bool exact;
};

/// Where the members of the archives opened lately were seen, so that opening each member of an
/// archive in turn does not walk its directory every time. The file may have changed since, so an
/// answer is only a hint.
class DirectoryCache {
public:
    std::optional<Place> Find(const char* archive, const std::string& exact,
                              const std::string& folded) {
        const qzCriticalSectionLocker locker(m_lock);
        const auto directory = m_directories.find(archive);
        if (directory == m_directories.end())
            return std::nullopt;
        if (const auto member = directory->second.exact.find(exact);
            member != directory->second.exact.end())
            return Place{member->second, true};
        if (const auto member = directory->second.folded.find(folded);
            member != directory->second.folded.end())
            return Place{member->second, false};
        return std::nullopt;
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

// The records at the end of an archive that find its directory.
constexpr char kEndRecord[] = "PK\5\6";
constexpr char kZip64EndRecord[] = "PK\6\6";
constexpr char kZip64Locator[] = "PK\6\7";
constexpr unsigned kEndRecordSize = 22;
constexpr unsigned kLongestComment = 0xFFFF;
constexpr unsigned kZip64LocatorSize = 20;
constexpr unsigned kZip64LocatorOffsetField = 8;
/// The record without the extensible data that nobody writes.
constexpr unsigned kZip64EndRecordSize = 56;

/// In the system's code page, with '?' for what it lacks.
qzString FromUtf8(const char* text) {
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 0, L'\0');
    if (length <= 0 || ::MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length) <= 0)
        return text;
    const int size =
        ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string converted(size > 0 ? size : 0, '\0');
    if (size <= 0 || ::WideCharToMultiByte(CP_ACP, 0, wide.c_str(), -1, converted.data(), size,
                                           nullptr, nullptr) <= 0)
        return text;
    return converted.c_str();
}

qzUint64 LittleEndian(const unsigned char* bytes, int count) {
    qzUint64 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace

/// The file as minizip sees it begins where the archive began before a program was put in front
/// of it. minizip finds such an archive's directory by itself, except when it is in the zip64
/// form: there the record that leads to the directory says where it lies counting from the
/// archive's own start, and minizip looks for it at that place in the file.
struct ZipArchive::Shift {
    zlib_filefunc64_def file;
    ZPOS64_T start;

    /// Nothing when minizip needs no help with the file.
    static std::unique_ptr<Shift> Find(const qzString& path);

    static voidpf ZCALLBACK Open(voidpf self, const void* name, int mode) {
        const Shift& shift = *static_cast<Shift*>(self);
        return shift.file.zopen64_file(shift.file.opaque, name, mode);
    }
    static uLong ZCALLBACK Read(voidpf self, voidpf stream, void* buffer, uLong size) {
        const Shift& shift = *static_cast<Shift*>(self);
        return shift.file.zread_file(shift.file.opaque, stream, buffer, size);
    }
    static uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong) { return 0; }
    static ZPOS64_T ZCALLBACK Tell(voidpf self, voidpf stream) {
        const Shift& shift = *static_cast<Shift*>(self);
        const ZPOS64_T position = shift.file.ztell64_file(shift.file.opaque, stream);
        return position == static_cast<ZPOS64_T>(-1) ? position : position - shift.start;
    }
    static long ZCALLBACK Seek(voidpf self, voidpf stream, ZPOS64_T offset, int origin) {
        const Shift& shift = *static_cast<Shift*>(self);
        if (origin == ZLIB_FILEFUNC_SEEK_SET)
            offset += shift.start;
        return shift.file.zseek64_file(shift.file.opaque, stream, offset, origin);
    }
    static int ZCALLBACK Close(voidpf self, voidpf stream) {
        const Shift& shift = *static_cast<Shift*>(self);
        return shift.file.zclose_file(shift.file.opaque, stream);
    }
    static int ZCALLBACK Error(voidpf self, voidpf stream) {
        const Shift& shift = *static_cast<Shift*>(self);
        return shift.file.zerror_file(shift.file.opaque, stream);
    }

    zlib_filefunc64_def Functions() { return {Open, Read, Write, Tell, Seek, Close, Error, this}; }
};

std::unique_ptr<ZipArchive::Shift> ZipArchive::Shift::Find(const qzString& path) {
    zlib_filefunc64_def plain;
    fill_fopen64_filefunc(&plain);
    const voidpf stream = plain.zopen64_file(plain.opaque, path.c_str(),
                                             ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
    if (!stream)
        return nullptr;
    const auto readAt = [&](ZPOS64_T position, void* buffer, size_t size) {
        return plain.zseek64_file(plain.opaque, stream, position, ZLIB_FILEFUNC_SEEK_SET) == 0 &&
               plain.zread_file(plain.opaque, stream, buffer, size) == size;
    };
    const auto isRecord = [&](ZPOS64_T position, const char* signature) {
        char bytes[4];
        return readAt(position, bytes, sizeof bytes) && std::memcmp(bytes, signature, 4) == 0;
    };

    // The end record is the last one in the room that its comment may take, mostly at the end.
    std::optional<ZPOS64_T> end;
    ZPOS64_T size = 0;
    if (plain.zseek64_file(plain.opaque, stream, 0, ZLIB_FILEFUNC_SEEK_END) == 0)
        size = plain.ztell64_file(plain.opaque, stream);
    if (size >= kEndRecordSize && size != static_cast<ZPOS64_T>(-1) &&
        isRecord(size - kEndRecordSize, kEndRecord)) {
        end = size - kEndRecordSize;
    } else if (size >= kEndRecordSize && size != static_cast<ZPOS64_T>(-1)) {
        std::string tail(std::min<ZPOS64_T>(size, kEndRecordSize + kLongestComment), '\0');
        const size_t found = readAt(size - tail.size(), tail.data(), tail.size())
                                 ? tail.rfind(kEndRecord, tail.size() - kEndRecordSize)
                                 : std::string::npos;
        if (found != std::string::npos)
            end = size - tail.size() + found;
    }

    // The zip64 end record lies just before its locator, which lies just before the end record.
    std::unique_ptr<Shift> shift;
    unsigned char locator[kZip64LocatorSize];
    const ZPOS64_T locatorAt = end && *end >= kZip64LocatorSize ? *end - kZip64LocatorSize : 0;
    const ZPOS64_T recordAt =
        locatorAt >= kZip64EndRecordSize ? locatorAt - kZip64EndRecordSize : 0;
    if (recordAt && readAt(locatorAt, locator, sizeof locator) &&
        std::memcmp(locator, kZip64Locator, 4) == 0) {
        const qzUint64 claimed = LittleEndian(locator + kZip64LocatorOffsetField, 8);
        if (claimed < recordAt && !isRecord(claimed, kZip64EndRecord) &&
            isRecord(recordAt, kZip64EndRecord))
            shift.reset(new Shift{plain, recordAt - claimed});
    }
    plain.zclose_file(plain.opaque, stream);
    return shift;
}

ZipArchive::ZipArchive(const qzString& path) : m_path(path.Clone()), m_shift(Shift::Find(path)) {
    if (m_shift) {
        zlib_filefunc64_def functions = m_shift->Functions();
        m_zip = unzOpen2_64(path.c_str(), &functions);
    } else {
        m_zip = unzOpen(path);
    }
}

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

    const std::string exact = ExactKeyOf(name);
    const std::string folded = FoldedKeyOf(name);
    const auto goToCachedPlace = [&] {
        const auto found = TheCache().Find(m_path, exact, folded);
        if (!found || unzGoToFilePos64(m_zip, &found->place) != UNZ_OK)
            return false;
        const qzString member = GetMemberName();
        return found->exact ? ExactKeyOf(member) == exact : FoldedKeyOf(member) == folded;
    };
    if (goToCachedPlace())
        return true;

    Directory directory;
    for (bool more = GoToFirst(); more; more = GoToNext()) {
        unz64_file_pos place;
        if (unzGetFilePos64(m_zip, &place) != UNZ_OK)
            continue;
        const qzString member = GetMemberName();
        directory.exact.emplace(ExactKeyOf(member), place);
        directory.folded.emplace(FoldedKeyOf(member), place);
    }
    const bool isExact = directory.exact.count(exact) != 0;
    Places& places = isExact ? directory.exact : directory.folded;
    const auto member = places.find(isExact ? exact : folded);
    const bool found = member != places.end() && unzGoToFilePos64(m_zip, &member->second) == UNZ_OK;
    TheCache().Store(m_path, std::move(directory));
    return found;
}

qzString ZipArchive::GetMemberName() const {
    char name[kLongestName + 1] = {};
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(m_zip, &info, name, kLongestName, nullptr, 0, nullptr, 0) != UNZ_OK)
        return qzString();
    return WithSlashes(info.flag & kUtf8NameFlag ? FromUtf8(name) : qzString(name));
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
