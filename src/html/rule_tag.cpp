// Horizontal rules.
#include "html/drawing_state.h"
#include "html/lengths.h"
#include "html/tag_handlers.h"

namespace {

/// A shaded rule is an outline, any other a filled bar. A rule narrower than its line stands where
/// the line's alignment puts it.
class qzHtmlLineCell : public qz::PassiveHtmlCell {
public:
    qzHtmlLineCell(int height, bool shaded, std::optional<qz::HtmlWidth> width)
        : m_shaded(shaded), m_requestedWidth(width) {
        m_height = height;
    }

    // A request can come out below zero, such as -400 pixels in a line of 300; the rule then has
    // no width.
    void Layout(int width) override {
        m_width = std::max(m_requestedWidth ? GetRequestedWidth(width) : width, 0);
        qzHtmlCell::Layout(width);
    }

    void Draw(qzDC& dc, int x, int y, int, int) override {
        const qzColour grey("GREY");
        dc.SetBrush(qzBrush(grey, m_shaded ? qzTRANSPARENT : qzSOLID));
        dc.SetPen(qzPen(grey));
        dc.DrawRectangle(x + m_posX, y + m_posY, m_width, m_height);
    }

private:
    // A negative value is what the rule leaves free: -20 pixels in a line of 300 gives 280, and
    // -20 percent gives the whole less 20 percent.
    int GetRequestedWidth(int available) const {
        const int value = m_requestedWidth->value;
        if (m_requestedWidth->units == qzHTML_UNITS_PERCENT)
            return qz::PercentOf(available, value < 0 ? value + qz::kWholePercent : value);
        return value < 0 ? qz::AddExtents(available, value) : value;
    }

    bool m_shaded;
    std::optional<qz::HtmlWidth> m_requestedWidth;
};

class HTML_Handler_HR : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "HR"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        // The rule gets a container to itself, so its indent and alignment do not reach the text
        // around it. The second Reopen() below starts another for what follows.
        qzHtmlContainerCell& rule = Reopen();
        rule.SetIndent(CharHeight(), qzHTML_INDENT_VERTICAL);
        // The default, set first so that SetAlign() can replace it with the tag's own alignment.
        rule.SetAlignHor(qzHTML_ALIGN_CENTER);
        rule.SetAlign(tag);

        // Stands when the tag gives no SIZE. A negative SIZE counts as 0 before it is scaled.
        int size = 1;
        tag.GetParamAsInt("SIZE", &size);
        const int height = qz::ScaleLength(std::max(size, 0), m_winParser->GetPixelScale());
        rule.InsertCell(new qzHtmlLineCell(height, !tag.HasParam("NOSHADE"),
                                           qz::ReadWidth(tag, m_winParser->GetPixelScale())));
        Reopen();
        return false;
    }
};

class HTML_ModuleHLine : public qz::HtmlTagsModuleOf<HTML_Handler_HR> {
    QZ_CLASS(HTML_ModuleHLine)
};

QZ_DYNAMIC_CLASS(HTML_ModuleHLine, qzHtmlTagsModule)

} // namespace
