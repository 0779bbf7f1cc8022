#include "windowing/accelerator_text.h"

#include <qz/core/translate.h>

#include "core/text_case.h"
#include <cctype>
#include <climits>
#include <cstdlib>

namespace {

struct Modifier {
    int flag;
    const char* word;
    const char* written;
};

constexpr Modifier kModifiers[] = {
    {qzACCEL_ALT, "alt", "Alt-"},
    {qzACCEL_CTRL, "ctrl", "Ctrl-"},
    {qzACCEL_SHIFT, "shift", "Shift-"},
};

struct KeyName {
    int code;
    const char* name;
};

/// Of two names for a key, the first is the one that is written.
constexpr KeyName kKeyNames[] = {
    {qzKEY_DELETE, "Del"},    {qzKEY_DELETE, "Delete"},  {qzKEY_INSERT, "Ins"},
    {qzKEY_INSERT, "Insert"}, {qzKEY_RETURN, "Enter"},   {qzKEY_RETURN, "Return"},
    {qzKEY_PAGE_UP, "PgUp"},  {qzKEY_PAGE_DOWN, "PgDn"}, {qzKEY_LEFT, "Left"},
    {qzKEY_RIGHT, "Right"},   {qzKEY_UP, "Up"},          {qzKEY_DOWN, "Down"},
    {qzKEY_HOME, "Home"},     {qzKEY_END, "End"},        {qzKEY_SPACE, "Space"},
    {qzKEY_TAB, "Tab"},
};

/// A token without the blanks around it, which labels may have after the tab or around a plus;
/// a token of blanks alone is the space bar.
qzString WithoutBlanks(const qzString& token) {
    const qzString stripped = token.Strip(qzString::both);
    return stripped.IsEmpty() ? token : stripped;
}

int ModifierFlag(const qzString& token) {
    for (const Modifier& modifier : kModifiers) {
        // The token is in lower case, and a translation may be written as the keyboard shows it.
        if (token == modifier.word || token == qzString(qzTranslate(modifier.word)).Lower())
            return modifier.flag;
    }
    return qzACCEL_NORMAL;
}

bool IsFunctionKey(const qzString& token) {
    return (token.length() == 2 || token.length() == 3) && token.c_str()[0] == 'f' &&
           token.find_first_not_of("0123456789", 1) == qzString::npos;
}

/// 0 if the token names no key.
int KeyCode(const qzString& token, bool hasModifier) {
    if (token.length() == 1) {
        const auto character = static_cast<unsigned char>(token.c_str()[0]);
        // The virtual keys of letters are the ASCII capitals; any other character goes through
        // the keyboard layout as it is.
        return hasModifier ? static_cast<unsigned char>(qz::AsciiUpper(character)) : character;
    }
    if (IsFunctionKey(token))
        return qzKEY_F1 - 1 + std::atoi(token.c_str() + 1);
    for (const KeyName& key : kKeyNames) {
        if (token.CmpNoCase(key.name) == 0)
            return key.code;
    }
    return 0;
}

qzString KeyText(int code) {
    for (const KeyName& key : kKeyNames) {
        if (key.code == code)
            return key.name;
    }
    if (code >= qzKEY_F1 && code <= qzKEY_F24)
        return qzString::Format("F%d", code - qzKEY_F1 + 1);
    if (code > qzKEY_SPACE && code <= UCHAR_MAX)
        return qzString(static_cast<char>(code));
    return qzString();
}

} // namespace

namespace qz {

std::optional<qzAcceleratorEntry> ParseAccelerator(const qzString& label) {
    const qzString text = label.AfterFirst('\t').Lower();
    int flags = qzACCEL_NORMAL;
    qzString token;
    for (const char* next = text.c_str(); *next; ++next) {
        // With nothing before it, a plus or minus is the key itself.
        if ((*next == '+' || *next == '-') && !token.IsEmpty()) {
            flags |= ModifierFlag(WithoutBlanks(token));
            token.Empty();
        } else {
            token += *next;
        }
    }

    const int code = KeyCode(WithoutBlanks(token), flags != qzACCEL_NORMAL);
    if (code == 0)
        return std::nullopt;
    return qzAcceleratorEntry(flags, code);
}

qzString FormatAccelerator(const qzAcceleratorEntry& entry) {
    qzString text;
    for (const Modifier& modifier : kModifiers) {
        if (entry.GetFlags() & modifier.flag)
            text += modifier.written;
    }
    return text + KeyText(entry.GetKeyCode());
}

} // namespace qz

qzAcceleratorEntry* qzGetAccelFromString(const qzString& label) {
    const std::optional<qzAcceleratorEntry> entry = qz::ParseAccelerator(label);
    return entry ? new qzAcceleratorEntry(*entry) : nullptr;
}
