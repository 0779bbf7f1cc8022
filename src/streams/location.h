#pragma once

#include <qz/core/string.h>

namespace qz {

/// The location with forward slashes, without a leading "./", and with each directory that is
/// followed by "../" taken out.
qzString CleanLocation(const qzString& location);

/// The part of a file's location up to and including its last separator.
qzString DirectoryOfLocation(const qzString& location);

/// The path without the slashes that a file URL puts in front of a drive.
std::string_view WithoutSlashesBeforeDrive(std::string_view path);

} // namespace qz
