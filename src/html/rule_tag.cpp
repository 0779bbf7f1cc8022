// Horizontal rules.
#include "html/drawing_state.h"
#include "html/lengths.h"
#include "html/tag_handlers.h"

namespace {

/// A shaded rule is an outline, any other a filled bar.
class qzHtmlLineCell : public qz::PassiveHtmlCell {
public:
    qzHtmlLineCell(int height, bool shaded) : m_shaded(shaded) { m_height = height; }

    void Layout(int width) override {
        m_width = std::max(width, 0);
        qzHtmlCell::Layout(width);
    }

    void Draw(qzDC& dc, int x, int y, int, int) override {
        const qzColour grey("GREY");
        dc.SetBrush(qzBrush(grey, m_shaded ? qzTRANSPARENT : qzSOLID));
        dc.SetPen(qzPen(grey));
        dc.DrawRectangle(x + m_posX, y + m_posY, m_width, m_height);
    }

private:
    bool m_shaded;
};

class HTML_Handler_HR : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "HR"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        qzHtmlContainerCell& rule = Reopen();
        rule.SetIndent(CharHeight(), qzHTML_INDENT_VERTICAL);
        rule.SetAlignHor(qzHTML_ALIGN_CENTER);
        rule.SetAlign(tag);
        rule.SetWidthFloat(tag);

        int size = 1;
        tag.GetParamAsInt("SIZE", &size);
        const int height = qz::ScaleLength(std::max(size, 0), m_winParser->GetPixelScale());
        rule.InsertCell(new qzHtmlLineCell(height, !tag.HasParam("NOSHADE")));
        Reopen();
        return false;
    }
};

class HTML_ModuleHLine : public qz::HtmlTagsModuleOf<HTML_Handler_HR> {
    QZ_CLASS(HTML_ModuleHLine)
};

QZ_DYNAMIC_CLASS(HTML_ModuleHLine, qzHtmlTagsModule)

} // namespace
