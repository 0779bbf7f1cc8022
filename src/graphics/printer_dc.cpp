#include <qz/graphics/printer_dc.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/dialogs/print_data.h>

#include "core/checked_size.h"
#include "graphics/native_bitmap.h"
#include "graphics/native_printer.h"

#include <algorithm>
#include <utility>
#include <vector>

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

/// A bitmap's pixels as the screen shows them, in a form that printers take.
class PrintableDib {
public:
    explicit PrintableDib(const qzBitmap& bitmap)
        : m_size(bitmap.GetSize()),
          m_pixels(qz::TryAllocate<qzUint8>(RowSize(m_size.width) * m_size.height)),
          m_info{qz::MakeDibHeader(m_size.width, m_size.height, kDibDepth), {}} {
        if (m_pixels && !::GetDIBits(qz::ScreenDC(), bitmap.GetHBITMAP(), 0, m_size.height,
                                     m_pixels.get(), m_info.Get(), DIB_RGB_COLORS))
            m_pixels.reset();
    }

    bool Ok() const { return m_pixels != nullptr; }

    /// The part of `area` that lies inside the bitmap; empty when none does.
    qzRect Clip(const qzRect& area) const {
        const int left = std::max(area.x, 0);
        const int top = std::max(area.y, 0);
        const qzInt64 right = std::min<qzInt64>(qzInt64{area.x} + area.width, m_size.width);
        const qzInt64 bottom = std::min<qzInt64>(qzInt64{area.y} + area.height, m_size.height);
        if (left >= right || top >= bottom)
            return qzRect();
        return qzRect(left, top, static_cast<int>(right - left), static_cast<int>(bottom - top));
    }

    /// Prints `part`, which lies inside the bitmap, at `at`.
    bool Print(HDC printer, const qzPoint& at, const qzRect& part) {
        // The rows of a DIB count from the bottom.
        return ::StretchDIBits(printer, at.x, at.y, part.width, part.height, part.x,
                               m_size.height - part.y - part.height, part.width, part.height,
                               m_pixels.get(), m_info.Get(), DIB_RGB_COLORS,
                               SRCCOPY) != static_cast<int>(GDI_ERROR);
    }

private:
    static qzInt64 RowSize(int width) { return (qzInt64{width} * kDibDepth + 31) / 32 * 4; }

    qzSize m_size;
    qz::Block<qzUint8> m_pixels;
    qz::FullDibInfo m_info;
};

/// Prints as much of `area` as lies inside the bitmap.
bool PrintAsDib(HDC printer, const qzPoint& at, const qzBitmap& bitmap, const qzRect& area) {
    PrintableDib dib(bitmap);
    if (!dib.Ok())
        return false;
    const qzRect part = dib.Clip(area);
    return part.width == 0 ||
           dib.Print(printer, {at.x + part.x - area.x, at.y + part.y - area.y}, part);
}

/// The columns of each row that a mask lets through: where it is not black, or where it does not
/// reach.
class OpaqueSpans {
public:
    using Spans = std::vector<std::pair<int, int>>; // first column and width

    explicit OpaqueSpans(HBITMAP mask)
        : m_size(qz::DescribeBitmap(mask).bmWidth, qz::DescribeBitmap(mask).bmHeight),
          m_black(
              qz::GetDeviceBits(qz::CopyToMono(mask, qzRect({}, m_size), SRCCOPY, RGB(0, 0, 0)))) {}

    Spans Row(int y, int left, int right) const {
        Spans spans;
        for (int x = left; x < right; ++x) {
            if (!IsOpaque(x, y))
                continue;
            if (!spans.empty() && spans.back().first + spans.back().second == x)
                ++spans.back().second;
            else
                spans.emplace_back(x, 1);
        }
        return spans;
    }

private:
    bool IsOpaque(int x, int y) const {
        if (x >= m_size.width || y >= m_size.height)
            return true;
        const size_t at = qz::GetMonoRowSize(m_size.width) * y + x / 8;
        return at >= m_black.size() || (m_black[at] & (0x80 >> x % 8)) == 0;
    }

    qzSize m_size;
    std::vector<qzUint8> m_black;
};

/// Prints what the mask lets through of `area` as pieces of the picture, so that a printer gets an
/// image as it would for the whole bitmap, not a rectangle for each pixel. Rows that let the same
/// columns through go out together.
bool PrintOpaqueAsDib(HDC printer, const qzPoint& at, const qzBitmap& bitmap, HBITMAP mask,
                      const qzRect& area) {
    PrintableDib dib(bitmap);
    if (!dib.Ok())
        return false;
    const qzRect part = dib.Clip(area);
    const OpaqueSpans opaque(mask);
    bool printed = true;
    OpaqueSpans::Spans band;
    int bandTop = part.y;
    const auto printBand = [&](int bandBottom) {
        for (const auto& [x, width] : band)
            printed &= dib.Print(printer, {at.x + x - area.x, at.y + bandTop - area.y},
                                 qzRect(x, bandTop, width, bandBottom - bandTop));
    };
    for (int y = part.y; y < part.y + part.height; ++y) {
        OpaqueSpans::Spans row = opaque.Row(y, part.x, part.x + part.width);
        if (row == band)
            continue;
        printBand(y);
        band = std::move(row);
        bandTop = y;
    }
    printBand(part.y + part.height);
    return printed;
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

// A page that the printer did not take leaves the DC not ok, so that the job that drives it can
// tell (these return nothing); the first such failure of a job is logged. EndDoc's result is not
// taken: some drivers report failure for documents that were printed whole.
void qzPrinterDC::NoteJobStep(int result, const char* failure) {
    if (result > 0 || !m_ok)
        return;
    m_ok = false;
    // The job's own abort procedure stopped it: the user cancelled, which is no failure.
    if (result != SP_APPABORT)
        qzLogSysError("%s", failure);
}

void qzPrinterDC::EndDoc() {
    if (m_hDC)
        ::EndDoc(m_hDC);
}

void qzPrinterDC::StartPage() {
    if (m_hDC)
        NoteJobStep(::StartPage(m_hDC), qzTranslate("The printer did not start a page."));
}

void qzPrinterDC::EndPage() {
    if (m_hDC)
        NoteJobStep(::EndPage(m_hDC), qzTranslate("The printer did not take a page."));
}

void qzPrinterDC::DoDrawBitmap(const qzBitmap& bitmap, qzCoord x, qzCoord y, bool useMask) {
    if (!bitmap.Ok())
        return;
    // A picture printed whole would cover the paper where its mask leaves the picture out.
    const qzMask* mask = useMask ? bitmap.GetMask() : nullptr;
    const qzRect whole(qzPoint(), bitmap.GetSize());
    if (TakesDibs(m_hDC)) {
        if (mask && mask->GetMaskBitmap())
            PrintOpaqueAsDib(m_hDC, qzPoint(x, y), bitmap, mask->GetMaskBitmap(), whole);
        else
            PrintAsDib(m_hDC, qzPoint(x, y), bitmap, whole);
        return;
    }
    // Read through a context of its own, even while a memory context holds the bitmap.
    const qz::LentBitmap lent(bitmap);
    const qz::UniqueDC source(::CreateCompatibleDC(nullptr));
    const qz::ScopedSelect selected(source, bitmap.GetHBITMAP());
    PrintPixels(m_hDC, qzPoint(x, y), source, mask, whole);
}

bool qzPrinterDC::DoBlit(qzCoord xdest, qzCoord ydest, qzCoord width, qzCoord height, qzDC* source,
                         qzCoord xsrc, qzCoord ysrc, int, bool useMask, qzCoord, qzCoord) {
    if (!m_hDC || !source)
        return false;

    const qzPoint at(xdest, ydest);
    const qzRect area(xsrc, ysrc, width, height);
    const qzBitmap& bitmap = source->GetSelectedBitmap();
    const qzMask* mask = useMask ? bitmap.GetMask() : nullptr;
    if (TakesDibs(m_hDC)) {
        return mask && mask->GetMaskBitmap()
                   ? PrintOpaqueAsDib(m_hDC, at, bitmap, mask->GetMaskBitmap(), area)
                   : PrintAsDib(m_hDC, at, bitmap, area);
    }
    PrintPixels(m_hDC, at, source->GetHDC(), mask, area);
    return true;
}
