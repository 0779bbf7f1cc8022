/*
 * Builds the showcase's frame and swaps the pages in it. Menu items and buttons lead to ShowPage,
 * which updates the banner, the counter and the menu before it replaces the window on the stage.
 * The current index is the only state of the navigation, and the update handlers derive from it
 * whether Previous and Next are enabled.
 */
#include "main_frame.h"

namespace showcase {

namespace {

// High enough to leave the pages all the usual ids for their own controls.
enum { kPrevious = 30000, kNext, kFirstPage, kLastPage = kFirstPage + 999 };

constexpr qzSize kClientSize(860, 600);
constexpr qzSize kMinimumSize(480, 360);
constexpr size_t kPagesPerMenuColumn = 24;

} // namespace

// The menu items and the footer's buttons share kPrevious and kNext, so one update handler serves
// both. The range of page ids has room for 1000 pages.
QZ_EVENT_TABLE(MainFrame, qzFrame,
               qzOn(qzEVT_COMMAND_MENU_SELECTED, kFirstPage, kLastPage, &MainFrame::OnChoosePage),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, kPrevious, &MainFrame::OnPrevious),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, kNext, &MainFrame::OnNext),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_EXIT, &MainFrame::OnExit),
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, kPrevious, &MainFrame::OnPrevious),
               qzOn(qzEVT_COMMAND_BUTTON_CLICKED, kNext, &MainFrame::OnNext),
               qzOn(qzEVT_UPDATE_UI, kPrevious, &MainFrame::OnUpdatePrevious),
               qzOn(qzEVT_UPDATE_UI, kNext, &MainFrame::OnUpdateNext))

MainFrame::MainFrame() : qzFrame(nullptr, qzID_ANY, "Quazelkit showcase") {
    CreateMenus();

    auto* panel = new qzPanel(this);
    m_banner = new Banner(panel);
    m_stage = new qzPanel(panel);
    // This sizer stays with the stage, and ShowPage adds each new page to it.
    m_stage->SetSizer(new qzBoxSizer(qzVERTICAL));

    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(m_banner, 0, qzSF_EXPAND);
    // The stage alone has a proportion, so it takes all the height that the other rows leave.
    column->Add(m_stage, 1, qzSF_EXPAND);
    column->Add(new qzStaticLine(panel), 0, qzSF_EXPAND);
    column->Add(CreateFooter(panel), 0, qzSF_EXPAND | qzSF_ALL_BORDERS, kGap);
    panel->SetSizer(column);

    SetSizeHints(kMinimumSize.width, kMinimumSize.height);
    // This is the inner size, which banner, stage and footer share; the minimum above is for the
    // whole frame.
    SetClientSize(kClientSize);
    Centre();
}

void MainFrame::CreateMenus() {
    auto* file = new qzMenu;
    file->Append(qzID_EXIT, "E&xit");

    auto* go = new qzMenu;
    go->Append(kPrevious, "&Previous page\tF7");
    go->Append(kNext, "&Next page\tF8");

    auto* pages = new qzMenu;
    for (size_t i = 0; i < GetPages().size(); ++i) {
        // Starts a new column before items 24, 48 and so on, but not before the first.
        if (i > 0 && i % kPagesPerMenuColumn == 0)
            pages->Break();
        const Page& page = *GetPages()[i];
        // The id is the page's index plus kFirstPage, which OnChoosePage subtracts again.
        pages->AppendRadioItem(kFirstPage + static_cast<int>(i), page.title, page.summary);
    }

    auto* bar = new qzMenuBar;
    bar->Append(file, "&File");
    bar->Append(go, "&Go");
    bar->Append(pages, "P&ages");
    SetMenuBar(bar);
}

qzSizer* MainFrame::CreateFooter(qzWindow* parent) {
    // The label is made empty and filled in by ShowPage, so its size comes from the row and not
    // from its text.
    m_counter = new qzStaticText(parent, qzID_ANY, "", qzDefaultPosition, qzDefaultSize,
                                 qzSTATIC_TEXT_FIXED_SIZE);

    auto* row = new qzBoxSizer(qzHORIZONTAL);
    row->Add(m_counter, 1, qzSF_CENTRE | qzSF_LEFT_BORDER, kGap);
    row->Add(new qzButton(parent, kPrevious, "< &Previous"), 0, qzSF_RIGHT_BORDER, kGap);
    row->Add(new qzButton(parent, kNext, "&Next >"), 0, qzSF_RIGHT_BORDER, kGap);
    return row;
}

void MainFrame::ShowPage(size_t index) {
    // Also catches Previous on the first page, where 0 - 1 wraps round to the largest size_t, and
    // Next on the last.
    if (index >= GetPages().size())
        return;

    const Page& page = *GetPages()[index];
    m_index = index;
    m_banner->SetPage(page);
    m_counter->SetLabel(qzString::Format("Page %zu of %zu", index + 1, GetPages().size()));
    // The page may have been turned with a button or a key, so the menu's mark has to follow.
    GetMenuBar()->Check(kFirstPage + static_cast<int>(index), true);

    // The old page goes before the new one is built, so the stage holds one page at a time.
    m_stage->DestroyChildren();
    m_stage->GetSizer()->Add(page.build(m_stage), 1, qzSF_EXPAND);
    // The stage keeps its size when pages change, so no resizing would lay out the new page.
    m_stage->Layout();
}

void MainFrame::OnChoosePage(qzCommandEvent& event) {
    ShowPage(event.GetId() - kFirstPage);
}

} // namespace showcase
