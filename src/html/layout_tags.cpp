// The tags that shape paragraphs and the page as a whole.
#include <qz/html/html_window.h>

#include "html/tag_handlers.h"

#include <algorithm>
#include "core/text_case.h"

namespace {

/// Ends a printed page. It sits alone in a container without height.
class qzHtmlPageBreakCell : public qzHtmlCell {
public:
    // The proposed position and m_posY count from the top of the parent, the known breaks from the
    // top of the page. Without known breaks, or with a proposed break at or above this cell,
    // nothing changes.
    bool AdjustPagebreak(qzHtmlPageBreak* pagebreak) const override {
        const int* const known = pagebreak->knownBreaks;
        if (!known || pagebreak->position <= m_posY)
            return false;
        // A break above the start of the page being counted comes too late.
        const int position = GetPagePosition().y + m_parent->GetHeight();
        // With known breaks 0, 900 and 1800 and a page count of 2, a cell at 900 is too early, and
        // one at 1800 has already had its break and would only repeat it. A cell at 2500 is
        // accepted. The search needs the breaks in ascending order.
        if (position < known[pagebreak->pageCount] ||
            std::binary_search(known, known + pagebreak->pageCount + 1, position))
            return false;
        pagebreak->position = m_posY;
        return true;
    }
};

class HTML_Handler_P : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "P"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        qzHtmlContainerCell& paragraph = StartParagraph();
        paragraph.SetIndent(CharHeight(), qzHTML_INDENT_TOP);
        // Only this container takes the ALIGN; the parser's alignment is left alone. BR carries it
        // over to the next line.
        paragraph.SetAlign(tag);
        return false;
    }
};

class HTML_Handler_BR : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "BR"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        // Read before Reopen, after which Container() is the new line.
        const int align = Container().GetAlignHor();
        qzHtmlContainerCell& line = Reopen();
        line.SetAlignHor(align);
        line.SetAlign(tag);
        // The least height keeps an empty line visible, as between two BR tags in a row.
        line.SetMinHeight(CharHeight(), qzHTML_ALIGN_TOP);
        return false;
    }
};

class AlignedBlockHandler : public qz::HtmlCellTagHandler {
protected:
    /// Walks the body, and then goes on with the alignment from before the block.
    void ParseBlock(const qzHtmlTag& tag, qzHtmlContainerCell& first, int oldAlign) {
        ParseBody(tag);
        // Set back before Reopen, so that the next container is not opened under the block's
        // alignment.
        m_winParser->SetAlign(oldAlign);
        // If the first container is still current and empty, the block left nothing behind, and
        // that container is used again with the old alignment instead of adding another.
        if (first.GetFirstCell() || &first != &Container())
            Reopen();
        else
            first.SetAlignHor(oldAlign);
    }
};

class HTML_Handler_CENTER : public AlignedBlockHandler {
public:
    qzString GetSupportedTags() override { return "CENTER"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        const int oldAlign = m_winParser->GetAlign();
        qzHtmlContainerCell& before = Container();
        m_winParser->SetAlign(qzHTML_ALIGN_CENTER);
        StartParagraph().SetAlignHor(qzHTML_ALIGN_CENTER);
        // A CENTER that is never closed leaves its alignment in force for what follows.
        if (!tag.HasEnding())
            return false;
        ParseBlock(tag, before, oldAlign);
        return true;
    }
};

class HTML_Handler_DIV : public AlignedBlockHandler {
public:
    qzString GetSupportedTags() override { return "DIV"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        // A style of any other kind is not read, and leaves the alignment as it is.
        if (qz::EqualAsciiNoCase(tag.GetParam("STYLE").View(), "PAGE-BREAK-BEFORE:ALWAYS"))
            InsertPageBreak();
        if (!tag.HasParam("ALIGN"))
            return false;

        const int oldAlign = m_winParser->GetAlign();
        qzHtmlContainerCell& block = StartParagraph();
        block.SetAlign(tag);
        // The parser takes over what the container made of ALIGN, so that containers opened inside
        // the block can follow it.
        m_winParser->SetAlign(block.GetAlignHor());
        ParseBlock(tag, block, oldAlign);
        return true;
    }

private:
    // The break gets a container to itself, since AdjustPagebreak adds the height of the parent to
    // the position. The second Reopen keeps the following content out of it.
    void InsertPageBreak() {
        Reopen().InsertCell(new qzHtmlPageBreakCell);
        Reopen();
    }
};

class HTML_Handler_TITLE : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "TITLE"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        qzHtmlWindow* const window = m_winParser->GetWindow();
        if (window && !IsInPicture(tag)) {
            // An unclosed TITLE takes the rest of the page.
            const int begin = tag.GetBeginPos();
            const qzString& source = m_winParser->GetSource();
            window->OnSetTitle(DecodeTitle(
                tag.HasEnding() ? source.Mid(begin, tag.GetEndPos1() - begin) : source.Mid(begin)));
        }
        // True without a walk of the body, so the title's text does not show on the page.
        return true;
    }

private:
    // Pages draw their icons in SVG, in which each may have a title of its own.
    static bool IsInPicture(const qzHtmlTag& tag) {
        // Goes through all enclosing tags, so a TITLE in a G inside an SVG is found as well.
        for (const qzHtmlTag* outer = tag.GetParent(); outer; outer = outer->GetParent()) {
            if (outer->GetName() == "SVG")
                return true;
        }
        return false;
    }
};

class HTML_Handler_BODY : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "BODY"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        qzColour colour;
        if (tag.GetParamAsColour("TEXT", &colour))
            ChangeTextColour(colour);
        // This colour comes into use when an A tag with HREF asks the parser for it.
        if (tag.GetParamAsColour("LINK", &colour))
            m_winParser->SetLinkColor(colour);
        if (tag.GetParamAsColour("BGCOLOR", &colour)) {
            // The cell carries the background along with the page; the window, which may be
            // missing, is told directly.
            Container().InsertCell(new qzHtmlColourCell(colour, qzHTML_CLR_BACKGROUND));
            if (qzHtmlWindow* window = m_winParser->GetWindow())
                window->SetBackgroundColour(colour);
        }
        return false;
    }
};

class HTML_Handler_BLOCKQUOTE : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "BLOCKQUOTE"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        qzHtmlContainerCell& quotation = Reopen();
        const bool fromRight = quotation.GetAlignHor() == qzHTML_ALIGN_RIGHT;
        quotation.SetIndent(qz::kHtmlBlockIndent * CharWidth(),
                            fromRight ? qzHTML_INDENT_RIGHT : qzHTML_INDENT_LEFT);
        quotation.SetIndent(CharHeight(), qzHTML_INDENT_TOP);

        // The body gets an inner container, because its tags may close and reopen the current one,
        // while the indents have to stay on the quotation around them.
        m_winParser->OpenContainer();
        ParseBody(tag);
        m_winParser->CloseContainer()->SetIndent(CharHeight(), qzHTML_INDENT_BOTTOM);
        Reopen();
        return true;
    }
};

class HTML_Handler_DoNothing : public qzHtmlWinTagHandler {
public:
    qzString GetSupportedTags() override { return "SCRIPT"; }
    // True without ParseBody skips the script's text instead of showing it.
    bool HandleTag(const qzHtmlTag&) override { return true; }
};

class HTML_ModuleLayout
    : public qz::HtmlTagsModuleOf<HTML_Handler_P, HTML_Handler_BR, HTML_Handler_CENTER,
                                  HTML_Handler_DIV, HTML_Handler_TITLE, HTML_Handler_BODY,
                                  HTML_Handler_BLOCKQUOTE, HTML_Handler_DoNothing> {
    QZ_CLASS(HTML_ModuleLayout)
};

QZ_DYNAMIC_CLASS(HTML_ModuleLayout, qzHtmlTagsModule)

class HTML_Handler_STYLE : public HTML_Handler_DoNothing {
public:
    // HandleTag is inherited, so a style sheet is skipped in the same way as a script.
    qzString GetSupportedTags() override { return "STYLE"; }
};

class HTML_ModuleStyleTag : public qz::HtmlTagsModuleOf<HTML_Handler_STYLE> {
    QZ_CLASS(HTML_ModuleStyleTag)
};

QZ_DYNAMIC_CLASS(HTML_ModuleStyleTag, qzHtmlTagsModule)

} // namespace
