/*
 * Makes the cells of a page and measures each distinct word only once per font. A word is looked
 * up in the table of the current font, measured if it is new, and turned into a cell that comes
 * from a block or, failing that, from the heap. A change of font waits in m_pendingFont until
 * something needs the device context, so measuring has to go through GetDC(). Reset() supplies
 * that context and drops everything learnt with the one before.
 */
#include "html/text_caches.h"

#include <qz/graphics/dc.h>
#include <qz/win32.h>

#include "html/lengths.h"
#include "html/list_cells.h"
#include "html/object_blocks.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace qz {
namespace {

constexpr char kFirstPrintable = ' ';
constexpr char kLastPrintable = '~';
/// A font's characters are measured one by one when it has had this many words.
constexpr std::size_t kWordsBeforeAdvances = 100;

bool IsPrintable(char ch) {
    return ch >= kFirstPrintable && ch <= kLastPrintable;
}

/// A word cell that lives in a block, and is deleted like any other.
class BlockWordCell final : public qzHtmlWordCell {
public:
    using qzHtmlWordCell::qzHtmlWordCell;

    // Each class frees through the same ObjectBlocks type that creates it in HtmlCellBlocks; the
    // two must be changed together.
    static void operator delete(void* cell) { ObjectBlocks<BlockWordCell, true>::Free(cell); }
    bool CanBePassedOver(qzHtmlDrawingState&) const override { return true; }
};

/// A container that lives in a block.
class BlockContainerCell final : public qzHtmlContainerCell {
public:
    using qzHtmlContainerCell::qzHtmlContainerCell;

    static void operator delete(void* cell) { ObjectBlocks<BlockContainerCell, true>::Free(cell); }
    bool CanBePassedOver(qzHtmlDrawingState& state) const override {
        return CanChildrenBePassedOver(state);
    }
};

/// A change of font that lives in a block.
class BlockFontCell final : public qzHtmlFontCell {
public:
    using qzHtmlFontCell::qzHtmlFontCell;

    static void operator delete(void* cell) { ObjectBlocks<BlockFontCell, true>::Free(cell); }
    bool CanBePassedOver(qzHtmlDrawingState& state) const override {
        // Called only for its effect on `state`; its answer is dropped, since a change of font can
        // itself be passed over.
        qzHtmlFontCell::CanBePassedOver(state);
        return true;
    }
};

/// A change of colour that lives in a block.
class BlockColourCell final : public qzHtmlColourCell {
public:
    using qzHtmlColourCell::qzHtmlColourCell;

    static void operator delete(void* cell) { ObjectBlocks<BlockColourCell, true>::Free(cell); }
    bool CanBePassedOver(qzHtmlDrawingState& state) const override {
        qzHtmlColourCell::CanBePassedOver(state);
        return true;
    }
};

/// The bullet of a list item that lives in a block.
class BlockListmarkCell final : public ListmarkCell {
public:
    using ListmarkCell::ListmarkCell;

    static void operator delete(void* cell) { ObjectBlocks<BlockListmarkCell, true>::Free(cell); }
};

} // namespace

struct HtmlCellBlocks {
    ObjectBlocks<BlockWordCell, true> words;
    ObjectBlocks<BlockContainerCell, true> containers;
    ObjectBlocks<BlockFontCell, true> fonts;
    ObjectBlocks<BlockColourCell, true> colours;
    ObjectBlocks<BlockListmarkCell, true> listmarks;
};

// The size in points matters only when the font is first made: later calls with the same key get
// the existing font whatever size they pass. A font that is still not Ok() is created anew on the
// next call.
qzFont* HtmlFontCache::Get(const Key& key, int pointSize) {
    qzFont& font = m_fonts[key];
    if (!font.Ok()) {
        font.Create(pointSize, key.fixed ? qzMODERN : qzSWISS, key.italic ? qzITALIC : qzNORMAL,
                    key.bold ? qzBOLD : qzNORMAL, key.underlined, key.face, key.encoding);
    }
    return &font;
}

// Zero marks an empty entry in the table, so a text that hashes to 0 is given 1 instead.
unsigned HtmlWordTable::Hash(std::string_view text) {
    return std::max(static_cast<unsigned>(std::hash<std::string_view>()(text)), 1u);
}

// Probes one entry after another, wrapping at the end: with 8 entries, hash 15 starts at 15 & 7 =
// 7 and goes on at 0. The mask works only if the size is a power of two, and the loop ends only
// because Add() keeps at least half of the entries empty. The result is either the text's entry or
// the empty one where it belongs.
std::size_t HtmlWordTable::Locate(std::string_view text, unsigned hash) const {
    const std::size_t mask = m_entries.size() - 1;
    for (std::size_t index = hash & mask;; index = (index + 1) & mask) {
        const Entry& entry = m_entries[index];
        if (entry.hash == 0 || (entry.hash == hash && entry.word.text.View() == text))
            return index;
    }
}

// The pointer is good until the next Add(), which may move the entries.
const HtmlWord* HtmlWordTable::Find(std::string_view text) const {
    const Entry& entry = m_entries[Locate(text, Hash(text))];
    return entry.hash != 0 ? &entry.word : nullptr;
}

// The text must not be in the table yet, or it would be counted twice.
const HtmlWord* HtmlWordTable::Add(HtmlWord word) {
    // Growing comes before Locate(), whose index depends on the size. A table of 8 takes four
    // words as it is, and the fifth, as 2 * 5 > 8, doubles it to 16.
    if (2 * ++m_count > m_entries.size())
        Grow();
    const unsigned hash = Hash(word.text.View());
    Entry& entry = m_entries[Locate(word.text.View(), hash)];
    entry = {std::move(word), hash};
    return &entry.word;
}

void HtmlWordTable::Grow() {
    // The new, empty table is in place before the first pass of the loop, so Locate() probes that
    // one while the old entries are moved out. Their stored hashes save hashing the texts again.
    for (Entry& old : std::exchange(m_entries, Entries(2 * m_entries.size()))) {
        if (old.hash != 0) {
            const std::size_t index = Locate(old.word.text.View(), old.hash);
            m_entries[index] = std::move(old);
        }
    }
}

HtmlWordCache::HtmlWordCache() : m_blocks(std::make_unique<HtmlCellBlocks>()) {}

HtmlWordCache::~HtmlWordCache() = default;

void HtmlWordCache::Reset(qzDC* dc) {
    m_dc = dc;
    // A font still waiting was meant for the old context and must not be set on the new one.
    m_pendingFont = qzFont();
    m_fonts.clear();
    // Points into m_fonts, so it has to go when that is cleared.
    m_lastUsed = nullptr;
    m_blocks = std::make_unique<HtmlCellBlocks>();
}

qzDC* HtmlWordCache::GetDC() {
    SelectFont();
    return m_dc;
}

void HtmlWordCache::SelectFont() {
    // The exchange empties m_pendingFont, so a font is set once, however often the context is
    // asked for.
    if (m_pendingFont.Ok())
        m_dc->SetFont(std::exchange(m_pendingFont, qzFont()));
}

qzHtmlWordCell* HtmlWordCache::CreateCell(std::string_view text) {
    WordsOfFont& known = GetCurrentWords();
    const HtmlWord* word = known.words.Find(text);
    if (!word)
        word = known.words.Add(Measure(known, text));

    if (qzHtmlWordCell* cell = m_blocks->words.Create(word->text, word->size, word->descent))
        return cell;
    return new qzHtmlWordCell(word->text, word->size, word->descent);
}

qzHtmlContainerCell* HtmlWordCache::CreateContainer(qzHtmlContainerCell* parent) {
    if (qzHtmlContainerCell* cell = m_blocks->containers.Create(parent))
        return cell;
    return new qzHtmlContainerCell(parent);
}

qzHtmlFontCell* HtmlWordCache::CreateFontCell(const qzFont* font) {
    if (qzHtmlFontCell* cell = m_blocks->fonts.Create(font))
        return cell;
    return new qzHtmlFontCell(font);
}

qzHtmlColourCell* HtmlWordCache::CreateColourCell(const qzColour& colour, int flags) {
    if (qzHtmlColourCell* cell = m_blocks->colours.Create(colour, flags))
        return cell;
    return new qzHtmlColourCell(colour, flags);
}

int HtmlWordCache::GetCharHeight() {
    WordsOfFont& known = GetCurrentWords();
    // A negative height means that this font's has not been asked for yet.
    if (known.charHeight < 0)
        known.charHeight = GetDC()->GetCharHeight();
    return known.charHeight;
}

qzHtmlCell* HtmlWordCache::CreateListmarkCell(const qzColour& colour) {
    const int height = GetCharHeight();
    if (qzHtmlCell* cell = m_blocks->listmarks.Create(height, colour))
        return cell;
    return new ListmarkCell(height, colour);
}

HtmlWordCache::WordsOfFont& HtmlWordCache::GetCurrentWords() {
    // The waiting font counts as current although the context does not have it yet. Looking up
    // known words therefore never forces a SetFont().
    const qzFont& font = m_pendingFont.Ok() ? m_pendingFont : m_dc->GetFont();
    if (!m_lastUsed || m_lastUsed->font.GetRefData() != font.GetRefData()) {
        m_lastUsed = &m_fonts[font.GetRefData()];
        // The copy keeps the font's data alive, so that its address, which is the key, cannot turn
        // up again for another font.
        m_lastUsed->font = font;
    }
    return *m_lastUsed;
}

// Measures a word as a whole until the font has had kWordsBeforeAdvances of them, and from then on
// adds up the widths of its characters where that gives the same result.
HtmlWord HtmlWordCache::Measure(WordsOfFont& known, std::string_view text) {
    // True for one new word per font only, as the count then moves on. If no usable advances come
    // back, the font's words go on being measured whole.
    if (known.words.GetCount() == kWordsBeforeAdvances)
        known.advances = MeasureAdvances();

    HtmlWord word;
    word.text = qzString(text);
    // Bytes outside the printable ASCII range have no advance, so words that contain them always
    // take this way.
    if (known.advances.empty() || !std::all_of(text.begin(), text.end(), IsPrintable)) {
        GetDC()->GetTextExtent(word.text, &word.size.width, &word.size.height, &word.descent);
        // Kept for the words that are only added up later. The words measured before the advances
        // exist guarantee that both are set by then.
        known.height = word.size.height;
        known.descent = word.descent;
        return word;
    }

    // Summed in 64 bits, so that a very long word cannot overflow before ClampExtent() sees the
    // width. With advances of 6, 7 and 4, a word of three letters is 17 wide.
    qzInt64 width = 0;
    for (const char ch : text)
        width += known.advances[ch - kFirstPrintable];
    word.size = qzSize(ClampExtent(width), known.height);
    word.descent = known.descent;
    return word;
}

// A scaled context rounds each extent, and a simulated style adds an overhang to it.
std::vector<int> HtmlWordCache::MeasureAdvances() {
    const qzDC& dc = *GetDC();
    // A length that changes on its way to device units shows a scaled context, where rounded
    // widths would not add up.
    if (dc.LogicalToDeviceXRel(kMaxHtmlLength) != kMaxHtmlLength)
        return {};

    std::vector<int> advances;
    qzString all;
    for (char ch = kFirstPrintable; ch <= kLastPrintable; ++ch) {
        // Pushed in character order, so the advance of 'A' (65) is at 65 - 32 = 33.
        advances.push_back(dc.GetTextExtent(qzString(ch)).width);
        all += ch;
    }
    // The whole run is measured once as a check. If its width differs from the sum, single
    // advances cannot be trusted for this font, and the empty result tells Measure() so.
    if (std::accumulate(advances.begin(), advances.end(), qzInt64{0}) !=
        dc.GetTextExtent(all).width)
        advances.clear();
    return advances;
}

} // namespace qz
