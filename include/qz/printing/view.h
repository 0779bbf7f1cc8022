/// \file
/// The presentations of a document, on the screen and on paper.
#pragma once

#include <qz/core/event.h>
#include <qz/core/list.h>
#include <qz/printing/printout.h>

#include <memory>

class qzDocument;
class qzFrame;

namespace qz {
class WindowWatch;
}

/// One presentation of a document, in one frame. A template makes it through its class record.
class QZ_API qzView : public qzEvtHandler {
    QZ_CLASS(qzView)

public:
    qzView();
    /// Leaves the document, which deletes itself with its last view. The frame stays.
    ~qzView() override;

    /// The document sees the event first.
    bool ProcessEvent(qzEvent& event) override;

    /// Also adds the view to the document.
    virtual void SetDocument(qzDocument* document);
    virtual void OnActivateView(bool activate, qzView* activeView, qzView* formerView);
    virtual void OnDraw(qzDC* dc) = 0;
    /// Calls OnDraw().
    virtual void OnPrint(qzDC* dc, qzObject* info);
    /// The document has changed, through `sender` if that is not null.
    virtual void OnUpdate(qzView* sender, qzObject* hint = nullptr);
    virtual void OnClosingDocument() {}
    /// Makes the document's name the frame's title.
    virtual void OnChangeFilename();
    /// The place to make the frame. False has the view deleted.
    virtual bool OnCreate(qzDocument* document, long flags);

    virtual bool Close(bool deleteWindow = true) { return OnClose(deleteWindow); }
    /// Closes the document, which the user may refuse. A document that keeps other views is left
    /// alone. An override destroys its frame if `deleteWindow` is set; otherwise the frame is
    /// closing by itself.
    virtual bool OnClose(bool deleteWindow);

    /// Makes this the manager's current view, or leaves the manager without one.
    virtual void Activate(bool activate);

    /// A qzDocPrintout, which the caller owns.
    virtual qzPrintout* OnCreatePrintout();

    qzDocument* GetDocument() const { return m_document; }
    const qzString& GetViewName() const { return m_viewName; }
    void SetViewName(const qzString& name) { m_viewName = name; }
    /// Null once the frame has been deleted.
    qzFrame* GetFrame() const;
    void SetFrame(qzFrame* frame);

private:
    friend class qzDocPrintout;
    friend class qzDocument;

    /// Makes the manager and the frames forget this view.
    void Withdraw();

    qzDocument* m_document = nullptr;
    qzString m_viewName;
    std::unique_ptr<qz::WindowWatch> m_frame;
    /// Owns nothing; it expires with the view, which the user can close during a print job.
    std::shared_ptr<qzView> m_lifetime{this, [](qzView*) {}};
};

using qzViewList = qzTypedList<qzView>;

/// One page, on which a view draws at the size that it has on the screen.
class QZ_API qzDocPrintout : public qzPrintout {
    QZ_CLASS(qzDocPrintout)

public:
    /// The view is borrowed. Once it has been deleted, the page stays empty.
    explicit qzDocPrintout(qzView* view = nullptr, const qzString& title = "Printout");

    /// False without a device context to draw on.
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    virtual qzView* GetView() { return m_view.lock().get(); }

private:
    std::weak_ptr<qzView> m_view;
};
