#include "core/text_case.h"

#include <qz/core/critical_section.h>
#include <qz/win32.h>

#include <ntsecapi.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qz {

namespace {

/// What a code page's letters fold to. In a page of one byte a character, every byte maps to
/// one byte and the tables say all; in a page of more, only the ASCII half is in them and text
/// with other bytes goes through the wide characters.
struct CaseTables {
    UINT codePage = 0;
    bool singleByte = true;
    unsigned char lower[256];
    unsigned char upper[256];
    bool letter[256];
};

enum class Fold { lower, upper };

/// Empty if the text is not of the code page (a lead byte without its second byte, say).
std::wstring Widen(UINT codePage, std::string_view text) {
    const int size = static_cast<int>(text.size());
    std::wstring wide(std::max(::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(),
                                                     size, nullptr, 0),
                               0),
                      L'\0');
    if (!wide.empty())
        ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, wide.data(),
                              static_cast<int>(wide.size()));
    return wide;
}

/// The narrow form of `wide`, or nothing if some character has none.
bool Narrow(UINT codePage, const std::wstring& wide, std::string& narrow) {
    const int size = static_cast<int>(wide.size());
    BOOL lossy = FALSE;
    // UTF-7 and UTF-8 refuse the lossy flag, and have every character.
    const bool unicode = codePage == CP_UTF7 || codePage == CP_UTF8;
    const int length =
        ::WideCharToMultiByte(codePage, unicode ? 0 : WC_NO_BEST_FIT_CHARS, wide.data(), size,
                              nullptr, 0, nullptr, unicode ? nullptr : &lossy);
    if (lossy)
        return false;
    narrow.assign(length, '\0');
    ::WideCharToMultiByte(codePage, unicode ? 0 : WC_NO_BEST_FIT_CHARS, wide.data(), size,
                          narrow.data(), length, nullptr, nullptr);
    return true;
}

void FoldWide(std::wstring& wide, Fold fold) {
    const DWORD size = static_cast<DWORD>(wide.size());
    if (fold == Fold::lower)
        ::CharLowerBuffW(wide.data(), size);
    else
        ::CharUpperBuffW(wide.data(), size);
}

/// The byte that `byte` folds to, through the wide character, when that comes back as one byte.
unsigned char FoldByte(UINT codePage, unsigned char byte, Fold fold) {
    const char narrow[] = {static_cast<char>(byte)};
    wchar_t wide[2];
    if (::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, narrow, 1, wide, 2) != 1)
        return byte;
    std::wstring folded(wide, 1);
    FoldWide(folded, fold);
    std::string back;
    return Narrow(codePage, folded, back) && back.size() == 1 ? back[0] : byte;
}

bool IsLetterByte(UINT codePage, unsigned char byte) {
    const char narrow[] = {static_cast<char>(byte)};
    wchar_t wide[2];
    WORD type = 0;
    return ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, narrow, 1, wide, 2) == 1 &&
           ::GetStringTypeW(CT_CTYPE1, wide, 1, &type) && (type & C1_ALPHA);
}

std::unique_ptr<CaseTables> MakeTables(UINT codePage) {
    auto tables = std::make_unique<CaseTables>();
    tables->codePage = codePage;
    CPINFO info;
    tables->singleByte = ::GetCPInfo(codePage, &info) && info.MaxCharSize == 1;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const auto ch = static_cast<unsigned char>(byte);
        if (byte < 0x80 || tables->singleByte) {
            tables->lower[byte] = FoldByte(codePage, ch, Fold::lower);
            tables->upper[byte] = FoldByte(codePage, ch, Fold::upper);
            tables->letter[byte] = IsLetterByte(codePage, ch);
        } else {
            tables->lower[byte] = tables->upper[byte] = ch;
            tables->letter[byte] = false;
        }
    }
    return tables;
}

/// The tables of the system code page. A program's code page is fixed for its life, so the
/// tables are made once; tests that change what GetACP says get tables of their own.
const CaseTables& Tables() {
    static std::atomic<const CaseTables*> last{nullptr};
    const UINT codePage = ::GetACP();
    const CaseTables* tables = last.load(std::memory_order_acquire);
    if (tables && tables->codePage == codePage)
        return *tables;

    static qzCriticalSection lock;
    static std::vector<std::unique_ptr<CaseTables>> made;
    const qzCriticalSectionLocker locked(lock);
    tables = nullptr;
    for (const auto& candidate : made) {
        if (candidate->codePage == codePage)
            tables = candidate.get();
    }
    if (!tables)
        tables = made.emplace_back(MakeTables(codePage)).get();
    last.store(tables, std::memory_order_release);
    return *tables;
}

bool IsAscii(std::string_view text) {
    for (const char ch : text) {
        if (static_cast<unsigned char>(ch) >= 0x80)
            return false;
    }
    return true;
}

/// Whether the tables alone can fold `text`.
bool TablesSuffice(const CaseTables& tables, std::string_view text) {
    return tables.singleByte || IsAscii(text);
}

void FoldText(char* text, size_t length, Fold fold) {
    const CaseTables& tables = Tables();
    const std::string_view view(text, length);
    if (TablesSuffice(tables, view)) {
        const unsigned char* map = fold == Fold::lower ? tables.lower : tables.upper;
        for (size_t i = 0; i < length; ++i)
            text[i] = static_cast<char>(map[static_cast<unsigned char>(text[i])]);
        return;
    }
    std::wstring wide = Widen(tables.codePage, view);
    FoldWide(wide, fold);
    std::string folded;
    if (!wide.empty() && Narrow(tables.codePage, wide, folded) && folded.size() == length) {
        folded.copy(text, length);
        return;
    }
    // A letter whose other case the page lacks: fold the ASCII letters and leave the rest.
    const unsigned char* map = fold == Fold::lower ? tables.lower : tables.upper;
    for (size_t i = 0; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80)
            text[i] = static_cast<char>(map[byte]);
    }
}

std::string LowerCopy(std::string_view text) {
    std::string copy(text);
    FoldText(copy.data(), copy.size(), Fold::lower);
    return copy;
}

/// Sixteen bytes that no one outside the process can know, made at the first call.
struct HashKey {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

const HashKey& GetHashKey() {
    static const HashKey key = [] {
        HashKey made;
        if (!::RtlGenRandom(&made, sizeof made)) {
            LARGE_INTEGER now;
            ::QueryPerformanceCounter(&now);
            made.k0 = static_cast<std::uint64_t>(now.QuadPart) * 0x9E3779B97F4A7C15u;
            made.k1 = (std::uint64_t{::GetCurrentProcessId()} << 32 | ::GetTickCount()) ^
                      reinterpret_cast<std::uintptr_t>(&made);
        }
        return made;
    }();
    return key;
}

/// SipHash-1-3 under the process's key, fed a byte at a time. A file can choose its names, but
/// not names that this hash gives one value, so a table of them stays fast whatever it holds.
class KeyedHash {
public:
    KeyedHash() {
        const HashKey& key = GetHashKey();
        m_v0 = key.k0 ^ 0x736F6D6570736575u;
        m_v1 = key.k1 ^ 0x646F72616E646F6Du;
        m_v2 = key.k0 ^ 0x6C7967656E657261u;
        m_v3 = key.k1 ^ 0x7465646279746573u;
    }

    void Add(unsigned char byte) {
        m_word |= std::uint64_t{byte} << (8 * (m_length++ % 8));
        if (m_length % 8 == 0) {
            Mix(m_word);
            m_word = 0;
        }
    }

    std::uint64_t Finish() {
        Mix(m_word | std::uint64_t{m_length} << 56);
        m_v2 ^= 0xFF;
        for (int i = 0; i < 3; ++i)
            Round();
        return m_v0 ^ m_v1 ^ m_v2 ^ m_v3;
    }

private:
    static std::uint64_t Rotate(std::uint64_t x, int bits) { return x << bits | x >> (64 - bits); }

    void Round() {
        m_v0 += m_v1;
        m_v1 = Rotate(m_v1, 13) ^ m_v0;
        m_v0 = Rotate(m_v0, 32);
        m_v2 += m_v3;
        m_v3 = Rotate(m_v3, 16) ^ m_v2;
        m_v0 += m_v3;
        m_v3 = Rotate(m_v3, 21) ^ m_v0;
        m_v2 += m_v1;
        m_v1 = Rotate(m_v1, 17) ^ m_v2;
        m_v2 = Rotate(m_v2, 32);
    }

    void Mix(std::uint64_t word) {
        m_v3 ^= word;
        Round();
        m_v0 ^= word;
    }

    std::uint64_t m_v0, m_v1, m_v2, m_v3;
    std::uint64_t m_word = 0;
    std::uint64_t m_length = 0;
};

} // namespace

void LowerText(char* text, size_t length) {
    FoldText(text, length, Fold::lower);
}

void UpperText(char* text, size_t length) {
    FoldText(text, length, Fold::upper);
}

int CompareNoCase(std::string_view a, std::string_view b) {
    const CaseTables& tables = Tables();
    if (!TablesSuffice(tables, a) || !TablesSuffice(tables, b))
        return LowerCopy(a).compare(LowerCopy(b));
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const int difference = tables.lower[static_cast<unsigned char>(a[i])] -
                               tables.lower[static_cast<unsigned char>(b[i])];
        if (difference != 0)
            return difference;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int CompareNoCase(const char* a, const char* b) {
    const CaseTables& tables = Tables();
    for (;; ++a, ++b) {
        const auto first = static_cast<unsigned char>(*a);
        const auto second = static_cast<unsigned char>(*b);
        // What came before is ASCII, or of one byte a character: the rest begins a character.
        if (!tables.singleByte && (first >= 0x80 || second >= 0x80))
            return CompareNoCase(std::string_view(a), std::string_view(b));
        if (first == second) {
            if (first == 0)
                return 0;
            continue;
        }
        if (const int difference = tables.lower[first] - tables.lower[second])
            return difference;
    }
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    const CaseTables& tables = Tables();
    if (TablesSuffice(tables, text) && TablesSuffice(tables, prefix))
        return prefix.size() <= text.size() &&
               CompareNoCase(text.substr(0, prefix.size()), prefix) == 0;
    return LowerCopy(text).rfind(LowerCopy(prefix), 0) == 0;
}

size_t HashNoCase(std::string_view text) {
    const CaseTables& tables = Tables();
    std::string folded;
    if (!TablesSuffice(tables, text)) {
        folded = LowerCopy(text);
        text = folded;
    }
    KeyedHash hash;
    for (const char ch : text)
        hash.Add(tables.lower[static_cast<unsigned char>(ch)]);
    return static_cast<size_t>(hash.Finish());
}

bool IsLetters(std::string_view text) {
    const CaseTables& tables = Tables();
    if (TablesSuffice(tables, text)) {
        for (const char ch : text) {
            if (!tables.letter[static_cast<unsigned char>(ch)])
                return false;
        }
        return true;
    }
    const std::wstring wide = Widen(tables.codePage, text);
    std::vector<WORD> types(wide.size());
    if (wide.empty() ||
        !::GetStringTypeW(CT_CTYPE1, wide.data(), static_cast<int>(wide.size()), types.data()))
        return false;
    for (const WORD type : types) {
        if (!(type & C1_ALPHA))
            return false;
    }
    return true;
}

bool EqualAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    }
    return true;
}

} // namespace qz
