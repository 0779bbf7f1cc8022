// The files of qzFileConfig: finding, reading and writing them.
#include <qz/system/file_config.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/stream.h>
#include <qz/streams/text_file.h>
#include <qz/system/environment.h>
#include <qz/win32.h>

#include "core/fault_report.h"
#include "core/recoding.h"
#include "streams/append_block.h"
#include "system/config_support.h"
#include "system/config_syntax.h"
#include "system/config_tree.h"

#include <cstring>
#include <optional>
#include <string>

namespace {

/// Lines that have no storage behind them.
class qzMemoryText : public qzTextBuffer {
public:
    explicit qzMemoryText(const qzString& text, const qzString& name = qzString())
        : qzTextBuffer(name) {
        const qzString uniform = Translate(text, qzLINE_END_UNIX);
        std::string_view rest = uniform.View();
        for (size_t end; (end = rest.find('\n')) != rest.npos; rest.remove_prefix(end + 1))
            AppendLine(qzString(rest.substr(0, end)));
        // As in a file, a line break ends the last line rather than beginning an empty one.
        if (!rest.empty())
            AppendLine(qzString(rest));
    }

protected:
    bool OnExists() const override { return false; }
    bool OnOpen(const qzString&, qzTextBufferOpenMode) override { return true; }
    bool OnClose() override { return true; }
    bool OnRead(qzMBConv&) override { return true; }
    bool OnWrite(qzTextFileType, qzMBConv&) override { return true; }
};

qzString ReadToEnd(qzInputStream& stream) {
    qzString text;
    char block[1024];
    do {
        stream.Read(block, sizeof block);
    } while (qz::AppendBlock(text, block, stream.LastRead()) && stream.LastRead() > 0 &&
             stream.IsStreamOk());
    return text;
}

const char* SkipSpace(const char* text) {
    return text + std::strspn(text, qz::kConfigSpace);
}

bool EndsLine(char ch) {
    return ch == '\0' || ch == ';' || ch == '#';
}

/// Enters the lines of one file into the tree. A faulty line is reported and passed over.
class ConfigParser {
public:
    /// `kept` takes the lines of the user's file; it is null for the machine-wide one.
    ConfigParser(qzFileConfigGroup& root, qzFileConfigLineList* kept, const qzString& fileName,
                 bool escaped)
        : m_root(root), m_group(&root), m_kept(kept),
          m_fileName(fileName.IsEmpty() ? qzString(qzTranslate("input stream")) : fileName),
          m_escaped(escaped) {}

    void ParseLine(const qzString& text) {
        ++m_lineNumber;
        if (IsLocal())
            m_line = m_kept->LineListAppend(text);

        const char* const start = SkipSpace(text);
        const bool used =
            !EndsLine(*start) && (*start == '[' ? ParseHeader(start + 1) : ParseEntry(start));
        if (IsLocal() && !used && m_lineNumber == 1)
            m_root.AdoptOpeningLine(m_line);
    }

private:
    bool IsLocal() const { return m_kept != nullptr; }

    bool ParseHeader(const char* text) {
        const qzString name = qz::ScanConfigName(text, "]");
        if (*text != ']') {
            constexpr char kUnexpected[] = "file '%s': unexpected character %c at line %d.";
            if (m_faults.IsFirst(kUnexpected))
                qzLogError(qzTranslate(kUnexpected), m_fileName.c_str(), '[', m_lineNumber);
            return false;
        }

        qzArrayString path;
        qz::SplitPath(path, qzCONFIG_SEPARATOR + name, &m_faults);
        m_group = &m_root;
        for (const qzString& groupName : path)
            m_group = &m_group->FindOrAddSubgroup(groupName);
        if (IsLocal())
            m_group->AdoptHeader(m_line);

        text += 1 + std::strspn(text + 1, " \t");
        constexpr char kIgnored[] = "file '%s', line %d: '%s' ignored after group header.";
        if (!EndsLine(*text) && m_faults.IsFirst(kIgnored))
            qzLogWarning(qzTranslate(kIgnored), m_fileName.c_str(), m_lineNumber, text);
        return true;
    }

    bool ParseEntry(const char* text) {
        qzString name = ScanEntryName(text);
        if (*text != '=') {
            constexpr char kNoEquals[] = "file '%s', line %d: '=' expected.";
            if (m_faults.IsFirst(kNoEquals))
                qzLogError(qzTranslate(kNoEquals), m_fileName.c_str(), m_lineNumber);
            return false;
        }

        const bool immutable = name.StartsWith("!");
        if (immutable)
            name.erase(0, 1);

        const auto [entry, added] = m_group->FindOrAddEntry(name);
        if (added)
            entry->lineNumber = m_lineNumber;
        if (added || MayOverride(*entry, name)) {
            text = SkipSpace(text + 1);
            entry->value = m_escaped ? qz::UnescapeConfigValue(text, &m_faults) : qzString(text);
            entry->immutable |= immutable;
        }

        // Even an ignored line belongs to its entry, or it would outlive the entry or its group.
        if (IsLocal())
            m_group->AdoptEntryLine(*entry, m_line);
        return true;
    }

    // A name may hold blanks, as Windows and the files of other programs have them ("log file =
    // x"): it ends at the first '=' that no backslash escapes, and the blanks before that '=' are
    // not part of it. The text is left at the '=' or wherever the line stopped without one.
    static qzString ScanEntryName(const char*& text) {
        constexpr char kNameStops[] = "= \t\v\f";
        qzString name = qz::ScanConfigName(text, kNameStops);
        for (const char* after = SkipSpace(text); *after != '=' && *after != '\0';
             after = SkipSpace(text)) {
            name.Append(text, static_cast<unsigned>(after - text));
            text = after;
            name += qz::ScanConfigName(text, kNameStops);
        }
        text = SkipSpace(text);
        return name;
    }

    bool MayOverride(const qzFileConfigEntry& entry, const char* name) {
        constexpr char kImmutable[] = "file '%s', line %d: value for immutable key '%s' ignored.";
        constexpr char kFoundBefore[] = "file '%s', line %d: key '%s' was first found at line %d.";
        constexpr char kMoreThanOnce[] = "entry '%s' appears more than once in group '%s'";
        if (IsLocal() && entry.immutable) {
            if (m_faults.IsFirst(kImmutable))
                qzLogWarning(qzTranslate(kImmutable), m_fileName.c_str(), m_lineNumber, name);
            return false;
        }
        if ((!IsLocal() || !entry.lines.empty()) && m_faults.IsFirst(kFoundBefore))
            qzLogWarning(qzTranslate(kFoundBefore), m_fileName.c_str(), m_lineNumber, name,
                         entry.lineNumber);
        if (!entry.lines.empty() && m_faults.IsFirst(kMoreThanOnce))
            qzLogWarning(qzTranslate(kMoreThanOnce), entry.name.c_str(),
                         m_group->GetFullName().c_str());
        return true;
    }

    qzFileConfigGroup& m_root;
    qzFileConfigGroup* m_group;
    qzFileConfigLineList* const m_kept;
    // A store read from a stream has no file name; its messages name the stream.
    const qzString m_fileName;
    const bool m_escaped;
    qz::ConfigLine m_line;
    int m_lineNumber = 0;
    qz::FaultReport m_faults; // a damaged file tells each kind of fault once
};

/// The whole file, byte for byte; nothing when it cannot be read.
std::optional<std::string> ReadBytes(const qzString& fileName) {
    qzFile file;
    if (!file.Open(fileName, qzFile::OPEN_READ))
        return std::nullopt;
    std::string bytes;
    char block[4096];
    long count;
    while ((count = file.Read(block, sizeof block)) > 0)
        bytes.append(block, static_cast<size_t>(count));
    return count == 0 ? std::optional(bytes) : std::nullopt;
}

bool BeginsWithUtf8Mark(const qzString& fileName) {
    qzFile file;
    char start[3] = {};
    return file.Open(fileName, qzFile::OPEN_READ) &&
           file.Read(start, sizeof start) == static_cast<long>(sizeof start) &&
           qz::HasUtf8Mark(std::string_view(start, sizeof start));
}

qzString WithBackslash(const qzString& directory) {
    return directory.Last() == '\\' ? directory : directory + '\\';
}

qzString WithExtension(const qzString& name) {
    return name.Contains(".") ? name : name + ".ini";
}

qzString PlacedIn(const qzString& directory, const qzString& name) {
    return name.IsEmpty() || qzIsAbsolutePath(name) ? name : directory + name;
}

} // namespace

qzString qzFileConfig::GetGlobalDir() {
    char directory[MAX_PATH] = "";
    ::GetWindowsDirectoryA(directory, MAX_PATH);
    return WithBackslash(directory);
}

qzString qzFileConfig::GetLocalDir() {
    return WithBackslash(qzGetHomeDir());
}

qzString qzFileConfig::GetGlobalFileName(const qzString& name) {
    return GetGlobalDir() + WithExtension(name);
}

qzString qzFileConfig::GetLocalFileName(const qzString& name) {
    return GetLocalDir() + WithExtension(name);
}

qzFileConfig::qzFileConfig(const qzString& appName, const qzString& vendorName,
                           const qzString& localName, const qzString& globalName, long style)
    : qzConfigBase(qz::AppNameOrDefault(appName), vendorName, localName, globalName, style),
      m_localName(localName), m_globalName(globalName) {
    if (m_localName.IsEmpty() && (style & qzCONFIG_LOCAL_FILE))
        m_localName = GetLocalFileName(GetAppName());
    if (m_globalName.IsEmpty() && (style & qzCONFIG_GLOBAL_FILE))
        m_globalName = GetGlobalFileName(GetAppName());
    SetStyle(style | (m_localName.IsEmpty() ? 0 : qzCONFIG_LOCAL_FILE) |
             (m_globalName.IsEmpty() ? 0 : qzCONFIG_GLOBAL_FILE));

    if (!(style & qzCONFIG_NAMES_AS_GIVEN)) {
        m_localName = PlacedIn(GetLocalDir(), m_localName);
        m_globalName = PlacedIn(GetGlobalDir(), m_globalName);
    }
    Init();
}

qzFileConfig::qzFileConfig(qzInputStream& stream) {
    SetStyle(qzCONFIG_LOCAL_FILE);
    Init();
    const qzString bytes = ReadToEnd(stream);
    if (!qz::Utf16MarkIsBigEndian(bytes.View())) {
        Parse(qzMemoryText(bytes), true);
        return;
    }
    if (const std::optional<qzString> text = qz::Utf16InCodePage(bytes.View()))
        Parse(qzMemoryText(*text), true);
    else
        qzLogError(qzTranslate("file '%s' is in UTF-16 with characters that the system's code "
                               "page lacks; it is left as it is."),
                   qzTranslate("input stream"));
}

qzFileConfig::~qzFileConfig() {
    qzFileConfig::Flush();
}

void qzFileConfig::Init() {
    m_lines = std::make_unique<qzFileConfigLineList>();
    m_root = std::make_unique<qzFileConfigGroup>(nullptr, qzString(), *m_lines);
    m_current = m_root.get();
    m_path.Empty();
    m_changed = false;
    m_utf8Mark = false;
    m_wide = m_bigEndian = false;

    if (!Load(m_globalName, false))
        qzLogWarning(qzTranslate("can't open global configuration file '%s'."),
                     m_globalName.c_str());
    m_localUnread = !Load(m_localName, true);
    if (m_localUnread)
        qzLogWarning(qzTranslate("can't open user configuration file '%s'."), m_localName.c_str());
}

/// False only for a file that exists and cannot be read.
bool qzFileConfig::Load(const qzString& fileName, bool local) {
    if (fileName.IsEmpty() || !qzFile::Exists(fileName))
        return true;
    qzTextFile file(fileName);
    if (!file.Open())
        return false;
    const std::optional<bool> big =
        file.LineCount() > 0 ? qz::Utf16MarkIsBigEndian(file.GetLineAt(0).View()) : std::nullopt;
    if (!big) {
        Parse(file, local);
        // The text file keeps a byte-order mark out of the first line; the user's file gets it
        // back in front of whatever line then comes first.
        m_utf8Mark |= local && BeginsWithUtf8Mark(fileName);
        return true;
    }
    // A file in UTF-16 is read in the code page in which its names and values are asked for,
    // or not at all: written back with characters lost, it would lose the user's settings.
    const std::optional<std::string> bytes = ReadBytes(fileName);
    const std::optional<qzString> text = bytes ? qz::Utf16InCodePage(*bytes) : std::nullopt;
    if (!text) {
        qzLogError(qzTranslate("file '%s' is in UTF-16 with characters that the system's code "
                               "page lacks; it is left as it is."),
                   fileName.c_str());
        return false;
    }
    if (local) {
        m_wide = true;
        m_bigEndian = *big;
    }
    Parse(qzMemoryText(*text, fileName), local);
    return true;
}

void qzFileConfig::Parse(const qzTextBuffer& buffer, bool local) {
    ConfigParser parser(*m_root, local ? m_lines.get() : nullptr, buffer.GetBufferName(),
                        !(GetStyle() & qzCONFIG_NO_ESCAPING));
    // Editors may begin a file with a byte-order mark, which is no part of its first line. The
    // user's file gets it back in front of whatever line then comes first.
    unsigned next = 0;
    if (buffer.LineCount() > 0 && qz::HasUtf8Mark(buffer.GetLineAt(0).View())) {
        m_utf8Mark |= local;
        parser.ParseLine(buffer.GetLineAt(next++).Mid(qz::kUtf8Mark.size()));
    }
    while (next < buffer.LineCount())
        parser.ParseLine(buffer.GetLineAt(next++));
}

bool qzFileConfig::Flush(bool) {
    if (!m_changed || m_localName.IsEmpty())
        return true;

    qzTempFile file;
    if (m_localUnread || !file.Open(m_localName)) {
        qzLogError(qzTranslate("can't open user configuration file."));
        return false;
    }

    std::string text(m_utf8Mark ? qz::kUtf8Mark : std::string_view());
    for (const qzString& line : *m_lines)
        text.append(line.View()).append(qzTextBuffer::GetEOL());
    if (m_wide)
        text = qz::CodePageAsUtf16(text, m_bigEndian);
    if (!file.Write(text.data(), static_cast<unsigned>(text.size()))) {
        qzLogError(qzTranslate("can't write user configuration file."));
        return false;
    }
    return file.Commit();
}

bool qzFileConfig::DeleteAll() {
    const bool gone =
        m_localName.IsEmpty() || !qzFile::Exists(m_localName) || ::DeleteFileA(m_localName);
    if (!gone)
        qzLogSysError(qzTranslate("can't delete user configuration file '%s'"),
                      m_localName.c_str());

    m_localName.Empty();
    m_globalName.Empty();
    Init();
    return gone;
}
