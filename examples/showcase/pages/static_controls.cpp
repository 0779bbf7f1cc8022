/*
 * Shows controls that only display something: labels in several styles, dividing lines, and a
 * bitmap, a masked bitmap and an icon. The disc is drawn at run time by one function for both
 * bitmaps, so that the mask is the only difference between them. Build puts the labels on top at
 * their natural height and gives the pictures the rest.
 */
#include "page.h"

namespace {

using namespace showcase;

constexpr int kPadded = qzSF_EXPAND | qzSF_ALL_BORDERS;

qzStaticText* MakeLabel(qzWindow* parent, const qzString& text, long style = 0) {
    return new qzStaticText(parent, qzID_ANY, text, qzDefaultPosition, qzDefaultSize, style);
}

qzSizer* MakeLabels(qzWindow* parent) {
    qzSizer* group = MakeGroup(parent, "Labels");
    // A single & underlines the letter after it, and a double one shows as one ampersand.
    group->Add(MakeLabel(parent, "On the left, with a &mnemonic && an ampersand"), 0, kPadded,
               kGap);
    group->Add(MakeLabel(parent, "Centred,\nover two lines", qzALIGN_CENTRE), 0, kPadded, kGap);
    // The alignment shows only because kPadded stretches the label across the group; at its
    // natural width there would be no room to move the text in.
    group->Add(MakeLabel(parent, "On the right", qzALIGN_RIGHT), 0, kPadded, kGap);
    group->Add(new qzStaticLine(parent), 0, kPadded, kGap);

    qzStaticText* styled = MakeLabel(parent, "In a font and a colour of its own");
    styled->SetFont(qzFont(14, qzROMAN, qzITALIC, qzNORMAL));
    styled->SetForegroundColour(qzColour(22, 90, 140));
    group->Add(styled, 0, qzSF_CENTRE | qzSF_ALL_BORDERS, kGap);
    return group;
}

qzBitmap DrawDisc(bool masked) {
    const qzColour backdrop(22, 90, 140);
    qzBitmap disc(48, 48);
    qzMemoryDC dc;
    dc.SelectObject(disc);
    dc.SetBackground(qzBrush(backdrop));
    dc.Clear();
    dc.SetBrush(qzBrush(qzColour(245, 166, 35)));
    // 40 pixels across from 4 leaves an even margin of 4 in the 48, so the backdrop shows all
    // round.
    dc.DrawEllipse(4, 4, 40, 40);
    // The mask is made by selecting the bitmap into another dc, so this one has to release it
    // first.
    dc.SelectObject(qzNullBitmap);

    // Every pixel in exactly the backdrop colour becomes transparent. The bitmap takes over the
    // mask and deletes it.
    if (masked)
        disc.SetMask(new qzMask(disc, backdrop));
    return disc;
}

qzSizer* MakePicture(qzWindow* parent, const qzGDIImage& image, const qzString& caption) {
    auto* column = new qzBoxSizer(qzVERTICAL);
    // This spacer and the one below the picture share the free height equally, which centres the
    // picture and keeps the captions of neighbouring columns on one line at the bottom.
    column->Add(0, 0, 1);
    column->Add(new qzStaticBitmap(parent, qzID_ANY, image), 0, qzSF_CENTRE);
    column->Add(0, 0, 1);
    column->Add(MakeLabel(parent, caption), 0, qzSF_CENTRE);
    return column;
}

qzSizer* MakePictures(qzWindow* parent) {
    // Makes a new line on each call, since a window can have only one place in a sizer.
    const auto makeDivider = [parent] {
        return new qzStaticLine(parent, qzID_ANY, qzDefaultPosition, qzDefaultSize,
                                qzLINE_VERTICAL);
    };
    const qzIcon icon = qzArtProvider::GetIcon(qzART_WARNING, qzART_MESSAGE_BOX_C);

    qzSizer* group = MakeGroup(parent, "Pictures", qzHORIZONTAL);
    group->Add(MakePicture(parent, DrawDisc(false), "A bitmap"), 1, kPadded, kGap);
    group->Add(makeDivider(), 0, kPadded, kGap);
    group->Add(MakePicture(parent, DrawDisc(true), "The same with a mask"), 1, kPadded, kGap);
    group->Add(makeDivider(), 0, kPadded, kGap);
    group->Add(MakePicture(parent, icon, "An icon"), 1, kPadded, kGap);
    return group;
}

qzWindow* Build(qzWindow* parent) {
    auto* panel = new qzPanel(parent);
    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(MakeLabels(panel), 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);
    column->Add(MakePictures(panel), 1, qzSF_EXPAND);
    SetContents(panel, column);
    return panel;
}

const Page kPage("Static controls", "Labels, group boxes, lines and pictures.", Build);

} // namespace
