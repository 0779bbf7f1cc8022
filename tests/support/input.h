// Real mouse and keyboard input, which takes the same road as the user's.
// Points are in the native client coordinates of the window given with them.
#pragma once

#include <qz/win32.h>
#include <qz/windowing/window.h>

#include <initializer_list>
#include <string_view>

namespace qz::test {

enum class Button { Left, Middle, Right };

/// Virtual keys to hold down meanwhile: `{VK_CONTROL, VK_SHIFT}`.
using Modifiers = std::initializer_list<int>;

// These return when the input has been handled; if it opens a dialog or menu, when that closes.

void MoveMouse(const qzWindow* window, const qzPoint& point);
/// Moves the mouse to a corner of the screen where tests have no windows.
void ParkMouse();
void PressMouse(Button button = Button::Left);
void ReleaseMouse(Button button = Button::Left);
/// Two clicks in a row never count as a double click.
void Click(const qzWindow* window, const qzPoint& point, Button button = Button::Left,
           Modifiers modifiers = {});
/// Clicks on the middle of the window.
void Click(const qzWindow* window);
void DoubleClick(const qzWindow* window, const qzPoint& point, Button button = Button::Left);
/// With the left button, by way of a few points in between.
void Drag(const qzWindow* window, const qzPoint& from, const qzPoint& to);
/// A click and at once a drag from the same point, whose press is the second of a double click.
void ClickThenDrag(const qzWindow* window, const qzPoint& from, const qzPoint& to);
/// Positive away from the user.
void TurnWheel(int notches);

void HoldKey(int virtualKey);
void ReleaseKey(int virtualKey);
void PressKey(int virtualKey, Modifiers modifiers = {});
void TypeText(std::string_view text);

// These leave the input in the queue, for a modal loop or a menu that is running or about to.

void QueueMouseMove(const qzPoint& screenPoint);
void QueueMouseButton(Button button, bool down);
void QueueClick(const qzWindow* window, const qzPoint& point, Button button = Button::Left);
void QueueKey(int virtualKey, Modifiers modifiers = {});

} // namespace qz::test
