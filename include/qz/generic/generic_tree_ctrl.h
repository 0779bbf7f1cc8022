#pragma once

#include <qz/controls/image_list_slot.h>
#include <qz/controls/text_ctrl.h>
#include <qz/controls/tree_base.h>
#include <qz/graphics/bitmap.h>
#include <qz/graphics/brush.h>
#include <qz/graphics/pen.h>
#include <qz/windowing/scrolled_window.h>

#include <memory>
#include <vector>

class qzGenericTreeItem;
class qzTimer;
class qzTreeTextCtrl;

namespace qz {
class LabelRuler;
}

/// A tree view that draws itself. It shares its styles, ids and events with qzTreeCtrl.
/// An invalid id is ignored, an image of -1 is none, and a query for an item that is not there
/// gives an invalid id. Any handler may change the tree, and delete the very item of its event.
class QZ_API qzGenericTreeCtrl : public qzScrolledWindow {
    QZ_CLASS(qzGenericTreeCtrl)
    QZ_HAS_EVENT_TABLE

public:
    qzGenericTreeCtrl();
    explicit qzGenericTreeCtrl(qzWindow* parent, qzWindowID id = qzID_ANY,
                               const qzPoint& pos = qzDefaultPosition,
                               const qzSize& size = qzDefaultSize, long style = qzTR_DEFAULT_STYLE,
                               const qzValidator& validator = qzDefaultValidator,
                               const qzString& name = qzTreeCtrlNameStr);
    ~qzGenericTreeCtrl() override;

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzTR_DEFAULT_STYLE,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzTreeCtrlNameStr);

    // Appearance

    void SetWindowStyle(long style);
    bool SetBackgroundColour(const qzColour& colour) override;
    bool SetForegroundColour(const qzColour& colour) override;
    bool SetFont(const qzFont& font) override;
    /// The step from one level to the next.
    unsigned GetIndent() const { return m_indent; }
    void SetIndent(unsigned pixels);
    /// From the line of a level to its images and labels.
    unsigned GetSpacing() const { return m_spacing; }
    void SetSpacing(unsigned pixels);

    qzImageList* GetImageList() const { return m_imageList.Get(); }
    /// Kept, but never drawn.
    qzImageList* GetStateImageList() const { return m_stateImageList.Get(); }
    /// Four images: collapsed, collapsed and selected, expanded, expanded and selected.
    qzImageList* GetButtonsImageList() const { return m_buttonsImageList.Get(); }
    /// These three borrow the list.
    void SetImageList(qzImageList* list);
    void SetStateImageList(qzImageList* list);
    void SetButtonsImageList(qzImageList* list);
    /// These three take ownership.
    void AssignImageList(qzImageList* list);
    void AssignStateImageList(qzImageList* list);
    void AssignButtonsImageList(qzImageList* list);

    // Adding and removing items. Without a parent, the item becomes the root. The tree owns the
    // data of an item that it has accepted.

    /// Fails if there is a root already. Selects it, unless the style has qzTR_MULTI_SELECT.
    qzTreeItemId AddRoot(const qzString& text, int image = -1, int selectedImage = -1,
                         qzTreeItemData* data = nullptr);
    qzTreeItemId PrependItem(const qzTreeItemId& parent, const qzString& text, int image = -1,
                             int selectedImage = -1, qzTreeItemData* data = nullptr);
    qzTreeItemId AppendItem(const qzTreeItemId& parent, const qzString& text, int image = -1,
                            int selectedImage = -1, qzTreeItemData* data = nullptr);
    /// After `previous`, or first if that is not a child of `parent`.
    qzTreeItemId InsertItem(const qzTreeItemId& parent, const qzTreeItemId& previous,
                            const qzString& text, int image = -1, int selectedImage = -1,
                            qzTreeItemData* data = nullptr);
    /// An index beyond the children appends.
    qzTreeItemId InsertItem(const qzTreeItemId& parent, unsigned index, const qzString& text,
                            int image = -1, int selectedImage = -1, qzTreeItemData* data = nullptr);
    /// The branch leaves the tree first. Then DELETE_ITEM is sent for the descendants, each before
    /// its children, and last for the item itself.
    void Delete(const qzTreeItemId& item);
    void DeleteChildren(const qzTreeItemId& item);
    void DeleteAllItems();

    /// The root is not counted.
    unsigned GetCount() const;
    unsigned GetChildrenCount(const qzTreeItemId& item, bool recursively = true) const;

    // The properties of items

    qzString GetItemText(const qzTreeItemId& item) const;
    void SetItemText(const qzTreeItemId& item, const qzString& text);
    int GetItemImage(const qzTreeItemId& item, qzTreeItemIcon which = qzTREE_ICON_NORMAL) const;
    void SetItemImage(const qzTreeItemId& item, int image,
                      qzTreeItemIcon which = qzTREE_ICON_NORMAL);
    qzTreeItemData* GetItemData(const qzTreeItemId& item) const;
    /// The previous data is the caller's again.
    void SetItemData(const qzTreeItemId& item, qzTreeItemData* data);
    bool ItemHasChildren(const qzTreeItemId& item) const;
    /// Shows an expand button before the children have been added.
    void SetItemHasChildren(const qzTreeItemId& item, bool has = true);
    bool IsBold(const qzTreeItemId& item) const;
    void SetItemBold(const qzTreeItemId& item, bool bold = true);
    /// These three are invalid unless they were set.
    qzColour GetItemTextColour(const qzTreeItemId& item) const;
    qzColour GetItemBackgroundColour(const qzTreeItemId& item) const;
    qzFont GetItemFont(const qzTreeItemId& item) const;
    void SetItemTextColour(const qzTreeItemId& item, const qzColour& colour);
    void SetItemBackgroundColour(const qzTreeItemId& item, const qzColour& colour);
    void SetItemFont(const qzTreeItemId& item, const qzFont& font);

    // Navigation

    qzTreeItemId GetRootItem() const { return qzTreeItemId(m_root); }
    qzTreeItemId GetItemParent(const qzTreeItemId& item) const;
    /// The cookie remembers the position between the calls.
    qzTreeItemId GetFirstChild(const qzTreeItemId& item, qzIntPtr& cookie) const;
    qzTreeItemId GetNextChild(const qzTreeItemId& item, qzIntPtr& cookie) const;
    qzTreeItemId GetLastChild(const qzTreeItemId& item) const;
    qzTreeItemId GetNextSibling(const qzTreeItemId& item) const;
    qzTreeItemId GetPrevSibling(const qzTreeItemId& item) const;
    /// Depth first, through collapsed branches too.
    qzTreeItemId GetNext(const qzTreeItemId& item) const;
    qzTreeItemId GetFirstVisibleItem() const;
    qzTreeItemId GetNextVisible(const qzTreeItemId& item) const;
    /// The nearest item before `item` that is in view, or an invalid id.
    qzTreeItemId GetPrevVisible(const qzTreeItemId& item) const;
    /// The next item whose label begins with `prefix` in any case, going round from the end to the
    /// top. `start` itself comes last for a single character, and otherwise first. A hidden
    /// root is never found.
    qzTreeItemId FindItem(const qzTreeItemId& start, const qzString& prefix) const;

    // Expanding. These events and DELETE_ITEM bypass the handlers that were pushed on the tree.

    bool IsExpanded(const qzTreeItemId& item) const;
    void Expand(const qzTreeItemId& item);
    /// Leaves out the branches whose expansion is vetoed.
    void ExpandAll(const qzTreeItemId& item);
    void Collapse(const qzTreeItemId& item);
    /// Also deletes the children.
    void CollapseAndReset(const qzTreeItemId& item);
    void Toggle(const qzTreeItemId& item);

    // Selection

    bool IsSelected(const qzTreeItemId& item) const;
    /// The current item: the selected one, or with qzTR_MULTI_SELECT the one from which Shift
    /// extends. When it is deleted its parent takes over, without being selected.
    qzTreeItemId GetSelection() const { return qzTreeItemId(m_current); }
    /// In depth-first order.
    unsigned GetSelections(qzArrayTreeItemIds& selections) const;
    /// Sends SEL_CHANGING and SEL_CHANGED, and brings the item into view. The flags count only
    /// with qzTR_MULTI_SELECT, where an item is toggled if both are false, and `extend` selects
    /// the items from the current one to this, in place of the others unless `unselectOthers` is
    /// false.
    void SelectItem(const qzTreeItemId& item, bool unselectOthers = true, bool extend = false);
    /// These two send no event.
    void Unselect();
    void UnselectAll();

    // Geometry, in client coordinates

    /// Whether some of the item is in view.
    bool IsVisible(const qzTreeItemId& item) const;
    /// Always of image and label together. Meaningless inside a collapsed branch.
    bool GetBoundingRect(const qzTreeItemId& item, qzRect& rect, bool textOnly = false) const;
    qzTreeItemId HitTest(const qzPoint& point, int& flags) const;
    qzTreeItemId HitTest(const qzPoint& point) const;
    /// Expands the ancestors and scrolls to the item.
    void EnsureVisible(const qzTreeItemId& item);
    /// Scrolls no further than is needed.
    void ScrollTo(const qzTreeItemId& item);

    // Editing labels

    /// An editor that is open already ends as if it had lost the focus.
    void Edit(const qzTreeItemId& item);
    qzTreeTextCtrl* GetEditControl() const { return m_textCtrl; }

    // Sorting

    /// Sorts the direct children. Ignored while any tree is sorting.
    void SortChildren(const qzTreeItemId& item);
    /// By default, compares the labels byte by byte.
    virtual int OnCompareItems(const qzTreeItemId& first, const qzTreeItemId& second);

    /// Unlike a panel, the tree takes the focus itself, even from its label editor.
    void SetFocus() override;
    void RemoveChild(qzWindowBase* child) override;

    void OnPaint(qzPaintEvent& event);
    void OnMouse(qzMouseEvent& event);
    void OnChar(qzKeyEvent& event);
    void OnSetFocus(qzFocusEvent& event);
    void OnKillFocus(qzFocusEvent& event);
    void OnIdle(qzIdleEvent& event);

protected:
    qzTreeItemId DoInsertItem(const qzTreeItemId& parent, unsigned index, const qzString& text,
                              int image, int selectedImage, qzTreeItemData* data);
    void SendDeleteEvent(qzGenericTreeItem* item);
    /// The item itself too, and the collapsed branches.
    void UnselectAllChildren(qzGenericTreeItem* item);
    /// Gives the items from one to the other, hidden ones included, the current item's state.
    void SelectItemRange(qzGenericTreeItem* one, qzGenericTreeItem* other);

    int GetLineHeight(const qzGenericTreeItem* item) const;
    void CalculateLineHeight();
    void CalculateSize(qzGenericTreeItem* item, qzDC& dc);
    void CalculatePositions();
    void AdjustMyScrollbars();
    void RefreshLine(const qzGenericTreeItem* item);
    /// From the item's row down.
    void RefreshSubtree(const qzGenericTreeItem* item);
    void RefreshSelected();
    void PaintItem(const qzGenericTreeItem* item, qzDC& dc);

    /// These three invert pixels, so that a second call undoes the first.
    void DrawDropEffect(qzGenericTreeItem* item);
    void DrawBorder(const qzTreeItemId& item);
    void DrawLine(const qzTreeItemId& item, bool below);

    /// False if the new label is vetoed.
    bool OnRenameAccept(qzGenericTreeItem* item, const qzString& value);
    void OnRenameCancelled(qzGenericTreeItem* item);
    void OnRenameTimer();
    void ResetTextControl() { m_textCtrl = nullptr; }

private:
    friend class qzTreeFindTimer;
    friend class qzTreeRenameTimer;
    friend class qzTreeTextCtrl;

    using Item = qzGenericTreeItem;
    using Items = std::vector<Item*>;
    class Guard;
    struct SelectionMode;

    void Init();
    void SetNormalFont(const qzFont& font);
    bool HasButtons() const;
    bool IsHiddenRoot(const Item* item) const;
    qzTreeEvent MakeEvent(qzEventType type, Item* item);
    bool SendAndAsk(qzTreeEvent& event);
    void SetExpanded(Item* item, bool expanded);
    void SetSelected(Item* item, bool selected);
    void Retire(Item* item);
    void DeleteDescendants(Item* item);
    void ForgetDeletedItems(Item* heir);

    void MarkDirty();
    void UpdateIfDirty();
    void EnsureLayout() const;
    void CollectRows();
    qzSize MeasureLabel(const Item& item, qzDC& dc);
    void ResizeItem(Item* item);
    const qzFont& GetFontOf(const Item& item) const;
    qzSize GetImageArea(const Item& item) const;
    Items GetRowsBetween(int top, int bottom) const;
    Items GetRowsInView() const;
    Item* FindItemAt(const qzPoint& logical, int& flags) const;
    int GetPartAt(const Item& item, const qzPoint& logical) const;
    void SetScrollPosition(int y);
    int GetLevelX(const Item& item) const;
    int GetMiddle(const Item& item) const;

    void PaintRow(const Item& item, qzDC& dc);
    void PaintBackground(const Item& item, qzDC& dc) const;
    void PaintBranch(const Item& item, qzDC& dc) const;
    void PaintButton(const Item& item, qzDC& dc) const;
    void PaintTrunk(const Item& parent, qzDC& dc, const qzRect& area) const;

    SelectionMode GetSelectionMode(const qzInputState& input) const;
    bool HandleExpansionKey(int key);
    bool HandleMovementKey(const qzKeyEvent& event);
    bool HandleFirstMove(const qzKeyEvent& event);
    void MoveKeyCurrent(Item* target, const qzKeyEvent& event);
    void SearchFor(char character);
    void HandleButton(qzMouseEvent& event);
    void HandleLeftPress(Item* item, int flags, const qzMouseEvent& event);
    void HandleLeftRelease(const Item* item, int flags);
    void CancelRename();
    void CountTowardsDrag(const qzMouseEvent& event);
    void ContinueDrag(const qzPoint& logical);
    void EndDrag(const qzPoint& logical);

    qzFont m_normalFont;
    qzFont m_boldFont;
    /// For the normal font; null until it is needed.
    std::unique_ptr<qz::LabelRuler> m_ruler;
    Item* m_root = nullptr;
    Item* m_current = nullptr;
    /// Where Up and Down go on.
    Item* m_keyCurrent = nullptr;
    unsigned short m_indent = 15;
    unsigned short m_spacing = 18;
    /// The common height of the rows: the least, raised by the tallest row that is shown.
    int m_leastLineHeight = 10;
    int m_lineHeight = 10;
    qzPen m_linePen;
    qzBrush m_highlightBrush;
    qzBrush m_unfocusedHighlightBrush;
    qzBitmap m_rightArrow;
    qzBitmap m_downArrow;
    qzImageListSlot m_imageList;
    qzImageListSlot m_stateImageList;
    qzImageListSlot m_buttonsImageList;
    bool m_hasFocus = false;

    /// The next idle time repaints everything and adjusts the scroll bars.
    bool m_dirty = false;
    /// Whether the rows, their positions and the extent hold. If not, the tree is dirty too.
    bool m_isLaidOut = true;
    /// The items outside collapsed branches, from the top down.
    Items m_rows;
    qzSize m_extent;

    int m_guardCount = 0;
    /// Deleted items that a Guard still keeps in memory.
    std::vector<std::unique_ptr<Item>> m_deletedItems;

    bool m_lastClickOnSame = false;
    bool m_isDragging = false;
    bool m_hasDragStart = false;
    int m_dragCount = 0;
    qzPoint m_dragStart;
    Item* m_dropTarget = nullptr;
    /// The selection that is hidden during a drag.
    Item* m_oldSelection = nullptr;
    qzCursor m_savedCursor;

    qzTreeTextCtrl* m_textCtrl = nullptr;
    std::unique_ptr<qzTimer> m_renameTimer;
    qzString m_findPrefix;
    std::unique_ptr<qzTimer> m_findTimer;
};

/// The editor that qzGenericTreeCtrl::Edit() opens over a label. Enter and the loss of the focus
/// accept the text, and Escape discards it.
class QZ_API qzTreeTextCtrl : public qzTextCtrl {
    QZ_HAS_EVENT_TABLE

public:
    qzTreeTextCtrl(qzGenericTreeCtrl* owner, qzGenericTreeItem* item);

    /// Renames the item. False if that is vetoed.
    bool AcceptChanges();
    /// Closes the editor without an event. It is deleted at the next idle time.
    void Finish();

    void OnChar(qzKeyEvent& event);
    void OnKeyUp(qzKeyEvent& event);
    void OnKillFocus(qzFocusEvent& event);

    bool MSWShouldPreProcessMessage(QZMSG* msg) override;

private:
    friend class qzGenericTreeCtrl;

    void FinishAndAccept();

    qzGenericTreeCtrl* m_owner;
    qzGenericTreeItem* m_item;
    qzString m_startValue;
    bool m_finished = false;
    bool m_accepting = false;
};
