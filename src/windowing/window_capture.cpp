// The mouse capture, and the stack of windows waiting to get it back.
#include "windowing/window_watch.h"

#include <qz/win32.h>

#include <utility>

struct qzWindowBase::CaptureNode {
    qzWindowBase* window;
    CaptureNode* next;

    static void Unlink(CaptureNode*& link) { delete std::exchange(link, link->next); }
};

qzWindowBase::CaptureNode* qzWindowBase::ms_winCaptureNext = nullptr;

void qzWindowBase::CaptureMouse() {
    const qz::WindowWatch self(this);
    if (qzWindowBase* holder = GetCapture()) {
        // Pushed first: if losing the capture destroys the holder, it takes itself off again.
        ms_winCaptureNext = new CaptureNode{holder, ms_winCaptureNext};
        holder->DoReleaseMouse();
    }
    if (self)
        DoCaptureMouse();
}

void qzWindowBase::ReleaseMouse() {
    DoReleaseMouse();
    if (!ms_winCaptureNext)
        return;
    qzWindowBase* previous = ms_winCaptureNext->window;
    CaptureNode::Unlink(ms_winCaptureNext);
    previous->DoCaptureMouse();
}

void qzWindowBase::LeaveCaptureStack() {
    for (CaptureNode** link = &ms_winCaptureNext; *link;) {
        if ((*link)->window == this)
            CaptureNode::Unlink(*link);
        else
            link = &(*link)->next;
    }
}

qzWindow* qzWindowBase::GetCapture() {
    return qzFindWinFromHandle(::GetCapture());
}

bool qzWindowBase::HasCapture() const {
    return GetCapture() == this;
}

void qzWindow::DoCaptureMouse() {
    if (m_hWnd)
        ::SetCapture(m_hWnd);
}

void qzWindow::DoReleaseMouse() {
    ::ReleaseCapture();
}
