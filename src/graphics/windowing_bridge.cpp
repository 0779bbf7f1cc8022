/*
 * Passes questions from the drawing code on to Windows, the system settings and the window
 * classes, so that the drawing code can do without their headers.
 */
#include "graphics/windowing_bridge.h"

#include <qz/windowing/app.h>
#include <qz/windowing/system_options.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/window.h>

#include "graphics/gdi_support.h"

#include <commctrl.h>

namespace qz {

qzRect GetNativeClientRect(const qzWindow& window) {
    // Zeroed, so that a failed GetClientRect yields an empty rectangle.
    RECT client = {};
    ::GetClientRect(window.GetHWND(), &client);
    return FromRECT(client);
}

void NoteTransparentBackground(qzWindow& window, bool transparent) {
    // Windows without the qzUSER_COLOURS style are left as they are.
    if (window.GetWindowStyleFlag() & qzUSER_COLOURS)
        window.SetTransparentBackground(transparent);
}

bool IsMaskBltAllowed() {
    return qzSystemOptions::GetOptionInt("no-maskblt") == 0;
}

qzColour GetSystemColour(int index) {
    return qzSystemSettingsNative::GetColour(static_cast<qzSystemColour>(index));
}

qzFont GetDefaultGuiFont() {
    return qzSystemSettingsNative::GetFont(qzSYS_FONT_DEFAULT_GUI);
}

QZCOLORREF GetStandardFaceColour() {
    return qzLoadStandardColourMap()[qzSTD_COLOUR_FACE].from;
}

} // namespace qz
