/// \file
/// Drawing on paper.
#pragma once

#include <qz/graphics/dc.h>

#include <memory>

class qzPrintData;

// The orientation of a page.
constexpr int qzPORTRAIT = 1;
constexpr int qzLANDSCAPE = 2;

/// Check Ok(), then draw between StartDoc() and EndDoc(), each page between StartPage() and
/// EndPage(). Blits copy the source as it is: they take no logical function and no mask position.
class QZ_API qzPrinterDC : public qzDC {
    QZ_CLASS(qzPrinterDC)

public:
    /// With `interactive` the user chooses the printer. Otherwise it is the named one if all three
    /// texts are given, and else the default one in that orientation. A `file` receives the output.
    qzPrinterDC(const qzString& driver, const qzString& device, const qzString& file,
                bool interactive = true, int orientation = qzPORTRAIT);
    explicit qzPrinterDC(const qzPrintData& data);
    /// Takes ownership of `dc`.
    explicit qzPrinterDC(QZHDC dc);
    ~qzPrinterDC() override;

    /// `message` names the job in the printer's queue.
    bool StartDoc(const qzString& message) override;
    void EndDoc() override;
    /// These two leave the DC not ok, logged, when the printer does not take the page (its port
    /// cannot be written, the spooler fails).
    void StartPage() override;
    void EndPage() override;

protected:
    void Init();
    void NoteJobStep(int result, const char* failure);

    /// The mask counts only on printers that cannot take device-independent bitmaps.
    void DoDrawBitmap(const qzBitmap& bitmap, qzCoord x, qzCoord y, bool useMask) override;
    bool DoBlit(qzCoord xdest, qzCoord ydest, qzCoord width, qzCoord height, qzDC* source,
                qzCoord xsrc, qzCoord ysrc, int function, bool useMask, qzCoord xsrcMask,
                qzCoord ysrcMask) override;

private:
    void Adopt(QZHDC dc);

    std::unique_ptr<qzPrintData> m_printData;
};

/// A context for the printer that `data` names, or for the default one if it names none. The
/// caller deletes it. Null if there is no such printer.
QZ_API QZHDC qzGetPrinterDC(const qzPrintData& data);
