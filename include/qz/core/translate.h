/// \file
/// The call through which every text shown to the user passes.
#pragma once

#include <qz/core/defs.h>

/// The translation of `text` in the current qzLocale, valid as long as that locale lives; `text`
/// itself when there is no locale or no translation.
QZ_API const char* qzTranslate(const char* text) __attribute__((format_arg(1)));
