#pragma once

#include <qz/win32.h>

namespace qz::test {

/// Makes every fault end the process with a backtrace and a failure code. Without this, Wine
/// swallows a crash inside a window procedure and the program goes on to report success.
void InstallCrashHandler();

/// Names what is running now, for the report of a crash or a hang.
void SetActivity(const char* name);

/// Has `function` called just before the process is ended.
void SetLastWords(void (*function)());

/// Ends the process as for a crash, with the backtrace of the thread that `context` describes.
[[noreturn]] void EndProcess(const char* reason, const CONTEXT& context);

} // namespace qz::test
