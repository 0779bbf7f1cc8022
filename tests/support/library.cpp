#include "library.h"

#include <qz/core/module.h>

#include <cstdio>
#include <cstdlib>

namespace qz::test {

StartedLibrary::StartedLibrary() {
    qzClassInfo::InitializeClasses();
    qzModule::RegisterModules();
    if (!qzModule::InitializeModules()) {
        std::fputs("The library does not start.\n", stderr);
        std::exit(EXIT_FAILURE);
    }
}

StartedLibrary::~StartedLibrary() {
    qzModule::CleanUpModules();
    qzClassInfo::CleanUpClasses();
}

} // namespace qz::test
