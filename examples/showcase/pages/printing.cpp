/*
 * Prints a three-page bar chart and shows it in a preview, both embedded in the page and in a
 * window of its own. ChartPrintout draws a page on whatever device context it is given, so the
 * same code serves screen and paper. PrintingPage keeps the print settings, and each new preview
 * or print job starts from them. The embedded canvas and its preview refer to each other, so they
 * have to be joined and parted in a certain order.
 */
#include "page.h"

#include <qz/printing/preview_frame.h>
#include <qz/printing/print_dialog.h>
#include <qz/printing/printer.h>

#include <memory>

namespace {

using namespace showcase;

constexpr int kPages = 3;
constexpr int kPageWidth = 600; // in the units that the chart is drawn in
constexpr int kBars = 8;
constexpr int kPageZoom = 35; // percent

class ChartPrintout : public qzPrintout {
public:
    ChartPrintout() : qzPrintout("Rainfall") {}

    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override {
        *minPage = *pageFrom = 1;
        *maxPage = *pageTo = kPages;
    }

    bool HasPage(int page) override { return page >= 1 && page <= kPages; }

    bool OnPrintPage(int page) override {
        qzDC& dc = *GetTargetDC();
        // Fits 600 units to the width of the device, whatever its resolution. On a page 2400
        // pixels wide the scale is 4, so the text at x = 60 starts at pixel 240.
        const double scale = static_cast<double>(dc.GetSize().width) / kPageWidth;
        dc.SetUserScale(scale, scale);
        dc.SetFont(qzFont(24, qzSWISS, qzNORMAL, qzBOLD, false, "Arial"));
        dc.DrawText(qzString::Format("Rainfall, week %d", page), 60, 50);

        dc.SetPen(*qzBLACK_PEN);
        dc.SetBrush(qzBrush(qzColour(90, 150, 220)));
        for (int bar = 0; bar < kBars; ++bar) {
            // Gives repeatable heights from 40 to 279 that differ from page to page. The first bar
            // of page 1 is 40 + 61 = 101 high, so its top is at 299 and its foot at 400.
            const int height = 40 + (bar * 97 + page * 61) % 240;
            dc.DrawRectangle(60 + bar * 60, 400 - height, 48, height);
        }
        return true;
    }
};

class PrintingPage : public qzPanel {
public:
    explicit PrintingPage(qzWindow* parent) : qzPanel(parent) {
        auto* buttons = new qzBoxSizer(qzVERTICAL);
        AddButton(buttons, qzID_PRINT_SETUP, "Page &setup...", &PrintingPage::OnPageSetup);
        AddButton(buttons, qzID_PREVIEW, "Pre&view...", &PrintingPage::OnPreview);
        AddButton(buttons, qzID_PRINT, "&Print...", &PrintingPage::OnPrint);

        // Made before ShowPreview, which attaches a preview to it; until then it has none.
        m_canvas =
            new qzPreviewCanvas(nullptr, this, qzDefaultPosition, qzDefaultSize, qzSUNKEN_BORDER);
        ShowPreview();

        auto* row = new qzBoxSizer(qzHORIZONTAL);
        row->Add(m_canvas, 1, qzSF_EXPAND);
        row->Add(buttons, 0, qzSF_LEFT_BORDER, kMargin);
        SetContents(this, row);
    }

    // The members are destroyed before the base class destroys its child windows. The canvas would
    // otherwise be left pointing at a preview that is gone.
    ~PrintingPage() override { m_canvas->SetPrintPreview(nullptr); }

private:
    /// On the page in the paper and orientation of the settings.
    void ShowPreview() {
        // Without a second printout this preview can only be looked at, not printed from.
        auto preview =
            std::make_unique<qzWindowsPrintPreview>(new ChartPrintout, nullptr, &m_settings);
        preview->SetZoom(kPageZoom);
        // The canvas is switched to the new preview before the assignment below destroys the old
        // one.
        m_canvas->SetPrintPreview(preview.get());
        preview->SetCanvas(m_canvas);
        m_preview = std::move(preview);
        m_canvas->Refresh();
    }

    void AddButton(qzSizer* column, int id, const char* label,
                   void (PrintingPage::*handler)(qzCommandEvent&)) {
        column->Add(new qzButton(this, id, label), 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kGap);
        Connect(id, qzEVT_COMMAND_BUTTON_CLICKED, handler);
    }

    void OnPageSetup(qzCommandEvent&) {
        // The dialog works on its own data, so cancelling leaves m_settings as it was.
        qzPageSetupDialogData data(m_settings);
        data.EnableMargins(false);
        qzPageSetupDialog dialog(this, &data);
        if (dialog.ShowModal() != qzID_OK)
            return;
        m_settings = dialog.GetPageSetupData().GetPrintData();
        // Builds a new preview, so that the embedded page takes on the chosen paper and
        // orientation.
        ShowPreview();
    }

    void OnPreview(qzCommandEvent&) {
        // The second printout is for printing from within the preview window. The frame takes over
        // the preview and outlives this call, so nothing is deleted here.
        auto* preview =
            new qzWindowsPrintPreview(new ChartPrintout, new ChartPrintout, &m_settings);
        auto* frame = new qzPreviewFrame(preview, qzGetTopLevelParent(this), "Rainfall",
                                         qzDefaultPosition, qzSize(700, 600));
        // Initialize creates the frame's canvas and controls, so it comes before the frame is
        // shown.
        frame->Initialize();
        frame->Centre();
        frame->Show();
    }

    void OnPrint(qzCommandEvent&) {
        ChartPrintout printout;
        const qzPrintDialogData data(m_settings);
        qzWindowsPrinter(&data).Print(this, &printout);
    }

    // Declared before m_preview, which is built with its address, and so destroyed after it.
    qzPrintData m_settings;
    std::unique_ptr<qzWindowsPrintPreview> m_preview;
    qzPreviewCanvas* m_canvas;
};

qzWindow* Build(qzWindow* parent) {
    return new PrintingPage(parent);
}

const Page kPage("Printing", "One printout draws both the preview and the paper.", Build);

} // namespace
