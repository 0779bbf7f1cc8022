#pragma once

#include <qz/core/defs.h>

class qzEventLoopImpl;

/// A message loop that an application can run inside the main loop or in place of it. It needs
/// the application object for its idle processing, which it gets even when an idle handler or a
/// queued event runs it, so that the events queued meanwhile are processed.
class QZ_API qzEventLoop {
public:
    qzEventLoop() = default;
    qzEventLoop(const qzEventLoop&) = delete;
    qzEventLoop& operator=(const qzEventLoop&) = delete;
    virtual ~qzEventLoop() = default;

    /// Returns the code given to Exit(), or 0 after another quit message, which it posts again
    /// on its way out so that the loops around it end too; -1 at once if the loop is running
    /// already.
    virtual int Run();
    /// Posts the quit message, which ends the innermost loop and, from there, every loop up to
    /// this one. Ignored unless this one is running.
    virtual void Exit(int exitCode = 0);
    /// Whether a message is waiting.
    virtual bool Pending() const;
    /// Waits for one message and handles it. False ends the loop.
    virtual bool Dispatch();
    virtual bool IsRunning() const { return m_impl != nullptr; }

    /// The innermost running loop, or null.
    static qzEventLoop* GetActive() { return ms_activeLoop; }

    static qzEventLoop* ms_activeLoop;

private:
    qzEventLoopImpl* m_impl = nullptr; ///< Lives in the frame of Run().
};
