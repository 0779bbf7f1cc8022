/// \file
/// The application object, its main loop, and the entry through which a program starts it.
#pragma once

#include <qz/core/app_base.h>
#include <qz/windowing/globals.h>

class qzCloseEvent;

class QZ_API qzApp : public qzAppBase {
    QZ_CLASS(qzApp)
    QZ_HAS_EVENT_TABLE

public:
    qzApp() = default;
    ~qzApp() override;

    /// Runs until the quit message and returns its exit code.
    int MainLoop() override;
    void ExitMainLoop() override;
    /// Whether there is a top window.
    bool Initialized() override;
    bool Pending() override;
    void Dispatch() override;
    /// Sends no idle events and deletes no pending objects.
    bool Yield(bool onlyIfNeeded = false) override;
    bool ProcessIdle() override;

    void SetPrintMode(int mode) override { m_printMode = mode; }
    virtual int GetPrintMode() const { return m_printMode; }

    /// Pre-processes a message and, unless that consumes it, translates and dispatches it.
    virtual void DoMessage(QZMSG* message);
    /// Waits for a message and handles it, or saves it for later while a worker thread holds the
    /// GUI lock. False for the quit message, which, taken by a loop of the program's own in
    /// OnInit(), still ends the main loop that follows.
    virtual bool DoMessage();
    /// Tooltips, accelerators and dialog navigation. True if the message is consumed.
    virtual bool ProcessMessage(QZMSG* message);

    /// Processes queued events, deletes pending objects, flushes the log and lets windows idle.
    void OnIdle(qzIdleEvent& event);
    void OnEndSession(qzCloseEvent& event);
    void OnQueryEndSession(qzCloseEvent& event);

    /// Sends an idle event to every window. True if one of them wants more.
    bool SendIdleEvents();
    /// The same for one window and its descendants.
    bool SendIdleEvents(qzWindow* window);
    /// Deletes the objects of qzPendingDelete, and those that are added meanwhile.
    static void DeletePendingObjects();

    /// Builds `argc` and `argv` from the module's path and a command line without program name.
    void ConvertToStandardCommandArgs(const char* commandLine);

    /// Whether controls get a three-dimensional border unless they ask for another.
    bool GetAuto3D() const { return m_auto3D; }
    void SetAuto3D(bool automatic) { m_auto3D = automatic; }
    /// The SW_ value that the program was started with, for its first window.
    int GetShowCommand() const { return m_showCommand; }
    void SetShowCommand(int command) { m_showCommand = command; }

    /// Starts the library. qzEntry() does this, and CleanUp() at its end.
    static bool Initialize();
    /// Stops the library and deletes the application object.
    static void CleanUp();
    static bool RegisterWindowClasses();
    static bool UnregisterWindowClasses();

    /// The version of the common controls as major * 100 + minor, or 0 if they are not loaded.
    static int GetComCtl32Version();
    /// The time of the message that the main loop fetched last.
    static long GetCurrentMessageTime();

private:
    void FreeArguments();

    int m_printMode = 1;
    bool m_auto3D = true;
    int m_showCommand = 0;
    bool m_keepGoing = false;
};

/// qzTheApp with the operations that only qzApp has; null while there is no such object.
QZ_API qzApp* qzGetApp();

/// Runs a program: starts the library, creates the application object, calls OnInit(), runs the
/// main loop, cleans up and returns the result of OnExit(); 0 if it could not start. With
/// `enterLoop` false it returns 1 after a successful OnInit(), and the host runs its own loop and
/// calls qzEntryCleanup() in the end.
QZ_API int qzEntry(void* instance, void* previousInstance, char* commandLine, int showCommand,
                   bool enterLoop = true);

// The steps of qzEntry(), for hosts that take them one by one. Nonzero means success.
QZ_API int qzEntryStart(int argc, char** argv);
QZ_API int qzEntryInitGui();
QZ_API void qzEntryCleanup();

/// The program's module, which carries the library's resources and owns its window classes.
extern QZ_API QZHINSTANCE qzhInstance;
extern "C" QZ_API QZHINSTANCE qzGetInstance();
QZ_API void qzSetInstance(QZHINSTANCE instance);

/// Logs a fatal error, cleans up and ends the process with exit code 0.
[[noreturn]] QZ_API void qzExit();
/// This build cannot catch fatal exceptions, so the result is always false.
QZ_API bool qzHandleFatalExceptions(bool handle = true);

/// Makes `Class` the program's application class and defines WinMain().
#define QZ_APPLICATION(Class)                                                                      \
    extern "C" int __stdcall WinMain(QZHINSTANCE instance, QZHINSTANCE previous,                   \
                                     char* commandLine, int showCommand) {                         \
        qzAppBase::CheckBuildOptions(qzBuildOptions());                                            \
        qzAppBase::m_appInitFn = []() -> qzAppBase* { return new Class; };                         \
        return qzEntry(instance, previous, commandLine, showCommand);                              \
    }
