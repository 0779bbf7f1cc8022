/*
 * Shows buttons, border styles and a window that handles its own typing. Build stacks three groups
 * in a column, two of them made by functions of their own. Typewriter keeps its text, its drawing
 * and its caret in step: OnChar changes the text, PlaceCaret measures it and OnPaint draws it from
 * the same offset.
 */
#include "page.h"

#include <qz/windowing/caret.h>

namespace {

using namespace showcase;

constexpr int kPadded = qzSF_EXPAND | qzSF_ALL_BORDERS;

/// A plain window that shows what is typed into it, followed by a caret.
class Typewriter : public qzWindow {
    QZ_HAS_EVENT_TABLE

public:
    explicit Typewriter(qzWindow* parent)
        : qzWindow(parent, qzID_ANY, qzPoint(), qzSize(200, 48), qzSUNKEN_BORDER) {
        SetBackgroundColour(*qzWHITE);
        SetFont(qzFont(14, qzMODERN, qzNORMAL, qzNORMAL));
        SetCursor(qzCursor(qzCURSOR_IBEAM));
        // The caret starts without a height, which PlaceCaret takes from the text. The font must
        // be set by then, as it decides the measure.
        SetCaret(new qzCaret(this, 2, 0));
        PlaceCaret();
        GetCaret()->Show();
    }

private:
    void OnPaint(qzPaintEvent&) {
        qzPaintDC dc(this);
        // The context needs the window's font, or the text would not end where PlaceCaret has
        // measured.
        dc.SetFont(GetFont());
        dc.DrawText(m_text, kGap, kGap);
    }

    void OnChar(qzKeyEvent& event) {
        const int code = event.GetKeyCode();
        // With no text left, Backspace fails this test and the next one too, and is skipped like
        // any other key that is not printable.
        if (code == qzKEY_BACK && !m_text.IsEmpty())
            m_text.RemoveLast();
        else if (code >= qzKEY_SPACE && code < qzKEY_DELETE)
            m_text += static_cast<char>(code);
        else
            return event.Skip();
        PlaceCaret();
        Refresh();
    }

    void PlaceCaret() {
        qzSize extent;
        GetTextExtent(m_text, &extent.width, &extent.height);
        GetCaret()->SetSize(2, extent.height);
        // Text 100 pixels wide puts the caret at 8 + 100 = 108, right behind the last letter.
        GetCaret()->Move(kGap + extent.width, kGap);
    }

    qzString m_text = "Click here and type";
};

QZ_EVENT_TABLE(Typewriter, qzWindow, qzOn(qzEVT_PAINT, &Typewriter::OnPaint),
               qzOn(qzEVT_CHAR, &Typewriter::OnChar))

qzSizer* MakeButtons(qzWindow* parent) {
    // The group box has to exist before the buttons that go inside it.
    qzSizer* group = MakeGroup(parent, "Buttons, with tooltips", qzHORIZONTAL);
    // Returns the button, so that a caller can go on to make it the default, disable it or colour
    // it.
    const auto add = [&](const char* label, const char* tip, long style = 0,
                         const qzSize& size = qzDefaultSize) {
        auto* button = new qzButton(parent, qzID_ANY, label, qzDefaultPosition, size, style);
        button->SetToolTip(tip);
        group->Add(button, 0, qzSF_CENTRE | qzSF_ALL_BORDERS, kGap);
        return button;
    };
    add("&Default", "Enter presses this one")->SetDefault();
    add("&Plain", "A tip may also run\nover two lines");
    add("Disabled", "Out of order")->Disable();
    add("Snug", "No larger than its label", qzBUTTON_EXACT_FIT);
    // Larger than its label needs, or the alignment would not show.
    add("Top left", "Aligned", qzBUTTON_ALIGN_LEFT | qzBUTTON_ALIGN_TOP, qzSize(100, 48));
    add("Two\nlines", "A line feed breaks the label", 0, qzSize(100, 48));

    qzButton* coloured = add("&Coloured", "Drawn by the library");
    coloured->SetBackgroundColour(qzColour(22, 90, 140));
    coloured->SetForegroundColour(*qzWHITE);
    return group;
}

qzSizer* MakeBorders(qzWindow* parent) {
    const struct {
        const char* name;
        long style;
    } kBorders[] = {{"None", qzNO_BORDER},
                    {"Simple", qzSIMPLE_BORDER},
                    {"Static", qzSTATIC_BORDER},
                    {"Sunken", qzSUNKEN_BORDER},
                    {"Raised", qzRAISED_BORDER}};

    qzSizer* group = MakeGroup(parent, "Borders", qzHORIZONTAL);
    for (const auto& [name, style] : kBorders) {
        auto* sample = new qzPanel(parent, qzID_ANY, qzPoint(), qzSize(80, 60), style);
        sample->SetBackgroundColour(qzColour(214, 230, 242));
        // The sample has no sizer, so its label is placed by hand. The panel, as its parent,
        // destroys it.
        new qzStaticText(sample, qzID_ANY, name, qzPoint(kGap, kGap));
        // Equal proportions share the width evenly among the samples.
        group->Add(sample, 1, kPadded, kGap);
    }
    return group;
}

qzWindow* Build(qzWindow* parent) {
    auto* panel = new qzPanel(parent);
    auto* column = new qzBoxSizer(qzVERTICAL);
    column->Add(MakeButtons(panel), 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);
    // The borders alone have a proportion, so they take the spare height of the page.
    column->Add(MakeBorders(panel), 1, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);

    // Here too the group comes before the window that it surrounds.
    qzSizer* typing = MakeGroup(panel, "A plain window with a caret");
    typing->Add(new Typewriter(panel), 0, kPadded, kGap);
    column->Add(typing, 0, qzSF_EXPAND);
    SetContents(panel, column);
    return panel;
}

// Build is only stored here; it runs each time the page is chosen.
const Page kPage("Buttons and windows", "Push buttons, tooltips, borders and a caret.", Build);

} // namespace
