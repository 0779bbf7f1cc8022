#include <qz/windowing/caret.h>

#include <qz/win32.h>
#include <qz/windowing/window.h>

qzCaretBase::~qzCaretBase() = default;

bool qzCaretBase::Create(qzWindowBase* window, int width, int height) {
    m_window = window;
    m_width = width;
    m_height = height;
    return window != nullptr;
}

qzWindow* qzCaretBase::GetWindow() const {
    return static_cast<qzWindow*>(m_window);
}

void qzCaretBase::SetSize(int width, int height) {
    m_width = width;
    m_height = height;
    DoSize();
}

void qzCaretBase::Move(int x, int y) {
    m_x = x;
    m_y = y;
    DoMove();
}

void qzCaretBase::Show(bool show) {
    const bool wasVisible = IsVisible();
    m_countVisible += show ? 1 : -1;
    if (IsVisible() == wasVisible)
        return;
    if (show)
        DoShow();
    else
        DoHide();
}

int qzCaretBase::GetBlinkTime() {
    return static_cast<int>(::GetCaretBlinkTime());
}

void qzCaretBase::SetBlinkTime(int milliseconds) {
    ::SetCaretBlinkTime(milliseconds);
}

qzCaret::~qzCaret() {
    qzCaret::OnKillFocus();
}

bool qzCaret::MSWCreateCaret() {
    if (!m_hasCaret && m_window) {
        ::CreateCaret(m_window->GetHandle(), nullptr, m_width, m_height);
        m_hasCaret = true;
    }
    return m_hasCaret;
}

void qzCaret::OnSetFocus() {
    if (IsVisible() && MSWCreateCaret()) {
        DoMove();
        DoShow();
    }
}

void qzCaret::OnKillFocus() {
    if (m_hasCaret) {
        m_hasCaret = false;
        ::DestroyCaret();
    }
}

void qzCaret::DoShow() {
    if (!m_hasCaret && qzWindowBase::FindFocus() == m_window && MSWCreateCaret())
        DoMove();
    if (m_hasCaret)
        ::ShowCaret(m_window->GetHandle());
}

void qzCaret::DoHide() {
    if (m_hasCaret)
        ::HideCaret(m_window->GetHandle());
}

void qzCaret::DoMove() {
    if (!m_hasCaret)
        return;
    const qzPoint position = GetPosition() + m_window->GetClientAreaOrigin();
    ::SetCaretPos(position.x, position.y);
}

void qzCaret::DoSize() {
    if (!m_hasCaret)
        return;
    qzCaret::OnKillFocus();
    MSWCreateCaret();
    // Placed even while hidden, since showing an existing system caret does not move it.
    DoMove();
    if (IsVisible())
        DoShow();
}
