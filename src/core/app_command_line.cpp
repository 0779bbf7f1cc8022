// How the application object reads its command line.
#include <qz/core/app_base.h>

#include <qz/core/command_line.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>

// The handler chosen by the parse decides the result: those for help and errors print the usage
// and return false, while OnCmdLineParsed returns true.
bool qzAppBase::OnInit() {
    qzCmdLineParser parser(argc, argv);
    OnInitCmdLine(parser);
    switch (parser.Parse(false)) {
    case qzCmdLineParser::HelpRequested: return OnCmdLineHelp(parser);
    case qzCmdLineParser::Parsed: return OnCmdLineParsed(parser);
    default: return OnCmdLineError(parser);
    }
}

void qzAppBase::OnInitCmdLine(qzCmdLineParser& parser) {
    parser.AddSwitch("h", "help", qzTranslate("show this help message"), qzCMDLINE_HELP);
    // The switch has no short form, so OnCmdLineParsed finds it by this long name, and the two
    // strings must stay equal.
    parser.AddSwitch("", "verbose", qzTranslate("generate verbose log messages"));
}

bool qzAppBase::OnCmdLineParsed(qzCmdLineParser& parser) {
    if (parser.Found("verbose"))
        qzLog::SetVerbose();
    return true;
}

bool qzAppBase::OnCmdLineHelp(qzCmdLineParser& parser) {
    parser.Usage();
    return false;
}

bool qzAppBase::OnCmdLineError(qzCmdLineParser& parser) {
    parser.Usage();
    return false;
}
