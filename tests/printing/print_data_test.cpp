#include <qz/dialogs/print_data.h>
#include <qz/printing/paper.h>

#include "core/handles.h"
#include "core/scoped_value.h"
#include "fixtures.h"
#include "support/printer.h"

#include <set>

namespace qz::test {
namespace {

TEST(PaperDatabase, FindsTheFirstExactMatch) {
    qzPrintPaperDatabase papers;
    papers.CreateDatabase();
    ASSERT_EQ(papers.GetCount(), 41u);
    for (int id = 1; id <= 41; ++id)
        EXPECT_EQ(static_cast<qzPrintPaperType*>(papers.Item(id - 1)->GetData())->GetId(), id);

    EXPECT_EQ(papers.GetSize(qzSize(2159, 2794)), qzPAPER_LETTER);
    EXPECT_EQ(papers.GetSize(qzSize(2160, 2794)), qzPAPER_NONE);
    EXPECT_EQ(papers.GetSize(qzPAPER_NONE), qzSize(0, 0));
    EXPECT_EQ(papers.ConvertNameToId("A4 sheet, 210 x 297 mm"), qzPAPER_A4);
    EXPECT_EQ(papers.ConvertNameToId("a4 sheet, 210 x 297 mm"), qzPAPER_NONE);
    EXPECT_EQ(papers.ConvertIdToName(qzPAPER_LEDGER), "Ledger, 17 x 11 in");
    EXPECT_EQ(papers.ConvertIdToName(qzPaperSize(42)), "");
    EXPECT_EQ(papers.FindPaperTypeByPlatformId(DMPAPER_A4)->GetSizeDeviceUnits(), qzSize(595, 841));
    EXPECT_EQ(papers.FindPaperType(qzPAPER_A5)->GetSizeDeviceUnits(), qzSize(419, 595));
    EXPECT_EQ(papers.FindPaperType(qzPAPER_LETTER)->GetSizeDeviceUnits(), qzSize(612, 792));

    EXPECT_FALSE(papers.FindPaperTypeByPlatformId(0));
    papers.AddPaperType(qzPaperSize(42), "Card", 850, 550);
    EXPECT_EQ(papers.FindPaperTypeByPlatformId(0), papers.FindPaperType(qzString("Card")));
    papers.ClearDatabase();
    EXPECT_FALSE(papers.FindPaperType(qzPAPER_A4));
}

TEST(PrintData, IsNotOkWithoutAPrinter) {
    qzPrintData data;
    EXPECT_FALSE(data.Ok());
    EXPECT_FALSE(data.GetDevNames());
    data.SetPrinterName("Elsewhere");
    EXPECT_FALSE(data.Ok());
    EXPECT_TRUE(data.GetDevNames());
}

class NativePrintData : public testing::Test {
protected:
    TestPrinter printer;
    qzPrintData data;
};

TEST_F(NativePrintData, RoundTripsThroughADevMode) {
    const qzString longName = "A printer whose name is too long for a DEVMODE";
    data.SetPrinterName(longName);
    data.SetCopies(4);
    data.SetOrientation(qzLANDSCAPE);
    data.SetCollate(true);
    data.SetColour(false);
    data.SetDuplex(qzDUPLEX_HORIZONTAL);
    data.SetQuality(qzQUALITY_DRAFT);
    data.SetPaperId(qzPAPER_A5);
    ASSERT_TRUE(data.Ok());
    {
        const GlobalLocked<DEVMODEA> mode(data.GetDevMode());
        EXPECT_EQ(mode->dmFields, DWORD{DM_ORIENTATION | DM_COLLATE | DM_COPIES | DM_COLOR |
                                        DM_PAPERSIZE | DM_DUPLEX | DM_PRINTQUALITY});
        EXPECT_EQ(longName.Left(31), reinterpret_cast<const char*>(mode->dmDeviceName));
        EXPECT_EQ(mode->dmOrientation, DMORIENT_LANDSCAPE);
        EXPECT_EQ(mode->dmColor, DMCOLOR_MONOCHROME);
        EXPECT_EQ(mode->dmDuplex, DMDUP_HORIZONTAL);
        EXPECT_EQ(mode->dmPrintQuality, DMRES_DRAFT);
        EXPECT_EQ(mode->dmPaperSize, DMPAPER_A5);
    }
    EXPECT_FALSE(qzPrintData(data).GetDevMode());

    data = qzPrintData();
    data.ConvertFromNative();
    EXPECT_EQ(data.GetPrinterName(), longName);
    EXPECT_EQ(data.GetCopies(), 4);
    EXPECT_EQ(data.GetOrientation(), qzLANDSCAPE);
    EXPECT_TRUE(data.GetCollate());
    EXPECT_FALSE(data.GetColour());
    EXPECT_EQ(data.GetDuplex(), qzDUPLEX_HORIZONTAL);
    EXPECT_EQ(data.GetQuality(), qzQUALITY_DRAFT);
    EXPECT_EQ(data.GetPaperId(), qzPAPER_A5);
    EXPECT_EQ(data.GetPaperSize(), qzSize(148, 210));
}

TEST_F(NativePrintData, KeepsPapersThatTheDatabaseDoesNotKnow) {
    data.SetPaperId(qzPAPER_NONE);
    data.SetPaperSize(qzSize(100, 150));
    data.ConvertToNative();
    const GlobalLocked<DEVMODEA> mode(data.GetDevMode());
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(mode->dmPaperLength, 1500);
    data = qzPrintData();
    data.ConvertFromNative();
    EXPECT_EQ(data.GetPaperSize(), qzSize(100, 150));

    mode->dmFields = DM_PAPERSIZE;
    mode->dmPaperSize = DMPAPER_A6;
    data.ConvertFromNative();
    EXPECT_EQ(data.GetPaperId(), qzPAPER_NONE);
    EXPECT_EQ(data.GetPaperSize(), qzSize(0, 0));
    data.ConvertToNative();
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_A6);
    EXPECT_EQ(mode->dmFields & (DM_PAPERSIZE | DM_PAPERWIDTH), DWORD{DM_PAPERSIZE});
}

/// Follows the global blocks that the library gets and frees.
class BlockLedger {
public:
    static inline std::set<HGLOBAL> held;
    static inline int total = 0;

private:
    static HGLOBAL Note(HGLOBAL block) {
        if (block && held.insert(block).second)
            ++total;
        return block;
    }
    static HGLOBAL WINAPI Allocate(UINT flags, SIZE_T size) {
        return Note(::GlobalAlloc(flags, size));
    }
    static HGLOBAL WINAPI Free(HGLOBAL block) {
        EXPECT_EQ(held.erase(block), 1u) << "freed twice";
        return ::GlobalFree(block);
    }
    static BOOL WINAPI GetDefault(PRINTDLGA* dialog) {
        dialog->Flags |= PD_RETURNDEFAULT;
        const BOOL ok = ::PrintDlgA(dialog);
        Note(dialog->hDevMode);
        Note(dialog->hDevNames);
        return ok;
    }

    ImportHook m_allocate{kLibrary, "GlobalAlloc", Allocate};
    ImportHook m_free{kLibrary, "GlobalFree", Free};
    ImportHook m_dialog{kLibrary, "PrintDlgA", GetDefault};
};

template <typename DialogData>
void MoveBlocksAround(const qzPrintData& settings) {
    DialogData data(settings);
    data.ConvertToNative();
    data.ConvertToNative();
    EXPECT_TRUE(data.GetNativeData()->hDevMode && data.GetNativeData()->hDevNames);
    EXPECT_FALSE(data.GetPrintData().GetDevMode() || data.GetPrintData().GetDevNames());

    EXPECT_TRUE(data.GetPrintData().Ok());
    data.ConvertFromNative();
    EXPECT_FALSE(data.GetNativeData()->hDevMode || data.GetNativeData()->hDevNames);
    EXPECT_TRUE(data.GetPrintData().GetDevMode() && data.GetPrintData().GetDevNames());

    DialogData copy(data);
    EXPECT_FALSE(copy.GetNativeData());
    copy.SetOwnerWindow(nullptr);
    data = copy;
}

TEST_F(NativePrintData, FreesEachBlockOnce) {
    const BlockLedger ledger;
    data.SetPrinterName(TestPrinter::kName);
    MoveBlocksAround<qzPrintDialogData>(data);
    MoveBlocksAround<qzPageSetupDialogData>(data);
    EXPECT_TRUE(qzPrinterDC(qzPrintData()).Ok());

    HDC chosen = nullptr;
    {
        const qzPrinterDC interactive("", "", "", true);
        chosen = interactive.GetHDC();
        EXPECT_EQ(::GetObjectType(chosen), DWORD{OBJ_DC});
    }
    EXPECT_EQ(::GetObjectType(chosen), 0u);
    EXPECT_GT(ledger.total, 10);
    EXPECT_TRUE(ledger.held.empty());
}

TEST(PrintDialogData, ConvertsFlagsAndNumbers) {
    qzPrintDialogData data;
    data.SetMaxPage(65536);
    data.SetCopies(70000);
    data.ConvertToNative();
    PRINTDLGA& record = *data.GetNativeData();
    EXPECT_EQ(record.Flags, DWORD{PD_RETURNDC | PD_NOSELECTION | PD_PAGENUMS});
    EXPECT_EQ(record.nMaxPage, 65535);
    EXPECT_EQ(record.nCopies, 65535);

    record.Flags &= ~PD_PAGENUMS;
    data.ConvertFromNative();
    EXPECT_TRUE(data.GetAllPages());

    for (const DWORD flag : {PD_ALLPAGES, PD_SELECTION, PD_COLLATE, PD_PRINTTOFILE, PD_NOSELECTION,
                             PD_DISABLEPRINTTOFILE, PD_NOPAGENUMS, PD_SHOWHELP, PD_PRINTSETUP}) {
        record.Flags = flag;
        data.ConvertFromNative();
        data.ConvertToNative();
        EXPECT_EQ(record.Flags, flag | PD_RETURNDC);
    }
}

TEST(PageSetupData, ConvertsFlagsAndMargins) {
    qzPageSetupDialogData data;
    data.SetMarginTopLeft(qzPoint(10, 20));
    data.SetMinMarginBottomRight(qzPoint(3, 4));
    data.ConvertToNative();
    PAGESETUPDLGA& record = *data.GetNativeData();
    constexpr DWORD kAlways = PSD_MARGINS | PSD_INHUNDREDTHSOFMILLIMETERS;
    EXPECT_EQ(record.Flags, kAlways | PSD_MINMARGINS);
    EXPECT_EQ(record.ptPaperSize.y, 29700);
    EXPECT_EQ(record.rtMargin.top, 2000);
    EXPECT_EQ(record.rtMinMargin.right, 300);

    record.rtMargin = {1099, 1, 250, 399};
    data.ConvertFromNative();
    EXPECT_EQ(data.GetMarginTopLeft(), qzPoint(10, 0));
    EXPECT_EQ(data.GetMarginBottomRight(), qzPoint(2, 3));

    for (const DWORD flag :
         {PSD_MINMARGINS, PSD_DISABLEMARGINS, PSD_DISABLEORIENTATION, PSD_DISABLEPAPER,
          PSD_DISABLEPRINTER, PSD_RETURNDEFAULT, PSD_SHOWHELP}) {
        record.Flags = flag;
        data.ConvertFromNative();
        EXPECT_EQ(data.GetDefaultMinMargins(), flag != PSD_MINMARGINS);
        data.ConvertToNative();
        EXPECT_EQ(record.Flags, flag | kAlways);
    }
}

TEST(PageSetupData, KeepsSizeAndIdTogether) {
    qzPageSetupDialogData data;
    data.SetPaperSize(qzSize(297, 420));
    EXPECT_EQ(data.GetPaperId(), qzPAPER_A3);
    data.SetPaperSize(qzSize(1, 2));
    EXPECT_EQ(data.GetPaperId(), qzPAPER_A3);
    data.SetPaperSize(qzPaperSize(99));
    EXPECT_EQ(data.GetPaperSize(), qzSize(0, 0));

    const ScopedValue<qzPrintPaperDatabase*> beforeStart(qzThePrintPaperDatabase, nullptr);
    qzPageSetupDialogData early;
    EXPECT_EQ(early.GetPaperSize(), qzSize(210, 297));
    early.SetPaperSize(qzSize(297, 420));
    EXPECT_EQ(early.GetPaperId(), qzPAPER_A4);
}

} // namespace
} // namespace qz::test
