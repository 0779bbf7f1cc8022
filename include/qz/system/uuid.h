/// \file
/// Universally unique identifiers.
#pragma once

#include <guiddef.h>

#include <qz/core/defs.h>

/// A GUID and its two text forms, which are null until it has been given a value.
class QZ_API Uuid {
public:
    Uuid() = default;
    explicit Uuid(const GUID& value) { Set(value); }

    /// Takes a value that has never been used before.
    void Create();
    void Set(const GUID& value);
    /// Parses the canonical form. False, without a change, for any other text.
    bool Set(const char* text);

    const GUID& GetValue() const { return m_value; }
    /// "01234567-89ab-cdef-0123-456789abcdef"
    const char* GetText() const { return m_text[0] ? m_text : nullptr; }
    /// "0x01234567,0x89AB,0xCDEF,0x01,0x23,0x45,0x67,0x89,0xAB,0xCD,0xEF"
    const char* GetCForm() const { return m_cForm[0] ? m_cForm : nullptr; }

    /// Rebuilds the C form from the value.
    void UuidToCForm();

private:
    GUID m_value = {};
    char m_text[37] = {};
    char m_cForm[100] = {};
};
