#pragma once

#include <qz/core/defs.h>

class qzImageList;

/// Where a control keeps an image list that it has either borrowed or been given.
class QZ_API qzImageListSlot {
public:
    qzImageListSlot() = default;
    qzImageListSlot(const qzImageListSlot&) = delete;
    qzImageListSlot& operator=(const qzImageListSlot&) = delete;
    ~qzImageListSlot() { Borrow(nullptr); }

    qzImageList* Get() const { return m_list; }
    /// Deletes the previous list if it was owned and is another one.
    void Borrow(qzImageList* list);
    void TakeOwnership() { m_owned = true; }

private:
    qzImageList* m_list = nullptr;
    bool m_owned = false;
};
