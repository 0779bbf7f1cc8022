#pragma once

#include <qz/controls/control.h>
#include <qz/controls/image_list_slot.h>
#include <qz/controls/tree_base.h>

#include <vector>

class qzDragImage;
class qzTextCtrl;
class qzTreeItemIndirectData;

/// The native tree view, with a hidden root and multiple selection added. Sends qzTreeEvent.
/// An image of -1 is none, and a query for an item that is not there gives an invalid id.
/// A handler that deletes an item of an event that can be vetoed vetoes the event.
class QZ_API qzTreeCtrl : public qzControl {
    QZ_CLASS(qzTreeCtrl)

public:
    qzTreeCtrl();
    explicit qzTreeCtrl(qzWindow* parent, qzWindowID id = qzID_ANY,
                        const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                        long style = qzTR_DEFAULT_STYLE,
                        const qzValidator& validator = qzDefaultValidator,
                        const qzString& name = qzTreeCtrlNameStr);
    ~qzTreeCtrl() override;

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzTR_DEFAULT_STYLE,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzTreeCtrlNameStr);

    // Appearance

    bool SetBackgroundColour(const qzColour& colour) override;
    bool SetForegroundColour(const qzColour& colour) override;
    unsigned GetIndent() const;
    void SetIndent(unsigned pixels);

    qzImageList* GetImageList() const { return m_imageList.Get(); }
    qzImageList* GetStateImageList() const { return m_stateImageList.Get(); }
    /// These two borrow the list.
    void SetImageList(qzImageList* list);
    void SetStateImageList(qzImageList* list);
    /// These two take ownership.
    void AssignImageList(qzImageList* list);
    void AssignStateImageList(qzImageList* list);

    // Adding and removing items. The tree owns the data of an item that it has accepted.

    /// Fails if there is a root already.
    qzTreeItemId AddRoot(const qzString& text, int image = -1, int selectedImage = -1,
                         qzTreeItemData* data = nullptr);
    qzTreeItemId PrependItem(const qzTreeItemId& parent, const qzString& text, int image = -1,
                             int selectedImage = -1, qzTreeItemData* data = nullptr);
    qzTreeItemId AppendItem(const qzTreeItemId& parent, const qzString& text, int image = -1,
                            int selectedImage = -1, qzTreeItemData* data = nullptr);
    /// After `previous`, or first if that is invalid.
    qzTreeItemId InsertItem(const qzTreeItemId& parent, const qzTreeItemId& previous,
                            const qzString& text, int image = -1, int selectedImage = -1,
                            qzTreeItemData* data = nullptr);
    /// An index beyond the children appends.
    qzTreeItemId InsertItem(const qzTreeItemId& parent, unsigned index, const qzString& text,
                            int image = -1, int selectedImage = -1, qzTreeItemData* data = nullptr);
    /// After the item with the native handle `insertAfter`; 0 is first.
    qzTreeItemId InsertItem(const qzTreeItemId& parent, const qzString& text, int image,
                            int selectedImage, qzIntPtr insertAfter);
    /// The deletions report every item deleted. Asked for by a handler of such a report, they
    /// wait until the deletion under way has finished; `DeleteAllItems` then deletes the items
    /// that were there when it was asked, so that the handler may add new ones.
    void Delete(const qzTreeItemId& item);
    void DeleteChildren(const qzTreeItemId& item);
    void DeleteAllItems();

    /// A hidden root is not counted.
    unsigned GetCount() const;
    unsigned GetChildrenCount(const qzTreeItemId& item, bool recursively = true) const;

    // The properties of items

    /// At most 511 characters.
    qzString GetItemText(const qzTreeItemId& item) const;
    void SetItemText(const qzTreeItemId& item, const qzString& text);
    int GetItemImage(const qzTreeItemId& item, qzTreeItemIcon which = qzTREE_ICON_NORMAL) const;
    void SetItemImage(const qzTreeItemId& item, int image,
                      qzTreeItemIcon which = qzTREE_ICON_NORMAL);
    qzTreeItemData* GetItemData(const qzTreeItemId& item) const;
    /// The previous data is the caller's again, except that of a hidden root, which is deleted.
    void SetItemData(const qzTreeItemId& item, qzTreeItemData* data);
    bool ItemHasChildren(const qzTreeItemId& item) const;
    /// Shows an expand button before the children have been added.
    void SetItemHasChildren(const qzTreeItemId& item, bool has = true);
    bool IsBold(const qzTreeItemId& item) const;
    void SetItemBold(const qzTreeItemId& item, bool bold = true);
    void SetItemDropHighlight(const qzTreeItemId& item, bool highlight = true);
    /// Shown as image 2 or 1 of the state image list. Clicks do not change it.
    bool IsItemChecked(const qzTreeItemId& item) const;
    void SetItemCheck(const qzTreeItemId& item, bool check = true);
    /// These three are invalid unless they were set.
    qzColour GetItemTextColour(const qzTreeItemId& item) const;
    qzColour GetItemBackgroundColour(const qzTreeItemId& item) const;
    qzFont GetItemFont(const qzTreeItemId& item) const;
    void SetItemTextColour(const qzTreeItemId& item, const qzColour& colour);
    void SetItemBackgroundColour(const qzTreeItemId& item, const qzColour& colour);
    void SetItemFont(const qzTreeItemId& item, const qzFont& font);

    // Navigation

    qzTreeItemId GetRootItem() const;
    qzTreeItemId GetItemParent(const qzTreeItemId& item) const;
    /// The cookie remembers the position between the calls.
    qzTreeItemId GetFirstChild(const qzTreeItemId& item, qzIntPtr& cookie) const;
    qzTreeItemId GetNextChild(const qzTreeItemId& item, qzIntPtr& cookie) const;
    qzTreeItemId GetLastChild(const qzTreeItemId& item) const;
    qzTreeItemId GetNextSibling(const qzTreeItemId& item) const;
    qzTreeItemId GetPrevSibling(const qzTreeItemId& item) const;
    qzTreeItemId GetFirstVisibleItem() const;
    qzTreeItemId GetNextVisible(const qzTreeItemId& item) const;
    qzTreeItemId GetPrevVisible(const qzTreeItemId& item) const;

    // Expanding. The native control may first send a vetoable ITEM_EXPANDING. On success these
    // report the change once, with ITEM_EXPANDED or ITEM_COLLAPSED.

    bool IsExpanded(const qzTreeItemId& item) const;
    void Expand(const qzTreeItemId& item);
    void Collapse(const qzTreeItemId& item);
    /// Also deletes the children.
    void CollapseAndReset(const qzTreeItemId& item);
    void Toggle(const qzTreeItemId& item);
    /// `action` is a TVE_ code.
    void ExpandItem(const qzTreeItemId& item, int action);

    // Selection

    bool IsSelected(const qzTreeItemId& item) const;
    /// Always invalid with qzTR_MULTI_SELECT.
    qzTreeItemId GetSelection() const;
    /// The root comes first, every other item after its descendants.
    unsigned GetSelections(qzArrayTreeItemIds& selections) const;
    /// Sends SEL_CHANGING and SEL_CHANGED around those of the native control. With
    /// qzTR_MULTI_SELECT it adds to the selection and sends nothing.
    void SelectItem(const qzTreeItemId& item);
    void Unselect();
    void UnselectAll();

    // Geometry

    /// Whether all ancestors are expanded; the item may be scrolled out of view.
    bool IsVisible(const qzTreeItemId& item) const;
    bool GetBoundingRect(const qzTreeItemId& item, qzRect& rect, bool textOnly = false) const;
    qzTreeItemId HitTest(const qzPoint& point, int& flags) const;
    qzTreeItemId HitTest(const qzPoint& point) const;
    void EnsureVisible(const qzTreeItemId& item);
    /// Brings the item to the top.
    void ScrollTo(const qzTreeItemId& item);
    void RefreshItem(const qzTreeItemId& item);

    // Editing labels

    /// Opens the editor and returns it as an object of `textClass` (by default qzTextCtrl), which
    /// the tree deletes when the edit ends. Null if editing did not start.
    qzTextCtrl* EditLabel(const qzTreeItemId& item, qzClassInfo* textClass = nullptr);
    void EndEditLabel(const qzTreeItemId& item, bool discardChanges = false);
    qzTextCtrl* GetEditControl() const { return m_textCtrl; }

    // Sorting

    /// Sorts the direct children, keeping the order of those that compare equal. OnCompareItems()
    /// is used only by a derived class that has a class record of its own, and is given the items
    /// that have no data too.
    void SortChildren(const qzTreeItemId& item);
    /// By default, compares the texts byte by byte.
    virtual int OnCompareItems(const qzTreeItemId& first, const qzTreeItemId& second);

    bool MSWCommand(QZUINT code, QZWORD id) override;
    bool MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) override;
    QZLRESULT MSWWindowProc(QZUINT message, QZWPARAM wParam, QZLPARAM lParam) override;

protected:
    qzTreeItemId DoInsertItem(const qzTreeItemId& parent, qzTreeItemId insertAfter,
                              const qzString& text, int image, int selectedImage,
                              qzTreeItemData* data);
    void DeleteTextCtrl();

private:
    class Notification;
    struct AttributeTable;
    struct VirtualRoot;

    void SetAnyImageList(qzImageList* list, int which);
    qzTreeItemIndirectData* FindIndirectData(const qzTreeItemId& item) const;
    qzTreeItemIndirectData* MakeIndirectData(const qzTreeItemId& item);
    void DoSetItemImages(const qzTreeItemId& item, int image, int selectedImage);
    const qzTreeItemAttr* FindAttributes(const qzTreeItemId& item) const;
    template <typename Value>
    void SetAttribute(const qzTreeItemId& item, void (qzItemAttributes::*set)(const Value&),
                      const Value& value);
    QZLRESULT OnCustomDraw(QZLPARAM lParam) const;
    qzTreeEvent MakeEvent(qzEventType type, const qzTreeItemId& item);

    bool HandleMultipleSelection(QZUINT message, QZWPARAM wParam, QZLPARAM lParam);
    bool HandleSelectionKey(QZWPARAM key, QZLPARAM lParam);
    bool MoveCaret(QZUINT message, QZWPARAM wParam, QZLPARAM lParam, QZUINT modifiers);
    bool HandleSelectionClick(const qzPoint& point, QZWPARAM buttons);
    void SelectForRightClick(const qzPoint& point);
    void RefreshSelections();
    void BeginItemDrag(const qzTreeItemId& item, const qzPoint& point);
    void MoveItemDrag(const qzPoint& point);
    /// Sends END_DRAG with the item under the point, or, when not dropped, with none.
    void EndItemDrag(const qzPoint& point, bool dropped);
    void DropDragImage();
    QZLRESULT HandleTreeMessage(QZUINT message, QZWPARAM wParam, QZLPARAM lParam);
    void SendHeldSelectionReports();
    void RunDeletions();
    void ForgetDeletedItem(void* deleted);

    qzTextCtrl* m_textCtrl = nullptr;
    qzImageListSlot m_imageList;
    qzImageListSlot m_stateImageList;
    /// Null until an item gets a colour or font.
    std::unique_ptr<AttributeTable> m_attributes;
    /// Only during a drag.
    std::unique_ptr<qzDragImage> m_dragImage;
    std::unique_ptr<VirtualRoot> m_virtualRoot;
    /// From where Shift extends a multiple selection.
    qzTreeItemId m_selectionAnchor;
    /// The item whose label is being edited.
    qzTreeItemId m_editedItem;
    /// The innermost notification whose handlers are running.
    Notification* m_notification = nullptr;
    /// Native items to delete once the deletion under way has finished.
    std::vector<void*> m_pendingDeletions;
    bool m_deleting = false;
    /// While the native control sorts, the parameter words of the items being sorted hold ranks.
    bool m_sortingByRank = false;
    /// Native selection changes, reported once the native control has finished with the message
    /// that made them, since it goes on to use the new item.
    struct HeldSelectionReport {
        void* item;
        void* old;
    };
    std::vector<HeldSelectionReport> m_heldSelectionReports;
    /// How many of the tree's messages are being handled.
    unsigned m_messageDepth = 0;
    /// The expansions and collapses that the native control has reported.
    unsigned m_expansionReports = 0;
};
