/*
 * Shows context help on a few controls and opens a small help book that lives in memory. The
 * book's files are stored first, then the controller adds the book by its "memory:" name, and the
 * button later displays its contents. The help texts of the controls go through a help provider
 * shared by the whole program, so one has to be set before the texts are.
 */
#include "page.h"

#include <qz/help/context_help.h>
#include <qz/help/help_providers.h>
#include <qz/help/html_help_controller.h>
#include <qz/streams/memory_fs.h>

namespace {

using namespace showcase;

// Makes one line of the contents list. Both strings go into the markup as they are, so neither may
// hold a double quote.
qzString Entry(const char* name, const char* page) {
    return qzString::Format(R"(<object type="text/sitemap"><param name="Name" value="%s">)"
                            R"(<param name="Local" value="%s"></object>)",
                            name, page);
}

// The project file names the other files, so "tea.htm" and "tea.hhc" must match the names they are
// stored under. The contents file serves as the index too. The result exists only to initialise a
// static variable.
bool StoreBook() {
    qzFileSystem::AddHandler(new qzMemoryFSHandler);
    qzMemoryFSHandler::AddFile("tea.hhp", "Title=Tea\nDefault topic=tea.htm\n"
                                          "Contents file=tea.hhc\nIndex file=tea.hhc\n");
    qzMemoryFSHandler::AddFile("tea.hhc", "<ul>" + Entry("Water", "water.htm") +
                                              Entry("Brewing", "brewing.htm") + "</ul>");
    qzMemoryFSHandler::AddFile("tea.htm", "<title>Tea</title><h2>Tea</h2>"
                                          "Begin with the <a href=\"water.htm\">water</a>.");
    qzMemoryFSHandler::AddFile("water.htm", "<title>Water</title><h2>Water</h2>Boil it once.");
    qzMemoryFSHandler::AddFile("brewing.htm",
                               "<title>Brewing</title><h2>Brewing</h2>Wait three minutes.");
    return true;
}

class HelpPage : public qzPanel {
public:
    explicit HelpPage(qzWindow* parent) : qzPanel(parent) {
        // A static is initialised once, so a second HelpPage does not add the handler and the
        // files again.
        [[maybe_unused]] static const bool stored = StoreBook();
        m_help.AddBook(qzString("memory:tea.hhp"));
        // Keeps a provider that is already set.
        if (!qzHelpProvider::Get())
            qzHelpProvider::Set(new qzSimpleHelpProvider);

        qzSizer* context = MakeGroup(this, "Click the question mark, then a control", qzHORIZONTAL);
        context->Add(new qzContextHelpButton(this), 0, qzSF_CENTRE | qzSF_ALL_BORDERS, kGap);
        AddExplained(context, new qzTextCtrl(this, qzID_ANY, "Assam"), "The kind of tea.");
        AddExplained(context, new qzCheckBox(this, qzID_ANY, "Milk"), "Adds milk to the cup.");

        qzSizer* viewer = MakeGroup(this, "The help viewer", qzHORIZONTAL);
        AddExplained(viewer, new qzButton(this, qzID_HELP, "Open a book"),
                     "Shows a small help book with its contents, index and search.");
        Connect(qzID_HELP, qzEVT_COMMAND_BUTTON_CLICKED, &HelpPage::OnOpenBook);

        auto* column = new qzBoxSizer(qzVERTICAL);
        column->Add(context, 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kGap);
        column->Add(viewer, 0, qzSF_EXPAND);
        SetContents(this, column);
    }

private:
    static void AddExplained(qzSizer* sizer, qzWindow* control, const char* help) {
        control->SetHelpText(help);
        sizer->Add(control, 0, qzSF_CENTRE | qzSF_ALL_BORDERS, kGap);
    }

    void OnOpenBook(qzCommandEvent&) { m_help.DisplayContents(); }

    qzHtmlHelpController m_help;
};

qzWindow* Build(qzWindow* parent) {
    return new HelpPage(parent);
}

const Page kPage("Help", "Context help for controls, and the viewer of help books.", Build);

} // namespace
