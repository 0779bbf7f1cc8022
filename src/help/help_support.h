#pragma once

#include <qz/core/string.h>

#include <string>

class qzInputStream;
class qzTipWindow;
class qzWindow;

namespace qz {

/// The owner of the system viewers' windows: the top window, or else the desktop.
QZHWND GetViewerOwner();

/// The file's directory and name with another extension, which includes its dot.
qzString WithExtension(const qzString& file, const char* extension);

bool IsHelpArchive(const qzString& file);

std::string ReadToEnd(qzInputStream& stream);

/// Closes `tip` and opens another in its place, unless the text is empty. The tip clears the
/// variable when it goes.
bool ReplaceTip(qzTipWindow*& tip, qzWindow* parent, const qzString& text);

} // namespace qz
