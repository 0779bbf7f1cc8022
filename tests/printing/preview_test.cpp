#include <qz/controls/status_bar.h>
#include <qz/controls/text_ctrl.h>
#include <qz/core/key_codes.h>
#include <qz/printing/preview_frame.h>
#include <qz/printing/view.h>

#include "fixtures.h"
#include "support/printer.h"
#include "support/surface.h"

namespace qz::test {
namespace {

/// Shows a page of 1500 by 2500 pixels at a fifth of its size.
class FixedPreview : public qzWindowsPrintPreview {
public:
    explicit FixedPreview(qzPrintout* shown, qzPrintout* printed = nullptr)
        : qzWindowsPrintPreview(shown, printed) {
        m_pageWidth = 1500;
        m_pageHeight = 2500;
        m_previewScale = 0.2f;
    }
};

class Preview : public FrameTest {
protected:
    ~Preview() override {
        delete window;
        EXPECT_EQ(RecordingPrintout::ms_alive, 0);
        EXPECT_TRUE(frame->IsEnabled());
    }

    void Open(qzPrintout* forPrinting = nullptr) { Show(printout, forPrinting); }

    /// In place of the recording printout.
    void Show(qzPrintout* shown, qzPrintout* forPrinting = nullptr) {
        if (shown != printout)
            delete std::exchange(printout, nullptr);
        preview = new FixedPreview(shown, forPrinting);
        window = new qzPreviewFrame(preview, frame, "Preview", qzPoint(20, 20), qzSize(600, 560));
        window->Initialize();
        ShowAndActivate(window);
    }

    qzWindow* Control(int id) const { return window->GetControlBar()->FindWindow(id); }
    qzString Status() const { return window->GetStatusBar()->GetStatusText(); }

    RecordingPrintout* printout = new RecordingPrintout;
    qzPrintPreviewBase* preview = nullptr;
    qzPreviewFrame* window = nullptr;
};

TEST_F(Preview, RendersOncePerPageAndCentresIt) {
    qzSize rendered;
    printout->onCall = [&] {
        rendered = printout->GetTargetDC()->GetSize();
        return true;
    };
    Open();
    EXPECT_FALSE(frame->IsEnabled());
    EXPECT_TRUE(printout->IsPreview());
    EXPECT_EQ(rendered, qzSize(210, 350));
    EXPECT_EQ(Status(), "Page 1 of 3");
    EXPECT_EQ(::GetDlgCtrlID(window->GetStatusBar()->GetHWND()), 0);
    EXPECT_TRUE(EqualsFullRepaint(window->GetCanvas()));

    const WindowPixels pixels(window->GetCanvas());
    const int left = (pixels.Size().width - 210) / 2;
    EXPECT_EQ(pixels.BoundsOf(kWhite), qzRect(left - 1, 40, 211, 350));

    preview->SetCurrentPage(1);
    preview->SetZoom(70);
    preview->SetCurrentPage(2);
    EXPECT_EQ(printout->calls, "prepare begin < 1 > end begin < 2 > end");
    EXPECT_FALSE(printout->GetTargetDC());
}

TEST_F(Preview, ButtonsAndKeysTurnPagesWithinTheRange) {
    Open();
    EXPECT_FALSE(Control(qzID_PREVIEW_PRINT));
    EXPECT_EQ(Control(qzID_PREVIEW_FIRST)->GetRect(), qzRect(70, 5, 30, 24));

    const std::pair<int, int> buttonThenPage[] = {
        {qzID_PREVIEW_PREVIOUS, 1}, {qzID_PREVIEW_NEXT, 2},     {qzID_PREVIEW_LAST, 3},
        {qzID_PREVIEW_NEXT, 3},     {qzID_PREVIEW_PREVIOUS, 2}, {qzID_PREVIEW_FIRST, 1}};
    for (const auto& [id, page] : buttonThenPage) {
        Click(Control(id));
        EXPECT_EQ(Status(), qzString::Format("Page %d of 3", page));
    }

    printout->lastPage = 2;
    const std::pair<int, int> keyThenPage[] = {{qzKEY_END, 1},       {qzKEY_PAGE_DOWN, 2},
                                               {qzKEY_PAGE_DOWN, 2}, {qzKEY_PAGE_UP, 1},
                                               {qzKEY_PAGE_DOWN, 2}, {qzKEY_HOME, 1}};
    for (const auto& [key, page] : keyThenPage) {
        qzKeyEvent event(qzEVT_CHAR);
        event.SetKeyCode(key);
        window->GetControlBar()->ProcessEvent(event);
        EXPECT_EQ(preview->GetCurrentPage(), page);
    }
}

TEST_F(Preview, KeysTurnPagesWhereverTheFocusIsInTheFrame) {
    Open();
    qzPreviewControlBar* bar = window->GetControlBar();
    const std::pair<const char*, qzWindow*> places[] = {{"canvas", window->GetCanvas()},
                                                        {"zoom", Control(qzID_PREVIEW_ZOOM)},
                                                        {"button", Control(qzID_PREVIEW_CLOSE)},
                                                        {"frame", window}};
    for (const auto& [name, place] : places) {
        SCOPED_TRACE(name);
        preview->SetCurrentPage(1);
        ::SetFocus(place->GetHWND());
        Settle();
        const qzWindow* focus = qzWindow::FindFocus();
        ASSERT_TRUE(focus && qzGetTopLevelParent(const_cast<qzWindow*>(focus)) == window);

        const std::pair<int, int> keyThenPage[] = {{VK_NEXT, 2},  {VK_END, 3},  {VK_NEXT, 3},
                                                   {VK_PRIOR, 2}, {VK_HOME, 1}, {VK_PRIOR, 1}};
        for (const auto& [key, page] : keyThenPage) {
            PressKey(key);
            EXPECT_EQ(preview->GetCurrentPage(), page) << key;
        }
        const DialogAnswer answer([](HWND dialog) {
            ::SetWindowTextA(::FindWindowExA(dialog, nullptr, "Edit", nullptr), "3");
            PostButtonPress(dialog, qzID_OK);
        });
        PressKey(VK_TAB);
        EXPECT_EQ(preview->GetCurrentPage(), 3);
        // The frame has the keyboard again once the dialog has gone.
        PressKey(VK_PRIOR);
        EXPECT_EQ(preview->GetCurrentPage(), 2);
        EXPECT_EQ(bar->GetZoomControl(), 70);
    }

    // With a modifier held they are the keys of the window with the focus, as are the others.
    Control(qzID_PREVIEW_CLOSE)->SetFocus();
    PressKey(VK_NEXT, {VK_CONTROL});
    EXPECT_EQ(preview->GetCurrentPage(), 2);
    Control(qzID_PREVIEW_ZOOM)->SetFocus();
    PressKey(VK_DOWN);
    EXPECT_EQ(preview->GetZoom(), 75);

    // A field that a program adds to its bar keeps the keys that move through its text.
    auto* field = new qzTextCtrl(bar, qzID_ANY, "12345", qzPoint(450, 5), qzSize(60, 24));
    field->SetFocus();
    field->SetInsertionPoint(2);
    PressKey(VK_END);
    EXPECT_EQ(field->GetInsertionPoint(), 5);
    PressKey(VK_HOME);
    EXPECT_EQ(field->GetInsertionPoint(), 0);
    EXPECT_EQ(preview->GetCurrentPage(), 2);
}

TEST_F(Preview, TurnsToThePagesCountedWhenPrepared) {
    printout->paginated = PageInfo{1, 4, 1, 4};
    printout->lastPage = 4;
    Open();
    EXPECT_EQ(Status(), "Page 1 of 4");
    EXPECT_EQ(preview->GetMaxPage(), 4);

    const std::pair<int, int> buttonThenPage[] = {{qzID_PREVIEW_LAST, 4}, {qzID_PREVIEW_FIRST, 1},
                                                  {qzID_PREVIEW_NEXT, 2}, {qzID_PREVIEW_NEXT, 3},
                                                  {qzID_PREVIEW_NEXT, 4}, {qzID_PREVIEW_NEXT, 4}};
    for (const auto& [id, page] : buttonThenPage) {
        Click(Control(id));
        EXPECT_EQ(Status(), qzString::Format("Page %d of 4", page));
    }
    EXPECT_EQ(printout->calls, "prepare begin < 1 > end begin < 4 > end begin < 1 > end "
                               "begin < 2 > end begin < 3 > end begin < 4 > end");
}

/// Overrides only what it must, and so does not say how many pages it has.
class PlainPrintout : public qzPrintout {
public:
    explicit PlainPrintout(int pages = 1) : m_pages(pages) {}
    bool OnPrintPage(int page) override {
        GetTargetDC()->DrawText(qzString::Format("Sheet %d", page), 100, 100);
        return true;
    }

protected:
    int m_pages;
};

/// Tells its pages only by HasPage().
class CountingPrintout : public PlainPrintout {
public:
    using PlainPrintout::PlainPrintout;
    bool HasPage(int page) override { return page >= 1 && page <= m_pages; }
};

TEST_F(Preview, CountsThePagesOfAPrintoutThatDoesNotSay) {
    const struct {
        qzPrintout* printout;
        int pages;
    } cases[] = {{new PlainPrintout, 1}, {new CountingPrintout(3), 3}};
    for (const auto& [shown, pages] : cases) {
        SCOPED_TRACE(pages);
        Show(shown);
        EXPECT_EQ(Status(), qzString::Format("Page 1 of %d", pages));
        const std::pair<int, int> buttonThenPage[] = {
            {qzID_PREVIEW_LAST, pages}, {qzID_PREVIEW_NEXT, pages}, {qzID_PREVIEW_FIRST, 1}};
        for (const auto& [id, page] : buttonThenPage) {
            Click(Control(id));
            EXPECT_EQ(Status(), qzString::Format("Page %d of %d", page, pages));
        }
        delete std::exchange(window, nullptr);
    }
}

TEST_F(Preview, GoesOnlyToPagesThatExist) {
    Open();
    for (const char* text : {"3", "abc", "4", ""}) {
        const DialogAnswer answer([text](HWND dialog) {
            ::SetWindowTextA(::FindWindowExA(dialog, nullptr, "Edit", nullptr), text);
            PostButtonPress(dialog, qzID_OK);
        });
        window->GetControlBar()->OnGoto();
        EXPECT_EQ(preview->GetCurrentPage(), 3);
    }
}

TEST_F(Preview, AZoomedPageCanBeScrolledToItsCorner) {
    Open();
    qzPreviewControlBar* bar = window->GetControlBar();
    bar->SetZoomControl(33);
    EXPECT_EQ(bar->GetZoomControl(), 70);
    bar->SetZoomControl(150);
    SendCommand(bar, qzEVT_COMMAND_CHOICE_SELECTED, qzID_PREVIEW_ZOOM);
    EXPECT_EQ(preview->GetScaledPageSize(), qzSize(450, 750));

    auto* canvas = static_cast<qzPreviewCanvas*>(window->GetCanvas());
    preview->SetZoom(600);
    canvas->Scroll(1000, 1000);
    const WindowPixels pixels(canvas);
    const qzRect page = pixels.BoundsOf(kWhite);
    EXPECT_EQ(page.GetPosition(), qzPoint(0, 0));
    EXPECT_LT(page.width, pixels.Size().width - 20);
    EXPECT_LT(page.height, pixels.Size().height - 20);

    preview->SetZoom(70);
    EXPECT_EQ(canvas->GetViewStart(), qzPoint(0, 0));
    EXPECT_TRUE(EqualsFullRepaint(canvas));
}

TEST_F(Preview, ReportsAPageThatCannotBeRendered) {
    Open();
    ScriptedUser user;
    user.buttons = {IDOK, IDOK};
    printout->onCall = [] { return false; };
    EXPECT_FALSE(preview->SetCurrentPage(2));
    EXPECT_FALSE(printout->GetTargetDC());
    preview->SetZoom(1000000);
    EXPECT_EQ(user.messages, Strings({"Could not start document preview.",
                                      "Sorry, not enough memory to create a preview."}));
}

TEST_F(Preview, MayBeClosedWhileItReportsAFailure) {
    Open();
    printout->onCall = [] { return false; };
    const DialogAnswer closeFirst([&](HWND box) {
        window->Close();
        PostButtonPress(box, IDOK);
    });
    preview->SetZoom(150);
    EXPECT_FALSE(window->GetPrintPreview());
}

TEST_F(Preview, IsSafeBetweenClosingAndDeletion) {
    Open(new RecordingPrintout);
    SendCommand(window->GetControlBar(), qzEVT_COMMAND_BUTTON_CLICKED, qzID_PREVIEW_CLOSE);
    EXPECT_EQ(RecordingPrintout::ms_alive, 0);
    EXPECT_TRUE(frame->IsEnabled());

    window->GetCanvas()->Refresh();
    window->GetCanvas()->Update();
    for (const int id : {qzID_PREVIEW_NEXT, qzID_PREVIEW_PRINT, qzID_PREVIEW_CLOSE})
        SendCommand(window->GetControlBar(), qzEVT_COMMAND_BUTTON_CLICKED, id);
}

TEST_F(Preview, FinishesPrintingWhenClosedMeanwhile) {
    const TestPrinter printer;
    const ScriptedPrintDialog ok;
    auto* printed = new RecordingPrintout;
    printed->onCall = [&] {
        if (printed->calls == "prepare begin < 1")
            window->Close();
        return true;
    };
    Open(printed);
    SendCommand(window->GetControlBar(), qzEVT_COMMAND_BUTTON_CLICKED, qzID_PREVIEW_PRINT);
    EXPECT_FALSE(window->GetPrintPreview());
    delete std::exchange(window, nullptr);
    EXPECT_EQ(printer.ReadPages().size(), 3u);
}

/// A printer driver that leaves a value out.
bool printerHasNoResolution = false;

int WINAPI GetCapsOfSmallScreen(HDC dc, int index) {
    if (::GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY)
        return index == HORZSIZE ? 320 : index == VERTRES ? 768 : ::GetDeviceCaps(dc, index);
    switch (index) {
    case LOGPIXELSX: return printerHasNoResolution ? 0 : ::GetDeviceCaps(dc, index);
    case HORZSIZE: return 203;
    case HORZRES: return 5100;
    case VERTRES: return 6600;
    default: return ::GetDeviceCaps(dc, index);
    }
}

TEST(PreviewScale, FollowsScreenAndPrinter) {
    const ImportHook caps(kLibrary, "GetDeviceCaps", GetCapsOfSmallScreen);
    qzWindowsPrintPreview without(new RecordingPrintout);
    EXPECT_FALSE(without.IsOk());
    EXPECT_FALSE(without.Print(false));
    EXPECT_EQ(without.GetScaledPageSize(), qzSize(688, 1146));
    int resolution = 0, width = 0;
    without.GetPrintout()->GetPrinterResolution(&resolution, nullptr);
    without.GetPrintout()->GetPageSizeInMillimetres(&width, nullptr);
    EXPECT_EQ(resolution, 254);
    EXPECT_EQ(width, 150);

    const TestPrinter printer;
    qzWindowsPrintPreview with(new RecordingPrintout);
    with.SetZoom(100);
    EXPECT_TRUE(with.IsOk());
    EXPECT_EQ(with.GetScaledPageSize(), qzSize(935, 1210));

    // Measured in part, the page would be drawn at no size at all.
    printerHasNoResolution = true;
    qzWindowsPrintPreview halfMeasured(new RecordingPrintout);
    printerHasNoResolution = false;
    EXPECT_FALSE(halfMeasured.IsOk());
    EXPECT_EQ(halfMeasured.GetScaledPageSize(), qzSize(688, 1146));
    halfMeasured.GetPrintout()->GetPrinterResolution(&resolution, nullptr);
    EXPECT_EQ(resolution, 254);
}

TEST(DocPrintout, KeepsTheSizeThatADrawingHasOnScreen) {
    Surface page(100, 10);
    qzDocPrintout printout;
    printout.SetTargetDC(&page.dc);
    EXPECT_TRUE(printout.OnPrintPage(1)) << "not measured yet";
    double unmeasuredX = 0, unmeasuredY = 0;
    page.dc.GetUserScale(&unmeasuredX, &unmeasuredY);
    EXPECT_EQ(unmeasuredX, 1.0);
    EXPECT_EQ(unmeasuredY, 1.0);

    printout.SetScreenResolution(96, 96);
    printout.SetPrinterResolution(600, 600);
    printout.SetPageSizeInPixels(400, 40);
    printout.SetTargetDC(nullptr);
    EXPECT_FALSE(printout.OnPrintPage(1)) << "outside a print job";
    printout.SetTargetDC(&page.dc);
    EXPECT_TRUE(printout.OnPrintPage(1));
    double x = 0, y = 0;
    page.dc.GetUserScale(&x, &y);
    EXPECT_EQ(x, 6.25 / 4);
    EXPECT_EQ(y, x);
}

} // namespace
} // namespace qz::test
