// The page's text for the clipboard, as an Edit menu's Copy asks for it.
#include <qz/html/html_window.h>

#include <qz/html/simple_cells.h>
#include <qz/windowing/clipboard.h>
#include <qz/windowing/data_object.h>

#include <memory>

namespace {

/// The words of the page line by line as they are shown: a word that starts below the bottom of
/// the word before it starts a new line.
class PageText {
public:
    void Add(const qzHtmlCell* cell) {
        for (; cell; cell = cell->GetNext()) {
            if (const auto* container = dynamic_cast<const qzHtmlContainerCell*>(cell))
                Add(container->GetFirstCell());
            else if (const auto* word = dynamic_cast<const qzHtmlWordCell*>(cell))
                AddWord(*word);
        }
    }

    qzString Take() {
        EndLine();
        return m_text;
    }

private:
    void AddWord(const qzHtmlWordCell& word) {
        const int top = word.GetPagePosition().y;
        if (m_any && top >= m_lineBottom) {
            EndLine();
            m_text += "\r\n";
        }
        m_line += word.GetWord();
        m_lineBottom = top + word.GetHeight();
        m_any = true;
    }

    void EndLine() {
        m_text += m_line.Strip(qzString::trailing);
        m_line.clear();
    }

    qzString m_text;
    qzString m_line;
    int m_lineBottom = 0;
    bool m_any = false;
};

/// Asked at every idle time, so it stops at the first word.
bool HasWords(const qzHtmlCell* cell) {
    for (; cell; cell = cell->GetNext()) {
        const auto* container = dynamic_cast<const qzHtmlContainerCell*>(cell);
        const auto* word = dynamic_cast<const qzHtmlWordCell*>(cell);
        if ((container && HasWords(container->GetFirstCell())) ||
            (word && !word->GetWord().Strip(qzString::both).IsEmpty()))
            return true;
    }
    return false;
}

qzString TextOfPage(const qzHtmlContainerCell* root) {
    PageText text;
    text.Add(root);
    return text.Take();
}

} // namespace

void qzHtmlWindow::OnCopy(qzCommandEvent&) {
    const qzString text = TextOfPage(GetRootCell());
    if (text.IsEmpty() || !qzTheClipboard)
        return;
    auto data = std::make_unique<qzTextDataObject>(text);
    if (qzTheClipboard->SetData(data.get()))
        data.release();
}

void qzHtmlWindow::OnUpdateCopy(qzUpdateUIEvent& event) {
    event.Enable(HasWords(GetRootCell()));
}
