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

/// Whether Windows hands a command line that starts with this program to the command
/// interpreter, which reads it by rules of its own.
bool IsBatchFile(const char* program);

/// The text spelt for the command interpreter to pass it to a batch file as one argument, and
/// nothing else. Nothing when no spelling can keep the interpreter from expanding a part of it or
/// from taking the rest of the line for commands of its own.
std::optional<qzString> QuoteBatchArgument(const char* argument);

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
