// Preformatted text.
#include "core/scoped_value.h"
#include "html/markup.h"
#include "html/tag_handlers.h"

#include <string>

namespace {

constexpr int kTabWidth = 8;

/// Rewrites text so that its blanks, tabs and line ends survive parsing.
class Preformatter {
public:
    explicit Preformatter(const qzHtmlEntitiesParser& entities) : m_entities(entities) {}

    // An item is at least one byte long, a reference by its '&', so the loop comes to an end.
    qzString PreformatToHtml(std::string_view text) {
        while (!text.empty())
            text.remove_prefix(RewriteFirstItem(text));
        return qzString(std::string_view(m_html));
    }

private:
    /// Returns the length of the item.
    std::size_t RewriteFirstItem(std::string_view text) {
        switch (text.front()) {
        case '<': return CopyTag(text);
        case '&': return CopyReference(text);
        case '\n':
            m_html += "<br>";
            m_column = 0;
            return 1;
        // Fills up to the next multiple of 8: a tab at column 3 gives 5 blanks, one at column 8
        // gives 8.
        case '\t': AddBlanks(kTabWidth - m_column % kTabWidth); return 1;
        case ' ': AddBlanks(1); return 1;
        default:
            m_html += text.front();
            ++m_column;
            return 1;
        }
    }

    // A tag takes up no column. One that the text cuts off is closed: "<b" is written as "<b>",
    // but the length returned is 2, not 3, since remove_prefix() must not go past the end.
    std::size_t CopyTag(std::string_view text) {
        const std::string_view tag = text.substr(0, text.find('>'));
        m_html += tag;
        m_html += '>';
        return std::min(tag.size() + 1, text.size());
    }

    std::size_t CopyReference(std::string_view text) {
        const qz::CharacterReference reference = qz::ReadCharacterReference(text);
        m_html += text.substr(0, reference.length);
        // A known reference is shown as one character. An unknown one counts at its full length,
        // which matters for the tabs after it.
        m_column += m_entities.GetEntityChar(qzString(reference.name)) ? 1 : reference.length;
        return reference.length;
    }

    void AddBlanks(std::size_t count) {
        m_column += count;
        while (count-- > 0)
            m_html += "&nbsp;";
    }

    const qzHtmlEntitiesParser& m_entities;
    std::string m_html;
    std::size_t m_column = 0;
};

class HTML_Handler_PRE : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "PRE"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        // Without an ending there is no body to rewrite, and the text that follows is parsed as
        // usual.
        if (!tag.HasEnding())
            return false;

        qz::HtmlFontStyle style = {qzHTML_NORMAL_FONT_SIZE};
        style.fixed = true;
        const qz::HtmlFontStyle oldStyle = ExchangeFontStyle(style);
        InsertFontCell();
        qzHtmlContainerCell& block = Reopen();
        block.SetAlignHor(qzHTML_ALIGN_LEFT);
        block.SetIndent(CharHeight(), qzHTML_INDENT_TOP);

        // A PRE inside another lies in a source whose blanks and line ends were rewritten with the
        // outer body, so it is walked as it stands.
        if (m_sourceIsRewritten)
            ParseBody(tag);
        else
            ParseRewrittenBody(tag);

        Reopen();
        ExchangeFontStyle(oldStyle);
        InsertFontCell();
        return true;
    }

private:
    void ParseRewrittenBody(const qzHtmlTag& tag) {
        const qz::ScopedValue rewritten(m_sourceIsRewritten, true);
        const std::string_view body = m_parser->GetSource().View().substr(
            tag.GetBeginPos(), tag.GetEndPos1() - tag.GetBeginPos());
        // `body` is a view into the current source, so it is rewritten into a string of its own
        // before that source is saved away. `tag` lives on in the saved tree. After RestoreState()
        // the page's own copy of the body is not walked, because HandleTag() returns true.
        m_parser->SetSourceAndSaveState(
            Preformatter(*m_parser->GetEntitiesParser()).PreformatToHtml(body));
        m_parser->DoParsing();
        m_parser->RestoreState();
    }

    bool m_sourceIsRewritten = false;
};

class HTML_ModulePre : public qz::HtmlTagsModuleOf<HTML_Handler_PRE> {
    QZ_CLASS(HTML_ModulePre)
};

QZ_DYNAMIC_CLASS(HTML_ModulePre, qzHtmlTagsModule)

} // namespace
