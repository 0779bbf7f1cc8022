#pragma once

#include <qz/core/list.h>
#include <qz/windowing/events.h>
#include <qz/windowing/validator.h>

class qzTextCtrl;

// What a qzTextValidator lets through. The bits combine.
constexpr long qzACCEPT_ANY = 0x0000;
constexpr long qzACCEPT_ASCII = 0x0001;
constexpr long qzACCEPT_ALPHABETIC = 0x0002;
constexpr long qzACCEPT_ALPHANUMERIC = 0x0004;
/// Lets the digits 0 to 9 and . , - be typed, and Validate() passes a value made of those and
/// e E +. Only the characters are looked at, one by one, not whether they make a number: "42.5-",
/// "1,2,3" and "--" pass. A program that needs a number checks it itself, with qzString::ToDouble()
/// for example.
constexpr long qzACCEPT_NUMERIC = 0x0008;
// The whole value is, or is not, in the list. Validate() then looks at no other bit.
constexpr long qzACCEPT_INCLUDED_VALUES = 0x0010;
constexpr long qzREFUSE_EXCLUDED_VALUES = 0x0020;
// Each character is, or is not, in the list as a string of its own.
constexpr long qzACCEPT_INCLUDED_CHARS = 0x0040;
constexpr long qzREFUSE_EXCLUDED_CHARS = 0x0080;

/// Filters what is typed into a text control, checks its value and moves it to and from a string.
/// Without a string it only filters: Validate() and the transfers fail.
class QZ_API qzTextValidator : public qzValidator {
    QZ_CLASS(qzTextValidator)
    QZ_HAS_EVENT_TABLE

public:
    explicit qzTextValidator(long style = qzACCEPT_ANY, qzString* variable = nullptr);
    qzTextValidator(const qzTextValidator& other);

    /// The other's lists are added to this one's.
    bool Copy(const qzTextValidator& other);
    qzObject* Clone() const override;
    /// Tells the user in a message box what is wrong. A disabled control is always valid.
    bool Validate(qzWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    long GetStyle() const { return m_style; }
    void SetStyle(long style) { m_style = style; }
    const qzStringList& GetIncludeList() const { return m_includeList; }
    const qzStringList& GetExcludeList() const { return m_excludeList; }
    void SetIncludeList(const qzStringList& list);
    void SetExcludeList(const qzStringList& list);
    bool IsInCharIncludeList(const qzString& text) const;
    bool IsNotInCharExcludeList(const qzString& text) const;

    void OnChar(qzKeyEvent& event);

private:
    /// Null unless there are both a text control and a variable.
    qzTextCtrl* GetTextCtrl() const;
    /// The translated complaint, with a %s for the value; null if the value is valid.
    const char* FindFault(const qzString& value) const;
    bool PassesCharLists(const qzString& text) const;
    bool AcceptsKey(int keyCode) const;

    long m_style;
    qzString* m_variable;
    qzStringList m_includeList;
    qzStringList m_excludeList;
};
