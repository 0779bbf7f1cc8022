// Logs without an application object, until a fatal record ends the process.
#include <qz/core/log.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "support/crash_handler.h"

int main() {
    qz::test::InstallCrashHandler();
    std::signal(SIGABRT, [](int) {
        std::fputs("SIGABRT", stderr);
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    });

    qzLog::SetTimestamp(nullptr);
    qzLogError("first");
    qzLogGeneric(qzLOG_FATAL, "second");
    qzLogError("third");
}
