#include <qz/controls/notebook.h>

#include "controls/tab_items.h"
#include "windowing/window_private.h"
#include "windowing/window_watch.h"

#include <qz/core/log.h>
#include <qz/windowing/panel.h>
#include <qz/windowing/system_settings.h>
#include <qz/windowing/theme_engine.h>

#include <algorithm>
#include <utility>

using qz::SendTo;

const qzEventType qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGED = qzNewEventType();
const qzEventType qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGING = qzNewEventType();

QZ_DYNAMIC_CLASS(qzNotebookEvent, qzNotifyEvent)
QZ_DYNAMIC_CLASS(qzNotebook, qzControl)

QZ_EVENT_TABLE(qzNotebook, qzControl,
               qzOn(qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGED, &qzNotebook::OnSelChange),
               qzOn(qzEVT_SIZE, &qzNotebook::OnSize),
               qzOn(qzEVT_SET_FOCUS, &qzNotebook::OnSetFocus),
               qzOn(qzEVT_NAVIGATION_KEY, &qzNotebook::OnNavigationKey))

namespace {

constexpr long kTabsAtSide = qzNOTEBOOK_TABS_LEFT | qzNOTEBOOK_TABS_RIGHT;

/// What the edges around a page take up, in each direction.
constexpr int kPageFrame = 7;

constexpr qz::FlagPair kStyles[] = {{qzNOTEBOOK_FIXED_WIDTH, TCS_FIXEDWIDTH},
                                    {qzNOTEBOOK_MULTILINE, TCS_MULTILINE}};

DWORD TabPlacementStyle(long style) {
    if (style & qzNOTEBOOK_TABS_BOTTOM)
        return TCS_BOTTOM;
    if (style & qzNOTEBOOK_TABS_LEFT)
        return TCS_VERTICAL;
    return style & qzNOTEBOOK_TABS_RIGHT ? TCS_VERTICAL | TCS_RIGHT : 0;
}

} // namespace

qzNotebookBase::qzNotebookBase() = default;

qzNotebookBase::~qzNotebookBase() = default;

void qzNotebookBase::SetImageList(qzImageList* list) {
    m_imageList.Borrow(list);
}

void qzNotebookBase::AssignImageList(qzImageList* list) {
    SetImageList(list);
    m_imageList.TakeOwnership();
}

int qzNotebookBase::GetRowCount() const {
    return 1;
}

qzSize qzNotebookBase::CalcSizeFromPage(const qzSize& pageSize) const {
    qzRect tab(0, 0, 0, 0);
    if (GetPageCount() > 0 && !qz::GetTabRect(m_hWnd, 0, tab))
        tab = GetTabBandFromFrame();

    const bool atSide = HasFlag(kTabsAtSide);
    return qzSize(pageSize.width + kPageFrame + (atSide ? tab.width : 0),
                  pageSize.height + kPageFrame + (atSide ? 0 : tab.height));
}

// A tab control too small to show its first tab will not say where it is, although it knows how
// much room its tabs take: the frame around the pages is that much thicker on their side.
qzRect qzNotebookBase::GetTabBandFromFrame() const {
    RECT frame = {0, 0, 0, 0};
    SendTo(m_hWnd, TCM_ADJUSTRECT, TRUE, &frame);
    const int across = frame.right - frame.left;
    const int down = frame.bottom - frame.top;
    return HasFlag(kTabsAtSide) ? qzRect(0, 0, std::max(across - down, 0), 0)
                                : qzRect(0, 0, 0, std::max(down - across, 0));
}

qzSize qzNotebookBase::DoGetBestSize() const {
    qzSize largest(0, 0);
    for (const qzWindow* page : m_pages) {
        const qzSize best = page->GetBestSize();
        largest =
            qzSize(std::max(largest.width, best.width), std::max(largest.height, best.height));
    }
    return CalcSizeFromPage(largest);
}

qzWindow* qzNotebookBase::GetFrontChild() const {
    return GetPage(GetSelection());
}

bool qzNotebookBase::AddPage(qzWindow* page, const qzString& text, bool select, int image) {
    return InsertPage(GetPageCount(), page, text, select, image);
}

bool qzNotebookBase::DeletePage(int page) {
    const qz::WindowWatch window(GetPage(page));
    if (!DoRemovePage(page))
        return false;
    delete window.Get();
    return true;
}

bool qzNotebookBase::RemovePage(int page) {
    return DoRemovePage(page) != nullptr;
}

qzWindow* qzNotebookBase::DoRemovePage(int page) {
    qzWindow* window = GetPage(page);
    if (window)
        m_pages.RemoveAt(page);
    return window;
}

bool qzNotebookBase::DeleteAllPages() {
    // Deleting a page can move the focus, whose handlers must not find deleted pages.
    const qzArrayPages pages = std::move(m_pages);
    for (qzWindow* page : pages)
        delete page;
    return true;
}

int qzNotebookBase::GetNextPage(bool forward) const {
    const int count = GetPageCount();
    if (count == 0)
        return -1;

    const int selection = GetSelection();
    if (forward)
        return selection + 1 == count ? 0 : selection + 1;
    return selection == 0 ? count - 1 : selection - 1;
}

qzNotebook::qzNotebook() = default;

qzNotebook::qzNotebook(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                       long style, const qzString& name) {
    Create(parent, id, pos, size, style, name);
}

bool qzNotebook::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                        long style, const qzString& name) {
    // The oldest controls cannot put tabs elsewhere, and the themed ones draw them wrongly there.
    if (!qz::HasControls(qz::kControls470) || qz::HasControls(qz::kControls600))
        style &= ~(kTabsAtSide | qzNOTEBOOK_TABS_BOTTOM);

    if (!CreateControl(parent, id, pos, size, style, qzDefaultValidator, name) ||
        !MSWCreateControl(WC_TABCONTROLA, qzString(), pos, size, style | qzTAB_TRAVERSAL))
        return false;

    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE));
    return true;
}

QZDWORD qzNotebook::MSWGetStyle(long style, QZDWORD* exStyle) const {
    const QZDWORD common = qzControl::MSWGetStyle(style, exStyle);
    if (exStyle)
        *exStyle = 0;
    return common | WS_TABSTOP | qz::ToNativeFlags(kStyles, style) | TabPlacementStyle(style);
}

bool qzNotebook::SetPageText(int page, const qzString& text) {
    if (!IsValidPage(page) || !qz::SetTabText(m_hWnd, page, text))
        return false;
    LayOutPages();
    return true;
}

qzString qzNotebook::GetPageText(int page) const {
    return IsValidPage(page) ? qz::GetTabText(m_hWnd, page) : qzString();
}

bool qzNotebook::SetPageImage(int page, int image) {
    if (!IsValidPage(page) || !qz::SetTabImage(m_hWnd, page, image))
        return false;
    LayOutPages();
    return true;
}

int qzNotebook::GetPageImage(int page) const {
    return IsValidPage(page) ? qz::GetTabImage(m_hWnd, page) : -1;
}

void qzNotebook::SetImageList(qzImageList* list) {
    SendTo(m_hWnd, TCM_SETIMAGELIST, 0, qz::HandleOf(list));
    qzNotebookBase::SetImageList(list);
    LayOutPages();
}

int qzNotebook::GetRowCount() const {
    return SendTo<int>(m_hWnd, TCM_GETROWCOUNT);
}

void qzNotebook::SetPageSize(const qzSize& size) {
    RECT rect = {0, 0, size.width, size.height};
    SendTo(m_hWnd, TCM_ADJUSTRECT, TRUE, &rect);
    SetSize(qz::FromRECT(rect).GetSize());
}

void qzNotebook::SetPadding(const qzSize& size) {
    SendTo(m_hWnd, TCM_SETPADDING, 0, qz::PackSize(size));
    LayOutPages();
}

void qzNotebook::SetTabSize(const qzSize& size) {
    SendTo(m_hWnd, TCM_SETITEMSIZE, 0, qz::PackSize(size));
    LayOutPages();
}

bool qzNotebook::SetFont(const qzFont& font) {
    if (!qzControl::SetFont(font))
        return false;
    LayOutPages();
    return true;
}

// Styles decide whether the tabs take several rows, and how wide they are.
void qzNotebook::SetWindowStyleFlag(long style) {
    qzNotebookBase::SetWindowStyleFlag(style);
    LayOutPages();
}

qzRect qzNotebook::GetPageRect() const {
    const qzSize size = GetSize();
    RECT rect = {0, 0, size.width, size.height};
    SendTo(m_hWnd, TCM_ADJUSTRECT, FALSE, &rect);
    return qz::FromRECT(rect);
}

bool qzNotebook::InsertPage(int index, qzWindow* page, const qzString& text, bool select,
                            int image) {
    if (!page || index < 0 || index > GetPageCount())
        return false;

    if (qzUxThemeEngine::Get() && qzDynamicCast<qzPanel>(page))
        qzNotebookApplyThemeBackground(this, page, qzNotebookGetThemeBackgroundColour(this));

    if (!qz::InsertTab(m_hWnd, index, text, image)) {
        qzLogError("Can't create the notebook page '%s'.", text.c_str());
        return false;
    }
    if (m_selection >= index)
        ++m_selection;
    m_pages.Insert(page, index);

    // Taking the style away first spares the repainting that hiding a visible window causes.
    const HWND hwnd = page->GetHWND();
    ::SetWindowLongA(hwnd, GWL_STYLE, ::GetWindowLongA(hwnd, GWL_STYLE) & ~WS_VISIBLE);
    page->Hide();
    LayOutPages();

    // A notebook with pages always shows one, so a handler may not refuse the first.
    if (m_selection == -1)
        ChangePage(select ? index : 0, false);
    else if (select)
        SetSelection(index);
    return true;
}

qzWindow* qzNotebook::DoRemovePage(int page) {
    qzWindow* removed = qzNotebookBase::DoRemovePage(page);
    if (!removed)
        return nullptr;

    SendTo(m_hWnd, TCM_DELETEITEM, page);
    LayOutPages();
    if (m_pages.IsEmpty()) {
        m_selection = -1;
    } else if (m_selection >= page) {
        const int old = std::exchange(m_selection, -1);
        ChangePage(old == page && old < GetPageCount() ? old : old - 1, false);
    } else if (qzWindow* selected = GetPage(m_selection)) {
        selected->Refresh();
    }
    return removed;
}

bool qzNotebook::DeleteAllPages() {
    m_selection = -1;
    qzNotebookBase::DeleteAllPages();
    SendTo(m_hWnd, TCM_DELETEALLITEMS);
    return true;
}

int qzNotebook::SetSelection(int page) {
    if (!IsValidPage(page))
        return -1;

    const qz::WindowWatch self(this);
    if (page != m_selection)
        ChangePage(page, true);
    return self ? m_selection : -1;
}

void qzNotebook::ChangePage(int page, bool mayVeto) {
    const qz::WindowWatch self(this);
    qzNotebookEvent event(qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGING, GetId(), page, m_selection);
    const bool vetoed = SendOwnEvent(event) && !event.IsAllowed();
    if (!self || (vetoed && mayVeto))
        return;

    event.Allow();
    event.SetEventType(qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGED);
    SendOwnEvent(event);
    if (self && !mayVeto && m_selection == -1)
        ShowPage(page);
    // A handler may have gone on to yet another page.
    if (self && m_selection != -1)
        SendTo(m_hWnd, TCM_SETCURSEL, m_selection);
}

void qzNotebook::ShowPage(int page) {
    if (page != -1 && !IsValidPage(page))
        return;

    const qz::WindowWatch self(this);
    const qz::WindowWatch shown(GetPage(page));
    m_selection = page;
    // The new page comes first and takes the keyboard from the old one, which then no longer
    // holds it when it goes: hiding a window that holds the keyboard sends it to the next control,
    // out of the notebook. In a window that is not on the screen the focus would activate that
    // window unseen.
    if (shown) {
        const bool follow = MayTakeFocus();
        shown->Show();
        if (shown && follow && ::IsWindowVisible(shown->GetHWND()))
            shown->SetFocus();
    }
    for (int other = 0; self && other < GetPageCount(); ++other) {
        if (other != page)
            m_pages[other]->Hide();
    }
}

/// Whether the keyboard may follow the page: not when the user is at work in another window,
/// which may be the one choosing the pages.
bool qzNotebook::MayTakeFocus() const {
    const HWND focus = ::GetFocus();
    return !focus || focus == m_hWnd || ::IsChild(m_hWnd, focus) || ::IsChild(focus, m_hWnd);
}

void qzNotebook::OnSelChange(qzNotebookEvent& event) {
    event.Skip();
    // The events of notebooks on our pages pass through here too.
    if (event.GetEventObject() == this)
        ShowPage(event.GetSelection());
}

void qzNotebook::OnSize(qzSizeEvent& event) {
    event.Skip();
    LayOutPages();
}

// The tabs take more or fewer rows as they come, go and change, and the pages must not cover them.
void qzNotebook::LayOutPages() {
    const qz::WindowWatch self(this);
    const qzRect rect = GetPageRect();
    for (int page = 0; self && page < GetPageCount(); ++page)
        m_pages[page]->SetSize(rect);
}

void qzNotebook::OnSetFocus(qzFocusEvent& event) {
    event.Skip();
    if (qzWindow* page = GetPage(m_selection))
        page->SetFocus();
}

void qzNotebook::OnNavigationKey(qzNavigationKeyEvent& event) {
    if (event.IsWindowChange()) {
        SetSelection(GetNextPage(event.GetDirection()));
    } else if (event.GetEventObject() == GetParent()) {
        EnterPage(event);
    } else if (GetParent()) {
        event.SetCurrentFocus(this);
        GetParent()->GetEventHandler()->ProcessEvent(event);
    }
}

// A page that is a panel hands the key on itself; a page that is a single control, such as a text
// or a grid, has nobody else to do it.
bool qzNotebook::MSWProcessMessage(QZMSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && qz::IsKeyDown(VK_CONTROL) &&
        !qz::IsKeyDown(VK_MENU)) {
        qzNavigationKeyEvent event;
        event.SetDirection(!qz::IsKeyDown(VK_SHIFT));
        event.SetWindowChange(true);
        event.SetEventObject(this);
        if (GetEventHandler()->ProcessEvent(event))
            return true;
    }
    return qzNotebookBase::MSWProcessMessage(msg);
}

void qzNotebook::EnterPage(qzNavigationKeyEvent& event) {
    const qz::WindowWatch page(GetPage(m_selection));
    if (!page) {
        SetFocus();
        return;
    }

    event.SetEventObject(this);
    if (!page->GetEventHandler()->ProcessEvent(event) && page)
        page->SetFocus();
    event.Skip(false);
}

void qzNotebook::SetConstraintSizes(bool) {
    qzControl::SetConstraintSizes(false);
}

bool qzNotebook::DoPhase(int) {
    return true;
}

bool qzNotebook::MSWOnScroll(int orientation, QZWORD code, QZWORD position, QZHWND control) {
    // The arrows that scroll the tabs are the native control's own business.
    return !control && qzWindow::MSWOnScroll(orientation, code, position, control);
}

bool qzNotebook::MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) {
    const UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
    if (code != TCN_SELCHANGING && code != TCN_SELCHANGE)
        return qzControl::MSWOnNotify(id, lParam, result);

    qzNotebookEvent event(code == TCN_SELCHANGE ? qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGED
                                                : qzEVT_COMMAND_NOTEBOOK_PAGE_CHANGING,
                          GetId(), SendTo<int>(m_hWnd, TCM_GETCURSEL), m_selection);
    event.SetInt(id);
    const bool processed = SendOwnEvent(event);
    *result = !event.IsAllowed();
    return processed;
}
