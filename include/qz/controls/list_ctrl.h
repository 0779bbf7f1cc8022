#pragma once

#include <qz/controls/control.h>
#include <qz/controls/image_list_slot.h>
#include <qz/controls/list_item.h>

#include <optional>

class qzTextCtrl;
struct qzListItemInternalData;

// Grid lines, in the report view only.
constexpr long qzLIST_VERTICAL_LINES = 0x0001;
constexpr long qzLIST_HORIZONTAL_LINES = 0x0002;
// The view: one of these four.
constexpr long qzLIST_ICON_VIEW = 0x0004;
constexpr long qzLIST_SMALL_ICON_VIEW = 0x0008;
constexpr long qzLIST_LIST_VIEW = 0x0010;
constexpr long qzLIST_REPORT_VIEW = 0x0020;
// Where icons line up: one of these two.
constexpr long qzLIST_ICONS_AT_TOP = 0x0040;
constexpr long qzLIST_ICONS_AT_LEFT = 0x0080;
constexpr long qzLIST_AUTO_ARRANGE = 0x0100;
/// The control holds no items: it is told their number and asks OnGetItemText() and its like.
constexpr long qzLIST_VIRTUAL = 0x0200;
constexpr long qzLIST_RENAME_LABELS = 0x0400;
constexpr long qzLIST_NO_HEADINGS = 0x0800;
/// The headings are not buttons.
constexpr long qzLIST_FLAT_HEADINGS = 0x1000;
constexpr long qzLIST_SINGLE_SELECT = 0x2000;
// By text: one of these two.
constexpr long qzLIST_SORT_ASCENDING = 0x4000;
constexpr long qzLIST_SORT_DESCENDING = 0x8000;

// Column widths that are worked out by the control.
constexpr int qzLIST_FIT_CONTENTS = -1;
constexpr int qzLIST_FIT_HEADING = -2; ///< the contents and the heading

// The flags of HitTest().
constexpr int qzLIST_HIT_ABOVE = 0x0001;
constexpr int qzLIST_HIT_BELOW = 0x0002;
constexpr int qzLIST_HIT_NOWHERE = 0x0004;
constexpr int qzLIST_HIT_ICON = 0x0020;
constexpr int qzLIST_HIT_LABEL = 0x0080;
constexpr int qzLIST_HIT_STATE_ICON = 0x0200;
constexpr int qzLIST_HIT_TO_LEFT = 0x0400;
constexpr int qzLIST_HIT_TO_RIGHT = 0x0800;

enum qzListImages { qzLIST_IMAGES_NORMAL, qzLIST_IMAGES_SMALL, qzLIST_IMAGES_STATE };
enum qzListItemPart { qzLIST_PART_WHOLE, qzLIST_PART_ICON, qzLIST_PART_LABEL };
enum qzListSearch {
    qzLIST_SEARCH_ABOVE,
    qzLIST_SEARCH_ALL,
    qzLIST_SEARCH_BELOW,
    qzLIST_SEARCH_LEFT,
    qzLIST_SEARCH_RIGHT
};
enum qzListDirection { qzLIST_UPWARD, qzLIST_DOWNWARD, qzLIST_LEFTWARD, qzLIST_RIGHTWARD };
enum qzListArrangement {
    qzLIST_ARRANGE_DEFAULT,
    qzLIST_ARRANGE_LEFT,
    qzLIST_ARRANGE_TOP,
    qzLIST_ARRANGE_ON_GRID
};

/// Gets the data of two items and the last argument of SortItems(). Negative if the first item
/// goes first.
using qzListCompareFunction = int (*)(qzIntPtr first, qzIntPtr second, qzIntPtr sortData);

/// Items, counted from 0, as icons, as a list or as the rows of a report. Sends qzListEvent.
class QZ_API qzListCtrl : public qzControl {
    QZ_CLASS(qzListCtrl)
    QZ_HAS_EVENT_TABLE

public:
    qzListCtrl();
    explicit qzListCtrl(qzWindow* parent, qzWindowID id = qzID_ANY,
                        const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                        long style = qzLIST_ICON_VIEW,
                        const qzValidator& validator = qzDefaultValidator,
                        const qzString& name = "listCtrl");
    ~qzListCtrl() override;

    /// Without a size, the control is 100 by 30 pixels.
    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzLIST_ICON_VIEW,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = "listCtrl");

    // Style and colours

    void SetWindowStyleFlag(long style) override;
    /// Adding a view, an icon alignment or a sort order takes the previous one away.
    void SetSingleStyle(long style, bool add = true);
    bool IsVirtual() const { return HasFlag(qzLIST_VIRTUAL); }
    bool SetForegroundColour(const qzColour& colour) override;
    bool SetBackgroundColour(const qzColour& colour) override;
    qzColour GetTextColour() const;
    void SetTextColour(const qzColour& colour);

    // Columns

    int GetColumnCount() const { return m_columnCount; }
    /// Reads the width, and what else the mask of `item` names.
    bool GetColumn(int column, qzListItem& item) const;
    bool SetColumn(int column, const qzListItem& item);
    /// 1 on success and 0 on failure, *not* the index. The default width is 80 pixels.
    long InsertColumn(long column, const qzListItem& item);
    long InsertColumn(long column, const qzString& heading, int format = qzLIST_COLUMN_LEFT,
                      int width = -1);
    bool DeleteColumn(int column);
    bool DeleteAllColumns();
    int GetColumnWidth(int column) const;
    /// In the list view, which has one width for all, the column is not used.
    bool SetColumnWidth(int column, int width);

    // Adding and removing items

    /// While the list deletes items (in the handlers of the events that DeleteItem and
    /// DeleteAllItems send), the native control still counts on their indices: inserting,
    /// deleting and sorting its items are then refused.

    /// These return the index of the new item, or -1.
    long InsertItem(const qzListItem& item);
    long InsertItem(long index, const qzString& label);
    long InsertItem(long index, int image);
    long InsertItem(long index, const qzString& label, int image);
    bool DeleteItem(long item);
    /// Sends one DELETE_ALL_ITEMS event and none for the single items.
    bool DeleteAllItems();
    /// Deletes the items and the columns.
    bool ClearAll();
    int GetItemCount() const;
    /// For a virtual list.
    void SetItemCount(long count);

    // The properties of items. Texts are read up to 511 characters; a failure to read is logged.

    /// Reads the fields that the mask of `item` names, but not the attributes.
    bool GetItem(qzListItem& item) const;
    /// If `item` has attributes, they replace both colours and the font.
    bool SetItem(const qzListItem& item);
    long SetItem(long index, int column, const qzString& label, int image = -1);
    int GetItemState(long item, long stateMask) const;
    /// An item of -1 means all of them.
    bool SetItemState(long item, long state, long stateMask);
    /// The selected image is not used.
    bool SetItemImage(long item, int image, int selectedImage = -1);
    qzString GetItemText(long item) const;
    void SetItemText(long item, const qzString& text);
    qzIntPtr GetItemData(long item) const;
    bool SetItemData(long item, qzIntPtr data);
    /// Invalid if the item has no such colour of its own.
    qzColour GetItemTextColour(long item) const;
    void SetItemTextColour(long item, const qzColour& colour);
    qzColour GetItemBackgroundColour(long item) const;
    void SetItemBackgroundColour(long item, const qzColour& colour);

    // Geometry

    bool GetItemRect(long item, qzRect& rect, int part = qzLIST_PART_WHOLE) const;
    bool GetItemPosition(long item, qzPoint& pos) const;
    bool SetItemPosition(long item, const qzPoint& pos);
    long GetTopItem() const;
    int GetCountPerPage() const;
    /// The horizontal spacing in the low word, the vertical one in the high word.
    int GetItemSpacing(bool isSmall) const;
    bool Arrange(int arrangement = qzLIST_ARRANGE_DEFAULT);
    bool EnsureVisible(long item);
    bool ScrollList(int dx, int dy);
    void RefreshItem(long item);
    void RefreshItems(long first, long last);

    // Searching and sorting. A search returns -1 if it finds nothing, and a start of -1 covers all.

    int GetSelectedItemCount() const;
    /// The next item after `item` that has all of these states.
    long GetNextItem(long item, int search = qzLIST_SEARCH_ALL, int state = 0) const;
    /// Begins *at* `start`. With `partial`, the label only has to begin with the text.
    long FindItem(long start, const qzString& text, bool partial = false) const;
    /// Begins *after* `start`.
    long FindItem(long start, qzIntPtr data) const;
    /// The item nearest to `point` in a qzListDirection.
    long FindItem(long start, const qzPoint& point, int direction) const;
    long HitTest(const qzPoint& point, int& flags) const;
    bool SortItems(qzListCompareFunction compare, qzIntPtr sortData = 0);

    // Image lists; `which` is one of qzListImages.

    qzImageList* GetImageList(int which) const;
    /// Borrows the list.
    void SetImageList(qzImageList* list, int which);
    /// Takes ownership.
    void AssignImageList(qzImageList* list, int which);

    // Editing labels

    /// Opens the editor and returns it as an object of `textClass` (by default qzTextCtrl), which
    /// the list deletes when the edit ends. Null if editing did not start. The new label goes to
    /// the edited item even where items are inserted, deleted or sorted while the edit is under
    /// way or in the END_LABEL_EDIT handler, and nowhere (without an END_LABEL_EDIT event) if the
    /// item is deleted before the edit ends. The native control knows the item by the index it
    /// had when the edit began: once deletions leave no item there, the edit is cancelled. Editing
    /// does not start from an END_LABEL_EDIT handler, while the native control is still closing
    /// the editor.
    qzTextCtrl* EditLabel(long item, qzClassInfo* textClass = nullptr);
    /// Not supported: does nothing and returns false.
    bool EndEditLabel(bool cancel);
    qzTextCtrl* GetEditControl() const { return m_textCtrl; }

    // What a virtual list asks

    virtual qzString OnGetItemText(long item, long column) const;
    virtual int OnGetItemImage(long item) const;
    /// The control only borrows the result, which may be null.
    virtual qzListItemAttr* OnGetItemAttr(long item) const;

    void OnPaint(qzPaintEvent& event);
    QZLRESULT OnCustomDraw(QZLPARAM lParam);

    bool MSWCommand(QZUINT code, QZWORD id) override;
    bool MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) override;
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;

protected:
    bool DoCreateControl(int x, int y, int width, int height);
    /// The list-view bits for `style`. Takes those that conflict with them out of `oldStyle`.
    long ConvertToMSWStyle(long& oldStyle, long style) const;
    void UpdateStyle();
    void FreeAllInternalData();

private:
    class Notification;

    qzListItemInternalData* FindRecord(long item) const;
    qzListItemInternalData* MakeRecord(long item);
    const qzListItemAttr* FindAttributes(long item) const;
    void SetItemColour(long item, void (qzItemAttributes::*set)(const qzColour&),
                       const qzColour& colour);
    void RefreshBelow(long item);
    void CloseStrandedLabelEdit();
    /// Moves the renamed item's index past an item inserted (+1) or deleted (-1) at `index`.
    void FollowRenamedItem(long index, int change);
    void DrawHorizontalLines(qzDC& dc) const;
    void DrawVerticalLines(qzDC& dc) const;

    qzTextCtrl* m_textCtrl = nullptr;
    qzImageListSlot m_imageLists[qzLIST_IMAGES_STATE + 1];
    int m_columnCount = 0;
    /// Whether an item may have a record for its data and attributes.
    bool m_hasRecords = false;
    bool m_hasAttributes = false;
    bool m_deletingAllItems = false;
    /// While the native control deletes items, which it finds by the index they had before.
    bool m_nativeDeleting = false;
    /// From the start of a label edit to its end, where the item being renamed is now: items may
    /// move meanwhile, and the native control would store the label at the index it had. -1 once
    /// gone.
    std::optional<long> m_renamedItem;
    /// The index by which the native control knows the item being renamed: the one it had when
    /// the edit began.
    long m_nativeEditItem = -1;
    bool m_endingLabelEdit = false;
};

/// The same control under another class name.
class QZ_API qzListView : public qzListCtrl {
    QZ_CLASS(qzListView)

public:
    using qzListCtrl::qzListCtrl;
};
