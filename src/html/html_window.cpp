// Making the window, and showing a text in it.
#include <qz/html/html_window.h>

#include <qz/graphics/cursor.h>
#include <qz/graphics/window_dc.h>
#include <qz/streams/file_system.h>
#include <qz/system/config.h>
#include <qz/windowing/frame.h>

#include "html/markup.h"
#include "html/object_blocks.h"
#include "html/scoped_member.h"
#include "system/scoped_config_path.h"

#include <algorithm>

QZ_ABSTRACT_CLASS(qzHtmlProcessor, qzObject)
QZ_DYNAMIC_CLASS(qzHtmlWindow, qzScrolledWindow)

QZ_EVENT_TABLE(qzHtmlWindow, qzScrolledWindow, qzOn(qzEVT_SIZE, &qzHtmlWindow::OnSize),
               qzOn(qzEVT_LEFT_DOWN, &qzHtmlWindow::OnMouseEvent),
               qzOn(qzEVT_RIGHT_DOWN, &qzHtmlWindow::OnMouseEvent),
               qzOn(qzEVT_LEFT_DCLICK, &qzHtmlWindow::OnMouseEvent),
               qzOn(qzEVT_RIGHT_DCLICK, &qzHtmlWindow::OnMouseEvent),
               qzOn(qzEVT_MOTION, &qzHtmlWindow::OnMouseEvent),
               qzOn(qzEVT_IDLE, &qzHtmlWindow::OnIdle), qzOn(qzEVT_CHAR, &qzHtmlWindow::OnChar),
               qzOn(qzEVT_COMMAND_MENU_SELECTED, qzID_COPY, &qzHtmlWindow::OnCopy),
               qzOn(qzEVT_UPDATE_UI, qzID_COPY, &qzHtmlWindow::OnUpdateCopy))

qzTypedList<qzHtmlFilter> qzHtmlWindow::m_Filters;
// These statics are shared by all windows and are freed in CleanUpStatics, when the module shuts
// down.
qzHtmlFilter* qzHtmlWindow::m_DefaultFilter = nullptr;
qzHtmlProcessorList qzHtmlWindow::m_GlobalProcessors;
qzCursor* qzHtmlWindow::s_cur_hand = nullptr;
qzCursor* qzHtmlWindow::s_cur_arrow = nullptr;

namespace {

constexpr char kEmptyPage[] = "<html><body></body></html>";

/// A scroll bar that comes or goes resizes the window, which lays the page out again. Some pages
/// fit only while they have the bar, and would go on for ever.
constexpr int kMaxLayoutDepth = 3;

constexpr char kBordersKey[] = "qzHtmlWindow/Borders";
constexpr char kFixedFaceKey[] = "qzHtmlWindow/FontFaceFixed";
constexpr char kNormalFaceKey[] = "qzHtmlWindow/FontFaceNormal";

qzString FontSizeKey(int index) {
    return qzString::Format("qzHtmlWindow/FontsSize%i", index);
}

bool RunsBefore(const qzHtmlProcessor* a, const qzHtmlProcessor* b) {
    return a->GetPriority() > b->GetPriority();
}

// Keeps the list sorted with the highest priority first, which the merge in RunProcessors depends
// on. A newcomer goes before the first processor of strictly lower priority, so equals run in the
// order they were added: 5 put into 9, 5, 2 lands after the other 5. The list owns its processors.
void InsertByPriority(qzHtmlProcessorList& list, qzHtmlProcessor* processor) {
    list.DeleteContents(true);
    for (qzHtmlProcessorList::Node* node = list.GetFirst(); node; node = node->GetNext()) {
        if (RunsBefore(processor, node->GetData())) {
            list.Insert(node, processor);
            return;
        }
    }
    list.Append(processor);
}

// Keeps the file system inside the parser, so that it lasts as long as the parser does, even where
// that outlives the window.
class ParserWithFileSystem : public qzHtmlWinParser {
public:
    explicit ParserWithFileSystem(qzHtmlWindow* window) : qzHtmlWinParser(window) {
        SetFS(&m_ownFileSystem);
    }

private:
    qzFileSystem m_ownFileSystem;
};

class qzHtmlWinModule : public qzModule {
    QZ_CLASS(qzHtmlWinModule)

public:
    bool OnInit() override { return true; }
    void OnExit() override { qzHtmlWindow::CleanUpStatics(); }
};

QZ_DYNAMIC_CLASS(qzHtmlWinModule, qzModule)

} // namespace

void qzHtmlWindow::Init() {
    m_parser = std::make_shared<ParserWithFileSystem>(this);
    m_parser->m_keepsOpenURL = true;
}

bool qzHtmlWindow::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                          long style, const qzString& name) {
    // The base window always gets both scroll styles, while m_htmlStyle keeps what the caller
    // passed. FitScrollbarsToPage decides from the latter whether bars are wanted.
    if (!qzScrolledWindow::Create(parent, id, pos, size, style | qzHSCROLL | qzVSCROLL, name))
        return false;
    m_htmlStyle = style;
    SetPage(kEmptyPage);
    return true;
}

qzHtmlWindow::~qzHtmlWindow() {
    // The cells go while the window is still whole. The parser may live on, held by a ParsePage
    // still under way, and so has to be told that its window is gone.
    m_root.reset();
    m_parser->LoseWindow();
}

void qzHtmlWindow::CleanUpStatics() {
    // The exchange leaves null behind, so neither a second call nor a late reader meets a deleted
    // pointer.
    delete std::exchange(m_DefaultFilter, nullptr);
    m_Filters.Clear();
    m_GlobalProcessors.Clear();
    delete std::exchange(s_cur_hand, nullptr);
    delete std::exchange(s_cur_arrow, nullptr);
}

// Showing a text

bool qzHtmlWindow::SetPage(const qzString& source) {
    // A call made while a page is being parsed, say from a tag handler, is refused: it would
    // replace the cells that are being built.
    return !m_parsing && qz::CanReadCharsetOf(source) && ShowProcessedText(RunProcessors(source));
}

bool qzHtmlWindow::AppendToPage(const qzString& source) {
    return SetPage(m_pageAsItCame + source);
}

void qzHtmlWindow::AddProcessor(qzHtmlProcessor* processor) {
    InsertByPriority(m_processors, processor);
}

void qzHtmlWindow::AddGlobalProcessor(qzHtmlProcessor* processor) {
    InsertByPriority(m_GlobalProcessors, processor);
}

qzString qzHtmlWindow::RunProcessors(const qzString& source) const {
    std::vector<const qzHtmlProcessor*> processors;
    // Both lists are already sorted by RunsBefore, as std::merge requires. At equal priority the
    // global processors run before those of the window, and each one gets the output of the one
    // before.
    std::merge(m_GlobalProcessors.begin(), m_GlobalProcessors.end(), m_processors.begin(),
               m_processors.end(), std::back_inserter(processors), RunsBefore);

    qzString text = source;
    for (const qzHtmlProcessor* processor : processors) {
        if (processor->IsEnabled())
            text = processor->Process(text);
    }
    return text;
}

// This and the next return false if the window has been destroyed.
bool qzHtmlWindow::ShowProcessedText(const qzString& text) {
    SetBackgroundColour(*qzWHITE);
    m_openedPage.Clear();
    m_openedAnchor.Clear();
    m_openedPageTitle.Clear();
    // This points into the old cells, which ParsePage is about to delete, so it must be cleared
    // first.
    m_lastCell = nullptr;
    if (!ParsePage(text))
        return false;

    m_root->SetIndent(m_borders, qzHTML_INDENT_ALL);
    m_root->SetAlignHor(qzHTML_ALIGN_CENTER);
    const qz::WindowWatch self(this);
    CreateLayout();
    if (!self)
        return false;
    if (m_drawingLocks == 0)
        Refresh();
    return true;
}

bool qzHtmlWindow::ParsePage(const qzString& text) {
    const qz::WindowWatch self(this);
    // Code run by the parser may destroy the window. This second reference keeps the parser alive
    // until Parse returns, and the new cells stay in a local variable until the window is known to
    // exist.
    const std::shared_ptr<qzHtmlWinParser> parser = m_parser;
    const qz::ScopedMember parsing(this, m_parsing, true);
    const qz::KeptBlocks keeping;
    m_root.reset();
    m_pageAsItCame = text;

    qzClientDC dc(this);
    dc.SetMapMode(qzMM_TEXT);
    parser->SetDC(&dc);
    std::unique_ptr<qzHtmlContainerCell> root(
        static_cast<qzHtmlContainerCell*>(parser->Parse(text)));
    // The context is a local variable, so the parser must let go of it whether or not the window
    // survived.
    parser->SetDC(nullptr);
    if (!self)
        return false;
    m_root = std::move(root);
    return true;
}

void qzHtmlWindow::SetRelatedFrame(qzFrame* frame, const qzString& format) {
    m_relatedFrame = frame;
    m_titleFormat = format;
}

void qzHtmlWindow::OnSetTitle(const qzString& title) {
    m_openedPageTitle = title;
    if (m_relatedFrame)
        m_relatedFrame->SetTitle(qzString::Format(m_titleFormat, title.c_str()));
}

// Layout and drawing

void qzHtmlWindow::CreateLayout() {
    if (!m_root)
        return;
    const qz::WindowWatch self(this);
    // Changing the scroll bars can send a size event, which comes back here through OnSize. The
    // depth counts these nested calls, and beyond the limit the bars are left alone, which ends
    // the recursion.
    const qz::ScopedMember nested(this, m_layoutDepth, m_layoutDepth + 1);
    m_root->Layout(GetClientSize().width);
    if (m_layoutDepth <= kMaxLayoutDepth)
        FitScrollbarsToPage();
    // The page is laid out again because the bars may have changed the width: 400 pixels can
    // become 384 once a vertical bar appears. The resizing may also have destroyed the window or
    // dropped the page, hence the checks.
    if (self && m_root)
        m_root->Layout(GetClientSize().width);
}

void qzHtmlWindow::FitScrollbarsToPage() {
    const int columns = m_root->GetWidth() / qzHTML_SCROLL_STEP;
    // One line of text is added as room below the end of the page. A page that fits, or a window
    // without scroll bars, gets 0 vertical units and so no vertical bar.
    const int height = m_root->GetHeight() + GetCharHeight();
    if (!(m_htmlStyle & qzHTML_NO_SCROLLBARS) && height > GetClientSize().height)
        SetScrollbars(qzHTML_SCROLL_STEP, qzHTML_SCROLL_STEP, columns, height / qzHTML_SCROLL_STEP);
    else
        SetScrollbars(qzHTML_SCROLL_STEP, 1, columns, 0);
}

void qzHtmlWindow::OnSize(qzSizeEvent& event) {
    // The base handler and the layout can both lead to the window being destroyed, so it is
    // checked after each.
    const qz::WindowWatch self(this);
    qzPanel::OnSize(event);
    if (self)
        CreateLayout();
    if (self)
        Refresh();
}

void qzHtmlWindow::OnDraw(qzDC& dc) {
    if (m_drawingLocks > 0 || !m_root)
        return;
    const qzRect box = GetUpdateRegion().GetBox();
    // The update box is relative to the window, so the scrolled distance is added to get a
    // position on the page. Draw receives the first and last row to paint: a top of 100 and a
    // height of 50 give 100 to 149.
    const int top = GetViewStart().y * qzHTML_SCROLL_STEP + box.y;
    dc.SetMapMode(qzMM_TEXT);
    dc.SetBackgroundMode(qzTRANSPARENT);
    m_root->Draw(dc, 0, 0, top, top + box.height - 1);
}

// Settings

void qzHtmlWindow::SetFonts(const qzString& normalFace, const qzString& fixedFace,
                            const int* sizes) {
    // The cells on show were made with the old fonts, so a page that is present has to be built
    // again.
    m_parser->SetFonts(normalFace, fixedFace, sizes);
    if (!m_root)
        return;

    // Should the page no longer open, its text is still at hand.
    const qzString page = std::exchange(m_openedPage, qzString());
    const qz::WindowWatch self(this);
    const bool loaded = !page.IsEmpty() && LoadPage(page);
    // ShowProcessedText clears m_openedPage, so the address is put back afterwards. It gets a copy
    // of the text, because m_pageAsItCame would vanish with the window if that were destroyed
    // during parsing.
    if (!loaded && self && ShowProcessedText(qzString(m_pageAsItCame)))
        m_openedPage = page;
}

void qzHtmlWindow::ReadCustomization(qzConfigBase* config, const qzString& path) {
    qzString fixedFace;
    qzString normalFace;
    int sizes[qzHTML_FONT_SIZE_COUNT] = {};
    {
        // The block ends before SetFonts is called, so the configuration path is restored by the
        // time a page is loaded and other code runs.
        const qz::ScopedConfigPath inPath(config, path);
        // The present value is the default, so a missing key changes nothing. New borders show
        // once SetFonts has rebuilt the page.
        config->Read(kBordersKey, &m_borders, m_borders);
        fixedFace = config->Read(kFixedFaceKey, m_parser->GetFixedFace());
        normalFace = config->Read(kNormalFaceKey, m_parser->GetNormalFace());
        for (int i = 0; i < qzHTML_FONT_SIZE_COUNT; ++i)
            config->Read(FontSizeKey(i), &sizes[i], m_parser->GetFontSizes()[i]);
    }
    SetFonts(normalFace, fixedFace, sizes);
}

// Uses the same keys as ReadCustomization, so a change to one method must be made in the other as
// well.
void qzHtmlWindow::WriteCustomization(qzConfigBase* config, const qzString& path) {
    const qz::ScopedConfigPath inPath(config, path);
    config->Write(kBordersKey, m_borders);
    config->Write(kFixedFaceKey, m_parser->GetFixedFace());
    config->Write(kNormalFaceKey, m_parser->GetNormalFace());
    for (int i = 0; i < qzHTML_FONT_SIZE_COUNT; ++i)
        config->Write(FontSizeKey(i), m_parser->GetFontSizes()[i]);
}
