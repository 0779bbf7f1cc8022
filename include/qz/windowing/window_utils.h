/// \file
/// Services around windows: the busy cursor, disabling, yielding, searches and plain messages.
/// All are for the main thread.
#pragma once

#include <qz/core/geometry.h>
#include <qz/core/string.h>
#include <qz/graphics/stock.h>

#include <vector>

class qzCursor;
class qzFrame;
class qzWindow;

// Keeping the user waiting

/// Busy periods nest; the cursor of the outermost one is shown until it ends.
QZ_API void qzBeginBusyCursor(const qzCursor* cursor = qzHOURGLASS_CURSOR);
QZ_API void qzEndBusyCursor();
QZ_API bool qzIsBusy();
/// Meaningful while qzIsBusy().
QZ_API QZHCURSOR qzGetCurrentBusyCursor();

/// A busy period that lasts for a scope.
class qzBusyCursor {
public:
    explicit qzBusyCursor(const qzCursor* cursor = qzHOURGLASS_CURSOR) {
        qzBeginBusyCursor(cursor);
    }
    qzBusyCursor(const qzBusyCursor&) = delete;
    qzBusyCursor& operator=(const qzBusyCursor&) = delete;
    ~qzBusyCursor() { qzEndBusyCursor(); }
};

QZ_API void qzEnableTopLevelWindows(bool enable = true);

/// Disables every top-level window but `skip` for a scope. At its end all top-level windows are
/// enabled, `skip` and new ones too, except those that it found disabled.
class QZ_API qzWindowDisabler {
public:
    explicit qzWindowDisabler(qzWindow* skip = nullptr);
    qzWindowDisabler(const qzWindowDisabler&) = delete;
    qzWindowDisabler& operator=(const qzWindowDisabler&) = delete;
    ~qzWindowDisabler();

private:
    std::vector<const qzWindow*> m_alreadyDisabled;
};

/// Processes the waiting messages and pending events. False, having done nothing, inside another
/// yield or without an application object.
QZ_API bool qzYield();
QZ_API bool qzYieldIfNeeded();
/// Yields with every top-level window but `window` disabled.
QZ_API bool qzSafeYield(qzWindow* window = nullptr, bool onlyIfNeeded = false);
/// Dispatches the messages that wait for this window and its children. False for null.
QZ_API bool qzCheckForInterrupt(qzWindow* window);
/// Dispatches messages until the time is up. A call inside another returns at once.
QZ_API void qzSleep(int seconds);
/// Has no effect: Windows holds no requests back.
QZ_API void qzFlushEvents();

// Menu labels

/// The label without its mnemonic marks and its accelerator.
QZ_API qzString qzStripMenuCodes(const qzString& label);
/// Strips into `out`, which must be large enough, and returns it. With a null `out` the result is
/// a new text to be released with delete[].
QZ_API char* qzStripMenuCodes(const char* in, char* out);

// Finding windows

/// These two search `parent` and all below it, or every window.
QZ_API qzWindow* qzFindWindowByLabel(const qzString& label, qzWindow* parent = nullptr);
QZ_API qzWindow* qzFindWindowByName(const qzString& name, qzWindow* parent = nullptr);
/// qzNOT_FOUND when there is no such item or no menu bar.
QZ_API int qzFindMenuItemId(qzFrame* frame, const qzString& menu, const qzString& item);
/// The innermost shown window at a point of the screen, going by the library's own records:
/// top-level windows are tried from the newest to the oldest, whatever their stacking order.
QZ_API qzWindow* qzGenericFindWindowAtPoint(const qzPoint& point);

// Native windows

/// In screen coordinates.
QZ_API void qzGetMousePosition(int* x, int* y);
QZ_API qzString qzGetWindowText(QZHWND window);
QZ_API qzString qzGetWindowClass(QZHWND window);
QZ_API int qzGetWindowId(QZHWND window);

// Messages and resources

/// Writes to the debugger, if the application asks for debug output.
QZ_API void qzDebugMsg(const char* format, ...) QZ_PRINTF(1, 2);
/// Shows the message and asks whether to continue; the answer No ends the program.
QZ_API void qzError(const qzString& message, const qzString& title = "Error");
/// Shows the message and ends the process without any clean-up.
QZ_API void qzFatalError(const qzString& message, const qzString& title = "Fatal Error");

/// The text of one of the program's resources, to be released with delete[]; null if it is missing.
QZ_API char* qzLoadUserResource(const qzString& name, const qzString& type = "TEXT");
