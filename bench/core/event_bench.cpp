/*
 * Counts how many blocks the library allocates while it dispatches events, and while it queues
 * them for comparison. The count comes from swapping the library's import entry for malloc with a
 * counting function for the length of one piece of work. The entry and its page protection are put
 * back afterwards, so the two counts do not mix.
 */
#include <qz/core/event.h>
#include <qz/win32.h>

#include <cstdlib>
#include <cstring>

#include "support/bench.h"

namespace {

using Allocate = void* (*)(size_t);

/// The entry of the library's import table through which it calls malloc(), and so `new`.
Allocate* FindMallocImport() {
    // Gives the address at which the library is loaded, which the offsets in its headers are
    // relative to. It does not load the library, which must be in the process already.
    auto* const base = reinterpret_cast<char*>(::GetModuleHandleA("qz24core.dll"));
    const auto* const headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
        base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& table =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IAT];
    const FARPROC wanted = ::GetProcAddress(::GetModuleHandleA("msvcrt.dll"), "malloc");

    auto* const slots = reinterpret_cast<FARPROC*>(base + table.VirtualAddress);
    // The loader has filled the table with function addresses, so the entry is found by comparing
    // it with malloc's own address.
    for (size_t i = 0; i < table.Size / sizeof(FARPROC); ++i) {
        if (slots[i] == wanted)
            return reinterpret_cast<Allocate*>(&slots[i]);
    }
    // Without the entry a count would read 0 and look like a perfect result, so the run ends here.
    std::abort();
}

// Global because the counting lambda has to convert to a plain function pointer and so cannot
// capture anything.
int allocations = 0;

int CountLibraryAllocations(const qz::bench::Work& work) {
    Allocate* const slot = FindMallocImport();
    // The page of the import table may be read-only. The old protection is kept here to be
    // restored at the end.
    DWORD protection;
    ::VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &protection);
    const Allocate original = *slot;
    *slot = [](size_t size) {
        ++allocations;
        // Calls malloc through this module's own import, which is untouched, so the call does not
        // come back to the counter.
        return std::malloc(size);
    };
    allocations = 0;
    work();
    *slot = original;
    ::VirtualProtect(slot, sizeof(*slot), protection, &protection);
    return allocations;
}

class Receiver : public qzEvtHandler {
    QZ_HAS_EVENT_TABLE

    void OnClick(qzCommandEvent& event) { qz::bench::Keep(event); }
};

QZ_EVENT_TABLE(Receiver, qzEvtHandler, qzOn(qzEVT_COMMAND_BUTTON_CLICKED, &Receiver::OnClick))

} // namespace

QZ_BENCHMARK(Dispatch) {
    constexpr int kEvents = 1000;
    Receiver receiver;
    qzCommandEvent event(qzEVT_COMMAND_BUTTON_CLICKED, qzID_OK);
    const int direct = CountLibraryAllocations([&] {
        for (int i = 0; i < kEvents; ++i)
            receiver.ProcessEvent(event);
    });
    // Queueing does allocate, which shows that the count works.
    const int queued = CountLibraryAllocations([&] {
        for (int i = 0; i < kEvents; ++i)
            receiver.AddPendingEvent(event);
    });
    // The target of 0 leaves no room for a block in 1,000 dispatches.
    qz::bench::Report("Dispatch to a static table against queueing", 0, direct, queued, "blocks");
}
