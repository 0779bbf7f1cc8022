#include <qz/controls/image_list_slot.h>

#include <qz/graphics/image_list.h>

void qzImageListSlot::Borrow(qzImageList* list) {
    if (m_owned && m_list != list)
        delete m_list;
    m_list = list;
    m_owned = false;
}
