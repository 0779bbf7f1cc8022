#pragma once

#include <qz/core/string.h>

#include <memory>
#include <optional>

namespace qz {

/// An open zip file with a current member. Every call fails on one that did not open.
class ZipArchive {
public:
    explicit ZipArchive(const qzString& path);
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    ~ZipArchive();

    bool GoToFirst();
    bool GoToNext();

    /// The longest name that Locate finds.
    static constexpr unsigned kLongestNameToLocate = 255;

    /// Goes to the member of exactly that name, or else to the first whose name differs from it
    /// only in case; either kind of slash will do.
    bool Locate(const qzString& name);

    /// The name of the current member, with forward slashes.
    qzString GetMemberName() const;

    /// Starts reading the current member from its beginning and returns its size. Nothing, after a
    /// message that says why, for a member that is damaged, encrypted, too large or compressed in
    /// a way that cannot be read here: that message names the method.
    std::optional<long> OpenMember();

    /// The number of bytes read; 0 at the end and on failure, which is logged.
    unsigned Read(void* buffer, unsigned size);

    /// False, after a message, when the member has been read to its end and its CRC is wrong.
    bool CloseMember();

private:
    void ReportDamage() const;

    /// The file under minizip, which may begin with something else than the archive.
    struct File;

    qzString m_path;
    std::unique_ptr<File> m_file;
    void* m_zip;
};

} // namespace qz
