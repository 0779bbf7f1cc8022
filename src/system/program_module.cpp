// Bridge to the windowing layer, which is told the module when the program starts.

#include "system/program_module.h"

#include <qz/win32.h>
#include <qz/windowing/app.h>

namespace qz {

QZHINSTANCE GetProgramInstance() {
    return qzGetInstance();
}

std::string_view FindProgramResource(const char* name, const char* type) {
    const HMODULE module = GetProgramInstance();
    const HRSRC resource = ::FindResourceA(module, name, type);
    const HGLOBAL loaded = resource ? ::LoadResource(module, resource) : nullptr;
    if (!loaded)
        return {};
    return {static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(module, resource)};
}

} // namespace qz
