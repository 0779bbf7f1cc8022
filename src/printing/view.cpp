/*
 * Ties a view to its document and frame, and prints it by drawing it on the printer's device
 * context. The view passes events to the document first, and goes through the document's manager
 * to become the active view or stop being it. Printing runs from OnCreatePrintout to OnPrintPage,
 * which sets a scale and then calls the view's own OnDraw.
 */
#include <qz/printing/view.h>

#include <qz/graphics/dc.h>
#include <qz/printing/doc_frames.h>

#include "graphics/gdi_support.h"
#include "printing/doc_support.h"
#include "windowing/window_watch.h"

QZ_ABSTRACT_CLASS(qzView, qzEvtHandler)

qzView::qzView() : m_frame(std::make_unique<qz::WindowWatch>()) {}

// m_lifetime goes first because a qzDocPrintout takes its m_view from it, and the calls below can
// run other code while this view is half gone.
qzView::~qzView() {
    m_lifetime.reset();

    // The document may ask its question, and events arrive meanwhile.
    Withdraw();
    if (m_document)
        m_document->RemoveView(this);
}

void qzView::Withdraw() {
    qzDocChildLink::Forget(this);
    qzDocManager* manager = qz::FindManager(m_document);
    if (manager && manager->m_currentView == this)
        manager->ActivateView(this, false, true);
}

qzFrame* qzView::GetFrame() const {
    return static_cast<qzFrame*>(m_frame->Get());
}

void qzView::SetFrame(qzFrame* frame) {
    m_frame->Reset(frame);
}

bool qzView::ProcessEvent(qzEvent& event) {
    return (m_document && m_document->ProcessEvent(event)) || qzEvtHandler::ProcessEvent(event);
}

void qzView::SetDocument(qzDocument* document) {
    m_document = document;
    if (document)
        document->AddView(this);
}

void qzView::OnActivateView(bool, qzView*, qzView*) {}

void qzView::OnPrint(qzDC* dc, qzObject*) {
    OnDraw(dc);
}

void qzView::OnUpdate(qzView*, qzObject*) {}

void qzView::OnChangeFilename() {
    if (GetFrame() && m_document)
        GetFrame()->SetTitle(m_document->GetPrintableName());
}

bool qzView::OnCreate(qzDocument*, long) {
    return true;
}

// With two views on a document, closing one returns true and leaves the document open; closing the
// last one asks the document. While m_isClosingAllViews is set, each view asks it.
bool qzView::OnClose(bool) {
    if (!m_document)
        return true;

    // Closing would empty the document under the views that stay, and they might then save it.
    const bool othersStay =
        m_document->GetViews().GetCount() > 1 && !m_document->m_isClosingAllViews;
    return othersStay || m_document->Close();
}

// OnActivateView runs before the manager switches, so its last argument is the view that is still
// current.
void qzView::Activate(bool activate) {
    qzDocManager* manager = m_document ? m_document->GetDocumentManager() : nullptr;
    if (!manager)
        return;
    OnActivateView(activate, this, manager->GetCurrentView());
    manager->ActivateView(this, activate);
}

qzPrintout* qzView::OnCreatePrintout() {
    return new qzDocPrintout(this);
}

QZ_DYNAMIC_CLASS(qzDocPrintout, qzPrintout)

qzDocPrintout::qzDocPrintout(qzView* view, const qzString& title) : qzPrintout(title) {
    if (view)
        m_view = view->m_lifetime;
}

bool qzDocPrintout::OnPrintPage(int) {
    qzDC* dc = GetTargetDC();
    if (!dc)
        return false;

    int printerResolution = 0, screenResolution = 0, pageWidth = 0;
    GetPrinterResolution(&printerResolution, nullptr);
    GetScreenResolution(&screenResolution, nullptr);
    GetPageSizeInPixels(&pageWidth, nullptr);
    // With 96 dpi on screen, 600 on the printer and a page 4800 pixels wide, a 4800 wide context
    // gets 1 * 6.25, and a preview 1200 wide gets 0.25 * 6.25 = 1.5625. Zero would be a divisor
    // here, so the scale is then left alone.
    if (screenResolution != 0 && pageWidth != 0) {
        const float enlargement = static_cast<float>(printerResolution) / screenResolution;
        const double previewReduction = static_cast<double>(dc->GetSize().width) / pageWidth;
        const auto scale = static_cast<float>(previewReduction * enlargement);
        dc->SetUserScale(scale, scale);
    }
    if (qzView* view = qzDocPrintout::GetView())
        view->OnDraw(dc);
    return true;
}

// A maximum of 1 differs from the default answer, so qz::AskPageInfo takes this one as it is and
// does not try HasPage.
void qzDocPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    for (int* page : {minPage, maxPage, pageFrom, pageTo})
        qz::Store(page, 1);
}
