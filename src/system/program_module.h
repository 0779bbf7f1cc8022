// The module that carries the resources and owns the window classes.
#pragma once

#include <qz/core/defs.h>

#include <string_view>

namespace qz {

QZHINSTANCE GetProgramInstance();

/// The bytes stay valid while the module is loaded. Their address is null for a missing resource.
std::string_view FindProgramResource(const char* name, const char* type);

} // namespace qz
