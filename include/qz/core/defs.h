/// \file
/// What every other header needs: the export mark, the sized integers and the Windows handle types.
#pragma once

#include <cstddef>
#include <cstdint>

#include <qz/core/win32_names.h>

#ifdef QZ_BUILDING_DLL
#define QZ_API __declspec(dllexport)
#else
#define QZ_API __declspec(dllimport)
#endif

/// Has the compiler check the arguments of a printf-style function. Positions count from 1 and
/// include `this`; `first` is 0 for a function that takes a `va_list`.
#define QZ_PRINTF(position, first) __attribute__((format(gnu_printf, position, first)))

using qzInt8 = std::int8_t;
using qzUint8 = std::uint8_t;
using qzInt16 = std::int16_t;
using qzUint16 = std::uint16_t;
using qzInt32 = std::int32_t;
using qzUint32 = std::uint32_t;
using qzInt64 = std::int64_t;
using qzUint64 = std::uint64_t;

// Integers that can hold a pointer: list and hash keys, item data, cookies.
#ifdef _WIN64
using qzIntPtr = long long;
using qzUIntPtr = unsigned long long;
#else
using qzIntPtr = long;
using qzUIntPtr = unsigned long;
#endif

using qzCoord = int;
using qzWindowID = int;

/// The result of a search that found nothing.
constexpr int qzNOT_FOUND = -1;

// These are the types that <windows.h> declares, so no cast is needed in either direction.
using QZHANDLE = void*;
using QZHGLOBAL = void*;
using QZHACCEL = struct HACCEL__*;
using QZHBITMAP = struct HBITMAP__*;
using QZHBRUSH = struct HBRUSH__*;
using QZHDC = struct HDC__*;
using QZHENHMETAFILE = struct HENHMETAFILE__*;
using QZHFONT = struct HFONT__*;
using QZHICON = struct HICON__*;
using QZHCURSOR = QZHICON;
using QZHIMAGELIST = struct _IMAGELIST*;
using QZHINSTANCE = struct HINSTANCE__*;
using QZHKEY = struct HKEY__*;
using QZHMENU = struct HMENU__*;
using QZHPALETTE = struct HPALETTE__*;
using QZHPEN = struct HPEN__*;
using QZHRGN = struct HRGN__*;
using QZHWND = struct HWND__*;

using QZMSG = struct tagMSG;
using QZDRAWITEMSTRUCT = struct tagDRAWITEMSTRUCT;
using QZMEASUREITEMSTRUCT = struct tagMEASUREITEMSTRUCT;

using QZWORD = unsigned short;
using QZUINT = unsigned int;
using QZDWORD = unsigned long;
using QZCOLORREF = QZDWORD;

using QZWPARAM = std::uintptr_t;
using QZLPARAM = qzIntPtr;
using QZLRESULT = qzIntPtr;
using QZWNDPROC = QZLRESULT(__stdcall*)(QZHWND, QZUINT, QZWPARAM, QZLPARAM);
