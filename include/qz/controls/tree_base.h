/// \file
/// What the native and the generic tree control share: styles, item ids, item data and events.
#pragma once

#include <qz/controls/item_attributes.h>
#include <qz/core/array.h>
#include <qz/windowing/events.h>

#include <optional>

/// Items with children have an expand button.
constexpr long qzTR_PLUS_BUTTONS = 0x0001;
constexpr long qzTR_NO_CONNECTING_LINES = 0x0004;
/// The top-level items are connected too.
constexpr long qzTR_ROOT_LINES = 0x0008;
constexpr long qzTR_MULTI_SELECT = 0x0020;
/// A slow second click on the label of the selected item, or F2, edits it.
constexpr long qzTR_RENAME_LABELS = 0x0200;
/// The root is not shown; its children form the top level.
constexpr long qzTR_HIDDEN_ROOT = 0x0800;
constexpr long qzTR_WHOLE_ROW_HIGHLIGHT = 0x2000;
// For the generic tree only.
constexpr long qzTR_TRIANGLE_BUTTONS = 0x0002;
constexpr long qzTR_ARROW_BUTTONS = 0x0010; ///< together with qzTR_TRIANGLE_BUTTONS
constexpr long qzTR_PER_ITEM_HEIGHT = 0x0080;
constexpr long qzTR_ROW_SEPARATORS = 0x0400;

constexpr long qzTR_DEFAULT_STYLE = qzTR_PLUS_BUTTONS | qzTR_ROOT_LINES;

// The flags of HitTest().
constexpr int qzTREE_HIT_ABOVE = 0x0001;
constexpr int qzTREE_HIT_BELOW = 0x0002;
constexpr int qzTREE_HIT_NOWHERE = 0x0004;
constexpr int qzTREE_HIT_BUTTON = 0x0008;
constexpr int qzTREE_HIT_ICON = 0x0010;
constexpr int qzTREE_HIT_INDENT = 0x0020;
constexpr int qzTREE_HIT_LABEL = 0x0040;
constexpr int qzTREE_HIT_RIGHT = 0x0080;
constexpr int qzTREE_HIT_STATE_ICON = 0x0100;
constexpr int qzTREE_HIT_TO_LEFT = 0x0200;
constexpr int qzTREE_HIT_TO_RIGHT = 0x0400;
// From the generic tree only.
constexpr int qzTREE_HIT_UPPER_HALF = 0x0800;
constexpr int qzTREE_HIT_LOWER_HALF = 0x1000;

enum qzTreeItemIcon {
    qzTREE_ICON_NORMAL,
    qzTREE_ICON_SELECTED,
    qzTREE_ICON_EXPANDED,
    qzTREE_ICON_SELECTED_EXPANDED,
    qzTREE_ICON_COUNT
};

/// Names an item for as long as it exists. The default id is invalid.
class qzTreeItemId {
public:
    constexpr qzTreeItemId() = default;
    explicit constexpr qzTreeItemId(void* handle) : m_handle(handle) {}

    bool IsOk() const { return m_handle != nullptr; }
    explicit operator bool() const { return IsOk(); }
    /// What the tree knows the item by.
    void* GetHandle() const { return m_handle; }

    bool operator==(const qzTreeItemId& other) const { return m_handle == other.m_handle; }
    bool operator!=(const qzTreeItemId& other) const { return m_handle != other.m_handle; }

private:
    void* m_handle = nullptr;
};

using qzArrayTreeItemIds = qzArray<qzTreeItemId>;

/// The base of what an application attaches to an item. The tree deletes it with the item.
class QZ_API qzTreeItemData : public qzClientData {
public:
    ~qzTreeItemData() override;

    /// The item that this is attached to. The tree sets it.
    const qzTreeItemId& GetId() const { return m_id; }
    void SetId(const qzTreeItemId& id) { m_id = id; }

private:
    qzTreeItemId m_id;
};

class qzTreeItemAttr : public qzItemAttributes {
public:
    using qzItemAttributes::qzItemAttributes;
};

extern QZ_API const qzEventType qzEVT_COMMAND_TREE_BEGIN_DRAG;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_BEGIN_RDRAG;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_BEGIN_LABEL_EDIT;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_END_LABEL_EDIT;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_DELETE_ITEM;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_GET_INFO;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_SET_INFO;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_ITEM_EXPANDED;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_ITEM_EXPANDING;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_ITEM_COLLAPSED;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_ITEM_COLLAPSING;
/// A change made by a key or click is reported once the native control has finished with it, so
/// that a handler may delete the items concerned; one that a program asks for is reported at once.
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_SEL_CHANGED;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_SEL_CHANGING;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_KEY_DOWN;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_ITEM_ACTIVATED;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_ITEM_RIGHT_CLICK;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_ITEM_MIDDLE_CLICK;
extern QZ_API const qzEventType qzEVT_COMMAND_TREE_END_DRAG;

/// The "-ING" events and both label-edit events can be vetoed. A drag starts only if a handler
/// calls Allow().
class QZ_API qzTreeEvent : public qzNotifyEvent {
    QZ_CLASS(qzTreeEvent)

public:
    explicit qzTreeEvent(qzEventType type = qzEVT_NULL, int id = 0) : qzNotifyEvent(type, id) {}
    qzEvent* Clone() const override { return new qzTreeEvent(*this); }

    const qzKeyEvent& GetKeyEvent() const { return *m_keyEvent; }
    void SetKeyEvent(const qzKeyEvent& event);
    int GetKeyCode() const { return m_keyEvent->GetKeyCode(); }
    qzTreeItemId GetItem() const { return m_item; }
    void SetItem(const qzTreeItemId& item) { m_item = item; }
    /// The item that was selected before.
    qzTreeItemId GetOldItem() const { return m_oldItem; }
    void SetOldItem(const qzTreeItemId& item) { m_oldItem = item; }
    /// Of a drag or click, in client coordinates.
    const qzPoint& GetPoint() const { return m_point; }
    void SetPoint(const qzPoint& point) { m_point = point; }
    const qzString& GetLabel() const { return m_label; }
    void SetLabel(const qzString& label) { m_label = label; }
    bool IsEditCancelled() const { return m_editCancelled; }
    void SetEditCancelled(bool cancelled) { m_editCancelled = cancelled; }

protected:
    void Unshare() override;

private:
    /// Never empty; events cannot be assigned, only made anew.
    std::optional<qzKeyEvent> m_keyEvent{std::in_place};
    qzTreeItemId m_item;
    qzTreeItemId m_oldItem;
    qzPoint m_point;
    qzString m_label;
    bool m_editCancelled = false;
};
