#include <qz/printing/preview_frame.h>

#include <qz/core/key_codes.h>
#include <qz/graphics/window_dc.h>
#include <qz/win32.h>
#include <qz/windowing/constraints.h>
#include <qz/windowing/system_settings.h>

#include "printing/preview_metrics.h"

#include <algorithm>
#include <utility>

namespace {

constexpr int kScrollUnitX = 15;
constexpr int kScrollUnitY = 18;
constexpr int kMinScrollUnits = 100;
constexpr qzWindowID kStatusBarId = 0;

int CountScrollUnits(int pixels, int unit) {
    return std::max(pixels / unit + 1, kMinScrollUnits);
}

/// The keys of the control bar, for which it need not have the focus. 0 for others.
int PageKeyOf(const MSG& message) {
    if (message.message != WM_KEYDOWN)
        return 0;
    for (const int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
        if (::GetKeyState(modifier) < 0)
            return 0;
    }
    switch (message.wParam) {
    case VK_TAB: return qzKEY_TAB;
    case VK_PRIOR: return qzKEY_PAGE_UP;
    case VK_NEXT: return qzKEY_PAGE_DOWN;
    case VK_END: return qzKEY_END;
    case VK_HOME: return qzKEY_HOME;
    default: return 0;
    }
}

/// Text being edited, and a window that asks for every key, keep Home, End and the others.
bool KeepsItsKeys(const MSG& message) {
    constexpr LRESULT kOwnKeys = DLGC_HASSETSEL | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE;
    const LRESULT wanted = ::SendMessageA(message.hwnd, WM_GETDLGCODE, message.wParam,
                                          reinterpret_cast<LPARAM>(&message));
    return wanted & kOwnKeys;
}

qzLayoutConstraints* SpanWidthOf(qzWindow* parent) {
    auto* constraints = new qzLayoutConstraints;
    constraints->left.SameAs(parent, qzEDGE_LEFT);
    constraints->right.SameAs(parent, qzEDGE_RIGHT);
    return constraints;
}

} // namespace

QZ_ABSTRACT_CLASS(qzPreviewCanvas, qzWindow)

QZ_EVENT_TABLE(qzPreviewCanvas, qzScrolledWindow, qzOn(qzEVT_PAINT, &qzPreviewCanvas::OnPaint),
               qzOn(qzEVT_SYS_COLOUR_CHANGED, &qzPreviewCanvas::OnSysColourChanged))

qzPreviewCanvas::qzPreviewCanvas(qzPrintPreviewBase* preview, qzWindow* parent, const qzPoint& pos,
                                 const qzSize& size, long style, const qzString& name)
    : qzScrolledWindow(parent, qzID_ANY, pos, size, style, name), m_preview(preview) {
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_APP_WORKSPACE));
    FitArea(qzSize(0, 0));
}

void qzPreviewCanvas::FitArea(const qzSize& size) {
    SetScrollbars(kScrollUnitX, kScrollUnitY, CountScrollUnits(size.width, kScrollUnitX),
                  CountScrollUnits(size.height, kScrollUnitY));
}

void qzPreviewCanvas::OnPaint(qzPaintEvent&) {
    qzPaintDC dc(this);
    PrepareDC(dc);
    if (m_preview)
        m_preview->PaintPage(this, dc);
}

void qzPreviewCanvas::OnSysColourChanged(qzSysColourChangedEvent& event) {
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_APP_WORKSPACE));
    Refresh();
    qzWindow::OnSysColourChanged(event);
}

QZ_ABSTRACT_CLASS(qzPreviewFrame, qzFrame)

QZ_EVENT_TABLE(qzPreviewFrame, qzFrame, qzOn(qzEVT_CLOSE_WINDOW, &qzPreviewFrame::OnCloseWindow))

qzPreviewFrame::qzPreviewFrame(qzPrintPreviewBase* preview, qzWindow* parent, const qzString& title,
                               const qzPoint& pos, const qzSize& size, long style,
                               const qzString& name)
    : qzFrame(parent, qzID_ANY, title, pos, size, style, name), m_preview(preview) {}

qzPreviewFrame::~qzPreviewFrame() {
    EndPreview();
}

void qzPreviewFrame::Initialize() {
    CreateStatusBar(1, qzSTATUS_SIZE_GRIP, kStatusBarId);
    CreateCanvas();
    CreateControlBar();
    m_preview->SetCanvas(m_canvas);
    m_preview->SetFrame(this);

    ConstrainChildren();
    SetAutoLayout(true);
    MakeModal(true);
    m_isModal = true;
    Layout();
}

void qzPreviewFrame::CreateCanvas() {
    m_canvas = new qzPreviewCanvas(m_preview.get(), this);
}

void qzPreviewFrame::CreateControlBar() {
    const long buttons =
        qzPREVIEW_VIEWING | (m_preview->GetPrintoutForPrinting() ? qzPREVIEW_PRINT : 0);
    m_controlBar = new qzPreviewControlBar(m_preview.get(), buttons, this, qzPoint(0, 0),
                                           qzSize(qz::kPreviewBarWidth, qz::kPreviewBarHeight));
    m_controlBar->CreateButtons();
}

void qzPreviewFrame::ConstrainChildren() {
    qzLayoutConstraints* bar = SpanWidthOf(this);
    bar->top.SameAs(this, qzEDGE_TOP);
    bar->height.Absolute(qz::kPreviewBarHeight);
    m_controlBar->SetConstraints(bar);

    qzLayoutConstraints* canvas = SpanWidthOf(this);
    canvas->top.Below(m_controlBar);
    canvas->bottom.SameAs(this, qzEDGE_BOTTOM);
    m_canvas->SetConstraints(canvas);
}

// The bar never has the focus: its keys are taken before the window with the focus sees them,
// wherever that is in the frame.
bool qzPreviewFrame::MSWTranslateMessage(QZMSG* msg) {
    if (qzFrame::MSWTranslateMessage(msg))
        return true;
    const int key = PageKeyOf(*msg);
    if (!key || !m_controlBar || qzGetTopLevelParent(qzGetWindowFromHWND(msg->hwnd)) != this ||
        KeepsItsKeys(*msg))
        return false;

    qzKeyEvent event(qzEVT_CHAR);
    event.SetKeyCode(key);
    event.SetEventObject(m_controlBar);
    return m_controlBar->GetEventHandler()->ProcessEvent(event);
}

void qzPreviewFrame::OnCloseWindow(qzCloseEvent&) {
    EndPreview();
    Destroy();
}

void qzPreviewFrame::EndPreview() {
    if (std::exchange(m_isModal, false))
        MakeModal(false);

    // The children live, and are painted, until the next idle time.
    for (qzWindow* child : GetChildren()) {
        if (auto* canvas = qzDynamicCast<qzPreviewCanvas>(child))
            canvas->SetPrintPreview(nullptr);
        else if (auto* bar = qzDynamicCast<qzPreviewControlBar>(child))
            bar->SetPrintPreview(nullptr);
    }
    m_preview.reset();
}
