#include <qz/core/log.h>

#include <qz/core/critical_section.h>
#include <qz/core/translate.h>
#include <qz/win32.h>

#include "core/text_case.h"
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include "core/scoped_value.h"

namespace {

constexpr size_t kBuiltInBufferSize = 4096;
constexpr size_t kSysErrorTextSize = 2048;

struct Buffer {
    char* data;
    size_t size;
};

char builtInBuffer[kBuiltInBufferSize];
Buffer sharedBuffer{builtInBuffer, kBuiltInBufferSize};
bool sharedBufferInUse = false;

/// Never destroyed, so that static constructors and destructors can log.
qzCriticalSection& LogLock() {
    static qzCriticalSection& lock = *new qzCriticalSection;
    return lock;
}

QZ_PRINTF(2, 0) void FormatInto(Buffer buffer, const char* format, va_list args) {
    if (std::vsnprintf(buffer.data, buffer.size, format, args) < 0)
        buffer.data[0] = '\0';
    buffer.data[buffer.size - 1] = '\0';
}

void DescribeSysError(unsigned long code, char (&text)[kSysErrorTextSize]) {
    char* described = nullptr;
    ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                     reinterpret_cast<char*>(&described), 0, nullptr);
    ::lstrcpynA(text, described ? described : "", sizeof(text));
    ::LocalFree(described);

    qz::LowerText(text, std::strlen(text) > 0 ? 1 : 0);
    const size_t length = std::strlen(text);
    if (length >= 2 && text[length - 2] == '\r')
        text[length - 2] = '\0';
}

struct SysError {
    long shownCode;
    unsigned long describedCode;
};

void AppendSysError(Buffer buffer, SysError error) {
    char description[kSysErrorTextSize];
    DescribeSysError(error.describedCode, description);
    const size_t used = std::strlen(buffer.data);
    std::snprintf(buffer.data + used, buffer.size - used, qzTranslate(" (error %ld: %s)"),
                  error.shownCode, description);
}

QZ_PRINTF(2, 0)
void Log(qzLogLevel level, const char* format, va_list args, std::optional<SysError> error = {}) {
    if (!qzLog::IsLoggingEnabled() || !qzLog::GetActiveTarget())
        return;
    const qzCriticalSectionLocker locked(LogLock());

    // When a target logs, the record that it is handling still stands in the shared buffer.
    std::vector<char> spare(sharedBufferInUse ? sharedBuffer.size : 0);
    const Buffer buffer{sharedBufferInUse ? spare.data() : sharedBuffer.data, sharedBuffer.size};
    const qz::ScopedValue inUse(sharedBufferInUse, true);

    FormatInto(buffer, format, args);
    if (error)
        AppendSysError(buffer, *error);
    qzLog::LogRecord(level, buffer.data, static_cast<long>(::_time64(nullptr)));
}

} // namespace

char* qzLog::SetLogBuffer(char* buffer, unsigned size) {
    char* const previous = sharedBuffer.data == builtInBuffer ? nullptr : sharedBuffer.data;
    sharedBuffer =
        buffer && size > 0 ? Buffer{buffer, size} : Buffer{builtInBuffer, kBuiltInBufferSize};
    return previous;
}

void qzVLogGeneric(qzLogLevel level, const char* format, va_list args) {
    Log(level, format, args);
}

void qzVLogError(const char* format, va_list args) {
    Log(qzLOG_ERROR, format, args);
}

void qzVLogWarning(const char* format, va_list args) {
    Log(qzLOG_WARNING, format, args);
}

void qzVLogMessage(const char* format, va_list args) {
    Log(qzLOG_MESSAGE, format, args);
}

void qzVLogStatus(const char* format, va_list args) {
    Log(qzLOG_STATUS, format, args);
}

void qzVLogInfo(const char* format, va_list args) {
    Log(qzLOG_INFO, format, args);
}

void qzVLogVerbose(const char* format, va_list args) {
    if (qzLog::GetVerbose())
        Log(qzLOG_INFO, format, args);
}

void qzVLogSysError(const char* format, va_list args) {
    qzVLogSysError(static_cast<long>(qzSysErrorCode()), format, args);
}

void qzVLogSysError(long code, const char* format, va_list args) {
    // Creating the target or formatting may change the last error, so it is read first.
    const unsigned long described = code != 0 ? code : qzSysErrorCode();
    Log(qzLOG_ERROR, format, args, SysError{code, described});
}

void qzVLogFatalError(const char* format, va_list args) {
    // Not the shared buffer: whoever holds its lock may never let go.
    char text[kBuiltInBufferSize];
    FormatInto({text, sizeof(text)}, format, args);
    qzSafeShowMessage("Fatal Error", text);
    std::abort();
}

void qzLogGeneric(qzLogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    qzVLogGeneric(level, format, args);
    va_end(args);
}

void qzLogError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    qzVLogError(format, args);
    va_end(args);
}

void qzLogWarning(const char* format, ...) {
    va_list args;
    va_start(args, format);
    qzVLogWarning(format, args);
    va_end(args);
}

void qzLogMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    qzVLogMessage(format, args);
    va_end(args);
}

void qzLogStatus(const char* format, ...) {
    va_list args;
    va_start(args, format);
    qzVLogStatus(format, args);
    va_end(args);
}

void qzLogInfo(const char* format, ...) {
    va_list args;
    va_start(args, format);
    qzVLogInfo(format, args);
    va_end(args);
}

void qzLogVerbose(const char* format, ...) {
    va_list args;
    va_start(args, format);
    qzVLogVerbose(format, args);
    va_end(args);
}

void qzLogSysError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    qzVLogSysError(format, args);
    va_end(args);
}

void qzLogSysError(long code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    qzVLogSysError(code, format, args);
    va_end(args);
}

void qzLogFatalError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    qzVLogFatalError(format, args);
}

void qzLogDebugNoop(const char*, ...) {}

void qzLogTraceNoOp(const char*, const char*, ...) {}

unsigned long qzSysErrorCode() {
    return ::GetLastError();
}

const char* qzSysErrorMsg(unsigned long code) {
    static char text[kSysErrorTextSize];
    DescribeSysError(code != 0 ? code : qzSysErrorCode(), text);
    return text;
}

void qzSafeShowMessage(const qzString& title, const qzString& text) {
    ::MessageBoxA(nullptr, text.c_str(), title.c_str(), MB_ICONSTOP);
}
