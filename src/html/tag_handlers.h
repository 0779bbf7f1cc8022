// What the library's own tag handlers and their modules have in common.
#pragma once

#include <qz/html/win_parser.h>

#include "html/text_caches.h"

class qzHtmlImageCell;

namespace qz {

/// The font attributes that headings and preformatted text replace as a whole.
struct HtmlFontStyle {
    int size;
    bool bold = false;
    bool italic = false;
    bool underlined = false;
    bool fixed = false;
};

class HtmlCellTagHandler : public qzHtmlWinTagHandler {
protected:
    qzHtmlContainerCell& Container() const { return *m_winParser->GetContainer(); }
    int CharHeight() const { return m_winParser->GetCharHeight(); }
    int CharWidth() const { return m_winParser->GetCharWidth(); }

    /// Closes the current container and opens the next.
    qzHtmlContainerCell& Reopen() const {
        m_winParser->CloseContainer();
        return *m_winParser->OpenContainer();
    }

    /// Like Reopen(), but an empty container is good enough.
    qzHtmlContainerCell& StartParagraph() const {
        return Container().GetFirstCell() ? Reopen() : Container();
    }

    qzString DecodeTitle(const qzString& source) const { return m_winParser->DecodeTitle(source); }

    /// An image cell for the picture at `source`. Each copy of a picture on the page is asked
    /// for as its own, but read only once, unless a parser of a derived class opens the files.
    qzHtmlImageCell* CreateImageCell(const qzString& source, int width, int height,
                                     int verticalAlign, const qzString& mapName) const;

    /// A container for the page, owned by `parent`.
    qzHtmlContainerCell* CreateContainer(qzHtmlContainerCell* parent) const {
        return m_winParser->m_words->CreateContainer(parent);
    }

    /// The bullet of a list item, in the current font. The caller owns it.
    qzHtmlCell* CreateListmarkCell(const qzColour& colour) const {
        return m_winParser->m_words->CreateListmarkCell(colour);
    }

    /// Makes the parser's font attributes take effect from here on.
    void InsertFontCell() const {
        Container().InsertCell(
            m_winParser->m_words->CreateFontCell(m_winParser->CreateCurrentFontLazily()));
    }

    void ChangeTextColour(const qzColour& colour) const {
        m_winParser->SetActualColor(colour);
        Container().InsertCell(
            m_winParser->m_words->CreateColourCell(colour, qzHTML_CLR_FOREGROUND));
    }

    /// Returns the style before.
    HtmlFontStyle ExchangeFontStyle(const HtmlFontStyle& style) const {
        qzHtmlWinParser& parser = *m_winParser;
        const HtmlFontStyle old = {parser.GetFontSize(), parser.GetFontBold(),
                                   parser.GetFontItalic(), parser.GetFontUnderlined(),
                                   parser.GetFontFixed()};
        parser.SetFontSize(style.size);
        parser.SetFontBold(style.bold);
        parser.SetFontItalic(style.italic);
        parser.SetFontUnderlined(style.underlined);
        parser.SetFontFixed(style.fixed);
        return old;
    }
};

/// Gives each parser one handler of each class.
template <typename... Handlers>
class HtmlTagsModuleOf : public qzHtmlTagsModule {
public:
    void FillHandlersTable(qzHtmlWinParser* parser) override {
        (parser->AddTagHandler(new Handlers), ...);
    }
};

/// The step by which quotations and definitions are indented, in characters.
constexpr int kHtmlBlockIndent = 5;

} // namespace qz
