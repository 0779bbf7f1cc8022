// What the library does as the process and its threads come and go.
#include <qz/win32.h>

#include "core/string_blocks.h"

// `reserved` is not null when the process ends, and null when FreeLibrary() unloads the library.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    switch (reason) {
    case DLL_PROCESS_ATTACH: qz::OpenStringBlocks(); break;
    case DLL_THREAD_DETACH: qz::ReleaseThreadStringBlocks(); break;
    case DLL_PROCESS_DETACH: qz::CloseStringBlocks(reserved != nullptr); break;
    default: break;
    }
    return TRUE;
}
