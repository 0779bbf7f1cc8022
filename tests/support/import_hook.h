// Stand-ins for Windows functions, for what a test machine cannot do on demand: a full disk, a
// network share, a missing system library.
#pragma once

#include <qz/win32.h>

#include <cstring>

namespace qz::test {

/// Sends the calls that one loaded module makes to an imported function to a stand-in, for a scope.
/// Calls from other modules, the test program among them, still reach the real function.
class ImportHook {
public:
    template <typename Function>
    ImportHook(const char* module, const char* function, Function* standIn)
        : m_slot(FindSlot(module, function)),
          m_original(Exchange(reinterpret_cast<ULONG_PTR>(standIn))) {}
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;
    ~ImportHook() { Exchange(m_original); }

    /// False when the module does not import the function.
    bool IsInstalled() const { return m_slot != nullptr; }

private:
    static ULONG_PTR* FindSlot(const char* module, const char* function) {
        char* const base = reinterpret_cast<char*>(::GetModuleHandleA(module));
        if (!base)
            return nullptr;
        const auto* headers = reinterpret_cast<IMAGE_NT_HEADERS*>(
            base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
        const IMAGE_DATA_DIRECTORY* directories = headers->OptionalHeader.DataDirectory;
        const auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(
            base + directories[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress);

        // The linker lists no descriptors for delayed imports. But it puts the slots of all imports
        // into one table, and their names into another that runs parallel to it.
        const IMAGE_DATA_DIRECTORY& table = directories[IMAGE_DIRECTORY_ENTRY_IAT];
        auto* slots = reinterpret_cast<ULONG_PTR*>(base + table.VirtualAddress);
        const auto* names = reinterpret_cast<ULONG_PTR*>(
            base + (table.VirtualAddress - library->FirstThunk + library->OriginalFirstThunk));
        for (size_t i = 0; i < table.Size / sizeof *slots; ++i) {
            if (names[i] && !IMAGE_SNAP_BY_ORDINAL(names[i]) &&
                std::strcmp(base + names[i] + offsetof(IMAGE_IMPORT_BY_NAME, Name), function) == 0)
                return &slots[i];
        }
        return nullptr;
    }

    ULONG_PTR Exchange(ULONG_PTR address) {
        DWORD protection = 0;
        if (!m_slot || !::VirtualProtect(m_slot, sizeof *m_slot, PAGE_READWRITE, &protection))
            return 0;
        const ULONG_PTR old = *m_slot;
        *m_slot = address;
        ::VirtualProtect(m_slot, sizeof *m_slot, protection, &protection);
        return old;
    }

    ULONG_PTR* m_slot;
    ULONG_PTR m_original;
};

/// For a scope, the C run time can write only so many more bytes to files.
class FullDisk {
public:
    explicit FullDisk(DWORD room) { ms_room = room; }

private:
    static BOOL WINAPI Write(HANDLE file, LPCVOID bytes, DWORD count, LPDWORD written,
                             LPOVERLAPPED overlapped) {
        if (file != ::GetStdHandle(STD_OUTPUT_HANDLE) && file != ::GetStdHandle(STD_ERROR_HANDLE)) {
            if (ms_room == 0 && count > 0) {
                *written = 0;
                ::SetLastError(ERROR_DISK_FULL);
                return FALSE;
            }
            count = count < ms_room ? count : ms_room;
            ms_room -= count;
        }
        return ::WriteFile(file, bytes, count, written, overlapped);
    }

    static inline DWORD ms_room = 0;
    ImportHook m_hook{"msvcrt.dll", "WriteFile", Write};
};

} // namespace qz::test
