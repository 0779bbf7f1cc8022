/// \file
/// The events that windows send. Whoever sends one sets its event object.
#pragma once

#include <qz/core/event.h>
#include <qz/core/geometry.h>
#include <qz/core/key_codes.h>
#include <qz/graphics/cursor.h>

class qzDC;
class qzWindow;

/// The modifier keys and the pointer's position, as mouse and key events carry them.
class qzInputState {
public:
    bool ControlDown() const { return m_controlDown; }
    void SetControlDown(bool down) { m_controlDown = down; }
    bool ShiftDown() const { return m_shiftDown; }
    void SetShiftDown(bool down) { m_shiftDown = down; }
    bool AltDown() const { return m_altDown; }
    void SetAltDown(bool down) { m_altDown = down; }
    bool MetaDown() const { return m_metaDown; }
    void SetMetaDown(bool down) { m_metaDown = down; }

    qzCoord GetX() const { return m_x; }
    qzCoord GetY() const { return m_y; }
    qzPoint GetPosition() const { return qzPoint(m_x, m_y); }
    void SetX(qzCoord x) { m_x = x; }
    void SetY(qzCoord y) { m_y = y; }
    void SetPosition(const qzPoint& position) {
        m_x = position.x;
        m_y = position.y;
    }

private:
    qzCoord m_x = 0;
    qzCoord m_y = 0;
    bool m_controlDown = false;
    bool m_shiftDown = false;
    bool m_altDown = false;
    bool m_metaDown = false;
};

constexpr int qzMOUSE_BUTTON_ANY = -1;
constexpr int qzMOUSE_BUTTON_NONE = -1;
constexpr int qzMOUSE_BUTTON_LEFT = 1;
constexpr int qzMOUSE_BUTTON_MIDDLE = 2;
constexpr int qzMOUSE_BUTTON_RIGHT = 3;

/// The position is in client coordinates, but in screen coordinates for the wheel.
class QZ_API qzMouseEvent : public qzEvent, public qzInputState {
    QZ_CLASS(qzMouseEvent)

public:
    explicit qzMouseEvent(qzEventType type = qzEVT_NULL) : qzEvent(0, type) {}
    qzEvent* Clone() const override { return new qzMouseEvent(*this); }

    /// Copies the type and the mouse's state; the event object, id and time stamp stay.
    void Assign(const qzMouseEvent& other);

    // What happened. A button is one of the qzMOUSE_BUTTON_ constants.
    bool ButtonDown(int button = qzMOUSE_BUTTON_ANY) const;
    bool ButtonUp(int button = qzMOUSE_BUTTON_ANY) const;
    bool ButtonDClick(int button = qzMOUSE_BUTTON_ANY) const;
    /// Whether the button was pressed, released or double-clicked.
    bool Button(int button) const;
    bool IsButton() const { return Button(qzMOUSE_BUTTON_ANY); }
    /// The button that the event is about, or qzMOUSE_BUTTON_NONE.
    int GetButton() const;

    bool LeftDown() const { return GetEventType() == qzEVT_LEFT_DOWN; }
    bool LeftUp() const { return GetEventType() == qzEVT_LEFT_UP; }
    bool LeftDClick() const { return GetEventType() == qzEVT_LEFT_DCLICK; }
    bool MiddleDown() const { return GetEventType() == qzEVT_MIDDLE_DOWN; }
    bool MiddleUp() const { return GetEventType() == qzEVT_MIDDLE_UP; }
    bool MiddleDClick() const { return GetEventType() == qzEVT_MIDDLE_DCLICK; }
    bool RightDown() const { return GetEventType() == qzEVT_RIGHT_DOWN; }
    bool RightUp() const { return GetEventType() == qzEVT_RIGHT_UP; }
    bool RightDClick() const { return GetEventType() == qzEVT_RIGHT_DCLICK; }
    bool Entering() const { return GetEventType() == qzEVT_ENTER_WINDOW; }
    bool Leaving() const { return GetEventType() == qzEVT_LEAVE_WINDOW; }
    /// Motion while a button is held.
    bool Dragging() const { return GetEventType() == qzEVT_MOTION && ButtonIsDown(); }
    /// Motion while no button is held.
    bool Moving() const { return GetEventType() == qzEVT_MOTION && !ButtonIsDown(); }

    // Which buttons are held, whatever happened.
    bool ButtonIsDown(int button = qzMOUSE_BUTTON_ANY) const;
    bool LeftIsDown() const { return m_leftDown; }
    void SetLeftDown(bool down) { m_leftDown = down; }
    bool MiddleIsDown() const { return m_middleDown; }
    void SetMiddleDown(bool down) { m_middleDown = down; }
    bool RightIsDown() const { return m_rightDown; }
    void SetRightDown(bool down) { m_rightDown = down; }

    qzPoint GetLogicalPosition(const qzDC& dc) const;

    /// Positive away from the user.
    int GetWheelRotation() const { return m_wheelRotation; }
    void SetWheelRotation(int rotation) { m_wheelRotation = rotation; }
    /// The rotation that makes one action.
    int GetWheelDelta() const { return m_wheelDelta; }
    void SetWheelDelta(int delta) { m_wheelDelta = delta; }
    int GetLinesPerAction() const { return m_linesPerAction; }
    void SetLinesPerAction(int lines) { m_linesPerAction = lines; }

private:
    bool m_leftDown = false;
    bool m_middleDown = false;
    bool m_rightDown = false;
    int m_wheelRotation = 0;
    int m_wheelDelta = 0;
    int m_linesPerAction = 0;
};

/// The position is the pointer's, relative to the window's outer rectangle.
class QZ_API qzKeyEvent : public qzEvent, public qzInputState {
    QZ_CLASS(qzKeyEvent)

public:
    explicit qzKeyEvent(qzEventType type = qzEVT_NULL) : qzEvent(0, type) {}
    qzEvent* Clone() const override { return new qzKeyEvent(*this); }

    /// A character's code or a qzKEY_ constant.
    int GetKeyCode() const { return m_keyCode; }
    void SetKeyCode(int code) { m_keyCode = code; }
    /// Whether Control or Alt is held; Shift only changes the character.
    bool HasModifiers() const { return ControlDown() || AltDown(); }
    bool IsScanCode() const { return m_scanCode; }
    void SetScanCode(bool scanCode) { m_scanCode = scanCode; }

    // The two parameters of the Windows message.
    qzUint32 GetRawKeyCode() const { return m_rawCode; }
    void SetRawKeyCode(qzUint32 code) { m_rawCode = code; }
    qzUint32 GetRawKeyFlags() const { return m_rawFlags; }
    void SetRawKeyFlags(qzUint32 flags) { m_rawFlags = flags; }

private:
    int m_keyCode = 0;
    bool m_scanCode = false;
    qzUint32 m_rawCode = 0;
    qzUint32 m_rawFlags = 0;
};

/// Asks a container to move the focus.
class QZ_API qzNavigationKeyEvent : public qzEvent {
    QZ_CLASS(qzNavigationKeyEvent)

public:
    qzNavigationKeyEvent() : qzEvent(0, qzEVT_NAVIGATION_KEY) {}
    qzEvent* Clone() const override { return new qzNavigationKeyEvent(*this); }

    enum Flag { Forward = 1, WindowChange = 2, FromTab = 4 };
    long GetFlags() const { return m_flags; }
    void SetFlags(long flags) { m_flags = flags; }

    /// True for forward.
    bool GetDirection() const { return (m_flags & Forward) != 0; }
    void SetDirection(bool forward) { SetFlag(Forward, forward); }
    /// Whether to go to another page (Ctrl+Tab) rather than to another control.
    bool IsWindowChange() const { return (m_flags & WindowChange) != 0; }
    void SetWindowChange(bool change) { SetFlag(WindowChange, change); }
    bool IsFromTab() const { return (m_flags & FromTab) != 0; }
    void SetFromTab(bool fromTab) { SetFlag(FromTab, fromTab); }
    qzWindow* GetCurrentFocus() const { return m_focus; }
    void SetCurrentFocus(qzWindow* window) { m_focus = window; }

private:
    void SetFlag(long flag, bool on) { m_flags = on ? m_flags | flag : m_flags & ~flag; }

    long m_flags = Forward | FromTab;
    qzWindow* m_focus = nullptr;
};

/// Lets a handler choose the cursor for a point of the client area.
class QZ_API qzSetCursorEvent : public qzEvent {
    QZ_CLASS(qzSetCursorEvent)

public:
    explicit qzSetCursorEvent(qzCoord x = 0, qzCoord y = 0)
        : qzEvent(0, qzEVT_SET_CURSOR), m_x(x), m_y(y) {}
    qzEvent* Clone() const override { return new qzSetCursorEvent(*this); }

    qzCoord GetX() const { return m_x; }
    void SetX(qzCoord x) { m_x = x; }
    qzCoord GetY() const { return m_y; }
    void SetY(qzCoord y) { m_y = y; }
    const qzCursor& GetCursor() const { return m_cursor; }
    void SetCursor(const qzCursor& cursor) { m_cursor = cursor; }
    bool HasCursor() const { return m_cursor.Ok(); }

private:
    qzCoord m_x;
    qzCoord m_y;
    qzCursor m_cursor;
};

/// Sent to the window that loses the mouse capture.
class QZ_API qzMouseCaptureChangedEvent : public qzEvent {
    QZ_CLASS(qzMouseCaptureChangedEvent)

public:
    explicit qzMouseCaptureChangedEvent(int id = 0, qzWindow* gained = nullptr)
        : qzEvent(id, qzEVT_MOUSE_CAPTURE_CHANGED), m_gained(gained) {}
    qzEvent* Clone() const override { return new qzMouseCaptureChangedEvent(*this); }

    /// The window that gains the capture, if any.
    qzWindow* GetCapturedWindow() const { return m_gained; }
    void SetCapturedWindow(qzWindow* window) { m_gained = window; }

private:
    qzWindow* m_gained;
};

constexpr int qzJOYSTICK1 = 1;
constexpr int qzJOYSTICK2 = 2;

constexpr int qzJOY_BUTTON1 = 1;
constexpr int qzJOY_BUTTON2 = 2;
constexpr int qzJOY_BUTTON3 = 4;
constexpr int qzJOY_BUTTON4 = 8;

class QZ_API qzJoystickEvent : public qzEvent {
    QZ_CLASS(qzJoystickEvent)

public:
    explicit qzJoystickEvent(qzEventType type = qzEVT_NULL, int state = 0, int joystick = 0,
                             int change = 0)
        : qzEvent(0, type), m_buttonChange(change), m_buttonState(state), m_joystick(joystick) {}
    qzEvent* Clone() const override { return new qzJoystickEvent(*this); }

    qzPoint GetPosition() const { return m_position; }
    void SetPosition(const qzPoint& position) { m_position = position; }
    int GetZPosition() const { return m_zPosition; }
    void SetZPosition(int z) { m_zPosition = z; }
    /// The qzJOY_BUTTON bit that changed.
    int GetButtonChange() const { return m_buttonChange; }
    void SetButtonChange(int button) { m_buttonChange = button; }
    /// The qzJOY_BUTTON bits of the buttons that are held.
    int GetButtonState() const { return m_buttonState; }
    void SetButtonState(int buttons) { m_buttonState = buttons; }
    int GetJoystick() const { return m_joystick; }
    void SetJoystick(int joystick) { m_joystick = joystick; }

private:
    qzPoint m_position{0, 0};
    int m_zPosition = 0;
    int m_buttonChange;
    int m_buttonState;
    int m_joystick;
};

/// From a scroll bar control, a slider or a spin button.
class QZ_API qzScrollEvent : public qzCommandEvent {
    QZ_CLASS(qzScrollEvent)

public:
    explicit qzScrollEvent(qzEventType type = qzEVT_NULL, int id = 0, int position = 0,
                           int orientation = 0);
    qzEvent* Clone() const override { return new qzScrollEvent(*this); }

    int GetPosition() const { return GetInt(); }
    void SetPosition(int position) { SetInt(position); }
    int GetOrientation() const { return GetExtraLong(); }
    void SetOrientation(int orientation) { SetExtraLong(orientation); }
};

/// From one of a window's own scroll bars.
class QZ_API qzScrollWinEvent : public qzEvent {
    QZ_CLASS(qzScrollWinEvent)

public:
    explicit qzScrollWinEvent(qzEventType type = qzEVT_NULL, int position = 0, int orientation = 0)
        : qzEvent(0, type), m_position(position), m_orientation(orientation) {}
    qzEvent* Clone() const override { return new qzScrollWinEvent(*this); }

    int GetPosition() const { return m_position; }
    void SetPosition(int position) { m_position = position; }
    int GetOrientation() const { return m_orientation; }
    void SetOrientation(int orientation) { m_orientation = orientation; }

private:
    int m_position;
    int m_orientation;
};

class QZ_API qzSizeEvent : public qzEvent {
    QZ_CLASS(qzSizeEvent)

public:
    explicit qzSizeEvent(const qzSize& size = qzSize(0, 0), int id = 0)
        : qzEvent(id, qzEVT_SIZE), m_size(size) {}
    qzEvent* Clone() const override { return new qzSizeEvent(*this); }

    qzSize GetSize() const { return m_size; }
    void SetSize(const qzSize& size) { m_size = size; }

private:
    qzSize m_size;
};

class QZ_API qzMoveEvent : public qzEvent {
    QZ_CLASS(qzMoveEvent)

public:
    explicit qzMoveEvent(const qzPoint& position = qzPoint(0, 0), int id = 0)
        : qzEvent(id, qzEVT_MOVE), m_position(position) {}
    qzEvent* Clone() const override { return new qzMoveEvent(*this); }

    qzPoint GetPosition() const { return m_position; }
    void SetPosition(const qzPoint& position) { m_position = position; }

private:
    qzPoint m_position;
};

/// A handler must create a qzPaintDC, even if it draws nothing.
class QZ_API qzPaintEvent : public qzEvent {
    QZ_CLASS(qzPaintEvent)

public:
    explicit qzPaintEvent(int id = 0) : qzEvent(id, qzEVT_PAINT) {}
    qzEvent* Clone() const override { return new qzPaintEvent(*this); }
};

/// Follows the paint event, for drawing outside the client area.
class QZ_API qzNcPaintEvent : public qzEvent {
    QZ_CLASS(qzNcPaintEvent)

public:
    explicit qzNcPaintEvent(int id = 0) : qzEvent(id, qzEVT_NC_PAINT) {}
    qzEvent* Clone() const override { return new qzNcPaintEvent(*this); }
};

class QZ_API qzEraseEvent : public qzEvent {
    QZ_CLASS(qzEraseEvent)

public:
    explicit qzEraseEvent(int id = 0, qzDC* dc = nullptr)
        : qzEvent(id, qzEVT_ERASE_BACKGROUND), m_dc(dc) {}
    qzEvent* Clone() const override { return new qzEraseEvent(*this); }

    qzDC* GetDC() const { return m_dc; }
    void SetDC(qzDC* dc) { m_dc = dc; }

private:
    qzDC* m_dc;
};

class QZ_API qzFocusEvent : public qzEvent {
    QZ_CLASS(qzFocusEvent)

public:
    explicit qzFocusEvent(qzEventType type = qzEVT_NULL, int id = 0) : qzEvent(id, type) {}
    qzEvent* Clone() const override { return new qzFocusEvent(*this); }

    /// The other window of the change, if the library knows it.
    qzWindow* GetWindow() const { return m_window; }
    void SetWindow(qzWindow* window) { m_window = window; }

private:
    qzWindow* m_window = nullptr;
};

/// Tells a window's ancestors that it has got the focus.
class QZ_API qzChildFocusEvent : public qzCommandEvent {
    QZ_CLASS(qzChildFocusEvent)

public:
    explicit qzChildFocusEvent(qzWindow* window = nullptr);
    qzEvent* Clone() const override { return new qzChildFocusEvent(*this); }

    qzWindow* GetWindow() const;
};

/// Travels to the parents like a command event, but its class record derives from qzEvent.
class QZ_API qzWindowCreateEvent : public qzCommandEvent {
    QZ_CLASS(qzWindowCreateEvent)

public:
    explicit qzWindowCreateEvent(qzWindow* window = nullptr);
    qzEvent* Clone() const override { return new qzWindowCreateEvent(*this); }

    qzWindow* GetWindow() const;
};

/// The counterpart of qzWindowCreateEvent. The window is already partly destroyed.
class QZ_API qzWindowDestroyEvent : public qzCommandEvent {
    QZ_CLASS(qzWindowDestroyEvent)

public:
    explicit qzWindowDestroyEvent(qzWindow* window = nullptr);
    qzEvent* Clone() const override { return new qzWindowDestroyEvent(*this); }

    qzWindow* GetWindow() const;
};

/// Asks a window to close, or announces the end of the session.
class QZ_API qzCloseEvent : public qzEvent {
    QZ_CLASS(qzCloseEvent)

public:
    explicit qzCloseEvent(qzEventType type = qzEVT_NULL, int id = 0) : qzEvent(id, type) {}
    qzEvent* Clone() const override { return new qzCloseEvent(*this); }

    /// False when the system is shutting down.
    bool GetLoggingOff() const { return m_loggingOff; }
    void SetLoggingOff(bool loggingOff) { m_loggingOff = loggingOff; }
    /// False for a forced close.
    bool CanVeto() const { return m_canVeto; }
    void SetCanVeto(bool canVeto) { m_canVeto = canVeto; }
    /// Refuses the request, where that is allowed.
    void Veto(bool veto = true) { m_veto = veto; }
    bool GetVeto() const { return m_canVeto && m_veto; }

private:
    bool m_loggingOff = true;
    bool m_veto = false;
    bool m_canVeto = true;
};

class QZ_API qzShowEvent : public qzEvent {
    QZ_CLASS(qzShowEvent)

public:
    explicit qzShowEvent(int id = 0, bool shown = false)
        : qzEvent(id, qzEVT_SHOW), m_shown(shown) {}
    qzEvent* Clone() const override { return new qzShowEvent(*this); }

    bool IsShown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

private:
    bool m_shown;
};

class QZ_API qzMaximizeEvent : public qzEvent {
    QZ_CLASS(qzMaximizeEvent)

public:
    explicit qzMaximizeEvent(int id = 0) : qzEvent(id, qzEVT_MAXIMIZE) {}
    qzEvent* Clone() const override { return new qzMaximizeEvent(*this); }
};

class QZ_API qzIconizeEvent : public qzEvent {
    QZ_CLASS(qzIconizeEvent)

public:
    explicit qzIconizeEvent(int id = 0, bool iconized = true)
        : qzEvent(id, qzEVT_ICONIZE), m_iconized(iconized) {}
    qzEvent* Clone() const override { return new qzIconizeEvent(*this); }

    /// False when the window is restored.
    bool IsIconized() const { return m_iconized; }
    void SetIconized(bool iconized) { m_iconized = iconized; }

private:
    bool m_iconized;
};

/// A menu opens or closes, or an item is highlighted.
class QZ_API qzMenuEvent : public qzEvent {
    QZ_CLASS(qzMenuEvent)

public:
    /// The menu id is also the event's id, so that a table entry can name the item.
    explicit qzMenuEvent(qzEventType type = qzEVT_NULL, int menuId = 0)
        : qzEvent(menuId, type), m_menuId(menuId) {}
    qzEvent* Clone() const override { return new qzMenuEvent(*this); }

    int GetMenuId() const { return m_menuId; }
    void SetMenuId(int id) { m_menuId = id; }

private:
    int m_menuId;
};

class QZ_API qzContextMenuEvent : public qzCommandEvent {
    QZ_CLASS(qzContextMenuEvent)

public:
    explicit qzContextMenuEvent(qzEventType type = qzEVT_NULL, int id = 0,
                                const qzPoint& position = qzDefaultPosition)
        : qzCommandEvent(type, id), m_position(position) {}
    qzEvent* Clone() const override { return new qzContextMenuEvent(*this); }

    /// In screen coordinates; qzDefaultPosition if the keyboard asked for the menu.
    qzPoint GetPosition() const { return m_position; }
    void SetPosition(const qzPoint& position) { m_position = position; }

private:
    qzPoint m_position;
};

class QZ_API qzHelpEvent : public qzCommandEvent {
    QZ_CLASS(qzHelpEvent)

public:
    explicit qzHelpEvent(qzEventType type = qzEVT_NULL, int id = 0,
                         const qzPoint& position = qzDefaultPosition)
        : qzCommandEvent(type, id), m_position(position) {}
    qzEvent* Clone() const override { return new qzHelpEvent(*this); }

    /// In screen coordinates.
    qzPoint GetPosition() const { return m_position; }
    void SetPosition(const qzPoint& position) { m_position = position; }

    // For the application's use.
    const qzString& GetTarget() const { return m_target; }
    void SetTarget(const qzString& target) { m_target = target; }
    const qzString& GetLink() const { return m_link; }
    void SetLink(const qzString& link) { m_link = link; }

protected:
    void Unshare() override;

private:
    qzPoint m_position;
    qzString m_target;
    qzString m_link;
};

/// Files were dropped on a window that accepts them.
class QZ_API qzDropFilesEvent : public qzEvent {
    QZ_CLASS(qzDropFilesEvent)

public:
    /// Takes ownership of `files`, which comes from `new qzString[count]`.
    explicit qzDropFilesEvent(qzEventType type = qzEVT_NULL, int count = 0,
                              qzString* files = nullptr)
        : qzEvent(0, type), m_count(count), m_files(files) {}
    qzDropFilesEvent(const qzDropFilesEvent& other);
    qzEvent* Clone() const override { return new qzDropFilesEvent(*this); }

    int GetNumberOfFiles() const { return m_count; }
    const qzString* GetFiles() const { return m_files.get(); }
    qzPoint GetPosition() const { return m_position; }
    void SetPosition(const qzPoint& position) { m_position = position; }

protected:
    void Unshare() override;

private:
    int m_count;
    qzPoint m_position{0, 0};
    std::unique_ptr<qzString[]> m_files;
};

/// Sent before a dialog or panel is shown, so that it can fill its controls.
class QZ_API qzInitDialogEvent : public qzEvent {
    QZ_CLASS(qzInitDialogEvent)

public:
    explicit qzInitDialogEvent(int id = 0) : qzEvent(id, qzEVT_INIT_DIALOG) {}
    qzEvent* Clone() const override { return new qzInitDialogEvent(*this); }
};

/// Asks for the state of a control, menu item or tool. What a handler does not set stays as it is.
class QZ_API qzUpdateUIEvent : public qzCommandEvent {
    QZ_CLASS(qzUpdateUIEvent)

public:
    explicit qzUpdateUIEvent(int id = 0) : qzCommandEvent(qzEVT_UPDATE_UI, id) {}
    qzEvent* Clone() const override { return new qzUpdateUIEvent(*this); }

    void Check(bool check) {
        m_checked = check;
        m_setChecked = true;
    }
    void Enable(bool enable) {
        m_enabled = enable;
        m_setEnabled = true;
    }
    void SetText(const qzString& text) {
        m_text = text;
        m_setText = true;
    }

    bool GetChecked() const { return m_checked; }
    bool GetEnabled() const { return m_enabled; }
    const qzString& GetText() const { return m_text; }

    // Whether a handler has set the value.
    bool GetSetChecked() const { return m_setChecked; }
    bool GetSetEnabled() const { return m_setEnabled; }
    bool GetSetText() const { return m_setText; }

protected:
    void Unshare() override;

private:
    bool m_checked = false;
    bool m_enabled = false;
    bool m_setEnabled = false;
    bool m_setText = false;
    bool m_setChecked = false;
    qzString m_text;
};

class QZ_API qzSysColourChangedEvent : public qzEvent {
    QZ_CLASS(qzSysColourChangedEvent)

public:
    explicit qzSysColourChangedEvent(int id = 0) : qzEvent(id, qzEVT_SYS_COLOUR_CHANGED) {}
    qzEvent* Clone() const override { return new qzSysColourChangedEvent(*this); }
};

/// The screen's resolution or colour depth has changed.
class QZ_API qzDisplayChangedEvent : public qzEvent {
    QZ_CLASS(qzDisplayChangedEvent)

public:
    explicit qzDisplayChangedEvent(int id = 0) : qzEvent(id, qzEVT_DISPLAY_CHANGED) {}
    qzEvent* Clone() const override { return new qzDisplayChangedEvent(*this); }
};

class QZ_API qzPaletteChangedEvent : public qzEvent {
    QZ_CLASS(qzPaletteChangedEvent)

public:
    explicit qzPaletteChangedEvent(int id = 0) : qzEvent(id, qzEVT_PALETTE_CHANGED) {}
    qzEvent* Clone() const override { return new qzPaletteChangedEvent(*this); }

    qzWindow* GetChangedWindow() const { return m_changedWindow; }
    void SetChangedWindow(qzWindow* window) { m_changedWindow = window; }

private:
    qzWindow* m_changedWindow = nullptr;
};

/// A window is about to get the focus and may realize its palette.
class QZ_API qzQueryNewPaletteEvent : public qzEvent {
    QZ_CLASS(qzQueryNewPaletteEvent)

public:
    explicit qzQueryNewPaletteEvent(int id = 0) : qzEvent(id, qzEVT_QUERY_NEW_PALETTE) {}
    qzEvent* Clone() const override { return new qzQueryNewPaletteEvent(*this); }

    bool GetPaletteRealized() const { return m_paletteRealized; }
    void SetPaletteRealized(bool realized) { m_paletteRealized = realized; }

private:
    bool m_paletteRealized = false;
};

/// The window that has the focus if it is `ancestor` or lies below it; otherwise null.
QZ_API qzWindow* qzFindFocusDescendant(qzWindow* ancestor);
