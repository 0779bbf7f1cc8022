// The list control as a window: creation, styles, columns, image lists and the label editor.
#include <qz/controls/list_ctrl.h>

#include "controls/label_editor.h"
#include "controls/list_native.h"
#include "windowing/window_watch.h"

#include <qz/controls/text_ctrl.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/windowing/system_settings.h>

using qz::SendTo;

QZ_DYNAMIC_CLASS(qzListCtrl, qzControl)
QZ_DYNAMIC_CLASS(qzListView, qzListCtrl)

QZ_EVENT_TABLE(qzListCtrl, qzControl, qzOn(qzEVT_PAINT, &qzListCtrl::OnPaint))

namespace {

constexpr DWORD kBaseStyle =
    WS_CHILD | WS_VISIBLE | WS_TABSTOP | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS;

constexpr qz::FlagPair kStyles[] = {{qzLIST_ICON_VIEW, LVS_ICON},
                                    {qzLIST_SMALL_ICON_VIEW, LVS_SMALLICON},
                                    {qzLIST_LIST_VIEW, LVS_LIST},
                                    {qzLIST_REPORT_VIEW, LVS_REPORT},
                                    {qzLIST_ICONS_AT_TOP, LVS_ALIGNTOP},
                                    {qzLIST_ICONS_AT_LEFT, LVS_ALIGNLEFT},
                                    {qzLIST_AUTO_ARRANGE, LVS_AUTOARRANGE},
                                    {qzLIST_VIRTUAL, LVS_OWNERDATA},
                                    {qzLIST_RENAME_LABELS, LVS_EDITLABELS},
                                    {qzLIST_NO_HEADINGS, LVS_NOCOLUMNHEADER},
                                    {qzLIST_FLAT_HEADINGS, LVS_NOSORTHEADER},
                                    {qzLIST_SINGLE_SELECT, LVS_SINGLESEL},
                                    {qzLIST_SORT_ASCENDING, LVS_SORTASCENDING},
                                    {qzLIST_SORT_DESCENDING, LVS_SORTDESCENDING}};

/// Of each of these, one bit is meant at a time.
constexpr long kStyleGroups[] = {
    qzLIST_ICON_VIEW | qzLIST_SMALL_ICON_VIEW | qzLIST_LIST_VIEW | qzLIST_REPORT_VIEW,
    qzLIST_ICONS_AT_TOP | qzLIST_ICONS_AT_LEFT, qzLIST_SORT_ASCENDING | qzLIST_SORT_DESCENDING};

constexpr int kNativeImageLists[] = {LVSIL_NORMAL, LVSIL_SMALL, LVSIL_STATE};

constexpr int kDefaultColumnWidth = 80;

/// All the bits of the groups to which `style` has a bit.
long GroupsOf(long style) {
    long bits = 0;
    for (const long group : kStyleGroups)
        bits |= style & group ? group : 0;
    return bits;
}

bool IsImageListKind(int which) {
    return which >= qzLIST_IMAGES_NORMAL && which <= qzLIST_IMAGES_STATE;
}

} // namespace

qzListCtrl::qzListCtrl() = default;

qzListCtrl::qzListCtrl(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                       long style, const qzValidator& validator, const qzString& name) {
    Create(parent, id, pos, size, style, validator, name);
}

qzListCtrl::~qzListCtrl() {
    m_deletingAllItems = true;
    FreeAllInternalData();
    qz::DeleteLabelEditor(m_textCtrl);
}

bool qzListCtrl::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                        long style, const qzValidator& validator, const qzString& name) {
    const qzRect rect = qz::InitialRect(pos, size);
    return CreateControl(parent, id, pos, size, style, validator, name) &&
           DoCreateControl(rect.x, rect.y, rect.width, rect.height);
}

bool qzListCtrl::DoCreateControl(int x, int y, int width, int height) {
    QZDWORD exStyle = 0;
    long noOldStyle = 0;
    DWORD style = kBaseStyle | MSWGetStyle(m_windowStyle, &exStyle) |
                  ConvertToMSWStyle(noOldStyle, m_windowStyle);
    if (!IsShown())
        style &= ~WS_VISIBLE;

    m_hWnd =
        ::CreateWindowExA(exStyle, WC_LISTVIEWA, "", style, x, y, width, height, MSWGetParent(),
                          reinterpret_cast<HMENU>(INT_PTR{GetId()}), qzGetInstance(), nullptr);
    if (!m_hWnd) {
        qzLogError(
            "%s",
            qzTranslate("Can't create list control window, check that comctl32.dll is installed."));
        return false;
    }

    if ((style & LVS_REPORT) && qz::HasControls(qz::kControls470))
        SendTo(m_hWnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_WINDOW));
    SetForegroundColour(GetParent()->GetForegroundColour());
    SubclassWin(m_hWnd);
    // Without a font of its own, the list keeps the one that Windows gives it.
    ApplyFontGivenEarly();
    return true;
}

long qzListCtrl::ConvertToMSWStyle(long& oldStyle, long style) const {
    if ((style & qzLIST_VIRTUAL) && !qz::HasControls(qz::kControls470)) {
        const int version = qzApp::GetComCtl32Version();
        qzLogWarning(qzTranslate("Please install a newer version of comctl32.dll\n"
                                 "(at least version 4.70 is required but you have %d.%02d)\n"
                                 "or this program won't operate correctly."),
                     version / 100, version % 100);
    }
    oldStyle &= ~qz::ToNativeFlags(kStyles, GroupsOf(style) & ~style);
    return qz::ToNativeFlags(kStyles, style);
}

void qzListCtrl::UpdateStyle() {
    if (!m_hWnd)
        return;

    const long current = ::GetWindowLongA(m_hWnd, GWL_STYLE);
    long others = current & ~qz::ToNativeFlags(kStyles, ~0L);
    const long listBits = ConvertToMSWStyle(others, m_windowStyle);
    if ((others | listBits) == current)
        return;
    ::SetWindowLongA(m_hWnd, GWL_STYLE, others | listBits);
    // Report view may have made the heading.
    MSWReapplyToNativeWindow();
    Refresh();
}

void qzListCtrl::SetWindowStyleFlag(long style) {
    m_windowStyle = style;
    UpdateStyle();
}

void qzListCtrl::SetSingleStyle(long style, bool add) {
    const long current = GetWindowStyleFlag();
    qzListCtrl::SetWindowStyleFlag(add ? (current & ~GroupsOf(style)) | style : current & ~style);
}

bool qzListCtrl::SetForegroundColour(const qzColour& colour) {
    if (!qzControl::SetForegroundColour(colour))
        return false;
    SendTo(m_hWnd, LVM_SETTEXTCOLOR, 0, colour.GetRGB());
    return true;
}

bool qzListCtrl::SetBackgroundColour(const qzColour& colour) {
    if (!qzControl::SetBackgroundColour(colour))
        return false;
    SendTo(m_hWnd, LVM_SETBKCOLOR, 0, colour.GetRGB());
    SendTo(m_hWnd, LVM_SETTEXTBKCOLOR, 0, colour.GetRGB());
    return true;
}

qzColour qzListCtrl::GetTextColour() const {
    const auto colour = SendTo<COLORREF>(m_hWnd, LVM_GETTEXTCOLOR);
    return qzColour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

void qzListCtrl::SetTextColour(const qzColour& colour) {
    SendTo(m_hWnd, LVM_SETTEXTCOLOR, 0, PALETTERGB(colour.Red(), colour.Green(), colour.Blue()));
}

bool qzListCtrl::GetColumn(int column, qzListItem& item) const {
    constexpr qz::FlagPair kFields[] = {{qzLIST_FIELD_TEXT, LVCF_TEXT},
                                        {qzLIST_FIELD_FORMAT, LVCF_FMT},
                                        {qzLIST_FIELD_IMAGE, LVCF_IMAGE}};
    const long wanted = item.GetMask();
    char text[qz::kListTextSize + 1] = "";
    LVCOLUMNA native = {};
    native.mask = LVCF_WIDTH | qz::ToNativeFlags(kFields, wanted);
    native.pszText = text;
    native.cchTextMax = qz::kListTextSize;
    const bool found = SendTo(m_hWnd, LVM_GETCOLUMNA, column, &native);

    item.SetWidth(native.cx);
    if (wanted & qzLIST_FIELD_TEXT)
        item.SetText(text);
    if (wanted & qzLIST_FIELD_FORMAT)
        item.SetFormat(qz::ColumnFormatFromNative(native.fmt));
    if (wanted & qzLIST_FIELD_IMAGE)
        item.SetImage(native.iImage);
    item.SetMask(wanted);
    return found;
}

bool qzListCtrl::SetColumn(int column, const qzListItem& item) {
    const LVCOLUMNA native = qz::FillNativeListColumn(item);
    return SendTo(m_hWnd, LVM_SETCOLUMNA, column, &native);
}

long qzListCtrl::InsertColumn(long column, const qzListItem& item) {
    LVCOLUMNA native = qz::FillNativeListColumn(item);
    if (!(native.mask & LVCF_WIDTH)) {
        native.mask |= LVCF_WIDTH;
        native.cx = kDefaultColumnWidth;
    }
    if (!m_hWnd || SendTo<int>(m_hWnd, LVM_INSERTCOLUMNA, column, &native) == -1)
        return 0;
    // The first column may have made the heading.
    if (++m_columnCount == 1)
        MSWReapplyToNativeWindow();
    return 1;
}

long qzListCtrl::InsertColumn(long column, const qzString& heading, int format, int width) {
    qzListItem item;
    item.SetText(heading);
    item.SetFormat(format);
    if (width >= 0)
        item.SetWidth(width);
    return InsertColumn(column, item);
}

bool qzListCtrl::DeleteColumn(int column) {
    if (!SendTo(m_hWnd, LVM_DELETECOLUMN, column))
        return false;
    if (m_columnCount > 0)
        --m_columnCount;
    return true;
}

bool qzListCtrl::DeleteAllColumns() {
    while (m_columnCount > 0) {
        if (!DeleteColumn(0))
            return false;
    }
    return true;
}

int qzListCtrl::GetColumnWidth(int column) const {
    return SendTo<int>(m_hWnd, LVM_GETCOLUMNWIDTH, column);
}

bool qzListCtrl::SetColumnWidth(int column, int width) {
    return SendTo(m_hWnd, LVM_SETCOLUMNWIDTH, HasFlag(qzLIST_LIST_VIEW) ? -1 : column,
                  MAKELPARAM(width, 0));
}

qzImageList* qzListCtrl::GetImageList(int which) const {
    return IsImageListKind(which) ? m_imageLists[which].Get() : nullptr;
}

void qzListCtrl::SetImageList(qzImageList* list, int which) {
    if (!IsImageListKind(which))
        return;
    SendTo(m_hWnd, LVM_SETIMAGELIST, kNativeImageLists[which], qz::HandleOf(list));
    m_imageLists[which].Borrow(list);
}

void qzListCtrl::AssignImageList(qzImageList* list, int which) {
    SetImageList(list, which);
    if (IsImageListKind(which))
        m_imageLists[which].TakeOwnership();
}

qzTextCtrl* qzListCtrl::EditLabel(long item, qzClassInfo* textClass) {
    // The native control forgets an editor opened while it ends an edit, yet leaves its window
    // shown, and that window then asks to be painted without end.
    if (m_endingLabelEdit)
        return nullptr;
    std::unique_ptr<qzTextCtrl> editor(qz::CreateLabelEditor(textClass));
    if (!editor)
        return nullptr;

    const qz::WindowWatch self(this);
    SetFocus();
    const HWND editBox = self ? SendTo<HWND>(m_hWnd, LVM_EDITLABELA, item) : nullptr;
    if (!self || !editBox)
        return nullptr;

    qz::DeleteLabelEditor(m_textCtrl);
    m_textCtrl = editor.release();
    qz::AttachLabelEditor(*m_textCtrl, this, editBox, qzTEXT_PROCESS_TAB);
    return m_textCtrl;
}

bool qzListCtrl::EndEditLabel(bool) {
    return false;
}

bool qzListCtrl::MSWCommand(QZUINT code, QZWORD id) {
    return qz::SendLabelEditorEvent(*this, code, id);
}

QZLRESULT qzListCtrl::MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) {
    return qz::PassOnWithLabelEditor(*this, LVM_GETEDITCONTROL, message, wParam, lParam);
}

qzString qzListCtrl::OnGetItemText(long, long) const {
    return qzString();
}

int qzListCtrl::OnGetItemImage(long) const {
    return -1;
}

qzListItemAttr* qzListCtrl::OnGetItemAttr(long) const {
    return nullptr;
}
