// Bridge to the windowing layer: the window that receives a joystick's messages.

#include <qz/system/joystick.h>

#include <qz/win32.h>
#include <qz/windowing/window.h>

bool qzJoystick::SetCapture(qzWindow* window, int pollingFreq) {
    return window && ::joySetCapture(window->GetHandle(), m_deviceId, pollingFreq,
                                     pollingFreq == 0) == JOYERR_NOERROR;
}
