/*
 * Offers two popup menus, one with plain items and one with coloured and bitmapped items, and
 * paints the latter's items in three states on the page itself. MenusPage owns both menus, fills
 * them, then collects their shortcuts into its accelerator table. A choice from either menu ends
 * in OnChosen, which toggles the item, reports it and repaints. ItemPreview only refers to the
 * drawn menu, so it sees each change when it paints next.
 */
#include "page.h"

namespace {

using namespace showcase;

// kFirstColour must stay last, because FillDrawnMenu counts on from it: the colours get 107 to 109
// and the italic item 110.
enum { kShowPlain = 100, kShowDrawn, kWrap, kZoom, kSmall, kMedium, kLarge, kFirstColour };

qzBitmap MakeSwatch(const qzColour& colour) {
    constexpr int kSide = 14;
    const qzBitmap swatch(kSide, kSide);
    qzMemoryDC dc;
    dc.SelectObject(swatch);
    dc.SetBrush(qzBrush(colour, qzSOLID));
    // Covers the whole bitmap, whose contents are undefined until something is drawn.
    dc.DrawRectangle(0, 0, kSide, kSide);
    return swatch;
}

void FillPlainMenu(qzMenu& menu) {
    menu.Append(qzID_COPY, "&Copy\tCtrl+C");
    // Append returns the new item, so it can be disabled at once. OnChosen tests for this, which
    // also covers the shortcut.
    menu.Append(qzID_PASTE, "&Paste\tCtrl+V")->Enable(false);
    menu.AppendSeparator();
    menu.AppendCheckItem(kWrap, "&Wrap lines");

    auto* zoom = new qzMenu;
    zoom->AppendRadioItem(kSmall, "&Small");
    zoom->AppendRadioItem(kMedium, "&Medium");
    zoom->AppendRadioItem(kLarge, "&Large");
    menu.Append(kZoom, "&Zoom", zoom);
}

void FillDrawnMenu(qzMenu& menu) {
    const struct {
        const char* label;
        qzColour colour;
    } colours[] = {{"&Brick\tCtrl+1", {178, 58, 46}},
                   {"&Moss\tCtrl+2", {58, 125, 68}},
                   {"&Ocean\tCtrl+3", {36, 92, 166}}};

    int id = kFirstColour;
    for (const auto& [label, colour] : colours) {
        auto* item = new qzMenuItem(&menu, id++, label, "", false);
        item->SetTextColour(colour);
        item->SetBitmap(MakeSwatch(colour));
        menu.Append(item);
    }

    // The loop has left id one past the last colour. The final argument makes the item checkable,
    // which Check on it requires.
    auto* italic = new qzMenuItem(&menu, id, "&Italic\tCtrl+I", "", true);
    italic->SetFont(*qzITALIC_FONT);
    italic->Check();
    menu.Append(italic);
}

/// Paints the items of a menu as Windows would ask for them: normal, highlighted and disabled.
class ItemPreview : public qzWindow {
    QZ_HAS_EVENT_TABLE

public:
    // Keeps a reference to the menu and not a copy, so the menu must outlive any painting.
    ItemPreview(qzWindow* parent, const qzMenu& menu)
        : qzWindow(parent, qzID_ANY, qzDefaultPosition, qzSize(3 * kColumnWidth, 110)),
          m_menu(menu) {
        SetBackgroundColour(parent->GetBackgroundColour());
    }

private:
    static constexpr int kColumnWidth = 220;

    void OnPaint(qzPaintEvent&) {
        qzPaintDC dc(this);
        int x = 0;
        for (const int state :
             {qzMenuItem::qzOD_NORMAL, qzMenuItem::qzOD_SELECTED, qzMenuItem::qzOD_DISABLED}) {
            PaintColumn(dc, x, state);
            x += kColumnWidth;
        }
    }

    void PaintColumn(qzDC& dc, int x, int state) const {
        // Narrower than the column by a margin, which keeps the three states apart.
        qzRect rect(x, 0, kColumnWidth - kMargin, 0);
        for (qzMenuItem* item : m_menu.GetMenuItems()) {
            size_t width, height;
            // Items may differ in height, so each is measured before it is drawn, and the next
            // starts where it ends.
            item->OnMeasureItem(&width, &height);
            rect.height = static_cast<int>(height);
            // The checked flag is combined with the column's state, so a ticked item shows its
            // mark in all three columns.
            const int status = state | (item->IsChecked() ? qzMenuItem::qzOD_CHECKED : 0);
            item->OnDrawItem(dc, rect, qzMenuItem::qzOD_DRAW_ALL, qzMenuItem::qzODStatus(status));
            rect.y += rect.height;
        }
    }

    const qzMenu& m_menu;
};

QZ_EVENT_TABLE(ItemPreview, qzWindow, qzOn(qzEVT_PAINT, &ItemPreview::OnPaint))

class MenusPage : public qzPanel {
    QZ_HAS_EVENT_TABLE

public:
    explicit MenusPage(qzWindow* parent) : qzPanel(parent) {
        // The menus must be filled before AdoptShortcuts, which counts and copies the shortcuts
        // they hold at that moment.
        FillPlainMenu(m_plain);
        FillDrawnMenu(m_drawn);
        AdoptShortcuts();

        qzSizer* popups = MakeGroup(this, "Popup menus", qzHORIZONTAL);
        popups->Add(new qzButton(this, kShowPlain, "&Plain items..."), 0, qzSF_ALL_BORDERS, kGap);
        popups->Add(new qzButton(this, kShowDrawn, "&Drawn items..."), 0, qzSF_ALL_BORDERS, kGap);
        m_report = new qzStaticText(this, qzID_ANY, "Choose an item, or press its shortcut.");
        popups->Add(m_report, 1, qzSF_ALL_BORDERS | qzSF_CENTRE_Y, kGap);

        qzSizer* drawn = MakeGroup(this, "Owner-drawn items: normal, highlighted and disabled");
        drawn->Add(new ItemPreview(this, m_drawn), 0, qzSF_ALL_BORDERS, kGap);

        auto* contents = new qzBoxSizer(qzVERTICAL);
        contents->Add(popups, 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);
        contents->Add(drawn, 0, qzSF_EXPAND);
        SetContents(this, contents);
    }

private:
    /// A menu bar does this by itself; the shortcuts of a popup menu need a window's table.
    void AdoptShortcuts() {
        std::vector<qzAcceleratorEntry> entries(m_plain.CountAccels() + m_drawn.CountAccels());
        // The inner call runs first and returns how many entries it wrote, so the drawn menu's
        // entries follow straight after. With three from the first menu, the second would begin at
        // index 3.
        m_drawn.CopyAccels(entries.data() + m_plain.CopyAccels(entries.data()));
        SetAcceleratorTable(qzAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    }

    void OnShowMenu(qzCommandEvent& event) {
        // The button is a child of this page, so its rectangle is in the coordinates that
        // PopupMenu expects. The menu opens at the button's lower left corner.
        const qzRect button = FindWindow(event.GetId())->GetRect();
        PopupMenu(event.GetId() == kShowPlain ? &m_plain : &m_drawn, button.x,
                  button.y + button.height);
    }

    void OnChosen(qzCommandEvent& event) {
        qzMenuItem* item = m_plain.FindItem(event.GetId());
        if (!item)
            item = m_drawn.FindItem(event.GetId());
        // The table sends menu commands here whatever their id. Those that belong to neither menu,
        // or to a disabled item, are passed on for other handlers.
        if (!item || !item->IsEnabled())
            return event.Skip();
        item->Toggle();
        m_report->SetLabel("You chose " + item->GetLabel() + ".");
        // Repaints the page so that the previews show the new check mark.
        Refresh();
    }

    qzMenu m_plain{"A title"};
    qzMenu m_drawn;
    qzStaticText* m_report;
};

QZ_EVENT_TABLE(MenusPage, qzPanel,
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, kShowPlain, kShowDrawn, &MenusPage::OnShowMenu),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, &MenusPage::OnChosen))

qzWindow* Build(qzWindow* parent) {
    return new MenusPage(parent);
}

const Page kPage("Menus", "Popup menus, shortcuts and items that the library draws.", Build);

} // namespace
