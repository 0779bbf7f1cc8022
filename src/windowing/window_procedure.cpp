// The message switch of every window, and the messages about a window's life, state and focus.
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/windowing/app.h>
#include <qz/windowing/caret.h>

#include <shellapi.h>
#include <windowsx.h>

#include <qz/core/win32_names.h>

namespace {

/// Windows keeps the low four bits of a system command for itself.
constexpr WPARAM kSystemCommandMask = 0xFFF0;

// Serves both WPARAM and LPARAM: the caller names the pointer type, and the type of the parameter
// is deduced.
template <typename Pointer, typename Parameter>
Pointer As(Parameter parameter) {
    return reinterpret_cast<Pointer>(parameter);
}

/// Sets the result of a message. It counts only if the message is processed.
bool Answer(bool processed, LRESULT& result, LRESULT value) {
    result = value;
    return processed;
}

// SIZE_MAXSHOW and SIZE_MAXHIDE tell a popup window that some other window was restored or
// maximized. With minimizing left out too, SIZE_RESTORED and SIZE_MAXIMIZED remain.
bool ChangesOwnSize(WPARAM sizeType) {
    return sizeType != SIZE_MINIMIZED && sizeType != SIZE_MAXSHOW && sizeType != SIZE_MAXHIDE;
}

// A wanted size of -1 means no limit, and the value that Windows filled in stays. Returns whether
// the limit was replaced.
bool SetTrackLimit(LONG& limit, int wanted) {
    if (wanted != -1)
        limit = wanted;
    return wanted != -1;
}

/// The dialog manager finds its way to nested controls only through an unbroken line of these.
void MakeControlParents(const qzWindow* window) {
    // The walk ends before the top-level window, which is not marked itself. It does not stop at
    // an ancestor that already has the style, since one further out may lack it.
    for (; window && !window->IsTopLevel(); window = window->GetParent()) {
        const LONG exStyle = ::GetWindowLongA(window->GetHWND(), GWL_EXSTYLE);
        if (!(exStyle & WS_EX_CONTROLPARENT))
            ::SetWindowLongA(window->GetHWND(), GWL_EXSTYLE, exStyle | WS_EX_CONTROLPARENT);
    }
}

bool SendSessionEvent(qzCloseEvent& event, LPARAM logOff) {
    event.SetEventObject(qzTheApp);
    // On 64-bit Windows the parameter may arrive sign-extended as 0xFFFFFFFF80000000. Cut to a
    // DWORD, it is 0x80000000 again and equals ENDSESSION_LOGOFF.
    event.SetLoggingOff(static_cast<DWORD>(logOff) == ENDSESSION_LOGOFF);
    return qzTheApp && qzTheApp->ProcessEvent(event);
}

bool HandleActivateApp(bool active) {
    if (qzTheApp)
        qzTheApp->SetActive(active, qzWindow::FindFocus());
    return false;
}

qzString GetDroppedFile(HDROP drop, UINT index) {
    // Without a buffer, the call returns the length less the terminating zero: 8 characters need a
    // buffer of 9. A failed call returns 0, and the one zeroed byte then makes an empty string.
    std::vector<char> name(::DragQueryFileA(drop, index, nullptr, 0) + 1);
    ::DragQueryFileA(drop, index, name.data(), static_cast<UINT>(name.size()));
    return name.data();
}

} // namespace

QZLRESULT qzWindow::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    // A handler may delete the window while the message is routed. Default processing reads
    // members, so it is reached only if the message was left unprocessed and the object still
    // lives.
    const qz::WindowWatch self(this);
    QZLRESULT result = 0;
    if (RouteMessage(message, wParam, lParam, result) || !self)
        return result;
    return MSWDefWindowProc(message, wParam, lParam);
}

QZLRESULT qzWindow::MSWDefWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    // The native window gets its own WM_DESTROY when its parent goes.
    if (message == WM_DESTROY && qz::IsRetiring(*this))
        return 0;
    // A subclassed native control goes on with the procedure it had before. CallWindowProc() is
    // needed for that, as the stored value may be a handle and not a plain function address.
    return m_oldWndProc ? ::CallWindowProcA(m_oldWndProc, m_hWnd, message, wParam, lParam)
                        : ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Returns true if `result` is the answer to the message, and false if MSWWindowProc() is to go on
// with default processing.
bool qzWindow::RouteMessage(QZUINT message, QZWPARAM wParam, QZLPARAM lParam, QZLRESULT& result) {
    // These macros keep the sign, which matters on a monitor to the left of or above the primary
    // one: the word 0xFFF6 is -10 and not 65526.
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    const WORD low = LOWORD(wParam);
    const WORD high = HIWORD(wParam);
    const int id = static_cast<int>(wParam);

    switch (message) {
    case WM_CREATE: {
        bool mayCreate = true;
        const bool processed = HandleCreate(As<CREATESTRUCTA*>(lParam), &mayCreate);
        // Windows gives up creating the window if the answer is -1.
        return Answer(processed, result, mayCreate ? 0 : -1);
    }
    // The handler's result is dropped so that the native procedure can clean up as well. The
    // object may be gone after the call, so nothing here touches it again.
    case WM_DESTROY: HandleDestroy(); return false;
    // Default processing would destroy the native window behind the back of its object.
    case WM_CLOSE: return Answer(true, result, TRUE);
    case WM_INITDIALOG: return HandleInitDialog(As<HWND>(wParam));
    case WM_QUERYENDSESSION: {
        bool mayEnd = true;
        const bool processed = HandleQueryEndSession(lParam, &mayEnd);
        return Answer(processed, result, mayEnd);
    }
    case WM_ENDSESSION: return HandleEndSession(wParam != 0, lParam);

    case WM_MOVE: return HandleMove(x, y);
    // A size type that is filtered out sends no event and goes straight to default processing.
    case WM_SIZE: return ChangesOwnSize(wParam) && HandleSize(LOWORD(lParam), HIWORD(lParam), low);
    case WM_GETMINMAXINFO: return HandleGetMinMaxInfo(As<MINMAXINFO*>(lParam));
    case WM_SHOWWINDOW: return HandleShow(wParam != 0, static_cast<int>(lParam));
    case WM_SYSCOMMAND: return HandleSysCommand(wParam, lParam);
    case WM_ACTIVATE: return HandleActivate(low, high != 0, As<HWND>(lParam));
    case WM_ACTIVATEAPP: return HandleActivateApp(wParam != 0);
    case WM_SETFOCUS: return HandleSetFocus(As<HWND>(wParam));
    case WM_KILLFOCUS: return HandleKillFocus(As<HWND>(wParam));

    case WM_PAINT: return HandlePaint();
    // TRUE tells Windows that the background is done. Otherwise the default procedure erases it
    // with the brush of the window class.
    case WM_ERASEBKGND: return Answer(HandleEraseBkgnd(As<HDC>(wParam)), result, TRUE);
    case WM_SYSCOLORCHANGE: return HandleSysColorChange();
    case WM_DISPLAYCHANGE: return HandleDisplayChange();
    case WM_QUERYNEWPALETTE: return HandleQueryNewPalette();
    case WM_PALETTECHANGED: return HandlePaletteChanged(As<HWND>(wParam));

    case WM_COMMAND: return HandleCommand(low, high, As<HWND>(lParam));
    // The handler writes the result itself, since its meaning differs from one notification to the
    // next.
    case WM_NOTIFY: return HandleNotify(id, lParam, &result);
    case WM_HSCROLL: return MSWOnScroll(qzHORIZONTAL, low, high, As<HWND>(lParam));
    case WM_VSCROLL: return MSWOnScroll(qzVERTICAL, low, high, As<HWND>(lParam));
    case WM_DRAWITEM: return Answer(MSWOnDrawItem(id, As<DRAWITEMSTRUCT*>(lParam)), result, TRUE);
    case WM_MEASUREITEM:
        return Answer(MSWOnMeasureItem(id, As<MEASUREITEMSTRUCT*>(lParam)), result, TRUE);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HBRUSH brush = nullptr;
        // The control type passed is CTLCOLOR_BTN for all seven messages, so a handler has to tell
        // them apart by `message`. The brush it supplies becomes the result.
        const bool processed = HandleCtlColor(&brush, As<HDC>(wParam), As<HWND>(lParam),
                                              CTLCOLOR_BTN, message, wParam, lParam);
        return Answer(processed, result, reinterpret_cast<LRESULT>(brush));
    }

    case WM_GETDLGCODE: return HandleGetDlgCode(result);
    case WM_NEXTDLGCTL:
        // For a window of the system's dialog class MoveDialogFocus() returns false, and default
        // processing answers.
        return HasFlag(qzTAB_TRAVERSAL) && qz::MoveDialogFocus(m_hWnd, wParam, lParam);
    case WM_KEYDOWN: return HandleKeyDownMessage(wParam, lParam);
    // The keys of the system have to keep working, whatever a handler says.
    case WM_SYSKEYDOWN: HandleKeyDownMessage(wParam, lParam); return false;
    case WM_KEYUP:
    case WM_SYSKEYUP: return HandleKeyUpMessage(wParam, lParam);
    case WM_CHAR:
    case WM_SYSCHAR: return HandleCharMessage(wParam, lParam);

    case WM_SETCURSOR:
        // TRUE keeps Windows from setting another cursor over the one just chosen.
        return Answer(HandleSetCursor(As<HWND>(wParam), LOWORD(lParam), HIWORD(lParam)), result,
                      TRUE);
    case WM_MOUSEMOVE: return HandleMouseMove(x, y, low);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: return HandleButtonMessage(message, x, y, low);
    case WM_MOUSEWHEEL: return HandleMouseWheel(wParam, lParam);
    case WM_CAPTURECHANGED: return HandleCaptureChanged(As<HWND>(lParam));
    case MM_JOY1MOVE:
    case MM_JOY2MOVE:
    case MM_JOY1ZMOVE:
    case MM_JOY2ZMOVE:
    case MM_JOY1BUTTONDOWN:
    case MM_JOY2BUTTONDOWN:
    case MM_JOY1BUTTONUP:
    // Joystick positions run from 0 to 65535, so they are read unsigned. Taken from `x`, a
    // position of 40000 would become -25536.
    case MM_JOY2BUTTONUP: return HandleJoystickEvent(message, LOWORD(lParam), HIWORD(lParam), low);

    // A menu asked for from the keyboard comes with -1 for both coordinates, which the signed
    // reading preserves.
    case WM_CONTEXTMENU: return HandleContextMenu(x, y);
    case WM_HELP: return HandleHelp(*As<const HELPINFO*>(lParam));
    case WM_DROPFILES: return HandleDropFiles(As<HDROP>(wParam));
    default: return false;
    }
}

bool qzWindow::HandleCreate(CREATESTRUCTA* creation, bool* mayCreate) {
    // If this window is a control parent, the containers around it must be too, or the line to it
    // would be broken.
    if (creation->dwExStyle & WS_EX_CONTROLPARENT)
        MakeControlParents(m_parent);
    qzWindowCreateEvent event(this);
    SendOwnEvent(event);
    *mayCreate = true;
    return true;
}

bool qzWindow::HandleDestroy() {
    qzWindowDestroyEvent event(this);
    event.SetId(GetId());
    // The handler may delete the window, and then there is no drop target left to take away. The
    // qualified call below runs this class's own version even if a derived class has another.
    const qz::WindowWatch self(this);
    SendOwnEvent(event);
    if (self)
        qzWindow::SetDropTarget(nullptr);
    return true;
}

bool qzWindow::HandleInitDialog(QZHWND) {
    qzInitDialogEvent event(GetId());
    return SendOwnEvent(event);
}

bool qzWindow::HandleQueryEndSession(QZLPARAM logOff, bool* mayEnd) {
    qzCloseEvent event(qzEVT_QUERY_END_SESSION, qzID_ANY);
    // With no handler, `mayEnd` is left alone and the message goes to default processing, which
    // lets the session end.
    if (!SendSessionEvent(event, logOff))
        return false;
    *mayEnd = !event.GetVeto();
    return true;
}

bool qzWindow::HandleEndSession(bool endSession, QZLPARAM logOff) {
    // Every top-level window gets the message, but the application is to hear of it once.
    if (!endSession || !qzTheApp || qzTheApp->GetTopWindow() != this)
        return false;
    qzCloseEvent event(qzEVT_END_SESSION, qzID_ANY);
    // The question was settled with WM_QUERYENDSESSION, so there is nothing left to veto.
    event.SetCanVeto(false);
    return SendSessionEvent(event, logOff);
}

bool qzWindow::HandleMove(int x, int y) {
    qzMoveEvent event(qzPoint(x, y), GetId());
    return SendOwnEvent(event);
}

bool qzWindow::HandleSize(int, int, QZUINT) {
    // Windows passes the size of the client area. The event carries what GetSize() returns
    // instead, so the parameters go unused.
    qzSizeEvent event(GetSize(), GetId());
    return SendOwnEvent(event);
}

bool qzWindow::HandleGetMinMaxInfo(MINMAXINFO* info) {
    bool limited = SetTrackLimit(info->ptMinTrackSize.x, GetMinWidth());
    // The `|=` evaluates each call, where `||` would stop at the first limit found. With a minimum
    // width of 200 and the rest -1, only ptMinTrackSize.x changes and the result is true.
    limited |= SetTrackLimit(info->ptMinTrackSize.y, GetMinHeight());
    limited |= SetTrackLimit(info->ptMaxTrackSize.x, GetMaxWidth());
    limited |= SetTrackLimit(info->ptMaxTrackSize.y, GetMaxHeight());
    return limited;
}

bool qzWindow::HandleShow(bool show, int) {
    qzShowEvent event(GetId(), show);
    return SendOwnEvent(event);
}

bool qzWindow::HandleSysCommand(QZWPARAM command, QZLPARAM) {
    // A command may arrive with its low bits in use: 0xF032 masked with 0xFFF0 gives 0xF030, which
    // is SC_MAXIMIZE.
    switch (command & kSystemCommandMask) {
    case SC_MINIMIZE: return HandleMinimize();
    case SC_MAXIMIZE: return HandleMaximize();
    default: return false;
    }
}

bool qzWindow::HandleMinimize() {
    qzIconizeEvent event(GetId());
    // Default processing is what minimizes the window, so a handler that processes this event
    // prevents it. The same goes for maximizing.
    return SendOwnEvent(event);
}

bool qzWindow::HandleMaximize() {
    qzMaximizeEvent event(GetId());
    return SendOwnEvent(event);
}

bool qzWindow::HandleActivate(int state, bool, QZHWND) {
    // WA_CLICKACTIVE means activation by the mouse and counts like WA_ACTIVE; WA_INACTIVE gives
    // false.
    qzActivateEvent event(qzEVT_ACTIVATE, state == WA_ACTIVE || state == WA_CLICKACTIVE, GetId());
    return SendOwnEvent(event);
}

bool qzWindow::HandleSetFocus(QZHWND previous) {
    const qz::WindowWatch self(this);
    qzChildFocusEvent childFocus(this);
    SendOwnEvent(childFocus);
    if (!self)
        return true;

    // Windows has one caret per message queue, so a window's own caret has to follow the focus. It
    // is told before the focus event goes out.
    if (m_caret)
        m_caret->OnSetFocus();
    return !MSWSendsOwnFocusEvents() && SendFocusEvent(qzEVT_SET_FOCUS, previous);
}

bool qzWindow::HandleKillFocus(QZHWND next) {
    if (m_caret)
        m_caret->OnKillFocus();
    // A window in the course of its deletion sends no event, but its caret is still told.
    return !MSWSendsOwnFocusEvents() && !IsBeingDeleted() && SendFocusEvent(qzEVT_KILL_FOCUS, next);
}

bool qzWindow::SendFocusEvent(qzEventType type, QZHWND other) {
    qzFocusEvent event(type, GetId());
    // Null if no window object belongs to the handle, for instance when the focus moves to or from
    // another program.
    event.SetWindow(qzFindWinFromHandle(other));
    return SendOwnEvent(event);
}

// False lets HandleSetFocus() and HandleKillFocus() send the events. A true answer silences both,
// but not the caret or the child focus event.
bool qzWindow::MSWSendsOwnFocusEvents() const {
    return false;
}

bool qzWindow::HandleContextMenu(int x, int y) {
    qzContextMenuEvent event(qzEVT_CONTEXT_MENU, GetId(), qzPoint(x, y));
    return GetEventHandler()->ProcessEvent(event);
}

bool qzWindow::HandleHelp(const HELPINFO& request) {
    if (request.iContextType == HELPINFO_MENUITEM) {
        qzHelpEvent event(qzEVT_HELP, request.iCtrlId);
        return SendOwnEvent(event);
    }
    if (request.iContextType != HELPINFO_WINDOW)
        return false;
    // The text field of a spin control hands the request to its native parent.
    qzWindow* owner = qz::FindOwnerOfPart(static_cast<HWND>(request.hItemHandle));
    // The comparison with `this` keeps a window that owns the part from calling itself without
    // end.
    if (owner && owner != this)
        return owner->HandleHelp(request);

    // Where there is no help on this window, there may be some on a window around it.
    const qz::WindowWatch self(this);
    // Each step asks one window, under its own id, starting with this one. The watches end the
    // walk with true as soon as a handler deletes this window or the one being asked.
    for (qz::WindowWatch subject(this); subject; subject.Reset(subject->GetParent())) {
        qzHelpEvent event(qzEVT_HELP, subject->GetId(),
                          qzPoint(request.MousePos.x, request.MousePos.y));
        if (SendOwnEvent(event) || !self || !subject)
            return true;
    }
    return false;
}

bool qzWindow::HandleDropFiles(HDROP drop) {
    constexpr UINT kAskForCount = 0xFFFFFFFF;
    const UINT count = ::DragQueryFileA(drop, kAskForCount, nullptr, 0);
    auto* files = new qzString[count];
    for (UINT index = 0; index < count; ++index)
        files[index] = GetDroppedFile(drop, index);
    // The drop point and the file names have to be read before DragFinish(), which frees the
    // memory behind the handle.
    POINT point = {};
    ::DragQueryPoint(drop, &point);
    ::DragFinish(drop);

    qzDropFilesEvent event(qzEVT_DROP_FILES, static_cast<int>(count), files);
    event.SetPosition(qzPoint(point.x, point.y));
    return SendOwnEvent(event);
}

void qzWindow::UnpackCommand(QZWPARAM wParam, QZLPARAM lParam, QZWORD* id, QZHWND* control,
                             QZWORD* code) {
    *id = LOWORD(wParam);
    *code = HIWORD(wParam);
    *control = As<HWND>(lParam);
}

void qzWindow::UnpackActivate(QZWPARAM wParam, QZLPARAM lParam, QZWORD* state, QZWORD* minimized,
                              QZHWND* other) {
    // WM_ACTIVATE is packed like WM_COMMAND: the state takes the place of the id, and the
    // minimized flag that of the code. The outputs are therefore passed in a different order.
    UnpackCommand(wParam, lParam, state, other, minimized);
}

void qzWindow::UnpackScroll(QZWPARAM wParam, QZLPARAM lParam, QZWORD* code, QZWORD* position,
                            QZHWND* control) {
    // The position is one word wide, so a larger one is cut off: 70000 arrives as 4464.
    UnpackCommand(wParam, lParam, code, control, position);
}

// The type is CTLCOLOR_BTN whatever the message was, just as RouteMessage() passes it.
void qzWindow::UnpackCtlColor(QZWPARAM wParam, QZLPARAM lParam, QZWORD* ctlColor, QZHDC* hdc,
                              QZHWND* control) {
    *ctlColor = CTLCOLOR_BTN;
    *hdc = As<HDC>(wParam);
    *control = As<HWND>(lParam);
}

// The low word is a command id, or the item's index where the item opens a submenu; MF_POPUP among
// the flags tells which.
void qzWindow::UnpackMenuSelect(QZWPARAM wParam, QZLPARAM lParam, QZWORD* item, QZWORD* flags,
                                QZHMENU* menu) {
    *item = LOWORD(wParam);
    *flags = HIWORD(wParam);
    *menu = As<HMENU>(lParam);
}
