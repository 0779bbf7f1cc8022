/*
 * Checks event classes through their public calls alone, without a window or a message loop. One
 * test walks the linked list of class records and clones an instance of each event class that has
 * a factory, so a newly registered class is covered without a change here. The others pin down how
 * a mouse event derives its button and that a clone keeps its own file names.
 */
#include <qz/windowing/events.h>

#include <gtest/gtest.h>

#include <typeinfo>

namespace {

TEST(EventClasses, CloneAsTheirOwnClass) {
    int count = 0;
    for (const qzClassInfo* info = qzClassInfo::sm_first; info; info = info->GetNext()) {
        if (!info->IsKindOf(qzClassOf<qzEvent>()) || !info->GetFactory())
            continue;
        SCOPED_TRACE(info->GetClassName());
        const std::unique_ptr<qzEvent> event(static_cast<qzEvent*>(info->CreateObject()));
        event->SetId(7);
        event->SetTimestamp(99);
        const std::unique_ptr<qzEvent> clone(event->Clone());
        EXPECT_EQ(clone->GetClassInfo(), info);
        EXPECT_EQ(clone->GetEventType(), event->GetEventType());
        EXPECT_EQ(clone->GetId(), 7);
        EXPECT_EQ(clone->GetTimestamp(), 99);
        ++count;
    }
    // Without a lower bound, a walk that found no event class would pass with none of its checks
    // run.
    EXPECT_GE(count, 35);

    const qzWindowCreateEvent created;
    EXPECT_TRUE(created.IsCommandEvent());
    EXPECT_FALSE(created.IsKindOf(qzClassOf<qzCommandEvent>()));
}

TEST(MouseEvent, NamesItsButton) {
    const qzMouseEvent doubleClick(qzEVT_RIGHT_DCLICK);
    EXPECT_TRUE(doubleClick.Button(qzMOUSE_BUTTON_ANY));
    EXPECT_FALSE(doubleClick.ButtonDown());
    EXPECT_EQ(doubleClick.GetButton(), qzMOUSE_BUTTON_RIGHT);
    EXPECT_EQ(qzMouseEvent(qzEVT_MIDDLE_UP).GetButton(), qzMOUSE_BUTTON_MIDDLE);
    EXPECT_FALSE(qzMouseEvent(qzEVT_LEFT_DOWN).ButtonDown(4));

    qzMouseEvent drag(qzEVT_MOTION);
    drag.SetLeftDown(true);
    drag.SetPosition({3, 4});
    drag.SetId(1);
    qzMouseEvent assigned;
    assigned.Assign(drag);
    EXPECT_TRUE(assigned.Dragging());
    EXPECT_EQ(assigned.GetButton(), qzMOUSE_BUTTON_NONE);
    EXPECT_EQ(assigned.GetY(), 4);
    // The drag has id 1 and the target still has 0: Assign takes over the mouse state but not the
    // id.
    EXPECT_EQ(assigned.GetId(), 0);
}

TEST(DropFilesEvent, ItsCloneOutlivesIt) {
    // The original is a temporary that dies at the end of this statement, so the reads below can
    // rely on nothing but the clone.
    std::unique_ptr<qzEvent> clone(
        qzDropFilesEvent(qzEVT_DROP_FILES, 2, new qzString[2]{"a", "b"}).Clone());
    const auto& dropped = static_cast<qzDropFilesEvent&>(*clone);
    ASSERT_EQ(dropped.GetNumberOfFiles(), 2);
    EXPECT_STREQ(dropped.GetFiles()[1].c_str(), "b");
}

} // namespace
