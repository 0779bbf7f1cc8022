#include <qz/graphics/printer_dc.h>

#include <qz/dialogs/print_data.h>

#include "core/checked_size.h"
#include "graphics/native_bitmap.h"
#include "graphics/native_printer.h"

#include <algorithm>

namespace {

constexpr int kDibDepth = 24;

HDC AskForPrinter() {
    return qz::RunPrintDialog(PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS).dc.Release();
}

HDC OpenDefaultPrinter(int orientation) {
    qzPrintData data;
    data.SetOrientation(orientation);
    return qzGetPrinterDC(data);
}

bool TakesDibs(HDC printer) {
    return (::GetDeviceCaps(printer, RASTERCAPS) & RC_STRETCHDIB) != 0;
}

/// Prints as much of `area` as lies inside the bitmap.
bool PrintAsDib(HDC printer, const qzPoint& at, const qzBitmap& bitmap, const qzRect& area) {
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    const qzInt64 rowSize = (qzInt64{width} * kDibDepth + 31) / 32 * 4;
    const qz::Block<> pixels = qz::TryAllocate(rowSize * height);
    qz::FullDibInfo info{qz::MakeDibHeader(width, height, kDibDepth), {}};
    if (!pixels || !::GetDIBits(qz::ScreenDC(), bitmap.GetHBITMAP(), 0, height, pixels.get(),
                                info.Get(), DIB_RGB_COLORS))
        return false;

    const int left = std::max(area.x, 0);
    const int top = std::max(area.y, 0);
    const qzInt64 right = std::min<qzInt64>(qzInt64{area.x} + area.width, width);
    const qzInt64 bottom = std::min<qzInt64>(qzInt64{area.y} + area.height, height);
    if (left >= right || top >= bottom)
        return true;

    // The rows of a DIB count from the bottom.
    const qzSize size(static_cast<int>(right - left), static_cast<int>(bottom - top));
    return ::StretchDIBits(printer, at.x + left - area.x, at.y + top - area.y, size.width,
                           size.height, left, height - top - size.height, size.width, size.height,
                           pixels.get(), info.Get(), DIB_RGB_COLORS,
                           SRCCOPY) != static_cast<int>(GDI_ERROR);
}

void FillRun(HDC printer, int x, int y, int length, COLORREF colour) {
    if (colour == CLR_INVALID) // outside the source
        return;
    const RECT run = {x, y, x + length, y + 1};
    ::FillRect(printer, &run, qz::UniqueBrush(::CreateSolidBrush(colour)));
}

/// In runs of one colour, as a picture can have many pixels and a printer a rectangle for each.
void PrintOpaquePixels(HDC printer, const qzPoint& at, HDC source, HBITMAP mask,
                       const qzRect& area) {
    const qz::UniqueDC maskDC(::CreateCompatibleDC(source));
    const qz::ScopedSelect selected(maskDC, mask);
    for (int y = 0; y < area.height; ++y) {
        const auto opaque = [&](int x) {
            return ::GetPixel(maskDC, area.x + x, area.y + y) != RGB(0, 0, 0);
        };
        const auto pixel = [&](int x) { return ::GetPixel(source, area.x + x, area.y + y); };
        for (int start = 0, end = 0; start < area.width; start = end) {
            if (!opaque(end++))
                continue;
            const COLORREF colour = pixel(start);
            while (end < area.width && opaque(end) && pixel(end) == colour)
                ++end;
            FillRun(printer, at.x + start, at.y + y, end - start, colour);
        }
    }
}

void PrintRuns(HDC printer, const qzPoint& at, HDC source, const qzRect& area) {
    for (int y = 0; y < area.height; ++y) {
        const auto pixel = [&](int x) { return ::GetPixel(source, area.x + x, area.y + y); };
        for (int start = 0, end = 0; start < area.width; start = end) {
            const COLORREF colour = pixel(end++);
            while (end < area.width && pixel(end) == colour)
                ++end;
            FillRun(printer, at.x + start, at.y + y, end - start, colour);
        }
    }
}

/// Pixel by pixel, for printers that take no bitmaps and for masked pictures.
void PrintPixels(HDC printer, const qzPoint& at, HDC source, const qzMask* mask,
                 const qzRect& area) {
    if (mask && mask->GetMaskBitmap())
        PrintOpaquePixels(printer, at, source, mask->GetMaskBitmap(), area);
    else
        PrintRuns(printer, at, source, area);
}

} // namespace

QZHDC qzGetPrinterDC(const qzPrintData& data) {
    qzPrintData native(data);
    native.ConvertToNative();

    qzString device = native.GetPrinterName();
    if (device.IsEmpty())
        device = qz::GetDeviceName(qz::RunPrintDialog(PD_RETURNDEFAULT).devNames);

    const qz::GlobalLocked<DEVMODEA> mode(native.GetDevMode());
    return ::CreateDCA(nullptr, device.c_str(), nullptr, mode.Get());
}

QZ_ABSTRACT_CLASS(qzPrinterDC, qzDC)

qzPrinterDC::qzPrinterDC(const qzString& driver, const qzString& device, const qzString& file,
                         bool interactive, int orientation)
    : m_printData(std::make_unique<qzPrintData>()) {
    m_isInteractive = interactive;
    m_printData->SetFilename(file);
    if (interactive)
        Adopt(AskForPrinter());
    else if (!driver.IsEmpty() && !device.IsEmpty() && !file.IsEmpty())
        Adopt(::CreateDCA(driver.c_str(), device.c_str(), file.c_str(), nullptr));
    else
        Adopt(OpenDefaultPrinter(orientation));
    Init();
}

qzPrinterDC::qzPrinterDC(const qzPrintData& data)
    : m_printData(std::make_unique<qzPrintData>(data)) {
    Adopt(qzGetPrinterDC(data));
    Init();
}

qzPrinterDC::qzPrinterDC(QZHDC dc) : m_printData(std::make_unique<qzPrintData>()) {
    Adopt(dc);
}

qzPrinterDC::~qzPrinterDC() = default;

void qzPrinterDC::Adopt(QZHDC dc) {
    SetHDC(dc, true);
    m_ok = dc != nullptr;
}

void qzPrinterDC::Init() {
    if (!m_hDC)
        return;
    SetMapMode(qzMM_TEXT);
    SetBrush(*qzBLACK_BRUSH);
    SetPen(*qzBLACK_PEN);
}

bool qzPrinterDC::StartDoc(const qzString& message) {
    const qzString& file = m_printData->GetFilename();
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = message.c_str();
    info.lpszOutput = file.IsEmpty() ? nullptr : file.c_str();
    return m_hDC && ::StartDocA(m_hDC, &info) > 0;
}

void qzPrinterDC::EndDoc() {
    if (m_hDC)
        ::EndDoc(m_hDC);
}

void qzPrinterDC::StartPage() {
    if (m_hDC)
        ::StartPage(m_hDC);
}

void qzPrinterDC::EndPage() {
    if (m_hDC)
        ::EndPage(m_hDC);
}

void qzPrinterDC::DoDrawBitmap(const qzBitmap& bitmap, qzCoord x, qzCoord y, bool useMask) {
    if (!bitmap.Ok())
        return;
    // A picture printed whole would cover the paper where its mask leaves the picture out.
    const qzMask* mask = useMask ? bitmap.GetMask() : nullptr;
    if ((!mask || !mask->GetMaskBitmap()) && TakesDibs(m_hDC)) {
        PrintAsDib(m_hDC, qzPoint(x, y), bitmap, qzRect(qzPoint(), bitmap.GetSize()));
        return;
    }
    // Read through a context of its own, even while a memory context holds the bitmap.
    const qz::LentBitmap lent(bitmap);
    const qz::UniqueDC source(::CreateCompatibleDC(nullptr));
    const qz::ScopedSelect selected(source, bitmap.GetHBITMAP());
    PrintPixels(m_hDC, qzPoint(x, y), source, mask, qzRect(qzPoint(), bitmap.GetSize()));
}

bool qzPrinterDC::DoBlit(qzCoord xdest, qzCoord ydest, qzCoord width, qzCoord height, qzDC* source,
                         qzCoord xsrc, qzCoord ysrc, int, bool useMask, qzCoord, qzCoord) {
    if (!m_hDC || !source)
        return false;

    const qzPoint at(xdest, ydest);
    const qzRect area(xsrc, ysrc, width, height);
    const qzBitmap& bitmap = source->GetSelectedBitmap();
    const qzMask* mask = useMask ? bitmap.GetMask() : nullptr;
    if ((!mask || !mask->GetMaskBitmap()) && TakesDibs(m_hDC))
        return PrintAsDib(m_hDC, at, bitmap, area);
    PrintPixels(m_hDC, at, source->GetHDC(), mask, area);
    return true;
}
