/// \file
/// The Windows API, without the macros that would rename members of this library.
/// Call the functions that lose their macro by their full names, such as DrawTextA.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <windows.h>

#include <qz/core/win32_names.h>
