#include "library.h"

#include "silent_font_mapper.h"

#include <qz/core/log.h>
#include <qz/core/message_output.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>

#include <cstdio>
#include <cstdlib>

namespace qz::test {
namespace {

/// Leaves the command line to the program, and never waits for somebody to close a message box.
class UnattendedApp : public qzApp {
public:
    bool OnInit() override { return true; }
    qzLog* CreateLogTarget() override { return new qzLogStderr; }
    qzMessageOutput* CreateMessageOutput() override { return new qzMessageOutputStderr; }
};

} // namespace

StartedLibrary::StartedLibrary() {
    qzAppBase::m_appInitFn = []() -> qzAppBase* { return new UnattendedApp; };
    char noArguments[] = "";
    if (!qzEntry(::GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWNORMAL, false)) {
        std::fputs("The library does not start.\n", stderr);
        std::exit(EXIT_FAILURE);
    }

    // It installs itself, and the library deletes it at the end.
    new SilentFontMapper;
}

StartedLibrary::~StartedLibrary() {
    qzTheApp->OnExit();
    qzEntryCleanup();
}

} // namespace qz::test
