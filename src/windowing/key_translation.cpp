// Between the virtual keys of Windows and the key codes of the library.
#include <qz/win32.h>
#include <qz/windowing/window.h>

namespace {

/// Keys that follow each other in both numberings.
struct KeyRun {
    int firstKey;
    int firstCode;
    int count = 1;
};

constexpr KeyRun kTranslatedBothWays[] = {
    {VK_CANCEL, qzKEY_CANCEL},
    {VK_CLEAR, qzKEY_CLEAR},
    {VK_SHIFT, qzKEY_SHIFT},
    {VK_CONTROL, qzKEY_CONTROL},
    {VK_MENU, qzKEY_ALT},
    {VK_PAUSE, qzKEY_PAUSE},
    {VK_PRIOR, qzKEY_PAGE_UP, VK_EXECUTE - VK_PRIOR + 1},
    {VK_INSERT, qzKEY_INSERT},
    {VK_DELETE, qzKEY_DELETE},
    {VK_HELP, qzKEY_HELP},
    {VK_NUMPAD0, qzKEY_NUMPAD0, VK_NUMPAD9 - VK_NUMPAD0 + 1},
    {VK_MULTIPLY, qzKEY_NUMPAD_MULTIPLY},
    {VK_ADD, qzKEY_NUMPAD_ADD},
    {VK_SUBTRACT, qzKEY_NUMPAD_SUBTRACT},
    {VK_DECIMAL, qzKEY_NUMPAD_DECIMAL},
    {VK_DIVIDE, qzKEY_NUMPAD_DIVIDE},
    {VK_F1, qzKEY_F1, VK_F24 - VK_F1 + 1},
    {VK_NUMLOCK, qzKEY_NUM_LOCK},
    {VK_SCROLL, qzKEY_SCROLL_LOCK},
};

int CodeOfOneWayKey(int virtualKey) {
    switch (virtualKey) {
    case VK_BACK: return qzKEY_BACK;
    case VK_TAB: return qzKEY_TAB;
    case VK_RETURN: return qzKEY_RETURN;
    case VK_ESCAPE: return qzKEY_ESCAPE;
    case VK_SPACE: return qzKEY_SPACE;
    case VK_CAPITAL: return qzKEY_CAPS_LOCK;
    case VK_OEM_1: return ';';
    case VK_OEM_PLUS: return '+';
    case VK_OEM_COMMA: return ',';
    case VK_OEM_MINUS: return '-';
    case VK_OEM_PERIOD: return '.';
    case VK_OEM_2: return '/';
    case VK_OEM_3: return '~';
    case VK_OEM_4: return '[';
    case VK_OEM_5: return '\\';
    case VK_OEM_6: return ']';
    case VK_OEM_7: return '\'';
    default: return 0;
    }
}

} // namespace

int qzCharCodeMSWToQZ(int virtualKey) {
    for (const KeyRun& run : kTranslatedBothWays)
        if (virtualKey >= run.firstKey && virtualKey < run.firstKey + run.count)
            return run.firstCode + virtualKey - run.firstKey;
    return CodeOfOneWayKey(virtualKey);
}

int qzCharCodeQZToMSW(int keyCode, bool* isVirtual) {
    int virtualKey = 0;
    for (const KeyRun& run : kTranslatedBothWays)
        if (keyCode >= run.firstCode && keyCode < run.firstCode + run.count)
            virtualKey = run.firstKey + keyCode - run.firstCode;
    if (isVirtual)
        *isVirtual = virtualKey != 0;
    return virtualKey ? virtualKey : keyCode;
}
