#include <qz/core/regex.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include <tre/tre.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

int CompileFlags(int flags) {
    return (flags & qzREGEX_BASIC ? 0 : REG_EXTENDED) |
           (flags & qzREGEX_IGNORE_CASE ? REG_ICASE : 0) |
           (flags & qzREGEX_NO_OFFSETS ? REG_NOSUB : 0) |
           (flags & qzREGEX_NEWLINE ? REG_NEWLINE : 0);
}

int MatchFlags(int flags) {
    return (flags & qzREGEX_NOT_LINE_START ? REG_NOTBOL : 0) |
           (flags & qzREGEX_NOT_LINE_END ? REG_NOTEOL : 0);
}

} // namespace

class qzRegExImpl {
public:
    struct Span {
        unsigned start;
        unsigned length;
    };

    qzRegExImpl() = default;
    qzRegExImpl(const qzRegExImpl&) = delete;
    qzRegExImpl& operator=(const qzRegExImpl&) = delete;
    ~qzRegExImpl() {
        if (m_compiled)
            tre_regfree(&m_pattern);
    }

    bool Compile(const qzString& pattern, int flags);
    bool Matches(const char* text, int flags);
    std::optional<Span> GetMatch(unsigned long index) const;
    int Replace(qzString& text, const char* replacement, unsigned maxMatches);

private:
    qzString GetErrorMsg(int error) const;
    void Expand(const char* replacement, const char* searched, std::string& out) const;

    regex_t m_pattern{};
    std::vector<regmatch_t> m_slots;
    bool m_byLines = false;
    bool m_compiled = false;
    bool m_matched = false;
};

bool qzRegExImpl::Compile(const qzString& pattern, int flags) {
    if (const int error = tre_regcomp(&m_pattern, pattern, CompileFlags(flags))) {
        qzLogError(qzTranslate("Invalid regular expression '%s': %s"), pattern.c_str(),
                   GetErrorMsg(error).c_str());
        return false;
    }
    m_compiled = true;
    m_byLines = flags & qzREGEX_NEWLINE;
    m_slots.resize(flags & qzREGEX_NO_OFFSETS ? 0 : m_pattern.re_nsub + 1);
    return true;
}

bool qzRegExImpl::Matches(const char* text, int flags) {
    const int result =
        tre_regexec(&m_pattern, text, m_slots.size(), m_slots.data(), MatchFlags(flags));
    m_matched = result == REG_OK;
    if (!m_matched && result != REG_NOMATCH) {
        qzLogError(qzTranslate("Failed to match '%s' in regular expression: %s"), text,
                   GetErrorMsg(result).c_str());
    }
    return m_matched;
}

std::optional<qzRegExImpl::Span> qzRegExImpl::GetMatch(unsigned long index) const {
    if (!m_matched || index >= m_slots.size() || m_slots[index].rm_so < 0)
        return std::nullopt;
    const regmatch_t& slot = m_slots[index];
    return Span{static_cast<unsigned>(slot.rm_so), static_cast<unsigned>(slot.rm_eo - slot.rm_so)};
}

qzString qzRegExImpl::GetErrorMsg(int error) const {
    std::string message(tre_regerror(error, &m_pattern, nullptr, 0), '\0');
    tre_regerror(error, &m_pattern, message.data(), message.size());
    return *message.c_str() ? message.c_str() : qzTranslate("unknown error");
}

void qzRegExImpl::Expand(const char* replacement, const char* searched, std::string& out) const {
    const auto appendMatch = [&](unsigned long index) {
        if (const auto match = GetMatch(index))
            out.append(searched + match->start, match->length);
    };
    while (const char ch = *replacement++) {
        if (ch == '&') {
            appendMatch(0);
        } else if (ch != '\\' || !*replacement) {
            out += ch;
        } else if (*replacement >= '0' && *replacement <= '9') {
            char* end = nullptr;
            appendMatch(std::strtoul(replacement, &end, 10));
            replacement = end;
        } else {
            out += *replacement++;
        }
    }
}

int qzRegExImpl::Replace(qzString& text, const char* replacement, unsigned maxMatches) {
    std::string result;
    const char* rest = text.begin();
    unsigned count = 0;
    // Where '^' may match: at the start of the text and, by lines, after each line feed.
    const auto startsLine = [&] { return rest == text.begin() || (m_byLines && rest[-1] == '\n'); };
    while ((maxMatches == 0 || count < maxMatches) &&
           Matches(rest, startsLine() ? 0 : qzREGEX_NOT_LINE_START)) {
        const auto match = GetMatch(0);
        if (!match)
            return -1;
        result.append(rest, match->start);
        Expand(replacement, rest, result);
        rest += match->start + match->length;
        ++count;
        if (match->length == 0) {
            if (!*rest)
                break;
            result += *rest++; // or the same empty match would be found for ever
        }
    }
    if (count == 0)
        return 0;
    result.append(rest, text.end());
    return text.AssignCopy(result.size(), result.data()) ? static_cast<int>(count) : -1;
}

qzRegEx::~qzRegEx() {
    delete m_impl;
}

bool qzRegEx::Compile(const qzString& pattern, int flags) {
    delete std::exchange(m_impl, nullptr);
    auto impl = std::make_unique<qzRegExImpl>();
    if (impl->Compile(pattern, flags))
        m_impl = impl.release();
    return IsValid();
}

bool qzRegEx::Matches(const char* text, int flags) {
    return m_impl && m_impl->Matches(text ? text : "", flags);
}

bool qzRegEx::GetMatch(unsigned* start, unsigned* length, unsigned index) const {
    const auto match = m_impl ? m_impl->GetMatch(index) : std::nullopt;
    if (match && start)
        *start = match->start;
    if (match && length)
        *length = match->length;
    return match.has_value();
}

qzString qzRegEx::GetMatch(const qzString& text, unsigned index) const {
    unsigned start = 0;
    unsigned length = 0;
    return GetMatch(&start, &length, index) ? text.Mid(start, length) : qzString();
}

int qzRegEx::Replace(qzString* text, const qzString& replacement, unsigned maxMatches) {
    return m_impl && text ? m_impl->Replace(*text, replacement, maxMatches) : -1;
}
