// Links and anchors.
#include "html/drawing_state.h"
#include "html/tag_handlers.h"

namespace {

class qzHtmlAnchorCell : public qz::PassiveHtmlCell {
public:
    explicit qzHtmlAnchorCell(const qzString& name) : m_name(name) {}

    const qzHtmlCell* Find(int condition, const void* param) const override {
        // The condition is tested first, since only with qzHTML_COND_ISANCHOR is the parameter
        // known to point to a qzString.
        const bool isWanted =
            condition == qzHTML_COND_ISANCHOR && *static_cast<const qzString*>(param) == m_name;
        return isWanted ? this : nullptr;
    }

private:
    qzString m_name;
};

class HTML_Handler_A : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "A"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        if (tag.HasParam("NAME"))
            Container().InsertCell(new qzHtmlAnchorCell(tag.GetParam("NAME")));
        // With NAME alone the parser walks the body itself. With both parameters, the anchor
        // stands just before the linked content.
        if (!tag.HasParam("HREF"))
            return false;
        ParseLinkedBody(tag);
        return true;
    }

private:
    void ParseLinkedBody(const qzHtmlTag& tag) {
        // These three are put back after the body, so that a link inside other markup returns to
        // the link, colour and underline around it.
        const qzHtmlLinkInfo oldLink = m_winParser->GetLink();
        const qzColour oldColour = m_winParser->GetActualColor();
        const bool wasUnderlined = m_winParser->GetFontUnderlined();

        ChangeTextColour(m_winParser->GetLinkColor());
        m_winParser->SetFontUnderlined(true);
        // The changed underline reaches the drawn text through a font cell, which is why one is
        // inserted here and again after the body.
        InsertFontCell();
        m_winParser->SetLink(qzHtmlLinkInfo(tag.GetParam("HREF"), tag.GetParam("TARGET")));

        ParseBody(tag);

        m_winParser->SetLink(oldLink);
        m_winParser->SetFontUnderlined(wasUnderlined);
        InsertFontCell();
        ChangeTextColour(oldColour);
    }
};

class HTML_ModuleLinks : public qz::HtmlTagsModuleOf<HTML_Handler_A> {
    QZ_CLASS(HTML_ModuleLinks)
};

QZ_DYNAMIC_CLASS(HTML_ModuleLinks, qzHtmlTagsModule)

} // namespace
