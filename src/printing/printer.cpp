#include <qz/printing/printer.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/printing/print_dialog.h>
#include <qz/windowing/window_utils.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"
#include "printing/page_info.h"
#include "windowing/window_watch.h"

#include <algorithm>

namespace {

/// Keeps the abort window alive while the spooler works. False makes that abandon the job.
BOOL CALLBACK PrintAbortProcedure(HDC, int) {
    if (!qzPrinterBase::sm_abortWindow)
        return TRUE;

    MSG message;
    while (!qzPrinterBase::sm_abortIt && ::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) { // left for the main loop
            ::PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        const qzWindow* window = qzPrinterBase::sm_abortWindow;
        if (!window || !::IsDialogMessageA(window->GetHWND(), &message)) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
    return !qzPrinterBase::sm_abortIt;
}

bool Fail() {
    qzPrinterBase::sm_lastError = qzPRINT_FAILED;
    return false;
}

/// Whether the user has cancelled the job, which then is its result.
bool NoticeCancel() {
    if (qzPrinterBase::sm_abortIt)
        qzPrinterBase::sm_lastError = qzPRINT_CANCELLED;
    return qzPrinterBase::sm_abortIt;
}

/// False for a printer without a resolution.
bool DescribePage(const qzDC& dc, qzPrintout& printout) {
    const qzSize screen = qz::GetCaps(qz::ScreenDC(), LOGPIXELSX, LOGPIXELSY);
    const qzSize printer = qz::GetCaps(dc.GetHDC(), LOGPIXELSX, LOGPIXELSY);
    if (printer.width == 0 || printer.height == 0)
        return false;

    const qzSize pixels = dc.GetSize();
    const qzSize millimetres = dc.GetSizeMM();
    printout.SetScreenResolution(screen.width, screen.height);
    printout.SetPrinterResolution(printer.width, printer.height);
    printout.SetPageSizeInPixels(pixels.width, pixels.height);
    printout.SetPageSizeInMillimetres(millimetres.width, millimetres.height);
    return true;
}

} // namespace

QZ_DYNAMIC_CLASS(qzWindowsPrinter, qzPrinterBase)

bool qzWindowsPrinter::Setup(qzWindow* parent) {
    qzPrintDialog dialog(parent, &m_dialogData);
    dialog.GetDialogData().SetSetupDialog(true);
    if (dialog.ShowModal() != qzID_OK)
        return false;

    // Otherwise Print() would show the set-up dialog in place of the print dialog.
    dialog.GetDialogData().SetSetupDialog(m_dialogData.GetSetupDialog());
    m_dialogData = dialog.GetDialogData();
    return true;
}

qzDC* qzWindowsPrinter::PrintDialog(qzWindow* parent) {
    qzPrintDialog dialog(parent, &m_dialogData);
    if (dialog.ShowModal() != qzID_OK) {
        sm_lastError = qzPRINT_CANCELLED;
        return nullptr;
    }
    qzDC* dc = dialog.GetPrintDC();
    m_dialogData = dialog.GetDialogData();
    sm_lastError = dc ? qzPRINT_OK : qzPRINT_FAILED;
    return dc;
}

bool qzWindowsPrinter::Print(qzWindow* parent, qzPrintout* printout, bool prompt) {
    sm_abortIt = false;
    sm_abortWindow = nullptr;
    if (!printout)
        return Fail();

    printout->SetIsPreview(false);
    const PageInfo offered = AskPageInfo(*printout);
    // A printout that counts its pages when it is prepared may not know them yet. The dialog then
    // offers no range, and the answer once it has been prepared decides whether there are pages.
    const PageInfo callers{0, 0, m_dialogData.GetFromPage(), m_dialogData.GetToPage()};
    if (offered.maxPage != 0)
        SettlePageRange(offered);
    else
        m_dialogData.EnablePageNumbers(false);

    const std::unique_ptr<qzDC> dc(ObtainDC(parent, prompt));
    if (!dc)
        return false;
    if (!dc->Ok() || !DescribePage(*dc, *printout))
        return Fail();

    RangeChoice choice = RangeChoice::Printout;
    if (prompt && m_dialogData.ArePageNumbersEnabled())
        choice = m_dialogData.GetAllPages() ? RangeChoice::AllPages : RangeChoice::User;

    printout->SetTargetDC(dc.get());
    const qzBusyCursor busy;
    printout->OnPreparePrinting();
    if (Repaginate(*printout, offered, choice, callers))
        RunJob(parent, *printout, *dc);
    else
        Fail();
    printout->SetTargetDC(nullptr);
    return sm_lastError == qzPRINT_OK;
}

qzWindowsPrinter::PageInfo qzWindowsPrinter::AskPageInfo(qzPrintout& printout) {
    PageInfo pages;
    qz::AskPageInfo(printout, &pages.minPage, &pages.maxPage, &pages.from, &pages.to);
    return pages;
}

bool qzWindowsPrinter::SettlePageRange(PageInfo pages) {
    if (pages.maxPage == 0)
        return false;

    if (pages.from == 0)
        pages.from = m_dialogData.GetFromPage();
    if (pages.to == 0)
        pages.to = m_dialogData.GetToPage();
    if (pages.minPage != 0) {
        // Not std::clamp: the printout's minimum may lie above its maximum.
        pages.from =
            pages.from < pages.minPage ? pages.minPage : std::min(pages.from, pages.maxPage);
        pages.to = pages.to > pages.maxPage ? pages.maxPage : std::max(pages.to, pages.minPage);
    }
    m_dialogData.SetMinPage(pages.minPage);
    m_dialogData.SetMaxPage(pages.maxPage);
    m_dialogData.SetFromPage(pages.from);
    m_dialogData.SetToPage(pages.to);
    m_dialogData.EnablePageNumbers(pages.minPage != 0);
    return true;
}

bool qzWindowsPrinter::Repaginate(qzPrintout& printout, const PageInfo& offered, RangeChoice choice,
                                  const PageInfo& callers) {
    PageInfo pages = AskPageInfo(printout);
    if (offered.maxPage != 0 && pages.minPage == offered.minPage &&
        pages.maxPage == offered.maxPage && pages.from == offered.from && pages.to == offered.to)
        return true;

    // What the user chose in the dialog still holds, within the pages that there now are.
    if (choice == RangeChoice::User) {
        pages.from = m_dialogData.GetFromPage();
        pages.to = m_dialogData.GetToPage();
    } else if (choice == RangeChoice::AllPages && pages.minPage != 0) {
        pages.from = pages.minPage;
        pages.to = pages.maxPage;
    } else if (choice == RangeChoice::Printout) {
        // Where the printout leaves the range to the data, it means the caller's, not the one
        // settled from the answer that it has now taken back.
        m_dialogData.SetFromPage(callers.from);
        m_dialogData.SetToPage(callers.to);
    }
    return SettlePageRange(pages);
}

qzDC* qzWindowsPrinter::ObtainDC(qzWindow* parent, bool prompt) {
    if (!prompt)
        return new qzPrinterDC(m_dialogData.GetPrintData());

    // The dialog would cut these down to 16 bits.
    const int minPage = m_dialogData.GetMinPage();
    const int maxPage = m_dialogData.GetMaxPage();
    qzDC* dc = PrintDialog(parent);

    // Without page numbers the dialog always answers "all", and the printout's range holds.
    if (dc && m_dialogData.GetAllPages() && m_dialogData.ArePageNumbersEnabled()) {
        m_dialogData.SetFromPage(minPage);
        m_dialogData.SetToPage(maxPage);
    }
    return dc;
}

void qzWindowsPrinter::RunJob(qzWindow* parent, qzPrintout& printout, qzDC& dc) {
    const qz::WindowWatch abortWindow(CreateAbortWindow(parent, &printout));
    qzYield();
    ::SetAbortProc(dc.GetHDC(), PrintAbortProcedure);
    if (!abortWindow) {
        Fail();
        return;
    }
    sm_abortWindow = abortWindow.Get();
    abortWindow->Show();
    qzSafeYield();

    printout.OnBeginPrinting();
    sm_lastError = qzPRINT_OK;
    PrintCopies(printout, dc);
    printout.OnEndPrinting();

    sm_abortWindow = nullptr;
    if (abortWindow)
        abortWindow->Hide();
    delete abortWindow.Get();
}

void qzWindowsPrinter::PrintCopies(qzPrintout& printout, qzDC& dc) {
    for (int copy = 0; !NoticeCancel() && copy < m_dialogData.GetCopies(); ++copy) {
        if (!printout.OnBeginDocument(m_dialogData.GetFromPage(), m_dialogData.GetToPage())) {
            qzLogError("%s", qzTranslate("Could not start printing."));
            Fail();
            return;
        }
        if (!sm_abortIt)
            PrintPages(printout, dc);
        printout.OnEndDocument();
        // The printer DC logged what it did not take.
        if (!dc.Ok() && !NoticeCancel()) {
            Fail();
            return;
        }
    }
}

void qzWindowsPrinter::PrintPages(qzPrintout& printout, qzDC& dc) {
    for (qzInt64 next = m_dialogData.GetFromPage(); next <= m_dialogData.GetToPage(); ++next) {
        const int page = static_cast<int>(next);
        if (!printout.HasPage(page) || sm_abortIt)
            return;

        dc.StartPage();
        const bool goOn = dc.Ok() && printout.OnPrintPage(page);
        dc.EndPage();
        if (!dc.Ok())
            return;
        if (!goOn) {
            sm_lastError = qzPRINT_CANCELLED;
            return;
        }
    }
}
