/// \file
/// The standard ids of commands and buttons, and the flags that choose a dialog's buttons and icon.
///
/// Ids for a program's own commands and windows: the standard ids below lie from 4001 to 5112
/// (the children of an MDI frame take 4100 to 4600), and the directory control's windows take 7000
/// and 7001. qzNewId() counts up from 100, and windows made with qzID_ANY get ids from -201 down.
/// Windows carries a command's id in 16 bits, and a dialog control's as a signed number of 16 bits,
/// so a program's fixed ids are safe from 1 to 99 and from 10000 to 32767, and qzNewId() stays
/// clear of the standard ids for its first 3900 ids. Fixed ids from 100 to 3999 are safe too once
/// the highest is given to qzRegisterId(), so that qzNewId() gives only greater ones.
#pragma once

#include <qz/core/defs.h>

/// For a window: choose an id. In an event table: every id.
constexpr int qzID_ANY = -1;
constexpr int qzID_SEPARATOR = -1;

// The Window menu of an MDI frame.
constexpr int qzID_MDI_TILE_HORIZONTALLY = 4001;
constexpr int qzID_MDI_CASCADE = 4002;
constexpr int qzID_MDI_ARRANGE_ICONS = 4003;
constexpr int qzID_MDI_NEXT = 4004;
constexpr int qzID_MDI_TILE_VERTICALLY = 4005;
constexpr int qzID_MDI_PREVIOUS = 4006;

// The File and Edit menus.
constexpr int qzID_OPEN = 5000;
constexpr int qzID_CLOSE = 5001;
constexpr int qzID_NEW = 5002;
constexpr int qzID_SAVE = 5003;
constexpr int qzID_SAVE_AS = 5004;
constexpr int qzID_REVERT = 5005;
constexpr int qzID_EXIT = 5006;
constexpr int qzID_UNDO = 5007;
constexpr int qzID_REDO = 5008;
constexpr int qzID_HELP = 5009;
constexpr int qzID_PRINT = 5010;
constexpr int qzID_PRINT_SETUP = 5011;
constexpr int qzID_PREVIEW = 5012;
constexpr int qzID_CLOSE_ALL = 5018;

constexpr int qzID_CUT = 5030;
constexpr int qzID_COPY = 5031;
constexpr int qzID_PASTE = 5032;
constexpr int qzID_CLEAR = 5033;
constexpr int qzID_SELECT_ALL = 5036;

// The nine entries of a menu's list of recent files.
constexpr int qzID_RECENT_FILE_FIRST = 5050;
constexpr int qzID_RECENT_FILE_LAST = 5058;

// Dialog buttons, which are also the results of modal dialogs.
constexpr int qzID_OK = 5100;
constexpr int qzID_CANCEL = 5101;
constexpr int qzID_APPLY = 5102;
constexpr int qzID_YES = 5103;
constexpr int qzID_NO = 5104;
constexpr int qzID_FORWARD = 5106;
constexpr int qzID_BACKWARD = 5107;
constexpr int qzID_MORE = 5109;
constexpr int qzID_SETUP = 5110;
constexpr int qzID_CONTEXT_HELP = 5112;

// The buttons of a dialog. The first four are also the answers of qzMessageBox().
constexpr int qzYES = 0x0002;
constexpr int qzOK = 0x0004;
constexpr int qzNO = 0x0008;
constexpr int qzCANCEL = 0x0010;
constexpr int qzYES_NO = qzYES | qzNO;
constexpr int qzNO_DEFAULT = 0x0080; ///< No is the default button in place of Yes.
constexpr int qzFORWARD = 0x1000;
constexpr int qzBACKWARD = 0x2000;
constexpr int qzHELP = 0x8000;
constexpr int qzMORE = 0x10000;
constexpr int qzSETUP = 0x20000;

/// Centres a dialog on its parent. A system message box places itself.
constexpr int qzCENTRE = 0x0001;

// The icon of a message.
constexpr int qzICON_WARNING = 0x0100;
constexpr int qzICON_ERROR = 0x0200;
constexpr int qzICON_QUESTION = 0x0400;
constexpr int qzICON_INFORMATION = 0x0800;
