/*
 * Moves text between a string and the text control that the validator watches, and judges that
 * text by the flags in m_style. OnChar tests each typed key by itself, while Validate has
 * FindFault test the whole text. Both go through one table of character rules and the same two
 * lists, but the flags for whole values count only in FindFault, since a single key cannot settle
 * them. The string is reached through a plain pointer, so it must outlive its use by the validator
 * and by any copy.
 */
#include <qz/controls/text_validator.h>

#include <qz/controls/text_ctrl.h>
#include <qz/core/key_codes.h>
#include <qz/core/translate.h>
#include <qz/system/utils.h>
#include <qz/windowing/message_dialog.h>

#include "core/text_case.h"
#include <algorithm>
#include <cctype>
#include <climits>

QZ_DYNAMIC_CLASS(qzTextValidator, qzValidator)

QZ_EVENT_TABLE(qzTextValidator, qzValidator, qzOn(qzEVT_CHAR, &qzTextValidator::OnChar))

namespace {

using CharTest = bool (*)(unsigned char);

// The unsigned parameter matters: a byte such as 200 would be negative as a signed char and pass
// this comparison.
bool IsAscii(unsigned char c) {
    return c <= SCHAR_MAX;
}

bool IsAlphabetic(unsigned char c) {
    const char text[] = {static_cast<char>(c)};
    return qz::IsLetters(std::string_view(text, 1));
}

bool IsAlphanumeric(unsigned char c) {
    return IsAlphabetic(c) || std::isdigit(c);
}

bool IsTypedInNumbers(unsigned char c) {
    return std::isdigit(c) || c == '.' || c == ',' || c == '-';
}

// Wider than what may be typed: 1e+5 passes as a value, though its e and + are refused as keys.
bool OccursInNumbers(unsigned char c) {
    return IsTypedInNumbers(c) || c == 'e' || c == 'E' || c == '+';
}

// Ties a style flag to two tests, one for the characters of a whole value and one for a typed key.
// The complaint is translated when it is used, and its %s takes the value.
struct CharRule {
    long style;
    CharTest inValue;
    CharTest typed;
    const char* complaint;
};

// The order decides which complaint is shown, as FindFault stops at the first rule that fails.
// With the ASCII and numeric flags both set, a value holding the byte 200 gets the ASCII
// complaint.
constexpr CharRule kCharRules[] = {
    {qzACCEPT_ASCII, IsAscii, IsAscii, "'%s' should only contain ASCII characters."},
    {qzACCEPT_ALPHABETIC, IsAlphabetic, IsAlphabetic,
     "'%s' should only contain alphabetic characters."},
    {qzACCEPT_ALPHANUMERIC, IsAlphanumeric, IsAlphanumeric,
     "'%s' should only contain alphabetic or numeric characters."},
    {qzACCEPT_NUMERIC, OccursInNumbers, IsTypedInNumbers, "'%s' should be numeric."},
};

bool HasChar(const qzStringList& list, char c) {
    const char text[] = {c, '\0'};
    return list.Member(text);
}

void AddAll(qzStringList& list, const qzStringList& more) {
    for (const char* text : qzStringList(more)) // a copy, since the two may be the same list
        list.Add(text);
}

} // namespace

qzTextValidator::qzTextValidator(long style, qzString* variable)
    : m_style(style), m_variable(variable) {}

qzTextValidator::qzTextValidator(const qzTextValidator& other) : qzValidator() {
    Copy(other);
}

bool qzTextValidator::Copy(const qzTextValidator& other) {
    m_validatorWindow = other.m_validatorWindow;
    m_style = other.m_style;
    // Only the pointer is copied, so the copy reads and writes the same string.
    m_variable = other.m_variable;
    AddAll(m_includeList, other.m_includeList);
    AddAll(m_excludeList, other.m_excludeList);
    return true;
}

qzObject* qzTextValidator::Clone() const {
    return new qzTextValidator(*this);
}

void qzTextValidator::SetIncludeList(const qzStringList& list) {
    m_includeList = list;
}

void qzTextValidator::SetExcludeList(const qzStringList& list) {
    m_excludeList = list;
}

bool qzTextValidator::IsInCharIncludeList(const qzString& text) const {
    return std::all_of(text.begin(), text.end(), [&](char c) { return HasChar(m_includeList, c); });
}

bool qzTextValidator::IsNotInCharExcludeList(const qzString& text) const {
    return std::none_of(text.begin(), text.end(),
                        [&](char c) { return HasChar(m_excludeList, c); });
}

// A list counts only while its flag is set, and an empty text passes both.
bool qzTextValidator::PassesCharLists(const qzString& text) const {
    return (!(m_style & qzACCEPT_INCLUDED_CHARS) || IsInCharIncludeList(text)) &&
           (!(m_style & qzREFUSE_EXCLUDED_CHARS) || IsNotInCharExcludeList(text));
}

// Gives null without a variable or when the window is no qzTextCtrl; both transfers and Validate
// then return false.
qzTextCtrl* qzTextValidator::GetTextCtrl() const {
    return m_variable ? qzDynamicCast<qzTextCtrl>(GetWindow()) : nullptr;
}

bool qzTextValidator::TransferToWindow() {
    qzTextCtrl* control = GetTextCtrl();
    if (control)
        control->SetValue(*m_variable);
    return control != nullptr;
}

bool qzTextValidator::TransferFromWindow() {
    const qzTextCtrl* control = GetTextCtrl();
    if (control)
        *m_variable = control->GetValue();
    return control != nullptr;
}

// Returns null for an acceptable value, otherwise a translated format with one %s. A flag for
// whole values decides alone: once it is set, the character rules and character lists are not
// consulted.
const char* qzTextValidator::FindFault(const qzString& value) const {
    const char* invalid = qzTranslate("'%s' is invalid");
    if (m_style & qzACCEPT_INCLUDED_VALUES)
        return m_includeList.Member(value.c_str()) ? nullptr : invalid;
    if (m_style & qzREFUSE_EXCLUDED_VALUES)
        return m_excludeList.Member(value.c_str()) ? invalid : nullptr;

    for (const CharRule& rule : kCharRules)
        if ((m_style & rule.style) && !std::all_of(value.begin(), value.end(), rule.inValue))
            return qzTranslate(rule.complaint);
    return PassesCharLists(value) ? nullptr : invalid;
}

bool qzTextValidator::Validate(qzWindow* parent) {
    qzTextCtrl* control = GetTextCtrl();
    if (!control)
        return false;
    const qzString value = control->GetValue();
    // A disabled control passes whatever it holds, since the user could not correct it there.
    const char* fault = control->IsEnabled() ? FindFault(value) : nullptr;
    if (!fault)
        return true;

    control->SetFocus();
    qzMessageBox(qzString::Format(fault, value.c_str()), qzTranslate("Validation conflict"),
                 qzOK | qzICON_WARNING, parent);
    return false;
}

// Control characters, Delete and the special keys pass whatever the flags are, so that editing and
// moving about still work.
bool qzTextValidator::AcceptsKey(int keyCode) const {
    if (keyCode < qzKEY_SPACE || keyCode == qzKEY_DELETE || keyCode > qzKEY_FIRST_SPECIAL)
        return true;
    // A code above 255 fails before it is narrowed to the unsigned char of the test, where 321
    // would turn into 65, the letter A.
    for (const CharRule& rule : kCharRules)
        if ((m_style & rule.style) && (keyCode > UCHAR_MAX || !rule.typed(keyCode)))
            return false;
    return PassesCharLists(qzString(static_cast<char>(keyCode)));
}

void qzTextValidator::OnChar(qzKeyEvent& event) {
    // Skip lets the key go on to the control; a refused key ends here.
    if (!GetWindow() || AcceptsKey(event.GetKeyCode()))
        event.Skip();
    else if (!IsSilent())
        qzBell();
}
