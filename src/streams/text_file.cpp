#include <qz/streams/text_file.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "core/recoding.h"
#include "streams/append_block.h"
#include "streams/offsets.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr unsigned kLargestSample = 10;

/// Calls `visit(line, type)` for every line of the text.
template <typename Visitor>
void ForEachLine(std::string_view text, Visitor visit) {
    while (!text.empty()) {
        const auto end =
            std::find_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
        const std::string_view line = text.substr(0, end - text.begin());
        text.remove_prefix(line.size());

        qzTextFileType type = qzLINE_END_NONE;
        if (text.substr(0, 2) == "\r\n")
            type = qzLINE_END_DOS;
        else if (!text.empty())
            type = text.front() == '\n' ? qzLINE_END_UNIX : qzLINE_END_MAC;
        text.remove_prefix(std::string_view(qzTextBuffer::GetEOL(type)).size());
        visit(line, type);
    }
}

qzTextFileType Commonest(unsigned unixCount, unsigned dosCount, unsigned macCount) {
    if (macCount > std::max(unixCount, dosCount))
        return qzLINE_END_MAC;
    if (unixCount > std::max(dosCount, macCount))
        return qzLINE_END_UNIX;
    if (dosCount > std::max(unixCount, macCount))
        return qzLINE_END_DOS;
    return qzTextBuffer::typeDefault;
}

} // namespace

const qzTextFileType qzTextBuffer::typeDefault = qzLINE_END_DOS;

const char* qzTextBuffer::GetEOL(qzTextFileType type) {
    switch (type) {
    case qzLINE_END_UNIX: return "\n";
    case qzLINE_END_DOS: return "\r\n";
    case qzLINE_END_MAC: return "\r";
    default: return "";
    }
}

qzString qzTextBuffer::Translate(const qzString& text, qzTextFileType type) {
    if (type == qzLINE_END_NONE)
        return text;

    qzString result;
    result.Alloc(text.Length());
    ForEachLine(text.c_str(), [&](std::string_view line, qzTextFileType found) {
        result.ConcatSelf(static_cast<int>(line.size()), line.data());
        if (found != qzLINE_END_NONE)
            result += GetEOL(type);
    });
    return result;
}

qzTextBuffer::~qzTextBuffer() = default;

bool qzTextBuffer::Create() {
    if (Exists() || !OnOpen(m_name, OPEN_FOR_WRITING))
        return false;
    OnClose();
    return true;
}

bool qzTextBuffer::Create(const qzString& name) {
    m_name = name;
    return Create();
}

bool qzTextBuffer::Open() {
    return Open(qzConvLibc);
}

bool qzTextBuffer::Open(qzMBConv& conv) {
    if (!OnOpen(m_name, OPEN_FOR_READING))
        return false;
    m_opened = OnRead(conv);
    OnClose();
    return m_opened;
}

bool qzTextBuffer::Open(const qzString& name) {
    return Open(name, qzConvLibc);
}

bool qzTextBuffer::Open(const qzString& name, qzMBConv& conv) {
    m_name = name;
    return Open(conv);
}

bool qzTextBuffer::Close() {
    ClearLines();
    m_opened = false;
    return true;
}

bool qzTextBuffer::Write(qzTextFileType type) {
    return Write(type, qzConvLibc);
}

bool qzTextBuffer::Write(qzTextFileType type, qzMBConv& conv) {
    return OnWrite(type, conv);
}

qzTextFileType qzTextBuffer::GuessType() const {
    // The samples are the start, the middle and the end of the first third of the lines.
    const unsigned third = LineCount() / 3;
    const unsigned sample = std::min(third / 3, kLargestSample);
    const auto count = [&](qzTextFileType type) {
        unsigned total = 0;
        for (const unsigned first : {0u, (third - sample) / 2, third - sample}) {
            const qzTextFileType* const start = m_types.begin() + first;
            total += static_cast<unsigned>(std::count(start, start + sample, type));
        }
        return total;
    };

    const unsigned unixCount = count(qzLINE_END_UNIX);
    const unsigned dosCount = count(qzLINE_END_DOS);
    const unsigned macCount = count(qzLINE_END_MAC);
    if (sample > 0 && unixCount + dosCount + macCount == 0)
        qzLogWarning(qzTranslate("'%s' is probably a binary buffer."), m_name.c_str());
    return Commonest(unixCount, dosCount, macCount);
}

void qzTextBuffer::AppendLine(const qzString& text, qzTextFileType type) {
    InsertLineAt(text, LineCount(), type);
}

void qzTextBuffer::InsertLineAt(const qzString& text, unsigned index, qzTextFileType type) {
    m_lines.Insert(text, index);
    m_types.Insert(type, index);
}

void qzTextBuffer::RemoveLineAt(unsigned index) {
    m_lines.RemoveAt(index);
    m_types.RemoveAt(index);
}

void qzTextBuffer::ClearLines() {
    m_lines.Clear();
    m_types.Clear();
    m_currentLine = 0;
}

bool qzTextFile::OnExists() const {
    return qzFile::Exists(GetBufferName());
}

bool qzTextFile::OnOpen(const qzString& name, qzTextBufferOpenMode mode) {
    // A file made anew has no mark, whatever the one read before had.
    if (mode == OPEN_FOR_WRITING)
        m_utf8Mark = false;
    return m_file.Open(name, mode == OPEN_FOR_WRITING ? qzFile::OPEN_WRITE : qzFile::OPEN_READ);
}

bool qzTextFile::OnClose() {
    return m_file.Close();
}

bool qzTextFile::OnRead(qzMBConv&) {
    qzString text;
    char block[qz::kCopyBlockSize];
    long count = m_file.Read(block, sizeof block);
    while (count > 0 && qz::AppendBlock(text, block, count))
        count = m_file.Read(block, sizeof block);

    const bool whole = count == 0;
    m_utf8Mark = qz::HasUtf8Mark(text.View());
    const std::string_view lines = text.View().substr(m_utf8Mark ? qz::kUtf8Mark.size() : 0);
    ForEachLine(lines, [&](std::string_view line, qzTextFileType type) {
        if (whole || type != qzLINE_END_NONE)
            AppendLine(qzString(line.substr(0, line.find('\0'))), type);
    });
    return whole;
}

bool qzTextFile::OnWrite(qzTextFileType type, qzMBConv&) {
    qzTempFile file(GetBufferName());
    bool written = file.IsOpened();

    qzString pending(m_utf8Mark ? qz::kUtf8Mark : std::string_view());
    if (LineCount() == 0 && !pending.IsEmpty())
        written = file.Write(pending);
    for (unsigned i = 0; written && i < LineCount(); ++i) {
        pending << GetLineAt(i).c_str() << GetEOL(type == qzLINE_END_NONE ? GetLineEndAt(i) : type);
        if (pending.Length() >= qz::kCopyBlockSize || i + 1 == LineCount()) {
            written = file.Write(pending);
            pending.Empty();
        }
    }
    if (!written)
        qzLogError(qzTranslate("can't write buffer '%s' to disk."), GetBufferName().c_str());
    return written && file.Commit();
}
