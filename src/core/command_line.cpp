#include <qz/core/command_line.h>

#include <qz/core/app_base.h>
#include <qz/core/message_output.h>
#include <qz/core/translate.h>
#include <qz/streams/file_functions.h>
#include <qz/system/date_time.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

struct qzCmdLineOption {
    qzCmdLineEntryKind kind;
    qzString shortName;
    qzString longName;
    qzString description;
    qzCmdLineParamType type;
    int flags;

    bool found = false;
    long number = 0;
    qzString text{};
    qzDateTime date{};
};

struct qzCmdLineParam {
    qzString description;
    qzCmdLineParamType type;
    int flags;
};

struct qzCmdLineParserData {
    qzString switchChars = "/-";
    bool longOptions = true;
    qzString logo;
    qzArrayString arguments;
    std::vector<qzCmdLineOption> options;
    std::vector<qzCmdLineParam> paramDescriptions;
    qzArrayString parameters;
};

namespace {

using Data = qzCmdLineParserData;

constexpr char kLongPrefix[] = "--";
constexpr char kBlanks[] = " \t";

qzString ApplicationName() {
    return qzTheApp ? qzTheApp->GetAppName() : qzString();
}

qzCmdLineOption* FindOption(Data& data, qzString qzCmdLineOption::*field, const qzString& name) {
    for (qzCmdLineOption& option : data.options) {
        if (!name.IsEmpty() && option.*field == name)
            return &option;
    }
    return nullptr;
}

const qzCmdLineOption* FindGiven(Data& data, const qzString& name) {
    const qzCmdLineOption* option = FindOption(data, &qzCmdLineOption::shortName, name);
    if (!option)
        option = FindOption(data, &qzCmdLineOption::longName, name);
    return option && option->found ? option : nullptr;
}

template <typename Value>
bool FetchValue(const qzCmdLineOption* option, Value qzCmdLineOption::*field, Value* value) {
    if (!option || !value)
        return false;
    *value = option->*field;
    return true;
}

/// The letters, digits and characters of `others` with which `text` begins.
qzString LeadingName(const qzString& text, const char* others) {
    const char* const end = std::find_if_not(text.begin(), text.end(), [&](unsigned char ch) {
        return std::isalnum(ch) || std::strchr(others, ch);
    });
    return qzString(text.begin(), end);
}

/// One pass over the arguments. Each step returns whether to go on.
class Parsing {
public:
    explicit Parsing(Data& data) : m_data(data) {}

    bool Run() { return TakeArguments() && CheckMandatoryOptions() && CheckRequiredParameters(); }
    bool WasHelpRequested() const { return m_helpRequested; }
    const qzString& GetError() const { return m_error; }

private:
    bool TakeArguments();
    bool TakeOption(const qzString& argument);
    bool TakeLongOption(const qzString& text);
    bool TakeShortOptions(qzString text);
    bool TakeShortValue(qzCmdLineOption& option, const qzString& rest);
    bool TakeSwitch(qzCmdLineOption& option);
    bool TakeValue(qzCmdLineOption& option, const qzString& name, const qzString& value);
    bool TakeParameter(const qzString& argument);
    bool CheckMandatoryOptions();
    bool CheckRequiredParameters();
    qzCmdLineOption* FindLongestShortName(const qzString& name);
    bool Fail(const char* format, ...) QZ_PRINTF(2, 3);

    Data& m_data;
    unsigned m_nextArgument = 1;
    size_t m_nextParam = 0;
    bool m_paramRepeated = false;
    size_t m_repeatedCount = 0; // the parameters that went to the repeated description
    bool m_helpRequested = false;
    qzString m_error;
};

bool Parsing::Fail(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    m_error = qzString::FormatV(format, arguments) + '\n';
    va_end(arguments);
    return false;
}

bool Parsing::TakeArguments() {
    bool optionsEnded = false;
    while (m_nextArgument < m_data.arguments.GetCount()) {
        const qzString& argument = m_data.arguments[m_nextArgument++];
        if (!optionsEnded && argument == kLongPrefix) {
            optionsEnded = true;
            continue;
        }
        const bool isOption = !optionsEnded && argument.Length() > 1 &&
                              m_data.switchChars.Find(argument[0]) != qzNOT_FOUND;
        if (!(isOption ? TakeOption(argument) : TakeParameter(argument)))
            return false;
    }
    return true;
}

bool Parsing::TakeOption(const qzString& argument) {
    qzString rest;
    return argument.StartsWith(kLongPrefix, &rest) ? TakeLongOption(rest)
                                                   : TakeShortOptions(argument.Mid(1));
}

bool Parsing::TakeLongOption(const qzString& text) {
    const qzString name = LeadingName(text, "_?-");
    if (!m_data.longOptions)
        return Fail(qzTranslate("Unknown option '%s'"), (kLongPrefix + name).c_str());
    qzCmdLineOption* const option = FindOption(m_data, &qzCmdLineOption::longName, name);
    if (!option)
        return Fail(qzTranslate("Unknown long option '%s'"), name.c_str());
    if (option->kind == qzCMDLINE_SWITCH)
        return TakeSwitch(*option);
    if (text[name.Length()] != '=')
        return Fail(qzTranslate("Option '%s' requires a value, '=' expected."), name.c_str());
    return TakeValue(*option, name, text.Mid(name.Length() + 1));
}

qzCmdLineOption* Parsing::FindLongestShortName(const qzString& name) {
    qzCmdLineOption* best = nullptr;
    for (qzCmdLineOption& option : m_data.options) {
        const unsigned lengthToBeat = best ? best->shortName.Length() : 0;
        if (option.shortName.Length() > lengthToBeat && name.StartsWith(option.shortName))
            best = &option;
    }
    return best;
}

bool Parsing::TakeShortOptions(qzString text) {
    qzString names = LeadingName(text, "_?");
    do {
        qzCmdLineOption* const option = FindLongestShortName(names);
        if (!option)
            return Fail(qzTranslate("Unknown option '%s'"), names.c_str());
        names.erase(0, option->shortName.Length());
        text.erase(0, option->shortName.Length());
        if (option->kind != qzCMDLINE_SWITCH)
            return TakeShortValue(*option, text);
        if (!TakeSwitch(*option))
            return false;
    } while (!names.IsEmpty());
    return true;
}

bool Parsing::TakeShortValue(qzCmdLineOption& option, const qzString& rest) {
    const qzString& name = option.shortName;
    if (rest.IsEmpty()) {
        if (m_nextArgument == m_data.arguments.GetCount())
            return Fail(qzTranslate("Option '%s' requires a value."), name.c_str());
        return TakeValue(option, name, m_data.arguments[m_nextArgument++]);
    }
    if (rest[0] == ':' || rest[0] == '=')
        return TakeValue(option, name, rest.Mid(1));
    if (option.flags & qzCMDLINE_NEEDS_SEPARATOR)
        return Fail(qzTranslate("Separator expected after the option '%s'."), name.c_str());
    return TakeValue(option, name, rest);
}

bool Parsing::TakeSwitch(qzCmdLineOption& option) {
    option.found = true;
    m_helpRequested = option.flags & qzCMDLINE_HELP;
    return !m_helpRequested;
}

bool Parsing::TakeValue(qzCmdLineOption& option, const qzString& name, const qzString& value) {
    if (option.type == qzCMDLINE_TYPE_NUMBER) {
        long number = 0;
        if (!value.ToLong(&number)) {
            return Fail(qzTranslate("'%s' is not a correct numeric value for option '%s'."),
                        value.c_str(), name.c_str());
        }
        option.number = number;
    } else if (option.type == qzCMDLINE_TYPE_DATE) {
        qzDateTime date;
        if (date.ParseDate(value) != value.end()) {
            return Fail(qzTranslate("Option '%s': '%s' cannot be converted to a date."),
                        name.c_str(), value.c_str());
        }
        option.date = date;
    } else {
        option.text = value;
    }
    option.found = true;
    return true;
}

bool Parsing::TakeParameter(const qzString& argument) {
    if (m_nextParam == m_data.paramDescriptions.size())
        return Fail(qzTranslate("Unexpected parameter '%s'"), argument.c_str());
    m_data.parameters.Add(argument);
    m_paramRepeated = m_data.paramDescriptions[m_nextParam].flags & qzCMDLINE_REPEATED;
    if (m_paramRepeated)
        ++m_repeatedCount;
    else
        ++m_nextParam;
    return true;
}

bool Parsing::CheckMandatoryOptions() {
    for (const qzCmdLineOption& option : m_data.options) {
        if (option.found || !(option.flags & qzCMDLINE_MANDATORY))
            continue;
        // An option with only a long name is named by it, whether or not long options are on.
        qzString name = option.shortName.IsEmpty() ? option.longName : option.shortName;
        if (m_data.longOptions && !option.shortName.IsEmpty() && !option.longName.IsEmpty())
            name.Printf(qzTranslate("%s (or %s)"), name.c_str(), option.longName.c_str());
        return Fail(qzTranslate("The value for the option '%s' must be specified."), name.c_str());
    }
    return true;
}

// The parameters are kept in the order given, so a repeated description followed by others (as
// in "files... target") is satisfied when it took, besides its own first, one for each required
// description after it.
bool Parsing::CheckRequiredParameters() {
    const std::vector<qzCmdLineParam>& params = m_data.paramDescriptions;
    size_t spare = 0;
    size_t i = m_nextParam;
    if (m_paramRepeated) {
        spare = m_repeatedCount - 1;
        ++i;
    }
    for (; i < params.size(); ++i) {
        if (params[i].flags & qzCMDLINE_OPTIONAL)
            continue;
        if (spare > 0) {
            --spare;
            continue;
        }
        return Fail(qzTranslate("The required parameter '%s' was not specified."),
                    params[i].description.c_str());
    }
    return true;
}

qzString Placeholder(qzCmdLineParamType type) {
    const char* const name = type == qzCMDLINE_TYPE_NUMBER ? qzTranslate("num")
                             : type == qzCMDLINE_TYPE_DATE ? qzTranslate("date")
                                                           : qzTranslate("str");
    return qzString::Format("<%s>", name);
}

qzString ShortForm(const Data& data, const qzCmdLineOption& option) {
    return (data.switchChars.IsEmpty() ? '-' : data.switchChars[0]) + option.shortName;
}

qzString Bracketed(const qzString& text, bool optional) {
    return optional ? '[' + text + ']' : text;
}

qzString Synopsis(const Data& data) {
    qzString synopsis;
    for (const qzCmdLineOption& option : data.options) {
        const bool longForm = option.shortName.IsEmpty() && data.longOptions;
        qzString text = longForm ? kLongPrefix + option.longName : ShortForm(data, option);
        if (option.kind != qzCMDLINE_SWITCH)
            text << ' ' << Placeholder(option.type);
        synopsis << ' ' << Bracketed(text, !(option.flags & qzCMDLINE_MANDATORY));
    }
    for (const qzCmdLineParam& param : data.paramDescriptions) {
        const qzString text = param.description + (param.flags & qzCMDLINE_REPEATED ? "..." : "");
        synopsis << ' ' << Bracketed(text, param.flags & qzCMDLINE_OPTIONAL);
    }
    return synopsis;
}

qzString NamesColumn(const Data& data, const qzCmdLineOption& option) {
    qzString text;
    if (!option.shortName.IsEmpty())
        text << "  " << ShortForm(data, option);
    if (data.longOptions && !option.longName.IsEmpty())
        text += (text.IsEmpty() ? "  " : ", ") + (kLongPrefix + option.longName);
    if (option.kind != qzCMDLINE_SWITCH)
        text << (option.longName.IsEmpty() ? ':' : '=') << Placeholder(option.type);
    return text;
}

qzString OptionDetails(const Data& data) {
    unsigned width = 0;
    for (const qzCmdLineOption& option : data.options)
        width = std::max(width, NamesColumn(data, option).Length());

    qzString details;
    for (const qzCmdLineOption& option : data.options) {
        qzString names = NamesColumn(data, option);
        names.resize(width, ' ');
        details << names << '\t' << option.description << '\n';
    }
    return details;
}

// As Windows reads a command line: backslashes are themselves unless a quote follows them; then
// each pair of them stands for one, and one left over makes the quote a character of the word.
// So a network path keeps its two backslashes wherever it stands, as in /open:\\host\file.
qzString ReadWord(const char*& text) {
    qzString word;
    bool quoted = false;
    while (*text && (quoted || !std::strchr(kBlanks, *text))) {
        const size_t backslashes = std::strspn(text, "\\");
        if (backslashes > 0 && text[backslashes] != '"') {
            word.Append(text, backslashes);
            text += backslashes;
        } else if (backslashes > 0) {
            word.Append('\\', backslashes / 2);
            text += backslashes;
            if (backslashes % 2 == 1)
                word += *text++;
        } else if (*text++ == '"') {
            quoted = !quoted;
        } else {
            word += text[-1];
        }
    }
    return word;
}

} // namespace

qzCmdLineParser::qzCmdLineParser() : m_data(new Data) {}

qzCmdLineParser::qzCmdLineParser(int argc, const char* const* argv) : qzCmdLineParser() {
    SetCmdLine(argc, argv);
}

qzCmdLineParser::qzCmdLineParser(const qzString& cmdLine) : qzCmdLineParser() {
    SetCmdLine(cmdLine);
}

qzCmdLineParser::~qzCmdLineParser() {
    delete m_data;
}

void qzCmdLineParser::SetCmdLine(int argc, const char* const* argv) {
    m_data->arguments.Empty();
    for (int i = 0; i < argc; ++i)
        m_data->arguments.Add(argv[i]);
}

void qzCmdLineParser::SetCmdLine(const qzString& cmdLine) {
    m_data->arguments = ConvertStringToArgs(cmdLine);
    m_data->arguments.Insert(ApplicationName(), 0);
}

void qzCmdLineParser::SetSwitchChars(const qzString& characters) {
    m_data->switchChars = characters;
}

void qzCmdLineParser::EnableLongOptions(bool enable) {
    m_data->longOptions = enable;
}

bool qzCmdLineParser::AreLongOptionsEnabled() const {
    return m_data->longOptions;
}

void qzCmdLineParser::SetLogo(const qzString& logo) {
    m_data->logo = logo;
}

void qzCmdLineParser::AddSwitch(const qzString& shortName, const qzString& longName,
                                const qzString& description, int flags) {
    m_data->options.push_back(
        {qzCMDLINE_SWITCH, shortName, longName, description, qzCMDLINE_TYPE_NONE, flags});
}

void qzCmdLineParser::AddOption(const qzString& shortName, const qzString& longName,
                                const qzString& description, qzCmdLineParamType type, int flags) {
    m_data->options.push_back({qzCMDLINE_OPTION, shortName, longName, description, type, flags});
}

void qzCmdLineParser::AddParam(const qzString& description, qzCmdLineParamType type, int flags) {
    m_data->paramDescriptions.push_back({description, type, flags});
}

void qzCmdLineParser::SetDesc(const qzCmdLineEntryDesc* table) {
    for (const qzCmdLineEntryDesc* row = table; row; ++row) {
        if (row->kind == qzCMDLINE_SWITCH)
            AddSwitch(row->shortName, row->longName, row->description, row->flags);
        else if (row->kind == qzCMDLINE_OPTION)
            AddOption(row->shortName, row->longName, row->description, row->type, row->flags);
        else if (row->kind == qzCMDLINE_PARAM)
            AddParam(row->description, row->type, row->flags);
        else
            return;
    }
}

int qzCmdLineParser::Parse(bool showUsage) {
    Reset();
    m_data->parameters.Empty();
    Parsing parsing(*m_data);
    if (parsing.Run())
        return Parsed;

    const bool hasText = showUsage || !parsing.WasHelpRequested();
    if (qzMessageOutput* const output = hasText ? qzMessageOutput::Get() : nullptr) {
        const qzString usage = showUsage ? GetUsageString() : qzString();
        output->Printf("%s%s", usage.c_str(), parsing.GetError().c_str());
    }
    return parsing.WasHelpRequested() ? HelpRequested : Failed;
}

void qzCmdLineParser::Reset() {
    for (qzCmdLineOption& option : m_data->options)
        option.found = false;
}

bool qzCmdLineParser::Found(const qzString& name) const {
    return FindGiven(*m_data, name) != nullptr;
}

bool qzCmdLineParser::Found(const qzString& name, qzString* value) const {
    return FetchValue(FindGiven(*m_data, name), &qzCmdLineOption::text, value);
}

bool qzCmdLineParser::Found(const qzString& name, long* value) const {
    return FetchValue(FindGiven(*m_data, name), &qzCmdLineOption::number, value);
}

bool qzCmdLineParser::Found(const qzString& name, qzDateTime* value) const {
    return FetchValue(FindGiven(*m_data, name), &qzCmdLineOption::date, value);
}

unsigned qzCmdLineParser::GetParamCount() const {
    return m_data->parameters.GetCount();
}

qzString qzCmdLineParser::GetParam(unsigned index) const {
    return index < GetParamCount() ? m_data->parameters[index] : qzString();
}

void qzCmdLineParser::Usage() const {
    if (qzMessageOutput* const output = qzMessageOutput::Get())
        output->Printf("%s", GetUsageString().c_str());
}

qzString qzCmdLineParser::GetUsageString() const {
    qzString program = ApplicationName();
    if (program.IsEmpty()) {
        if (m_data->arguments.IsEmpty())
            return qzString();
        program = qzFileNameFromPath(m_data->arguments[0]);
        qzStripExtension(program);
    }

    qzString usage;
    if (!m_data->logo.IsEmpty())
        usage << m_data->logo << '\n';
    usage << qzString::Format(qzTranslate("Usage: %s"), program.c_str()) << Synopsis(*m_data);
    return usage << '\n' << OptionDetails(*m_data);
}

qzArrayString qzCmdLineParser::ConvertStringToArgs(const char* cmdLine) {
    qzArrayString words;
    while (cmdLine && *(cmdLine += std::strspn(cmdLine, kBlanks)))
        words.Add(ReadWord(cmdLine));
    return words;
}
