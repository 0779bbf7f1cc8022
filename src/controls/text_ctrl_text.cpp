// Reading and writing the text of a text control, and the positions in it.
#include <qz/controls/text_ctrl.h>

#include "controls/control_support.h"

#include <qz/streams/text_file.h>
#include <qz/windowing/window_utils.h>

#include <richedit.h>

#include <algorithm>
#include <cstring>

namespace {

/// Longer values are written without first being compared with the present one.
constexpr unsigned kMaxComparedLength = 1024;
/// The room that is left when the native limit is raised.
constexpr size_t kLimitHeadroom = 0x8000;
/// The most that EM_LIMITTEXT and EM_GETLINE can be told.
constexpr size_t kMaxShortCount = 0xFFFF;

qzString ToLibraryLineEnds(const qzString& text) {
    return qzTextBuffer::Translate(text, qzLINE_END_UNIX);
}

} // namespace

qzString qzTextCtrl::ToNativeLineEnds(const qzString& text) const {
    return IsMultiLine() ? qzTextBuffer::Translate(text, qzLINE_END_DOS) : text;
}

qzString qzTextCtrl::GetValue() const {
    return GetRange(0, -1);
}

qzString qzTextCtrl::GetRange(long from, long to) const {
    if (from < 0 || (from >= to && to != -1))
        return qzString();
    if (IsRich())
        return GetRichRange(from, to);
    return ToLibraryLineEnds(
        qzGetWindowText(m_hWnd).Mid(from, to == -1 ? qzString::npos : to - from));
}

qzString qzTextCtrl::GetRichRange(long from, long to) const {
    const int length = ::GetWindowTextLengthA(m_hWnd);
    if (from >= length)
        return qzString();

    std::vector<char> buffer(length + 2);
    TEXTRANGEA range = {{from, to == -1 ? length + 1 : to}, buffer.data()};
    qz::SendTo(m_hWnd, EM_GETTEXTRANGE, 0, &range);
    if (m_richVersion == 1)
        return ToLibraryLineEnds(buffer.data());
    std::replace(buffer.begin(), buffer.end(), '\r', '\n');
    return buffer.data();
}

void qzTextCtrl::SetValue(const qzString& value) {
    const qz::WindowWatch self(this);
    if (value.length() > kMaxComparedLength || value != GetValue())
        DoWriteText(value, false);
    if (!self)
        return;
    DiscardEdits();
    SetInsertionPoint(0);
}

void qzTextCtrl::WriteText(const qzString& text) {
    DoWriteText(text, true);
}

void qzTextCtrl::AppendText(const qzString& text) {
    const qz::WindowWatch self(this);
    SetInsertionPointEnd();
    WriteText(text);
    if (self && IsMultiLine() && m_richVersion == 2)
        qz::SendTo(m_hWnd, EM_LINESCROLL, 0, GetNumberOfLines());
}

void qzTextCtrl::DoWriteText(const qzString& text, bool selectionOnly) {
    const qzString native = ToNativeLineEnds(text);
    AdjustSpaceLimit(native.length());
    if (IsRich() && !m_defaultStyle.IsDefault()) {
        long from = 0;
        long to = 0;
        GetSelection(&from, &to);
        SetStyle(from, to, m_defaultStyle);
    }

    const qz::WindowWatch self(this);
    if (!WriteInFontEncoding(native, selectionOnly) && self)
        WriteNatively(native, selectionOnly);
    // If the write changed nothing, the flag would swallow the user's next edit.
    if (self)
        m_suppressNextUpdate = false;
}

void qzTextCtrl::WriteNatively(const qzString& text, bool selectionOnly) {
    m_suppressNextUpdate = IsRich() || (selectionOnly && HasSelection());
    if (selectionOnly)
        qz::SendTo(m_hWnd, EM_REPLACESEL, FALSE, text.c_str());
    else
        SetWholeText(text);
}

void qzTextCtrl::SetWholeText(const qzString& text) {
    const bool isSilent = !IsRich() && IsMultiLine(); // such a control sends no EN_CHANGE for this
    const qz::WindowWatch self(this);
    qz::SendTo(m_hWnd, WM_SETTEXT, 0, text.c_str());
    if (self && isSilent)
        SendUpdateEvent();
}

void qzTextCtrl::Clear() {
    SetWholeText(qzString());
}

void qzTextCtrl::Replace(long from, long to, const qzString& text) {
    const qzString native = ToNativeLineEnds(text);
    AdjustSpaceLimit(native.length());
    DoSetSelection(from, to, false);
    qz::SendTo(m_hWnd, EM_REPLACESEL, TRUE, native.c_str());
}

void qzTextCtrl::Remove(long from, long to) {
    Replace(from, to, qzString());
}

bool qzTextCtrl::LoadFile(const qzString& fileName) {
    const qz::WindowWatch self(this);
    const bool loaded = qzTextCtrlBase::LoadFile(fileName);
    if (loaded && self)
        AdjustSpaceLimit();
    return loaded;
}

void qzTextCtrl::SetMaxLength(unsigned long length) {
    m_hasMaxLength = length != 0;
    qz::SendTo(m_hWnd, EM_LIMITTEXT, length);
}

bool qzTextCtrl::AdjustSpaceLimit(size_t extra) {
    if (m_hasMaxLength)
        return false;
    const size_t needed = ::GetWindowTextLengthA(m_hWnd) + extra;
    if (needed < qz::SendTo<DWORD>(m_hWnd, EM_GETLIMITTEXT))
        return true;

    const size_t limit = needed + kLimitHeadroom;
    if (IsRich())
        qz::SendTo(m_hWnd, EM_EXLIMITTEXT, 0, limit);
    else
        qz::SendTo(m_hWnd, EM_LIMITTEXT,
                   limit > kMaxShortCount ? 0 : limit); // 0 is the most possible
    return true;
}

bool qzTextCtrl::IsModified() const {
    return qz::SendTo(m_hWnd, EM_GETMODIFY);
}

void qzTextCtrl::DiscardEdits() {
    qz::SendTo(m_hWnd, EM_SETMODIFY, FALSE);
}

bool qzTextCtrl::IsEditable() const {
    return !m_hWnd || !qz::HasNativeStyle(m_hWnd, ES_READONLY);
}

void qzTextCtrl::SetEditable(bool editable) {
    qz::SendTo(m_hWnd, EM_SETREADONLY, !editable);
}

int qzTextCtrl::GetNumberOfLines() const {
    return qz::SendTo<int>(m_hWnd, EM_GETLINECOUNT);
}

long qzTextCtrl::XYToPosition(long column, long line) const {
    // Windows takes -1 for the current line, and in a single line takes any number for 0.
    const int start =
        line >= 0 && line < GetNumberOfLines() ? qz::SendTo<int>(m_hWnd, EM_LINEINDEX, line) : -1;
    // A column outside its line would name a place on another line.
    if (start == -1 || column < 0 || column > GetLengthOfLineContainingPos(start))
        return -1;
    return start + column;
}

bool qzTextCtrl::PositionToXY(long pos, long* column, long* line) const {
    // Windows answers for any position, taking one outside the text for the caret's.
    if (pos < 0 || pos > GetLastPosition())
        return false;
    const int y = IsRich() ? qz::SendTo<int>(m_hWnd, EM_EXLINEFROMCHAR, 0, pos)
                           : qz::SendTo<int>(m_hWnd, EM_LINEFROMCHAR, pos);
    const int start = y == -1 ? -1 : qz::SendTo<int>(m_hWnd, EM_LINEINDEX, y);
    if (start == -1)
        return false;
    if (column)
        *column = pos - start;
    if (line)
        *line = y;
    return true;
}

void qzTextCtrl::ShowPosition(long pos) {
    const int lines = qz::SendTo<int>(m_hWnd, EM_LINEFROMCHAR, pos) -
                      qz::SendTo<int>(m_hWnd, EM_GETFIRSTVISIBLELINE);
    if (lines != 0)
        qz::SendTo(m_hWnd, EM_LINESCROLL, 0, lines);
}

long qzTextCtrl::GetLengthOfLineContainingPos(long pos) const {
    return qz::SendTo<int>(m_hWnd, EM_LINELENGTH, pos);
}

int qzTextCtrl::GetLineLength(long line) const {
    const long start = XYToPosition(0, line);
    return start == -1 ? -1 : GetLengthOfLineContainingPos(start);
}

qzString qzTextCtrl::GetLineText(long line) const {
    const int length = GetLineLength(line);
    if (length <= 0)
        return qzString();
    // There is room for a line end and a terminator, and at the start for the size itself.
    std::vector<char> buffer(size_t{3} + length);
    if (buffer.size() > kMaxShortCount)
        return GetRange(XYToPosition(0, line), XYToPosition(length, line));

    const auto size = static_cast<WORD>(buffer.size());
    std::memcpy(buffer.data(), &size, sizeof size);
    int count = qz::SendTo<int>(m_hWnd, EM_GETLINE, line, buffer.data());
    // Only the rich controls copy the line end.
    while (IsRich() && count > 0 && (buffer[count - 1] == '\r' || buffer[count - 1] == '\n'))
        --count;
    return qzString(buffer.data(), buffer.data() + count);
}

long qzTextCtrl::GetLastPosition() const {
    // Rich edit 1.0 does not count the empty line after a final line end.
    // A plain control counts each of its characters as one position, so the start of its last line
    // plus that line's length is its text's length, which it keeps, where finding the last line
    // goes through all the lines.
    if (m_richVersion == 1 || !IsRich())
        return ::GetWindowTextLengthA(m_hWnd);
    const long start = XYToPosition(0, GetNumberOfLines() - 1);
    return start == -1 ? 0 : start + GetLengthOfLineContainingPos(start);
}

void qzTextCtrl::GetSelection(long* from, long* to) const {
    CHARRANGE range = {};
    if (IsRich())
        qz::SendTo(m_hWnd, EM_EXGETSEL, 0, &range);
    else
        qz::SendTo(m_hWnd, EM_GETSEL, &range.cpMin, &range.cpMax);
    if (from)
        *from = range.cpMin;
    if (to)
        *to = range.cpMax;
}

bool qzTextCtrl::HasSelection() const {
    return qzTextCtrlBase::CanCopy();
}

long qzTextCtrl::GetInsertionPoint() const {
    long start = 0;
    GetSelection(&start, nullptr);
    return start;
}

void qzTextCtrl::SetInsertionPoint(long pos) {
    DoSetSelection(pos, pos);
}

void qzTextCtrl::SetInsertionPointEnd() {
    if (const long last = GetLastPosition(); GetInsertionPoint() != last)
        SetInsertionPoint(m_richVersion == 1 ? -1 : last);
}

void qzTextCtrl::SetSelection(long from, long to) {
    DoSetSelection(from == -1 && to == -1 ? 0 : from, to);
}

void qzTextCtrl::DoSetSelection(long from, long to, bool scrollCaret) {
    const CHARRANGE range = {from, to};
    if (IsRich())
        qz::SendTo(m_hWnd, EM_EXSETSEL, 0, &range);
    else
        qz::SendTo(m_hWnd, EM_SETSEL, from, to);
    if (!scrollCaret)
        return;

    // Rich edit 2.0 does not scroll to a selection that it hides.
    const bool mayBeHidden = m_richVersion == 2 && !HasFlag(qzTEXT_KEEP_SELECTION);
    if (mayBeHidden)
        KeepRichSelectionShown(true);
    qz::SendTo(m_hWnd, EM_SCROLLCARET);
    if (mayBeHidden)
        KeepRichSelectionShown(false);
}
