#include <qz/controls/text_ctrl.h>

#include "core/handles.h"
#include "core/recoding.h"
#include "windowing/window_watch.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/streams/file.h>
#include <qz/streams/file_name.h>
#include <qz/win32.h>

#include <optional>
#include <string>
#include <vector>

QZ_DYNAMIC_CLASS(qzTextUrlEvent, qzCommandEvent)

const qzEventType qzEVT_COMMAND_TEXT_UPDATED = qzNewEventType();
const qzEventType qzEVT_COMMAND_TEXT_ENTER = qzNewEventType();
const qzEventType qzEVT_COMMAND_TEXT_URL = qzNewEventType();
const qzEventType qzEVT_COMMAND_TEXT_MAXLEN = qzNewEventType();

namespace {

constexpr char kEndOfFileMark = '\x1A';

/// The first of two colours or fonts that is set.
template <typename Part>
const Part& Either(const Part& first, const Part& second) {
    return first.Ok() ? first : second;
}

/// The name as it stands now: the current directory may change before the file is saved again,
/// as file dialogs change it.
qzString AbsoluteName(const qzString& name) {
    qzFileName absolute(name);
    absolute.Normalize(qzNORMALIZE_ABSOLUTE);
    return absolute.GetFullPath();
}

/// A read-only file is not to be written; not every system refuses to put another in its place.
bool IsWritable(const qzString& name) {
    const DWORD attributes = ::GetFileAttributesA(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY))
        return true;
    qzLogSysError(ERROR_ACCESS_DENIED, qzTranslate("can't open file '%s'"), name.c_str());
    return false;
}

/// The path that the file system gives an open file, past any link that led to it; empty when
/// it gives none.
qzString FinalPath(HANDLE file) {
    constexpr DWORD kForm = FILE_NAME_NORMALIZED | VOLUME_NAME_DOS;
    const DWORD size = ::GetFinalPathNameByHandleA(file, nullptr, 0, kForm);
    if (size == 0)
        return qzString();
    std::vector<char> path(size + 1, '\0');
    const DWORD length = ::GetFinalPathNameByHandleA(file, path.data(), size + 1, kForm);
    if (length == 0 || length > size)
        return qzString();
    // The plain forms of a path on a drive and on a share.
    const qzString final(path.data(), length);
    qzString rest;
    if (final.StartsWith("\\\\?\\UNC\\", &rest))
        return "\\\\" + rest;
    if (final.StartsWith("\\\\?\\", &rest))
        return rest;
    return final;
}

/// The file that a new one written beside it can replace: past a symbolic link, which the new file
/// would otherwise replace by a plain file. Empty when the file is to be written in place: while
/// another program holds it open, since it may be reading it as it grows; when it has other names
/// (hard links), which would keep the old text; or when it may be written but not replaced.
qzString FileToReplace(const qzString& name) {
    const qz::UniqueHandle file(qz::NullIfInvalid(::CreateFileA(
        name.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr)));
    if (!file)
        return ::GetLastError() == ERROR_FILE_NOT_FOUND ? name : qzString();
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileInformationByHandle(file, &info) && info.nNumberOfLinks > 1)
        return qzString();
    const qzString final = FinalPath(file);
    return final.IsEmpty() ? name : final;
}

/// Writes beside the file and then puts it in its place, so that a save that fails halfway, on a
/// full disk, leaves the file as it was. Where that cannot be done, the file is written in place.
/// `bareLineEnds` writes the text's LF as it stands, where a file written as text has CR LF.
/// `mark` writes it in the character set, and with the mark, that the file had.
bool SaveText(const qzString& name, const qzString& text, bool bareLineEnds, qz::FileMark mark) {
    qzString withLineEnds = text;
    if (!bareLineEnds)
        withLineEnds.Replace("\n", "\r\n");
    const std::string bytes = qz::CodePageAsFile(withLineEnds.View(), mark);
    const unsigned size = static_cast<unsigned>(bytes.size());

    const qzString target = FileToReplace(name);
    if (target.IsEmpty()) {
        // The last of the text is written only by closing.
        qzFFile file(name.c_str(), "wb");
        return file.IsOpened() && file.Write(bytes.data(), size) == size && file.Close();
    }

    const DWORD attributes = ::GetFileAttributesA(target.c_str());
    qzTempFile file;
    if (file.Open(target) && file.Write(bytes.data(), size) && file.Commit()) {
        // A hidden file stays hidden.
        if (attributes != INVALID_FILE_ATTRIBUTES)
            ::SetFileAttributesA(target.c_str(), attributes);
        return true;
    }
    // A whole text that could not take the file's place is still in the control.
    file.Discard();
    return false;
}

} // namespace

qzTextAttr qzTextAttr::Combine(const qzTextAttr& attr, const qzTextAttr& fallback,
                               const qzTextCtrlBase* control) {
    const qzTextAttr both(Either(attr.m_textColour, fallback.m_textColour),
                          Either(attr.m_backgroundColour, fallback.m_backgroundColour),
                          Either(attr.m_font, fallback.m_font));
    if (!control)
        return both;
    const qzTextAttr own(control->GetForegroundColour(), control->GetBackgroundColour(),
                         control->GetFont());
    return Combine(both, own, nullptr);
}

qzString qzTextCtrlBase::GetRange(long from, long to) const {
    return from < to ? GetValue().Mid(from, to - from) : qzString();
}

qzString qzTextCtrlBase::GetStringSelection() const {
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    return GetRange(from, to);
}

bool qzTextCtrlBase::LoadFile(const qzString& fileName) {
    // Read as bytes: as text, the run time ends a file at its first Ctrl+Z, which marks the end of
    // a file only where it is the last byte.
    qzFFile file(fileName.c_str(), "rb");
    qzString text;
    if (!file.IsOpened() || !file.ReadAll(&text)) {
        qzLogError("%s", qzTranslate("File couldn't be loaded."));
        return false;
    }
    // A file that says by its mark that it is in UTF-8 or UTF-16 is shown in the code page, and
    // saved so again, when nothing of it would be lost; otherwise it is not taken, so that a save
    // cannot spoil it.
    const qz::FileMark mark = qz::MarkOf(text.View());
    if (mark != qz::FileMark::none) {
        const std::optional<qzString> narrow = qz::FileTextInCodePage(text.View());
        const char* const set = mark == qz::FileMark::utf8 ? "UTF-8" : "UTF-16";
        if (!narrow && !qz::FileTextIsInItsSet(text.View())) {
            qzLogError(qzTranslate("File '%s' begins with the mark of %s but is not in %s; it "
                                   "couldn't be loaded."),
                       fileName.c_str(), set, set);
            return false;
        }
        if (!narrow) {
            qzLogError(qzTranslate("File '%s' is in %s with characters that the system's "
                                   "code page lacks; it couldn't be loaded."),
                       fileName.c_str(), set);
            return false;
        }
        text = *narrow;
    }
    const bool bareLineEnds = text.Contains("\n") && !text.Contains("\r\n");
    text.Replace("\r\n", "\n");
    if (text.Last() == kEndOfFileMark)
        text.RemoveLast();

    m_fileName = AbsoluteName(fileName);
    m_fileHasBareLineEnds = bareLineEnds;
    m_fileMark = static_cast<unsigned char>(mark);
    const qz::WindowWatch self(this);
    SetValue(text);
    if (self)
        DiscardEdits();
    return true;
}

bool qzTextCtrlBase::SaveFile(const qzString& fileName) {
    const qzString name = fileName.IsEmpty() ? m_fileName : fileName;
    if (name.IsEmpty())
        return false;

    if (!IsWritable(name) ||
        !SaveText(name, GetValue(), m_fileHasBareLineEnds, static_cast<qz::FileMark>(m_fileMark))) {
        qzLogError("%s", qzTranslate("The text couldn't be saved."));
        return false;
    }
    DiscardEdits();
    m_fileName = AbsoluteName(name);
    return true;
}

void qzTextCtrlBase::SetMaxLength(unsigned long) {}

bool qzTextCtrlBase::EmulateKeyPress(const qzKeyEvent&) {
    return false;
}

bool qzTextCtrlBase::SetStyle(long, long, const qzTextAttr&) {
    return false;
}

bool qzTextCtrlBase::SetDefaultStyle(const qzTextAttr& style) {
    m_defaultStyle = style.IsDefault() ? style : qzTextAttr::Combine(style, m_defaultStyle, this);
    return true;
}

const qzTextAttr& qzTextCtrlBase::GetDefaultStyle() const {
    return m_defaultStyle;
}

bool qzTextCtrlBase::CanCopy() const {
    long from = 0;
    long to = 0;
    GetSelection(&from, &to);
    return from != to;
}

bool qzTextCtrlBase::CanCut() const {
    return CanCopy() && IsEditable();
}

bool qzTextCtrlBase::CanPaste() const {
    return IsEditable();
}

void qzTextCtrlBase::SelectAll() {
    SetSelection(0, GetLastPosition());
}

qzTextCtrlBase& qzTextCtrlBase::operator<<(const qzString& text) {
    AppendText(text);
    return *this;
}

qzTextCtrlBase& qzTextCtrlBase::operator<<(float number) {
    return *this << double{number};
}

qzTextCtrlBase& qzTextCtrlBase::operator<<(double number) {
    return *this << qzString::Format("%.2f", number);
}

qzTextCtrlBase& qzTextCtrlBase::operator<<(int number) {
    return *this << long{number};
}

qzTextCtrlBase& qzTextCtrlBase::operator<<(long number) {
    return *this << qzString::Format("%ld", number);
}

qzTextCtrlBase& qzTextCtrlBase::operator<<(char character) {
    return *this << qzString(character);
}

void qzTextCtrlBase::DoUpdateUIText(const qzString& text) {
    if (text != GetValue())
        SetValue(text);
}
