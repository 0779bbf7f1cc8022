/// \file
/// The windows of a print preview.
#pragma once

#include <qz/printing/preview.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/scrolled_window.h>

class qzButton;
class qzChoice;

// The optional controls of a qzPreviewControlBar.
constexpr long qzPREVIEW_PRINT = 0x01;
constexpr long qzPREVIEW_PREVIOUS = 0x02;
constexpr long qzPREVIEW_NEXT = 0x04;
constexpr long qzPREVIEW_ZOOM = 0x08;
constexpr long qzPREVIEW_FIRST = 0x10;
constexpr long qzPREVIEW_LAST = 0x20;
constexpr long qzPREVIEW_GOTO = 0x40;
constexpr long qzPREVIEW_VIEWING = qzPREVIEW_PREVIOUS | qzPREVIEW_NEXT | qzPREVIEW_ZOOM |
                                   qzPREVIEW_FIRST | qzPREVIEW_LAST | qzPREVIEW_GOTO;

// The ids of its controls.
constexpr int qzID_PREVIEW_CLOSE = 1;
constexpr int qzID_PREVIEW_NEXT = 2;
constexpr int qzID_PREVIEW_PREVIOUS = 3;
constexpr int qzID_PREVIEW_PRINT = 4;
constexpr int qzID_PREVIEW_ZOOM = 5;
constexpr int qzID_PREVIEW_FIRST = 6;
constexpr int qzID_PREVIEW_LAST = 7;
constexpr int qzID_PREVIEW_GOTO = 8;

/// Shows the current page of a preview, which it borrows.
class QZ_API qzPreviewCanvas : public qzScrolledWindow {
    QZ_CLASS(qzPreviewCanvas)
    QZ_HAS_EVENT_TABLE

public:
    qzPreviewCanvas(qzPrintPreviewBase* preview, qzWindow* parent,
                    const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                    long style = 0, const qzString& name = "canvas");

    void SetPrintPreview(qzPrintPreviewBase* preview) { m_preview = preview; }

    /// Makes the scrollable area large enough for `size`, and scrolls back to its origin.
    void FitArea(const qzSize& size);

    void OnPaint(qzPaintEvent& event);
    void OnSysColourChanged(qzSysColourChangedEvent& event);

private:
    qzPrintPreviewBase* m_preview;
};

/// The controls that page through a preview, which it borrows.
class QZ_API qzPreviewControlBar : public qzPanel {
    QZ_CLASS(qzPreviewControlBar)
    QZ_HAS_EVENT_TABLE

public:
    /// `buttons` are qzPREVIEW_ flags. The bar is empty until CreateButtons().
    qzPreviewControlBar(qzPrintPreviewBase* preview, long buttons, qzWindow* parent,
                        const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                        long style = 0, const qzString& name = qzPanelNameStr);

    virtual void CreateButtons();
    /// A zoom that the control does not offer changes nothing.
    virtual void SetZoomControl(int percent);
    /// 0 without a selection.
    virtual int GetZoomControl();
    virtual qzPrintPreviewBase* GetPrintPreview() const { return m_preview; }
    void SetPrintPreview(qzPrintPreviewBase* preview) { m_preview = preview; }

    // None of these goes to a page that the printout does not have.
    void OnNext();
    void OnPrevious();
    void OnFirst();
    void OnLast();
    /// Asks for the page.
    void OnGoto();

    void OnWindowClose(qzCommandEvent& event);
    void OnPrint(qzCommandEvent& event);
    void OnPreviousButton(qzCommandEvent&) { OnPrevious(); }
    void OnNextButton(qzCommandEvent&) { OnNext(); }
    void OnFirstButton(qzCommandEvent&) { OnFirst(); }
    void OnLastButton(qzCommandEvent&) { OnLast(); }
    void OnGotoButton(qzCommandEvent&) { OnGoto(); }
    void OnChar(qzKeyEvent& event);
    void OnZoom(qzCommandEvent& event);
    void OnPaint(qzPaintEvent& event);

protected:
    qzPrintPreviewBase* m_preview;
    qzButton* m_closeButton = nullptr;
    qzButton* m_nextButton = nullptr;
    qzButton* m_previousButton = nullptr;
    qzButton* m_printButton = nullptr;
    qzChoice* m_zoomControl = nullptr;
    qzButton* m_firstButton = nullptr;
    qzButton* m_lastButton = nullptr;
    qzButton* m_gotoButton = nullptr;
    long m_buttonFlags;

private:
    void CreateZoomControl(const qzPoint& pos);
    void GoToPage(int page);
};

/// Call Initialize(), then show the frame. The application's other top-level windows are disabled
/// until it is closed, which deletes the preview.
class QZ_API qzPreviewFrame : public qzFrame {
    QZ_CLASS(qzPreviewFrame)
    QZ_HAS_EVENT_TABLE

public:
    /// Takes ownership of the preview.
    qzPreviewFrame(qzPrintPreviewBase* preview, qzWindow* parent, const qzString& title,
                   const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                   long style = qzDEFAULT_FRAME_STYLE, const qzString& name = qzFrameNameStr);
    ~qzPreviewFrame() override;

    virtual void Initialize();
    /// An override sets m_canvas.
    virtual void CreateCanvas();
    /// An override sets m_controlBar.
    virtual void CreateControlBar();

    /// Null once the frame has been closed.
    qzPrintPreviewBase* GetPrintPreview() const { return m_preview.get(); }
    qzWindow* GetCanvas() const { return m_canvas; }
    qzPreviewControlBar* GetControlBar() const { return m_controlBar; }

    void OnCloseWindow(qzCloseEvent& event);
    /// Gives the control bar's keys to the bar, wherever the focus is in the frame, unless the
    /// window with the focus edits text or asks for every key.
    bool MSWTranslateMessage(QZMSG* msg) override;

protected:
    qzWindow* m_canvas = nullptr;
    qzPreviewControlBar* m_controlBar = nullptr;
    std::unique_ptr<qzPrintPreviewBase> m_preview;

private:
    void ConstrainChildren();
    void EndPreview();

    bool m_isModal = false;
};
