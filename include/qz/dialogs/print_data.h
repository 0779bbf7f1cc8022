/// \file
/// The settings of a print job, of the print dialog and of the page-setup dialog. Sizes and
/// margins are in millimetres.
#pragma once

#include <qz/core/geometry.h>
#include <qz/core/string.h>
#include <qz/dialogs/paper_size.h>
#include <qz/graphics/printer_dc.h>

#include <memory>

class qzWindow;
struct tagPDA;
struct tagPSDA;

enum qzDuplexMode { qzDUPLEX_SIMPLEX, qzDUPLEX_HORIZONTAL, qzDUPLEX_VERTICAL };

// Print qualities. A positive one is a resolution in dots per inch.
constexpr int qzQUALITY_HIGH = -1;
constexpr int qzQUALITY_MEDIUM = -2;
constexpr int qzQUALITY_LOW = -3;
constexpr int qzQUALITY_DRAFT = -4;

constexpr int qzDEFAULT_PRINT_MODE = 2;

/// A printer and its page settings. Copies get the settings, never the native blocks.
class QZ_API qzPrintData : public qzObject {
    QZ_CLASS(qzPrintData)

public:
    qzPrintData() = default;
    qzPrintData(const qzPrintData& other) : qzObject(), m_settings(other.m_settings) {}
    /// The own native blocks stay, out of date until the next ConvertToNative().
    qzPrintData& operator=(const qzPrintData& other);
    ~qzPrintData() override;

    /// Converts to the native form, and tells whether there is a printer to describe.
    bool Ok() const;

    /// Writes the settings into the DEVMODE, which starts as the default printer's, and makes a
    /// new DEVNAMES.
    void ConvertToNative();
    void ConvertFromNative();

    /// The DEVMODE and the DEVNAMES in global memory, or null. They stay this object's.
    QZHANDLE GetDevMode() const { return m_devMode; }
    QZHANDLE GetDevNames() const { return m_devNames; }
    /// Takes over `block` and hands the former one to the caller, who must free it.
    [[nodiscard]] QZHANDLE ExchangeDevMode(QZHANDLE block);
    [[nodiscard]] QZHANDLE ExchangeDevNames(QZHANDLE block);

    int GetCopies() const { return m_settings.copies; }
    void SetCopies(int copies) { m_settings.copies = copies; }
    int GetOrientation() const { return m_settings.orientation; }
    void SetOrientation(int orientation) { m_settings.orientation = orientation; }
    bool GetCollate() const { return m_settings.collate; }
    void SetCollate(bool collate) { m_settings.collate = collate; }
    /// Empty for the default printer.
    const qzString& GetPrinterName() const { return m_settings.printerName; }
    void SetPrinterName(const qzString& name) { m_settings.printerName = name; }
    bool GetColour() const { return m_settings.colour; }
    void SetColour(bool colour) { m_settings.colour = colour; }
    qzDuplexMode GetDuplex() const { return m_settings.duplex; }
    void SetDuplex(qzDuplexMode duplex) { m_settings.duplex = duplex; }
    int GetQuality() const { return m_settings.quality; }
    void SetQuality(int quality) { m_settings.quality = quality; }
    qzPaperSize GetPaperId() const { return m_settings.paperId; }
    void SetPaperId(qzPaperSize id) { m_settings.paperId = id; }
    /// Counts only with qzPAPER_NONE, where (0, 0) leaves the paper to the driver.
    qzSize GetPaperSize() const { return m_settings.paperSize; }
    void SetPaperSize(const qzSize& size) { m_settings.paperSize = size; }
    /// The file that a qzPrinterDC made from these settings prints to; empty for the printer.
    const qzString& GetFilename() const { return m_settings.fileName; }
    void SetFilename(const qzString& name) { m_settings.fileName = name; }

    // The library only keeps these for the application.
    const qzString& GetPrinterCommand() const { return m_settings.printerCommand; }
    void SetPrinterCommand(const qzString& command) { m_settings.printerCommand = command; }
    const qzString& GetPrinterOptions() const { return m_settings.printerOptions; }
    void SetPrinterOptions(const qzString& options) { m_settings.printerOptions = options; }
    const qzString& GetPreviewCommand() const { return m_settings.previewCommand; }
    void SetPreviewCommand(const qzString& command) { m_settings.previewCommand = command; }
    const qzString& GetFontMetricPath() const { return m_settings.fontMetricPath; }
    void SetFontMetricPath(const qzString& path) { m_settings.fontMetricPath = path; }
    double GetPrinterScaleX() const { return m_settings.printerScaleX; }
    void SetPrinterScaleX(double scale) { m_settings.printerScaleX = scale; }
    double GetPrinterScaleY() const { return m_settings.printerScaleY; }
    void SetPrinterScaleY(double scale) { m_settings.printerScaleY = scale; }
    long GetPrinterTranslateX() const { return m_settings.printerTranslateX; }
    void SetPrinterTranslateX(long offset) { m_settings.printerTranslateX = offset; }
    long GetPrinterTranslateY() const { return m_settings.printerTranslateY; }
    void SetPrinterTranslateY(long offset) { m_settings.printerTranslateY = offset; }
    int GetPrintMode() const { return m_settings.printMode; }
    void SetPrintMode(int mode) { m_settings.printMode = mode; }

private:
    /// What a copy gets.
    struct Settings {
        int copies = 1;
        int orientation = qzPORTRAIT;
        bool collate = false;
        qzString printerName;
        bool colour = true;
        qzDuplexMode duplex = qzDUPLEX_SIMPLEX;
        int quality = qzQUALITY_HIGH;
        qzPaperSize paperId = qzPAPER_A4;
        qzSize paperSize{210, 297};
        qzString printerCommand = "print";
        qzString printerOptions;
        qzString previewCommand;
        qzString fileName;
        qzString fontMetricPath = "c:\\windows\\system\\";
        double printerScaleX = 1;
        double printerScaleY = 1;
        long printerTranslateX = 0;
        long printerTranslateY = 0;
        int printMode = qzDEFAULT_PRINT_MODE;
    };

    mutable QZHANDLE m_devMode = nullptr;
    mutable QZHANDLE m_devNames = nullptr;
    Settings m_settings;
};

/// What the print dialog shows and what the user chose in it.
class QZ_API qzPrintDialogData : public qzObject {
    QZ_CLASS(qzPrintDialogData)

public:
    qzPrintDialogData();
    explicit qzPrintDialogData(const qzPrintData& printData);
    qzPrintDialogData(const qzPrintDialogData& other);
    qzPrintDialogData& operator=(const qzPrintDialogData& other);
    /// Replaces the printer settings only.
    qzPrintDialogData& operator=(const qzPrintData& printData);
    ~qzPrintDialogData() override;

    /// Fills the PRINTDLG, which borrows the native blocks of the printer settings until
    /// ConvertFromNative(). Numbers are cut down to 65535, and the owner is forgotten.
    void ConvertToNative();
    void ConvertFromNative();
    /// Call this after the last ConvertToNative().
    void SetOwnerWindow(qzWindow* window);
    /// The PRINTDLG; null before the first conversion.
    tagPDA* GetNativeData() const { return m_printDlgData.get(); }

    int GetFromPage() const { return m_settings.fromPage; }
    void SetFromPage(int page) { m_settings.fromPage = page; }
    int GetToPage() const { return m_settings.toPage; }
    void SetToPage(int page) { m_settings.toPage = page; }
    int GetMinPage() const { return m_settings.minPage; }
    void SetMinPage(int page) { m_settings.minPage = page; }
    int GetMaxPage() const { return m_settings.maxPage; }
    void SetMaxPage(int page) { m_settings.maxPage = page; }
    int GetCopies() const { return m_settings.copies; }
    void SetCopies(int copies) { m_settings.copies = copies; }
    bool GetAllPages() const { return m_settings.allPages; }
    void SetAllPages(bool all) { m_settings.allPages = all; }
    bool GetCollate() const { return m_settings.collate; }
    void SetCollate(bool collate) { m_settings.collate = collate; }
    bool GetPrintToFile() const { return m_settings.printToFile; }
    void SetPrintToFile(bool toFile) { m_settings.printToFile = toFile; }
    bool GetSelection() const { return m_settings.selection; }
    void SetSelection(bool selection) { m_settings.selection = selection; }

    bool IsSelectionEnabled() const { return m_settings.enableSelection; }
    void EnableSelection(bool enable = true) { m_settings.enableSelection = enable; }
    bool ArePageNumbersEnabled() const { return m_settings.enablePageNumbers; }
    void EnablePageNumbers(bool enable = true) { m_settings.enablePageNumbers = enable; }
    bool IsHelpEnabled() const { return m_settings.enableHelp; }
    void EnableHelp(bool enable = true) { m_settings.enableHelp = enable; }
    bool IsPrintToFileEnabled() const { return m_settings.enablePrintToFile; }
    void EnablePrintToFile(bool enable = true) { m_settings.enablePrintToFile = enable; }

    /// Whether the printer set-up dialog is shown in place of the print dialog.
    bool GetSetupDialog() const { return m_settings.setupDialog; }
    void SetSetupDialog(bool setup) { m_settings.setupDialog = setup; }

    qzPrintData& GetPrintData() { return m_printData; }
    const qzPrintData& GetPrintData() const { return m_printData; }
    void SetPrintData(const qzPrintData& printData) { m_printData = printData; }

private:
    struct Settings {
        int fromPage = 0;
        int toPage = 0;
        int minPage = 0;
        int maxPage = 0;
        int copies = 1;
        bool allPages = false;
        bool collate = false;
        bool printToFile = false;
        bool selection = false;
        bool enableSelection = false;
        bool enablePageNumbers = true;
        bool enableHelp = false;
        bool enablePrintToFile = true;
        bool setupDialog = false;
    };

    qzUint32 GetNativeFlags() const;
    void SetNativeFlags(qzUint32 flags);

    std::unique_ptr<tagPDA> m_printDlgData;
    Settings m_settings;
    qzPrintData m_printData;
};

/// What the page-setup dialog shows and what the user chose in it.
class QZ_API qzPageSetupDialogData : public qzObject {
    QZ_CLASS(qzPageSetupDialogData)

public:
    qzPageSetupDialogData();
    explicit qzPageSetupDialogData(const qzPrintData& printData);
    qzPageSetupDialogData(const qzPageSetupDialogData& other);
    qzPageSetupDialogData& operator=(const qzPageSetupDialogData& other);
    /// Replaces the printer settings only, not even the paper size.
    qzPageSetupDialogData& operator=(const qzPrintData& printData);
    ~qzPageSetupDialogData() override;

    /// Fills the PAGESETUPDLG, which borrows the native blocks of the printer settings until
    /// ConvertFromNative(). The owner is forgotten.
    void ConvertToNative();
    void ConvertFromNative();
    /// Call this after the last ConvertToNative().
    void SetOwnerWindow(qzWindow* window);
    /// The PAGESETUPDLG; null before the first conversion.
    tagPSDA* GetNativeData() const { return m_pageSetupData.get(); }

    qzSize GetPaperSize() const { return m_settings.paperSize; }
    qzPaperSize GetPaperId() const { return m_printData.GetPaperId(); }
    /// The paper id follows if a known paper has exactly this size.
    void SetPaperSize(const qzSize& size);
    /// The size follows; it is (0, 0) for an unknown id.
    void SetPaperSize(qzPaperSize id);
    void CalculateIdFromPaperSize();
    void CalculatePaperSizeFromId();

    qzPoint GetMinMarginTopLeft() const { return m_settings.minMarginTopLeft; }
    void SetMinMarginTopLeft(const qzPoint& margin) { m_settings.minMarginTopLeft = margin; }
    qzPoint GetMinMarginBottomRight() const { return m_settings.minMarginBottomRight; }
    void SetMinMarginBottomRight(const qzPoint& margin) {
        m_settings.minMarginBottomRight = margin;
    }
    qzPoint GetMarginTopLeft() const { return m_settings.marginTopLeft; }
    void SetMarginTopLeft(const qzPoint& margin) { m_settings.marginTopLeft = margin; }
    qzPoint GetMarginBottomRight() const { return m_settings.marginBottomRight; }
    void SetMarginBottomRight(const qzPoint& margin) { m_settings.marginBottomRight = margin; }
    /// Whether the printer's minimum margins apply in place of the given ones.
    bool GetDefaultMinMargins() const { return m_settings.defaultMinMargins; }
    void SetDefaultMinMargins(bool use) { m_settings.defaultMinMargins = use; }
    /// Whether the dialog answers with the default printer's settings without being shown.
    bool GetDefaultInfo() const { return m_settings.getDefaultInfo; }
    void SetDefaultInfo(bool get) { m_settings.getDefaultInfo = get; }

    bool AreMarginsEnabled() const { return m_settings.enableMargins; }
    void EnableMargins(bool enable = true) { m_settings.enableMargins = enable; }
    bool IsOrientationEnabled() const { return m_settings.enableOrientation; }
    void EnableOrientation(bool enable = true) { m_settings.enableOrientation = enable; }
    bool IsPaperEnabled() const { return m_settings.enablePaper; }
    void EnablePaper(bool enable = true) { m_settings.enablePaper = enable; }
    bool IsPrinterEnabled() const { return m_settings.enablePrinter; }
    void EnablePrinter(bool enable = true) { m_settings.enablePrinter = enable; }
    bool IsHelpEnabled() const { return m_settings.enableHelp; }
    void EnableHelp(bool enable = true) { m_settings.enableHelp = enable; }

    qzPrintData& GetPrintData() { return m_printData; }
    const qzPrintData& GetPrintData() const { return m_printData; }
    void SetPrintData(const qzPrintData& printData) { m_printData = printData; }

private:
    struct Settings {
        qzSize paperSize{0, 0};
        qzPoint minMarginTopLeft;
        qzPoint minMarginBottomRight;
        qzPoint marginTopLeft;
        qzPoint marginBottomRight;
        bool defaultMinMargins = false;
        bool enableMargins = true;
        bool enableOrientation = true;
        bool enablePaper = true;
        bool enablePrinter = true;
        bool getDefaultInfo = false;
        bool enableHelp = false;
    };

    qzUint32 GetNativeFlags() const;
    void SetNativeFlags(qzUint32 flags);

    std::unique_ptr<tagPSDA> m_pageSetupData;
    Settings m_settings;
    qzPrintData m_printData;
};
