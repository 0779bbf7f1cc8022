#include <qz/printing/doc_frames.h>

#include <qz/printing/view.h>

#include <qz/win32.h>

#include "core/scoped_value.h"
#include "printing/doc_support.h"
#include "windowing/window_watch.h"

#include <unordered_set>

namespace {

/// Every child frame, so that none goes on pointing at a view or a document that is deleted.
std::unordered_set<qzDocChildLink*> allLinks;

/// The event that an MDI child is processing.
const qzEvent* eventInProgress = nullptr;

bool IsOpen(const qzDocManager& manager, qzView* view) {
    return manager.GetDocuments().FirstThat(
        [view](const qzDocument* document) { return document->GetViews().Find(view) != nullptr; });
}

/// Makes a view the current one for a while, and then the one that was, if nothing else has
/// changed it meanwhile. The manager's own activation is used, not the view's, which an
/// application may answer by moving the focus.
class BorrowedCurrentView {
public:
    explicit BorrowedCurrentView(qzView& view)
        : m_manager(qz::FindManager(view.GetDocument())), m_view(&view) {
        if (m_manager) {
            m_previous = m_manager->GetCurrentView();
            m_manager->ActivateView(&view, true);
        }
    }
    BorrowedCurrentView(const BorrowedCurrentView&) = delete;
    BorrowedCurrentView& operator=(const BorrowedCurrentView&) = delete;
    ~BorrowedCurrentView() {
        if (!m_manager || m_manager->GetCurrentView() != m_view)
            return;
        const bool isOpen = m_previous && IsOpen(*m_manager, m_previous);
        m_manager->ActivateView(isOpen ? m_previous : m_view, isOpen);
    }

private:
    qzDocManager* m_manager;
    qzView* m_view;
    qzView* m_previous = nullptr;
};

} // namespace

qzDocChildLink::~qzDocChildLink() {
    allLinks.erase(this);
}

void qzDocChildLink::Link(qzFrame& frame, qzDocument* document, qzView* view) {
    allLinks.insert(this);
    qz::FollowDocumentHistory(frame, [this] { return m_document; });
    m_document = document;
    m_view = view;
    m_hadView = view != nullptr;
    if (view)
        view->SetFrame(&frame);
}

void qzDocChildLink::Forget(const qzView* view) {
    for (qzDocChildLink* link : allLinks) {
        if (link->m_view == view) {
            link->m_view = nullptr;
            link->m_document = nullptr;
        }
    }
}

void qzDocChildLink::Forget(const qzDocument* document) {
    for (qzDocChildLink* link : allLinks) {
        if (link->m_document == document)
            link->m_document = nullptr;
    }
}

bool qzDocChildLink::ForwardEvent(qzFrame& frame, qzEvent& event) {
    const qz::WindowWatch alive(&frame);
    if ((m_view && m_view->ProcessEvent(event)) || !alive)
        return true;

    qzWindow* parent = frame.GetParent();
    if (!event.IsCommandEvent() || !parent || parent->IsBeingDeleted())
        return false;
    return parent->ProcessEvent(event) || !alive;
}

void qzDocChildLink::CloseView(qzFrame& frame, qzCloseEvent& event) {
    const qz::WindowWatch alive(&frame);
    if (!m_hadView || (m_view && event.CanVeto() && !m_view->Close(false))) {
        event.Veto(event.CanVeto());
        return;
    }
    if (!alive)
        return;

    // Deactivating may send the frame events, which must not activate the view again.
    m_document = nullptr;
    if (qzView* view = std::exchange(m_view, nullptr)) {
        view->Activate(false);
        delete view;
    }
    if (alive)
        frame.Destroy();
}

QZ_ABSTRACT_CLASS(qzDocChildFrame, qzFrame)

QZ_EVENT_TABLE(qzDocChildFrame, qzFrame, qzOn(qzEVT_ACTIVATE, &qzDocChildFrame::OnActivate),
               qzOn(qzEVT_CLOSE_WINDOW, &qzDocChildFrame::OnCloseWindow))

qzDocChildFrame::qzDocChildFrame(qzDocument* document, qzView* view, qzFrame* parent, qzWindowID id,
                                 const qzString& title, const qzPoint& pos, const qzSize& size,
                                 long style, const qzString& name)
    : qzFrame(parent, id, title, pos, size, style, name) {
    Link(*this, document, view);
}

bool qzDocChildFrame::ProcessEvent(qzEvent& event) {
    // A menu, a tool or a key chose the command; what a control reports on its own concerns only
    // this frame, such as text that a timer adds to a background window.
    const bool isDeliberate = event.GetEventType() == qzEVT_COMMAND_MENU_SELECTED;
    if (!m_view || isDeliberate || ::GetActiveWindow() == GetHWND()) {
        if (m_view)
            m_view->Activate(true);
        return ForwardEvent(*this, event) || qzFrame::ProcessEvent(event);
    }
    // Idle time visits every frame, and so do menu updates and repaints. Each frame answers them
    // for its own view, and the view of the frame that the user works in stays current.
    const BorrowedCurrentView borrowed(*m_view);
    return ForwardEvent(*this, event) || qzFrame::ProcessEvent(event);
}

bool qzDocChildFrame::Destroy() {
    m_view = nullptr;
    return qzFrame::Destroy();
}

void qzDocChildFrame::OnActivate(qzActivateEvent& event) {
    qzFrame::OnActivate(event);
    qzView* view = m_view;
    if (!view)
        return;
    view->Activate(event.GetActive());
    // The user who leaves for the main frame takes its menus and tools to this document, as an MDI
    // child would. The frame activated next makes its own view current.
    qzDocManager* manager = qz::FindManager(view->GetDocument());
    if (!event.GetActive() && m_view == view && manager && !manager->GetCurrentView())
        manager->ActivateView(view, true);
}

QZ_ABSTRACT_CLASS(qzDocMDIChildFrame, qzMDIChildFrame)

QZ_EVENT_TABLE(qzDocMDIChildFrame, qzMDIChildFrame,
               qzOn(qzEVT_ACTIVATE, &qzDocMDIChildFrame::OnActivate),
               qzOn(qzEVT_CLOSE_WINDOW, &qzDocMDIChildFrame::OnCloseWindow))

qzDocMDIChildFrame::qzDocMDIChildFrame(qzDocument* document, qzView* view, qzMDIParentFrame* parent,
                                       qzWindowID id, const qzString& title, const qzPoint& pos,
                                       const qzSize& size, long style, const qzString& name)
    : qzMDIChildFrame(parent, id, title, pos, size, style, name) {
    Link(*this, document, view);

    // The frame was activated while it was being created, before it knew its view.
    if (view && parent && parent->GetActiveChild() == this)
        view->Activate(true);
}

bool qzDocMDIChildFrame::ProcessEvent(qzEvent& event) {
    if (&event == eventInProgress)
        return false;
    const qz::ScopedValue<const qzEvent*> inProgress(eventInProgress, &event);
    return ForwardEvent(*this, event) || qzMDIChildFrame::ProcessEvent(event);
}

bool qzDocMDIChildFrame::Destroy() {
    m_view = nullptr;
    return qzMDIChildFrame::Destroy();
}

void qzDocMDIChildFrame::OnActivate(qzActivateEvent& event) {
    qzMDIChildFrame::OnActivate(event);
    if (m_view && event.GetActive())
        m_view->Activate(true);
}
