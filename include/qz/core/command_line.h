/// \file
/// Parsing a program's arguments against a description of what it accepts.
#pragma once

#include <qz/core/string_array.h>

class qzDateTime;
struct qzCmdLineParserData;

enum qzCmdLineEntryKind {
    qzCMDLINE_SWITCH,
    qzCMDLINE_OPTION,
    qzCMDLINE_PARAM,
    /// Ends a description table.
    qzCMDLINE_END
};

enum qzCmdLineParamType {
    qzCMDLINE_TYPE_STRING,
    qzCMDLINE_TYPE_NUMBER,
    qzCMDLINE_TYPE_DATE,
    qzCMDLINE_TYPE_NONE
};

/// The switch or option must be given.
constexpr int qzCMDLINE_MANDATORY = 0x01;
/// The parameter may be left out.
constexpr int qzCMDLINE_OPTIONAL = 0x02;
/// The parameter takes all that follow.
constexpr int qzCMDLINE_REPEATED = 0x04;
/// The switch asks for help, which stops the parsing.
constexpr int qzCMDLINE_HELP = 0x08;
/// The option's value may not be glued to its short name.
constexpr int qzCMDLINE_NEEDS_SEPARATOR = 0x10;

/// One row of a description table. Null texts count as empty.
struct qzCmdLineEntryDesc {
    qzCmdLineEntryKind kind = qzCMDLINE_END;
    const char* shortName = nullptr;
    const char* longName = nullptr;
    const char* description = nullptr;
    qzCmdLineParamType type = qzCMDLINE_TYPE_STRING;
    int flags = 0;
};

/// Understands -v, -vq, -ofile, -o=file, -o:file, -o file, --verbose and --output=file. After
/// "--" everything is a parameter. Errors and the usage text go to the qzMessageOutput.
class QZ_API qzCmdLineParser {
public:
    enum ParseResult { HelpRequested = -1, Parsed, Failed };

    qzCmdLineParser();
    qzCmdLineParser(int argc, const char* const* argv);
    explicit qzCmdLineParser(const qzString& cmdLine);
    qzCmdLineParser(const qzCmdLineParser&) = delete;
    qzCmdLineParser& operator=(const qzCmdLineParser&) = delete;
    ~qzCmdLineParser();

    /// The program's name comes first.
    void SetCmdLine(int argc, const char* const* argv);
    /// The arguments without the program's name, as ConvertStringToArgs() reads them.
    void SetCmdLine(const qzString& cmdLine);

    /// The characters that begin an option; "/-" at first. The usage text shows the first.
    void SetSwitchChars(const qzString& characters);
    void EnableLongOptions(bool enable = true);
    bool AreLongOptionsEnabled() const;
    /// A line that goes before the usage text.
    void SetLogo(const qzString& logo);

    void AddSwitch(const qzString& shortName, const qzString& longName = qzString(),
                   const qzString& description = qzString(), int flags = 0);
    void AddOption(const qzString& shortName, const qzString& longName = qzString(),
                   const qzString& description = qzString(),
                   qzCmdLineParamType type = qzCMDLINE_TYPE_STRING, int flags = 0);
    void AddParam(const qzString& description = qzString(),
                  qzCmdLineParamType type = qzCMDLINE_TYPE_STRING, int flags = 0);
    /// Adds the rows up to one of kind qzCMDLINE_END.
    void SetDesc(const qzCmdLineEntryDesc* table);

    /// Returns a ParseResult. The first error is printed; with `showUsage` the usage text goes
    /// before it, and is also the answer to a help switch.
    int Parse(bool showUsage = true);
    /// Forgets which switches and options were found.
    void Reset();

    /// `name` is a short or a long name.
    bool Found(const qzString& name) const;
    /// The value is stored only if the option was found. Ask for the option's own type.
    bool Found(const qzString& name, qzString* value) const;
    bool Found(const qzString& name, long* value) const;
    bool Found(const qzString& name, qzDateTime* value) const;

    unsigned GetParamCount() const;
    /// Empty past the end.
    qzString GetParam(unsigned index = 0) const;

    void Usage() const;
    qzString GetUsageString() const;

    /// Splits at blanks and tabs outside double quotes, as Windows does: backslashes stand for
    /// themselves unless a quote follows them, and then each pair gives one and an odd one left
    /// over makes the quote a character of the word.
    static qzArrayString ConvertStringToArgs(const char* cmdLine);

private:
    qzCmdLineParserData* m_data;
};
