/// \file
/// How the library and applications report failures and notices: printf-style functions that hand
/// their text to the one active log target. They may be called from any thread.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include <qz/core/defs.h>
#include <qz/core/string.h>

class qzArrayString;

/// Applications may use the levels above qzLOG_TRACE for their own purposes.
using qzLogLevel = unsigned long;

constexpr qzLogLevel qzLOG_FATAL = 0;
constexpr qzLogLevel qzLOG_ERROR = 1;
constexpr qzLogLevel qzLOG_WARNING = 2;
constexpr qzLogLevel qzLOG_MESSAGE = 3;
constexpr qzLogLevel qzLOG_STATUS = 4;
constexpr qzLogLevel qzLOG_INFO = 5;
constexpr qzLogLevel qzLOG_DEBUG = 6;
constexpr qzLogLevel qzLOG_TRACE = 7;
constexpr qzLogLevel qzLOG_MAX = 10000;

/// The base of log targets, and the process-wide settings of the log. The settings are not locked:
/// change them from the main thread.
class QZ_API qzLog {
public:
    qzLog() = default;
    qzLog(const qzLog&) = delete;
    qzLog& operator=(const qzLog&) = delete;

    /// Shows the messages that the target has been holding back.
    virtual void Flush();
    /// A target deleted while it is active leaves none active.
    virtual ~qzLog();
    virtual bool HasPendingMessages() const { return m_hasMessages; }

    /// Creates a target when none is set: the application's, or one for standard error while there
    /// is no application. Null after DontCreateOnDemand().
    static qzLog* GetActiveTarget();
    /// Flushes the previous target and returns it; the caller then owns it.
    static qzLog* SetActiveTarget(qzLog* target);
    static void DontCreateOnDemand();

    /// Flushes the active target if it has messages, except between Suspend() and Resume().
    static void FlushActiveTarget();
    static void Suspend() { ++ms_suspendCount; }
    static void Resume() { --ms_suspendCount; }

    /// Hands a finished record to the active target, unless the switch or the level stops it.
    static void LogRecord(qzLogLevel level, const char* text, long time);

    /// Returns the previous setting.
    static bool SetLoggingEnabled(bool enabled = true);
    static bool IsLoggingEnabled() { return ms_doLog; }
    static void SetVerbose(bool verbose = true) { ms_bVerbose = verbose; }
    static bool GetVerbose() { return ms_bVerbose; }
    /// Records of a higher level are dropped.
    static void SetLogLevel(qzLogLevel level) { ms_logLevel = level; }
    static qzLogLevel GetLogLevel() { return ms_logLevel; }

    /// A strftime() format, which is not copied; null for no time stamps.
    static void SetTimestamp(const char* format) { ms_timestamp = format; }
    static const char* GetTimestamp() { return ms_timestamp; }
    /// Replaces the text by the local time and ": ". Leaves it alone while there is no format.
    static void TimeStamp(qzString* text);

    /// Messages are formatted in this buffer and cut to its size; null restores the built-in one of
    /// 4096 characters. Returns the previous buffer, or null if that was the built-in one.
    static char* SetLogBuffer(char* buffer, unsigned size = 0);

    // The trace masks are kept for the application; the library does not read them.
    static void SetTraceMask(unsigned long mask) { ms_ulTraceMask = mask; }
    static unsigned long GetTraceMask() { return ms_ulTraceMask; }
    static void AddTraceMask(const qzString& name);
    static void RemoveTraceMask(const qzString& name);
    static void ClearTraceMasks();

    static qzLog* ms_pLogger;
    static bool ms_doLog;
    static bool ms_bAutoCreate;
    static bool ms_bVerbose;
    static qzLogLevel ms_logLevel;
    static unsigned ms_suspendCount;
    static const char* ms_timestamp;
    static unsigned long ms_ulTraceMask;
    static qzArrayString ms_aTraceMasks;

protected:
    /// Receives every record, on the thread that logs and inside the log's lock. The text is valid
    /// during the call; the time counts seconds since 1970. The base adds the level's prefix and
    /// calls DoLogString(); after a record of level qzLOG_FATAL it aborts the process.
    virtual void DoLog(qzLogLevel level, const char* text, long time);
    /// Shows one finished line.
    virtual void DoLogString(const char* text, long time);

    /// Set by a target that holds messages back for Flush().
    bool m_hasMessages = false;

private:
    friend class qzLogChain;
};

/// Writes each line to a stream, which it never closes, and to the debugger.
class QZ_API qzLogStderr : public qzLog {
public:
    /// A null stream means standard error.
    explicit qzLogStderr(FILE* stream = nullptr);

protected:
    void DoLogString(const char* text, long time) override;

private:
    FILE* m_stream;
};

/// Makes itself the active target and sends each record both to the target that was active before
/// and to a new one. It owns both. Deleting an active chain leaves no target active.
class QZ_API qzLogChain : public qzLog {
public:
    explicit qzLogChain(qzLog* target);
    ~qzLogChain() override;

    /// Deletes the new target and puts this one in its place.
    void SetLog(qzLog* target);
    /// Whether the previous target gets the records too.
    void SetPassing(bool pass) { m_passMessages = pass; }
    bool IsPassing() const { return m_passMessages; }
    qzLog* GetPreviousTarget() const { return m_previousTarget; }

    void Flush() override;
    bool HasPendingMessages() const override;

protected:
    void DoLog(qzLogLevel level, const char* text, long time) override;

private:
    qzLog* GetSeparateTarget() const { return m_newTarget == this ? nullptr : m_newTarget; }

    qzLog* m_newTarget;
    qzLog* m_previousTarget;
    bool m_passMessages = true;
};

/// The base of targets that show records themselves and also pass them to the previous target.
class QZ_API qzLogPassThrough : public qzLogChain {
public:
    qzLogPassThrough();
};

/// Turns logging off for a scope.
class qzLogNull {
public:
    qzLogNull() : m_wasEnabled(qzLog::SetLoggingEnabled(false)) {}
    qzLogNull(const qzLogNull&) = delete;
    qzLogNull& operator=(const qzLogNull&) = delete;
    ~qzLogNull() { qzLog::SetLoggingEnabled(m_wasEnabled); }

private:
    bool m_wasEnabled;
};

QZ_API void qzLogGeneric(qzLogLevel level, const char* format, ...) QZ_PRINTF(2, 3);
QZ_API void qzLogError(const char* format, ...) QZ_PRINTF(1, 2);
QZ_API void qzLogWarning(const char* format, ...) QZ_PRINTF(1, 2);
QZ_API void qzLogMessage(const char* format, ...) QZ_PRINTF(1, 2);
QZ_API void qzLogStatus(const char* format, ...) QZ_PRINTF(1, 2);
QZ_API void qzLogInfo(const char* format, ...) QZ_PRINTF(1, 2);
/// Like qzLogInfo(), but no target sees the message unless verbose logging is on.
QZ_API void qzLogVerbose(const char* format, ...) QZ_PRINTF(1, 2);
/// An error followed by the calling thread's last system error and its description.
QZ_API void qzLogSysError(const char* format, ...) QZ_PRINTF(1, 2);
QZ_API void qzLogSysError(long code, const char* format, ...) QZ_PRINTF(2, 3);
/// Shows the message in a message box, whatever the settings, and aborts the process.
[[noreturn]] QZ_API void qzLogFatalError(const char* format, ...) QZ_PRINTF(1, 2);

QZ_API void qzVLogGeneric(qzLogLevel level, const char* format, va_list args) QZ_PRINTF(2, 0);
QZ_API void qzVLogError(const char* format, va_list args) QZ_PRINTF(1, 0);
QZ_API void qzVLogWarning(const char* format, va_list args) QZ_PRINTF(1, 0);
QZ_API void qzVLogMessage(const char* format, va_list args) QZ_PRINTF(1, 0);
QZ_API void qzVLogStatus(const char* format, va_list args) QZ_PRINTF(1, 0);
QZ_API void qzVLogInfo(const char* format, va_list args) QZ_PRINTF(1, 0);
QZ_API void qzVLogVerbose(const char* format, va_list args) QZ_PRINTF(1, 0);
QZ_API void qzVLogSysError(const char* format, va_list args) QZ_PRINTF(1, 0);
QZ_API void qzVLogSysError(long code, const char* format, va_list args) QZ_PRINTF(2, 0);
[[noreturn]] QZ_API void qzVLogFatalError(const char* format, va_list args) QZ_PRINTF(1, 0);

// Debug and trace messages reach nobody in this build.
QZ_API void qzLogDebugNoop(const char* format, ...) QZ_PRINTF(1, 2);
QZ_API void qzLogTraceNoOp(const char* mask, const char* format, ...) QZ_PRINTF(2, 3);

/// The calling thread's last system error.
QZ_API unsigned long qzSysErrorCode();
/// The system's text for a code (0: the last error), or an empty text. It stays valid until the
/// next call from any thread.
QZ_API const char* qzSysErrorMsg(unsigned long code = 0);

/// A system message box that needs nothing of the library, not even an application object.
QZ_API void qzSafeShowMessage(const qzString& title, const qzString& text);
