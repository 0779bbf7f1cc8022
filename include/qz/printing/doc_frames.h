/// \file
/// The frames of a document/view application, plain and MDI.
///
/// A parent frame offers every event to the manager first. It handles qzID_EXIT and the recent
/// files, and closing it closes all documents and deletes the templates.
///
/// A child frame offers every event to its view first, and then commands to its parent. Closing it
/// closes and deletes the view.
///
/// While the active document has a command processor (for a parent frame the manager's current
/// document, for a child frame its own), that processor decides the frames' qzID_UNDO and qzID_REDO
/// items and their commands, even when the window with the focus, a qzTextCtrl for instance, would
/// answer them from an undo buffer of its own. Without a processor the focus window answers, as in
/// any frame.
#pragma once

#include <qz/windowing/mdi.h>

class qzDocManager;
class qzDocument;
class qzView;

class QZ_API qzDocParentFrame : public qzFrame {
    QZ_CLASS(qzDocParentFrame)
    QZ_HAS_EVENT_TABLE

public:
    /// The manager must outlive the frame.
    qzDocParentFrame(qzDocManager* manager, qzFrame* parent, qzWindowID id, const qzString& title,
                     const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                     long style = qzDEFAULT_FRAME_STYLE, const qzString& name = qzFrameNameStr);

    bool ProcessEvent(qzEvent& event) override;
    qzDocManager* GetDocumentManager() const { return m_manager; }

    void OnExit(qzCommandEvent& event);
    /// A file that no longer exists is taken off the list.
    void OnMRUFile(qzCommandEvent& event);
    void OnCloseWindow(qzCloseEvent& event);

private:
    qzDocManager* m_manager;
};

class QZ_API qzDocMDIParentFrame : public qzMDIParentFrame {
    QZ_CLASS(qzDocMDIParentFrame)
    QZ_HAS_EVENT_TABLE

public:
    /// The manager must outlive the frame.
    qzDocMDIParentFrame(qzDocManager* manager, qzFrame* parent, qzWindowID id,
                        const qzString& title, const qzPoint& pos = qzDefaultPosition,
                        const qzSize& size = qzDefaultSize, long style = qzDEFAULT_MDI_FRAME_STYLE,
                        const qzString& name = qzFrameNameStr);

    bool ProcessEvent(qzEvent& event) override;
    qzDocManager* GetDocumentManager() const { return m_manager; }

    void OnExit(qzCommandEvent& event);
    /// A file that no longer exists is taken off the list.
    void OnMRUFile(qzCommandEvent& event);
    void OnCloseWindow(qzCloseEvent& event);

private:
    qzDocManager* m_manager;
};

/// What ties either kind of child frame to its view and its document.
class QZ_API qzDocChildLink {
public:
    qzDocChildLink(const qzDocChildLink&) = delete;
    qzDocChildLink& operator=(const qzDocChildLink&) = delete;

    // Null once they have been deleted.
    qzDocument* GetDocument() const { return m_document; }
    qzView* GetView() const { return m_view; }

protected:
    qzDocChildLink() = default;
    ~qzDocChildLink();

    void Link(qzFrame& frame, qzDocument* document, qzView* view);
    /// True if the view or the frame's parent took the event, or if the frame is gone.
    bool ForwardEvent(qzFrame& frame, qzEvent& event);
    void CloseView(qzFrame& frame, qzCloseEvent& event);

    qzDocument* m_document = nullptr;
    qzView* m_view = nullptr;

private:
    friend class qzDocument;
    friend class qzView;

    static void Forget(const qzView* view);
    static void Forget(const qzDocument* document);

    /// A frame that has outlived its view can be closed; one that never had a view cannot.
    bool m_hadView = false;
};

/// Makes its view the current one with every menu command that it processes, and with every event
/// while it is the active window. Other events find its view current while they last. Its view
/// stays current when another window is activated, until a document frame makes its own view
/// current.
class QZ_API qzDocChildFrame : public qzFrame, public qzDocChildLink {
    QZ_CLASS(qzDocChildFrame)
    QZ_HAS_EVENT_TABLE

public:
    /// Becomes the view's frame.
    qzDocChildFrame(qzDocument* document, qzView* view, qzFrame* parent, qzWindowID id,
                    const qzString& title, const qzPoint& pos = qzDefaultPosition,
                    const qzSize& size = qzDefaultSize, long style = qzDEFAULT_FRAME_STYLE,
                    const qzString& name = qzFrameNameStr);

    bool ProcessEvent(qzEvent& event) override;
    /// Lets go of the view without deleting it.
    bool Destroy() override;

    void OnActivate(qzActivateEvent& event);
    void OnCloseWindow(qzCloseEvent& event) { CloseView(*this, event); }
};

/// Makes its view the current one when it is activated.
class QZ_API qzDocMDIChildFrame : public qzMDIChildFrame, public qzDocChildLink {
    QZ_CLASS(qzDocMDIChildFrame)
    QZ_HAS_EVENT_TABLE

public:
    /// Becomes the view's frame.
    qzDocMDIChildFrame(qzDocument* document, qzView* view, qzMDIParentFrame* parent, qzWindowID id,
                       const qzString& title, const qzPoint& pos = qzDefaultPosition,
                       const qzSize& size = qzDefaultSize, long style = qzDEFAULT_FRAME_STYLE,
                       const qzString& name = qzFrameNameStr);

    /// Refuses an event that comes back while it is being processed.
    bool ProcessEvent(qzEvent& event) override;
    /// Lets go of the view without deleting it.
    bool Destroy() override;

    void OnActivate(qzActivateEvent& event);
    void OnCloseWindow(qzCloseEvent& event) { CloseView(*this, event); }
};
