#include <qz/controls/tab_ctrl.h>

#include "controls/tab_items.h"
#include "windowing/window_watch.h"

#include <qz/windowing/system_settings.h>

using qz::SendTo;

const qzEventType qzEVT_COMMAND_TAB_SEL_CHANGED = qzNewEventType();
const qzEventType qzEVT_COMMAND_TAB_SEL_CHANGING = qzNewEventType();

QZ_DYNAMIC_CLASS(qzTabEvent, qzNotifyEvent)
QZ_DYNAMIC_CLASS(qzTabCtrl, qzControl)

QZ_EVENT_TABLE(qzTabCtrl, qzControl, qzOn(qzEVT_SYS_COLOUR_CHANGED, &qzTabCtrl::OnSysColourChanged))

namespace {

constexpr qz::FlagPair kStyles[] = {{qzTABS_FIXED_WIDTH, TCS_FIXEDWIDTH},
                                    {qzTABS_MULTILINE, TCS_MULTILINE},
                                    {qzTABS_OWNER_DRAWN, TCS_OWNERDRAWFIXED},
                                    {qzSIMPLE_BORDER, WS_BORDER}};

constexpr qz::FlagPair kHitFlags[] = {{qzTABS_HIT_NOWHERE, TCHT_NOWHERE},
                                      {qzTABS_HIT_ICON, TCHT_ONITEMICON},
                                      {qzTABS_HIT_LABEL, TCHT_ONITEMLABEL}};

} // namespace

qzTabCtrl::qzTabCtrl() = default;

qzTabCtrl::qzTabCtrl(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                     long style, const qzString& name) {
    Create(parent, id, pos, size, style, name);
}

qzTabCtrl::~qzTabCtrl() {
    // The base still has to destroy the native window.
    const HWND hwnd = GetHWND();
    UnsubclassWin();
    SetHWND(hwnd);
}

bool qzTabCtrl::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                       long style, const qzString& name) {
    m_imageList = nullptr;
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE));
    SetForegroundColour(qzColour(0, 0, 0));

    const qzRect rect = qz::InitialRect(pos, size);
    if (!CreateControl(parent, id < 0 ? qzID_ANY : id, pos, size, style, qzDefaultValidator,
                       name) ||
        !MSWCreateControl(WC_TABCONTROLA, TCS_TOOLTIPS | qz::ToNativeFlags(kStyles, style),
                          rect.GetPosition(), rect.GetSize(), qzString(), 0))
        return false;

    SetFont(qzSystemSettings::GetFont(qzSYS_FONT_DEFAULT_GUI));
    return true;
}

bool qzTabCtrl::InsertItem(int item, const qzString& text, int image, void* data) {
    return qz::InsertTab(m_hWnd, item, text, image, data);
}

bool qzTabCtrl::DeleteItem(int item) {
    return SendTo(m_hWnd, TCM_DELETEITEM, item);
}

bool qzTabCtrl::DeleteAllItems() {
    return SendTo(m_hWnd, TCM_DELETEALLITEMS);
}

int qzTabCtrl::GetItemCount() const {
    return SendTo<int>(m_hWnd, TCM_GETITEMCOUNT);
}

int qzTabCtrl::GetSelection() const {
    return SendTo<int>(m_hWnd, TCM_GETCURSEL);
}

int qzTabCtrl::SetSelection(int item) {
    return SendTo<int>(m_hWnd, TCM_SETCURSEL, item);
}

int qzTabCtrl::GetCurFocus() const {
    return SendTo<int>(m_hWnd, TCM_GETCURFOCUS);
}

qzString qzTabCtrl::GetItemText(int item) const {
    return qz::GetTabText(m_hWnd, item);
}

bool qzTabCtrl::SetItemText(int item, const qzString& text) {
    return qz::SetTabText(m_hWnd, item, text);
}

int qzTabCtrl::GetItemImage(int item) const {
    return qz::GetTabImage(m_hWnd, item);
}

bool qzTabCtrl::SetItemImage(int item, int image) {
    return qz::SetTabImage(m_hWnd, item, image);
}

void* qzTabCtrl::GetItemData(int item) const {
    TCITEMA tab = qz::MakeTabItem(TCIF_PARAM);
    return SendTo(m_hWnd, TCM_GETITEMA, item, &tab) ? reinterpret_cast<void*>(tab.lParam) : nullptr;
}

bool qzTabCtrl::SetItemData(int item, void* data) {
    TCITEMA tab = qz::MakeTabItem(TCIF_PARAM);
    tab.lParam = reinterpret_cast<LPARAM>(data);
    return SendTo(m_hWnd, TCM_SETITEMA, item, &tab);
}

void qzTabCtrl::SetImageList(qzImageList* list) {
    m_imageList = list;
    SendTo(m_hWnd, TCM_SETIMAGELIST, 0, qz::HandleOf(list));
}

bool qzTabCtrl::GetItemRect(int item, qzRect& rect) const {
    return qz::GetTabRect(m_hWnd, item, rect);
}

int qzTabCtrl::GetRowCount() const {
    return SendTo<int>(m_hWnd, TCM_GETROWCOUNT);
}

int qzTabCtrl::HitTest(const qzPoint& point, long& flags) const {
    TCHITTESTINFO hit = {{point.x, point.y}, 0};
    const int item = SendTo<int>(m_hWnd, TCM_HITTEST, 0, &hit);
    flags = qz::FromNativeFlags(kHitFlags, hit.flags);
    return item;
}

void qzTabCtrl::SetItemSize(const qzSize& size) {
    SendTo(m_hWnd, TCM_SETITEMSIZE, 0, qz::PackSize(size));
}

void qzTabCtrl::SetPadding(const qzSize& padding) {
    SendTo(m_hWnd, TCM_SETPADDING, 0, qz::PackSize(padding));
}

void qzTabCtrl::OnSysColourChanged(qzSysColourChangedEvent& event) {
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE));
    Refresh();
    qzWindow::OnSysColourChanged(event);
}

bool qzTabCtrl::MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) {
    const UINT code = reinterpret_cast<NMHDR*>(lParam)->code;
    if (code != TCN_SELCHANGING && code != TCN_SELCHANGE)
        return qzControl::MSWOnNotify(id, lParam, result);

    qzTabEvent event(code == TCN_SELCHANGE ? qzEVT_COMMAND_TAB_SEL_CHANGED
                                           : qzEVT_COMMAND_TAB_SEL_CHANGING,
                     GetId());
    event.SetEventObject(this);
    event.SetInt(id);
    event.SetSelection(GetSelection());
    if (code == TCN_SELCHANGING)
        m_tabBeforeChange = GetSelection();
    event.SetOldSelection(m_tabBeforeChange);
    const bool processed = ProcessEvent(event);
    // A refused change keeps the tab that was current, as a notebook keeps its page.
    if (code == TCN_SELCHANGING) {
        m_changeRefused = !event.IsAllowed();
        *result = m_changeRefused;
    }
    return processed;
}

QZLRESULT qzTabCtrl::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    if (message != WM_KEYDOWN)
        return qzControl::MSWWindowProc(message, wParam, lParam);

    // Some versions of the native control move to the tab that an arrow key asks for even when
    // the change is refused, and then send no changed event: put the kept tab back.
    const int kept = GetSelection();
    m_changeRefused = false;
    const qz::WindowWatch self(this);
    const QZLRESULT result = qzControl::MSWWindowProc(message, wParam, lParam);
    if (self && m_changeRefused && GetSelection() != kept)
        SetSelection(kept);
    return result;
}
