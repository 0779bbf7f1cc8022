#pragma once

#include <qz/core/event.h>

class qzAppBase;
class qzCmdLineParser;
class qzIcon;
class qzLog;
class qzMessageOutput;
class qzWindow;

/// The application object, or null while there is none. qzGetApp() gives it as a qzApp.
extern QZ_API qzAppBase* qzTheApp;

/// What a program was compiled for. The defaults are those of these headers.
struct qzBuildOptions {
    int majorVersion = 2;
    int minorVersion = 4;
    bool debug = false;
};

/// A screen resolution and colour depth.
class qzDisplayModeInfo {
public:
    qzDisplayModeInfo() = default;
    qzDisplayModeInfo(unsigned width, unsigned height, unsigned depth)
        : m_width(width), m_height(height), m_depth(depth), m_ok(true) {}

    unsigned GetWidth() const { return m_width; }
    unsigned GetHeight() const { return m_height; }
    unsigned GetDepth() const { return m_depth; }
    bool IsOk() const { return m_ok; }

private:
    unsigned m_width = 0;
    unsigned m_height = 0;
    unsigned m_depth = 0;
    bool m_ok = false;
};

using qzAppInitializerFunction = qzAppBase* (*)();

/// The half of the application object that knows nothing of Windows. Programs derive from qzApp.
class QZ_API qzAppBase : public qzEvtHandler {
public:
    /// Stores the object in qzTheApp.
    qzAppBase();

    /// Creates the program's windows; false ends it. The base parses the command line.
    virtual bool OnInit();
    virtual bool OnInitGui() { return true; }
    virtual int OnRun();
    /// Gives the program's exit code. The base deletes the global configuration and message output.
    virtual int OnExit();
    virtual void OnFatalException() {}

    virtual int MainLoop() = 0;
    virtual void ExitMainLoop() = 0;
    virtual bool Initialized() = 0;
    /// Whether a message is waiting.
    virtual bool Pending() = 0;
    /// Waits for one message and handles it.
    virtual void Dispatch() = 0;
    /// Handles the waiting messages and queued events. False when called from within itself.
    virtual bool Yield(bool onlyIfNeeded = false) = 0;
    /// One round of idle processing. True if somebody wants another.
    virtual bool ProcessIdle() = 0;

    virtual bool IsActive() const { return m_isActive; }
    /// The window given to SetTopWindow(), or else the oldest top-level window.
    virtual qzWindow* GetTopWindow() const;
    void SetTopWindow(qzWindow* window) { m_topWindow = window; }

    /// Describes the command line. The base knows the switches "help" and "verbose".
    virtual void OnInitCmdLine(qzCmdLineParser& parser);
    // OnInit() calls one of these three and returns its result.
    virtual bool OnCmdLineParsed(qzCmdLineParser& parser);
    virtual bool OnCmdLineHelp(qzCmdLineParser& parser);
    virtual bool OnCmdLineError(qzCmdLineParser& parser);

    virtual qzLog* CreateLogTarget();
    virtual qzMessageOutput* CreateMessageOutput();
    /// The program's own icon for a qzICON_ flag. The base has none.
    virtual qzIcon GetStdIcon(int which) const;

    virtual qzDisplayModeInfo GetDisplayMode() const { return {}; }
    virtual bool SetDisplayMode(const qzDisplayModeInfo&) { return true; }
    virtual void SetPrintMode(int) {}

    /// Sends qzEVT_ACTIVATE_APP if the state changes.
    virtual void SetActive(bool active, qzWindow* lastFocus = nullptr);

    /// Sees every event before each handler does. Return 1 for handled, 0 to suppress the event,
    /// or -1 to let it take its course.
    virtual int FilterEvent(qzEvent&) { return -1; }
    /// Processes the events that every handler had queued when the call began; those queued
    /// meanwhile wait for the next call.
    virtual void ProcessPendingEvents();

    /// The class name while no application name is set.
    qzString GetAppName() const { return m_appName.IsEmpty() ? m_className : m_appName; }
    void SetAppName(const qzString& name) { m_appName = name; }
    const qzString& GetClassName() const { return m_className; }
    void SetClassName(const qzString& name) { m_className = name; }
    const qzString& GetVendorName() const { return m_vendorName; }
    void SetVendorName(const qzString& name) { m_vendorName = name; }

    /// Whether the main loop ends with the last top-level window. Unless the program has chosen,
    /// this is false until OnRun() and true from then on.
    bool GetExitOnFrameDelete() const { return m_exitOnFrameDelete == ExitChoice::Yes; }
    void SetExitOnFrameDelete(bool exit) {
        m_exitOnFrameDelete = exit ? ExitChoice::Yes : ExitChoice::No;
    }
    bool GetUseBestVisual() const { return m_useBestVisual; }
    void SetUseBestVisual(bool use) { m_useBestVisual = use; }
    /// Whether qzDebugMsg() writes anything.
    bool GetWantDebugOutput() const { return m_wantDebugOutput; }
    void SetWantDebugOutput(bool want) { m_wantDebugOutput = want; }

    /// A mismatch with the library's own options is a fatal error.
    static bool CheckBuildOptions(const qzBuildOptions& options);

    /// Creates the application object for qzEntry(). QZ_APPLICATION sets it.
    static qzAppInitializerFunction m_appInitFn;

    int argc = 0;
    char** argv = nullptr; ///< Owned by the application object; ends with a null entry.

private:
    enum class ExitChoice { Later = -1, No, Yes };

    bool m_wantDebugOutput = false;
    qzString m_vendorName;
    qzString m_appName;
    qzString m_className;
    qzWindow* m_topWindow = nullptr;
    ExitChoice m_exitOnFrameDelete = ExitChoice::Later;
    bool m_useBestVisual = false;
    bool m_isActive = true;
};
