#include <qz/core/regex.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>

#include "core/text_case.h"

#include <tre/tre.h>

#include <cstdlib>
#include <cstring>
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

/// The runs of bytes beyond ASCII in lower case, as the system code page folds them. Escapes and
/// the names of classes are ASCII, so they stay as written.
void LowerHighBytes(std::string& text) {
    for (size_t start = 0; start < text.size();) {
        if (static_cast<unsigned char>(text[start]) < 0x80) {
            ++start;
            continue;
        }
        size_t end = start;
        while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x80)
            ++end;
        qz::LowerText(text.data() + start, end - start);
        start = end;
    }
}

/// The pattern for a text whose letters beyond ASCII are in lower case (ASCII is left to the
/// matcher's own folding). A bracket expression keeps its members and gains their lower case,
/// so that "[\xC0-\xC5]" still takes what it took, in either case.
std::string FoldedPattern(const char* pattern) {
    std::string folded;
    for (const char* at = pattern; *at;) {
        if (*at == '\\' && at[1]) {
            folded.append(at, 2);
            at += 2;
        } else if (*at != '[') {
            const char* const end = at + 1 + std::strcspn(at + 1, "\\[");
            std::string run(at, end);
            LowerHighBytes(run);
            folded += run;
            at = end;
        } else {
            const char* members = at + 1 + (at[1] == '^');
            const char* end = members + (*members == ']');
            while (*end && *end != ']') {
                const char* const close =
                    end[0] == '[' && end[1] && std::strchr(":=.", end[1])
                        ? std::strstr(end + 2, std::string{end[1], ']'}.c_str())
                        : nullptr;
                end = close ? close + 2 : end + 1;
            }
            if (!*end) {
                folded += at; // not a bracket expression: the matcher says why
                break;
            }
            // The lower case goes between the members and a '-' of theirs at either end, which
            // stays one literal '-' at the end; so no range is made or unmade.
            const bool closeFirst = *members == ']';
            std::string core(members + closeFirst, end);
            bool dash = false;
            while (!closeFirst && !core.empty() && core.front() == '-')
                core.erase(0, 1), dash = true;
            while (!core.empty() && core.back() == '-')
                core.pop_back(), dash = true;
            std::string lower = core;
            LowerHighBytes(lower);
            folded.append(at, members + closeFirst).append(core);
            if (lower != core)
                folded += lower;
            folded += dash ? "-]" : "]";
            at = end + 1;
        }
    }
    return folded;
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
    /// Matches `searched`, which is `text` folded as the pattern needs.
    bool MatchesAsGiven(const char* searched, const char* text, int flags);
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
    bool m_foldsText = false; // the letters beyond ASCII of a text matched are folded first
};

bool qzRegExImpl::Compile(const qzString& pattern, int flags) {
    // The matcher folds only A to Z in the run time's locale: the code page's other letters are
    // folded here, in the pattern and in each text.
    m_foldsText = flags & qzREGEX_IGNORE_CASE;
    const std::string compiled = m_foldsText ? FoldedPattern(pattern) : std::string(pattern.View());
    if (const int error = tre_regcomp(&m_pattern, compiled.c_str(), CompileFlags(flags))) {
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
    if (!m_foldsText)
        return MatchesAsGiven(text, text, flags);
    std::string lower = text;
    LowerHighBytes(lower); // byte for byte, so the offsets hold for the text as given
    return MatchesAsGiven(lower.c_str(), text, flags);
}

bool qzRegExImpl::MatchesAsGiven(const char* searched, const char* text, int flags) {
    const int result =
        tre_regexec(&m_pattern, searched, m_slots.size(), m_slots.data(), MatchFlags(flags));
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
    // The text is folded once, not again for each match; the offsets are the same in both.
    std::string lower;
    if (m_foldsText) {
        lower = text.c_str();
        LowerHighBytes(lower);
    }
    const char* const searched = m_foldsText ? lower.c_str() : text.c_str();
    const char* rest = text.begin();
    unsigned count = 0;
    // Where '^' may match: at the start of the text and, by lines, after each line feed.
    const auto startsLine = [&] { return rest == text.begin() || (m_byLines && rest[-1] == '\n'); };
    while ((maxMatches == 0 || count < maxMatches) &&
           MatchesAsGiven(searched + (rest - text.begin()), rest,
                          startsLine() ? 0 : qzREGEX_NOT_LINE_START)) {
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
