// What the window parser remembers so as to ask GDI less often.
#pragma once

#include <qz/html/simple_cells.h>

#include "html/object_blocks.h"

#include <map>
#include <memory>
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

struct HtmlWord {
    qzString text;
    qzSize size;
    int descent = 0;
};

/// Finds words by their text. They lie in one array, since a page asks for every word that it has
/// and the time goes into fetching memory.
class HtmlWordTable {
public:
    std::size_t GetCount() const { return m_count; }

    /// The words stay in place until the next Add().
    const HtmlWord* Find(std::string_view text) const;
    /// The text must be new.
    const HtmlWord* Add(HtmlWord word);

private:
    struct Entry {
        HtmlWord word;
        /// 0 in a free entry.
        unsigned hash = 0;
    };

    static unsigned Hash(std::string_view text);
    /// The entry of the text, or the free one where it belongs.
    std::size_t Locate(std::string_view text, unsigned hash) const;
    void Grow();

    using Entries = std::vector<Entry, PageAllocator<Entry>>;

    /// A power of two, of which at most half are taken.
    Entries m_entries = Entries(16);
    std::size_t m_count = 0;
};

struct HtmlCellBlocks;

/// Makes the word cells and containers of one parse. It measures each word once in each font, lets
/// its cells share one string, and selects a font only when it has to: that costs as much as
/// measuring 50 words.
class HtmlWordCache {
public:
    HtmlWordCache();
    ~HtmlWordCache();

    /// Forgets all words, whose extents hold for one context only.
    void Reset(qzDC* dc);
    /// The context, with the font selected.
    qzDC* GetDC();

    /// The font of the words that follow. Without this call it is the one that the context holds.
    void SetFont(const qzFont& font) { m_pendingFont = font; }
    void SelectFont();

    /// The caller owns the cell.
    qzHtmlWordCell* CreateCell(std::string_view word);
    /// The caller owns the container, through `parent` when there is one.
    qzHtmlContainerCell* CreateContainer(qzHtmlContainerCell* parent);
    /// The caller owns the cell. A page has one for every change of font or colour.
    qzHtmlFontCell* CreateFontCell(const qzFont* font);
    qzHtmlColourCell* CreateColourCell(const qzColour& colour, int flags);
    /// The height of a character of the current font, measured once for each font, since
    /// selecting a font costs as much as measuring many words.
    int GetCharHeight();
    /// The bullet of a list item, as high as a character of the current font.
    qzHtmlCell* CreateListmarkCell(const qzColour& colour);

private:
    struct WordsOfFont {
        /// Keeps the font's data, whose address is the key, from being used for another font.
        qzFont font;
        HtmlWordTable words;
        /// Of the printable ASCII characters. Empty unless they are known to add up.
        std::vector<int> advances;
        int height = 0;
        int descent = 0;
        /// Negative until it is asked for.
        int charHeight = -1;
    };

    WordsOfFont& GetCurrentWords();
    HtmlWord Measure(WordsOfFont& known, std::string_view text);
    std::vector<int> MeasureAdvances();

    qzDC* m_dc = nullptr;
    qzFont m_pendingFont;
    std::unordered_map<const qzObjectRefData*, WordsOfFont> m_fonts;
    WordsOfFont* m_lastUsed = nullptr;
    std::unique_ptr<HtmlCellBlocks> m_blocks;
};

} // namespace qz
