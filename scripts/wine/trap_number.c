/* Preloaded into 32-bit Wine under qemu, which leaves the trap number of a signal context at -1.
   Wine would report every fault as an illegal instruction, so the number is derived from the
   signal. It is built without 32-bit C headers and declares the little that it needs. */

enum { SIGILL = 4, SIGTRAP = 5, SIGBUS = 7, SIGFPE = 8, SIGSEGV = 11 };
enum { SA_SIGINFO = 4, SI_KERNEL = 128, FPE_INTDIV = 1, SIG_IGN = 1 };
enum { INFO_CODE = 2, CONTEXT_TRAP_NUMBER = 17 };
enum { DIVIDE = 0, STEP = 1, BREAKPOINT = 3, OPCODE = 6, PROTECTION = 13, PAGE = 14, MATH = 16 };

typedef void (*Handler)(int signal, int* info, int* context);

struct Action {
    Handler handler;
    unsigned mask[32];
    int flags;
    void* restorer;
};

extern int __sigaction(int signal, const struct Action* action, struct Action* old);
extern int unsetenv(const char* name);

static Handler wineHandlers[SIGSEGV + 1];

/* Programs of the host that Wine starts are 64-bit and cannot load this library. */
__attribute__((constructor)) static void StopPreloading(void) {
    unsetenv("LD_PRELOAD");
}

static int TrapNumber(int signal, int code) {
    switch (signal) {
    case SIGSEGV: return code == SI_KERNEL ? PROTECTION : PAGE;
    case SIGILL: return OPCODE;
    case SIGFPE: return code == FPE_INTDIV ? DIVIDE : MATH;
    case SIGTRAP: return code == SI_KERNEL ? BREAKPOINT : STEP;
    default: return PAGE;
    }
}

__attribute__((force_align_arg_pointer)) static void OnFault(int signal, int* info, int* context) {
    if (context[CONTEXT_TRAP_NUMBER] == -1)
        context[CONTEXT_TRAP_NUMBER] = TrapNumber(signal, info[INFO_CODE]);
    wineHandlers[signal](signal, info, context);
}

int sigaction(int signal, const struct Action* action, struct Action* old) {
    const int isFault = signal == SIGILL || signal == SIGTRAP || signal == SIGBUS ||
                        signal == SIGFPE || signal == SIGSEGV;
    const Handler previous = isFault ? wineHandlers[signal] : 0;
    struct Action wrapped;
    if (isFault && action && (action->flags & SA_SIGINFO) && (unsigned)action->handler > SIG_IGN) {
        wrapped = *action;
        wineHandlers[signal] = wrapped.handler;
        wrapped.handler = OnFault;
        action = &wrapped;
    }
    const int result = __sigaction(signal, action, old);
    if (result == 0 && old && old->handler == OnFault)
        old->handler = previous;
    return result;
}
