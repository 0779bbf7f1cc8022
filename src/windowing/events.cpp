#include <qz/windowing/events.h>

#include <qz/graphics/dc.h>
#include <qz/windowing/window.h>

#include <algorithm>

QZ_DYNAMIC_CLASS(qzMouseEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzKeyEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzNavigationKeyEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzSetCursorEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzMouseCaptureChangedEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzJoystickEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzScrollEvent, qzCommandEvent)
QZ_DYNAMIC_CLASS(qzScrollWinEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzSizeEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzMoveEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzPaintEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzNcPaintEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzEraseEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzFocusEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzChildFocusEvent, qzCommandEvent)
QZ_DYNAMIC_CLASS(qzWindowCreateEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzWindowDestroyEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzCloseEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzShowEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzMaximizeEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzIconizeEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzMenuEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzContextMenuEvent, qzCommandEvent)
QZ_DYNAMIC_CLASS(qzHelpEvent, qzCommandEvent)
QZ_DYNAMIC_CLASS(qzDropFilesEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzInitDialogEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzUpdateUIEvent, qzCommandEvent)
QZ_DYNAMIC_CLASS(qzSysColourChangedEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzDisplayChangedEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzPaletteChangedEvent, qzEvent)
QZ_DYNAMIC_CLASS(qzQueryNewPaletteEvent, qzEvent)

namespace {

/// Chooses the fact about one button, or asks whether any of the three holds.
bool ForButton(int button, bool left, bool middle, bool right) {
    switch (button) {
    case qzMOUSE_BUTTON_ANY: return left || middle || right;
    case qzMOUSE_BUTTON_LEFT: return left;
    case qzMOUSE_BUTTON_MIDDLE: return middle;
    case qzMOUSE_BUTTON_RIGHT: return right;
    default: return false;
    }
}

} // namespace

void qzMouseEvent::Assign(const qzMouseEvent& other) {
    SetEventType(other.GetEventType());
    qzInputState::operator=(other);
    m_leftDown = other.m_leftDown;
    m_middleDown = other.m_middleDown;
    m_rightDown = other.m_rightDown;
    m_wheelRotation = other.m_wheelRotation;
    m_wheelDelta = other.m_wheelDelta;
    m_linesPerAction = other.m_linesPerAction;
}

bool qzMouseEvent::ButtonDown(int button) const {
    return ForButton(button, LeftDown(), MiddleDown(), RightDown());
}

bool qzMouseEvent::ButtonUp(int button) const {
    return ForButton(button, LeftUp(), MiddleUp(), RightUp());
}

bool qzMouseEvent::ButtonDClick(int button) const {
    return ForButton(button, LeftDClick(), MiddleDClick(), RightDClick());
}

bool qzMouseEvent::ButtonIsDown(int button) const {
    return ForButton(button, LeftIsDown(), MiddleIsDown(), RightIsDown());
}

bool qzMouseEvent::Button(int button) const {
    return ButtonUp(button) || ButtonDown(button) || ButtonDClick(button);
}

int qzMouseEvent::GetButton() const {
    for (const int button : {qzMOUSE_BUTTON_LEFT, qzMOUSE_BUTTON_MIDDLE, qzMOUSE_BUTTON_RIGHT}) {
        if (Button(button))
            return button;
    }
    return qzMOUSE_BUTTON_NONE;
}

qzPoint qzMouseEvent::GetLogicalPosition(const qzDC& dc) const {
    return qzPoint(dc.DeviceToLogicalX(GetX()), dc.DeviceToLogicalY(GetY()));
}

qzScrollEvent::qzScrollEvent(qzEventType type, int id, int position, int orientation)
    : qzCommandEvent(type, id) {
    SetPosition(position);
    SetOrientation(orientation);
}

qzChildFocusEvent::qzChildFocusEvent(qzWindow* window) : qzCommandEvent(qzEVT_CHILD_FOCUS) {
    SetEventObject(window);
}

qzWindow* qzChildFocusEvent::GetWindow() const {
    return static_cast<qzWindow*>(GetEventObject());
}

qzWindowCreateEvent::qzWindowCreateEvent(qzWindow* window) : qzCommandEvent(qzEVT_CREATE) {
    SetEventObject(window);
}

qzWindow* qzWindowCreateEvent::GetWindow() const {
    return static_cast<qzWindow*>(GetEventObject());
}

qzWindowDestroyEvent::qzWindowDestroyEvent(qzWindow* window) : qzCommandEvent(qzEVT_DESTROY) {
    SetEventObject(window);
}

qzWindow* qzWindowDestroyEvent::GetWindow() const {
    return static_cast<qzWindow*>(GetEventObject());
}

void qzHelpEvent::Unshare() {
    qzCommandEvent::Unshare();
    m_target = m_target.Clone();
    m_link = m_link.Clone();
}

qzDropFilesEvent::qzDropFilesEvent(const qzDropFilesEvent& other)
    : qzEvent(other), m_count(other.m_count), m_position(other.m_position) {
    if (other.m_files) {
        m_files = std::make_unique<qzString[]>(m_count);
        std::copy_n(other.m_files.get(), m_count, m_files.get());
    }
}

void qzDropFilesEvent::Unshare() {
    for (int i = 0; m_files && i < m_count; ++i)
        m_files[i] = m_files[i].Clone();
}

void qzUpdateUIEvent::Unshare() {
    qzCommandEvent::Unshare();
    m_text = m_text.Clone();
}

qzWindow* qzFindFocusDescendant(qzWindow* ancestor) {
    qzWindow* const focus = qzWindow::FindFocus();
    for (const qzWindow* window = focus; window; window = window->GetParent()) {
        if (window == ancestor)
            return focus;
    }
    return nullptr;
}
