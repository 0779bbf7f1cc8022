#include <qz/windowing/top_level_window.h>

#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/core/translate.h>
#include <qz/graphics/display.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>

#include "windowing/window_classes.h"
#include "windowing/window_private.h"

#include <algorithm>

namespace {

constexpr char kHiddenParentClass[] = "qzTLWHiddenParent";
constexpr int kDefaultDialogExtent = 100;

HWND hiddenParent = nullptr;
bool hiddenParentClassRegistered = false;

/// A window that is never shown. Windows gives no task-bar button to the windows that it owns.
HWND HiddenParentWindowHandle() {
    if (!hiddenParentClassRegistered) {
        WNDCLASSA description = {};
        description.lpfnWndProc = ::DefWindowProcA;
        description.hInstance = qzhInstance;
        description.lpszClassName = kHiddenParentClass;
        hiddenParentClassRegistered = ::RegisterClassA(&description);
    }
    if (!hiddenParent)
        hiddenParent = ::CreateWindowExA(0, kHiddenParentClass, "", 0, 0, 0, 0, 0, nullptr, nullptr,
                                         qzhInstance, nullptr);
    return hiddenParent;
}

/// The template of a dialog without controls, menu, class or title.
struct alignas(DWORD) EmptyDialogTemplate {
    // In dialog units, until PlaceDialog() gives the window its place.
    static constexpr short kPlaceholderLeft = 34;
    static constexpr short kPlaceholderTop = 22;
    static constexpr short kPlaceholderWidth = 144;
    static constexpr short kPlaceholderHeight = 75;

    explicit EmptyDialogTemplate(DWORD style)
        : header{style,
                 0,
                 0,
                 kPlaceholderLeft,
                 kPlaceholderTop,
                 kPlaceholderWidth,
                 kPlaceholderHeight} {}

    DLGTEMPLATE header;
    WORD menu = 0;
    WORD windowClass = 0;
    WORD title = 0;
};

struct StyleMapping {
    long style;
    DWORD native;
};

constexpr StyleMapping kPlainMappings[] = {
    {qzFRAME_TOOL_WINDOW, WS_POPUP},
    {qzCAPTION | qzTINY_CAPTION_VERTICAL | qzTINY_CAPTION_HORIZONTAL, WS_CAPTION},
    {qzMINIMIZE_BOX, WS_MINIMIZEBOX},
    {qzMAXIMIZE_BOX, WS_MAXIMIZEBOX},
    {qzSYSTEM_MENU, WS_SYSMENU},
    {qzSTART_MINIMIZED, WS_MINIMIZE},
    {qzSTART_MAXIMIZED, WS_MAXIMIZE},
};

DWORD MapBorder(long style, DWORD* exStyle) {
    if (style & qzRESIZE_BORDER)
        return WS_THICKFRAME;
    if (exStyle && (style & (qzRAISED_BORDER | qzDOUBLE_BORDER))) {
        *exStyle |= WS_EX_DLGMODALFRAME;
        return 0;
    }
    return (style & qzNO_BORDER) ? WS_POPUP : WS_BORDER;
}

qzWindow* GetApplicationTopWindow() {
    return qzTheApp ? qzTheApp->GetTopWindow() : nullptr;
}

} // namespace

class qzTLWHiddenParentModule : public qzModule {
    QZ_CLASS(qzTLWHiddenParentModule)

public:
    bool OnInit() override {
        Forget();
        return true;
    }

    void OnExit() override {
        if (hiddenParent)
            ::DestroyWindow(hiddenParent);
        if (hiddenParentClassRegistered)
            ::UnregisterClassA(kHiddenParentClass, qzhInstance);
        Forget();
    }

private:
    static void Forget() {
        hiddenParent = nullptr;
        hiddenParentClassRegistered = false;
    }
};

QZ_DYNAMIC_CLASS(qzTLWHiddenParentModule, qzModule)

bool qzTopLevelWindowMSW::Create(qzWindow* parent, qzWindowID id, const qzString& title,
                                 const qzPoint& pos, const qzSize& size, long style,
                                 const qzString& name) {
    Init();
    m_windowStyle = style;
    SetName(name);
    m_windowId = id == qzID_ANY ? NewControlId() : id;

    qzTopLevelWindows.Append(this);
    if (parent)
        parent->AddChild(this);

    if (!(GetExtraStyle() & qzEX_DIALOG))
        return CreateFrame(title, pos, size);

    const DWORD frame = HasFlag(qzCAPTION | qzRESIZE_BORDER) ? DS_MODALFRAME : 0;
    const EmptyDialogTemplate dialogTemplate(MSWGetStyle(style) | WS_POPUP | frame);
    return CreateDialog(&dialogTemplate, title, pos, size);
}

bool qzTopLevelWindowMSW::CreateFrame(const qzString& title, const qzPoint& pos,
                                      const qzSize& size) {
    DWORD exStyle = 0;
    const DWORD style = MSWGetStyle(GetWindowStyleFlag(), &exStyle);
    return MSWCreate(qz::kWindowClass.redrawing, title.c_str(), pos, size, style, exStyle);
}

bool qzTopLevelWindowMSW::CreateDialog(const void* dialogTemplate, const qzString& title,
                                       const qzPoint& pos, const qzSize& size) {
    m_hWnd =
        ::CreateDialogIndirectParamA(qzhInstance, static_cast<const DLGTEMPLATE*>(dialogTemplate),
                                     FindDialogOwner(), qz::DialogTemplateProc, 0);
    if (!m_hWnd) {
        qzLogSysError("%s", qzTranslate("Can't create dialog using memory template"));
        return false;
    }

    ApplyDialogExStyle();
    PlaceDialog(pos, size);
    if (!title.IsEmpty())
        ::SetWindowTextA(m_hWnd, title.c_str());
    SubclassWin(m_hWnd);
    return true;
}

QZHWND qzTopLevelWindowMSW::FindDialogOwner() const {
    if (GetParent())
        return GetParent()->GetHWND();
    if (HasFlag(qzDIALOG_NO_PARENT))
        return nullptr;

    const qzWindow* top = GetApplicationTopWindow();
    const bool suitable = top && top->IsShown() && !(top->GetExtraStyle() & qzEX_TRANSIENT);
    return suitable ? top->GetHWND() : nullptr;
}

void qzTopLevelWindowMSW::ApplyDialogExStyle() {
    DWORD exStyle = 0;
    MSWGetStyle(GetWindowStyleFlag(), &exStyle);
    if (exStyle == 0)
        return;

    ::SetWindowLongA(m_hWnd, GWL_EXSTYLE, exStyle);
    const bool topmost = exStyle & WS_EX_TOPMOST;
    ::SetWindowPos(m_hWnd, topmost ? HWND_TOPMOST : nullptr, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | (topmost ? 0 : SWP_NOZORDER));

    // Having lost its modal frame, a dialog with context help would show the system's icon.
    const auto* mainFrame = qzDynamicCast<qzFrame>(GetApplicationTopWindow());
    if ((exStyle & WS_EX_CONTEXTHELP) && mainFrame && mainFrame->GetIcon().Ok())
        GiveIconToWindows(mainFrame->GetIcon(), true);
}

void qzTopLevelWindowMSW::PlaceDialog(const qzPoint& pos, const qzSize& size) {
    int x, y, width, height;
    MSWGetCreateWindowCoords(pos, size, x, y, width, height);

    // Only CreateWindowEx() understands CW_USEDEFAULT.
    if (width == CW_USEDEFAULT)
        width = height = kDefaultDialogExtent;
    if (x == CW_USEDEFAULT) {
        const qzSize screen = qzGetDisplaySize();
        // A dialog bigger than the display keeps its caption on it, where it can be moved.
        x = std::max(0, (screen.width - width) / 2);
        y = std::max(0, (screen.height - height) / 2);
    }
    ::MoveWindow(m_hWnd, x, y, width, height, FALSE);
}

QZDWORD qzTopLevelWindowMSW::MSWGetStyle(long style, QZDWORD* exStyle) const {
    DWORD native = qzWindow::MSWGetStyle((style & ~qzBORDER_MASK) | qzNO_BORDER, exStyle);
    native &= ~(WS_CHILD | WS_VISIBLE);

    native |= MapBorder(style, exStyle);
    if (!(style & qzCAPTION))
        native |= WS_POPUP;
    for (const StyleMapping& mapping : kPlainMappings)
        if (style & mapping.style)
            native |= mapping.native;

    if (exStyle)
        *exStyle |= GetTopLevelExStyle(style);
    return native;
}

QZDWORD qzTopLevelWindowMSW::GetTopLevelExStyle(long style) const {
    DWORD exStyle = 0;
    if (!(GetExtraStyle() & qzEX_DIALOG)) {
        if (style & qzFRAME_TOOL_WINDOW)
            exStyle |= WS_EX_TOOLWINDOW;
        else if (GetParent() && !(style & qzFRAME_NO_TASKBAR))
            exStyle |= WS_EX_APPWINDOW;
    }
    if (style & qzSTAY_ON_TOP)
        exStyle |= WS_EX_TOPMOST;
    if (GetExtraStyle() & qzEX_CONTEXT_HELP)
        exStyle |= WS_EX_CONTEXTHELP;
    return exStyle;
}

QZHWND qzTopLevelWindowMSW::MSWGetParent() const {
    if (HasFlag(qzFRAME_FLOAT_ON_PARENT) && GetParent() && GetParent()->GetHWND())
        return GetParent()->GetHWND();
    return HasFlag(qzFRAME_NO_TASKBAR) ? HiddenParentWindowHandle() : nullptr;
}
