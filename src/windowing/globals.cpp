#include <qz/windowing/globals.h>

#include <qz/windowing/window.h>

qzWindowList qzTopLevelWindows;
qzList qzPendingDelete;

char* qzBuffer = nullptr;
int qzPageNumber = 0;

QZHICON qzSTD_FRAME_ICON = nullptr;
QZHICON qzSTD_MDICHILDFRAME_ICON = nullptr;
QZHICON qzSTD_MDIPARENTFRAME_ICON = nullptr;
QZHICON qzDEFAULT_FRAME_ICON = nullptr;
QZHICON qzDEFAULT_MDICHILDFRAME_ICON = nullptr;
QZHICON qzDEFAULT_MDIPARENTFRAME_ICON = nullptr;

QZHBRUSH qzDisableButtonBrush = nullptr;
