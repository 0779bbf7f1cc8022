// What the window parser remembers so as to ask GDI less often.
#pragma once

#include <qz/html/simple_cells.h>

#include <map>
#include <string_view>
#include <tuple>
#include <unordered_map>

namespace qz {

/// Pages that switch back and forth between fonts use one Windows font for each.
class HtmlFontCache {
public:
    struct Key {
        int size;
        bool bold;
        bool italic;
        bool underlined;
        bool fixed;
        qzFontEncoding encoding;
        qzString face;

        auto Tie() const { return std::tie(size, bold, italic, underlined, fixed, encoding, face); }
        bool operator<(const Key& other) const { return Tie() < other.Tie(); }
    };

    /// The font lives until Clear().
    qzFont* Get(const Key& key, int pointSize);
    void Clear() { m_fonts.clear(); }

private:
    std::map<Key, qzFont> m_fonts;
};

/// Measures each word once in each font, and lets its cells share one string.
class HtmlWordCache {
public:
    /// A new cell, measured in the font that `dc` holds.
    qzHtmlWordCell* CreateCell(std::string_view word, const qzDC& dc);
    /// Extents hold for one device context only.
    void Clear();

private:
    struct Word {
        qzString text;
        qzSize size;
        int descent = 0;
    };

    struct WordsOfFont {
        /// Keeps the font's data, whose address is the key, from being used for another font.
        qzFont font;
        /// The keys view the texts of their own values.
        std::unordered_map<std::string_view, Word> words;
    };

    WordsOfFont& GetWordsOf(const qzFont& font);

    std::unordered_map<const qzObjectRefData*, WordsOfFont> m_fonts;
    WordsOfFont* m_lastUsed = nullptr;
};

} // namespace qz
