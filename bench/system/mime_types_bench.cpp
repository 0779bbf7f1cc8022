/*
 * Times how long the library takes to set a file type's default icon when the type's open command
 * is unquoted and very long. The benchmark registers an extension and a type under
 * HKEY_CLASSES_ROOT, compares two lengths of command, and deletes the keys again. Both sides share
 * the one command key, so each run writes its own command before it looks the type up.
 */
#include <qz/system/mime_types.h>
#include <qz/system/registry.h>

#include "support/bench.h"

#include <memory>
#include <string>

namespace {

using namespace qz::bench;

constexpr char kExtension[] = ".qzbench";
constexpr char kTypeName[] = "qzbench_file";

/// An open command as some installers leave it: the program unquoted, then many arguments.
std::string UnquotedCommand(unsigned arguments) {
    std::string command = "C:\\no such folder\\viewer.exe";
    for (unsigned i = 0; i < arguments; ++i)
        command += " -x";
    return command;
}

Work WorkingOutTheIcon(unsigned arguments) {
    // The command is built once, outside the timing, but the write to the registry is timed with
    // the rest.
    return [command = UnquotedCommand(arguments)] {
        qzRegKey(qzRegKey::HKCR, qzString(kTypeName) + "\\shell\\open\\command")
            .SetValue(nullptr, command.c_str());
        const std::unique_ptr<qzFileType> type(
            qzTheMimeTypesManager->GetFileTypeFromExtension(kExtension));
        Keep(type && type->SetDefaultIcon());
    };
}

} // namespace

QZ_BENCHMARK(MimeTypeDefaultIcon) {
    qzRegKey extension(qzRegKey::HKCR, kExtension);
    qzRegKey command(qzRegKey::HKCR, qzString(kTypeName) + "\\shell\\open\\command");
    if (!extension.Create() || !extension.SetValue(nullptr, kTypeName) || !command.Create())
        return;
    // Four times the arguments may take at most twice the time.
    Compare("Default icon from an unquoted open command: 40,000 arguments against 10,000", 2.0,
            WorkingOutTheIcon(40000), WorkingOutTheIcon(10000));
    qzRegKey(qzRegKey::HKCR, kTypeName).DeleteSelf();
    extension.DeleteSelf();
}
