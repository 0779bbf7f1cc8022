/*
 * Drives a progress dialog through real windows and messages and checks its results, gauge,
 * labels, painting and the frames it disables. The fixture adds two frames to the inherited one,
 * with locked disabled from the start, and its destructor checks that a test leaves just frame and
 * other enabled. Where Update blocks at the maximum, a When set up beforehand waits for the modal
 * state and then ends it. WorkerEnd plays the background task, whose action runs only once its
 * queued event is processed.
 */
#include <qz/controls/button.h>
#include <qz/controls/static_text.h>
#include <qz/dialogs/progress_dialog.h>
#include <qz/system/timer.h>

#include "core/handles.h"
#include "dialog_support.h"
#include "support/import_hook.h"
#include "support/surface.h"
#include "support/window_pixels.h"

#include <commctrl.h>

#include <functional>
#include <utility>

namespace {

using namespace qz::test;

class ProgressDialog : public FrameTest {
protected:
    ProgressDialog() { locked->Disable(); }
    ~ProgressDialog() override { EXPECT_EQ(GetEnabled(), "frame other "); }

    // Joins the names in a fixed order with a blank after each, so "frame other " means that only
    // locked is disabled, and an empty result that all three are.
    std::string GetEnabled() const {
        std::string names;
        for (const auto& [window, name] :
             {std::pair(frame, "frame "), {other, "other "}, {locked, "locked "}})
            names += ::IsWindowEnabled(window->GetHWND()) ? name : "";
        return names;
    }

    static LRESULT GaugeOf(const qzDialog& dialog) {
        return ::SendMessageA(ChildrenOf(dialog.GetHWND(), PROGRESS_CLASSA).at(0), PBM_GETPOS, 0,
                              0);
    }

    qzFrame* const other = new qzFrame(nullptr, qzID_ANY, "Other");
    qzFrame* const locked = new qzFrame(nullptr, qzID_ANY, "Locked");
};

/// Runs an action when the event that a worker thread posted to it is processed.
class WorkerEnd : public qzEvtHandler {
public:
    explicit WorkerEnd(std::function<void()> action) : m_action(std::move(action)) {}
    // Has the signature of a thread's start routine, but may also be called directly. It only
    // queues the event, so the action does not run in the worker thread.
    static DWORD WINAPI Post(void* end) {
        static_cast<WorkerEnd*>(end)->AddPendingEvent(qzCommandEvent());
        return 0;
    }
    bool ProcessEvent(qzEvent&) override {
        m_action();
        return true;
    }

private:
    std::function<void()> m_action;
};

// Update regions belong to single windows, so a painted dialog may still have an unpainted child.
// Only direct children are looked at.
bool IsPainted(HWND window) {
    if (::GetUpdateRect(window, nullptr, FALSE))
        return false;
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetUpdateRect(child, nullptr, FALSE))
            return false;
    return true;
}

// A quick download may be over before the dialog is: its end has to wait until the program holds
// the dialog to delete it, or an application-modal dialog would stay for ever.
TEST_F(ProgressDialog, AWorkersEndWaitsUntilTheProgramHoldsTheDialog) {
    // Stays null until the constructor has returned, so an end that ran inside the constructor
    // would fail the check in the action.
    qzProgressDialog* dialog = nullptr;
    bool ended = false;
    WorkerEnd end([&] {
        ended = true;
        EXPECT_NE(dialog, nullptr);
        delete std::exchange(dialog, nullptr);
    });
    const qz::UniqueHandle worker(::CreateThread(nullptr, 0, WorkerEnd::Post, &end, 0, nullptr));
    // Once the thread has ended, its event is certain to be pending before the dialog is created.
    ASSERT_EQ(::WaitForSingleObject(worker, 10000), WAIT_OBJECT_0);

    dialog = new qzProgressDialog("Download", "Fetching", 100, frame,
                                  qzPD_CAN_ABORT | qzPD_APP_MODAL | qzPD_ELAPSED_TIME);
    EXPECT_FALSE(ended);
    EXPECT_TRUE(::IsWindowVisible(dialog->GetHWND()));
    EXPECT_TRUE(IsPainted(dialog->GetHWND()));
    EXPECT_EQ(GetEnabled(), "");
    EXPECT_TRUE(WaitUntil([&] { return ended; }));
    EXPECT_EQ(dialog, nullptr);
}

// The end of the task may come while the finished dialog waits for the user.
TEST_F(ProgressDialog, MayBeDeletedWhileItWaitsAtTheMaximum) {
    auto* dialog = new qzProgressDialog("Download", "Fetching", 10, frame,
                                        qzPD_CAN_ABORT | qzPD_APP_MODAL | qzPD_REMAINING_TIME);
    WorkerEnd end([&] { delete std::exchange(dialog, nullptr); });
    // The action only posts the end, so the dialog is deleted while Update(10) waits inside it.
    // The null test keeps the condition, like the loop below, from touching it afterwards.
    const When finished([&] { return dialog && dialog->IsModalShowing(); },
                        [&] { WorkerEnd::Post(&end); });
    for (int value = 0; dialog && value <= 10; ++value)
        EXPECT_TRUE(dialog->Update(value));
    EXPECT_EQ(dialog, nullptr);
}

// A download of unknown size reports 0 all along.
TEST_F(ProgressDialog, TheElapsedTimeRunsBeforeThereIsAnythingToEstimateFrom) {
    qzProgressDialog dialog("Work", "", 100, frame, qzPD_ELAPSED_TIME | qzPD_REMAINING_TIME);
    // Started after the dialog, so when it reads 1000 ms the dialog has run for at least a whole
    // second.
    const qzStopWatch second;
    ASSERT_TRUE(WaitUntil([&] { return second.Time() >= 1000; }));
    dialog.Update(0);

    // Each time comes before its caption and an empty message adds no label, so index 0 is the
    // elapsed time and 2 the remaining time.
    const Texts labels = LabelsOf(dialog.GetHWND());
    EXPECT_NE(labels[0], "0:00:00");
    EXPECT_EQ(labels[2], "unknown");
}

TEST_F(ProgressDialog, TheTimesIgnoreTheClockBeingSet) {
    qzProgressDialog dialog("Work", "", 100, frame, qzPD_ELAPSED_TIME | qzPD_REMAINING_TIME);
    const long before = qzGetLocalTime();
    // The time of day goes on an hour, as when a user or a time server sets it.
    const ImportHook clock(
        "qz24core.dll", "_time64", +[](__time64_t* out) {
            // The hook replaces the import of the library alone, so this call still reaches the
            // real clock.
            const __time64_t now = ::_time64(nullptr) + 60 * 60;
            if (out)
                *out = now;
            return now;
        });
    ASSERT_TRUE(clock.IsInstalled());
    ASSERT_GE(qzGetLocalTime() - before, 60 * 60);
    dialog.Update(50);

    const Texts labels = LabelsOf(dialog.GetHWND());
    // An elapsed time that took in the hour would start with "1:". At 50 of 100 the remaining time
    // equals the elapsed one, so it would show the jump as well.
    EXPECT_EQ(labels[0].substr(0, 2), "0:");
    EXPECT_EQ(labels[2].substr(0, 2), "0:");
}

TEST_F(ProgressDialog, CancelsResumesAndFinishes) {
    qzProgressDialog dialog("Work", "Starting", 10, frame, qzPD_CAN_ABORT | qzPD_APP_MODAL);
    const qzButton* button = FindChild<qzButton>(&dialog);
    EXPECT_EQ(GetEnabled(), "");
    EXPECT_TRUE(dialog.Update(3, "Working"));
    // The gauge stands one ahead of the value, 4 for 3, but not beyond the maximum: at 10 it reads
    // 10.
    EXPECT_EQ(GaugeOf(dialog), 4);

    PostButtonPress(dialog.GetHWND(), qzID_CANCEL);
    EXPECT_FALSE(dialog.Update(4));
    EXPECT_FALSE(button->IsEnabled());
    dialog.Resume();
    EXPECT_TRUE(dialog.Update(5));
    EXPECT_EQ(LabelsOf(dialog.GetHWND()), Texts{"Working"});

    Click(button);
    EXPECT_FALSE(dialog.Update(6));
    const When finished([&] { return dialog.IsModalShowing(); },
                        [&] {
                            EXPECT_EQ(LabelsOf(dialog.GetHWND()), Texts{"Done."});
                            EXPECT_EQ(button->GetLabel(), "Close");
                            EXPECT_EQ(GaugeOf(dialog), 10);
                            QueueClick(button, {5, 5});
                        });
    // Nothing resumed the dialog after the second cancel, yet reaching the maximum counts as
    // finished and gives true. The call returns only after the queued click on Close.
    EXPECT_TRUE(dialog.Update(10));
    EXPECT_FALSE(dialog.IsShown());
    EXPECT_EQ(GetEnabled(), "frame other ");
}

TEST_F(ProgressDialog, WithoutAButtonItClosesOnlyWhenFinished) {
    qzProgressDialog dialog("Work", "", 2, frame, 0);
    EXPECT_EQ(GetEnabled(), "other ");
    dialog.Resume();
    EXPECT_FALSE(dialog.Close());
    EXPECT_TRUE(dialog.Update(1));

    const When finished([&] { return dialog.IsModalShowing(); },
                        [&] { ::PostMessageA(dialog.GetHWND(), WM_CLOSE, 0, 0); });
    dialog.Update(2);
    EXPECT_EQ(GetEnabled(), "frame other ");
}

TEST_F(ProgressDialog, FinishesAtExactlyItsMaximum) {
    qzProgressDialog large("Work", "", 100001, frame);
    for (const int value : {100000, 100002, -1})
        EXPECT_TRUE(large.Update(value) && large.IsShown()) << value;
    // After 100000, 100002 and -1 the gauge stands at 100000 / 2 = 50000: a large range is scaled
    // down, and -1 does not move it back.
    EXPECT_EQ(GaugeOf(large), 50000);
    large.Update(100001);
    EXPECT_FALSE(large.IsShown());

    qzProgressDialog negative("Work", "", -70000, frame);
    EXPECT_TRUE(ChildrenOf(negative.GetHWND(), PROGRESS_CLASSA).empty());
    negative.Update(0);
    EXPECT_FALSE(negative.IsShown());
}

TEST_F(ProgressDialog, EnablesOnlyWhatItDisabledAndOnlyOnce) {
    { const qzProgressDialog dialog("Work", "", 1, locked, qzPD_AUTO_HIDE); }
    {
        // Update(1) finishes and enables frame again. The program then disables it itself, and the
        // destructor at the end of the block must leave that alone.
        qzProgressDialog dialog("Work", "", 1, frame, qzPD_AUTO_HIDE);
        dialog.Update(1);
        frame->Disable();
    }
    EXPECT_EQ(GetEnabled(), "other ");
    frame->Enable();
}

TEST_F(ProgressDialog, EstimatesFromTheTimeSoFar) {
    qzProgressDialog dialog("Work", "", 36001, frame,
                            qzPD_ELAPSED_TIME | qzPD_ESTIMATED_TIME | qzPD_REMAINING_TIME);
    EXPECT_EQ(LabelsOf(dialog.GetHWND()),
              (Texts{"0:00:00", "Elapsed time : ", "unknown", "Estimated time : ", "unknown",
                     "Remaining time : "}));
    const qzStopWatch second;
    ASSERT_TRUE(WaitUntil([&] { return second.Time() >= 1000; }));
    dialog.Update(1);

    const Texts labels = LabelsOf(dialog.GetHWND());
    // One step of 36001 took s seconds, so the whole takes 36001 * s, which is 10 * s hours and s
    // seconds, and 10 * s hours remain. An elapsed "0:00:01" gives "10:00:01" and "10:00:00".
    // Reading s from the label lets a slower run of 2 seconds pass too.
    const std::string seconds = labels[0].substr(5);
    const std::string hours = std::to_string(10 * std::stoi(seconds));
    EXPECT_EQ(labels[2], hours + ":00:" + seconds);
    EXPECT_EQ(labels[4], hours + ":00:00");
}

// Each label is as wide as its text measures, so the text must end there to be seen whole.
TEST_F(ProgressDialog, LabelsShowTheirWholeText) {
    qzProgressDialog dialog("Work", "Copying the files", 36001, frame,
                            qzPD_ELAPSED_TIME | qzPD_ESTIMATED_TIME | qzPD_REMAINING_TIME);
    const qzStopWatch second;
    ASSERT_TRUE(WaitUntil([&] { return second.Time() >= 1000; }));
    dialog.Update(1);

    for (const qzWindow* child : dialog.GetChildren()) {
        const auto* label = dynamic_cast<const qzStaticText*>(child);
        if (!label)
            continue;
        Surface alone(300, 40);
        alone.dc.SetFont(label->GetFont());
        alone.dc.DrawText(label->GetLabel(), 0, 0);
        int right = 0;
        const std::vector<COLORREF> pixels = alone.Pixels();
        // Pixels come row by row, 300 to a row, so i % 300 is the column and right ends one past
        // the last black one: pixel 301 is column 1 and gives 2.
        for (int i = 0; i < static_cast<int>(pixels.size()); ++i)
            right = pixels[i] == kBlack ? std::max(right, i % 300 + 1) : right;
        const qzRect shown = WindowPixels(label).BoundsOf(kBlack);
        EXPECT_EQ(shown.x + shown.width, right) << label->GetLabel();
    }
}

} // namespace
