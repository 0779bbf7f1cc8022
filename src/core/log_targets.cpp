#include <qz/core/log.h>

#include <qz/core/app_base.h>
#include <qz/core/string_array.h>
#include <qz/core/translate.h>
#include <qz/win32.h>

#include <cstdlib>

#include "core/scoped_value.h"

qzLog* qzLog::ms_pLogger = nullptr;
bool qzLog::ms_doLog = true;
bool qzLog::ms_bAutoCreate = true;
bool qzLog::ms_bVerbose = false;
qzLogLevel qzLog::ms_logLevel = qzLOG_MAX;
unsigned qzLog::ms_suspendCount = 0;
const char* qzLog::ms_timestamp = "%X";
unsigned long qzLog::ms_ulTraceMask = 0;
qzArrayString qzLog::ms_aTraceMasks;

qzLog* qzLog::GetActiveTarget() {
    // Whatever is logged while the target is being made is dropped.
    static bool creating = false;
    if (!ms_pLogger && ms_bAutoCreate && !creating) {
        const qz::ScopedValue guard(creating, true);
        ms_pLogger = qzTheApp ? qzTheApp->CreateLogTarget() : new qzLogStderr;
    }
    return ms_pLogger;
}

qzLog* qzLog::SetActiveTarget(qzLog* target) {
    if (ms_pLogger)
        ms_pLogger->Flush();
    return std::exchange(ms_pLogger, target);
}

void qzLog::DontCreateOnDemand() {
    ms_bAutoCreate = false;
    ClearTraceMasks();
}

void qzLog::FlushActiveTarget() {
    qzLog* const target = ms_suspendCount == 0 ? GetActiveTarget() : nullptr;
    if (target && target->HasPendingMessages())
        target->Flush();
}

void qzLog::LogRecord(qzLogLevel level, const char* text, long time) {
    if (!ms_doLog || level > ms_logLevel)
        return;
    if (qzLog* const target = GetActiveTarget())
        target->DoLog(level, text, time);
}

bool qzLog::SetLoggingEnabled(bool enabled) {
    return std::exchange(ms_doLog, enabled);
}

void qzLog::TimeStamp(qzString* text) {
    if (!ms_timestamp)
        return;
    const __time64_t now = ::_time64(nullptr);
    const std::tm* const local = ::_localtime64(&now);
    char stamp[256];
    const size_t length = local ? std::strftime(stamp, sizeof(stamp), ms_timestamp, local) : 0;
    *text = qzString(stamp, length) + ": ";
}

void qzLog::AddTraceMask(const qzString& name) {
    ms_aTraceMasks.Add(name);
}

void qzLog::RemoveTraceMask(const qzString& name) {
    const int index = ms_aTraceMasks.Index(name.c_str());
    if (index != qzNOT_FOUND)
        ms_aTraceMasks.RemoveAt(index);
}

void qzLog::ClearTraceMasks() {
    ms_aTraceMasks.Clear();
}

void qzLog::Flush() {
    m_hasMessages = false;
}

void qzLog::DoLog(qzLogLevel level, const char* text, long time) {
    const auto showAfter = [&](const char* prefix) {
        DoLogString((qzString(prefix) + text).c_str(), time);
    };
    switch (level) {
    case qzLOG_FATAL:
        showAfter(qzTranslate("Fatal error: "));
        DoLogString(qzTranslate("Program aborted."), time);
        Flush();
        std::abort();
    case qzLOG_ERROR: showAfter(qzTranslate("Error: ")); break;
    case qzLOG_WARNING: showAfter(qzTranslate("Warning: ")); break;
    case qzLOG_INFO:
        if (ms_bVerbose)
            DoLogString(text, time);
        break;
    case qzLOG_DEBUG:
    case qzLOG_TRACE: break;
    default: DoLogString(text, time);
    }
}

void qzLog::DoLogString(const char*, long) {}

qzLogStderr::qzLogStderr(FILE* stream) : m_stream(stream ? stream : stderr) {}

void qzLogStderr::DoLogString(const char* text, long) {
    qzString line;
    TimeStamp(&line);
    line += text;

    std::fputs(line.c_str(), m_stream);
    std::fputc('\n', m_stream);
    std::fflush(m_stream);

    line += "\r\n";
    ::OutputDebugStringA(line.c_str());
}

qzLogChain::qzLogChain(qzLog* target)
    : m_newTarget(target), m_previousTarget(SetActiveTarget(this)) {}

qzLog::~qzLog() {
    if (ms_pLogger == this)
        ms_pLogger = nullptr;
}

qzLogChain::~qzLogChain() {
    // Whatever the two targets log as they go must not come back to them through this chain.
    if (ms_pLogger == this)
        ms_pLogger = nullptr;
    delete m_previousTarget;
    delete GetSeparateTarget();
}

void qzLogChain::SetLog(qzLog* target) {
    if (target != m_newTarget)
        delete GetSeparateTarget();
    m_newTarget = target;
}

void qzLogChain::Flush() {
    qzLog::Flush();
    if (m_previousTarget)
        m_previousTarget->Flush();
    if (qzLog* const target = GetSeparateTarget())
        target->Flush();
}

bool qzLogChain::HasPendingMessages() const {
    const qzLog* const target = GetSeparateTarget();
    return m_hasMessages || (m_previousTarget && m_previousTarget->HasPendingMessages()) ||
           (target && target->HasPendingMessages());
}

void qzLogChain::DoLog(qzLogLevel level, const char* text, long time) {
    if (m_previousTarget && m_passMessages)
        m_previousTarget->DoLog(level, text, time);
    if (qzLog* const target = GetSeparateTarget())
        target->DoLog(level, text, time);
}

qzLogPassThrough::qzLogPassThrough() : qzLogChain(nullptr) {
    SetLog(this);
}
