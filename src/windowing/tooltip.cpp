#include <qz/windowing/tooltip.h>

#include "core/handles.h"
#include "windowing/control_bridge.h"
#include "windowing/controls_version.h"
#include "windowing/window_private.h"

#include <qz/windowing/window.h>

#include <commctrl.h>
#include <windowsx.h>

#include <unordered_map>

QZ_ABSTRACT_CLASS(qzToolTip, qzObject)

QZHWND qzToolTip::ms_hwndTT = nullptr;

namespace {

// Settings made before the shared window exists, such as a user's choice read at start-up, wait
// for it.
bool activated = true;
long initialDelay = -1; ///< none given

/// The tooltip of each native window that is a tool, for the width at which its lines break.
std::unordered_map<HWND, const qzToolTip*> tipOfTool;

LRESULT SendToShared(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND shared = qzToolTip::GetToolTipCtrl();
    return shared ? ::SendMessageA(shared, message, wParam, lParam) : 0;
}

LRESULT SendAboutTool(UINT message, HWND tool, const char* text = nullptr) {
    TOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V1_SIZE; // every version of the common controls accepts this one
    info.uFlags = TTF_IDISHWND;
    info.hwnd = tool;
    info.uId = reinterpret_cast<UINT_PTR>(tool);
    info.lpszText = const_cast<char*>(text);
    return SendToShared(message, 0, reinterpret_cast<LPARAM>(&info));
}

/// Line feeds break lines only in a tooltip window that has a maximum width.
int MeasureForSharedWindow(const qzString& line) {
    const auto font = reinterpret_cast<HGDIOBJ>(SendToShared(WM_GETFONT, 0, 0));
    const qz::UniqueDC dc(::CreateCompatibleDC(nullptr));
    const qz::ScopedSelect selected(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent = {};
    ::GetTextExtentPointA(dc, line.c_str(), static_cast<int>(line.length()), &extent);
    return extent.cx;
}

/// The tool at a point of the client area of `window`, or `window` itself. Windows leads the mouse
/// past a disabled window, or one that lets it through, to the window beneath, of which it is a
/// child.
HWND FindToolAt(HWND window, POINT at) {
    HWND deepest = window;
    for (HWND child;
         (child = ::ChildWindowFromPointEx(deepest, at, CWP_SKIPINVISIBLE)) && child != deepest;
         deepest = child)
        ::MapWindowPoints(deepest, child, &at, 1);
    for (HWND hwnd = deepest; hwnd && hwnd != window; hwnd = ::GetParent(hwnd))
        if (tipOfTool.count(hwnd))
            return hwnd;
    return window;
}

WNDPROC nativeProcedure = nullptr;

/// The native window asks which window is under the pointer before it shows a tip.
LRESULT CALLBACK SharedWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TTM_WINDOWFROMPOINT && lParam) {
        const POINT screen = *reinterpret_cast<const POINT*>(lParam);
        const HWND beneath = ::WindowFromPoint(screen);
        POINT at = screen;
        ::ScreenToClient(beneath, &at);
        return reinterpret_cast<LRESULT>(beneath ? FindToolAt(beneath, at) : nullptr);
    }
    return ::CallWindowProcA(nativeProcedure, hwnd, message, wParam, lParam);
}

/// Sub-controls are native children of the control or, like a radio box's buttons, of its parent.
HWND FindSubcontrol(const qzWindow& control, int id) {
    const HWND inner = ::GetDlgItem(control.GetHWND(), id);
    if (inner || !control.GetParent())
        return inner;
    return ::GetDlgItem(control.GetParent()->GetHWND(), id);
}

} // namespace

qzToolTip::qzToolTip(const qzString& tip) : m_text(tip) {}

qzToolTip::~qzToolTip() {
    Remove();
}

void qzToolTip::SetTip(const qzString& tip) {
    m_text = tip;
    m_wrapWidth = -1;
    for (const HWND tool : m_tools)
        SendAboutTool(TTM_UPDATETIPTEXTA, tool, m_text.c_str());
    // Its lines are broken as those of a tip that the tools got when they were added.
    if (!m_tools.IsEmpty())
        FoldLines();
}

void qzToolTip::SetWindow(qzWindow* window) {
    Remove();
    m_window = window;
    if (!window)
        return;

    Add(window->GetHWND());
    if (const qzArrayLong* ids = qz::GetSubcontrolIds(window))
        for (const long id : *ids)
            Add(FindSubcontrol(*window, id));
    for (const HWND part : qz::FindNativeParts(*window))
        Add(part);
    for (const qz::WindowWatch& part : qz::FindPartWindows(*window)) {
        Add(part->GetHWND());
        for (const HWND native : qz::FindNativeParts(*part.Get()))
            Add(native);
    }
}

void qzToolTip::Add(QZHWND hwnd) {
    if (AddTool(hwnd))
        FoldLines();
}

bool qzToolTip::AddTool(QZHWND hwnd) {
    if (!hwnd || m_tools.Index(hwnd) != qzNOT_FOUND)
        return false;
    if (!SendAboutTool(TTM_ADDTOOLA, hwnd, m_text.c_str()))
        return false;
    m_tools.Add(hwnd);
    tipOfTool[hwnd] = this;
    return true;
}

void qzToolTip::FoldLines() {
    if (m_text.Find('\n') == qzNOT_FOUND)
        return;
    if (qz::HasControls(qz::kControls470)) {
        m_wrapWidth = MeasureForSharedWindow(m_text.BeforeFirst('\n'));
        SendToShared(TTM_SETMAXTIPWIDTH, 0, m_wrapWidth);
    }
    m_text.Replace("\n", " ");
}

void qzToolTip::Remove() {
    for (const HWND tool : m_tools) {
        SendAboutTool(TTM_DELTOOLA, tool);
        const auto known = tipOfTool.find(tool);
        if (known != tipOfTool.end() && known->second == this)
            tipOfTool.erase(known);
    }
    m_tools.Clear();
}

void qzToolTip::Enable(bool flag) {
    activated = flag;
    if (ms_hwndTT)
        SendToShared(TTM_ACTIVATE, flag, 0);
}

void qzToolTip::SetDelay(long milliseconds) {
    initialDelay = milliseconds;
    if (ms_hwndTT)
        SendToShared(TTM_SETDELAYTIME, TTDT_INITIAL, milliseconds);
}

void qzToolTip::RelayEvent(QZMSG* msg) {
    MSG relayed = *msg;
    if (msg->message == WM_MOUSEMOVE) {
        POINT at = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
        relayed.hwnd = FindToolAt(msg->hwnd, at);
        ::MapWindowPoints(msg->hwnd, relayed.hwnd, &at, 1);
        relayed.lParam = MAKELPARAM(at.x, at.y);
    }
    // The width set by the last tip of several lines is not to break the lines of this one.
    const auto known = tipOfTool.find(relayed.hwnd);
    if (known != tipOfTool.end() &&
        SendToShared(TTM_GETMAXTIPWIDTH, 0, 0) != known->second->m_wrapWidth)
        SendToShared(TTM_SETMAXTIPWIDTH, 0, known->second->m_wrapWidth);
    SendToShared(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

QZHWND qzToolTip::GetToolTipCtrl() {
    if (ms_hwndTT)
        return ms_hwndTT;

    // A tip is plain text: without TTS_NOPREFIX "Save & close" would show without its ampersand.
    ms_hwndTT = ::CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP | TTS_NOPREFIX,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                  nullptr, nullptr, qzGetInstance(), nullptr);
    if (!ms_hwndTT)
        return nullptr;
    ::SetWindowPos(ms_hwndTT, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
    nativeProcedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(ms_hwndTT, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SharedWindowProc)));
    if (!activated)
        ::SendMessageA(ms_hwndTT, TTM_ACTIVATE, FALSE, 0);
    if (initialDelay >= 0)
        ::SendMessageA(ms_hwndTT, TTM_SETDELAYTIME, TTDT_INITIAL, initialDelay);
    return ms_hwndTT;
}
