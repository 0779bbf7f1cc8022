#include "core/message_catalog.h"
#include "core/recoding.h"

#include <qz/core/conversion.h>
#include <qz/core/log.h>
#include <qz/core/string_array.h>
#include <qz/core/translate.h>
#include <qz/streams/file.h>
#include <qz/streams/file_functions.h>

#include "core/byte_reader.h"
#include "core/checked_size.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr qzUint32 kMagic = 0x950412DE;
constexpr qzUint32 kSwappedMagic = 0xDE120495;
constexpr size_t kHeaderSize = 28;
constexpr size_t kFieldSize = 4;
constexpr qzUint64 kTableEntrySize = 2 * kFieldSize;
// Some writers may share a text between entries; sound files stay far below this.
constexpr size_t kTextBytesPerFileByte = 4;

constexpr std::string_view kCharsetField = "Content-Type: text/plain; charset=";
/// What gettext's templates hold until a translator fills the field in.
constexpr char kCharsetPlaceholder[] = "CHARSET";

qzArrayString lookupPrefixes;

qzString qzCatalogSubdirs(const qzString& prefix, const qzString& language) {
    const qzString folder = prefix + '\\' + language;
    return folder + "\\LC_MESSAGES;" + folder + ';' + prefix + ';';
}

qzString qzCatalogSearchPath(const qzString& language) {
    qzString path;
    for (const qzString& prefix : lookupPrefixes)
        path << qzCatalogSubdirs(prefix, language) << ';';
    if (const char* const prefix = std::getenv("LC_PATH"))
        path << qzCatalogSubdirs(prefix, language);
    return path << qzCatalogSubdirs(".", language);
}

/// What a printf format asks of its arguments, one letter per conversion, so that a
/// translation can be checked against its source: conversions of one kind of argument share a
/// letter, and '*' widths and length modifiers are kept as written.
std::string ArgumentsOf(const char* format) {
    constexpr std::string_view kFlags = "-+ #0";
    constexpr std::string_view kLengths = "hlLIqjztw";
    constexpr std::string_view kIntegers = "diouxXc";
    constexpr std::string_view kFloats = "eEfFgGaA";
    std::string arguments;
    for (const char* at = std::strchr(format, '%'); at; at = std::strchr(at, '%')) {
        if (*++at == '%') {
            ++at;
            continue;
        }
        while (*at && kFlags.find(*at) != std::string_view::npos)
            ++at;
        for (; *at == '*' || *at == '.' || std::isdigit(static_cast<unsigned char>(*at)); ++at) {
            if (*at == '*')
                arguments += '*';
        }
        // Digits here belong to lengths such as I64.
        for (; *at && (kLengths.find(*at) != std::string_view::npos ||
                       std::isdigit(static_cast<unsigned char>(*at)));
             ++at)
            arguments += *at;
        if (!*at) // a lone '%' at the end takes no argument
            break;
        const char conversion = *at++;
        if (kIntegers.find(conversion) != std::string_view::npos)
            arguments += 'i';
        else if (kFloats.find(conversion) != std::string_view::npos)
            arguments += 'f';
        else
            arguments += conversion;
        arguments += ' ';
    }
    return arguments;
}

/// Empty if there is no such file.
qzString FindCatalogFile(const qzString& language, const qzString& domain) {
    qzString path = qzCatalogSearchPath(language);
    if (language.Contains("_"))
        path << qzCatalogSearchPath(language.BeforeFirst('_')) << ';';
    qzLogVerbose(qzTranslate("looking for catalog '%s' in path '%s'."), domain.c_str(),
                 path.c_str());

    qzString file;
    if (qzFindFileInPath(&file, path, domain + ".mo"))
        qzLogVerbose(qzTranslate("using catalog '%s' from '%s'."), domain.c_str(), file.c_str());
    else
        qzLogVerbose(qzTranslate("catalog file for domain '%s' not found."), domain.c_str());
    return file;
}

/// The bytes of a catalogue and the texts in them.
class qzMsgCatalogFile {
public:
    bool Load(const qzString& fileName);
    /// False, once it has said so, when the translations are to be converted from a character
    /// set that nothing here reads.
    bool FillMessages(qzMessagesHash& messages, bool convertEncoding) const;

private:
    struct Entry {
        const char* source;
        const char* translation;
    };

    bool Read(const qzString& fileName);
    bool FindEntries();
    const char* TextAt(qz::ByteReader& reader, qzUint32 table, qzUint32 index,
                       size_t& budget) const;
    qzString GetHeaderCharset() const;

    qz::Block<char> m_bytes;
    size_t m_size = 0;
    std::vector<Entry> m_entries;
};

bool qzMsgCatalogFile::Load(const qzString& fileName) {
    if (!Read(fileName))
        return false;
    if (FindEntries())
        return true;
    qzLogWarning(qzTranslate("'%s' is not a valid message catalog."), fileName.c_str());
    return false;
}

bool qzMsgCatalogFile::Read(const qzString& fileName) {
    qzFile file(fileName);
    const long size = file.IsOpened() ? file.Length() : -1;
    m_bytes = qz::TryAllocate<char>(size);
    m_size = size;
    return m_bytes && file.Read(m_bytes.get(), size) == size;
}

bool qzMsgCatalogFile::FindEntries() {
    qz::ByteReader reader(m_bytes.get(), m_size);
    const qzUint32 magic = reader.Read32();
    if (m_size <= kHeaderSize || (magic != kMagic && magic != kSwappedMagic))
        return false;
    if (magic == kSwappedMagic)
        reader.SetByteOrder(qz::ByteOrder::Big);

    reader.Skip(kFieldSize); // the revision
    const qzUint32 count = reader.Read32();
    const qzUint32 sources = reader.Read32();
    const qzUint32 translations = reader.Read32();
    // The texts lie side by side in the file, so together they are no longer than it. A table
    // whose entries name one text again and again would cost its entries times that text.
    size_t budget = kTextBytesPerFileByte * m_size;
    for (qzUint32 i = 0; i < count; ++i) {
        const Entry entry = {TextAt(reader, sources, i, budget),
                             TextAt(reader, translations, i, budget)};
        if (!entry.source || !entry.translation)
            return false;
        m_entries.push_back(entry);
    }
    return true;
}

/// Null unless the table entry, the text and its terminator all lie inside the file, and the text
/// fits in what is left of `budget`, which it then takes from.
const char* qzMsgCatalogFile::TextAt(qz::ByteReader& reader, qzUint32 table, qzUint32 index,
                                     size_t& budget) const {
    reader.Seek(table + index * kTableEntrySize);
    reader.Skip(kFieldSize); // the length, which would take in the plural forms
    const qzUint32 offset = reader.Read32();
    if (!reader.Ok() || offset >= m_size)
        return nullptr;
    const char* const text = m_bytes.get() + offset;
    const char* const end =
        static_cast<const char*>(std::memchr(text, '\0', std::min(m_size - offset, budget)));
    if (!end)
        return nullptr;
    budget -= end - text + 1;
    return text;
}

qzString qzMsgCatalogFile::GetHeaderCharset() const {
    if (m_entries.empty() || *m_entries.front().source)
        return qzString();
    const char* const field = std::strstr(m_entries.front().translation, kCharsetField.data());
    const qzString charset = qzString(field).Mid(kCharsetField.size()).BeforeFirst('\n');
    return charset == kCharsetPlaceholder ? qzString() : charset;
}

bool qzMsgCatalogFile::FillMessages(qzMessagesHash& messages, bool convertEncoding) const {
    const qzString charset = GetHeaderCharset();
    // Loading never stops on a question to the user about the set.
    if (convertEncoding && !charset.IsEmpty() && !qz::IsReadableCharset(charset)) {
        qzLogWarning(qzTranslate("Message catalog in the unknown character set '%s'."),
                     charset.c_str());
        return false;
    }
    qzCSConv declared(charset);
    const qzMBConv& input = charset.IsEmpty() ? *qzConvCurrent : declared;
    for (const Entry& entry : m_entries) {
        qzString translation = entry.translation;
        if (convertEncoding && !translation.IsEmpty()) {
            // What cannot be converted is better shown untranslated than not at all.
            translation = qzString(input.cMB2WC(entry.translation).data(), qzConvLocal);
            if (translation.IsEmpty())
                continue;
        }
        // Texts are used as printf formats: a translation that asks for other arguments than
        // its source would make the formatting read what the caller never passed. An empty one
        // asks for none and stands as it is.
        if (translation.IsEmpty() || ArgumentsOf(translation) == ArgumentsOf(entry.source))
            messages[entry.source] = translation;
    }
    return true;
}

} // namespace

void qzMsgCatalog::AddLookupPrefix(const qzString& prefix) {
    if (lookupPrefixes.Index(prefix) == qzNOT_FOUND)
        lookupPrefixes.Add(prefix);
}

bool qzMsgCatalog::Load(const qzString& language, const qzString& name, bool convertEncoding) {
    m_name = name;
    // Domains have dots of their own ("gstreamer-1.0"), so the whole name comes first; only
    // then is a name with an extension ("app.cat") taken without it.
    qzString domain = name;
    if (domain.Lower().EndsWith(".mo"))
        domain.RemoveLast(3);
    qzString fileName = FindCatalogFile(language, domain);
    if (fileName.IsEmpty() && domain.Contains("."))
        fileName = FindCatalogFile(language, domain.BeforeFirst('.'));
    qzMsgCatalogFile file;
    if (fileName.IsEmpty() || !file.Load(fileName))
        return false;
    return file.FillMessages(m_messages, convertEncoding);
}

const char* qzMsgCatalog::GetString(const qzString& text) const {
    const auto entry = m_messages.find(text);
    return entry == m_messages.end() ? nullptr : entry->second.c_str();
}
