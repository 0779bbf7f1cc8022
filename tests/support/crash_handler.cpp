#include "crash_handler.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace qz::test {
namespace {

constexpr int kMostFrames = 40;
constexpr UINT kCrashExitCode = 70;

char activity[256] = "start-up";
void (*lastWords)();

MEMORY_BASIC_INFORMATION Query(ULONG_PTR address) {
    MEMORY_BASIC_INFORMATION memory = {};
    ::VirtualQuery(reinterpret_cast<void*>(address), &memory, sizeof memory);
    return memory;
}

bool IsReadable(ULONG_PTR address) {
    const auto memory = Query(address);
    return memory.State == MEM_COMMIT && memory.Protect == PAGE_READWRITE;
}

#ifdef _WIN64
ULONG_PTR InstructionOf(const CONTEXT& context) {
    return context.Rip;
}

bool StepToCaller(CONTEXT& context) {
    if (!IsReadable(context.Rsp))
        return false;
    DWORD64 base, frame;
    void* data;
    if (auto* function = ::RtlLookupFunctionEntry(context.Rip, &base, nullptr)) {
        ::RtlVirtualUnwind(UNW_FLAG_NHANDLER, base, context.Rip, function, &context, &data, &frame,
                           nullptr);
    } else {
        std::memcpy(&context.Rip, reinterpret_cast<void*>(context.Rsp), sizeof context.Rip);
        context.Rsp += sizeof context.Rip;
    }
    return context.Rip != 0;
}
#else
ULONG_PTR InstructionOf(const CONTEXT& context) {
    return context.Eip;
}

bool StepToCaller(CONTEXT& context) {
    if (!IsReadable(context.Ebp) || !IsReadable(context.Ebp + sizeof(DWORD)))
        return false;
    const auto* frame = reinterpret_cast<const DWORD*>(context.Ebp);
    context.Ebp = frame[0];
    context.Eip = frame[1];
    return context.Eip != 0;
}
#endif

void PrintFrame(std::FILE* out, ULONG_PTR address) {
    const auto module = static_cast<HMODULE>(Query(address).AllocationBase);
    char path[MAX_PATH] = "\\?";
    if (module)
        ::GetModuleFileNameA(module, path, sizeof path);
    std::fprintf(out, "%s 0x%llx\n", std::strrchr(path, '\\') + 1,
                 static_cast<unsigned long long>(address - reinterpret_cast<ULONG_PTR>(module)));
}

/// scripts/run names a file, whose lines it turns into source positions.
void PrintBacktrace(CONTEXT context) {
    const char* path = std::getenv("QZ_BACKTRACE_FILE");
    std::FILE* file = path ? std::fopen(path, "w") : nullptr;
    std::FILE* out = file ? file : stderr;
    PrintFrame(out, InstructionOf(context));
    for (int frame = 1; frame < kMostFrames && StepToCaller(context); ++frame)
        PrintFrame(out, InstructionOf(context) - 1); // inside the call, not after it
    std::fflush(out);
}

const char* DescribeFault(DWORD code) {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION: return "access violation";
    case EXCEPTION_ILLEGAL_INSTRUCTION: return "trap (undefined behaviour or a failed check)";
    case EXCEPTION_INT_DIVIDE_BY_ZERO: return "division by zero";
    case EXCEPTION_INT_OVERFLOW: return "overflow in a division";
    case EXCEPTION_PRIV_INSTRUCTION: return "privileged instruction";
    case EXCEPTION_STACK_OVERFLOW: return "stack overflow";
    default: return nullptr;
    }
}

/// Functions such as IsBadReadPtr and GlobalLock probe memory and catch the fault themselves.
bool IsProbe(const CONTEXT& context) {
    const void* module = Query(InstructionOf(context)).AllocationBase;
    return module == ::GetModuleHandleA("kernel32") || module == ::GetModuleHandleA("kernelbase");
}

DWORD WINAPI Report(void* argument) {
    const auto* exception = static_cast<EXCEPTION_POINTERS*>(argument);
    const char* fault = DescribeFault(exception->ExceptionRecord->ExceptionCode);
    EndProcess(fault ? fault : "unhandled exception", *exception->ContextRecord);
}

/// The report is made on a fresh thread, since the faulting one may have no stack left.
[[noreturn]] void ReportException(EXCEPTION_POINTERS* exception) {
    // While a DLL is being initialised, no new thread gets to run.
    constexpr DWORD kPatience = 5000;
    ::WaitForSingleObject(::CreateThread(nullptr, 0, Report, exception, 0, nullptr), kPatience);
    Report(exception);
    std::_Exit(kCrashExitCode);
}

LONG WINAPI OnException(EXCEPTION_POINTERS* exception) {
    if (DescribeFault(exception->ExceptionRecord->ExceptionCode) &&
        !IsProbe(*exception->ContextRecord))
        ReportException(exception);
    return EXCEPTION_CONTINUE_SEARCH;
}

LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
    ReportException(exception);
}

void OnAbort(int) {
    CONTEXT context;
    ::RtlCaptureContext(&context);
    EndProcess("abort", context);
}

} // namespace

void InstallCrashHandler() {
    ::AddVectoredExceptionHandler(TRUE, OnException);
    ::SetUnhandledExceptionFilter(OnUnhandledException);
    std::signal(SIGABRT, OnAbort);
}

void SetActivity(const char* name) {
    ::lstrcpynA(activity, name, sizeof activity);
}

void SetLastWords(void (*function)()) {
    lastWords = function;
}

void EndProcess(const char* reason, const CONTEXT& context) {
    std::fflush(stdout);
    std::fprintf(stderr, "\n[  FAILED  ] %s: %s\n", activity, reason);
    if (lastWords)
        lastWords();
    std::fflush(stderr);
    PrintBacktrace(context);
    ::TerminateProcess(::GetCurrentProcess(), kCrashExitCode);
    std::_Exit(kCrashExitCode);
}

} // namespace qz::test
