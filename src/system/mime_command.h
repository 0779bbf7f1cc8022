// Commands in the syntax of qzFileType::ExpandCommand() and in that of the shell.
#pragma once

#include <qz/core/string.h>

namespace qz {

struct ConvertedCommand {
    qzString text;
    bool hasFileName = false;
};

/// "%1" and "%L" become "%s", further arguments are dropped, any other '%' is escaped.
ConvertedCommand FromShellSyntax(const qzString& command);

/// "%s" becomes a quoted "%1", which is appended when there is no "%s".
qzString ToShellSyntax(const qzString& command);

/// The first word of a command line, without its quotes.
qzString ProgramOf(const qzString& commandLine);

} // namespace qz
