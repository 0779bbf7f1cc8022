#include "streams/zip_archive.h"

#include <qz/core/critical_section.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/win32.h>

#include "core/byte_reader.h"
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

/// The name by which zip tools know a compression method, for the message that refuses it.
std::string MethodName(unsigned method) {
    switch (method) {
    case 1: return "Shrink";
    case 2:
    case 3:
    case 4:
    case 5: return "Reduce";
    case 6: return "Implode";
    case 9: return "Deflate64";
    case 10: return "PKWARE DCL Implode";
    case 12: return "BZip2";
    case 14: return "LZMA";
    case 16: return "IBM z/OS CMPSC";
    case 18: return "IBM TERSE";
    case 19: return "IBM LZ77";
    case 93: return "Zstandard";
    case 94: return "MP3";
    case 95: return "XZ";
    case 96: return "JPEG";
    case 97: return "WavPack";
    case 98: return "PPMd";
    case 99: return "AES encryption";
    default: return "method " + std::to_string(method);
    }
}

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

} // namespace

/// The archive file as minizip sees it: from where the archive began before a program was put in
/// front of it. minizip finds such an archive's directory by itself, except when it is in the
/// zip64 form: there the record that leads to the directory says where it lies counting from the
/// archive's own start, and minizip looks for it at that place in the file.
struct ZipArchive::File {
    zlib_filefunc64_def plain;
    ZPOS64_T start = 0;
    bool wasOpened = false; // the file was there to be read, whatever it held

    /// 0 unless the archive is in the zip64 form and something stands before it.
    ZPOS64_T FindStart(voidpf stream) const;

    static File& Of(voidpf self) { return *static_cast<File*>(self); }

    static voidpf ZCALLBACK Open(voidpf self, const void* name, int mode) {
        File& file = Of(self);
        const voidpf stream = file.plain.zopen64_file(file.plain.opaque, name, mode);
        file.wasOpened |= stream != nullptr;
        file.start = stream ? file.FindStart(stream) : 0;
        return stream;
    }
    static uLong ZCALLBACK Read(voidpf self, voidpf stream, void* buffer, uLong size) {
        const File& file = Of(self);
        return file.plain.zread_file(file.plain.opaque, stream, buffer, size);
    }
    static uLong ZCALLBACK Write(voidpf, voidpf, const void*, uLong) { return 0; }
    static ZPOS64_T ZCALLBACK Tell(voidpf self, voidpf stream) {
        const File& file = Of(self);
        const ZPOS64_T position = file.plain.ztell64_file(file.plain.opaque, stream);
        return position == static_cast<ZPOS64_T>(-1) ? position : position - file.start;
    }
    static long ZCALLBACK Seek(voidpf self, voidpf stream, ZPOS64_T offset, int origin) {
        const File& file = Of(self);
        if (origin == ZLIB_FILEFUNC_SEEK_SET)
            offset += file.start;
        return file.plain.zseek64_file(file.plain.opaque, stream, offset, origin);
    }
    static int ZCALLBACK Close(voidpf self, voidpf stream) {
        const File& file = Of(self);
        return file.plain.zclose_file(file.plain.opaque, stream);
    }
    static int ZCALLBACK Error(voidpf self, voidpf stream) {
        const File& file = Of(self);
        return file.plain.zerror_file(file.plain.opaque, stream);
    }
};

ZPOS64_T ZipArchive::File::FindStart(voidpf stream) const {
    const auto readAt = [&](ZPOS64_T position, void* buffer, size_t size) {
        return plain.zseek64_file(plain.opaque, stream, position, ZLIB_FILEFUNC_SEEK_SET) == 0 &&
               plain.zread_file(plain.opaque, stream, buffer, size) == size;
    };
    const auto isRecord = [&](ZPOS64_T position, const char* signature) {
        char bytes[4];
        return readAt(position, bytes, sizeof bytes) && std::memcmp(bytes, signature, 4) == 0;
    };

    // The end record is the last one in the room that its comment may take, mostly at the end.
    ZPOS64_T size = 0;
    if (plain.zseek64_file(plain.opaque, stream, 0, ZLIB_FILEFUNC_SEEK_END) == 0)
        size = plain.ztell64_file(plain.opaque, stream);
    if (size < kEndRecordSize || size == static_cast<ZPOS64_T>(-1))
        return 0;
    ZPOS64_T end = size - kEndRecordSize;
    if (!isRecord(end, kEndRecord)) {
        std::string tail(std::min<ZPOS64_T>(size, kEndRecordSize + kLongestComment), '\0');
        const size_t found = readAt(size - tail.size(), tail.data(), tail.size())
                                 ? tail.rfind(kEndRecord, tail.size() - kEndRecordSize)
                                 : std::string::npos;
        if (found == std::string::npos)
            return 0;
        end = size - tail.size() + found;
    }

    // The zip64 end record lies just before its locator, which lies just before the end record.
    unsigned char locator[kZip64LocatorSize];
    if (end < kZip64LocatorSize + kZip64EndRecordSize)
        return 0;
    const ZPOS64_T locatorAt = end - kZip64LocatorSize;
    const ZPOS64_T recordAt = locatorAt - kZip64EndRecordSize;
    if (!readAt(locatorAt, locator, sizeof locator) || std::memcmp(locator, kZip64Locator, 4) != 0)
        return 0;
    ByteReader fields(locator, sizeof locator);
    fields.Skip(kZip64LocatorOffsetField);
    const qzUint64 low = fields.Read32();
    const qzUint64 claimed = qzUint64{fields.Read32()} << 32 | low;
    const bool moved = claimed < recordAt && !isRecord(claimed, kZip64EndRecord) &&
                       isRecord(recordAt, kZip64EndRecord);
    return moved ? recordAt - claimed : 0;
}

ZipArchive::ZipArchive(const qzString& path)
    : m_path(path.Clone()), m_file(std::make_unique<File>()) {
    fill_fopen64_filefunc(&m_file->plain);
    zlib_filefunc64_def functions = {File::Open, File::Read,  File::Write, File::Tell,
                                     File::Seek, File::Close, File::Error, m_file.get()};
    m_zip = unzOpen2_64(path.c_str(), &functions);
    // A file that cannot be opened is no archive's fault: the next location may well open.
    if (!m_zip && m_file->wasOpened)
        qzLogError(qzTranslate("Cannot read '%s': it is not a zip archive, or it is damaged."),
                   path.c_str());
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

    // minizip would hand out the raw bytes of these as though they were the contents, so each is
    // refused here, by name, rather than read as something that it is not.
    const unsigned method = info.compression_method;
    const qzString member = GetMemberName();
    if (method != kStoredMethod && method != Z_DEFLATED) {
        qzLogError(qzTranslate("Cannot read '%s' in '%s': it is compressed with %s, which is not "
                               "supported."),
                   member.c_str(), m_path.c_str(), MethodName(method).c_str());
        return std::nullopt;
    }
    if (info.flag & kEncryptedFlag) {
        qzLogError(qzTranslate("Cannot read '%s' in '%s': it is encrypted."), member.c_str(),
                   m_path.c_str());
        return std::nullopt;
    }
    if (info.uncompressed_size > LONG_MAX) {
        qzLogError(qzTranslate("Cannot read '%s' in '%s': it is 2 GiB or larger."), member.c_str(),
                   m_path.c_str());
        return std::nullopt;
    }
    if (unzOpenCurrentFile(m_zip) != UNZ_OK) {
        ReportDamage();
        return std::nullopt;
    }
    return static_cast<long>(info.uncompressed_size);
}

unsigned ZipArchive::Read(void* buffer, unsigned size) {
    const int count = unzReadCurrentFile(m_zip, buffer, size);
    if (count < 0)
        ReportDamage();
    return static_cast<unsigned>(std::max(count, 0));
}

bool ZipArchive::CloseMember() {
    const int result = unzCloseCurrentFile(m_zip);
    if (result != UNZ_OK)
        ReportDamage();
    return result == UNZ_OK;
}

void ZipArchive::ReportDamage() const {
    qzLogError(qzTranslate("Cannot read '%s' in '%s': the archive is damaged."),
               GetMemberName().c_str(), m_path.c_str());
}

} // namespace qz
