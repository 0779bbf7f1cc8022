// How the library and the application start and stop.
#include <qz/windowing/app.h>

#include <qz/core/command_line.h>
#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/core/pending_events.h>
#include <qz/core/translate.h>
#include <qz/graphics/gdi_image.h>
#include <qz/graphics/stock.h>
#include <qz/streams/file_name.h>
#include <qz/win32.h>
#include <qz/windowing/window.h>

#include <commctrl.h>
#include <ole2.h>
#include <shlwapi.h>

#include <cstdlib>

#include "core/handles.h"
#include "core/system_library.h"
#include "windowing/controls_version.h"
#include "windowing/message_pump.h"
#include "windowing/window_classes.h"

QZHINSTANCE qzhInstance = nullptr;

namespace {

bool oleInitialized = false;

template <typename T>
void DeleteAndClear(T*& pointer) {
    delete std::exchange(pointer, nullptr);
}

void StartGraphics() {
    qzTheColourDatabase = new qzColourDatabase(qzKEY_STRING);
    qzTheColourDatabase->Initialize();
    qzInitializeStockLists();
    qzInitializeStockObjects();
    qzGDIImage::InitStandardHandlers();
}

void StopGraphics() {
    qzDeleteStockObjects();
    qzDeleteStockLists();
    DeleteAndClear(qzTheColourDatabase);
    qzGDIImage::CleanUpHandlers();
}

HBRUSH CreateDisabledButtonBrush() {
    const qz::UniqueBitmap pattern(::LoadBitmapA(qzhInstance, "qzDISABLE_BUTTON_BITMAP"));
    return pattern ? ::CreatePatternBrush(pattern) : nullptr;
}

void DestroySharedHandles() {
    for (HICON* icon :
         {&qzSTD_FRAME_ICON, &qzSTD_MDICHILDFRAME_ICON, &qzSTD_MDIPARENTFRAME_ICON,
          &qzDEFAULT_FRAME_ICON, &qzDEFAULT_MDICHILDFRAME_ICON, &qzDEFAULT_MDIPARENTFRAME_ICON}) {
        if (*icon)
            ::DestroyIcon(std::exchange(*icon, nullptr));
    }
    if (qzDisableButtonBrush)
        ::DeleteObject(std::exchange(qzDisableButtonBrush, nullptr));
}

HBRUSH SystemColourBrush(INT_PTR colour) {
    return reinterpret_cast<HBRUSH>(colour + 1);
}

void RegisterBothVariants(const qz::WindowClassName& name, HBRUSH background) {
    WNDCLASSA description{};
    description.lpfnWndProc = qzWndProc;
    description.hInstance = qzhInstance;
    description.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    description.hbrBackground = background;
    for (const bool redrawing : {true, false}) {
        description.style = CS_DBLCLKS | (redrawing ? CS_HREDRAW | CS_VREDRAW : 0);
        description.lpszClassName = name.Choose(redrawing);
        ::RegisterClassA(&description);
    }
}

int ProbeComCtl32Version() {
    const HMODULE module = ::GetModuleHandleA("COMCTL32");
    if (!module)
        return 0;

    DLLGETVERSIONPROC getVersion = nullptr;
    DLLVERSIONINFO version{};
    version.cbSize = sizeof(version);
    if (qz::FindExport(module, "DllGetVersion", getVersion) && SUCCEEDED(getVersion(&version)) &&
        version.dwMajorVersion != 0)
        return static_cast<int>(version.dwMajorVersion * 100 + version.dwMinorVersion);

    if (!::GetProcAddress(module, "InitCommonControlsEx"))
        return qz::kControls400;
    return ::GetProcAddress(module, "InitializeFlatSB") ? qz::kControls471 : qz::kControls470;
}

bool IsFrameOrDialog(const qzWindow& window) {
    return window.IsKindOf(qzClassInfo::FindClass("qzFrame")) ||
           window.IsKindOf(qzClassInfo::FindClass("qzDialog"));
}

void CloseTopWindow() {
    qzWindow* const top = qzTheApp->GetTopWindow();
    if (!top)
        return;
    if (IsFrameOrDialog(*top)) {
        top->Close(true);
        qzApp::DeletePendingObjects();
    } else {
        delete top;
        qzTheApp->SetTopWindow(nullptr);
    }
}

} // namespace

int qzEntry(void* instance, void*, char* commandLine, int showCommand, bool enterLoop) {
    qzhInstance = static_cast<HINSTANCE>(instance);
    if (!qzEntryStart(0, nullptr))
        return 0;

    if (!qzTheApp && qzAppBase::m_appInitFn)
        qzAppBase::m_appInitFn();
    qzApp* const app = qzGetApp();
    if (!app)
        return 0;

    if (commandLine)
        app->ConvertToStandardCommandArgs(commandLine);
    app->SetShowCommand(showCommand);

    if (qzEntryInitGui() && app->OnInit()) {
        if (!enterLoop)
            return 1;
        // A loop of the program's own may have taken the quit message, on which the main loop is
        // to end all the same.
        if (const std::optional<int> quit = std::exchange(qz::quitBeforeMainLoop, std::nullopt))
            ::PostQuitMessage(*quit);
        app->OnRun();
    }

    CloseTopWindow();
    const int exitCode = app->OnExit();
    qzEntryCleanup();
    return exitCode;
}

int qzEntryStart(int, char**) {
    return qzApp::Initialize();
}

int qzEntryInitGui() {
    return qzTheApp && qzTheApp->OnInitGui();
}

void qzEntryCleanup() {
    qzApp::CleanUp();
}

QZHINSTANCE qzGetInstance() {
    return qzhInstance;
}

void qzSetInstance(QZHINSTANCE instance) {
    qzhInstance = instance;
}

void qzExit() {
    qzLogError("%s", qzTranslate("Fatal error: exiting"));
    qzApp::CleanUp();
    std::exit(0);
}

bool qzHandleFatalExceptions(bool) {
    return false;
}

bool qzApp::Initialize() {
    qzBuffer = new char[qzBUFFER_SIZE];
    qzClassInfo::InitializeClasses();
    qzPendingEventHandlersLock = new qzCriticalSection;
    StartGraphics();

    ::InitCommonControls();
    oleInitialized = SUCCEEDED(::OleInitialize(nullptr));
    if (!oleInitialized)
        qzLogError("%s", qzTranslate("Cannot initialize OLE"));

    RegisterWindowClasses();
    qzDisableButtonBrush = CreateDisabledButtonBrush();
    qzSetCharHook(true);

    qzModule::RegisterModules();
    return qzModule::InitializeModules();
}

void qzApp::CleanUp() {
    // The application's own target may need windows, which are about to stop working.
    qzLog::DontCreateOnDemand();
    delete qzLog::SetActiveTarget(new qzLogStderr);

    DeletePendingObjects();
    qzModule::CleanUpModules();
    StopGraphics();
    delete[] std::exchange(qzBuffer, nullptr);

    qzSetCharHook(false);
    DestroySharedHandles();
    if (std::exchange(oleInitialized, false))
        ::OleUninitialize();
    UnregisterWindowClasses();

    DeleteAndClear(qzPendingEventHandlers);
    DeleteAndClear(qzPendingEventHandlersLock);
    qzClassInfo::CleanUpClasses();

    delete qzTheApp;
    qzTheApp = nullptr;
    delete qzLog::SetActiveTarget(nullptr);
}

bool qzApp::RegisterWindowClasses() {
    RegisterBothVariants(qz::kWindowClass, SystemColourBrush(COLOR_APPWORKSPACE));
    RegisterBothVariants(qz::kMDIFrameClass, nullptr);
    RegisterBothVariants(qz::kMDIChildFrameClass, SystemColourBrush(COLOR_WINDOW));
    return true;
}

bool qzApp::UnregisterWindowClasses() {
    bool all = true;
    for (const auto& name : {qz::kMDIFrameClass, qz::kMDIChildFrameClass, qz::kWindowClass}) {
        for (const char* variant : {name.redrawing, name.plain})
            all = ::UnregisterClassA(variant, qzhInstance) && all;
    }
    return all;
}

int qzApp::GetComCtl32Version() {
    static const int version = ProbeComCtl32Version();
    return version;
}

qzApp::~qzApp() {
    FreeArguments();
}

void qzApp::ConvertToStandardCommandArgs(const char* commandLine) {
    const qzArrayString arguments = qzCmdLineParser::ConvertStringToArgs(commandLine);
    FreeArguments();
    argc = static_cast<int>(arguments.GetCount()) + 1;
    argv = new char*[argc + 1]();

    argv[0] = new char[MAX_PATH]();
    ::GetModuleFileNameA(qzhInstance, argv[0], MAX_PATH - 1);
    for (int i = 1; i < argc; ++i)
        argv[i] = copystring(arguments[i - 1].c_str());

    if (GetAppName().IsEmpty()) {
        qzString name;
        qzFileName::SplitPath(argv[0], nullptr, &name, nullptr);
        SetAppName(name);
    }
}

void qzApp::FreeArguments() {
    for (int i = 0; i < argc; ++i)
        delete[] argv[i];
    delete[] std::exchange(argv, nullptr);
    argc = 0;
}
