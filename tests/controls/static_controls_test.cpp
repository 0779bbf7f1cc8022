/*
 * Checks static texts, boxes, lines and bitmaps by their sizes, their native style bits and the
 * pixels that they show. The controls sit on a panel of 400 by 300, whose font gives the expected
 * text sizes. Pictures are half blue and half red, so the place and number of red pixels tell
 * which part is visible and where. Several tests make a control in two steps, the object first and
 * its window later, to see that settings made in between are kept.
 */
#include <qz/controls/static_bitmap.h>
#include <qz/controls/static_box.h>
#include <qz/controls/static_line.h>
#include <qz/controls/static_text.h>
#include <qz/graphics/memory_dc.h>
#include <qz/graphics/stock.h>
#include <qz/windowing/panel.h>

#include "support/gui.h"

namespace {

using namespace qz::test;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class StaticControls : public FrameTest {
protected:
    // Uses the panel's font, so the result fits a control only as long as that control has the
    // same font.
    qzSize Measure(const char* text) const {
        qzSize size;
        panel->GetTextExtent(text, &size.width, &size.height);
        return size;
    }

    // Needs the frame at the time members are initialised, so the base class must have made it by
    // then.
    qzPanel* const panel = new qzPanel(frame, qzID_ANY, qzPoint(0, 0), qzSize(400, 300));
};

/// Red, with a blue left half.
qzBitmap MakePicture(int size) {
    qzBitmap picture(size, size);
    qzMemoryDC dc;
    dc.SelectObject(picture);
    dc.SetBackground(*qzRED_BRUSH);
    dc.Clear();
    // The outline is drawn with the pen, so the pen has to be blue as well. With size 20, columns
    // 0 to 9 are blue and 10 to 19 red, which makes 10 * 20 = 200 red pixels.
    dc.SetPen(qzPen(*qzBLUE));
    dc.SetBrush(*qzBLUE_BRUSH);
    dc.DrawRectangle(0, 0, size / 2, size);
    return picture;
}

TEST_F(StaticControls, NoneTakesTheFocusOrDoesWithoutAParent) {
    const qzWindow* controls[] = {new qzStaticText(panel, qzID_ANY, "Text"),
                                  new qzStaticBox(panel, qzID_ANY, "Box"), new qzStaticLine(panel),
                                  new qzStaticBitmap(panel, qzID_ANY, qzNullBitmap)};
    for (const qzWindow* control : controls) {
        EXPECT_FALSE(control->AcceptsFocus());
        // Masks two bits and compares them together: visible must be set and the tab stop must be
        // clear.
        EXPECT_EQ(NativeStyle(control) & (WS_TABSTOP | WS_VISIBLE), DWORD{WS_VISIBLE});
        EXPECT_FALSE(NativeExStyle(control) & WS_EX_CLIENTEDGE);
    }
    EXPECT_FALSE(qzStaticText().Create(nullptr, qzID_ANY, ""));
    EXPECT_FALSE(qzStaticBox().Create(nullptr, qzID_ANY, ""));
    EXPECT_FALSE(qzStaticLine().Create(nullptr));
    EXPECT_FALSE(qzStaticBitmap().Create(nullptr, qzID_ANY, qzNullBitmap));
}

TEST_F(StaticControls, OnesHiddenBeforeTheirCreationStayHidden) {
    qzStaticText text;
    qzStaticBox box;
    qzStaticLine line;
    qzStaticBitmap picture;
    const std::vector<qzWindow*> controls = {&text, &box, &line, &picture};
    for (qzWindow* control : controls)
        control->Hide();
    ASSERT_TRUE(text.Create(panel, qzID_ANY, "Text") && box.Create(panel, qzID_ANY, "Box") &&
                line.Create(panel) && picture.Create(panel, qzID_ANY, qzNullBitmap));
    // Looks at the control's own style bit. IsWindowVisible would also be false when just a parent
    // is hidden.
    for (const qzWindow* control : controls)
        EXPECT_FALSE(NativeStyle(control) & WS_VISIBLE);
}

TEST_F(StaticControls, TextIsAsLargeAsItsLinesWithoutMnemonicMarks) {
    const int line = Measure("W").height;
    // A single & marks a mnemonic and takes no room, while && shows as one. The width is that of
    // the widest line, and empty lines count. "\r\n" is one break and a lone "\r" another, so the
    // fifth label has three lines, not four. An empty label is still one line high.
    const std::pair<const char*, qzSize> cases[] = {
        {"&Name", Measure("Name")},
        {"A && B", Measure("A & B")},
        {"i\n\nWide line", {Measure("Wide line").width, 3 * line}},
        {"\nx", {Measure("x").width, 2 * line}},
        {"i\r\nWide line\rx", {Measure("Wide line").width, 3 * line}},
        {"", {0, line}},
    };
    auto* changing = new qzStaticText(panel, qzID_ANY, "Start", qzPoint(5, 6));
    auto* fixed = new qzStaticText(panel, qzID_ANY, "Start", qzDefaultPosition, qzDefaultSize,
                                   qzSTATIC_TEXT_FIXED_SIZE);
    for (const auto& [label, size] : cases) {
        EXPECT_EQ(qzStaticText(panel, qzID_ANY, label).GetSize(), size) << label;
        changing->SetLabel(label);
        EXPECT_EQ(NativeRect(changing), qzRect(qzPoint(5, 6), size)) << label;
        fixed->SetLabel(label);
        EXPECT_EQ(fixed->GetSize(), Measure("Start"));
    }
    // The last label was empty, so this height is a single line of the new font.
    changing->SetFont(qzFont(30, qzSWISS, qzNORMAL, qzNORMAL));
    EXPECT_GT(changing->GetSize().height, 2 * line);
}

TEST_F(StaticControls, TextIsAlignedAndRepaintedInItsParentsColours) {
    panel->SetBackgroundColour(*qzRED);
    panel->Refresh();
    // Either centre flag gives SS_CENTER, also when the right flag is set with it.
    const std::pair<long, DWORD> cases[] = {{0, SS_LEFT},
                                            {qzALIGN_RIGHT, SS_RIGHT},
                                            {qzALIGN_CENTRE_VERTICAL, SS_CENTER},
                                            {qzALIGN_CENTRE_HORIZONTAL | qzALIGN_RIGHT, SS_CENTER}};
    for (const auto& [style, native] : cases) {
        qzStaticText text(panel, qzID_ANY, "Text", qzPoint(0, 0), qzSize(100, 40), style);
        EXPECT_EQ(NativeStyle(&text) & SS_TYPEMASK, native);
        // At height 35 of 40 the pixel is below the single line of text, so it shows the
        // background, which is the panel's red.
        EXPECT_EQ(WindowPixels(&text).At(50, 35), kRed);
        // Widening moves text that is centred or on the right. Remains at its former place would
        // differ from a full repaint.
        text.SetSize(160, 40);
        EXPECT_TRUE(EqualsFullRepaint(panel));
    }
}

TEST_F(StaticControls, KeepTheColoursGivenBeforeTheirCreation) {
    panel->SetBackgroundColour(*qzRED);
    auto* text = new qzStaticText;
    text->SetBackgroundColour(*qzBLUE);
    text->SetForegroundColour(*qzGREEN);
    auto* box = new qzStaticBox;
    box->SetBackgroundColour(*qzBLUE);
    auto* picture = new qzStaticBitmap;
    picture->SetBackgroundColour(*qzBLUE);
    ASSERT_TRUE(text->Create(panel, qzID_ANY, "Text", qzPoint(0, 0), qzSize(100, 40)) &&
                box->Create(panel, qzID_ANY, "Box", qzPoint(0, 50), qzSize(100, 40)) &&
                picture->Create(panel, qzID_ANY, MakePicture(16), qzPoint(0, 100)));

    // Blue is the text's own colour; a red pixel would mean that creation had replaced it with the
    // panel's.
    EXPECT_EQ(WindowPixels(text).At(50, 35), kBlue);
    EXPECT_EQ(text->GetForegroundColour(), *qzGREEN);
    for (const qzWindow* control : {static_cast<qzWindow*>(box), static_cast<qzWindow*>(picture)})
        EXPECT_EQ(control->GetBackgroundColour(), *qzBLUE);
}

TEST_F(StaticControls, ALineIsTwoPixelsThick) {
    // A -1 leaves the thickness to the control. With no size given, as in the last check, the
    // length is 0 and the thickness still 2.
    EXPECT_EQ(qzStaticLine(panel, qzID_ANY, qzPoint(0, 0), qzSize(100, -1)).GetSize(),
              qzSize(100, 2));
    EXPECT_EQ(
        qzStaticLine(panel, qzID_ANY, qzPoint(0, 0), qzSize(-1, 80), qzLINE_VERTICAL).GetSize(),
        qzSize(2, 80));
    EXPECT_EQ(qzStaticLine(panel).GetSize(), qzSize(0, 2));
}

TEST_F(StaticControls, ABoxFitsItsLabelAndTakesTheMouseOnlyAtTheTop) {
    auto* box = new qzStaticBox(panel, qzID_ANY, "Group");
    int character = 0;
    qzGetCharSize(box->GetHWND(), &character, nullptr, &box->GetFont());
    // The box adds three average character widths and 8 pixels to the size of its label.
    EXPECT_EQ(box->GetSize(), Measure("Group") + qzSize(3 * character, 8));

    box->SetSize(200, 200);
    // The second place puts the box at negative screen coordinates. They travel in 16 bits each
    // and must be read back as signed: -200 taken as unsigned would be 65336, far outside the box.
    for (const qzPoint& corner : {qzPoint(40, 40), qzPoint(-300, -200)}) {
        frame->Move(corner);
        const auto hitAt = [&](int y) {
            const qzPoint point = box->ClientToScreen(qzPoint(20, y));
            return ::SendMessageA(box->GetHWND(), WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
        };
        EXPECT_EQ(hitAt(9), HTCLIENT);
        // Rows 0 to 9 belong to the box. From row 10 on, HTTRANSPARENT passes the mouse to the
        // windows underneath.
        EXPECT_EQ(hitAt(10), HTTRANSPARENT);
    }
}

TEST_F(StaticControls, ASmallerPictureLeavesNothingOfTheOldOne) {
    auto* control = new qzStaticBitmap(panel, qzID_ANY, qzIcon(MakePicture(32)), qzPoint(10, 20));
    // The red half starts in the middle of the 32 pixels, at 10 + 16 = 26.
    EXPECT_EQ(WindowPixels(panel).BoundsOf(kRed), qzRect(26, 20, 16, 32));

    control->SetBitmap(MakePicture(16));
    EXPECT_EQ(NativeRect(control), qzRect(10, 20, 16, 16));
    // Red now runs from 10 + 8 = 18 for 8 pixels. Anything left of the larger picture, whose red
    // reached from 26 to 41, would widen these bounds.
    EXPECT_EQ(WindowPixels(panel).BoundsOf(kRed), qzRect(18, 20, 8, 16));

    control->SetBitmap(qzNullBitmap);
    // Without a picture the control keeps its last size, and it still receives clicks, as the end
    // of the test shows.
    EXPECT_EQ(NativeRect(control), qzRect(10, 20, 16, 16));
    EXPECT_EQ(WindowPixels(panel).Count(kRed), 0);

    const EventRecorder clicks(control, {qzEVT_LEFT_DOWN});
    Click(control);
    EXPECT_EQ(clicks.Count(), 1u);
}

TEST_F(StaticControls, AMaskedBitmapShowsThroughAndComesBackAsARealBitmap) {
    qzBitmap picture = MakePicture(20);
    // Blue becomes the transparent colour, which leaves just the red half to be drawn.
    picture.SetMask(new qzMask(picture, *qzBLUE));
    auto* control = new qzStaticBitmap(panel, qzID_ANY, picture);
    EXPECT_EQ(NativeStyle(control) & SS_TYPEMASK, DWORD{SS_ICON});
    const WindowPixels shown(panel);
    EXPECT_EQ(shown.Count(kRed), 200);
    EXPECT_EQ(shown.Count(kBlue), 0);
    // A pixel in the masked half equals one of the bare panel, so the background shows through.
    EXPECT_EQ(shown.At(2, 2), shown.At(100, 100));

    const qzBitmap copy = control->GetBitmap();
    // The control shows the picture as an icon, yet the handle it gives back must be that of a
    // bitmap, with the mask still attached.
    EXPECT_EQ(::GetObjectType(copy.GetHBITMAP()), DWORD{OBJ_BITMAP});
    EXPECT_NE(copy.GetMask(), nullptr);
    EXPECT_EQ(control->DoGetBestClientSize(), qzSize(20, 20));
}

} // namespace

TEST_F(StaticControls, ABorderedTextStillShowsAllItsWords) {
    const char* const label = "Hello there world";
    int unborderedInk = 0;
    // The borderless case has to stay first, because its ink is the measure for the other two.
    for (const long border : {qzNO_BORDER, qzSIMPLE_BORDER, qzSUNKEN_BORDER}) {
        SCOPED_TRACE(border);
        const std::unique_ptr<qzStaticText> text(
            new qzStaticText(panel, qzID_ANY, label, qzPoint(10, 10), qzDefaultSize, border));
        text->SetForegroundColour(qzColour(255, 0, 0));
        RECT client;
        ::GetClientRect(text->GetHWND(), &client);
        // The client area leaves out the border, so the control must grow by the border's width
        // for the text to keep its full room.
        EXPECT_EQ(qzSize(client.right, client.bottom), Measure(label));

        const int ink = WindowPixels(text.get()).Count(kRed);
        if (border == qzNO_BORDER)
            unborderedInk = ink;
        EXPECT_GT(ink, 0);
        EXPECT_EQ(ink, unborderedInk);
    }
}

TEST_F(StaticControls, TextWithTabsShowsAllItsWords) {
    const auto ink = [&](const char* label) {
        const std::unique_ptr<qzStaticText> text(new qzStaticText(panel, qzID_ANY, label));
        text->SetForegroundColour(qzColour(255, 0, 0));
        return WindowPixels(text.get()).Count(kRed);
    };
    const int one = ink("W");
    // With no ink at all the comparisons below would hold as 0 = 2 * 0 and prove nothing.
    ASSERT_GT(one, 0);
    // The control sizes itself to the label. If tabs were left out of that size, the last letters
    // would be cut off and the red count would fall short.
    EXPECT_EQ(ink("W\tW"), 2 * one);
    EXPECT_EQ(ink("\tW\n\tW\tW"), 3 * one);
}

TEST_F(StaticControls, APictureThatAContextHoldsStillShows) {
    const qzBitmap picture = MakePicture(16);
    qzMemoryDC holder;
    // A bitmap can be selected into only one device context at a time, so the control cannot
    // simply select this one to draw it.
    holder.SelectObject(picture);
    auto* control = new qzStaticBitmap(panel, qzID_ANY, picture, qzPoint(10, 10));
    const WindowPixels pixels(control);
    EXPECT_EQ(pixels.At(2, 8), kBlue);
    EXPECT_EQ(pixels.At(12, 8), kRed);
    // Drawing must not have taken the bitmap away from the context that holds it.
    EXPECT_EQ(::GetCurrentObject(holder.GetHDC(), OBJ_BITMAP), picture.GetHBITMAP());
}
