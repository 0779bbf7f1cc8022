/// \file
/// The objects that all windows share. They belong to the main thread.
#pragma once

#include <qz/core/list.h>
#include <qz/windowing/default_names.h>

class qzWindow;

using qzWindowList = qzTypedList<qzWindow>;

/// Every top-level window, the oldest first. The windows add and remove themselves.
extern QZ_API qzWindowList qzTopLevelWindows;
/// Objects to be deleted at the next idle time. List an object once, and take it off the list if
/// it is deleted in another way.
extern QZ_API qzList qzPendingDelete;

constexpr int qzBUFFER_SIZE = 1500;
/// A scratch buffer of qzBUFFER_SIZE characters, there while the library is initialised.
extern QZ_API char* qzBuffer;
/// For the application's use.
extern QZ_API int qzPageNumber;

// The icons of frames that have none of their own: the STD one if it is set, or else the DEFAULT
// one. An application may set them; the library destroys them when it cleans up.
extern QZ_API QZHICON qzSTD_FRAME_ICON;
extern QZ_API QZHICON qzSTD_MDICHILDFRAME_ICON;
extern QZ_API QZHICON qzSTD_MDIPARENTFRAME_ICON;
extern QZ_API QZHICON qzDEFAULT_FRAME_ICON;
extern QZ_API QZHICON qzDEFAULT_MDICHILDFRAME_ICON;
extern QZ_API QZHICON qzDEFAULT_MDIPARENTFRAME_ICON;

/// The pattern that greys out disabled buttons. Null if the program lacks the library's resources.
extern QZ_API QZHBRUSH qzDisableButtonBrush;
