#include "system/mime_command.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/system/mime_types.h>
#include <qz/win32.h>

#include "core/fault_report.h"
#include "system/command_syntax.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

/// Puts values into a command line so that none can end its argument, by the rules with which
/// programs split their command line: quotes group, and backslashes are special before a quote.
class CommandLine {
public:
    bool IsEmpty() const { return m_text.IsEmpty(); }

    /// A damaged command tells each kind of fault once.
    qz::FaultReport& GetFaults() { return m_faults; }

    /// Empty when a value was refused.
    qzString GetText() const { return m_refused ? qzString() : m_text; }

    /// A character of the command itself, which keeps whatever meaning it has there.
    void AddLiteral(char ch) {
        if (ch == '"')
            AddQuote(Author::Command);
        else
            Append(qzString(ch));
        m_ownBackslashes = ch == '\\' ? m_ownBackslashes + 1 : 0;
    }

    void AddValue(qzString value, const char* mark = "") {
        const bool cameQuoted =
            value.Length() >= 2 && value.StartsWith("\"") && value.Last() == '"';
        if (cameQuoted)
            value = value.Mid(1, value.Length() - 2);
        m_refused |= value.View().find('"') != std::string_view::npos;

        m_ownBackslashes = 0;
        const bool addQuotes = !m_inQuotes && (cameQuoted || !IsHarmless(value));
        if (addQuotes)
            AddQuote(Author::Value);
        Append(mark + value + mark);
        if (addQuotes)
            AddQuote(Author::Value);
    }

private:
    enum class Author { Nobody, Command, Value };

    /// The signs of the command interpreter count too, since the command may name it, and so do
    /// those that end an argument or a command of a DDE request.
    static bool IsHarmless(const qzString& value) {
        return std::none_of(value.begin(), value.end(), [](char ch) {
            return static_cast<unsigned char>(ch) <= ' ' || std::strchr("&|<>^()[],", ch);
        });
    }

    void Append(const qzString& text) {
        m_text += text;
        if (!text.IsEmpty())
            m_justClosedBy = Author::Nobody;
    }

    void AddQuote(Author author) {
        // Two quotes in a row would be read as one literal quote, so the sections are joined.
        if (m_justClosedBy != Author::Nobody &&
            (author == Author::Value || m_justClosedBy == Author::Value)) {
            m_text.RemoveLast();
        } else {
            qz::AppendQuote(m_text, m_ownBackslashes);
        }

        const bool escaped = m_ownBackslashes % 2 == 1;
        m_justClosedBy = m_inQuotes && !escaped ? author : Author::Nobody;
        m_inQuotes ^= !escaped;
    }

    qzString m_text;
    /// How many of the backslashes at the end the command itself has put after the last value.
    unsigned m_ownBackslashes = 0;
    Author m_justClosedBy = Author::Nobody;
    bool m_inQuotes = false;
    bool m_refused = false;
    qz::FaultReport m_faults;
};

/// `name` follows the opening brace. Gives the place at which the command goes on.
const char* AddNamedParameter(CommandLine& line, const char* name,
                              const qzFileType::MessageParameters& parameters) {
    if (const char* const end = std::strchr(name, '}')) {
        line.AddValue(parameters.GetNamedParameter(qzString(name, end)), "'");
        return end + 1;
    }
    constexpr char kUnmatched[] = "Unmatched '{' in an entry for mime type %s.";
    if (line.GetFaults().IsFirst(kUnmatched))
        qzLogWarning(qzTranslate(kUnmatched), parameters.GetMimeType().c_str());
    line.AddLiteral('%');
    line.AddLiteral('{');
    return name;
}

/// `text` follows a '%'. In "%LOCALAPPDATA%" the letter is not the long file name.
bool IsShellFileName(const char* text) {
    const bool longName = *text == 'L' || *text == 'l';
    return *text == '1' || (longName && !std::isalpha(static_cast<unsigned char>(text[1])));
}

bool IsFurtherShellArgument(char ch) {
    return ch == '*' || (ch >= '2' && ch <= '9');
}

} // namespace

qzString qzFileType::ExpandCommand(const qzString& command, const MessageParameters& parameters) {
    CommandLine line;
    bool hasFileName = false;
    for (const char* next = command; *next;) {
        const char ch = *next++;
        if (ch != '%' || *next == '\0') {
            line.AddLiteral(ch);
            continue;
        }

        const char field = *next++;
        hasFileName |= field == 's';
        if (field == 's')
            line.AddValue(parameters.GetFileName());
        else if (field == 't')
            line.AddValue(parameters.GetMimeType(), "'");
        else if (field == '{')
            next = AddNamedParameter(line, next, parameters);
        else if (field != 'n' && field != 'F')
            line.AddLiteral(field);
    }

    // A DDE request takes the file name in its own fields or not at all: anything after it would
    // be sent to the server as part of the request.
    if (!hasFileName && !line.IsEmpty() && !qz::ParseDdeCommand(command)) {
        for (const char ch : std::string_view(" < "))
            line.AddLiteral(ch);
        line.AddValue(parameters.GetFileName(), "'");
    }
    return line.GetText();
}

qz::ConvertedCommand qz::FromShellSyntax(const qzString& command) {
    ConvertedCommand result;
    for (const char* next = command; *next;) {
        const char ch = *next++;
        if (ch != '%') {
            result.text += ch;
        } else if (IsShellFileName(next)) {
            result.text += "%s";
            result.hasFileName = true;
            ++next;
        } else if (IsFurtherShellArgument(*next)) {
            ++next;
        } else {
            result.text += "%%";
            next += *next == '%';
        }
    }
    return result;
}

qzString qz::ToShellSyntax(const qzString& command) {
    constexpr char kQuotedFileName[] = "\"%1\"";
    qzString result;
    bool hasFileName = false;
    bool inQuotes = false;
    for (const char* next = command; *next; ++next) {
        if (next[0] == '%' && next[1] == 's') {
            result += inQuotes ? "%1" : kQuotedFileName;
            hasFileName = true;
            ++next;
        } else if (next[0] == '%' && next[1] == '%') {
            result += "%%";
            ++next;
        } else {
            inQuotes ^= *next == '"';
            result += *next;
        }
    }
    return hasFileName ? result : result + ' ' + kQuotedFileName;
}

qzString qz::ProgramOf(const qzString& commandLine) {
    const qzString line = commandLine.Strip(qzString::leading);
    if (line.StartsWith("\""))
        return line.Mid(1).BeforeFirst('"');

    // Windows runs an unquoted program whose path holds spaces: it tries the text before each
    // space in turn, with and without ".exe", and takes the first file that exists. The file
    // functions find no path longer than MAX_PATH - 1, so no longer text is tried, however long
    // the registered line.
    constexpr size_t kLongestPath = MAX_PATH - 1;
    const std::string_view text = line.View();
    for (size_t end = text.find(' '); !text.empty(); end = text.find(' ', end + 1)) {
        const std::string_view candidate = text.substr(0, end);
        if (candidate.size() > kLongestPath)
            break;
        for (const qzString& name : {qzString(candidate), qzString(candidate) + ".exe"}) {
            const DWORD attributes = ::GetFileAttributesA(name);
            if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
                return name;
        }
        if (end == std::string_view::npos)
            break;
    }
    return line.BeforeFirst(' ');
}
