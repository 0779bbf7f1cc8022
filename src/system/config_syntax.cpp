#include "system/config_syntax.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "core/fault_report.h"

#include <cctype>
#include <cstring>

namespace {

// The characters of a value that are escaped, and the letters that stand for them.
constexpr std::string_view kSpecials = "\n\r\t\\\"";
constexpr std::string_view kLetters = "nrt\\\"";

bool IsOneOf(char ch, std::string_view set) {
    return set.find(ch) != std::string_view::npos;
}

} // namespace

qzString qz::EscapeConfigName(const qzString& name) {
    qzString escaped;
    escaped.Alloc(name.Length());
    for (const char ch : name) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 128 && !std::isalnum(byte) && !IsOneOf(ch, "@_/-!.*%"))
            escaped += '\\';
        escaped += ch;
    }
    return escaped;
}

qzString qz::ScanConfigName(const char*& text, const char* stops) {
    qzString name;
    while (*text && !IsOneOf(*text, stops)) {
        if (*text == '\\' && *++text == '\0')
            break;
        name += *text++;
    }
    return name;
}

qzString qz::EscapeConfigValue(const qzString& value) {
    const bool quoted = value[0] == '"' || IsOneOf(value[0], kConfigSpace);
    qzString escaped;
    escaped.Alloc(value.Length());
    for (const char ch : value) {
        if (IsOneOf(ch, kSpecials) && (quoted || ch != '"'))
            escaped << '\\' << kLetters[kSpecials.find(ch)];
        else
            escaped += ch;
    }
    return quoted ? '"' + escaped + '"' : escaped;
}

qzString qz::UnescapeConfigValue(const char* raw, FaultReport* faults) {
    constexpr char kStrayQuote[] = "unexpected \" at position %d in '%s'.";
    bool hasWarned = false;
    const bool quoted = raw[0] == '"';
    qzString value;
    value.Alloc(static_cast<unsigned>(std::strlen(raw)));
    // A backslash that escapes nothing, as in a hand-written "C:\dir" or "C:\", stays.
    for (const char* next = raw + quoted; *next; ++next) {
        if (*next == '\\' && IsOneOf(next[1], kLetters))
            value += kSpecials[kLetters.find(*++next)];
        else if (*next != '"' || !quoted)
            value += *next;
        else if (next[1] != '\0' && !hasWarned && (!faults || faults->IsFirst(kStrayQuote))) {
            qzLogWarning(qzTranslate(kStrayQuote), static_cast<int>(next - raw), raw);
            hasWarned = true;
        }
    }
    return value;
}
