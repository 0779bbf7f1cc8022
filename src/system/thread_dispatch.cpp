// The bridge from a wait for a thread up to the application's message loop.
#include <qz/windowing/app.h>

#include "system/thread_support.h"

bool qz::DispatchThroughApplication() {
    qzApp* const app = qzGetApp();
    if (!app)
        return false;

    // The caller has seen another message, but a quit may have overtaken it.
    if (!app->DoMessage())
        ::PostQuitMessage(0);
    return true;
}
