#include "html/text_caches.h"

#include <qz/graphics/dc.h>

namespace qz {

qzFont* HtmlFontCache::Get(const Key& key, int pointSize) {
    qzFont& font = m_fonts[key];
    if (!font.Ok()) {
        font.Create(pointSize, key.fixed ? qzMODERN : qzSWISS, key.italic ? qzITALIC : qzNORMAL,
                    key.bold ? qzBOLD : qzNORMAL, key.underlined, key.face, key.encoding);
    }
    return &font;
}

qzHtmlWordCell* HtmlWordCache::CreateCell(std::string_view word, const qzDC& dc) {
    auto& words = GetWordsOf(dc.GetFont()).words;
    auto found = words.find(word);
    if (found == words.end()) {
        Word measured;
        measured.text = qzString(word);
        dc.GetTextExtent(measured.text, &measured.size.width, &measured.size.height,
                         &measured.descent);
        const std::string_view key = measured.text.View();
        found = words.emplace(key, std::move(measured)).first;
    }
    return new qzHtmlWordCell(found->second.text, found->second.size, found->second.descent);
}

HtmlWordCache::WordsOfFont& HtmlWordCache::GetWordsOf(const qzFont& font) {
    if (!m_lastUsed || m_lastUsed->font.GetRefData() != font.GetRefData()) {
        m_lastUsed = &m_fonts[font.GetRefData()];
        m_lastUsed->font = font;
    }
    return *m_lastUsed;
}

void HtmlWordCache::Clear() {
    m_fonts.clear();
    m_lastUsed = nullptr;
}

} // namespace qz
