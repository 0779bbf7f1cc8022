/// \file
/// Removes the macros of the Windows headers that have the name of one of the library's members.
/// There is no include guard: this has to act again after <windows.h> has been read.

#undef CreateDC
#undef CreateDialog
#undef CreateFont
#undef DrawText
#undef FindText
#undef FindWindow
#undef GetCharWidth
#undef GetClassInfo
#undef GetClassName
#undef GetCurrentTime
#undef GetFirstChild
#undef GetFirstSibling
#undef GetLastSibling
#undef GetMessage
#undef GetNextSibling
#undef GetObject
#undef GetPrevSibling
#undef GetWindowStyle
#undef IsLoggingEnabled
#undef IsMaximized
#undef LoadBitmap
#undef LoadIcon
#undef LoadLibrary
#undef StartDoc
#undef Yield
