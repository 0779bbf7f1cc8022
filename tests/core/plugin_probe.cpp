// Holds a plug-in past the library's clean-up, and prints what happened to its modules.
#include <qz/core/dynamic_library.h>
#include <qz/core/module.h>
#include <qz/win32.h>

#include <cstdio>

#include "support/crash_handler.h"

int main() {
    qz::test::InstallCrashHandler();
    qzClassInfo::InitializeClasses();
    qzModule::RegisterModules();
    qzModule::InitializeModules();

    qzPluginManager plugin("plugin_a");
    qzModule::CleanUpModules();
    qzClassInfo::CleanUpClasses();
    plugin.Unload();

    char trace[512] = "";
    ::GetEnvironmentVariableA("PLUGIN_TRACE", trace, sizeof trace);
    std::printf("%s%s", trace, ::GetModuleHandleA("plugin_a") ? "loaded" : "gone");
}
