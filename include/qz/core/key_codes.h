/// \file
/// The codes that key events and accelerators carry. A key that types a character has that
/// character's code.
#pragma once

constexpr int qzKEY_BACK = 8;
constexpr int qzKEY_TAB = 9;
constexpr int qzKEY_RETURN = 13;
constexpr int qzKEY_ESCAPE = 27;
constexpr int qzKEY_SPACE = 32;
constexpr int qzKEY_DELETE = 127;

/// The codes from here on stand for keys that type nothing.
constexpr int qzKEY_FIRST_SPECIAL = 300;

constexpr int qzKEY_CANCEL = 303;
constexpr int qzKEY_CLEAR = 305;
constexpr int qzKEY_SHIFT = 306;
constexpr int qzKEY_CONTROL = 308;
constexpr int qzKEY_ALT = 309;
constexpr int qzKEY_PAUSE = 310;
constexpr int qzKEY_CAPS_LOCK = 311;
constexpr int qzKEY_PAGE_UP = 312;
constexpr int qzKEY_PAGE_DOWN = 313;
constexpr int qzKEY_END = 314;
constexpr int qzKEY_HOME = 315;
constexpr int qzKEY_LEFT = 316;
constexpr int qzKEY_UP = 317;
constexpr int qzKEY_RIGHT = 318;
constexpr int qzKEY_DOWN = 319;
constexpr int qzKEY_SELECT = 320;
constexpr int qzKEY_PRINT = 321;
constexpr int qzKEY_EXECUTE = 322;
constexpr int qzKEY_INSERT = 324;
constexpr int qzKEY_HELP = 325;
constexpr int qzKEY_NUM_LOCK = 366;
constexpr int qzKEY_SCROLL_LOCK = 367;
/// Second codes for Page Up and Page Down, which no key produces but scrolled windows obey.
constexpr int qzKEY_OTHER_PAGE_UP = 368;
constexpr int qzKEY_OTHER_PAGE_DOWN = 369;

constexpr int qzKEY_F1 = 342;
constexpr int qzKEY_F2 = 343;
constexpr int qzKEY_F3 = 344;
constexpr int qzKEY_F4 = 345;
constexpr int qzKEY_F5 = 346;
constexpr int qzKEY_F6 = 347;
constexpr int qzKEY_F7 = 348;
constexpr int qzKEY_F8 = 349;
constexpr int qzKEY_F9 = 350;
constexpr int qzKEY_F10 = 351;
constexpr int qzKEY_F11 = 352;
constexpr int qzKEY_F12 = 353;
constexpr int qzKEY_F13 = 354;
constexpr int qzKEY_F14 = 355;
constexpr int qzKEY_F15 = 356;
constexpr int qzKEY_F16 = 357;
constexpr int qzKEY_F17 = 358;
constexpr int qzKEY_F18 = 359;
constexpr int qzKEY_F19 = 360;
constexpr int qzKEY_F20 = 361;
constexpr int qzKEY_F21 = 362;
constexpr int qzKEY_F22 = 363;
constexpr int qzKEY_F23 = 364;
constexpr int qzKEY_F24 = 365;

constexpr int qzKEY_NUMPAD0 = 326;
constexpr int qzKEY_NUMPAD1 = 327;
constexpr int qzKEY_NUMPAD2 = 328;
constexpr int qzKEY_NUMPAD3 = 329;
constexpr int qzKEY_NUMPAD4 = 330;
constexpr int qzKEY_NUMPAD5 = 331;
constexpr int qzKEY_NUMPAD6 = 332;
constexpr int qzKEY_NUMPAD7 = 333;
constexpr int qzKEY_NUMPAD8 = 334;
constexpr int qzKEY_NUMPAD9 = 335;
constexpr int qzKEY_NUMPAD_MULTIPLY = 391;
constexpr int qzKEY_NUMPAD_ADD = 392;
constexpr int qzKEY_NUMPAD_SUBTRACT = 394;
constexpr int qzKEY_NUMPAD_DECIMAL = 395;
constexpr int qzKEY_NUMPAD_DIVIDE = 396;

// No Windows key is translated to these, but controls accept them in events made by a program.
constexpr int qzKEY_MULTIPLY = 336;
constexpr int qzKEY_ADD = 337;
constexpr int qzKEY_SUBTRACT = 339;
constexpr int qzKEY_DECIMAL = 340;
constexpr int qzKEY_DIVIDE = 341;
constexpr int qzKEY_NUMPAD_ENTER = 372;
