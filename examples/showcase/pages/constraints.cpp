/*
 * Lays out a page without sizers, by stating how the edges of a control relate to those of the
 * panel or of a control made earlier. Build makes the header, the sidebar, the box and the label
 * in that order, since each helper needs the earlier windows to refer to. Two rules for each axis
 * settle both the place and the size of a control.
 */
#include "page.h"

#include <qz/windowing/constraints.h>

namespace {

using namespace showcase;

qzWindow* MakeHeader(qzWindow* panel) {
    auto* header = new qzButton(panel, qzID_ANY, "As wide as the page, 48 pixels high");
    auto* rules = new qzLayoutConstraints;
    rules->left.SameAs(panel, qzEDGE_LEFT, kMargin);
    rules->right.SameAs(panel, qzEDGE_RIGHT, kMargin);
    rules->top.SameAs(panel, qzEDGE_TOP, kMargin);
    rules->height.Absolute(48);
    header->SetConstraints(rules);
    return header;
}

qzWindow* MakeSidebar(qzWindow* panel, qzWindow* header) {
    auto* sidebar = new qzButton(panel, qzID_ANY, "A quarter of the width");
    auto* rules = new qzLayoutConstraints;
    rules->left.SameAs(header, qzEDGE_LEFT);
    // On a panel 800 pixels wide this gives 200, as the margins are not taken off first.
    rules->width.PercentOf(panel, qzEDGE_WIDTH, 25);
    rules->top.Below(header, kGap);
    rules->bottom.SameAs(panel, qzEDGE_BOTTOM, kMargin);
    sidebar->SetConstraints(rules);
    return sidebar;
}

qzWindow* MakeBody(qzWindow* panel, qzWindow* header, qzWindow* sidebar) {
    auto* body = new qzStaticBox(panel, qzID_ANY, "What its neighbours leave");
    auto* rules = new qzLayoutConstraints;
    rules->left.RightOf(sidebar, kGap);
    rules->right.SameAs(header, qzEDGE_RIGHT);
    rules->top.SameAs(sidebar, qzEDGE_TOP);
    rules->bottom.SameAs(sidebar, qzEDGE_BOTTOM);
    body->SetConstraints(rules);
    return body;
}

void AddCentredLabel(qzWindow* panel, qzWindow* body) {
    auto* rules = new qzLayoutConstraints;
    rules->centreX.SameAs(body, qzEDGE_CENTRE_X);
    rules->centreY.SameAs(body, qzEDGE_CENTRE_Y);
    // A centre fixes only the position, so the size needs rules of its own; here the heading keeps
    // the one it has.
    rules->width.AsIs();
    rules->height.AsIs();
    MakeHeading(panel, "Centred in the box, at its own size")->SetConstraints(rules);
}

qzWindow* Build(qzWindow* parent) {
    auto* panel = new qzPanel(parent);
    qzWindow* header = MakeHeader(panel);
    // The innermost call runs first, so the sidebar exists before the box, and the box before the
    // label.
    AddCentredLabel(panel, MakeBody(panel, header, MakeSidebar(panel, header)));
    panel->SetAutoLayout(true);
    return panel;
}

const Page kPage("Constraints", "Layout by tying edges to those of the parent and of siblings.",
                 Build);

} // namespace
