/*
 * Runs whole print jobs through qzWindowsPrinter and qzPrintDialog and compares the callbacks that
 * a printout receives, the result of the job and the text that reached the printer. A
 * RecordingPrintout notes its callbacks in one string such as "prepare begin < 1 2 > end", where
 * the angle brackets enclose one copy and the numbers are its pages. The answers of users and of
 * Windows come from objects that act while they are in scope, so a test creates them before it
 * starts the job. The last error and the abort window are static members of qzPrinterBase, which
 * is why results are read right after the job they belong to.
 */
#include <qz/printing/print_dialog.h>
#include <qz/printing/printer.h>
#include <qz/windowing/window_utils.h>

#include "fixtures.h"
#include "support/log_capture.h"
#include "support/printer.h"

#include <dlgs.h>

namespace qz::test {
namespace {

using NoPrinter = FrameTest;

// FrameTest alone sets up no TestPrinter. The empty call string shows that the job is given up
// before the printout is even asked to prepare.
TEST_F(NoPrinter, PrintingFails) {
    RecordingPrintout printout;
    EXPECT_FALSE(qzWindowsPrinter().Print(frame, &printout, false));
    EXPECT_EQ(qzPrinterBase::GetLastError(), qzPRINT_FAILED);
    EXPECT_EQ(printout.calls, "");
}

// Keeps a TestPrinter for the length of each test. Tests call Print() rather than the printer
// itself where they can, so that the state after the job is checked for successes, failures and
// cancels alike.
class Printer : public FrameTest {
protected:
    /// Checks that the job leaves nothing behind, however it ends.
    qzPrintResult Print(RecordingPrintout& printout, int copies = 1, bool prompt = false) {
        // Fresh data for each job, so that the copies or the range chosen in one job cannot carry
        // over into the next.
        qzPrintDialogData data;
        data.SetCopies(copies);
        const bool printed = qzWindowsPrinter(&data).Print(frame, &printout, prompt);
        // The returned bool and the static error have to agree: true goes with qzPRINT_OK alone,
        // so a cancelled job returns false just as a failed one does.
        EXPECT_EQ(printed, qzPrinterBase::GetLastError() == qzPRINT_OK);
        EXPECT_FALSE(printout.GetTargetDC());
        EXPECT_FALSE(qzPrinterBase::sm_abortWindow);
        EXPECT_TRUE(frame->GetChildren().IsEmpty());
        EXPECT_FALSE(qzIsBusy());
        return qzPrinterBase::GetLastError();
    }

    TestPrinter printer;
};

// PageInfo lists the smallest and the largest page, then the first and the last to print, so {1,
// 5, 2, 4} prints pages 2 to 4 of five. Both copies lie between one begin and one end, so they
// form a single document. ReadPages() lists each sheet once here, so its size does not count the
// copies.
TEST_F(Printer, PrintsThePagesOfEachCopy) {
    RecordingPrintout printout({1, 5, 2, 4});
    EXPECT_EQ(Print(printout, 2), qzPRINT_OK);
    EXPECT_EQ(printout.calls, "prepare begin < 2 3 4 > < 2 3 4 > end");
    EXPECT_EQ(printer.ReadPages(), Strings({"Sheet 2", "Sheet 3", "Sheet 4"}));

    qzSize resolution, pixels, millimetres;
    printout.GetPrinterResolution(&resolution.width, &resolution.height);
    printout.GetPageSizeInPixels(&pixels.width, &pixels.height);
    printout.GetPageSizeInMillimetres(&millimetres.width, &millimetres.height);
    EXPECT_EQ(resolution, qzSize(TestPrinter::kResolution, TestPrinter::kResolution));
    EXPECT_NEAR(pixels.width, 2480, 2);
    EXPECT_NEAR(millimetres.height, 297, 1);
}

// A wanted range is cut to the pages on offer. {3, 5, 1, 9} raises 1 to 3 and lowers 9 to 5, and
// {1, 5, 0, 0} raises both ends to 1. With a minimum of 0 nothing is cut: {0, 2, 2, 4} prints up
// to 4, past its maximum of 2. {0, 5, 0, 0} gives a copy without pages that still succeeds. In the
// last row lastPage ends the copy at 2 although the range goes on to 5.
TEST_F(Printer, SettlesThePageRange) {
    const struct {
        PageInfo info;
        int lastPage;
        const char* pages;
    } cases[] = {{{3, 5, 1, 9}, 9, "3 4 5 "},
                 {{1, 5, 0, 0}, 9, "1 "},
                 {{0, 2, 2, 4}, 9, "2 3 4 "},
                 {{0, 5, 0, 0}, 9, ""},
                 {{1, 5, 1, 5}, 2, "1 2 "}};
    for (const auto& row : cases) {
        RecordingPrintout printout(row.info);
        printout.lastPage = row.lastPage;
        EXPECT_EQ(Print(printout), qzPRINT_OK);
        EXPECT_EQ(printout.calls, "prepare begin < " + std::string(row.pages) + "> end");
    }

    // A maximum of 0 fails the job, whereas {0, 5, 0, 0} above succeeds with an empty copy. A null
    // printout is refused as well.
    RecordingPrintout empty({0, 0, 0, 0});
    EXPECT_EQ(Print(empty), qzPRINT_FAILED);
    EXPECT_FALSE(qzWindowsPrinter().Print(frame, nullptr, false));
}

TEST_F(Printer, PrintsThePagesCountedWhenPrepared) {
    // A range of 0 to 0 is "all pages" in the print dialog, which only a prompt shows. A maximum
    // of 0 is a count not made yet.
    const struct {
        // What the printout reports before it is prepared, and so what the dialog has to show.
        // Once prepared it reports 1 to 4 instead.
        PageInfo offered;
        bool prompt;
        // The range that the script enters in the dialog, where a from of 0 stands for "all
        // pages". Rows without a prompt leave both at 0.
        int from, to;
        const char* pages;
    } cases[] = {
        {{1, 3, 1, 3}, false, 0, 0, "1 2 3 4 "}, {{1, 32000, 1, 1}, false, 0, 0, "1 2 3 4 "},
        {{1, 3, 1, 3}, true, 0, 0, "1 2 3 4 "},  {{1, 3, 1, 3}, true, 2, 3, "2 3 "},
        {{1, 32000, 1, 1}, true, 3, 9, "3 4 "},  {{1, 0, 1, 0}, false, 0, 0, "1 2 3 4 "},
        {{0, 0, 0, 0}, true, 0, 0, "1 2 3 4 "}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.pages);
        const ScriptedPrintDialog dialog([&row](PRINTDLGA& record) {
            // Pages that nobody has counted cannot be chosen from.
            EXPECT_EQ(row.offered.max == 0, (record.Flags & PD_NOPAGENUMS) != 0);
            // Both branches set the flag explicitly, since the record may arrive with PD_PAGENUMS
            // on or off. With 3 to 9 entered and four pages counted later, the job prints "3 4 ".
            record.Flags = row.from == 0 ? record.Flags & ~PD_PAGENUMS : record.Flags | PD_PAGENUMS;
            record.nFromPage = static_cast<WORD>(row.from);
            record.nToPage = static_cast<WORD>(row.to);
        });
        RecordingPrintout printout(row.offered);
        printout.paginated = PageInfo{1, 4, 1, 4};
        // Lies beyond the four counted pages, so that the range has to stop the job at page 4 and
        // not the printout's own last page.
        printout.lastPage = 9;
        EXPECT_EQ(Print(printout, 1, row.prompt), qzPRINT_OK);
        EXPECT_EQ(printout.calls, "prepare begin < " + std::string(row.pages) + "> end");
    }

    RecordingPrintout four({1, 3, 1, 3});
    four.paginated = PageInfo{1, 4, 1, 4};
    four.lastPage = 4;
    EXPECT_EQ(Print(four), qzPRINT_OK);
    EXPECT_EQ(printer.ReadPages(), Strings({"Sheet 1", "Sheet 2", "Sheet 3", "Sheet 4"}));

    // Pages that turn out to be none after preparation fail the job before a document is begun, so
    // no "end" follows either.
    RecordingPrintout none;
    none.paginated = PageInfo{0, 0, 0, 0};
    EXPECT_EQ(Print(none), qzPRINT_FAILED);
    EXPECT_EQ(none.calls, "prepare");

    // A range left to the data is the caller's, not one settled from the answer taken back.
    qzPrintDialogData data;
    // The caller's 2 to 9 meets an offer of 1 to 3 first and of 1 to 4 after preparation. Had the
    // 9 been cut to 3 by the first offer, page 4 would be lost from the expected "2 3 4".
    data.SetFromPage(2);
    data.SetToPage(9);
    RecordingPrintout open({1, 3, 1, 3});
    open.paginated = PageInfo{1, 4, 0, 0};
    open.lastPage = 9;
    EXPECT_TRUE(qzWindowsPrinter(&data).Print(frame, &open, false));
    EXPECT_EQ(open.calls, "prepare begin < 2 3 4 > end");
}

/// Tells its pages only by HasPage(), if at all.
class CountingPrintout : public qzPrintout {
public:
    explicit CountingPrintout(int pages) : m_pages(pages) {}
    bool HasPage(int page) override {
        // With a count of 0 the base class answers, as for a printout that does not override
        // HasPage() at all.
        return m_pages == 0 ? qzPrintout::HasPage(page) : page <= m_pages;
    }
    bool OnPrintPage(int page) override {
        GetTargetDC()->DrawText(qzString::Format("Sheet %d", page), 100, 100);
        return true;
    }

private:
    int m_pages;
};

// The default page information does not know how many pages there are.
TEST_F(Printer, OffersThePagesThatAPrintoutHasWhenItDoesNotSay) {
    // Without an answer of its own a printout is taken to have one page, and with HasPage() true
    // up to 3 it is offered as 1 to 3. The first pair spells out its type because the bare braces
    // of the second cannot supply one.
    for (const auto& [pages, offered] : {std::pair(0, 1), {3, 3}}) {
        SCOPED_TRACE(pages);
        // The lambda takes a copy under the same name, since a structured binding cannot be
        // captured directly before C++20.
        const ScriptedPrintDialog dialog([offered = offered](PRINTDLGA& record) {
            EXPECT_EQ(record.nMinPage, 1);
            EXPECT_EQ(record.nMaxPage, offered);
            record.Flags |= PD_PAGENUMS;
            record.nFromPage = 1;
            record.nToPage = record.nMaxPage;
        });
        for (const bool prompt : {true, false}) {
            CountingPrintout printout(pages);
            EXPECT_TRUE(qzWindowsPrinter().Print(frame, &printout, prompt));
            EXPECT_EQ(printer.ReadPages().size(), static_cast<size_t>(offered)) << prompt;
        }
    }
}

/// Says it has every page. Its second page ends the job.
class EndlessPrintout : public qzPrintout {
public:
    bool HasPage(int) override { return true; }
    bool OnPrintPage(int page) override {
        GetTargetDC()->DrawText(qzString::Format("Sheet %d", page), 100, 100);
        return page == 1;
    }
};

// Such a printout does not know how many pages it has either, and the default answer holds.
TEST_F(Printer, PrintsTheFirstPageOfAPrintoutThatHasEveryPage) {
    EndlessPrintout printout;
    // The true result shows that page 2 was never tried, because OnPrintPage() would have refused
    // it and spoiled the job. Counting pages until HasPage() says no would not come to an end
    // here.
    EXPECT_TRUE(qzWindowsPrinter().Print(frame, &printout, false));
    EXPECT_EQ(printer.ReadPages(), Strings({"Sheet 1"}));
}

TEST_F(Printer, StopsAtACancelAndEndsEveryDocument) {
    // Each row gives the calls made up to the cancel and those that may still follow. A copy that
    // was opened is closed and the document is ended, but no further page or copy starts: a cancel
    // during page 1 leaves just " > end". The last row cancels after the final copy, and the job
    // still counts as cancelled.
    const std::pair<std::string, std::string> cancelAfterThen[] = {
        {"prepare begin", " end"},
        {"prepare begin <", " > end"},
        {"prepare begin < 1", " > end"},
        {"prepare begin < 1 2", " > end"},
        {"prepare begin < 1 2 >", " end"},
        {"prepare begin < 1 2 > < 1 2", " > end"},
        {"prepare begin < 1 2 > < 1 2 >", " end"}};
    for (const auto& row : cancelAfterThen) {
        RecordingPrintout printout({1, 2, 1, 2});
        printout.onCall = [&] {
            if (printout.calls == row.first)
                SendCommand(qzPrinterBase::sm_abortWindow, qzEVT_COMMAND_BUTTON_CLICKED,
                            qzID_CANCEL);
            // The callback itself succeeds, so that only the cancel can be what stops the job.
            return true;
        };
        EXPECT_EQ(Print(printout, 2), qzPRINT_CANCELLED);
        EXPECT_EQ(printout.calls, row.first + row.second);
    }
}

// Takes the place of both StartPage and EndPage, which have the same signature. It sets an error
// code as a failing Windows function would.
int WINAPI RefuseJobStep(HDC) {
    ::SetLastError(ERROR_DISK_FULL);
    return SP_ERROR;
}

// Windows takes a page at its end; a port that cannot be written, a full disk or a failed spooler
// refuses it there.
TEST_F(Printer, APageThatThePrinterRefusedFailsTheJob) {
    const struct {
        const char* step;
        const char* calls;
        const char* message;
    } cases[] = {
        {"StartPage", "prepare begin < > end", "The printer did not start a page."},
        {"EndPage", "prepare begin < 1 > end", "The printer did not take a page."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const LogCapture log;
        const ImportHook refused(kLibrary, c.step, RefuseJobStep);
        // If the hook did not take hold, the real function would run and the checks below would
        // fail for a misleading reason.
        ASSERT_TRUE(refused.IsInstalled());
        RecordingPrintout printout({1, 3, 1, 3});
        EXPECT_EQ(Print(printout, 2), qzPRINT_FAILED);
        // A refused StartPage leaves no page number in the calls, since the printout is not asked
        // to draw, while a refused EndPage comes after page 1 was drawn. Two copies were asked
        // for, yet only one is opened: a page refused by the printer ends the whole job.
        EXPECT_EQ(printout.calls, c.calls);
        ASSERT_EQ(log.Records().size(), 1u) << log.Text();
        EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    }
    // The hooks went out of scope with the loop, so this job shows that a failure does not spoil
    // the one after it.
    RecordingPrintout printout({1, 3, 1, 3});
    EXPECT_EQ(Print(printout), qzPRINT_OK);
}

// Filled in by the hook below when a job registers its procedure. It has to live outside the tests
// because a plain Windows callback has no room for a context pointer.
ABORTPROC abortProcedure = nullptr;

int WINAPI KeepAbortProcedure(HDC, ABORTPROC procedure) {
    abortProcedure = procedure;
    return 1;
}

TEST_F(Printer, KeepsTheAbortDialogAliveWhileSpooling) {
    // Wine's spooler does not call the procedure during a page.
    const ImportHook spooler(kLibrary, "SetAbortProc", KeepAbortProcedure);
    RecordingPrintout printout;
    // At page 1 the test plays the spooler and calls the procedure itself. The cancel is only
    // posted, so it takes the second call, which handles waiting messages, to turn the answer from
    // true to false. The dialog is still read after that, so it may be hidden by then but not yet
    // deleted.
    printout.onCall = [&] {
        if (printout.calls == "prepare begin < 1") {
            qzWindow* dialog = qzPrinterBase::sm_abortWindow;
            EXPECT_TRUE(qzFindWindowByLabel("Please wait while printing\nReport", dialog));
            EXPECT_TRUE(abortProcedure(nullptr, 0));
            PostButtonPress(dialog->GetHWND(), qzID_CANCEL);
            EXPECT_FALSE(abortProcedure(nullptr, 0));
            EXPECT_FALSE(dialog->IsShown());
        }
        return true;
    };
    EXPECT_EQ(Print(printout), qzPRINT_CANCELLED);
    EXPECT_EQ(printout.calls, "prepare begin < 1 > end");
}

TEST_F(Printer, TheAbortProcedureOutlastsAQuitMessageAndItsDialog) {
    const ImportHook spooler(kLibrary, "SetAbortProc", KeepAbortProcedure);
    RecordingPrintout printout;
    // A quit message met by the procedure is no cancel and must not be swallowed: it has to be
    // found in the queue again with its code 7. Removing it there also keeps it from the message
    // loops that run later. Deleting the dialog must clear sm_abortWindow, and the procedure then
    // goes on without one, so pages 2 and 3 still follow.
    printout.onCall = [&] {
        if (printout.calls == "prepare begin < 1") {
            ::PostQuitMessage(7);
            EXPECT_TRUE(abortProcedure(nullptr, 0));
            MSG message = {};
            EXPECT_TRUE(::PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
            EXPECT_EQ(message.wParam, 7u);

            delete qzPrinterBase::sm_abortWindow;
            EXPECT_FALSE(qzPrinterBase::sm_abortWindow);
            EXPECT_TRUE(abortProcedure(nullptr, 0));
        }
        return true;
    };
    EXPECT_EQ(Print(printout), qzPRINT_OK);
    EXPECT_EQ(printout.calls, "prepare begin < 1 2 3 > end");
}

TEST_F(NoPrinter, TheAbortDialogNeedsNoPrintout) {
    // No job takes charge of this window, so the test owns it. Without a printout the label ends
    // at the line break, where a title would follow.
    const std::unique_ptr<qzWindow> dialog(qzWindowsPrinter().CreateAbortWindow(frame, nullptr));
    EXPECT_TRUE(qzFindWindowByLabel("Please wait while printing\n", dialog.get()));
}

TEST_F(Printer, ADialogShownAgainFreesItsFirstContext) {
    std::vector<HDC> contexts;
    qzPrintDialog dialog(frame);
    const auto showAndCancel = [&dialog] {
        const DialogAnswer cancel(IDCANCEL);
        EXPECT_EQ(dialog.ShowModal(), qzID_CANCEL);
        EXPECT_FALSE(dialog.GetPrintDC()) << "the context of an earlier choice";
    };
    {
        // Notes the context that Windows made for each showing. The second showing has to free the
        // first context, whose handle then has the object type 0, while the second one stays alive
        // until the cancel further down.
        const ScriptedPrintDialog ok([&](PRINTDLGA& dialog) { contexts.push_back(dialog.hDC); });
        ASSERT_EQ(dialog.ShowModal(), qzID_OK);
        ASSERT_EQ(dialog.ShowModal(), qzID_OK);
        EXPECT_EQ(::GetObjectType(contexts[0]), 0u);
        EXPECT_EQ(::GetObjectType(contexts[1]), DWORD{OBJ_DC});
    }
    showAndCancel();
    EXPECT_EQ(::GetObjectType(contexts[1]), 0u);

    {
        const ScriptedPrintDialog ok;
        ASSERT_EQ(dialog.ShowModal(), qzID_OK);
    }
    // The context now belongs to the caller, who deletes it. Showing the dialog again must neither
    // free it a second time nor hand it out.
    delete dialog.GetPrintDC();
    showAndCancel();
}

TEST_F(Printer, APageThatFailsEndsOnlyItsCopy) {
    RecordingPrintout printout;
    // The whole string is compared, so only page 1 of the first copy fails; in the second copy the
    // string reads "prepare begin < 1 > < 1" by then. The job runs on to its end but is still
    // reported as cancelled.
    printout.onCall = [&] { return printout.calls != "prepare begin < 1"; };
    EXPECT_EQ(Print(printout, 2), qzPRINT_CANCELLED);
    EXPECT_EQ(printout.calls, "prepare begin < 1 > < 1 2 3 > end");
}

TEST_F(Printer, ADocumentThatCannotStartEndsTheJob) {
    const LogCapture log;
    RecordingPrintout printout;
    // Preparing and beginning go on regardless, so the refusal at "<" is what counts. A copy that
    // did not start is not closed, hence no ">" before "end".
    printout.onCall = [] { return false; };
    EXPECT_EQ(Print(printout, 2), qzPRINT_FAILED);
    EXPECT_EQ(printout.calls, "prepare begin < end");
    EXPECT_EQ(log.Text(), "Could not start printing.");
}

TEST_F(Printer, FollowsTheChoicesInThePrintDialog) {
    {
        const DialogAnswer allPages([](HWND dialog) {
            ::CheckRadioButton(dialog, rad1, rad3, rad1);
            PostButtonPress(dialog, IDOK);
        });
        // The printout wants only page 1 of its three, but choosing all pages in the dialog goes
        // before that.
        RecordingPrintout printout({1, 3, 1, 1});
        EXPECT_EQ(Print(printout, 1, true), qzPRINT_OK);
        EXPECT_EQ(printer.ReadPages(), Strings({"Sheet 1", "Sheet 2", "Sheet 3"}));
    }
    {
        const DialogAnswer cancel(IDCANCEL);
        RecordingPrintout printout;
        EXPECT_EQ(Print(printout, 1, true), qzPRINT_CANCELLED);
        // Cancelling the dialog ends the job before the printout is prepared.
        EXPECT_EQ(printout.calls, "");
    }
    const ScriptedPrintDialog twoOfTheSecond([this](PRINTDLGA& dialog) {
        EXPECT_EQ(dialog.hwndOwner, frame->GetHWND());
        // Sets both ends of the range and the copies to 2, which replaces the single copy that
        // Print() put into the data.
        dialog.nFromPage = dialog.nToPage = dialog.nCopies = 2;
    });
    RecordingPrintout printout;
    EXPECT_EQ(Print(printout, 1, true), qzPRINT_OK);
    EXPECT_EQ(printout.calls, "prepare begin < 2 > < 2 > end");
}

TEST_F(Printer, KeepsThePrintoutsRangeWhenThereAreNoPageNumbers) {
    const ScriptedPrintDialog ok;
    // The dialog is accepted unchanged, so the printout's own 1 to 2 must survive and not widen to
    // its 0 to 5.
    RecordingPrintout printout({0, 5, 1, 2});
    EXPECT_EQ(Print(printout, 1, true), qzPRINT_OK);
    EXPECT_EQ(printout.calls, "prepare begin < 1 2 > end");
}

TEST_F(Printer, ShowsThePrintDialogAgainAfterTheSetUpDialog) {
    std::vector<bool> wasSetup;
    HDC dc = nullptr;
    const ScriptedPrintDialog ok([&](PRINTDLGA& dialog) {
        // Tells the two showings apart. The set-up flag must be gone again when the same printer
        // object shows its print dialog, or the second entry would be true.
        wasSetup.push_back(dialog.Flags & PD_PRINTSETUP);
        dialog.nCopies = 3;
        dc = dialog.hDC;
    });
    qzWindowsPrinter windowsPrinter;
    EXPECT_TRUE(windowsPrinter.Setup(frame));
    EXPECT_EQ(windowsPrinter.GetDialogData().GetCopies(), 3);
    // Setup() keeps the copies but not the context, which has to be freed when it returns.
    // PrintDialog() below hands its context to the caller instead.
    EXPECT_EQ(::GetObjectType(dc), 0u);

    const std::unique_ptr<qzDC> taken(windowsPrinter.PrintDialog(frame));
    EXPECT_EQ(::GetObjectType(taken->GetHDC()), DWORD{OBJ_DC});
    EXPECT_EQ(wasSetup, std::vector<bool>({true, false}));
}

TEST_F(Printer, PageSetupReturnsTheUsersMargins) {
    for (const int button : {IDCANCEL, IDOK}) {
        qzPageSetupDialog setup(frame);
        const DialogAnswer answer([button](HWND dialog) {
            ::SetDlgItemTextA(dialog, edt4, "17");
            PostButtonPress(dialog, button);
        });
        EXPECT_EQ(setup.ShowModal(), button == IDOK ? qzID_OK : qzID_CANCEL);
        // The value typed into the field comes back as the left margin after OK only. After a
        // cancel the margin keeps its initial 0.
        EXPECT_EQ(setup.GetPageSetupData().GetMarginTopLeft().x, button == IDOK ? 17 : 0);
    }
}

} // namespace
} // namespace qz::test
