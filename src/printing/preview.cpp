/*
 * Measures the printer's page and sets up a print preview from it. Both constructors run the
 * measurement at once, which hands page size and resolutions to the preview printout and works out
 * the scale. Without a usable printer a made-up page takes its place and the preview is marked as
 * not OK. Printing goes through the second printout, which may be absent.
 */
#include <qz/printing/preview.h>

#include <qz/printing/printer.h>
#include <qz/windowing/frame.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"

#include <optional>

namespace {

struct PrinterPage {
    qzSize millimetres;
    qzSize pixels;
    qzSize resolution;
};

/// Stands in when there is no printer: ten pixels to the millimetre.
const PrinterPage kMadeUpPage = {{150, 250}, {1500, 2500}, {254, 254}};

std::optional<PrinterPage> MeasurePage(const qzPrintData& settings) {
    const qzPrinterDC printer(settings);
    const HDC dc = printer.GetHDC();
    if (!dc)
        return std::nullopt;

    const PrinterPage page = {qz::GetCaps(dc, HORZSIZE, VERTSIZE),
                              qz::GetCaps(dc, HORZRES, VERTRES),
                              qz::GetCaps(dc, LOGPIXELSX, LOGPIXELSY)};
    for (const qzSize& size : {page.millimetres, page.pixels, page.resolution}) {
        // DetermineScaling() divides by these sizes, so a driver that reports a zero is treated
        // like a missing printer.
        if (size.width == 0 || size.height == 0)
            return std::nullopt;
    }
    return page;
}

} // namespace

QZ_ABSTRACT_CLASS(qzWindowsPrintPreview, qzPrintPreviewBase)

qzWindowsPrintPreview::qzWindowsPrintPreview(qzPrintout* printout, qzPrintout* printoutForPrinting,
                                             const qzPrintDialogData* data)
    : qzPrintPreviewBase(printout, printoutForPrinting, data) {
    qzWindowsPrintPreview::DetermineScaling();
}

qzWindowsPrintPreview::qzWindowsPrintPreview(qzPrintout* printout, qzPrintout* printoutForPrinting,
                                             const qzPrintData* data)
    : qzPrintPreviewBase(printout, printoutForPrinting, data) {
    qzWindowsPrintPreview::DetermineScaling();
}

bool qzWindowsPrintPreview::Print(bool interactive) {
    // This copy of the shared pointer keeps the printout alive until Print() returns.
    const std::shared_ptr<qzPrintout> printout = m_printoutForPrinting;
    return printout && qzWindowsPrinter(&m_dialogData).Print(m_frame, printout.get(), interactive);
}

void qzWindowsPrintPreview::DetermineScaling() {
    const std::optional<PrinterPage> measured = MeasurePage(m_dialogData.GetPrintData());
    const PrinterPage page = measured.value_or(kMadeUpPage);
    // Records whether the figures are real; the made-up page still yields a valid scale.
    m_isOk = measured.has_value();
    m_pageWidth = page.pixels.width;
    m_pageHeight = page.pixels.height;

    const qz::ScreenDC screen;
    const qzSize screenResolution = qz::GetCaps(screen, LOGPIXELSX, LOGPIXELSY);
    m_printout->SetScreenResolution(screenResolution.width, screenResolution.height);
    m_printout->SetPrinterResolution(page.resolution.width, page.resolution.height);
    m_printout->SetPageSizeInMillimetres(page.millimetres.width, page.millimetres.height);

    // The widths are compared in millimetres and the heights in pixels.
    const double screenWidth = ::GetDeviceCaps(screen, HORZSIZE);
    const double screenHeight = ::GetDeviceCaps(screen, VERTRES);
    const auto widthRatio = static_cast<float>(screenWidth / page.millimetres.width);
    // On a screen 300 mm wide and 1000 pixels high, the made-up page gives 300 / 150 = 2 and 1000
    // / 2500 = 0.4, so the scale is 0.8.
    m_previewScale = static_cast<float>(widthRatio * (screenHeight / page.pixels.height));
}
