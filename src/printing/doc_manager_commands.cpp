/*
 * Binds the standard file, edit and print menu items to the manager's actions, and their update
 * events to handlers that enable or grey them. Most commands act on whatever GetCurrentDocument or
 * GetCurrentView returns at that moment and do nothing when it is null; opening, creating, closing
 * all and print setup need neither. Printing, preview and print setup share m_printData: setup
 * stores the user's choice there, and the other two start from it. Undo and redo, and their
 * updates, share one lookup of the document's command processor.
 */
#include <qz/printing/doc_manager.h>

#include <qz/printing/command_processor.h>
#include <qz/printing/preview_frame.h>
#include <qz/printing/print_dialog.h>
#include <qz/printing/printer.h>

#include "printing/doc_support.h"

namespace {

const qzPoint kPreviewPosition(100, 100);
const qzSize kPreviewSize(600, 650);

} // namespace

QZ_EVENT_TABLE(qzDocManager, qzEvtHandler,
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_OPEN, &qzDocManager::OnFileOpen),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_CLOSE, &qzDocManager::OnFileClose),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_CLOSE_ALL, &qzDocManager::OnFileCloseAll),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_REVERT, &qzDocManager::OnFileRevert),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_NEW, &qzDocManager::OnFileNew),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_SAVE, &qzDocManager::OnFileSave),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_SAVE_AS, &qzDocManager::OnFileSaveAs),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_UNDO, &qzDocManager::OnUndo),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_REDO, &qzDocManager::OnRedo),
               qzOn(qzEVT_UPDATE_UI, qzID_OPEN, &qzDocManager::OnUpdateFileOpen),
               qzOn(qzEVT_UPDATE_UI, qzID_CLOSE, &qzDocManager::OnUpdateFileClose),
               qzOn(qzEVT_UPDATE_UI, qzID_CLOSE_ALL, &qzDocManager::OnUpdateFileClose),
               qzOn(qzEVT_UPDATE_UI, qzID_REVERT, &qzDocManager::OnUpdateFileRevert),
               qzOn(qzEVT_UPDATE_UI, qzID_NEW, &qzDocManager::OnUpdateFileNew),
               qzOn(qzEVT_UPDATE_UI, qzID_SAVE, &qzDocManager::OnUpdateFileSave),
               qzOn(qzEVT_UPDATE_UI, qzID_SAVE_AS, &qzDocManager::OnUpdateFileSaveAs),
               qzOn(qzEVT_UPDATE_UI, qzID_UNDO, &qzDocManager::OnUpdateUndo),
               qzOn(qzEVT_UPDATE_UI, qzID_REDO, &qzDocManager::OnUpdateRedo),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_PRINT, &qzDocManager::OnPrint),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_PRINT_SETUP, &qzDocManager::OnPrintSetup),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_PREVIEW, &qzDocManager::OnPreview),
               qzOn(qzEVT_UPDATE_UI, qzID_PRINT, &qzDocManager::OnUpdatePrint),
               qzOn(qzEVT_UPDATE_UI, qzID_PRINT_SETUP, &qzDocManager::OnUpdatePrintSetup),
               qzOn(qzEVT_UPDATE_UI, qzID_PREVIEW, &qzDocManager::OnUpdatePreview))

void qzDocManager::OnFileOpen(qzCommandEvent&) {
    // A null result also covers a cancelled file dialog, so OnOpenFileFailure runs then too.
    if (!CreateDocument({}))
        OnOpenFileFailure();
}

void qzDocManager::OnFileNew(qzCommandEvent&) {
    CreateDocument({}, qzDOC_NEW);
}

void qzDocManager::OnFileClose(qzCommandEvent&) {
    if (qzDocument* document = GetCurrentDocument())
        CloseDocument(document);
}

void qzDocManager::OnFileCloseAll(qzCommandEvent&) {
    // Not forced, so a document may refuse, and those not yet closed then stay open.
    CloseDocuments(false);
}

void qzDocManager::OnFileRevert(qzCommandEvent&) {
    if (qzDocument* document = GetCurrentDocument())
        document->Revert();
}

void qzDocManager::OnFileSave(qzCommandEvent&) {
    if (qzDocument* document = GetCurrentDocument())
        document->Save();
}

void qzDocManager::OnFileSaveAs(qzCommandEvent&) {
    if (qzDocument* document = GetCurrentDocument())
        document->SaveAs();
}

/// A document without a processor leaves undo and redo to other handlers.
qzCommandProcessor* qzDocManager::FindProcessorOrSkip(qzEvent& event) const {
    const qzDocument* document = GetCurrentDocument();
    qzCommandProcessor* processor = document ? document->GetCommandProcessor() : nullptr;
    // With no document at all the event is not skipped, so a null result has two meanings for the
    // callers.
    if (document && !processor)
        event.Skip();
    return processor;
}

void qzDocManager::OnUndo(qzCommandEvent& event) {
    if (qzCommandProcessor* processor = FindProcessorOrSkip(event))
        processor->Undo();
}

void qzDocManager::OnRedo(qzCommandEvent& event) {
    if (qzCommandProcessor* processor = FindProcessorOrSkip(event))
        processor->Redo();
}

void qzDocManager::OnPrint(qzCommandEvent&) {
    qzView* view = GetCurrentView();
    // The printout belongs to this method and is deleted on return. A non-null printout also
    // proves that view is not null below.
    const std::unique_ptr<qzPrintout> printout(view ? view->OnCreatePrintout() : nullptr);
    if (!printout)
        return;
    // Built from m_printData for this one job; nothing is written back here, as only OnPrintSetup
    // stores settings.
    const qzPrintDialogData settings(m_printData);
    qzWindowsPrinter(&settings).Print(view->GetFrame(), printout.get());
}

// A printer or paper chosen here would otherwise be forgotten before anything could be printed.
void qzDocManager::OnPrintSetup(qzCommandEvent&) {
    const qzView* view = GetCurrentView();
    qzPrintDialog dialog(view ? view->GetFrame() : qz::GetAppTopWindow(), &m_printData);
    // Has to come before ShowModal, so that the dialog opens as a setup dialog.
    dialog.GetDialogData().SetSetupDialog(true);
    if (dialog.ShowModal() == qzID_OK)
        m_printData = dialog.GetPrintData();
}

void qzDocManager::OnPreview(qzCommandEvent&) {
    qzView* view = GetCurrentView();
    qzPrintout* printout = view ? view->OnCreatePrintout() : nullptr;
    if (!printout)
        return;

    // The preview gets two printouts of its own from the view. Unlike in OnPrint, nothing is
    // deleted here, because the frame stays open after this method returns and still needs them.
    auto* preview = new qzWindowsPrintPreview(printout, view->OnCreatePrintout(), &m_printData);
    auto* frame = new qzPreviewFrame(preview, qz::GetAppTopWindow(), qzTranslate("Print Preview"),
                                     kPreviewPosition, kPreviewSize);
    // Centre replaces kPreviewPosition, so of the two constants only the size lasts.
    frame->Centre();
    frame->Initialize();
    frame->Show();
}

// A lone open document counts even when none of its views is active, since GetCurrentView falls
// back on its first view.
void qzDocManager::EnableForDocument(qzUpdateUIEvent& event) const {
    event.Enable(GetCurrentDocument() != nullptr);
}

void qzDocManager::OnUpdateFileSave(qzUpdateUIEvent& event) {
    const qzDocument* document = GetCurrentDocument();
    event.Enable(document && document->IsModified());
}

void qzDocManager::OnUpdateUndo(qzUpdateUIEvent& event) {
    UpdateEditItem(event, &qzCommandProcessor::CanUndo);
}

void qzDocManager::OnUpdateRedo(qzUpdateUIEvent& event) {
    UpdateEditItem(event, &qzCommandProcessor::CanRedo);
}

void qzDocManager::UpdateEditItem(qzUpdateUIEvent& event,
                                  bool (qzCommandProcessor::*isPossible)() const) {
    // Tested first because FindProcessorOrSkip returns null both without a document and without a
    // processor. Without a document the item is greyed here; with a document but no processor the
    // event is skipped and its enabled state is left for another handler to decide.
    if (!GetCurrentDocument()) {
        event.Enable(false);
    } else if (qzCommandProcessor* processor = FindProcessorOrSkip(event)) {
        // isPossible is CanUndo or CanRedo, so one body serves both items.
        event.Enable((processor->*isPossible)());
        processor->SetMenuStrings();
    }
}
