/// \file
/// The style and extra-style bits that every window understands. The low sixteen bits of the style
/// belong to the individual classes and are named in their headers.
#pragma once

/// Resizing repaints only the newly exposed area. Counts only when the window is created.
constexpr long qzNO_FULL_REPAINT_ON_RESIZE = 0x00010000;
/// The window is created hidden.
constexpr long qzPOPUP_WINDOW = 0x00020000;
/// The same bit, as IsRetained() reads it.
constexpr long qzRETAINED = qzPOPUP_WINDOW;
/// Tab, Enter and the arrows reach the window instead of moving the focus.
constexpr long qzWANTS_CHARS = 0x00040000;
/// The window does the dialog keyboard handling for its children.
constexpr long qzTAB_TRAVERSAL = 0x00080000;
constexpr long qzTRANSPARENT_WINDOW = 0x00100000;
constexpr long qzCLIP_CHILDREN = 0x00400000;
/// The window draws in colours of its own, so its controls get no automatic sunken border.
constexpr long qzUSER_COLOURS = 0x00800000;
/// For child windows; on a top-level window this bit asks for a caption.
constexpr long qzCLIP_SIBLINGS = 0x20000000;
constexpr long qzHSCROLL = 0x40000000;
constexpr long qzVSCROLL = static_cast<long>(0x80000000UL);

// Borders: at most one of them. Without any, controls are sunken and other windows have none.
constexpr long qzNO_BORDER = 0x00200000;
constexpr long qzSTATIC_BORDER = 0x01000000;
constexpr long qzSIMPLE_BORDER = 0x02000000;
constexpr long qzRAISED_BORDER = 0x04000000;
constexpr long qzSUNKEN_BORDER = 0x08000000;
constexpr long qzDOUBLE_BORDER = 0x10000000;
constexpr long qzBORDER_MASK = qzNO_BORDER | qzSTATIC_BORDER | qzSIMPLE_BORDER | qzRAISED_BORDER |
                               qzSUNKEN_BORDER | qzDOUBLE_BORDER;

// Extra styles, for SetExtraStyle().

/// Validation and data transfer descend into grandchildren. New children inherit the bit.
constexpr long qzEX_VALIDATE_RECURSIVELY = 0x1;
/// Command events do not travel on to this window's parent.
constexpr long qzEX_BLOCK_EVENTS = 0x2;
