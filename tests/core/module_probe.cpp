// Prints what happens to its modules. The argument names one whose start is to fail.
#include <qz/core/module.h>

#include <cstdio>

#include "support/crash_handler.h"

namespace {

char failing = '\0';

template <char letter>
class Traced : public qzModule {
public:
    ~Traced() override { std::printf("~%c ", letter); }
    bool OnInit() override {
        std::printf("+%c ", letter);
        return letter != failing;
    }
    void OnExit() override { std::printf("-%c ", letter); }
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
    failing = argc > 1 ? argv[1][0] : '\0';
    qzClassInfo::InitializeClasses();
    qzModule::RegisterModules();
    if (!qzModule::InitializeModules())
        return 1;
    std::printf("started ");
    qzModule::CleanUpModules();
    qzClassInfo::CleanUpClasses();
}
