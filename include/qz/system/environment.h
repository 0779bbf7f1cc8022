/// \file
/// The environment of the process and the user's home directory.
#pragma once

#include <qz/core/string.h>

/// False, with `value` untouched, when the variable is not set. `value` may be null.
QZ_API bool qzGetEnv(const qzString& name, qzString* value);

/// Changes the variable for Windows and for the C run time alike. A null value removes it.
QZ_API bool qzSetEnv(const qzString& name, const char* value);

/// Expands $NAME, $(NAME), ${NAME} and %NAME%. After '$' a name is letters, digits and '_'; between
/// two '%' it is whatever lies between them without a blank or '=', as in %ProgramFiles(x86)%. A
/// variable that is not set stays as written, and a backslash before '$' or '%' makes that sign
/// literal.
QZ_API qzString qzExpandEnvVars(const qzString& text);

/// Fills `dir` from HOME, else HOMEDRIVE and HOMEPATH, else USERPROFILE, else with the directory
/// of the program, and returns its characters.
QZ_API const char* qzGetHomeDir(qzString* dir);
QZ_API qzString qzGetHomeDir();

/// The home directory of the current user, whichever user is named. Valid until the next call.
QZ_API const char* qzGetUserHome(const qzString& user = qzString());
