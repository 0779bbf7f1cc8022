#include <qz/core/message_output.h>

#include <qz/core/app_base.h>
#include <qz/core/log.h>

#include <utility>

qzMessageOutput* qzMessageOutput::ms_msgOut = nullptr;

qzMessageOutput* qzMessageOutput::Get() {
    if (!ms_msgOut && qzTheApp)
        ms_msgOut = qzTheApp->CreateMessageOutput();
    return ms_msgOut;
}

qzMessageOutput* qzMessageOutput::Set(qzMessageOutput* output) {
    return std::exchange(ms_msgOut, output);
}

void qzMessageOutputStderr::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
}

void qzMessageOutputLog::Printf(const char* format, ...) {
    qzString text;
    va_list args;
    va_start(args, format);
    text.PrintfV(format, args);
    va_end(args);

    text.Replace("\t", "        ");
    qzLogMessage("%s", text.c_str());
}
