// What qzThread needs of the thread module and of the application.
#pragma once

#include <qz/win32.h>

class qzThread;

namespace qz {

/// Makes `thread` the result of qzThread::This() in the calling thread.
bool SetCurrentThread(qzThread* thread);

/// Waits for a thread to end, dispatching messages and lending the GUI to workers meanwhile.
/// A quit message is held back until the end.
bool WaitForThread(HANDLE thread);

/// Has the application fetch and handle the next message. False when there is no application.
bool DispatchThroughApplication();

} // namespace qz
