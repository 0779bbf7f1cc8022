#include "system/command_syntax.h"

#include <cstring>

namespace qz {

namespace {

constexpr char kDdePrefix[] = "QZ_DDE#";
constexpr char kDdeSeparator = '#';

} // namespace

void AppendQuote(qzString& line, unsigned meantAsEscapes) {
    const std::string_view text = line.View();
    const auto backslashes = static_cast<unsigned>(text.size() - (text.find_last_not_of('\\') + 1));
    line.Append('\\', backslashes - meantAsEscapes);
    line += '"';
}

qzString QuoteArgument(const char* argument) {
    if (*argument && !std::strpbrk(argument, " \t\n\v\""))
        return argument;

    qzString quoted('"');
    for (const char ch : std::string_view(argument)) {
        if (ch == '"')
            AppendQuote(quoted += '\\', 1);
        else
            quoted += ch;
    }
    AppendQuote(quoted);
    return quoted;
}

bool FitsDdeField(const qzString& text) {
    return text.Find(kDdeSeparator) == qzNOT_FOUND;
}

qzString FormatDdeCommand(const DdeCommand& command) {
    const DdeRequest& request = command.request;
    return kDdePrefix + command.commandLine + kDdeSeparator + request.server + kDdeSeparator +
           request.topic + kDdeSeparator + request.command;
}

std::optional<DdeCommand> ParseDdeCommand(const qzString& text) {
    qzString rest;
    if (!text.StartsWith(kDdePrefix, &rest))
        return std::nullopt;

    DdeCommand command;
    for (qzString* field :
         {&command.commandLine, &command.request.server, &command.request.topic}) {
        *field = rest.BeforeFirst(kDdeSeparator);
        rest = rest.AfterFirst(kDdeSeparator);
    }
    command.request.command = rest;
    return command;
}

} // namespace qz
