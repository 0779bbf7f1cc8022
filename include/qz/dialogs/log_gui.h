/// \file
/// The log target that an application has unless it installs another.
#pragma once

#include <qz/core/array.h>
#include <qz/core/critical_section.h>
#include <qz/core/log.h>
#include <qz/core/string_array.h>

class qzFrame;

/// Collects errors, warnings and messages and shows them together at the next idle time: one in a
/// message box, several in a dialog with a list. Status texts go to a frame's status bar at once,
/// and a fatal record is shown at once and ends the program.
class QZ_API qzLogGui : public qzLog {
public:
    qzLogGui() = default;

    /// Runs a modal window. What is logged while that is up waits for the next flush.
    void Flush() override;

    /// Forgets what was collected without showing it.
    void Clear();

protected:
    void DoLog(qzLogLevel level, const char* text, long time) override;

    // Entry i of each describes the same message.
    qzArrayString m_messages;
    qzArrayInt m_levels;
    qzArrayLong m_times;

    bool m_sawError = false;
    /// Set only by warnings that came before the first error.
    bool m_sawWarning = false;

private:
    struct Batch;

    void Collect(qzLogLevel level, const char* text, long time);
    Batch TakeBatch();

    /// Other threads may log while the main thread flushes.
    qzCriticalSection m_lock;
};

/// A status text for this frame's status bar instead of the top window's.
QZ_API void qzLogStatus(qzFrame* frame, const char* format, ...) QZ_PRINTF(2, 3);
QZ_API void qzVLogStatus(qzFrame* frame, const char* format, va_list args) QZ_PRINTF(2, 0);
