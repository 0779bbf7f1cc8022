#include <qz/core/command_line.h>

#include <qz/core/app_base.h>
#include <qz/core/message_output.h>
#include <qz/system/date_time.h>

#include <qz/win32.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <cwchar>

#include "core/scoped_value.h"
#include "support/child_program.h"
#include "text_helpers.h"

using namespace qz::test;

namespace {

constexpr qzCmdLineEntryDesc kDescription[] = {
    {qzCMDLINE_SWITCH, "h", "help", "this text", qzCMDLINE_TYPE_NONE, qzCMDLINE_HELP},
    {qzCMDLINE_SWITCH, "v", nullptr, "talk"},
    {qzCMDLINE_SWITCH, "vq", nullptr, "whisper"},
    {qzCMDLINE_OPTION, "o", "output", "target"},
    {qzCMDLINE_OPTION, "n", nullptr, "count", qzCMDLINE_TYPE_NUMBER, qzCMDLINE_NEEDS_SEPARATOR},
    {qzCMDLINE_OPTION, nullptr, "since", "start", qzCMDLINE_TYPE_DATE},
    {qzCMDLINE_PARAM, nullptr, nullptr, "input", qzCMDLINE_TYPE_STRING, qzCMDLINE_OPTIONAL},
    {qzCMDLINE_END}};

/// Runs without an application, and collects what the parser prints.
class CommandLine : public testing::Test, private qzMessageOutput {
protected:
    CommandLine() { m_parser.SetDesc(kDescription); }
    ~CommandLine() override { Set(m_previousOutput); }

    /// What was printed, or else what was found.
    std::string Parse(const char* cmdLine) {
        m_printed.Clear();
        m_parser.SetCmdLine(cmdLine);
        if (m_parser.Parse(false) != qzCmdLineParser::Parsed)
            return Text(m_printed);

        qzString found, text;
        long number = 0;
        qzDateTime date;
        for (const char* name : {"v", "vq"})
            found << (m_parser.Found(name) ? qzString(name) + ' ' : qzString());
        if (m_parser.Found("output", &text))
            found << "o=" << text << ' ';
        if (m_parser.Found("n", &number))
            found << "n=" << number << ' ';
        if (m_parser.Found("since", &date))
            found << date.Format("%Y/%m/%d ");
        for (unsigned i = 0; i < m_parser.GetParamCount(); ++i)
            found << '[' << m_parser.GetParam(i) << ']';
        return Text(found.Trim());
    }

    qzCmdLineParser m_parser;
    qzString m_printed;

private:
    void Printf(const char* format, ...) override QZ_PRINTF(2, 3) {
        va_list arguments;
        va_start(arguments, format);
        m_printed += qzString::FormatV(format, arguments);
        va_end(arguments);
    }

    const qz::ScopedValue<qzAppBase*> m_noApplication{qzTheApp, nullptr};
    qzMessageOutput* const m_previousOutput = Set(this);
};

} // namespace

TEST_F(CommandLine, ReadsEveryFormAndNamesTheFirstError) {
    const std::pair<const char*, const char*> kCases[] = {
        {"/v", "v"},
        {"-vq", "vq"},
        {"-vvqofile", "v vq o=file"},
        {"-o=a:b", "o=a:b"},
        {"-o:", "o="},
        {"-o -v", "o=-v"},
        {"--output=x=y in", "o=x=y [in]"},
        {"-n -12", "n=-12"},
        {"--since=2003-04-25", "2003/04/25"},
        {"-", "[-]"},
        {"-- -v", "[-v]"},
        {"-- --", "[--]"},
        {"-vx", "Unknown option 'x'\n"},
        {"--out -x", "Unknown long option 'out'\n"},
        {"--=x", "Unknown long option ''\n"},
        {"--output x", "Option 'output' requires a value, '=' expected.\n"},
        {"-o", "Option 'o' requires a value.\n"},
        {"-n12", "Separator expected after the option 'n'.\n"},
        {"-n:1x", "'1x' is not a correct numeric value for option 'n'.\n"},
        {"--since=soon", "Option 'since': 'soon' cannot be converted to a date.\n"},
        {"a %s", "Unexpected parameter '%s'\n"}};
    for (const auto& [cmdLine, expected] : kCases)
        EXPECT_EQ(Parse(cmdLine), expected) << cmdLine;

    m_parser.SetSwitchChars("-");
    m_parser.EnableLongOptions(false);
    EXPECT_EQ(Parse("/v"), "[/v]");
    EXPECT_EQ(Parse("--output=x"), "Unknown option '--output'\n");
}

TEST_F(CommandLine, InsistsOnWhatIsRequiredAndStartsAfreshEachTime) {
    m_parser.AddOption("m", "mode", "", qzCMDLINE_TYPE_STRING, qzCMDLINE_MANDATORY);
    m_parser.AddParam("more", qzCMDLINE_TYPE_STRING, qzCMDLINE_REPEATED);
    EXPECT_EQ(Parse(""), "The value for the option 'm (or mode)' must be specified.\n");
    EXPECT_EQ(Parse("-mx a"), "The required parameter 'more' was not specified.\n");
    EXPECT_EQ(Parse("-vm x a b c"), "v [a][b][c]");
    EXPECT_EQ(m_parser.Parse(), qzCmdLineParser::Parsed);
    EXPECT_EQ(m_parser.GetParamCount(), 3u);

    m_parser.AddOption("", "level", "", qzCMDLINE_TYPE_NUMBER, qzCMDLINE_MANDATORY);
    EXPECT_EQ(Parse("-mx a"), "The value for the option 'level' must be specified.\n");
    m_parser.EnableLongOptions(false);
    EXPECT_EQ(Parse("-mx a"), "The value for the option 'level' must be specified.\n");
}

TEST_F(CommandLine, ARepeatedParameterLeavesOneForEachRequiredOneAfterIt) {
    m_parser.AddParam("files", qzCMDLINE_TYPE_STRING, qzCMDLINE_REPEATED);
    m_parser.AddParam("target");
    m_parser.AddParam("note", qzCMDLINE_TYPE_STRING, qzCMDLINE_OPTIONAL);
    EXPECT_EQ(Parse("in"), "The required parameter 'files' was not specified.\n");
    EXPECT_EQ(Parse("in a"), "The required parameter 'target' was not specified.\n");
    EXPECT_EQ(Parse("in a b"), "[in][a][b]");
    EXPECT_EQ(Parse("in a b c"), "[in][a][b][c]");
}

TEST_F(CommandLine, HelpStopsTheParsingAndShowsTheUsage) {
    const char* const argv[] = {"C:\\bin\\tool.exe", "--help", "-x"};
    m_parser.SetCmdLine(3, argv);
    m_parser.SetLogo("Tool 1.0");
    EXPECT_EQ(m_parser.Parse(), qzCmdLineParser::HelpRequested);
    EXPECT_EQ(Text(m_printed),
              "Tool 1.0\n"
              "Usage: tool [/h] [/v] [/vq] [/o <str>] [/n <num>] [--since <date>] [input]\n"
              "  /h, --help        \tthis text\n"
              "  /v                \ttalk\n"
              "  /vq               \twhisper\n"
              "  /o, --output=<str>\ttarget\n"
              "  /n:<num>          \tcount\n"
              "  --since=<date>    \tstart\n");
}

namespace {

/// The words that Windows itself makes of the command line.
Texts WindowsWords(const std::string& cmdLine) {
    // The program's name, which Windows reads by other rules, is left out.
    const std::wstring wide = L"program.exe " + std::wstring(cmdLine.begin(), cmdLine.end());
    int count = 0;
    wchar_t** const words = ::CommandLineToArgvW(wide.c_str(), &count);
    Texts texts;
    for (int i = 1; i < count; ++i)
        texts.emplace_back(words[i], words[i] + std::wcslen(words[i]));
    ::LocalFree(words);
    return texts;
}

} // namespace

TEST(CommandLineWords, FollowTheQuotingRules) {
    const std::pair<const char*, Texts> kCases[] = {
        {" a \"b c\"\td ", {"a", "b c", "d"}},
        {R"("" a"b c"d "open end)", {"", "ab cd", "open end"}},
        {R"(x\"y a\\b a\b)", {"x\"y", R"(a\\b)", "a\\b"}},
        {R"(\\host\share c:\ d:\)", {R"(\\host\share)", "c:\\", "d:\\"}},
        {R"("a\ b" "c:\\")", {"a\\ b", "c:\\"}},
        {R"(/open:\\host\share\x.txt "\"quoted\"" a\\\"b \\\\x)",
         {R"(/open:\\host\share\x.txt)", "\"quoted\"", R"(a\"b)", R"(\\\\x)"}},
        {nullptr, {}}};
    for (const auto& [cmdLine, words] : kCases) {
        EXPECT_EQ(TextsOf(qzCmdLineParser::ConvertStringToArgs(cmdLine)), words);
        if (cmdLine) {
            EXPECT_EQ(WindowsWords(cmdLine), words) << cmdLine;
        }
    }
}

TEST(ApplicationCommandLine, ARealProcessGetsItsPathsAndPrintsItsErrors) {
    const auto run = [](const char* arguments) {
        return RunProgram("command_line_probe.exe", arguments).output;
    };
    const std::string usage = "Usage: command_line_probe [/h] [--verbose] file...\n"
                              "  /h, --help\tshow this help message\n"
                              "  --verbose \tgenerate verbose log messages\n";
    EXPECT_EQ(run(R"("C:\Program Files\a b.txt" \\host\share C:\)"),
              R"([C:\Program Files\a b.txt][\\host\share][C:\] quiet)");
    EXPECT_EQ(run("--verbose x"), "[x] verbose");
    EXPECT_EQ(run("/h"), usage);
    EXPECT_EQ(run("--loud"), "Unknown long option 'loud'\n" + usage);
}
