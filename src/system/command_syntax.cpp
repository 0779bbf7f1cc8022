#include "system/command_syntax.h"

#include <algorithm>
#include <cctype>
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

bool IsBatchFile(const char* program) {
    // Windows drops dots and spaces at the end of a file name.
    std::string_view name(program);
    name = name.substr(0, name.find_last_not_of(". ") + 1);
    const size_t dot = name.rfind('.');
    if (dot == name.npos)
        return false;
    const qzString extension(name.substr(dot));
    return extension.IsSameAs(".bat", false) || extension.IsSameAs(".cmd", false);
}

std::optional<qzString> QuoteBatchArgument(const char* argument) {
    // Quotes do not stop the interpreter from expanding variables, nor can a quote be escaped
    // inside them; a line break ends the command.
    const std::string_view text(argument);
    if (text.find_first_of("\"%!\r\n") != text.npos)
        return std::nullopt;

    // Inside quotes, what else the interpreter makes something of (&, |, <, >, ^, parentheses,
    // and the separators of arguments) is taken as it stands.
    const auto plain = [](char ch) {
        return std::isalnum(static_cast<unsigned char>(ch)) ||
               std::strchr("\\/:._-+@#~$*?{}[]", ch);
    };
    if (!text.empty() && std::all_of(text.begin(), text.end(), plain))
        return qzString(argument);
    // A program that the batch file hands the argument on to reads backslashes as C programs do.
    qzString quoted = '"' + qzString(argument);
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
