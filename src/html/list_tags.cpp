// Ordered, unordered and definition lists.
#include "core/scoped_value.h"
#include "html/drawing_state.h"
#include "html/tag_handlers.h"

namespace {

/// The bullet of an item.
class qzHtmlListmarkCell : public qz::PassiveHtmlCell {
public:
    qzHtmlListmarkCell(const qzDC& dc, const qzColour& colour) : m_colour(colour) {
        m_width = m_height = dc.GetCharHeight();
    }

    void Draw(qzDC& dc, int x, int y, int, int) override {
        const int third = m_width / 3;
        // With the pen that the last rule or table left, the bullet would depend on what is in
        // view.
        dc.SetPen(qzPen(m_colour));
        dc.SetBrush(qzBrush(m_colour));
        dc.DrawEllipse(x + m_posX + third, y + m_posY + third, third, third);
    }

private:
    qzColour m_colour;
};

/// A list is a container of labels and wrappers side by side. Each wrapper holds the containers of
/// one item's content.
class HTML_Handler_OLULLI : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "OL,UL,LI"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        if (tag.GetName() == "LI") {
            StartItem();
            return false;
        }
        ParseList(tag);
        return true;
    }

private:
    static constexpr int kUnnumbered = 0;

    int LabelWidth() const { return 2 * CharWidth(); }

    void ParseList(const qzHtmlTag& tag) {
        const qz::ScopedValue numbering(m_number, tag.GetName() == "UL" ? kUnnumbered : 1);

        qzHtmlContainerCell& outer = StartParagraph();
        outer.SetAlignHor(qzHTML_ALIGN_LEFT);
        outer.SetIndent(LabelWidth(), qzHTML_INDENT_LEFT);
        m_winParser->OpenContainer()->SetAlignVer(qzHTML_ALIGN_TOP);
        // An empty item, for the first real one to close.
        m_winParser->OpenContainer();
        m_winParser->OpenContainer();

        ParseBody(tag);

        CloseItem();
        m_winParser->CloseContainer();
        Reopen();
    }

    void CloseItem() {
        Container().SetIndent(0, qzHTML_INDENT_TOP);
        m_winParser->CloseContainer();
        m_winParser->CloseContainer();
    }

    void StartItem() {
        CloseItem();
        FillLabel(*m_winParser->OpenContainer());

        qzHtmlContainerCell& wrapper = Reopen();
        wrapper.SetIndent(CharWidth() / 4, qzHTML_INDENT_LEFT);
        wrapper.SetWidthFloat(-LabelWidth(), qzHTML_UNITS_PIXELS);
        m_winParser->OpenContainer();
    }

    void FillLabel(qzHtmlContainerCell& label) {
        const qzDC& dc = *m_winParser->GetDC();
        label.SetWidthFloat(LabelWidth(), qzHTML_UNITS_PIXELS);
        if (m_number == kUnnumbered) {
            label.SetAlignHor(qzHTML_ALIGN_CENTER);
            label.InsertCell(new qzHtmlListmarkCell(dc, m_winParser->GetActualColor()));
        } else {
            label.SetAlignHor(qzHTML_ALIGN_RIGHT);
            label.InsertCell(new qzHtmlWordCell(qzString::Format("%i.", m_number++), dc));
        }
    }

    int m_number = kUnnumbered;
};

class HTML_ModuleList : public qz::HtmlTagsModuleOf<HTML_Handler_OLULLI> {
    QZ_CLASS(HTML_ModuleList)
};

QZ_DYNAMIC_CLASS(HTML_ModuleList, qzHtmlTagsModule)

class HTML_Handler_DEFLIST : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "DL,DT,DD"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        if (tag.GetName() == "DL") {
            ParseList(tag);
            return true;
        }
        if (tag.GetName() == "DT")
            StartTerm();
        else
            Reopen().SetIndent(qz::kHtmlBlockIndent * CharWidth(), qzHTML_INDENT_LEFT);
        return false;
    }

private:
    void ParseList(const qzHtmlTag& tag) {
        StartParagraph().SetIndent(CharHeight(), qzHTML_INDENT_TOP);
        ParseBody(tag);
        StartParagraph().SetIndent(CharHeight(), qzHTML_INDENT_TOP);
    }

    void StartTerm() {
        qzHtmlContainerCell& term = Reopen();
        term.SetAlignHor(qzHTML_ALIGN_LEFT);
        term.SetMinHeight(CharHeight(), qzHTML_ALIGN_TOP);
    }
};

class HTML_ModuleDefinitionList : public qz::HtmlTagsModuleOf<HTML_Handler_DEFLIST> {
    QZ_CLASS(HTML_ModuleDefinitionList)
};

QZ_DYNAMIC_CLASS(HTML_ModuleDefinitionList, qzHtmlTagsModule)

} // namespace
