#pragma once

#include <qz/dialogs/find_dialog.h>
#include <qz/printing/view.h>
#include <qz/qz.h>

#include <memory>

class TextDocument;

/// The Edit menu's Find item.
constexpr int ID_FIND = 100;

/// A TextDocument in an edit control that fills an MDI child frame.
class TextView : public qzView {
    QZ_CLASS(TextView)
    QZ_HAS_EVENT_TABLE

public:
    bool OnCreate(qzDocument* document, long flags) override;
    bool OnClose(bool deleteWindow) override;
    void OnUpdate(qzView* sender, qzObject* hint) override;
    qzPrintout* OnCreatePrintout() override;

    /// The control paints itself, and paper has a printout of its own.
    void OnDraw(qzDC*) override {}

private:
    TextDocument& GetTextDocument() const;

    void OnTextChanged(qzCommandEvent& event);
    void OnCut(qzCommandEvent&) { m_control->Cut(); }
    void OnCopy(qzCommandEvent&) { m_control->Copy(); }
    void OnPaste(qzCommandEvent&) { m_control->Paste(); }
    void OnSelectAll(qzCommandEvent&) { m_control->SelectAll(); }
    void OnFind(qzCommandEvent& event);
    /// Selects the next place, after the selection, that holds the text of the find dialog.
    void OnFindNext(qzFindDialogEvent& event);

    qzTextCtrl* m_control = nullptr;
    qzFindReplaceData m_findData{qzFR_DOWN};
    std::unique_ptr<qzFindReplaceDialog> m_findDialog;
    bool m_isUpdating = false;
};
