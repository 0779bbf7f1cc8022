/// \file
/// What an application and a list control exchange: item descriptions and events.
#pragma once

#include <qz/controls/item_attributes.h>
#include <qz/core/event.h>
#include <qz/core/geometry.h>

#include <optional>

// Which fields of a qzListItem are valid.
constexpr long qzLIST_FIELD_STATE = 0x01;
constexpr long qzLIST_FIELD_TEXT = 0x02;
constexpr long qzLIST_FIELD_IMAGE = 0x04;
constexpr long qzLIST_FIELD_DATA = 0x08;
/// Not a field: the native control asks for the supplied values to be remembered.
constexpr long qzLIST_FIELD_STORE = 0x10;
constexpr long qzLIST_FIELD_WIDTH = 0x20;
constexpr long qzLIST_FIELD_FORMAT = 0x40;

// The states of an item.
constexpr long qzLIST_DROP_TARGET = 0x1;
constexpr long qzLIST_FOCUSED = 0x2;
constexpr long qzLIST_SELECTED = 0x4;
constexpr long qzLIST_CUT = 0x8;

enum qzListColumnFormat { qzLIST_COLUMN_LEFT, qzLIST_COLUMN_RIGHT, qzLIST_COLUMN_CENTRE };

class qzListItemAttr : public qzItemAttributes {
public:
    using qzItemAttributes::qzItemAttributes;
};

/// Describes an item, one cell of a report row, or a column. Each setter of a field also marks
/// that field as valid in the mask.
class QZ_API qzListItem : public qzObject {
    QZ_CLASS(qzListItem)

public:
    long GetMask() const { return m_mask; }
    void SetMask(long mask) { m_mask = mask; }
    /// The index of the item.
    long GetId() const { return m_itemId; }
    void SetId(long index) { m_itemId = index; }
    int GetColumn() const { return m_column; }
    void SetColumn(int column) { m_column = column; }

    long GetState() const { return m_state; }
    /// Adds these states to the state mask.
    void SetState(long state) {
        Set(m_state, state, qzLIST_FIELD_STATE);
        m_stateMask |= state;
    }
    long GetStateMask() const { return m_stateMask; }
    void SetStateMask(long mask) { Set(m_stateMask, mask, qzLIST_FIELD_STATE); }
    const qzString& GetText() const { return m_text; }
    void SetText(const qzString& text) { Set(m_text, text, qzLIST_FIELD_TEXT); }
    int GetImage() const { return m_image; }
    void SetImage(int image) { Set(m_image, image, qzLIST_FIELD_IMAGE); }
    qzIntPtr GetData() const { return m_data; }
    void SetData(qzIntPtr data) { Set(m_data, data, qzLIST_FIELD_DATA); }
    /// A qzListColumnFormat; -1 if the column has an alignment that is none of them.
    int GetFormat() const { return m_format; }
    void SetFormat(int format) { Set(m_format, format, qzLIST_FIELD_FORMAT); }
    int GetWidth() const { return m_width; }
    void SetWidth(int width) { Set(m_width, width, qzLIST_FIELD_WIDTH); }

    bool HasAttributes() const { return m_attributes.has_value(); }
    /// Null until a colour or font has been set.
    const qzListItemAttr* GetAttributes() const { return m_attributes ? &*m_attributes : nullptr; }
    void ClearAttributes() { m_attributes.reset(); }
    qzColour GetTextColour() const;
    void SetTextColour(const qzColour& colour) { Attributes().SetTextColour(colour); }
    qzColour GetBackgroundColour() const;
    void SetBackgroundColour(const qzColour& colour) { Attributes().SetBackgroundColour(colour); }
    qzFont GetFont() const;
    void SetFont(const qzFont& font) { Attributes().SetFont(font); }

private:
    template <typename T>
    void Set(T& field, const T& value, long maskBit) {
        field = value;
        m_mask |= maskBit;
    }
    qzListItemAttr& Attributes() { return m_attributes ? *m_attributes : m_attributes.emplace(); }

    long m_mask = 0;
    long m_itemId = 0;
    int m_column = 0;
    long m_state = 0;
    long m_stateMask = 0;
    qzString m_text;
    int m_image = 0;
    qzIntPtr m_data = 0;
    int m_format = qzLIST_COLUMN_CENTRE;
    int m_width = 0;
    std::optional<qzListItemAttr> m_attributes;
};

extern QZ_API const qzEventType qzEVT_COMMAND_LIST_BEGIN_DRAG;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_BEGIN_RDRAG;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_BEGIN_LABEL_EDIT;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_END_LABEL_EDIT;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_DELETE_ITEM;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_DELETE_ALL_ITEMS;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_GET_INFO;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_SET_INFO;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_ITEM_SELECTED;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_ITEM_DESELECTED;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_KEY_DOWN;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_INSERT_ITEM;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_COL_CLICK;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_COL_RIGHT_CLICK;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_COL_BEGIN_DRAG;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_COL_DRAGGING;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_COL_END_DRAG;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_ITEM_RIGHT_CLICK;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_ITEM_MIDDLE_CLICK;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_ITEM_ACTIVATED;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_ITEM_FOCUSED;
extern QZ_API const qzEventType qzEVT_COMMAND_LIST_CACHE_HINT;

/// A veto of BEGIN_LABEL_EDIT keeps the editor closed, one of END_LABEL_EDIT keeps the old label.
/// A cancelled edit sends no event. GET_INFO and ITEM_MIDDLE_CLICK are never sent.
class QZ_API qzListEvent : public qzNotifyEvent {
    QZ_CLASS(qzListEvent)

public:
    explicit qzListEvent(qzEventType type = qzEVT_NULL, int id = 0) : qzNotifyEvent(type, id) {}
    qzEvent* Clone() const override { return new qzListEvent(*this); }

    int GetKeyCode() const { return m_keyCode; }
    void SetKeyCode(int keyCode) { m_keyCode = keyCode; }
    /// The item concerned, or -1.
    long GetIndex() const { return m_itemIndex; }
    void SetIndex(long index) { m_itemIndex = index; }
    long GetOldIndex() const { return m_oldItemIndex; }
    void SetOldIndex(long index) { m_oldItemIndex = index; }
    int GetColumn() const { return m_column; }
    void SetColumn(int column) { m_column = column; }
    const qzPoint& GetPoint() const { return m_point; }
    void SetPoint(const qzPoint& point) { m_point = point; }
    const qzListItem& GetItem() const { return m_item; }
    qzListItem& GetItem() { return m_item; }

    const qzString& GetText() const { return m_item.GetText(); }
    const qzString& GetLabel() const { return m_item.GetText(); }
    int GetImage() const { return m_item.GetImage(); }
    qzIntPtr GetData() const { return m_item.GetData(); }
    /// The first and the last item of a cache hint.
    long GetCacheFrom() const { return m_oldItemIndex; }
    long GetCacheTo() const { return m_itemIndex; }

protected:
    void Unshare() override;

private:
    int m_keyCode = 0;
    long m_oldItemIndex = 0;
    long m_itemIndex = 0;
    int m_column = 0;
    qzPoint m_point;
    qzListItem m_item;
};
