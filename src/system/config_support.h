// Names and paths, as every store of settings treats them.
#pragma once

#include <qz/core/string_array.h>

#include <optional>
#include <vector>

namespace qz {

class FaultReport;

/// An empty name is replaced by that of the application object, if there is one.
qzString AppNameOrDefault(const qzString& name);
qzString VendorNameOrDefault(const qzString& name);

/// Written as it is into a file, such a text would start entries or groups of its own.
bool HasLineBreak(const qzString& text);

/// The whole text of an .ini entry, from WIN.INI when `fileName` is null; empty when it is missing
/// or memory is short. A null key lists the section's keys.
qzString ReadProfile(const char* section, const char* key, const char* fileName);

/// The text to store for a value in an .ini file. Windows trims blanks from both ends of a value
/// it reads and drops a pair of single or double quotes around it; a value that would lose either
/// is put between double quotes, which are then all that reading drops. Nothing when memory is
/// short.
std::optional<qzString> ProfileValue(const qzString& value);

/// Whether the profile calls of Windows take a section, key or value whole: not one longer than
/// qzIniConfig::kLongestText bytes.
bool FitsTheProfileCall(const qzString& text);

/// Whether the .ini line that holds this key would be read as a section heading. Windows passes
/// over what it takes for blanks at the start of a line, which are more than spaces and tabs
/// (vertical tabs, form feeds, the end-of-file mark, the wide spaces of some code pages). True, to
/// be safe, when memory is short for the check.
bool StartsLikeASection(const qzString& key);

/// Whether a path can reach a group of this name.
bool IsPlainGroupName(const qzString& name);

/// What stands between the separators, with "." and ".." but without the empty pieces.
std::vector<qzString> PathComponents(const char* path);

/// qzSplitPath() for a path that may be relative to `current`. An empty path is the root.
void SplitPathFrom(const qzString& current, const qzString& path, qzArrayString& groups);

/// Drops the last group, or warns that `path` climbs above the root.
void ClimbOneGroup(qzArrayString& groups, const char* path, FaultReport* faults = nullptr);

/// qzSplitPath(), for a reader of a file whose `faults` tell each kind once.
void SplitPath(qzArrayString& parts, const char* path, FaultReport* faults);

/// "/a/b"; empty for no groups.
qzString JoinPath(const qzArrayString& groups);

} // namespace qz
