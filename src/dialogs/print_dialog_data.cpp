// The data of the print dialog and of the page-setup dialog.
#include <qz/dialogs/print_data.h>

#include <qz/windowing/window.h>

#include "dialogs/paper_bridge.h"
#include "graphics/gdi_support.h"
#include "graphics/native_printer.h"

#include <algorithm>

namespace {

constexpr int kHundredthsPerMM = 100;

// A record is a PRINTDLG or a PAGESETUPDLG. The two blocks are never copied: they belong either to
// the record or to the printer settings.

template <typename Record>
void FreeBlocks(const std::unique_ptr<Record>& record) {
    if (!record)
        return;
    const qz::UniqueGlobal devMode(record->hDevMode);
    const qz::UniqueGlobal devNames(record->hDevNames);
}

/// Leaves the record, which is made on first use, with nothing but its size and the blocks.
template <typename Record>
Record& LendBlocks(qzPrintData& settings, std::unique_ptr<Record>& record) {
    settings.ConvertToNative();
    FreeBlocks(record);
    if (!record)
        record = std::make_unique<Record>();
    *record = {};
    record->lStructSize = sizeof(Record);
    record->hDevMode = settings.ExchangeDevMode(nullptr);
    record->hDevNames = settings.ExchangeDevNames(nullptr);
    return *record;
}

/// False if the record has none.
template <typename Record>
bool ReturnBlocks(Record& record, qzPrintData& settings) {
    const HGLOBAL devMode = record.hDevMode;
    const HGLOBAL devNames = record.hDevNames;
    record.hDevMode = record.hDevNames = nullptr;
    const qz::UniqueGlobal oldMode(devMode ? settings.ExchangeDevMode(devMode) : nullptr);
    const qz::UniqueGlobal oldNames(devNames ? settings.ExchangeDevNames(devNames) : nullptr);
    return devMode || devNames;
}

WORD ToWord(int value) {
    return static_cast<WORD>(std::clamp(value, 0, MAXWORD));
}

qzUint32 FlagIf(bool condition, qzUint32 flag) {
    return condition ? flag : 0;
}

LONG ToHundredths(int millimetres) {
    return qz::Truncate(static_cast<double>(millimetres) * kHundredthsPerMM);
}

RECT ToNativeMargins(const qzPoint& topLeft, const qzPoint& bottomRight) {
    return {ToHundredths(topLeft.x), ToHundredths(topLeft.y), ToHundredths(bottomRight.x),
            ToHundredths(bottomRight.y)};
}

qzPoint ToMillimetres(LONG x, LONG y) {
    return qzPoint(x / kHundredthsPerMM, y / kHundredthsPerMM);
}

} // namespace

QZ_DYNAMIC_CLASS(qzPrintDialogData, qzObject)

qzPrintDialogData::qzPrintDialogData() = default;

qzPrintDialogData::qzPrintDialogData(const qzPrintData& printData) : m_printData(printData) {}

qzPrintDialogData::qzPrintDialogData(const qzPrintDialogData& other)
    : qzObject(), m_settings(other.m_settings), m_printData(other.m_printData) {}

qzPrintDialogData& qzPrintDialogData::operator=(const qzPrintDialogData& other) {
    m_settings = other.m_settings;
    return *this = other.m_printData;
}

qzPrintDialogData& qzPrintDialogData::operator=(const qzPrintData& printData) {
    m_printData = printData;
    return *this;
}

qzPrintDialogData::~qzPrintDialogData() {
    FreeBlocks(m_printDlgData);
}

qzUint32 qzPrintDialogData::GetNativeFlags() const {
    const Settings& s = m_settings;
    return PD_RETURNDC | FlagIf(s.selection, PD_SELECTION) | FlagIf(s.collate, PD_COLLATE) |
           FlagIf(s.printToFile, PD_PRINTTOFILE) |
           FlagIf(!s.enablePrintToFile, PD_DISABLEPRINTTOFILE) |
           FlagIf(!s.enableSelection, PD_NOSELECTION) |
           FlagIf(!s.enablePageNumbers, PD_NOPAGENUMS) |
           FlagIf(s.enablePageNumbers && !s.allPages && !s.selection, PD_PAGENUMS) |
           FlagIf(s.enableHelp, PD_SHOWHELP) | FlagIf(s.setupDialog, PD_PRINTSETUP);
}

void qzPrintDialogData::SetNativeFlags(qzUint32 flags) {
    m_settings.allPages = !(flags & (PD_PAGENUMS | PD_SELECTION));
    m_settings.selection = flags & PD_SELECTION;
    m_settings.collate = flags & PD_COLLATE;
    m_settings.printToFile = flags & PD_PRINTTOFILE;
    m_settings.enablePrintToFile = !(flags & PD_DISABLEPRINTTOFILE);
    m_settings.enableSelection = !(flags & PD_NOSELECTION);
    m_settings.enablePageNumbers = !(flags & PD_NOPAGENUMS);
    m_settings.enableHelp = flags & PD_SHOWHELP;
    m_settings.setupDialog = flags & PD_PRINTSETUP;
}

void qzPrintDialogData::ConvertToNative() {
    PRINTDLGA& record = LendBlocks(m_printData, m_printDlgData);
    record.nFromPage = ToWord(m_settings.fromPage);
    record.nToPage = ToWord(m_settings.toPage);
    record.nMinPage = ToWord(m_settings.minPage);
    record.nMaxPage = ToWord(m_settings.maxPage);
    record.nCopies = ToWord(m_settings.copies);
    record.Flags = GetNativeFlags();
}

void qzPrintDialogData::ConvertFromNative() {
    if (!m_printDlgData)
        return;
    PRINTDLGA& record = *m_printDlgData;
    ReturnBlocks(record, m_printData);
    m_printData.ConvertFromNative();
    m_settings.fromPage = record.nFromPage;
    m_settings.toPage = record.nToPage;
    m_settings.minPage = record.nMinPage;
    m_settings.maxPage = record.nMaxPage;
    m_settings.copies = record.nCopies;
    SetNativeFlags(record.Flags);
}

void qzPrintDialogData::SetOwnerWindow(qzWindow* window) {
    if (!m_printDlgData)
        ConvertToNative();
    if (window)
        m_printDlgData->hwndOwner = window->GetHandle();
}

QZ_DYNAMIC_CLASS(qzPageSetupDialogData, qzObject)

qzPageSetupDialogData::qzPageSetupDialogData() {
    CalculatePaperSizeFromId();
}

qzPageSetupDialogData::qzPageSetupDialogData(const qzPrintData& printData)
    : m_printData(printData) {
    CalculatePaperSizeFromId();
}

qzPageSetupDialogData::qzPageSetupDialogData(const qzPageSetupDialogData& other)
    : qzObject(), m_settings(other.m_settings), m_printData(other.m_printData) {}

qzPageSetupDialogData& qzPageSetupDialogData::operator=(const qzPageSetupDialogData& other) {
    m_settings = other.m_settings;
    return *this = other.m_printData;
}

qzPageSetupDialogData& qzPageSetupDialogData::operator=(const qzPrintData& printData) {
    m_printData = printData;
    return *this;
}

qzPageSetupDialogData::~qzPageSetupDialogData() {
    FreeBlocks(m_pageSetupData);
}

qzUint32 qzPageSetupDialogData::GetNativeFlags() const {
    const Settings& s = m_settings;
    return PSD_INHUNDREDTHSOFMILLIMETERS | PSD_MARGINS |
           FlagIf(!s.defaultMinMargins, PSD_MINMARGINS) |
           FlagIf(!s.enableMargins, PSD_DISABLEMARGINS) |
           FlagIf(!s.enableOrientation, PSD_DISABLEORIENTATION) |
           FlagIf(!s.enablePaper, PSD_DISABLEPAPER) | FlagIf(!s.enablePrinter, PSD_DISABLEPRINTER) |
           FlagIf(s.getDefaultInfo, PSD_RETURNDEFAULT) | FlagIf(s.enableHelp, PSD_SHOWHELP);
}

void qzPageSetupDialogData::SetNativeFlags(qzUint32 flags) {
    m_settings.defaultMinMargins = !(flags & PSD_MINMARGINS);
    m_settings.enableMargins = !(flags & PSD_DISABLEMARGINS);
    m_settings.enableOrientation = !(flags & PSD_DISABLEORIENTATION);
    m_settings.enablePaper = !(flags & PSD_DISABLEPAPER);
    m_settings.enablePrinter = !(flags & PSD_DISABLEPRINTER);
    m_settings.getDefaultInfo = flags & PSD_RETURNDEFAULT;
    m_settings.enableHelp = flags & PSD_SHOWHELP;
}

void qzPageSetupDialogData::ConvertToNative() {
    PAGESETUPDLGA& record = LendBlocks(m_printData, m_pageSetupData);
    const Settings& s = m_settings;
    record.Flags = GetNativeFlags();
    record.ptPaperSize = {ToHundredths(s.paperSize.width), ToHundredths(s.paperSize.height)};
    record.rtMinMargin = ToNativeMargins(s.minMarginTopLeft, s.minMarginBottomRight);
    record.rtMargin = ToNativeMargins(s.marginTopLeft, s.marginBottomRight);
}

void qzPageSetupDialogData::ConvertFromNative() {
    if (!m_pageSetupData)
        return;
    PAGESETUPDLGA& record = *m_pageSetupData;
    if (ReturnBlocks(record, m_printData))
        m_printData.ConvertFromNative();
    SetNativeFlags(record.Flags);

    Settings& s = m_settings;
    const qzPoint paper = ToMillimetres(record.ptPaperSize.x, record.ptPaperSize.y);
    s.paperSize = qzSize(paper.x, paper.y);
    s.minMarginTopLeft = ToMillimetres(record.rtMinMargin.left, record.rtMinMargin.top);
    s.minMarginBottomRight = ToMillimetres(record.rtMinMargin.right, record.rtMinMargin.bottom);
    s.marginTopLeft = ToMillimetres(record.rtMargin.left, record.rtMargin.top);
    s.marginBottomRight = ToMillimetres(record.rtMargin.right, record.rtMargin.bottom);
}

void qzPageSetupDialogData::SetOwnerWindow(qzWindow* window) {
    if (!m_pageSetupData)
        ConvertToNative();
    if (window)
        m_pageSetupData->hwndOwner = window->GetHandle();
}

void qzPageSetupDialogData::SetPaperSize(const qzSize& size) {
    m_settings.paperSize = size;
    CalculateIdFromPaperSize();
}

void qzPageSetupDialogData::SetPaperSize(qzPaperSize id) {
    m_printData.SetPaperId(id);
    CalculatePaperSizeFromId();
}

void qzPageSetupDialogData::CalculateIdFromPaperSize() {
    const auto paper = qz::FindPaper(m_settings.paperSize);
    if (paper && paper->id != qzPAPER_NONE)
        m_printData.SetPaperId(paper->id);
}

void qzPageSetupDialogData::CalculatePaperSizeFromId() {
    if (const auto paper = qz::FindPaper(GetPaperId()))
        m_settings.paperSize = paper->millimetres;
    else
        m_settings.paperSize = qz::HasPaperDatabase() ? qzSize(0, 0) : m_printData.GetPaperSize();
}
