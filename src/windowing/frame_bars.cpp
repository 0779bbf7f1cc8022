// The status bar and the tool bar of a frame, which are classes of the layers above.
#include <qz/windowing/frame.h>

#include <qz/controls/status_bar.h>
#include <qz/controls/tool_bar.h>
#include <qz/generic/status_bar_generic.h>

#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <algorithm>
#include <utility>

namespace {

/// How much lower a flat tool bar is made.
constexpr int kFlatToolBarSaving = 3;

bool IsShowing(const qzWindow* bar) {
    return bar && bar->IsShown();
}

int ClientHeightOf(const qzWindow* bar) {
    return IsShowing(bar) ? bar->GetClientSize().height : 0;
}

} // namespace

bool qzFrame::m_useNativeStatusBar = true;

void qzFrameBase::DeleteAllBars() {
    delete std::exchange(m_menuBar, nullptr);
    delete std::exchange(m_statusBar, nullptr);
    delete std::exchange(m_toolBar, nullptr);
}

bool qzFrameBase::IsOneOfBars(const qzWindow* window) const {
    return window && (window == GetMenuBar() || window == GetStatusBar() || window == GetToolBar());
}

void qzFrameBase::RemoveChild(qzWindowBase* child) {
    if (child == m_statusBar) {
        // The covered field went with its bar; a later bar owes it nothing.
        m_helpCover.reset();
        m_statusBar = nullptr;
    }
    if (child == m_toolBar)
        m_toolBar = nullptr;
    qzTopLevelWindow::RemoveChild(child);
}

qzPoint qzFrameBase::GetClientAreaOrigin() const {
    qzPoint origin = qzTopLevelWindow::GetClientAreaOrigin();
    const qzToolBar* bar = GetToolBar();
    if (!IsShowing(bar))
        return origin;

    if (bar->HasFlag(qzTOOLBAR_VERTICAL))
        origin.x += bar->GetSize().width;
    else
        origin.y += bar->GetSize().height;
    return origin;
}

qzStatusBarBase* qzFrameBase::CreateStatusBar(int fields, long style, qzWindowID id,
                                              const qzString& name) {
    if (m_statusBar)
        return nullptr;

    m_statusBar = OnCreateStatusBar(fields, style, id, name);
    if (m_statusBar)
        PositionStatusBar();
    return m_statusBar;
}

qzStatusBarBase* qzFrameBase::OnCreateStatusBar(int fields, long style, qzWindowID id,
                                                const qzString& name) {
    auto* bar = new qzStatusBar(this, id, style, name);
    bar->SetFieldsCount(fields);
    return bar;
}

void qzFrameBase::SetStatusText(const qzString& text, int field) {
    // While help covers the field, the text is the one that comes back after it.
    if (m_helpCover && field == m_helpCover->field)
        m_helpCover->text = text;
    else if (m_statusBar)
        m_statusBar->SetStatusText(text, field);
}

void qzFrameBase::SetStatusWidths(int count, const int widths[]) {
    if (m_statusBar) {
        m_statusBar->SetStatusWidths(count, widths);
        PositionStatusBar();
    }
}

// A text pushed onto or popped from the covered field ends the help, so that the stack keeps
// the program's own texts rather than the help.
void qzFrameBase::PushStatusText(const qzString& text, int field) {
    if (m_helpCover && field == m_helpCover->field)
        UncoverHelpField();
    if (m_statusBar)
        m_statusBar->PushStatusText(text, field);
}

void qzFrameBase::PopStatusText(int field) {
    if (m_helpCover && field == m_helpCover->field)
        UncoverHelpField();
    if (m_statusBar)
        m_statusBar->PopStatusText(field);
}

void qzFrameBase::UncoverHelpField() {
    if (!m_helpCover)
        return;
    const HelpCover cover = *std::exchange(m_helpCover, std::nullopt);
    if (qzStatusBarBase* bar = GetStatusBar())
        bar->SetStatusText(cover.text, cover.field);
}

// A program's own text in the help field, such as "Ready", comes back when the help goes, in
// the field that help covered even if the help field has changed since.
void qzFrameBase::DoGiveHelp(const qzString& text, bool show) {
    qzStatusBarBase* bar = GetStatusBar();
    if (!bar) {
        m_helpCover.reset();
        return;
    }
    if (!show || m_helpPane < 0 || (m_helpCover && m_helpCover->field != m_helpPane))
        UncoverHelpField();
    if (!show || m_helpPane < 0)
        return;
    if (!m_helpCover)
        m_helpCover = HelpCover{m_helpPane, bar->GetStatusText(m_helpPane)};
    bar->SetStatusText(text, m_helpPane);
}

qzToolBar* qzFrameBase::CreateToolBar(long style, qzWindowID id, const qzString& name) {
    if (m_toolBar)
        return nullptr;

    m_toolBar = OnCreateToolBar(style, id, name);
    return m_toolBar;
}

qzToolBar* qzFrameBase::OnCreateToolBar(long style, qzWindowID id, const qzString& name) {
    return new qzToolBar(this, id, qzDefaultPosition, qzDefaultSize, style, name);
}

qzStatusBarBase* qzFrame::OnCreateStatusBar(int fields, long style, qzWindowID id,
                                            const qzString& name) {
    if (m_useNativeStatusBar)
        return qzFrameBase::OnCreateStatusBar(fields, style, id, name);

    auto* bar = new qzStatusBarGeneric(this, id, style, qzPanelNameStr);
    bar->SetFieldsCount(fields);
    return bar;
}

qzToolBar* qzFrame::CreateToolBar(long style, qzWindowID id, const qzString& name) {
    if (!qzFrameBase::CreateToolBar(style, id, name))
        return nullptr;

    PositionToolBar();
    return m_toolBar;
}

void qzFrame::DoGetClientSize(int* width, int* height) const {
    const RECT native = qz::GetClientRectOf(m_hWnd);
    const qzPoint origin = GetClientAreaOrigin();
    // Minimized, or made smaller than its bars, the frame has no room left, not a negative one.
    qz::Store(width, std::max(0, int(native.right) - origin.x));
    qz::Store(height, std::max(0, int(native.bottom) - origin.y - ClientHeightOf(GetStatusBar())));
}

void qzFrame::DoSetClientSize(int width, int height) {
    const qzPoint origin = GetClientAreaOrigin();
    const int statusHeight = IsShowing(GetStatusBar()) ? GetStatusBar()->GetSize().height : 0;
    qzWindow::DoSetClientSize(width == -1 ? -1 : width + origin.x,
                              height == -1 ? -1 : height + origin.y + statusHeight);
}

void qzFrame::PositionStatusBar() {
    qzStatusBarBase* bar = GetStatusBar();
    if (!IsShowing(bar))
        return;

    const qzSize client = GetClientSize();
    bar->SetSize(0, client.height, client.width, bar->GetSize().height);
}

void qzFrame::PositionToolBar() {
    qzToolBar* bar = GetToolBar();
    if (!IsShowing(bar))
        return;

    const RECT native = qz::GetClientRectOf(m_hWnd);
    qzSize size = bar->GetSize();
    if (bar->HasFlag(qzTOOLBAR_VERTICAL)) {
        size.height = native.bottom - ClientHeightOf(GetStatusBar());
    } else {
        size.width = native.right;
        size.height -= bar->HasFlag(qzTOOLBAR_FLAT) ? kFlatToolBarSaving : 0;
    }
    bar->SetSize(0, 0, size.width, size.height, qzSIZE_NO_ADJUSTMENTS);
}

void qzFrame::HideBarsForFullScreen(long style) {
    const qz::WindowWatch self(this);
    if (qzToolBar* bar = GetToolBar()) {
        m_toolBarHeightBeforeFullScreen = bar->GetSize().height;
        if (style & qzFULL_SCREEN_NO_TOOL_BAR) {
            bar->SetSize(-1, 0);
            bar->Hide();
        }
    }
    if (style & qzFULL_SCREEN_NO_MENU_BAR)
        ::SetMenu(GetHWND(), nullptr);
    if (self && (style & qzFULL_SCREEN_NO_STATUS_BAR) && GetStatusBar())
        GetStatusBar()->Hide();
}

void qzFrame::RestoreBarsAfterFullScreen() {
    if ((m_fullScreenStyle & qzFULL_SCREEN_NO_TOOL_BAR) && GetToolBar()) {
        GetToolBar()->SetSize(-1, m_toolBarHeightBeforeFullScreen);
        GetToolBar()->Show();
    }
    if ((m_fullScreenStyle & qzFULL_SCREEN_NO_STATUS_BAR) && GetStatusBar()) {
        GetStatusBar()->Show();
        PositionStatusBar();
    }
    if ((m_fullScreenStyle & qzFULL_SCREEN_NO_MENU_BAR) && m_hMenu)
        ::SetMenu(GetHWND(), m_hMenu);
}

void qzFrame::TellStatusBarOfNewColours() {
    if (qzStatusBarBase* bar = GetStatusBar()) {
        qzSysColourChangedEvent event;
        event.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(event);
    }
}
