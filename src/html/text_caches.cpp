#include "html/text_caches.h"

#include <qz/graphics/dc.h>

#include "html/lengths.h"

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

/// A word cell that lives in an HtmlWordBlock, and is deleted like any other.
class BlockWordCell final : public qzHtmlWordCell {
public:
    using qzHtmlWordCell::qzHtmlWordCell;

    static void operator delete(void* cell);
    bool CanBePassedOver(qzHtmlDrawingState&) const override { return true; }
};

} // namespace

/// Room for many word cells in one allocation. It ends when its maker and all its cells have let
/// go.
class HtmlWordBlock {
public:
    struct Slot {
        alignas(BlockWordCell) char cell[sizeof(BlockWordCell)];
        HtmlWordBlock* block;
    };

    bool IsFull() const { return m_used == std::size(m_slots); }

    void* TakeSlot() {
        ++m_users;
        m_slots[m_used].block = this;
        return &m_slots[m_used++];
    }

    void Release() {
        if (--m_users == 0)
            delete this;
    }

private:
    std::size_t m_used = 0;
    int m_users = 1;
    Slot m_slots[256];
};

void BlockWordCell::operator delete(void* cell) {
    static_cast<HtmlWordBlock::Slot*>(cell)->block->Release();
}

qzFont* HtmlFontCache::Get(const Key& key, int pointSize) {
    qzFont& font = m_fonts[key];
    if (!font.Ok()) {
        font.Create(pointSize, key.fixed ? qzMODERN : qzSWISS, key.italic ? qzITALIC : qzNORMAL,
                    key.bold ? qzBOLD : qzNORMAL, key.underlined, key.face, key.encoding);
    }
    return &font;
}

void HtmlWordCache::Reset(qzDC* dc) {
    m_dc = dc;
    m_pendingFont = qzFont();
    m_fonts.clear();
    m_lastUsed = nullptr;
    if (m_block)
        std::exchange(m_block, nullptr)->Release();
}

qzDC* HtmlWordCache::GetDC() {
    SelectFont();
    return m_dc;
}

void HtmlWordCache::SelectFont() {
    if (m_pendingFont.Ok())
        m_dc->SetFont(std::exchange(m_pendingFont, qzFont()));
}

qzHtmlWordCell* HtmlWordCache::CreateCell(std::string_view text) {
    WordsOfFont& known = GetCurrentWords();
    auto found = known.words.find(text);
    if (found == known.words.end()) {
        Word measured = Measure(known, text);
        const std::string_view key = measured.text.View();
        found = known.words.emplace(key, std::move(measured)).first;
    }

    if (m_block && m_block->IsFull())
        std::exchange(m_block, nullptr)->Release();
    if (!m_block)
        m_block = new HtmlWordBlock;
    const Word& word = found->second;
    return ::new (m_block->TakeSlot()) BlockWordCell(word.text, word.size, word.descent);
}

HtmlWordCache::WordsOfFont& HtmlWordCache::GetCurrentWords() {
    const qzFont& font = m_pendingFont.Ok() ? m_pendingFont : m_dc->GetFont();
    if (!m_lastUsed || m_lastUsed->font.GetRefData() != font.GetRefData()) {
        m_lastUsed = &m_fonts[font.GetRefData()];
        m_lastUsed->font = font;
    }
    return *m_lastUsed;
}

HtmlWordCache::Word HtmlWordCache::Measure(WordsOfFont& known, std::string_view text) {
    if (known.words.size() == kWordsBeforeAdvances)
        known.advances = MeasureAdvances();

    Word word;
    word.text = qzString(text);
    if (known.advances.empty() || !std::all_of(text.begin(), text.end(), IsPrintable)) {
        GetDC()->GetTextExtent(word.text, &word.size.width, &word.size.height, &word.descent);
        return word;
    }

    qzInt64 width = 0;
    for (const char ch : text)
        width += known.advances[ch - kFirstPrintable];
    const Word& any = known.words.begin()->second;
    word.size = qzSize(ClampExtent(width), any.size.height);
    word.descent = any.descent;
    return word;
}

// A scaled context rounds each extent, and a simulated style adds an overhang to it.
std::vector<int> HtmlWordCache::MeasureAdvances() {
    const qzDC& dc = *GetDC();
    if (dc.LogicalToDeviceXRel(kMaxHtmlLength) != kMaxHtmlLength)
        return {};

    std::vector<int> advances;
    qzString all;
    for (char ch = kFirstPrintable; ch <= kLastPrintable; ++ch) {
        advances.push_back(dc.GetTextExtent(qzString(ch)).width);
        all += ch;
    }
    if (std::accumulate(advances.begin(), advances.end(), qzInt64{0}) !=
        dc.GetTextExtent(all).width)
        advances.clear();
    return advances;
}

} // namespace qz
