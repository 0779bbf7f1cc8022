#include <qz/controls/tree_base.h>

const qzEventType qzEVT_COMMAND_TREE_BEGIN_DRAG = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_BEGIN_RDRAG = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_BEGIN_LABEL_EDIT = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_END_LABEL_EDIT = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_DELETE_ITEM = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_GET_INFO = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_SET_INFO = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_ITEM_EXPANDED = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_ITEM_EXPANDING = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_ITEM_COLLAPSED = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_ITEM_COLLAPSING = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_SEL_CHANGED = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_SEL_CHANGING = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_KEY_DOWN = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_ITEM_ACTIVATED = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_ITEM_RIGHT_CLICK = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_ITEM_MIDDLE_CLICK = qzNewEventType();
const qzEventType qzEVT_COMMAND_TREE_END_DRAG = qzNewEventType();

QZ_DYNAMIC_CLASS(qzTreeEvent, qzNotifyEvent)

qzTreeItemData::~qzTreeItemData() = default;

void qzTreeEvent::SetKeyEvent(const qzKeyEvent& event) {
    m_keyEvent.emplace(event);
}

void qzTreeEvent::Unshare() {
    qzNotifyEvent::Unshare();
    m_label = m_label.Clone();
}
