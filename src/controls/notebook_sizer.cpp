/*
 * Sizes a notebook by its largest page: the minimum is that page's size plus tabs and frame, and a
 * new size goes to the notebook, which lays out its own pages.
 */
#include <qz/controls/notebook_sizer.h>

#include <qz/controls/notebook.h>

#include <algorithm>

QZ_ABSTRACT_CLASS(qzNotebookSizer, qzSizer)

namespace {

constexpr int kSlack = 5;
constexpr qzSize kRoomWithoutPages(10, 10);

// Width and height may come from different pages, and a page without a sizer adds nothing.
qzSize LargestPageMinimum(const qzNotebook& notebook) {
    qzSize largest(0, 0);
    for (const qzWindow* page : notebook.GetChildren()) {
        if (qzSizer* sizer = page->GetSizer()) {
            const qzSize minimum = sizer->CalcMin();
            largest.width = std::max(largest.width, minimum.width);
            largest.height = std::max(largest.height, minimum.height);
        }
    }
    return largest;
}

} // namespace

qzSize qzNotebookSizer::CalcMin() {
    const qzSize border = m_notebook->CalcSizeFromPage(qzSize(0, 0));
    const qzSize page =
        m_notebook->GetChildren().IsEmpty() ? kRoomWithoutPages : LargestPageMinimum(*m_notebook);
    return qzSize(page.width + border.width + kSlack, page.height + border.height + kSlack);
}

void qzNotebookSizer::RecalcSizes() {
    m_notebook->SetSize(qzRect(GetPosition(), GetSize()));
}
