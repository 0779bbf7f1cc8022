// Prints what happens to its modules. The argument names one whose start is to fail, or with
// "leaving" one that unregisters itself when it stops; "late" registers one after the start.
#include <qz/core/module.h>

#include <cstdio>
#include <string>

#include "support/crash_handler.h"

namespace {

char failing = '\0';
char leaving = '\0';
qzModule* handedBack = nullptr;

template <char letter>
class Traced : public qzModule {
public:
    ~Traced() override { std::printf("~%c ", letter); }
    bool OnInit() override {
        std::printf("+%c ", letter);
        return letter != failing;
    }
    void OnExit() override {
        std::printf("-%c ", letter);
        if (letter == leaving) {
            qzModule::UnregisterModule(this);
            handedBack = this;
        }
    }
};

template <char letter>
qzObject* Create() {
    return new Traced<letter>;
}

// Neither this order nor its reverse is that of the names' byte sums.
const qzClassInfo kRecords[] = {{"TracedC", "Abstract", nullptr, 0, Create<'C'>},
                                {"TracedA", "qzModule", nullptr, 0, Create<'A'>},
                                {"Abstract", "qzModule", nullptr, 0, nullptr},
                                {"TracedD", "qzObject", "qzModule", 0, Create<'D'>},
                                {"TracedB", "qzModule", nullptr, 0, Create<'B'>}};

} // namespace

int main(int argc, char** argv) {
    qz::test::InstallCrashHandler();
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode.size() == 1)
        failing = mode[0];
    if (mode.rfind("leaving ", 0) == 0)
        leaving = mode.back();
    qzClassInfo::InitializeClasses();
    qzModule::RegisterModules();
    if (!qzModule::InitializeModules())
        return 1;
    std::printf("started ");
    if (mode == "late")
        qzModule::RegisterModule(new Traced<'L'>);
    qzModule::CleanUpModules();
    delete handedBack;
    qzClassInfo::CleanUpClasses();
}
