#include <qz/controls/list_item.h>

const qzEventType qzEVT_COMMAND_LIST_BEGIN_DRAG = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_BEGIN_RDRAG = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_BEGIN_LABEL_EDIT = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_END_LABEL_EDIT = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_DELETE_ITEM = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_DELETE_ALL_ITEMS = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_GET_INFO = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_SET_INFO = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_ITEM_SELECTED = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_ITEM_DESELECTED = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_KEY_DOWN = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_INSERT_ITEM = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_COL_CLICK = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_COL_RIGHT_CLICK = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_COL_BEGIN_DRAG = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_COL_DRAGGING = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_COL_END_DRAG = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_ITEM_RIGHT_CLICK = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_ITEM_MIDDLE_CLICK = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_ITEM_ACTIVATED = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_ITEM_FOCUSED = qzNewEventType();
const qzEventType qzEVT_COMMAND_LIST_CACHE_HINT = qzNewEventType();

QZ_DYNAMIC_CLASS(qzListItem, qzObject)
QZ_DYNAMIC_CLASS(qzListEvent, qzNotifyEvent)

qzColour qzListItem::GetTextColour() const {
    return m_attributes ? m_attributes->GetTextColour() : qzColour();
}

qzColour qzListItem::GetBackgroundColour() const {
    return m_attributes ? m_attributes->GetBackgroundColour() : qzColour();
}

qzFont qzListItem::GetFont() const {
    return m_attributes ? m_attributes->GetFont() : qzFont();
}

void qzListEvent::Unshare() {
    qzNotifyEvent::Unshare();
    const long mask = m_item.GetMask();
    m_item.SetText(m_item.GetText().Clone());
    m_item.SetMask(mask);
}
