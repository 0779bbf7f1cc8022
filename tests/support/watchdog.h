#pragma once

namespace qz::test {

/// Starts a thread that looks after the calling one. It ends the process when a time limit
/// passes, and it closes a message box that nobody answers, reporting it as a test failure.
void StartWatchdog();

/// Gives what is running now this long from now on. Each test starts with two minutes.
void SetTimeLimit(unsigned seconds);

} // namespace qz::test
