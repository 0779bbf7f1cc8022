/*
 * Drags images over a window and checks the pixels, the mouse capture and the display count of the
 * pointer, both during the drag and after it. A drag usually goes through Create, BeginDrag, Move
 * and Show, and is undone by Hide and EndDrag. The AnyDragImage tests run once for the native
 * class and once for the generic one. Pixels are read through WindowPixels or, where the screen
 * itself matters, through ScreenPixel and ScreenChange.
 */
#include "core/handles.h"
#include "support/window_fixture.h"

#include <qz/controls/drag_image.h>
#include <qz/controls/list_ctrl.h>
#include <qz/controls/tree_ctrl.h>
#include <qz/images/image.h>
#include <qz/windowing/menu.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

using namespace qz::test;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

qzBitmap RedSquare() {
    qzImage image(20, 20);
    // The index runs along the rows: 45 is column 5 of row 2.
    for (int i = 0; i < 20 * 20; ++i)
        image.SetRGB(i % 20, i / 20, 255, 0, 0);
    return qzBitmap(image);
}

// Reads the real screen, so a window lying on top is read too, and a point off the screen gives
// CLR_INVALID.
COLORREF ScreenPixel(const qzWindow* window, const qzPoint& point) {
    const qzPoint onScreen = window->ClientToScreen(point);
    return ::GetPixel(qz::ScreenDC(), onScreen.x, onScreen.y);
}

/// The smallest rectangle of the client area, as the screen shows it, in which `changed` differs
/// from what the screen showed when `ScreenChange` was made.
class ScreenChange {
public:
    explicit ScreenChange(const qzWindow* window) : m_window(window), m_before(Read()) {}

    // The pixels are stored row by row, so with a width of 100 index 3040 stands for the point
    // (40, 30). The client area must keep the size it had at construction, or the two readings no
    // longer match index for index.
    qzRect Bounds() const {
        const std::vector<COLORREF> now = Read();
        const int width = m_window->GetClientSize().width;
        // These start beyond every possible coordinate on either side, so the first pixel that
        // differs replaces both.
        qzPoint first(INT_MAX, INT_MAX), last(-1, -1);
        for (size_t i = 0; i < now.size(); ++i) {
            if (now[i] == m_before[i])
                continue;
            const qzPoint at(static_cast<int>(i % width), static_cast<int>(i / width));
            first = qzPoint(std::min(first.x, at.x), std::min(first.y, at.y));
            last = qzPoint(std::max(last.x, at.x), std::max(last.y, at.y));
        }
        // Both corners belong to the rectangle: (40, 30) and (59, 49) give 20 by 20. If nothing
        // differs, `last` is still negative and the rectangle is a default one.
        return last.x < 0 ? qzRect() : qzRect(first, last);
    }

private:
    // Makes one GetPixel call for each pixel, 8000 for a client area of 100 by 80, so the window
    // should be small.
    std::vector<COLORREF> Read() const {
        Settle(); // the system may show drawing on the screen only then
        const qzSize size = m_window->GetClientSize();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                pixels.push_back(ScreenPixel(m_window, qzPoint(x, y)));
        return pixels;
    }

    // Has to be declared before m_before, whose initializer calls Read() and so needs the window.
    const qzWindow* m_window;
    std::vector<COLORREF> m_before;
};

// ShowCursor reports the count only by changing it. Going up and then down leaves it as it was,
// and the second call returns that value.
int PointerDisplayCount() {
    ::ShowCursor(TRUE);
    return ::ShowCursor(FALSE);
}

// The base class of a typed test depends on the template argument, which is why these tests reach
// its members through `this->`.
template <typename Image>
class AnyDragImage : public PanelTest {};

using Kinds = testing::Types<qzDragImage, qzGenericDragImage>;
TYPED_TEST_SUITE(AnyDragImage, Kinds);

using DragImage = PanelTest;
using FrameDragImage = FrameTest;

} // namespace

TYPED_TEST(AnyDragImage, FollowsThePointerAndLeavesEverythingAsItWas) {
    qzWindow* window = this->panel;
    // The window starts without a cursor, so one that a drag left behind shows up at the end of
    // the loop.
    window->SetCursor(qzNullCursor);
    const WindowPixels before(window);
    const int displayCount = PointerDisplayCount();
    for (const bool withCursor : {false, true}) {
        TypeParam image;
        ASSERT_TRUE(image.Create(RedSquare(), withCursor ? qzCursor(qzCURSOR_CROSS) : qzCursor()));
        ASSERT_TRUE(image.BeginDrag(qzPoint(5, 5), window));
        EXPECT_EQ(::GetCapture(), window->GetHWND());
        image.Move(qzPoint(30, 30));
        image.Show();
        // A second move while the image is visible means that it must be erased at its old place
        // as well as drawn at the new one.
        image.Move(qzPoint(42, 35));
        if (!withCursor) {
            // The native image may be translucent.
            const WindowPixels during(window);
            // The hotspot (5, 5) stays under the pointer, so a move to (42, 35) puts the top left
            // corner at (37, 30). The colour to look for is taken from a point inside the image.
            EXPECT_EQ(during.BoundsOf(during.At(45, 40)), qzRect(37, 30, 20, 20));
        }
        image.Hide();
        image.EndDrag();

        EXPECT_TRUE(WindowPixels(window) == before);
        EXPECT_EQ(::GetCapture(), nullptr);
        EXPECT_EQ(PointerDisplayCount(), displayCount);
        EXPECT_FALSE(window->GetCursor().Ok());
    }
}

TEST_F(DragImage, AFullScreenDragStaysInsideItsBoundingWindow) {
    // Covers the columns 50 to 149 of the panel. The image reaches from 140 to 159, so 149 is its
    // last visible column and 150 must stay untouched.
    qzWindow* bounds = AddWindow(qzRect(50, 40, 100, 60));
    Settle();
    const COLORREF before = ScreenPixel(panel, qzPoint(149, 55));
    qzGenericDragImage image;
    image.Create(RedSquare());
    image.BeginDrag(qzPoint(0, 0), panel, bounds);
    image.Move(qzPoint(140, 50));
    image.Show();
    EXPECT_EQ(ScreenPixel(panel, qzPoint(149, 55)), kRed);
    EXPECT_NE(ScreenPixel(panel, qzPoint(150, 55)), kRed);
    image.Hide();
    image.EndDrag();
    EXPECT_EQ(ScreenPixel(panel, qzPoint(149, 55)), before);
}

// The native drag functions count from the corner of the whole window, not of its client area.
// Unless the borders, caption and menu bar are allowed for, the picture lands away from the
// pointer.
TEST_F(FrameDragImage, StaysUnderThePointerInAFrameWithAMenuBar) {
    auto* menu = new qzMenu;
    menu->Append(qzID_ANY, "&Open");
    auto* bar = new qzMenuBar;
    bar->Append(menu, "&File");
    frame->SetMenuBar(bar);
    // Comes after the menu bar, which takes its height from the client area of a window whose size
    // is already set.
    frame->SetClientSize(100, 80);
    Settle();

    const ScreenChange change(frame);
    qzDragImage image;
    ASSERT_TRUE(image.Create(RedSquare()));
    ASSERT_TRUE(image.BeginDrag(qzPoint(0, 0), frame));
    image.Move(qzPoint(40, 30));
    image.Show();
    EXPECT_EQ(change.Bounds(), qzRect(40, 30, 20, 20));
    image.Hide();
    image.EndDrag();
}

TEST_F(DragImage, CreationFailsIfTheControlMakesNoPicture) {
    auto* tree = new qzTreeCtrl(panel);
    qzDragImage image;
    EXPECT_FALSE(image.Create(*tree, tree->AddRoot("no image list")));
    EXPECT_FALSE(image.Create(*new qzListCtrl(panel), 3));
    // After two failed creations there is no picture to drag, so the drag must be refused. The
    // same object can still be created from a text afterwards.
    EXPECT_FALSE(image.BeginDrag(qzPoint(), panel));
    EXPECT_TRUE(image.Create(qzString("text")));
}

TEST_F(DragImage, AnIconKeepsItsColours) {
    // A colour that sixteen colours cannot hold. The picture may be blended with what lies under
    // it, so the icon is held against the bitmap it was made from.
    qzImage picture(20, 20);
    for (int i = 0; i < 20 * 20; ++i)
        picture.SetRGB(i % 20, i / 20, 200, 100, 50);
    // Runs one whole drag and leaves the panel clean for the next. The picture covers 30 to 49
    // both ways, so (40, 40) is well inside it.
    const auto shownColour = [this](qzDragImage& image) {
        image.BeginDrag(qzPoint(0, 0), panel);
        image.Move(qzPoint(30, 30));
        image.Show();
        const COLORREF colour = WindowPixels(panel).At(40, 40);
        image.Hide();
        image.EndDrag();
        return colour;
    };
    qzDragImage fromBitmap, fromIcon;
    ASSERT_TRUE(fromBitmap.Create(qzBitmap(picture)));
    ASSERT_TRUE(fromIcon.Create(qzIcon(qzBitmap(picture))));
    EXPECT_EQ(shownColour(fromIcon), shownColour(fromBitmap));
}

TYPED_TEST(AnyDragImage, GoingDuringADragEndsIt) {
    qzWindow* window = this->panel;
    const WindowPixels before(window);
    const int displayCount = PointerDisplayCount();
    {
        // Goes out of scope while it is shown, so its destructor has to do the work of both Hide
        // and EndDrag.
        TypeParam image;
        ASSERT_TRUE(image.Create(RedSquare(), qzCursor(qzCURSOR_CROSS)));
        ASSERT_TRUE(image.BeginDrag(qzPoint(5, 5), window));
        image.Move(qzPoint(30, 30));
        image.Show();
    }
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(PointerDisplayCount(), displayCount);
    EXPECT_TRUE(WindowPixels(window) == before);
}

// The mouse that another window took stays there, also when a drag is ended twice or its window
// has gone.
TYPED_TEST(AnyDragImage, EndingLeavesTheMouseToTheWindowThatTookIt) {
    const HWND other = this->AddWindow(qzRect(150, 10, 40, 40))->GetHWND();
    for (const bool windowGoes : {false, true}) {
        SCOPED_TRACE(windowGoes);
        TypeParam image;
        ASSERT_TRUE(image.Create(RedSquare()));
        qzWindow* window = this->AddWindow();
        ASSERT_TRUE(image.BeginDrag(qzPoint(5, 5), window));
        // With the window gone before EndDrag, the image must neither use its pointer to it nor
        // release a capture that now belongs to another window.
        if (windowGoes)
            delete window;
        ::SetCapture(other);
        image.EndDrag();
        EXPECT_EQ(::GetCapture(), other);
        image.EndDrag();
        EXPECT_EQ(::GetCapture(), other);
        ::ReleaseCapture();
        if (!windowGoes)
            delete window;
    }
}

TYPED_TEST(AnyDragImage, EndsWhenItsWindowHasGoneBeforeIt) {
    const int displayCount = PointerDisplayCount();
    // Held by pointer so that the test can destroy the image before it checks the capture and the
    // count.
    auto image = std::make_unique<TypeParam>();
    ASSERT_TRUE(image->Create(RedSquare(), qzCursor(qzCURSOR_CROSS)));
    qzWindow* window = this->AddWindow();
    ASSERT_TRUE(image->BeginDrag(qzPoint(5, 5), window));
    image->Move(qzPoint(30, 30));
    image->Show();
    delete window;
    // New windows and text take the memory that the window held.
    std::vector<std::unique_ptr<qzWindow>> others;
    for (int i = 0; i < 20; ++i)
        others.emplace_back(new qzWindow(this->panel, qzID_ANY));
    // A stale pointer could otherwise still find the old contents intact and the mistake stay
    // unseen. The fill bytes are not zero, so they do not pass for null pointers.
    const std::vector<std::string> text(100, std::string(200, '\xEE'));

    image->Move(qzPoint(40, 40));
    image.reset();
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(PointerDisplayCount(), displayCount);
}
