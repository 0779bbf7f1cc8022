#pragma once

#include <qz/windowing/sizer.h>

class qzNotebook;

/// Stands for a notebook in another sizer, and asks for the room that the sizers of its pages need.
class QZ_API qzNotebookSizer : public qzSizer {
    QZ_CLASS(qzNotebookSizer)

public:
    /// Borrows the notebook.
    explicit qzNotebookSizer(qzNotebook* notebook) : m_notebook(notebook) {}

    qzNotebook* GetNotebook() const { return m_notebook; }

    void RecalcSizes() override;
    qzSize CalcMin() override;

private:
    qzNotebook* m_notebook;
};
