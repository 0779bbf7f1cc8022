/// \file
/// The event types of the core. Other classes declare their own beside their event class.
#pragma once

#include <qz/core/defs.h>

using qzEventType = int;

/// A type value that nobody else has. Keep it in a variable with static storage, since event
/// tables refer to the variable: `const qzEventType kDone = qzNewEventType();`.
QZ_API qzEventType qzNewEventType();

// Stands for no type.
extern QZ_API const qzEventType qzEVT_NULL;

// qzCommandEvent
extern QZ_API const qzEventType qzEVT_COMMAND_BUTTON_CLICKED;
extern QZ_API const qzEventType qzEVT_COMMAND_CHECKBOX_CLICKED;
extern QZ_API const qzEventType qzEVT_COMMAND_CHOICE_SELECTED;
extern QZ_API const qzEventType qzEVT_COMMAND_LISTBOX_SELECTED;
extern QZ_API const qzEventType qzEVT_COMMAND_LISTBOX_DOUBLECLICKED;
extern QZ_API const qzEventType qzEVT_COMMAND_CHECKLISTBOX_TOGGLED;
extern QZ_API const qzEventType qzEVT_COMMAND_MENU_SELECTED;
extern QZ_API const qzEventType qzEVT_COMMAND_SLIDER_UPDATED;
extern QZ_API const qzEventType qzEVT_COMMAND_RADIOBOX_SELECTED;
extern QZ_API const qzEventType qzEVT_COMMAND_RADIOBUTTON_SELECTED;
extern QZ_API const qzEventType qzEVT_COMMAND_SCROLLBAR_UPDATED;
extern QZ_API const qzEventType qzEVT_COMMAND_VLBOX_SELECTED;
extern QZ_API const qzEventType qzEVT_COMMAND_COMBOBOX_SELECTED;
extern QZ_API const qzEventType qzEVT_COMMAND_TOOL_RCLICKED;
extern QZ_API const qzEventType qzEVT_COMMAND_TOOL_ENTER;
extern QZ_API const qzEventType qzEVT_COMMAND_SPINCTRL_UPDATED;

// qzSocketEvent
extern QZ_API const qzEventType qzEVT_SOCKET;

// qzTimerEvent
extern QZ_API const qzEventType qzEVT_TIMER;

// qzMouseEvent
extern QZ_API const qzEventType qzEVT_LEFT_DOWN;
extern QZ_API const qzEventType qzEVT_LEFT_UP;
extern QZ_API const qzEventType qzEVT_MIDDLE_DOWN;
extern QZ_API const qzEventType qzEVT_MIDDLE_UP;
extern QZ_API const qzEventType qzEVT_RIGHT_DOWN;
extern QZ_API const qzEventType qzEVT_RIGHT_UP;
extern QZ_API const qzEventType qzEVT_MOTION;
extern QZ_API const qzEventType qzEVT_ENTER_WINDOW;
extern QZ_API const qzEventType qzEVT_LEAVE_WINDOW;
extern QZ_API const qzEventType qzEVT_LEFT_DCLICK;
extern QZ_API const qzEventType qzEVT_MIDDLE_DCLICK;
extern QZ_API const qzEventType qzEVT_RIGHT_DCLICK;

// qzFocusEvent
extern QZ_API const qzEventType qzEVT_SET_FOCUS;
extern QZ_API const qzEventType qzEVT_KILL_FOCUS;

// qzChildFocusEvent
extern QZ_API const qzEventType qzEVT_CHILD_FOCUS;

// qzMouseEvent
extern QZ_API const qzEventType qzEVT_MOUSEWHEEL;

// Reserved: the library sends none of these.
extern QZ_API const qzEventType qzEVT_NC_LEFT_DOWN;
extern QZ_API const qzEventType qzEVT_NC_LEFT_UP;
extern QZ_API const qzEventType qzEVT_NC_MIDDLE_DOWN;
extern QZ_API const qzEventType qzEVT_NC_MIDDLE_UP;
extern QZ_API const qzEventType qzEVT_NC_RIGHT_DOWN;
extern QZ_API const qzEventType qzEVT_NC_RIGHT_UP;
extern QZ_API const qzEventType qzEVT_NC_MOTION;
extern QZ_API const qzEventType qzEVT_NC_ENTER_WINDOW;
extern QZ_API const qzEventType qzEVT_NC_LEAVE_WINDOW;
extern QZ_API const qzEventType qzEVT_NC_LEFT_DCLICK;
extern QZ_API const qzEventType qzEVT_NC_MIDDLE_DCLICK;
extern QZ_API const qzEventType qzEVT_NC_RIGHT_DCLICK;

// qzKeyEvent
extern QZ_API const qzEventType qzEVT_CHAR;
extern QZ_API const qzEventType qzEVT_CHAR_HOOK;

// qzNavigationKeyEvent
extern QZ_API const qzEventType qzEVT_NAVIGATION_KEY;

// qzKeyEvent
extern QZ_API const qzEventType qzEVT_KEY_DOWN;
extern QZ_API const qzEventType qzEVT_KEY_UP;

// qzSetCursorEvent
extern QZ_API const qzEventType qzEVT_SET_CURSOR;

// qzScrollEvent
extern QZ_API const qzEventType qzEVT_SCROLL_TOP;
extern QZ_API const qzEventType qzEVT_SCROLL_BOTTOM;
extern QZ_API const qzEventType qzEVT_SCROLL_LINEUP;
extern QZ_API const qzEventType qzEVT_SCROLL_LINEDOWN;
extern QZ_API const qzEventType qzEVT_SCROLL_PAGEUP;
extern QZ_API const qzEventType qzEVT_SCROLL_PAGEDOWN;
extern QZ_API const qzEventType qzEVT_SCROLL_THUMBTRACK;
extern QZ_API const qzEventType qzEVT_SCROLL_THUMBRELEASE;
extern QZ_API const qzEventType qzEVT_SCROLL_ENDSCROLL;

// qzScrollWinEvent
extern QZ_API const qzEventType qzEVT_SCROLLWIN_TOP;
extern QZ_API const qzEventType qzEVT_SCROLLWIN_BOTTOM;
extern QZ_API const qzEventType qzEVT_SCROLLWIN_LINEUP;
extern QZ_API const qzEventType qzEVT_SCROLLWIN_LINEDOWN;
extern QZ_API const qzEventType qzEVT_SCROLLWIN_PAGEUP;
extern QZ_API const qzEventType qzEVT_SCROLLWIN_PAGEDOWN;
extern QZ_API const qzEventType qzEVT_SCROLLWIN_THUMBTRACK;
extern QZ_API const qzEventType qzEVT_SCROLLWIN_THUMBRELEASE;

// qzSizeEvent
extern QZ_API const qzEventType qzEVT_SIZE;

// qzMoveEvent
extern QZ_API const qzEventType qzEVT_MOVE;

// qzCloseEvent
extern QZ_API const qzEventType qzEVT_CLOSE_WINDOW;
extern QZ_API const qzEventType qzEVT_END_SESSION;
extern QZ_API const qzEventType qzEVT_QUERY_END_SESSION;

// qzActivateEvent
extern QZ_API const qzEventType qzEVT_ACTIVATE_APP;

// Reserved: the library never sends it.
extern QZ_API const qzEventType qzEVT_POWER;

// qzActivateEvent
extern QZ_API const qzEventType qzEVT_ACTIVATE;

// qzWindowCreateEvent
extern QZ_API const qzEventType qzEVT_CREATE;

// qzWindowDestroyEvent
extern QZ_API const qzEventType qzEVT_DESTROY;

// qzShowEvent
extern QZ_API const qzEventType qzEVT_SHOW;

// qzIconizeEvent
extern QZ_API const qzEventType qzEVT_ICONIZE;

// qzMaximizeEvent
extern QZ_API const qzEventType qzEVT_MAXIMIZE;

// qzMouseCaptureChangedEvent
extern QZ_API const qzEventType qzEVT_MOUSE_CAPTURE_CHANGED;

// qzPaintEvent
extern QZ_API const qzEventType qzEVT_PAINT;

// qzEraseEvent
extern QZ_API const qzEventType qzEVT_ERASE_BACKGROUND;

// qzNcPaintEvent
extern QZ_API const qzEventType qzEVT_NC_PAINT;

// Reserved: the library never sends it.
extern QZ_API const qzEventType qzEVT_PAINT_ICON;

// qzMenuEvent
extern QZ_API const qzEventType qzEVT_MENU_OPEN;
extern QZ_API const qzEventType qzEVT_MENU_CLOSE;
extern QZ_API const qzEventType qzEVT_MENU_HIGHLIGHT;

// qzContextMenuEvent
extern QZ_API const qzEventType qzEVT_CONTEXT_MENU;

// qzSysColourChangedEvent
extern QZ_API const qzEventType qzEVT_SYS_COLOUR_CHANGED;

// qzDisplayChangedEvent
extern QZ_API const qzEventType qzEVT_DISPLAY_CHANGED;

// Reserved: the library never sends it.
extern QZ_API const qzEventType qzEVT_SETTING_CHANGED;

// qzQueryNewPaletteEvent
extern QZ_API const qzEventType qzEVT_QUERY_NEW_PALETTE;

// qzPaletteChangedEvent
extern QZ_API const qzEventType qzEVT_PALETTE_CHANGED;

// qzJoystickEvent
extern QZ_API const qzEventType qzEVT_JOY_BUTTON_DOWN;
extern QZ_API const qzEventType qzEVT_JOY_BUTTON_UP;
extern QZ_API const qzEventType qzEVT_JOY_MOVE;
extern QZ_API const qzEventType qzEVT_JOY_ZMOVE;

// qzDropFilesEvent
extern QZ_API const qzEventType qzEVT_DROP_FILES;

// Reserved: the library sends none of these.
extern QZ_API const qzEventType qzEVT_DRAW_ITEM;
extern QZ_API const qzEventType qzEVT_MEASURE_ITEM;
extern QZ_API const qzEventType qzEVT_COMPARE_ITEM;

// qzInitDialogEvent
extern QZ_API const qzEventType qzEVT_INIT_DIALOG;

// qzIdleEvent
extern QZ_API const qzEventType qzEVT_IDLE;

// qzUpdateUIEvent
extern QZ_API const qzEventType qzEVT_UPDATE_UI;

// qzCommandEvent
extern QZ_API const qzEventType qzEVT_COMMAND_LEFT_CLICK;
extern QZ_API const qzEventType qzEVT_COMMAND_LEFT_DCLICK;
extern QZ_API const qzEventType qzEVT_COMMAND_RIGHT_CLICK;
extern QZ_API const qzEventType qzEVT_COMMAND_RIGHT_DCLICK;
extern QZ_API const qzEventType qzEVT_COMMAND_SET_FOCUS;
extern QZ_API const qzEventType qzEVT_COMMAND_KILL_FOCUS;
extern QZ_API const qzEventType qzEVT_COMMAND_ENTER;

// qzHelpEvent
extern QZ_API const qzEventType qzEVT_HELP;
extern QZ_API const qzEventType qzEVT_DETAILED_HELP;
