/*
 * Lays out HTML tables while the parser walks the page, handing each row and cell to a
 * qzHtmlTableCell. A TABLE tag has its whole body parsed here, and the TR, TD and TH tags met in
 * that body act on m_current, the innermost open table. Alignment falls from table to row to cell,
 * so a row must start before the cells that inherit from it.
 */
#include "core/scoped_value.h"
#include "html/lengths.h"
#include "html/table_cell.h"
#include "html/tag_handlers.h"

namespace {

// An ALIGN that is present wins even when it cannot be read: a cell with ALIGN="foo" in a
// right-aligned row ends up with its tag's default, not right.
qzString ReadAlignText(const qzHtmlTag& tag, const qzString& inherited) {
    return tag.HasParam("ALIGN") ? tag.GetParam("ALIGN") : inherited;
}

class HTML_Handler_TABLE : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "TABLE,TR,TD,TH"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        if (tag.GetName() == "TABLE") {
            ParseTable(tag);
            return true;
        }
        if (!m_current.table)
            return false;
        if (tag.GetName() == "TR")
            StartRow(tag);
        else
            StartCell(tag);
        return false;
    }

private:
    struct OpenTable {
        qzHtmlTableCell* table = nullptr;
        qzString tableAlign;
        qzString rowAlign;
    };

    void ParseTable(const qzHtmlTag& tag) {
        const double scale = m_winParser->GetPixelScale();
        qzHtmlContainerCell* const wrapper = m_winParser->OpenContainer();
        wrapper->SetWidthFloat(tag, scale);

        const qzString align = tag.GetParam("ALIGN");
        // Holds for the rest of this method, so a table nested in a cell gives the outer table
        // back with its row alignment intact.
        const qz::ScopedValue<OpenTable> nested(
            m_current, {new qzHtmlTableCell(wrapper, tag, scale), align, qzString()});
        const int oldAlign = m_winParser->GetAlign();

        ParseBody(tag);
        m_current.table->EndTable();

        m_winParser->SetAlign(oldAlign);
        // The last cell leaves its containers open, so the parser is put straight back on the
        // wrapper, whatever the depth, before that is closed.
        m_winParser->SetContainer(wrapper);
        m_winParser->CloseContainer();
        // A table is a block of its own: what follows one narrower than the page goes below it.
        Reopen();
    }

    void StartRow(const qzHtmlTag& tag) {
        m_current.table->StartRow(tag);
        m_current.rowAlign = ReadAlignText(tag, m_current.tableAlign);
    }

    // Nothing closes these containers: the next cell, or the end of the table, leaves them.
    void StartCell(const qzHtmlTag& tag) {
        m_current.table->PlaceCell(m_winParser->SetContainer(CreateContainer(m_current.table)),
                                   tag);
        m_winParser->OpenContainer();
        m_winParser->SetAlign(GetCellAlign(tag));
        m_winParser->OpenContainer();
    }

    int GetCellAlign(const qzHtmlTag& tag) const {
        const std::optional<int> asked =
            qz::ReadHorizontalAlignment(ReadAlignText(tag, m_current.rowAlign));
        if (asked && asked != qzHTML_ALIGN_JUSTIFY)
            return *asked;
        return tag.GetName() == "TH" ? qzHTML_ALIGN_CENTER : qzHTML_ALIGN_LEFT;
    }

    OpenTable m_current;
};

class HTML_ModuleTables : public qz::HtmlTagsModuleOf<HTML_Handler_TABLE> {
    QZ_CLASS(HTML_ModuleTables)
};

QZ_DYNAMIC_CLASS(HTML_ModuleTables, qzHtmlTagsModule)

} // namespace
