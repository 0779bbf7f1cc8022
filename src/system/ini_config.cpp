#include <qz/system/ini_config.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/streams/file_functions.h>
#include <qz/system/file_config.h>
#include <qz/win32.h>

#include "core/number_text.h"
#include "system/config_support.h"

#include <cstdint>
#include <memory>
#include <new>
#include <optional>

namespace {

constexpr char kRootSection[] = "_";
constexpr char kJoiner = '_';

/// What Windows passes over at the start of a line and trims from the ends of a value.
bool IsProfileBlank(wchar_t ch) {
    WORD type = 0;
    ::GetStringTypeW(CT_CTYPE1, &ch, 1, &type);
    return type & (C1_SPACE | C1_BLANK | C1_CNTRL);
}

/// The first and the last character of a text that is not empty; nothing when memory is short.
std::optional<std::pair<wchar_t, wchar_t>> EndsOf(const qzString& text) {
    const int length = ::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 1)
        return std::pair(L'\0', L'\0');
    const std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[length]);
    if (!wide)
        return std::nullopt;
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, wide.get(), length);
    return std::pair(wide[0], wide[length - 2]);
}

/// Whether Windows trims the name, so that it would read as the name without its blanks.
bool HasBlankEnds(const qzString& name) {
    const auto ends = EndsOf(name);
    return !ends || IsProfileBlank(ends->first) || IsProfileBlank(ends->second);
}

/// Whether Windows reads a key written under this name back under the same name. It ends a name
/// at its first '=', takes a line that begins with '[' for a section and trims blanks from the
/// ends of a name; any of these would make the entry change another one, or start a section that
/// takes over the entries after it.
bool IsKeyName(const qzString& name) {
    return name.Find('=') == qzNOT_FOUND && !qz::StartsLikeASection(name) && !HasBlankEnds(name) &&
           qz::FitsTheProfileCall(name) && !qz::HasLineBreak(name);
}

/// The same for a section, whose name Windows trims too.
bool IsSectionName(const qzString& name) {
    return !HasBlankEnds(name) && qz::FitsTheProfileCall(name) && !qz::HasLineBreak(name);
}

/// The digit's value, or -1 when it is no digit of the base.
int DigitValue(char ch, int base) {
    int digit = -1;
    if (ch >= '0' && ch <= '9')
        digit = ch - '0';
    else if (ch >= 'a' && ch <= 'f')
        digit = ch - 'a' + 10;
    else if (ch >= 'A' && ch <= 'F')
        digit = ch - 'A' + 10;
    return digit < base ? digit : -1;
}

/// A number as Windows reads it from a profile: a sign, then decimal digits, or hexadecimal,
/// octal or binary ones after "0x", "0o" or "0b"; whatever follows the digits (a person's comment
/// or unit) is left, as Windows leaves it. Unlike Windows, a text with no digit is no number, and
/// neither is one that does not fit in a long (or, after a prefix, in 32 bits), rather than 0 or a
/// wrapped value that would hide the caller's default.
std::optional<long> ProfileNumber(const char* text) {
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    int base = 10;
    if (text[0] == '0') {
        // Windows knows the prefixes in small letters only.
        const int prefixed = text[1] == 'x' ? 16 : text[1] == 'o' ? 8 : text[1] == 'b' ? 2 : 10;
        // Without a digit of its base after it, the prefix is a 0 and then other text.
        if (prefixed != 10 && DigitValue(text[2], prefixed) >= 0) {
            base = prefixed;
            text += 2;
        }
    }
    if (DigitValue(*text, base) < 0)
        return std::nullopt;

    // Decimal numbers keep a long's range; the others are 32-bit patterns, as flags are written.
    const std::uint64_t limit = base != 10 ? 0xFFFFFFFFu
                                : negative ? std::uint64_t{0x80000000u}
                                           : std::uint64_t{0x7FFFFFFFu};
    std::uint64_t magnitude = 0;
    for (int digit; (digit = DigitValue(*text, base)) >= 0; ++text) {
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(negative ? 0u - magnitude : magnitude);
    return static_cast<long>(static_cast<std::int32_t>(bits));
}

qzString Joined(const qzString& prefix, const qzString& name) {
    return prefix.IsEmpty() ? name : prefix + kJoiner + name;
}

} // namespace

std::optional<qzString> qz::ProfileValue(const qzString& value) {
    if (value.IsEmpty())
        return value;
    const auto ends = EndsOf(value);
    if (!ends)
        return std::nullopt;
    const auto [first, last] = *ends;
    const bool trimmed = IsProfileBlank(first) || IsProfileBlank(last);
    const bool unquoted = value.Length() > 1 && first == last && (first == L'"' || first == L'\'');
    return trimmed || unquoted ? '"' + value + '"' : value;
}

qzString qz::ReadProfile(const char* section, const char* key, const char* fileName) {
    constexpr DWORD kFirstRoom = 1024;
    // The room doubles until a text fits, and runs out after 2 GiB.
    for (DWORD room = kFirstRoom; room != 0; room <<= 1) {
        const std::unique_ptr<char[]> text(new (std::nothrow) char[room]);
        if (!text)
            break;
        const DWORD length =
            fileName ? ::GetPrivateProfileStringA(section, key, "", text.get(), room, fileName)
                     : ::GetProfileStringA(section, key, "", text.get(), room);

        // A text that was cut fills the buffer but for its terminator, which may take two bytes.
        if (length + 2 < room)
            return text.get();
    }
    return {};
}

bool qz::FitsTheProfileCall(const qzString& text) {
    // Windows makes a counted string of each text, and 32,767 characters with the end no longer
    // fit: one program dies, another keeps half.
    return text.Length() <= qzIniConfig::kLongestText;
}

bool qz::StartsLikeASection(const qzString& entry) {
    // Windows, too, reads the entry up to its first zero.
    const int length = ::MultiByteToWideChar(CP_ACP, 0, entry, -1, nullptr, 0);
    if (length <= 0)
        return false;
    const std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[length]);
    if (!wide)
        return true;
    ::MultiByteToWideChar(CP_ACP, 0, entry, -1, wide.get(), length);
    for (int i = 0; i < length; ++i) {
        if (!IsProfileBlank(wide[i]))
            return wide[i] == L'[';
    }
    return false;
}

qzIniConfig::qzIniConfig(const qzString& appName, const qzString& vendorName,
                         const qzString& localName, const qzString& globalName, long style)
    : qzConfigBase(qz::AppNameOrDefault(appName), qz::VendorNameOrDefault(vendorName), localName,
                   globalName, style),
      m_fileName(localName.IsEmpty() ? GetAppName() + ".ini" : localName) {
    if (!m_fileName.StartsWith("\\") && !m_fileName.StartsWith("/") && !m_fileName.Contains("."))
        m_fileName += ".ini";
    qzIniConfig::SetPath(qzEmptyString);
}

void qzIniConfig::SetPath(const qzString& path) {
    qzArrayString groups;
    qz::SplitPathFrom(m_path, path, groups);

    m_section = groups.IsEmpty() ? qzString(kRootSection) : groups[0];
    m_keyPrefix.Empty();
    for (unsigned i = 1; i < groups.GetCount(); ++i)
        m_keyPrefix = Joined(m_keyPrefix, groups[i]);

    m_path = qzCONFIG_SEPARATOR;
    if (m_section != kRootSection || !m_keyPrefix.IsEmpty())
        m_path += m_section;
    if (!m_keyPrefix.IsEmpty()) {
        qzString deeper = m_keyPrefix;
        deeper.Replace("_", "/");
        m_path << qzCONFIG_SEPARATOR << deeper;
    }
}

qzString qzIniConfig::GetPrivateKeyName(const qzString& name) const {
    return Joined(m_keyPrefix, name);
}

qzString qzIniConfig::GetKeyName(const qzString& name) const {
    return Joined(m_section == kRootSection ? qzString() : m_section, GetPrivateKeyName(name));
}

bool qzIniConfig::IsEmpty() const {
    if (!IsSectionName(m_section))
        return true;
    return qz::ReadProfile(m_section, nullptr, m_fileName).IsEmpty() &&
           qz::ReadProfile(m_section, nullptr, nullptr).IsEmpty();
}

bool qzIniConfig::NamesAnEntry(const qzString& name) const {
    return IsSectionName(m_section) && IsKeyName(GetPrivateKeyName(name));
}

bool qzIniConfig::DoReadString(const qzString& key, qzString* value) const {
    const qzConfigPathChanger path(this, key);
    if (!NamesAnEntry(path.GetName()))
        return false;
    qzString text = qz::ReadProfile(m_section, GetPrivateKeyName(path.GetName()), m_fileName);
    if (text.IsEmpty() && qz::FitsTheProfileCall(GetKeyName(path.GetName())))
        text = qz::ReadProfile(m_section, GetKeyName(path.GetName()), nullptr);
    if (text.IsEmpty())
        return false;
    *value = text;
    return true;
}

bool qzIniConfig::DoReadLong(const qzString& key, long* value) const {
    const qzConfigPathChanger path(this, key);
    if (!NamesAnEntry(path.GetName()))
        return false;
    const qzString text = qz::ReadProfile(m_section, GetPrivateKeyName(path.GetName()), m_fileName);
    const std::optional<long> number = ProfileNumber(text);
    if (!number)
        return false;
    *value = *number;
    return true;
}

bool qzIniConfig::DoWriteString(const qzString& key, const qzString& value) {
    const qzConfigPathChanger path(this, key);
    const std::optional<qzString> stored = qz::ProfileValue(value);
    return stored && NamesAnEntry(path.GetName()) && !qz::HasLineBreak(value) &&
           qz::FitsTheProfileCall(*stored) &&
           ::WritePrivateProfileStringA(m_section, GetPrivateKeyName(path.GetName()), *stored,
                                        m_fileName);
}

bool qzIniConfig::DoWriteLong(const qzString& key, long value) {
    return DoWriteString(key, qz::IntegerText(value));
}

bool qzIniConfig::Flush(bool) {
    // Asked only to flush, the function returns 0 whatever happened; the error code tells.
    ::SetLastError(ERROR_SUCCESS);
    if (::WritePrivateProfileStringA(nullptr, nullptr, nullptr, m_fileName))
        return true;
    return ::GetLastError() == ERROR_SUCCESS || ::GetLastError() == ERROR_FILE_NOT_FOUND;
}

bool qzIniConfig::DeleteEntry(const qzString& key, bool deleteEmptyGroup) {
    const qzConfigPathChanger path(this, key);
    if (!NamesAnEntry(path.GetName()) ||
        !::WritePrivateProfileStringA(m_section, GetPrivateKeyName(path.GetName()), nullptr,
                                      m_fileName))
        return false;
    return !deleteEmptyGroup || !IsEmpty() ||
           ::WritePrivateProfileStringA(m_section, nullptr, nullptr, m_fileName);
}

bool qzIniConfig::DeleteGroup(const qzString& key) {
    const qzConfigPathChanger path(this, key);
    return m_path == "/" && IsSectionName(path.GetName()) &&
           ::WritePrivateProfileStringA(path.GetName(), nullptr, nullptr, m_fileName);
}

bool qzIniConfig::DeleteAll() {
    const bool hasPath = m_fileName.find_first_of("\\/:") != qzString::npos;
    const qzString fullName = hasPath ? m_fileName : qzFileConfig::GetGlobalDir() + m_fileName;
    if (qzRemoveFile(fullName))
        return true;
    qzLogSysError(qzTranslate("Can't delete the INI file '%s'"), fullName.c_str());
    return false;
}
