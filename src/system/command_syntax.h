// How the commands that qzExecute() takes are spelt, for those who write and those who read them.
#pragma once

#include <qz/core/string.h>

#include <optional>

namespace qz {

/// Appends a double quote. Programs take backslashes in front of one for escapes, so those at the
/// end of the line are doubled, all but the last `meantAsEscapes`.
void AppendQuote(qzString& line, unsigned meantAsEscapes = 0);

/// The text, quoted as needed for a program to receive it as one argument.
qzString QuoteArgument(const char* argument);

struct DdeRequest {
    qzString server;
    qzString topic;
    qzString command;
};

/// A request, and the command line that starts its server.
struct DdeCommand {
    qzString commandLine;
    DdeRequest request;
};

/// Whether the text can stand in any field of a DDE command without shifting those after it.
bool FitsDdeField(const qzString& text);
qzString FormatDdeCommand(const DdeCommand& command);
/// Nothing for a plain command line.
std::optional<DdeCommand> ParseDdeCommand(const qzString& text);

} // namespace qz
