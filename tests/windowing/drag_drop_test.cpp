/*
 * Tests drops on windows both with a real mouse drag through OLE and by calling the registered OLE
 * interface directly. For a real drag the button is pressed first, and the move and the release
 * are armed to happen while DoDragDrop blocks. The direct calls use the interface that an import
 * hook caught at registration, which allows effects and formats to be chosen exactly. TextTarget
 * records what reached it, and the tests compare that with the effect the source got back.
 */
#include <qz/windowing/drag_drop.h>

#include <qz/controls/spin_ctrl.h>
#include <qz/generic/calendar_ctrl.h>

#include "support/import_hook.h"
#include "support/ole.h"
#include "support/window_fixture.h"

using namespace qz::test;

namespace {

// Agrees to whatever is suggested unless told to insist on a move, and keeps the last suggestion,
// point and text for the test to read.
struct TextTarget : qzTextDropTarget {
    qzDragResult OnDragOver(qzCoord, qzCoord, qzDragResult suggested) override {
        ++hovers;
        // The parameter hides the member of the same name, hence the explicit this.
        this->suggested = suggested;
        return insistsOnMove ? qzDRAG_MOVE : suggested;
    }
    bool OnTextDropped(qzCoord x, qzCoord y, const qzString& text) override {
        where = qzPoint(x, y);
        received = text;
        return accepts;
    }

    bool accepts = true;
    bool insistsOnMove = false;
    int hovers = 0;
    qzDragResult suggested = qzDRAG_ERROR;
    qzPoint where;
    qzString received;
};

class DragDrop : public PanelTest {
protected:
    // The hook lasts only for this constructor, long enough to catch the registration made by
    // SetDropTarget. The windows and the target are members with initialisers, so they exist
    // before this body runs.
    DragDrop() {
        const ImportHook hook("qz24core.dll", "RegisterDragDrop", Register);
        to->SetDropTarget(target);
    }

    /// With real input: presses the button over one window and lets go over the other.
    qzDragResult Drag(int flags, int key = 0, Button button = Button::Left) {
        return DragTo(to, target, flags, key, button);
    }

    qzDragResult DragTo(qzWindow* over, TextTarget* into, int flags, int key = 0,
                        Button button = Button::Left) {
        // The point is given in client coordinates of the window, and the target should get back
        // the same (12, 34).
        return DragToPoint(over->ClientToScreen(qzPoint(12, 34)), into, flags, key, button);
    }

    qzDragResult DragToPoint(const qzPoint& onScreen, TextTarget* into, int flags, int key = 0,
                             Button button = Button::Left) {
        // The button must be down before DoDragDrop starts, since OLE takes its release as the
        // drop.
        MoveMouse(from, qzPoint(5, 5));
        PressMouse(button);
        // Earlier drags have already raised the count. Comparing with it makes the release wait
        // for a hover that belongs to this drag.
        const int before = into->hovers;
        const When move([] { return true; }, [&] { QueueMouseMove(onScreen); });
        const When drop([&] { return into->hovers > before; },
                        [&] {
                            // The key goes down over the target and before the button comes up, so
                            // that it is in effect at the moment of the drop.
                            if (key)
                                HoldKey(key);
                            QueueMouseButton(button, false);
                        });
        const qzDragResult result = source.DoDragDrop(flags);
        // A key left down would change the meaning of all later input.
        if (key)
            ReleaseKey(key);
        return result;
    }

    // Stands in for the system function in the hooked library. It notes the interface and passes
    // the call on, so that real drags still find the window.
    static HRESULT WINAPI Register(HWND window, IDropTarget* registered) {
        ole = registered;
        return ::RegisterDragDrop(window, registered);
    }

    // Static because the hook is a plain function without an object. It holds the latest
    // registration caught, and no reference of its own.
    static inline IDropTarget* ole = nullptr;
    qzWindow* const from = AddWindow(qzRect(10, 10, 60, 60));
    qzWindow* const to = AddWindow(qzRect(100, 10, 60, 60));
    TextTarget* const target = new TextTarget;
    qzTextDataObject text{"dragged"};
    // Must come after the data object, from which it is constructed.
    qzDropSource source{text};
};

} // namespace

TEST_F(DragDrop, ARealDragCopiesAndMoves) {
    EXPECT_EQ(Drag(qzDRAG_ALLOW_MOVE), qzDRAG_MOVE);
    EXPECT_EQ(target->received, "dragged");
    EXPECT_EQ(target->where, qzPoint(12, 34));
    EXPECT_FALSE(target->GetData()) << "the source is only lent for the drop";

    // Control turns the move that would be suggested into a copy.
    EXPECT_EQ(Drag(qzDRAG_ALLOW_MOVE, VK_CONTROL), qzDRAG_COPY);
    EXPECT_EQ(Drag(qzDRAG_COPY_ONLY, 0, Button::Right), qzDRAG_COPY);
    target->accepts = false;
    // The target agreed while hovering but refused the text itself, and the source must learn of
    // the refusal.
    EXPECT_EQ(Drag(qzDRAG_ALLOW_MOVE), qzDRAG_NONE);
}

TEST_F(DragDrop, EscapeCancels) {
    // A source without data has nothing to drag and returns at once, so no mouse button is needed.
    EXPECT_EQ(qzDropSource().DoDragDrop(), qzDRAG_NONE);
    MoveMouse(from, qzPoint(5, 5));
    PressMouse();
    const When escape([] { return true; }, [] { QueueKey(VK_ESCAPE); });
    EXPECT_EQ(source.DoDragDrop(), qzDRAG_CANCEL);
    // Escape ended the drag with the button still down.
    ReleaseMouse();
}

TEST_F(DragDrop, OnlyOfferedEffectsAndAcceptedFormatsAreReported) {
    // The effect is a copy that DragEnter overwrites with its answer. DragLeave closes each visit,
    // so that the next one starts afresh.
    const auto enter = [](const qzDataObject& data, DWORD effect) {
        ole->DragEnter(data.GetInterface(), MK_LBUTTON, {}, &effect);
        ole->DragLeave();
        return effect;
    };
    EXPECT_EQ(enter(qzFileDataObject(), DROPEFFECT_COPY), DWORD{DROPEFFECT_NONE});
    // Data in a format that the target does not take never gets as far as OnDragOver.
    EXPECT_EQ(target->hovers, 0);
    EXPECT_EQ(enter(text, DROPEFFECT_COPY), DWORD{DROPEFFECT_COPY});
    EXPECT_EQ(target->suggested, qzDRAG_COPY) << "a move that the source forbids is not suggested";
    EXPECT_EQ(enter(text, DROPEFFECT_COPY | DROPEFFECT_MOVE), DWORD{DROPEFFECT_MOVE});
    EXPECT_EQ(target->suggested, qzDRAG_MOVE);
    EXPECT_EQ(enter(text, DROPEFFECT_LINK), DWORD{DROPEFFECT_NONE});
    target->insistsOnMove = true;
    // The target asks for a move, but the source offers only a copy, so a copy is reported.
    EXPECT_EQ(enter(text, DROPEFFECT_COPY), DWORD{DROPEFFECT_COPY});
}

TEST_F(DragDrop, TheWindowOwnsItsTargetAndMayGoDuringADrop) {
    // Setting the same target again must neither delete nor unregister it. The error from a second
    // registration shows that the window is still registered.
    to->SetDropTarget(target);
    EXPECT_EQ(to->GetDropTarget(), target);
    EXPECT_EQ(::RegisterDragDrop(to->GetHWND(), ole), DRAGDROP_E_ALREADYREGISTERED);

    // Static because the member functions of a local class cannot use the automatic variables
    // around it.
    static qzWindow* window;
    static qzString name;
    struct Destroying : qzFileDropTarget {
        bool OnFilesDropped(qzCoord, qzCoord, const qzArrayString& names) override {
            // Deletes the window, and with it the target whose method is running. From here on
            // only the statics and the argument are used.
            delete window;
            name = names[0];
            return true;
        }
    };
    window = to;
    const ImportHook hook("qz24core.dll", "RegisterDragDrop", Register);
    to->SetDropTarget(new Destroying);

    qzFileDataObject files;
    files.AddFile("c:\\a");
    // Our own reference keeps the OLE object alive beyond its window, so the second Drop reaches
    // an object without a target and reports no effect.
    const qz::ComPtr<IDropTarget> held(qz::WithReference(ole));
    for (const DWORD expected : {DROPEFFECT_COPY, DROPEFFECT_NONE}) {
        DWORD effect = DROPEFFECT_COPY;
        held->Drop(files.GetInterface(), 0, {}, &effect);
        EXPECT_EQ(effect, expected);
    }
    EXPECT_EQ(name, "c:\\a");
    held->AddRef();
    // Adding and dropping a reference reveals the count: 1 means that only ours is left.
    EXPECT_EQ(held->Release(), 1u) << "OLE has let go";
}

TEST_F(DragDrop, ATargetGivenBeforeTheWindowHasAHandleTakesDropsOnceItHasOne) {
    auto* late = new qzWindow;
    auto* lateTarget = new TextTarget;
    // There is no native window to register yet, so Create has to make up for it. The refused
    // second registration below shows that it did.
    late->SetDropTarget(lateTarget);
    ASSERT_TRUE(late->Create(panel, qzID_ANY, qzPoint(200, 10), qzSize(60, 60)));
    ASSERT_EQ(::RegisterDragDrop(late->GetHWND(), ole), DRAGDROP_E_ALREADYREGISTERED);
    Settle();
    EXPECT_EQ(DragTo(late, lateTarget, qzDRAG_ALLOW_MOVE), qzDRAG_MOVE);
    EXPECT_EQ(lateTarget->received, "dragged");
    EXPECT_EQ(lateTarget->where, qzPoint(12, 34));
}

// The text field of a spin control and the month of a calendar are windows beside the control's
// own, which Windows does not look up from for a target. The point of a drop on any of them is in
// the coordinates of the whole control, as its position and size describe it.
TEST_F(DragDrop, ATargetSetOnAControlTakesDropsOnTheWindowsBesideItToo) {
    auto* spin = new qzSpinCtrl(panel, qzID_ANY, "5", qzPoint(200, 10), qzSize(120, 24));
    auto* calendar =
        new qzCalendarCtrl(panel, qzID_ANY, qzDateTime(1, qzDateTime::May, 2024), qzPoint(20, 100));
    const struct {
        qzWindow* control;
        HWND beside;
    } kCases[] = {
        {spin, static_cast<HWND>(spin->GetBuddyHWND())},
        {calendar, static_cast<HWND>(calendar->GetMonthControl()->GetHWND())},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.control->GetClassInfo()->GetClassName());
        auto* onControl = new TextTarget;
        row.control->SetDropTarget(onControl);
        Settle();
        // A point inside the neighbouring window itself, converted to the screen, so the drop
        // really lands there and not on the control's own window.
        POINT inside = {10, 8};
        ::ClientToScreen(row.beside, &inside);
        EXPECT_EQ(DragToPoint(qzPoint(inside.x, inside.y), onControl, qzDRAG_COPY_ONLY),
                  qzDRAG_COPY);
        EXPECT_EQ(onControl->received, "dragged");
        const qzPoint corner = panel->ClientToScreen(row.control->GetPosition());
        // The target's point counts from the corner of the whole control: with that corner at
        // (300, 200) on the screen, a drop at (315, 212) must be reported as (15, 12).
        EXPECT_EQ(corner + onControl->where, qzPoint(inside.x, inside.y));
    }
    spin->Destroy();
    calendar->Destroy();
}
