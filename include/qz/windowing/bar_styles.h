/// \file
/// The styles of the status bar and the tool bar, which frames need too.
#pragma once

#include <qz/windowing/styles.h>

constexpr long qzSTATUS_SIZE_GRIP = 0x0010;

constexpr long qzTOOLBAR_HORIZONTAL = 0x0004;
constexpr long qzTOOLBAR_VERTICAL = 0x0008;
/// For the simple tool bar only.
constexpr long qzTOOLBAR_3D_BUTTONS = 0x0010;
constexpr long qzTOOLBAR_FLAT = 0x0020;
/// Accepted, and without effect.
constexpr long qzTOOLBAR_DOCKABLE = 0x0040;
constexpr long qzTOOLBAR_NO_ICONS = 0x0080;
/// The buttons show the labels of their tools.
constexpr long qzTOOLBAR_TEXT = 0x0100;
constexpr long qzTOOLBAR_NO_DIVIDER = 0x0200;
/// The bar stays where it is put instead of moving to the edge of its parent.
constexpr long qzTOOLBAR_NO_PARENT_ALIGN = 0x0400;

constexpr long qzTOOLBAR_DEFAULT_STYLE = qzNO_BORDER | qzTOOLBAR_HORIZONTAL;
