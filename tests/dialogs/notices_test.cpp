/*
 * Checks the windows that tell the user something in passing: tips, busy notices and splash
 * screens. The tip tests read temporary files and step through a provider. The others look at real
 * windows on the screen, asking which one is on top, which has the focus and when it goes. Some of
 * these windows delete themselves, so the tests follow them with a watch that turns empty when the
 * window is destroyed, and run the message loop where destruction comes later.
 */
#include <qz/controls/check_box.h>
#include <qz/controls/text_ctrl.h>
#include <qz/dialogs/busy_info.h>
#include <qz/dialogs/splash_screen.h>
#include <qz/dialogs/text_dialog.h>
#include <qz/dialogs/tip_dialog.h>
#include <qz/graphics/memory_dc.h>

#include "dialog_support.h"
#include "support/files.h"
#include "support/log_capture.h"

namespace {

using namespace qz::test;

using Notices = FrameTest;

TEST(TipProvider, TakesTheLinesOfItsFileInTurn) {
    // In the first case the comment and the blank line are skipped, "  two  " loses only its
    // trailing blanks, and the third call wraps round to "one". A start of 9 in a file of two
    // lines begins at the first. A translated string loses its wrapper and escapes, and an
    // unfinished one gives an empty tip. A file of comments alone yields its last line unchanged.
    const struct {
        const char* file;
        unsigned start;
        Texts tips;
    } cases[] = {{"# comment\none\n \t\n  two  \n", 0, {"one", "  two", "one"}},
                 {"one\ntwo\n", 9, {"one", "two"}},
                 {"_(\"Say \\\"hi\\\"\")\n_(\"open\n", 0, {"Say \"hi\"", ""}},
                 {"# a\n# b \n", 0, {"# b "}},
                 {"caf\xE9\n", 0, {"caf\xE9"}},
                 {"", 0, {"Tips not available, sorry!"}}};
    const TempFolder folder;
    for (const auto& [file, start, tips] : cases) {
        const std::unique_ptr<qzTipProvider> provider(
            qzCreateFileTipProvider(folder.Write("tips", file).c_str(), start));
        for (const std::string& tip : tips)
            EXPECT_EQ(provider->GetTip().c_str(), tip) << file;
    }

    const LogCapture log;
    // A missing file gives the same text as an empty one, but must also leave a log record.
    EXPECT_EQ(qzFileTipProvider(folder.Path("none").c_str(), 0).GetTip(),
              "Tips not available, sorry!");
    EXPECT_FALSE(log.IsEmpty());
}

TEST_F(Notices, TheTipDialogStepsThroughTipsAndReturnsItsCheckBox) {
    const TempFolder folder;
    qzFileTipProvider provider(folder.Write("tips", "one\ntwo\nthree\n").c_str(), 0);
    const TitledAnswer answer("Tip of the Day", [](HWND dialog) {
        EXPECT_EQ(FindChild<qzTextCtrl>(dialog)->GetValue(), "one");
        Click(qzFindWindowByLabel("&Next Tip"));
        EXPECT_EQ(FindChild<qzTextCtrl>(dialog)->GetValue(), "two");
        Click(FindChild<qzCheckBox>(dialog));
        ::PostMessageA(dialog, WM_CLOSE, 0, 0);
    });
    // The box starts ticked and one click clears it, so the result is false. The index counts on
    // past the tip shown: after "one" and "two" it is 2, the place of "three".
    EXPECT_FALSE(qzShowTip(frame, &provider, true));
    EXPECT_EQ(provider.GetTipIndex(), 2u);

    const DialogAnswer close(qzID_CANCEL);
    // The box is left alone this time, so the value passed in comes back.
    EXPECT_TRUE(qzShowTip(frame, &provider, true));
}

TEST_F(Notices, BusyInfoShowsForItsLifetime) {
    // Declared outside the block so that it can still be asked after the busy object has ended.
    qz::WindowWatch notice;
    {
        const qzBusyInfo busy("Wait", frame);
        notice.Reset(FindChild<qzFrame>(frame));
        ASSERT_TRUE(notice);
        EXPECT_TRUE(::IsWindowVisible(notice->GetHWND()));
        EXPECT_EQ(notice->GetClientSize(), qzSize(400, 80));
    }
    // The frame goes only when messages are handled, not within the destructor of the busy object,
    // so this has to wait.
    EXPECT_TRUE(WaitUntil([&] { return !notice; }));

    auto* parent = new qzFrame(nullptr, qzID_ANY, "Short-lived");
    // Destroyed at the end of the test, after its parent, and so must not reach for a frame that
    // went with it.
    const qzBusyInfo orphan("Wait", parent);
    delete parent;
}

TEST_F(Notices, BusyInfoShowsAboveAModalDialogAndLeavesItTheKeyboard) {
    for (qzWindow* parent : {static_cast<qzWindow*>(nullptr), static_cast<qzWindow*>(frame)}) {
        qzTextEntryDialog dialog(frame, "Name?", "Entry", "");
        const DialogAnswer answer([&](HWND native) {
            // The dialog has finished coming to the front before the notice shows above it.
            Settle();
            {
                const qzBusyInfo busy("Working", parent);
                const HWND notice = ::FindWindowA(nullptr, "Busy");
                RECT place;
                ::GetWindowRect(notice, &place);
                const POINT centre{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
                // The point may hit a child that holds the text, so its top-level window is
                // compared. Any other window lying above the notice would be found instead.
                EXPECT_EQ(::GetAncestor(::WindowFromPoint(centre), GA_ROOT), notice);
            }
            Settle();
            EXPECT_EQ(::GetActiveWindow(), native);
            // Typed keys go to whatever has the focus, so "xy" arrives in the entry only if the
            // notice did not keep the keyboard.
            TypeText("xy");
            PostButtonPress(native, qzID_OK);
        });
        EXPECT_EQ(dialog.ShowModal(), qzID_OK);
        EXPECT_EQ(dialog.GetValue(), "xy") << (parent ? "frame" : "no parent");
    }
}

TEST_F(Notices, BusyInfoOverAFrameLeavesTheFocusInIt) {
    for (qzWindow* parent : {static_cast<qzWindow*>(nullptr), static_cast<qzWindow*>(frame)}) {
        SCOPED_TRACE(parent ? "frame" : "none");
        auto* text = new qzTextCtrl(frame, qzID_ANY, "");
        text->SetFocus();
        Settle();
        // Without the focus in the text control at the start, the later checks would prove
        // nothing, so the test stops here.
        ASSERT_EQ(::GetFocus(), text->GetHWND());
        {
            const qzBusyInfo busy("Working", parent);
            const HWND notice = ::FindWindowA(nullptr, "Busy");
            ASSERT_TRUE(notice);
            EXPECT_TRUE(::IsWindowVisible(notice));
            RECT place;
            ::GetWindowRect(notice, &place);
            const POINT centre{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
            EXPECT_EQ(::GetAncestor(::WindowFromPoint(centre), GA_ROOT), notice);
            EXPECT_EQ(::GetActiveWindow(), frame->GetHWND());
            EXPECT_EQ(::GetFocus(), text->GetHWND());
        }
        Settle();
        EXPECT_EQ(::GetActiveWindow(), frame->GetHWND());
        EXPECT_EQ(::GetFocus(), text->GetHWND());
        TypeText("ab");
        EXPECT_EQ(text->GetValue(), "ab");
        // Both rounds use the same frame, so the control is removed to give the second round a
        // fresh one.
        text->Destroy();
    }
}

// Returns a splash screen filled with blue that nobody owns: it deletes itself on closing, so
// callers hold it in a watch. The time counts only together with the timeout style.
qzSplashScreen* ShowSplash(long splashStyle, int milliseconds = 0) {
    const qzBitmap picture(200, 120);
    {
        // The device context ends with this block and lets go of the bitmap before the splash
        // screen takes it.
        qzMemoryDC dc;
        dc.SelectObject(picture);
        dc.SetBackground(qzBrush(qzColour(0, 0, 255), qzSOLID));
        dc.Clear();
    }
    return new qzSplashScreen(picture, splashStyle, milliseconds, nullptr);
}

TEST_F(Notices, TheSplashScreenIsPaintedBeforeAnyMessageLoopRuns) {
    const qz::WindowWatch splash(ShowSplash(qzSPLASH_CENTRE_ON_SCREEN | qzSPLASH_TIMEOUT, 50));
    // Read from the window's own surface: Wine copies it to the screen only later.
    const HWND hwnd = splash->GetHWND();
    const HDC painted = ::GetDCEx(hwnd, nullptr, DCX_CACHE);
    // The last pixel of a picture 200 by 120. If it is blue, the picture has been painted out to
    // its far corner.
    EXPECT_EQ(::GetPixel(painted, 199, 119), RGB(0, 0, 255));
    ::ReleaseDC(hwnd, painted);
    const qzPoint corner = splash->ClientToScreen(qzPoint(199, 119));
    // Column 199 less 100 is 99 pixels from the left edge, the middle of the picture. The
    // tolerance of 2 absorbs the rounding.
    EXPECT_NEAR(corner.x - 100, ::GetSystemMetrics(SM_CXSCREEN) / 2, 2);
    EXPECT_TRUE(WaitUntil([&] { return !splash; }));
}

TEST_F(Notices, TheSplashScreenClosesAtAKeyOrAnOuterButton) {
    for (const Button button : {Button::Left, Button::Right}) {
        const qz::WindowWatch splash(ShowSplash(qzSPLASH_CENTRE_ON_PARENT));
        Click(splash.Get(), {20, 20}, Button::Middle);
        // The middle button must leave the splash screen open. The test stops if it did not, since
        // the next click would have no window.
        ASSERT_TRUE(splash);
        Click(splash.Get(), {20, 20}, button);
        EXPECT_FALSE(splash);
    }
    const qz::WindowWatch splash(ShowSplash(0));
    // With no centring style the window stays at the origin.
    EXPECT_EQ(splash->GetPosition(), qzPoint(0, 0));
    PressKey('A');
    EXPECT_FALSE(splash);
}

} // namespace
