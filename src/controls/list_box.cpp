#include <qz/controls/list_box.h>

#include "controls/control_support.h"
#include "core/handles.h"

#include <qz/graphics/dc.h>
#include <qz/windowing/owner_drawn.h>
#include <qz/windowing/system_settings.h>

#include <algorithm>
#include <optional>

QZ_DYNAMIC_CLASS(qzListBox, qzControl)

namespace {

constexpr int kMinBestRows = 3;
constexpr int kMaxBestRows = 10;
/// Room beside the widest item, in average characters.
constexpr int kSpareCharacters = 3;
constexpr int kMaxExtent = 0xFFFF;
constexpr int kNotMeasured = -1;
/// The height of an owner-drawn row beyond its text.
constexpr int kRowPadding = 2;

/// The drawing record of a plain item, which has no column for a tick.
class qzListBoxItem : public qzOwnerDrawn {
public:
    explicit qzListBoxItem(const qzString& text = qzString()) : qzOwnerDrawn(text) {
        SetMarginWidth(0);
    }
};

/// Measures how far a list has to scroll sideways to show a text.
class ExtentMeter {
public:
    explicit ExtentMeter(const qzWindow& list)
        : m_dc(list.GetHWND()), m_font(m_dc, list.GetFont().GetHFONT()) {
        ::GetTextMetricsA(m_dc, &m_metrics);
    }

    int Measure(const qzString& text) const {
        SIZE extent = {};
        ::GetTextExtentPointA(m_dc, text.c_str(), static_cast<int>(text.length()), &extent);
        return std::min<int>(extent.cx + m_metrics.tmAveCharWidth, kMaxExtent);
    }

private:
    qz::BorrowedDC m_dc;
    qz::ScopedSelect m_font;
    TEXTMETRICA m_metrics = {};
};

DWORD NativeStyleOf(long style) {
    const DWORD selection = style & qzLIST_BOX_MULTIPLE   ? LBS_MULTIPLESEL
                            : style & qzLIST_BOX_EXTENDED ? LBS_EXTENDEDSEL
                                                          : 0;
    return WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT |
           selection | (style & qzLIST_BOX_SORT ? LBS_SORT : 0) |
           (style & qzLIST_BOX_OWNER_DRAW ? LBS_OWNERDRAWFIXED : 0) |
           (style & qzLIST_BOX_ALWAYS_SCROLL_BAR ? LBS_DISABLENOSCROLL : 0) |
           (style & qzHSCROLL ? WS_HSCROLL : 0) | qz::ClipSiblingsStyle(style);
}

} // namespace

qzListBox::qzListBox() = default;

qzListBox::qzListBox(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                     int count, const qzString choices[], long style, const qzValidator& validator,
                     const qzString& name) {
    Create(parent, id, pos, size, count, choices, style, validator, name);
}

qzListBox::~qzListBox() {
    FreeItems();
}

bool qzListBox::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                       int count, const qzString choices[], long style,
                       const qzValidator& validator, const qzString& name) {
    style = qz::WithDefaultBorder(style, qzSUNKEN_BORDER);
    if (!CreateControl(parent, id, pos, size, style, validator, name))
        return false;
    m_isOwnerDrawn = style & qzLIST_BOX_OWNER_DRAW;
    qzListBox::SetupColours();
    if (!MSWCreateControl("LISTBOX", NativeStyleOf(style), qzDefaultPosition, qzSize(0, 0)))
        return false;

    for (int n = 0; n < count; ++n)
        DoAppend(choices[n]);
    if (!HasMultipleSelection())
        SetSelection(0);
    SetSize(pos.x, pos.y, size.width, size.height);
    // Selecting in a list without height may have scrolled it.
    DoSetFirstItem(0);
    return true;
}

void qzListBox::AdoptAttributesFromHWND() {
    qzListBoxBase::AdoptAttributesFromHWND();
    if (qz::HasNativeStyle(m_hWnd, LBS_MULTIPLESEL))
        m_windowStyle |= qzLIST_BOX_MULTIPLE;
    if (qz::HasNativeStyle(m_hWnd, LBS_EXTENDEDSEL))
        m_windowStyle |= qzLIST_BOX_EXTENDED;
    m_extents.Empty();
    m_extents.Add(kNotMeasured, std::max(qz::SendTo<int>(m_hWnd, LB_GETCOUNT), 0));
}

bool qzListBox::SetFont(const qzFont& font) {
    if (!qzListBoxBase::SetFont(font))
        return false;
    // The items that it has already are drawn in the new font too. Windows measures owner-drawn
    // rows only once, and the text of the new font would not fit.
    if (m_isOwnerDrawn) {
        for (int n = 0; n < static_cast<int>(m_records.GetCount()); ++n)
            GiveFontToRecord(n);
        qz::SendTo(m_hWnd, LB_SETITEMHEIGHT, 0, qz::GetCharSize(*this).height + kRowPadding);
        Refresh();
    }
    // Every item is as wide as its text in the new font.
    SetHorizontalExtent();
    return true;
}

void qzListBox::SetupColours() {
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_WINDOW));
    if (m_parent)
        SetForegroundColour(m_parent->GetForegroundColour());
}

qzOwnerDrawn* qzListBox::CreateLboxItem(unsigned) {
    return new qzListBoxItem;
}

qzOwnerDrawn* qzListBox::GetItem(int n) const {
    return m_isOwnerDrawn && HasItem(n) ? m_records[n] : nullptr;
}

int qzListBox::GetItemIndex(qzOwnerDrawn* item) const {
    return m_records.Index(item);
}

int qzListBox::AddItem(QZUINT message, int pos, const qzString& text) {
    const int n = m_hWnd ? qz::SendTo<int>(m_hWnd, message, pos, text.c_str()) : LB_ERR;
    if (n < 0)
        return qzNOT_FOUND;
    if (m_isOwnerDrawn) {
        qzOwnerDrawn* record = CreateLboxItem(n);
        record->SetName(text);
        m_records.Insert(record, n);
        m_recordValues.Insert(nullptr, n);
        qz::SendTo(m_hWnd, LB_SETITEMDATA, n, record);
    }
    m_extents.Insert(kNotMeasured, n);
    return n;
}

void qzListBox::GiveFontToRecord(int n) {
    if (qzOwnerDrawn* record = GetItem(n))
        record->SetFont(GetFont());
}

int qzListBox::DoAppend(const qzString& text) {
    const int n = AddItem(LB_ADDSTRING, 0, text);
    GiveFontToRecord(n);
    SetHorizontalExtent(text);
    return n;
}

void qzListBox::DoInsertItems(const qzArrayString& items, int pos) {
    if (pos < 0 || pos > GetCount())
        return;
    for (const qzString& text : items)
        GiveFontToRecord(AddItem(LB_INSERTSTRING, pos++, text));
    SetHorizontalExtent();
}

void qzListBox::DoSetItems(const qzArrayString& items, void** clientData) {
    // Not repainted after each item. Hiding the list instead would take the focus from it, and
    // a program that refreshes the list when it gets the focus would never be done.
    const bool frozen = IsShown();
    if (frozen)
        Freeze();

    FreeItems();
    qz::SendTo(m_hWnd, LB_RESETCONTENT);
    if (clientData)
        m_itemDataType = qzCLIENT_DATA_UNTYPED;
    for (const qzString& text : items) {
        const int n = AddItem(LB_ADDSTRING, 0, text);
        GiveFontToRecord(n);
        if (clientData)
            SetClientData(n, *clientData++);
    }
    SetHorizontalExtent();

    if (frozen)
        Thaw();
}

void qzListBox::FreeItems() {
    DeleteClientObjects();
    for (const qzOwnerDrawn* record : m_records)
        delete record;
    m_records.Clear();
    m_recordValues.Clear();
    m_extents.Clear();
}

void qzListBox::Clear() {
    FreeItems();
    qz::SendTo(m_hWnd, LB_RESETCONTENT);
    SetHorizontalExtent();
}

void qzListBox::Delete(int n) {
    if (!HasItem(n))
        return;
    delete GetClientObject(n);
    if (m_isOwnerDrawn) {
        delete m_records[n];
        m_records.RemoveAt(n);
        m_recordValues.RemoveAt(n);
    }
    m_extents.RemoveAt(n);
    qz::SendTo(m_hWnd, LB_DELETESTRING, n);
    SetHorizontalExtent();
}

qzString qzListBox::GetString(int n) const {
    return HasItem(n) ? qz::GetItemText(this, LB_GETTEXTLEN, LB_GETTEXT, n) : qzString();
}

void qzListBox::SetString(int n, const qzString& text) {
    if (!HasItem(n))
        return;
    const bool wasSelected = IsSelected(n);
    const int top = qz::SendTo<int>(m_hWnd, LB_GETTOPINDEX);
    const auto dataWord = qz::SendTo<LRESULT>(m_hWnd, LB_GETITEMDATA, n);
    if (qzOwnerDrawn* record = GetItem(n))
        record->SetName(text);

    qz::SendTo(m_hWnd, LB_DELETESTRING, n);
    qz::SendTo(m_hWnd, LB_INSERTSTRING, n, text.c_str());
    qz::SendTo(m_hWnd, LB_SETITEMDATA, n, dataWord);
    if (wasSelected)
        Select(n);
    // Selecting it again scrolls to it, away from where the user has scrolled the list.
    qz::SendTo(m_hWnd, LB_SETTOPINDEX, top);
    // The old text may have been the widest.
    m_extents[n] = kNotMeasured;
    SetHorizontalExtent();
}

int qzListBox::FindString(const qzString& text) const {
    return IsEmpty() ? qzNOT_FOUND : qz::SendTo<int>(m_hWnd, LB_FINDSTRINGEXACT, -1, text.c_str());
}

int qzListBox::GetSelection() const {
    return HasMultipleSelection() || IsEmpty() ? qzNOT_FOUND
                                               : qz::SendTo<int>(m_hWnd, LB_GETCURSEL);
}

bool qzListBox::IsSelected(int n) const {
    return HasItem(n) && qz::SendTo<int>(m_hWnd, LB_GETSEL, n) != 0;
}

void qzListBox::SetSelection(int n, bool select) {
    if (!HasItem(n))
        return;
    if (HasMultipleSelection())
        qz::SendTo(m_hWnd, LB_SETSEL, select, n);
    else
        qz::SendTo(m_hWnd, LB_SETCURSEL, select ? n : qzNOT_FOUND);
}

int qzListBox::GetSelections(qzArrayInt& selections) const {
    selections.Empty();
    if (!HasMultipleSelection()) {
        if (const int n = GetSelection(); n >= 0)
            selections.Add(n);
        return static_cast<int>(selections.GetCount());
    }

    const int count = qz::SendTo<int>(m_hWnd, LB_GETSELCOUNT);
    if (count <= 0)
        return count;
    selections.Add(0, count);
    if (qz::SendTo<int>(m_hWnd, LB_GETSELITEMS, count, selections.begin()) != LB_ERR)
        return count;
    selections.Empty();
    return LB_ERR;
}

void qzListBox::EnsureVisible(int n) {
    if (!HasItem(n))
        return;
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    const int itemHeight = std::max(qz::SendTo<int>(m_hWnd, LB_GETITEMHEIGHT), 1);
    const int rows = std::max<int>(client.bottom / itemHeight, 1);
    const int top = qz::SendTo<int>(m_hWnd, LB_GETTOPINDEX);
    if (n < top)
        DoSetFirstItem(n);
    else if (n >= top + rows)
        DoSetFirstItem(n - rows + 1);
}

void qzListBox::DoSetFirstItem(int n) {
    if (HasItem(n))
        qz::SendTo(m_hWnd, LB_SETTOPINDEX, n);
}

void qzListBox::DoSetItemClientData(int n, void* data) {
    if (GetItem(n))
        m_recordValues[n] = data;
    else if (HasItem(n))
        qz::SendTo(m_hWnd, LB_SETITEMDATA, n, data);
}

void* qzListBox::DoGetItemClientData(int n) const {
    if (!HasItem(n))
        return nullptr;
    if (m_isOwnerDrawn)
        return m_recordValues[n];
    // A native window that is gone answers 0, so nothing invalid is ever deleted.
    return qz::SendTo<void*>(m_hWnd, LB_GETITEMDATA, n);
}

void qzListBox::DoSetItemClientObject(int n, qzClientData* object) {
    DoSetItemClientData(n, object);
}

qzClientData* qzListBox::DoGetItemClientObject(int n) const {
    return static_cast<qzClientData*>(DoGetItemClientData(n));
}

void qzListBox::SetHorizontalExtent(const qzString& text) {
    if (!HasFlag(qzHSCROLL))
        return;
    const int extent = text.IsEmpty() ? GetLargestExtent()
                                      : std::max(ExtentMeter(*this).Measure(text),
                                                 qz::SendTo<int>(m_hWnd, LB_GETHORIZONTALEXTENT));
    qz::SendTo(m_hWnd, LB_SETHORIZONTALEXTENT, extent);
}

int qzListBox::GetLargestExtent() {
    if (m_extentsFont != GetFont()) {
        m_extentsFont = GetFont();
        std::fill(m_extents.begin(), m_extents.end(), kNotMeasured);
    }

    std::optional<ExtentMeter> meter;
    int largest = 0;
    for (int& extent : m_extents) {
        if (extent == kNotMeasured) {
            if (!meter)
                meter.emplace(*this);
            extent = meter->Measure(GetString(static_cast<int>(&extent - m_extents.begin())));
        }
        largest = std::max(largest, extent);
    }
    return largest;
}

qzSize qzListBox::DoGetBestSize() const {
    return qzSize(GetWidestItemWidth() + kSpareCharacters * qz::GetCharSize(*this).width,
                  std::clamp(GetCount(), kMinBestRows, kMaxBestRows) * qz::GetFieldHeight(*this));
}

bool qzListBox::MSWCommand(QZUINT code, QZWORD) {
    if (code != LBN_SELCHANGE && code != LBN_DBLCLK)
        return false;
    qzArrayInt selections;
    const bool any = GetSelections(selections) > 0;
    qzCommandEvent event(code == LBN_DBLCLK ? qzEVT_COMMAND_LISTBOX_DOUBLECLICKED
                                            : qzEVT_COMMAND_LISTBOX_SELECTED,
                         GetId());
    event.SetExtraLong(any);
    return SendItemEvent(event, any ? selections[0] : qzNOT_FOUND);
}

bool qzListBox::MSWOnMeasure(QZMEASUREITEMSTRUCT* item) {
    if (!m_isOwnerDrawn)
        return false;
    const qz::UniqueDC display(::CreateICA("DISPLAY", nullptr, nullptr, nullptr));
    qzDCTemp dc(display);
    dc.SetFont(qzSystemSettings::GetFont(qzSYS_FONT_ANSI_VARIABLE));
    item->itemHeight = dc.GetCharHeight() + kRowPadding;
    item->itemWidth = dc.GetCharWidth();
    return true;
}

bool qzListBox::MSWOnDraw(QZDRAWITEMSTRUCT* item) {
    qzOwnerDrawn* record = GetItem(static_cast<int>(item->itemID));
    if (!record)
        return false;
    qzDCTemp dc(item->hDC);
    const RECT& box = item->rcItem;
    return record->OnDrawItem(dc,
                              qzRect(qzPoint(box.left, box.top), qzPoint(box.right, box.bottom)),
                              static_cast<qzOwnerDrawn::qzODAction>(item->itemAction),
                              static_cast<qzOwnerDrawn::qzODStatus>(item->itemState));
}
