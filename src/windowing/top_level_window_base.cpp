#include <qz/windowing/top_level_window.h>

#include <qz/core/app_base.h>
#include <qz/graphics/display.h>
#include <qz/windowing/popup_window.h>

#include "windowing/message_pump.h"
#include "windowing/program_end.h"

#include <unordered_set>

qzWindowList qzModelessWindows;

namespace {

bool IsOnlyWindow(const qzWindow* window) {
    return qzTopLevelWindows.GetCount() == 1 && qzTopLevelWindows.GetFirst()->GetData() == window;
}

std::unordered_set<const qzWindow*>& WindowsNotWaitedFor() {
    static std::unordered_set<const qzWindow*> windows;
    return windows;
}

} // namespace

void qz::LetProgramEndWithout(const qzTopLevelWindowBase& window) {
    WindowsNotWaitedFor().insert(&window);
}

QZ_EVENT_TABLE(qzTopLevelWindowBase, qzWindow,
               qzOn(qzEVT_CLOSE_WINDOW, &qzTopLevelWindowBase::OnCloseWindow),
               qzOn(qzEVT_SIZE, &qzTopLevelWindowBase::OnSize))

qzTopLevelWindowBase::~qzTopLevelWindowBase() {
    if (qzTheApp && qzTheApp->GetTopWindow() == this)
        qzTheApp->SetTopWindow(nullptr);

    // A modal dialog borrows a parent without becoming its child.
    for (qzWindow* window : qzTopLevelWindows)
        if (window->GetParent() == this && !GetChildren().Find(window))
            window->SetParent(nullptr);

    const bool wasLast = IsLastBeforeExit();
    // The user may take the program's one window down while its OnInit still runs, before the
    // program is to end with its last window: the main loop is then not to wait for another.
    if (IsOnlyWindow(this) && qzTheApp && !qzTheApp->GetExitOnFrameDelete())
        qz::lastWindowWentUnheeded = true;
    qzTopLevelWindows.DeleteObject(this);
    WindowsNotWaitedFor().erase(this);
    if (wasLast)
        qzTheApp->ExitMainLoop();
}

bool qzTopLevelWindowBase::IsLastBeforeExit() const {
    if (!qzTheApp || !qzTheApp->GetExitOnFrameDelete() || !qzTopLevelWindows.Find(this))
        return false;
    for (const qzWindow* window : qzTopLevelWindows)
        if (window != this && !WindowsNotWaitedFor().count(window))
            return false;
    return true;
}

bool qzTopLevelWindowBase::Destroy() {
    if (!qzPendingDelete.Find(this))
        qzPendingDelete.Append(this);
    return true;
}

qzSize qzTopLevelWindowBase::GetMaxSize() const {
    const qzRect workArea = qzGetClientDisplayRect();
    return {m_maxWidth == -1 ? workArea.width : m_maxWidth,
            m_maxHeight == -1 ? workArea.height : m_maxHeight};
}

void qzTopLevelWindowBase::SetIcon(const qzIcon& icon) {
    m_icons = qzIconBundle(icon);
}

void qzTopLevelWindowBase::SetIcons(const qzIconBundle& icons) {
    m_icons = icons;
}

bool qzTopLevelWindowBase::IsOneOfBars(const qzWindow*) const {
    return false;
}

bool qzTopLevelWindowBase::SendIconizeEvent(bool iconized) {
    qzIconizeEvent event(GetId(), iconized);
    return SendOwnEvent(event);
}

void qzTopLevelWindowBase::DoClientToScreen(int* x, int* y) const {
    const qzPoint origin = GetClientAreaOrigin();
    if (x)
        *x += origin.x;
    if (y)
        *y += origin.y;
    qzWindow::DoClientToScreen(x, y);
}

void qzTopLevelWindowBase::DoScreenToClient(int* x, int* y) const {
    qzWindow::DoScreenToClient(x, y);
    const qzPoint origin = GetClientAreaOrigin();
    if (x)
        *x -= origin.x;
    if (y)
        *y -= origin.y;
}

qzWindow* qzTopLevelWindowBase::FindOnlyChild() const {
    qzWindow* only = nullptr;
    for (qzWindow* child : GetChildren()) {
        if (child->IsTopLevel() || IsOneOfBars(child) || qzDynamicCast<qzPopupWindow>(child))
            continue;
        if (only)
            return nullptr;
        only = child;
    }
    return only;
}

void qzTopLevelWindowBase::OnSize(qzSizeEvent&) {
    if (GetAutoLayout())
        Layout();
    else if (qzWindow* child = FindOnlyChild())
        child->SetSize(qzRect(qzPoint(0, 0), GetClientSize()));
}

void qzTopLevelWindowBase::OnCloseWindow(qzCloseEvent&) {
    Destroy();
}
