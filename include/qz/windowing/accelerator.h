/// \file
/// Keyboard shortcuts, which turn a keystroke into a menu command.
#pragma once

#include <qz/core/key_codes.h>
#include <qz/core/object.h>
#include <qz/core/string.h>

class qzWindow;

constexpr int qzACCEL_NORMAL = 0;
constexpr int qzACCEL_ALT = 1;
constexpr int qzACCEL_CTRL = 2;
constexpr int qzACCEL_SHIFT = 4;

/// Without a modifier, a character matches as it is typed, case included. With one it stands for
/// its key. Only the low 16 bits of the command reach Windows.
class qzAcceleratorEntry {
public:
    qzAcceleratorEntry() = default;
    qzAcceleratorEntry(int flags, int keyCode, int command = 0)
        : m_flags(flags), m_keyCode(keyCode), m_command(command) {}

    void Set(int flags, int keyCode, int command) { *this = {flags, keyCode, command}; }
    int GetFlags() const { return m_flags; }
    int GetKeyCode() const { return m_keyCode; }
    int GetCommand() const { return m_command; }

    bool operator==(const qzAcceleratorEntry& other) const {
        return m_flags == other.m_flags && m_keyCode == other.m_keyCode &&
               m_command == other.m_command;
    }
    bool operator!=(const qzAcceleratorEntry& other) const { return !(*this == other); }

private:
    int m_flags = qzACCEL_NORMAL;
    int m_keyCode = 0;
    int m_command = 0;
};

/// A Windows accelerator table. Copies share it.
class QZ_API qzAcceleratorTable : public qzObject {
    QZ_CLASS(qzAcceleratorTable)

public:
    qzAcceleratorTable() = default;
    /// Loads a table from the program's resources.
    explicit qzAcceleratorTable(const qzString& resource);
    qzAcceleratorTable(int count, const qzAcceleratorEntry* entries);
    qzAcceleratorTable(const qzAcceleratorTable& other) : qzObject() { Ref(other); }
    qzAcceleratorTable& operator=(const qzAcceleratorTable& other) {
        Ref(other);
        return *this;
    }

    bool operator==(const qzAcceleratorTable& other) const {
        return GetRefData() == other.GetRefData();
    }
    bool operator!=(const qzAcceleratorTable& other) const { return !(*this == other); }

    bool Ok() const;
    QZHACCEL GetHACCEL() const;
    /// Hands the handle over to this table and its copies. Ok() stays as it is.
    void SetHACCEL(QZHACCEL handle);

    /// True if the message was a shortcut; its command has then been sent to the window.
    bool Translate(qzWindow* window, QZMSG* message) const;
};

extern QZ_API qzAcceleratorTable qzNullAcceleratorTable;

/// Reads the shortcut after the tab of a menu label such as "&Save\tCtrl+S". The caller owns the
/// result, which is null if the label names no key. Unknown modifiers are ignored.
QZ_API qzAcceleratorEntry* qzGetAccelFromString(const qzString& label);
