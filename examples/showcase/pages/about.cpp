/*
 * Builds the page that introduces the tour, from a table of topics that each have a picture, a
 * heading and a text. Build turns every entry into a row, and kPage at the end registers the page.
 */
#include "page.h"

namespace {

using namespace showcase;

struct Topic {
    const char* art;
    const char* heading;
    const char* text;
};

constexpr Topic kTopics[] = {
    {qzART_INFORMATION, "A tour of the library",
     "Each page shows one subject. Turn the pages with the buttons below or with F7 and F8,\n"
     "or choose one from the Pages menu."},
    {qzART_QUESTION, "How is it done?",
     "Every page is one short file in examples/showcase/pages, written as an application\n"
     "would write it. For a whole program in thirty lines, see examples/hello."},
    {qzART_TIP, "Try things",
     "The pages are live. Resize the window, tab through the controls and press the buttons."},
};

qzWindow* Build(qzWindow* parent) {
    auto* panel = new qzPanel(parent);
    // Two columns: the loop adds a picture and then its words, so each topic fills one row.
    // Another item in the loop would shift the rows.
    auto* topics = new qzFlexGridSizer(2, 2 * kMargin, kMargin);
    for (const Topic& topic : kTopics) {
        const qzBitmap picture = qzArtProvider::GetBitmap(topic.art, qzART_MESSAGE_BOX_C);
        topics->Add(new qzStaticBitmap(panel, qzID_ANY, picture), 0, qzSF_CENTRE_X);

        auto* words = new qzBoxSizer(qzVERTICAL);
        words->Add(MakeHeading(panel, topic.heading), 0, qzSF_BOTTOM_BORDER, kGap / 2);
        words->Add(new qzStaticText(panel, qzID_ANY, topic.text));
        topics->Add(words);
    }

    // SetContents stretches its contents over the page. A grid of one cell takes that stretch, and
    // the topics stay centred inside it.
    auto* centred = new qzGridSizer(1);
    centred->Add(topics, 0, qzSF_CENTRE_X | qzSF_CENTRE_Y);
    SetContents(panel, centred);
    return panel;
}

// Nothing refers to this object by name; its constructor puts it into the list while the program
// starts.
const Page kPage("About Quazelkit", "A C++ class library for Windows desktop applications.", Build);

} // namespace
