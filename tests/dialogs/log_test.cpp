/*
 * Checks the log targets that show records to the user: message box, list dialog, status bar, log
 * window and text control. Most tests log a few records, prepare answers by dialog title and then
 * call Flush, which blocks until the dialogs have been answered. The fixture installs a fresh GUI
 * target, a fixed time stamp and a known program name, and puts the earlier ones back. The first
 * tests run separate programs instead, since start, fatal end and exit can't be observed from
 * inside this one.
 */
#include <qz/controls/list_ctrl.h>
#include <qz/controls/status_bar.h>
#include <qz/controls/text_ctrl.h>
#include <qz/core/app_base.h>
#include <qz/dialogs/log_gui.h>
#include <qz/dialogs/log_window.h>
#include <qz/graphics/display.h>

#include <utility>

#include "core/scoped_value.h"
#include "dialog_support.h"
#include "support/child_program.h"
#include "support/files.h"
#include "support/import_hook.h"

namespace {

using namespace qz::test;

class GuiLog : public FrameTest {
protected:
    // Dialog titles are built from this name with a capital first letter, hence "Editor Error" and
    // the like in the tests.
    GuiLog() { qzTheApp->SetAppName("editor"); }
    ~GuiLog() override {
        // SetActiveTarget returns the target it replaces, and the caller has to delete it. That
        // need not be gui, because some tests have deleted gui and installed another target by
        // now.
        delete qzLog::SetActiveTarget(m_previous);
        qzTheApp->SetAppName(m_appName);
    }

    // The text is captured by value because the handler runs later, when the argument may be gone.
    // The button press is posted, not sent, so the box closes after the handler has returned.
    static std::function<void(HWND)> ExpectBox(const std::string& text) {
        return [text](HWND box) {
            EXPECT_EQ(LabelsOf(box), Texts{text});
            PostButtonPress(box, IDOK);
        };
    }

    /// Runs `save`, which opens the file dialog, and answers the question about an existing file.
    void SaveLog(const std::function<void()>& save, int appendAnswer = 0) {
        // The name is entered without an extension, yet the tests read saved.txt: the extension is
        // added on the way.
        const TitledAnswer file("Save log file",
                                [&](HWND dialog) { EnterFileName(dialog, folder.Path("saved")); });
        // Stays empty for appendAnswer 0, which means that the file does not exist yet and no
        // question is due. Both answers must be in place before save runs, since it returns only
        // after the dialogs have closed.
        std::optional<TitledAnswer> question;
        if (appendAnswer)
            question.emplace("Question", appendAnswer);
        save();
    }

    const TempFolder folder;
    // Owned by the log once it is installed, so no smart pointer holds it here.
    qzLogGui* const gui = new qzLogGui;

private:
    // Members are initialised before the constructor body runs, so this still reads the name from
    // before "editor" is set.
    const qzString m_appName = qzTheApp->GetAppName();
    // A fixed stamp makes whole lines comparable: each stamped line starts with "noon: ".
    const qz::ScopedValue<const char*> m_stamp{qzLog::ms_timestamp, "noon"};
    qzLog* const m_previous = qzLog::SetActiveTarget(gui);
};

TEST(DefaultLogTarget, ShowsWhyAProgramDidNotStart) {
    // The probe logs a warning and then an error before its OnInit returns false. One title means
    // that both records share one dialog, named after the graver of the two.
    EXPECT_EQ(RunProgram("log_probe.exe").output, "Probe Error\n");
}

TEST(DefaultLogTarget, ShowsAFatalRecordAtOnceAndEndsTheProgram) {
    const std::string output = RunProgram("log_probe.exe", "fatal").output;
    EXPECT_EQ(output.find("Fatal error\n"), 0u) << output;
    // The probe prints this line right after the fatal call, so finding it would mean that the
    // call had returned.
    EXPECT_EQ(output.find("went on"), std::string::npos);
}

// The program's log window ends with its main frame, when the frame closes or goes during OnInit,
// and a log window that is the program's main window keeps it running beyond a passing dialog.
TEST(LogWindow, DoesNotKeepTheProgramRunningAfterItsMainFrame) {
    const std::pair<const char*, const char*> cases[] = {{"closed", "ended\n"},
                                                         {"in-init", "ended\n"},
                                                         {"log-main", "alive\nended\n"},
                                                         {"two", "ended\n"},
                                                         {"log-first", "ended\n"}};
    for (const auto& [way, output] : cases) {
        // A program kept alive by its log window gives up after ten seconds, prints "still
        // running" and exits with 3, which fails both checks.
        const ProgramResult result = RunProgram("log_window_probe.exe", way);
        EXPECT_EQ(result.output, output) << way;
        EXPECT_EQ(result.exitCode, 0) << way;
    }
}

TEST_F(GuiLog, OneMessageIsABoxAndWhatIsLoggedMeanwhileFollows) {
    qzLogInfo("not verbose");
    qzLogGeneric(qzLOG_DEBUG, "never");
    EXPECT_FALSE(gui->HasPendingMessages());
    // An error with empty text must open nothing: no answer is prepared for this Flush.
    qzLogError("%s", "");
    gui->Flush();

    qzLogWarning("first");
    const TitledAnswer first("Editor Warning", [](HWND box) {
        // Logged while the first box is open. Settle gives a premature second box the chance to
        // appear, and the first must still show its own text alone.
        qzLogMessage("second");
        Settle();
        ExpectBox("first")(box);
    });
    const TitledAnswer second("Editor Information", ExpectBox("second"));
    // Flush is not called for these two messages: the log shows them by itself while WaitUntil
    // runs the message loop.
    EXPECT_TRUE(WaitUntil([&] { return !gui->HasPendingMessages(); }));
}

TEST_F(GuiLog, SeveralMessagesAreListedInADialog) {
    qzLogWarning("careful");
    qzLogError("broken\n\nbadly\n");
    qzLogMessage("last\nwords");

    const TitledAnswer answer("Editor Error", [](HWND native) {
        const qzWindow* dialog = qzFindWinFromHandle(native);
        const qzSize collapsed = dialog->GetSize();
        // Collapsed, the dialog shows only the last message, one label for each of its lines. The
        // title follows the gravest record, here the error in the middle.
        EXPECT_EQ(LabelsOf(native), (Texts{"last", "words"}));
        PressButton(native, qzID_MORE);
        EXPECT_EQ(TextOf(::GetDlgItem(native, qzID_MORE)), "<< &Details");

        auto* list = FindChild<qzListCtrl>(dialog);
        Texts rows;
        for (int row = 0; row < list->GetItemCount(); ++row) {
            qzListItem item;
            item.SetId(row);
            item.SetMask(qzLIST_FIELD_TEXT | qzLIST_FIELD_IMAGE);
            list->GetItem(item);
            // Joins the icon index and the text, so "1careful" is a warning, 0 stands for an error
            // and 2 for a plain message. "broken\n\nbadly\n" becomes three rows: the blank line in
            // the middle is kept, while the final line end adds none.
            rows.push_back(std::to_string(item.GetImage()) + item.GetText().c_str());
        }
        EXPECT_EQ(rows, (Texts{"1careful", "0broken", "0", "0badly", "2last", "2words"}));
        EXPECT_GE(list->GetCountPerPage(), 6);
        // The list is for reading only, so a click on a row must not select it.
        Click(list, {30, 5});
        EXPECT_EQ(list->GetSelectedItemCount(), 0);

        // The second press folds the list away again. The maximum height then equals the collapsed
        // height, so the dialog can't be stretched while there is no list to fill the space.
        PressButton(native, qzID_MORE);
        EXPECT_EQ(dialog->GetSize(), collapsed);
        EXPECT_EQ(dialog->GetMaxHeight(), collapsed.height);
        EXPECT_FALSE(::IsWindowVisible(list->GetHWND()));
        ::PostMessageA(native, WM_CLOSE, 0, 0);
    });
    gui->Flush();
    EXPECT_FALSE(gui->HasPendingMessages());
}

// On the display as it is, and on one as low as a laptop's at a large user scale.
TEST_F(GuiLog, AMessageLargerThanTheDisplayLeavesTheButtonsAndTheListOnIt) {
    // The work area is a setting of the whole desktop, not of this program, so it is kept here and
    // put back after the loops.
    RECT saved;
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &saved, 0);
    RECT low = saved;
    low.bottom = low.top + 400;
    // Two kinds of oversized message are tried: 200 short lines, too tall for the display, and one
    // line of 3000 letters, too wide for it.
    qzString tall;
    for (int line = 0; line < 200; ++line)
        tall << "line " << line << "\n";
    for (const RECT& workArea : {saved, low}) {
        ::SystemParametersInfoA(SPI_SETWORKAREA, 0, const_cast<RECT*>(&workArea), 0);
        const bool isLow = workArea.bottom == low.bottom;
        // Alone, a message that would make a message box larger than the display gets the dialog.
        for (const bool alone : {false, true})
            for (const qzString& last : {tall, qzString('w', 3000)}) {
                SCOPED_TRACE(alone);
                if (!alone)
                    qzLogError("first");
                qzLogError("%s", last.c_str());
                const TitledAnswer answer("Editor Error", [&](HWND native) {
                    const qzRect display = qzGetClientDisplayRect();
                    const auto isOnDisplay = [&display](HWND window) {
                        RECT rect;
                        ::GetWindowRect(window, &rect);
                        // The right and bottom edges of a RECT lie just outside the window, so the
                        // last pixel is one less: a window from 0 to 800 ends at column 799.
                        return display.Inside(rect.left, rect.top) &&
                               display.Inside(rect.right - 1, rect.bottom - 1);
                    };
                    const Texts labels = LabelsOf(native);
                    // The wide message stays a single label. The tall one is cut and ends in
                    // "...": 21 labels, that is 20 lines and the dots, on the normal display, and
                    // fewer on the low one.
                    EXPECT_TRUE(labels.size() == 1 ||
                                (labels.back() == "..." &&
                                 (isLow ? labels.size() < 21 : labels.size() == 21)))
                        << labels.size();
                    // The details are opened before measuring because the dialog is largest then.
                    PressButton(native, qzID_MORE);
                    const auto* list = FindChild<qzListCtrl>(qzFindWinFromHandle(native));
                    EXPECT_TRUE(isOnDisplay(native));
                    EXPECT_TRUE(isOnDisplay(::GetDlgItem(native, qzID_CANCEL)));
                    EXPECT_TRUE(isOnDisplay(list->GetHWND()));
                    EXPECT_GE(list->GetCountPerPage(), 2);
                    PostButtonPress(native, qzID_CANCEL);
                });
                gui->Flush();
            }
    }
    ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &saved, 0);
}

// Pages, files and other programs end lines with CR LF: the list and the saved file keep none of
// the CR, and a message box shows the lines as lines.
TEST_F(GuiLog, LinesEndedWithCarriageReturnsListAndSaveClean) {
    qzLogMessage("one\r\ntwo\r\n");
    // A lone CR also ends a line, so this message gives two rows and the list has four in all.
    qzLogMessage("three\rfour");
    const TitledAnswer answer("Editor Information", [&](HWND dialog) {
        PressButton(dialog, qzID_MORE);
        auto* list = FindChild<qzListCtrl>(qzFindWinFromHandle(dialog));
        Texts rows;
        for (int row = 0; row < list->GetItemCount(); ++row)
            rows.push_back(list->GetItemText(row).c_str());
        EXPECT_EQ(rows, (Texts{"one", "two", "three", "four"}));
        SaveLog([dialog] { PressButton(dialog, qzID_SAVE); });
        // Each line ends in exactly one CR LF. A CR kept from the message would show up here as a
        // second one.
        EXPECT_EQ(folder.Read("saved.txt"),
                  "noon: one\r\nnoon: two\r\nnoon: three\r\nnoon: four\r\n");
        PostButtonPress(dialog, qzID_CANCEL);
    });
    gui->Flush();

    qzLogMessage("five\r\nsix");
    // A message box holds its whole text in one label, so the two lines are expected as one string
    // with a plain line feed.
    const TitledAnswer box("Editor Information", ExpectBox("five\nsix"));
    gui->Flush();
}

TEST_F(GuiLog, TheDialogSavesAndAFailureIsShownAfterwards) {
    qzLogMessage("one");
    qzLogMessage("two");
    const TitledAnswer answer("Editor Information", [&](HWND dialog) {
        const std::string saved = "noon: one\r\nnoon: two\r\n";
        const auto save = [dialog] { PressButton(dialog, qzID_SAVE); };
        PressButton(dialog, qzID_MORE);
        // Traced by answer: 0 creates the file with one copy, Yes appends a second, Cancel leaves
        // both, and No overwrites them with one.
        const std::pair<int, std::string> steps[] = {
            {0, saved}, {IDYES, saved + saved}, {IDCANCEL, saved + saved}, {IDNO, saved}};
        for (const auto& [appendAnswer, contents] : steps) {
            SaveLog(save, appendAnswer);
            EXPECT_EQ(folder.Read("saved.txt"), contents);
        }
        EXPECT_FALSE(gui->HasPendingMessages());

        // Writing fails while this object lives. The error is logged with the dialog still open,
        // so it waits for the next Flush.
        const FullDisk full(3);
        SaveLog(save, IDYES);
        PostButtonPress(dialog, qzID_CANCEL);
    });
    gui->Flush();

    const TitledAnswer failure("Editor Error", [](HWND dialog) {
        EXPECT_EQ(LabelsOf(dialog), Texts{"Can't save log contents to file."});
        ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    });
    gui->Flush();
}

TEST_F(GuiLog, StatusGoesToTheNamedFrameOrElseTheTopOne) {
    auto* other = new qzFrame(nullptr, qzID_ANY, "Other");
    // Neither frame has a status bar yet, so this text is dropped. It must not turn into a pending
    // message, which the last check confirms.
    qzLogStatus(other, "no bar");
    frame->CreateStatusBar();
    other->CreateStatusBar();
    qzLogStatus(other, "for %s", "other");
    qzLogStatus("for top");
    EXPECT_EQ(other->GetStatusBar()->GetStatusText(), "for other");
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "for top");
    EXPECT_FALSE(gui->HasPendingMessages());
}

TEST_F(GuiLog, TheLogWindowShowsSavesAndClearsItsLines) {
    auto* window = new qzLogWindow(frame, "Log", true, false);
    qzFrame* logFrame = window->GetFrame();
    qzTextCtrl* text = FindChild<qzTextCtrl>(logFrame);
    qzLogError("bad");
    // Moves the caret to the start, where a user may have clicked. The next record must still go
    // to the end of the text.
    text->SetInsertionPoint(0);
    qzLogStatus("busy");
    qzLogStatus("%s", "");
    qzLogGeneric(qzLOG_TRACE, "never");
    EXPECT_FALSE(gui->HasPendingMessages());

    // Closing only hides the log frame, so its text is complete when it is shown again.
    logFrame->Close();
    Settle();
    EXPECT_FALSE(logFrame->IsShown());
    window->Show();
    EXPECT_EQ(text->GetValue(), "noon: Error: bad\nnoon: Status: busy\n");

    // Passing was off until now, which is why gui had nothing pending. With it on, the notice
    // about saving must still reach the status bar of the log frame itself.
    window->SetPassing(true);
    SaveLog([&] { logFrame->ProcessCommand(qzID_SAVE); });
    EXPECT_EQ(folder.Read("saved.txt").find("noon: Error: bad\r\nnoon: Status: busy\r\n"), 0u);
    EXPECT_TRUE(logFrame->GetStatusBar()->GetStatusText().StartsWith("Log saved to the file"));
    logFrame->ProcessCommand(qzID_CLEAR);
    EXPECT_EQ(text->GetValue(), "");
}

TEST_F(GuiLog, TheLogWindowKeepsEachRecordOnOneLineAndSavesItSo) {
    auto* window = new qzLogWindow(frame, "Log", true, false);
    qzFrame* logFrame = window->GetFrame();
    // Narrow enough that a line of 300 letters would wrap if the control allowed it.
    logFrame->SetClientSize(200, 150);
    qzTextCtrl* text = FindChild<qzTextCtrl>(logFrame);
    const std::string wide(300, 'w');
    for (const char* record : {"first", wide.c_str(), "last"})
        qzLogMessage("%s", record);
    Settle();

    // Windows itself counts the lines: three records and the empty one after the last line end.
    const auto control = static_cast<HWND>(text->GetHWND());
    EXPECT_TRUE(::GetWindowLongPtrA(control, GWL_STYLE) & WS_HSCROLL);
    EXPECT_EQ(::SendMessageA(control, EM_GETLINECOUNT, 0, 0), 4);

    SaveLog([&] { logFrame->ProcessCommand(qzID_SAVE); });
    EXPECT_EQ(folder.Read("saved.txt"), "noon: first\r\nnoon: " + wide + "\r\nnoon: last\r\n");
}

TEST_F(GuiLog, TheLogWindowOutlivesItsFrame) {
    auto* parent = new qzFrame(nullptr, qzID_ANY, "Short-lived");
    auto* window = new qzLogWindow(parent, "Log");
    delete parent;
    // The frame went with its parent, but the log window is still the active target. Show has to
    // cope with having no frame, and later records go on to gui.
    window->Show();
    EXPECT_EQ(window->GetFrame(), nullptr);
    qzLogMessage("passed on");
    EXPECT_TRUE(gui->HasPendingMessages());
    // Discards the message, which would otherwise open a box that nobody answers.
    gui->Clear();
}

TEST_F(GuiLog, ATextControlGetsStampedLines) {
    auto* text = new qzTextCtrl(frame, qzID_ANY, "", {}, {200, 100}, qzTEXT_MULTILINE);
    // Deletes gui, so this test must not use it from here on. The fixture later deletes the new
    // target in its place.
    delete qzLog::SetActiveTarget(new qzLogTextCtrl(text));
    qzLogWarning("careful");
    qzLogMessage("fine");
    EXPECT_EQ(text->GetValue(), "noon: Warning: careful\nnoon: fine\n");
}

// A program may log on its way out, after the window that held the control has gone.
TEST_F(GuiLog, ATextControlTargetOutlivesItsControl) {
    auto* gone = new qzTextCtrl(frame, qzID_ANY, "", {}, {200, 100}, qzTEXT_MULTILINE);
    auto* kept = new qzTextCtrl(frame, qzID_ANY, "", {}, {200, 100}, qzTEXT_MULTILINE);
    delete qzLog::SetActiveTarget(new qzLogTextCtrl(gone));
    // Built while both controls exist and installed only later, so it shows that the loss of one
    // control leaves the target of the other working.
    auto* other = new qzLogTextCtrl(kept);
    delete gone;
    // The active target has lost its control, so this record is dropped and does not turn up in
    // the other control either.
    qzLogMessage("after the control");
    delete qzLog::SetActiveTarget(other);
    qzLogMessage("still written");
    EXPECT_EQ(kept->GetValue(), "noon: still written\n");
}

} // namespace
