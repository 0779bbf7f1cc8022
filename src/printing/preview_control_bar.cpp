#include <qz/printing/preview_frame.h>

#include <qz/controls/button.h>
#include <qz/controls/choice.h>
#include <qz/core/key_codes.h>
#include <qz/core/translate.h>
#include <qz/dialogs/text_dialog.h>
#include <qz/graphics/window_dc.h>

#include "printing/preview_metrics.h"
#include "windowing/window_watch.h"

#include <cstdlib>

namespace {

constexpr int kGap = 5;
constexpr int kButtonHeight = 24;
constexpr int kWideButton = 60;
constexpr int kNarrowButton = 30;
constexpr int kZoomWidth = 100;

constexpr int kZooms[] = {10, 15, 20, 25, 30, 35, 40,  45,  50,  55,  60, 65,
                          70, 75, 80, 85, 90, 95, 100, 110, 120, 150, 200};

qzString FormatZoom(int percent) {
    return qzString::Format("%d%%", percent);
}

} // namespace

QZ_ABSTRACT_CLASS(qzPreviewControlBar, qzWindow)

QZ_EVENT_TABLE(
    qzPreviewControlBar, qzPanel,
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_PREVIEW_CLOSE, &qzPreviewControlBar::OnWindowClose),
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_PREVIEW_PRINT, &qzPreviewControlBar::OnPrint),
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_PREVIEW_PREVIOUS,
         &qzPreviewControlBar::OnPreviousButton),
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_PREVIEW_NEXT, &qzPreviewControlBar::OnNextButton),
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_PREVIEW_FIRST, &qzPreviewControlBar::OnFirstButton),
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_PREVIEW_LAST, &qzPreviewControlBar::OnLastButton),
    qzOn(qzEVT_COMMAND_BUTTON_CLICKED, qzID_PREVIEW_GOTO, &qzPreviewControlBar::OnGotoButton),
    qzOn(qzEVT_CHAR, &qzPreviewControlBar::OnChar),
    qzOn(qzEVT_COMMAND_CHOICE_SELECTED, qzID_PREVIEW_ZOOM, &qzPreviewControlBar::OnZoom),
    qzOn(qzEVT_PAINT, &qzPreviewControlBar::OnPaint))

qzPreviewControlBar::qzPreviewControlBar(qzPrintPreviewBase* preview, long buttons,
                                         qzWindow* parent, const qzPoint& pos, const qzSize& size,
                                         long style, const qzString& name)
    : qzPanel(parent, qzID_ANY, pos, size, style, name), m_preview(preview),
      m_buttonFlags(buttons) {}

void qzPreviewControlBar::CreateButtons() {
    SetSize(0, 0, qz::kPreviewBarWidth, qz::kPreviewBarHeight);

    qzPoint next(kGap, kGap);
    const auto add = [&](int id, const char* label, int width) {
        auto* button = new qzButton(this, id, label, next, qzSize(width, kButtonHeight));
        next.x += width + kGap;
        return button;
    };
    m_closeButton = add(qzID_PREVIEW_CLOSE, qzTranslate("Close"), kWideButton);
    if (m_buttonFlags & qzPREVIEW_PRINT)
        m_printButton = add(qzID_PREVIEW_PRINT, qzTranslate("Print..."), kWideButton);
    if (m_buttonFlags & qzPREVIEW_FIRST)
        m_firstButton = add(qzID_PREVIEW_FIRST, "|<<", kNarrowButton);
    if (m_buttonFlags & qzPREVIEW_PREVIOUS)
        m_previousButton = add(qzID_PREVIEW_PREVIOUS, "<<", kNarrowButton);
    if (m_buttonFlags & qzPREVIEW_NEXT)
        m_nextButton = add(qzID_PREVIEW_NEXT, ">>", kNarrowButton);
    if (m_buttonFlags & qzPREVIEW_LAST)
        m_lastButton = add(qzID_PREVIEW_LAST, ">>|", kNarrowButton);
    if (m_buttonFlags & qzPREVIEW_GOTO)
        m_gotoButton = add(qzID_PREVIEW_GOTO, qzTranslate("Goto..."), kWideButton);
    if (m_buttonFlags & qzPREVIEW_ZOOM)
        CreateZoomControl(next);
}

void qzPreviewControlBar::CreateZoomControl(const qzPoint& pos) {
    std::vector<qzString> entries;
    for (const int percent : kZooms)
        entries.push_back(FormatZoom(percent));
    m_zoomControl = new qzChoice(this, qzID_PREVIEW_ZOOM, pos, qzSize(kZoomWidth, -1),
                                 static_cast<int>(entries.size()), entries.data());
    if (m_preview)
        SetZoomControl(m_preview->GetZoom());
}

void qzPreviewControlBar::SetZoomControl(int percent) {
    if (m_zoomControl)
        m_zoomControl->SetStringSelection(FormatZoom(percent));
}

int qzPreviewControlBar::GetZoomControl() {
    return m_zoomControl ? std::atol(m_zoomControl->GetStringSelection().c_str()) : 0;
}

void qzPreviewControlBar::GoToPage(int page) {
    qzPrintPreviewBase* preview = GetPrintPreview();
    if (preview && preview->GetPrintout()->HasPage(page))
        preview->SetCurrentPage(page);
}

void qzPreviewControlBar::OnNext() {
    const qzPrintPreviewBase* preview = GetPrintPreview();
    if (preview && preview->GetMaxPage() > 0 && preview->GetCurrentPage() < preview->GetMaxPage())
        GoToPage(preview->GetCurrentPage() + 1);
}

void qzPreviewControlBar::OnPrevious() {
    const qzPrintPreviewBase* preview = GetPrintPreview();
    if (preview && preview->GetMinPage() > 0 && preview->GetCurrentPage() > preview->GetMinPage())
        GoToPage(preview->GetCurrentPage() - 1);
}

void qzPreviewControlBar::OnFirst() {
    if (const qzPrintPreviewBase* preview = GetPrintPreview())
        GoToPage(preview->GetMinPage());
}

void qzPreviewControlBar::OnLast() {
    if (const qzPrintPreviewBase* preview = GetPrintPreview())
        GoToPage(preview->GetMaxPage());
}

void qzPreviewControlBar::OnGoto() {
    const qzPrintPreviewBase* preview = GetPrintPreview();
    if (!preview || preview->GetMinPage() <= 0)
        return;

    const qz::WindowWatch self(this);
    const qzString answer = qzGetTextFromUser(
        qzString::Format("%d...%d", preview->GetMinPage(), preview->GetMaxPage()),
        qzTranslate("Goto Page"), qzString::Format("%d", preview->GetCurrentPage()));
    long page = 0;
    if (self && answer.ToLong(&page))
        GoToPage(page);
}

void qzPreviewControlBar::OnWindowClose(qzCommandEvent&) {
    GetParent()->Close(true);
}

void qzPreviewControlBar::OnPrint(qzCommandEvent&) {
    if (qzPrintPreviewBase* preview = GetPrintPreview())
        preview->Print(true);
}

void qzPreviewControlBar::OnChar(qzKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case qzKEY_TAB: return OnGoto();
    case qzKEY_PAGE_UP: return OnPrevious();
    case qzKEY_PAGE_DOWN: return OnNext();
    case qzKEY_END: return OnLast();
    case qzKEY_HOME: return OnFirst();
    default: event.Skip();
    }
}

void qzPreviewControlBar::OnZoom(qzCommandEvent&) {
    if (qzPrintPreviewBase* preview = GetPrintPreview())
        preview->SetZoom(GetZoomControl());
}

void qzPreviewControlBar::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    const qzSize size = GetClientSize();
    dc.SetPen(*qzBLACK_PEN);
    dc.SetBrush(*qzTRANSPARENT_BRUSH);
    dc.DrawLine(0, size.height - 1, size.width, size.height - 1);
}
