// Names and paths, as every store of settings treats them.
#pragma once

#include <qz/core/string_array.h>

#include <vector>

namespace qz {

/// An empty name is replaced by that of the application object, if there is one.
qzString AppNameOrDefault(const qzString& name);
qzString VendorNameOrDefault(const qzString& name);

/// Written as it is into a file, such a text would start entries or groups of its own.
bool HasLineBreak(const qzString& text);

/// The whole text of an .ini entry, from WIN.INI when `fileName` is null; empty when it is missing
/// or memory is short. A null key lists the section's keys.
qzString ReadProfile(const char* section, const char* key, const char* fileName);

/// Whether a path can reach a group of this name.
bool IsPlainGroupName(const qzString& name);

/// What stands between the separators, with "." and ".." but without the empty pieces.
std::vector<qzString> PathComponents(const char* path);

/// qzSplitPath() for a path that may be relative to `current`. An empty path is the root.
void SplitPathFrom(const qzString& current, const qzString& path, qzArrayString& groups);

/// Drops the last group, or warns that `path` climbs above the root.
void ClimbOneGroup(qzArrayString& groups, const char* path);

/// "/a/b"; empty for no groups.
qzString JoinPath(const qzArrayString& groups);

} // namespace qz
