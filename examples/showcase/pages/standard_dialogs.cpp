/*
 * Opens a ready-made dialog or notice for each button and shows the outcome in a line of text
 * below. Launcher builds its buttons from tables of labels and handlers, and most handlers block
 * in a dialog and then pass the answer to Report(). The find dialog differs: it stays open beside
 * the page and answers through events, which reach OnSearch(). The notices and log messages mostly
 * report nothing. MakePoster() paints the picture for both the wizard and the splash screen.
 */
#include "page.h"

#include <qz/dialogs/busy_info.h>
#include <qz/dialogs/find_dialog.h>
#include <qz/dialogs/splash_screen.h>
#include <qz/dialogs/tip_dialog.h>
#include <qz/dialogs/tip_window.h>
#include <qz/dialogs/wizard.h>

namespace {

using namespace showcase;

const qzArrayString kPlanets{"Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn"};

qzBitmap MakePoster(const qzSize& size, const qzString& text) {
    const qzBitmap poster(size.width, size.height);
    qzMemoryDC dc;
    dc.SelectObject(poster);
    dc.SetBackground(qzBrush(qzColour(36, 92, 166), qzSOLID));
    dc.Clear();
    dc.SetFont(qzFont(16, qzSWISS, qzNORMAL, qzBOLD));
    dc.SetTextForeground(*qzWHITE);
    dc.DrawText(text, kMargin, kMargin);
    return poster;
}

class Tips : public qzTipProvider {
public:
    qzString GetTip() override {
        static const qzArrayString tips{"Tips usually come from a text file, one on each line.",
                                        "Store the provider's index to go on there next time."};
        // The index only ever counts up, and the remainder brings it back into range: with two
        // tips, 0, 1, 2, 3 give the first, second, first, second.
        return tips[m_tipIndex++ % tips.GetCount()];
    }
};

class Launcher : public qzPanel {
public:
    explicit Launcher(qzWindow* parent) : qzPanel(parent) {
        auto* groups = new qzBoxSizer(qzHORIZONTAL);
        // A new button needs only a line in one of these tables and a handler with the same
        // signature.
        AddGroup(groups, "From Windows",
                 {{"Open file...", &Launcher::OnFile},
                  {"Folder...", &Launcher::OnFolder},
                  {"Colour...", &Launcher::OnColour},
                  {"Font...", &Launcher::OnFont},
                  {"Find...", &Launcher::OnFind}});
        AddGroup(groups, "Questions",
                 {{"One choice...", &Launcher::OnChoice},
                  {"Several choices...", &Launcher::OnChoices},
                  {"Text...", &Launcher::OnText},
                  {"Number...", &Launcher::OnNumber},
                  {"Wizard...", &Launcher::OnWizard}});
        AddGroup(groups, "Notices",
                 {{"Progress", &Launcher::OnProgress},
                  {"Busy", &Launcher::OnBusy},
                  {"Splash screen", &Launcher::OnSplash},
                  {"Tip of the day", &Launcher::OnTipOfTheDay},
                  {"Tip window", &Launcher::OnTipWindow}});
        AddGroup(
            groups, "The log",
            {{"One message", &Launcher::OnLogOne}, {"Several messages", &Launcher::OnLogSeveral}});

        // Created after the buttons, which does no harm: handlers run on a click, and by then the
        // constructor is done.
        m_answer = new qzStaticText(this, qzID_ANY, "Your answer will appear here.");
        // The font dialog cannot preselect the default font, whose name is only an alias.
        m_answer->SetFont(qzFont(10, qzSWISS, qzNORMAL, qzNORMAL, false, "Arial"));
        auto* column = new qzBoxSizer(qzVERTICAL);
        column->Add(groups, 0, qzSF_EXPAND | qzSF_BOTTOM_BORDER, kMargin);
        column->Add(m_answer);
        SetContents(this, column);

        // The first search and each later one are separate events, and both go to the same
        // handler. No id is given, as only one dialog sends them.
        for (const qzEventType type : {qzEVT_COMMAND_FIND, qzEVT_COMMAND_FIND_NEXT})
            Connect(type, &Launcher::OnSearch);
    }

private:
    struct Entry {
        const char* label;
        void (Launcher::*handler)(qzCommandEvent&);
    };

    // The buttons are children of the panel, and their clicks travel up to it as command events.
    // That is why the handler is connected to the panel, under the id that the button was given on
    // creation. The id has to be read from the button, since qzID_ANY leaves the choice to the
    // library.
    void AddGroup(qzSizer* groups, const char* caption, std::initializer_list<Entry> entries) {
        qzSizer* group = MakeGroup(this, caption);
        for (const auto& [label, handler] : entries) {
            auto* button = new qzButton(this, qzID_ANY, label);
            Connect(button->GetId(), qzEVT_COMMAND_BUTTON_CLICKED, handler);
            group->Add(button, 0, qzSF_EXPAND | qzSF_ALL_BORDERS, kGap / 2);
        }
        groups->Add(group, 1, qzSF_EXPAND | qzSF_RIGHT_BORDER, kGap);
    }

    // Dialogs belong to the whole frame rather than to this panel, so the frame is what they block
    // and stay in front of.
    qzWindow* GetFrame() { return qzGetTopLevelParent(this); }

    // The selectors return an empty string when the user cancels, so that case shows as "Nothing."
    // without a test in each handler.
    void Report(const qzString& answer) {
        m_answer->SetLabel(answer.IsEmpty() ? qzString("Nothing.") : answer);
    }

    void OnFile(qzCommandEvent&) {
        Report(qzFileSelector("Open", nullptr, nullptr, "txt", "All files|*.*|Text|*.txt",
                              qzFD_FILE_MUST_EXIST, GetFrame()));
    }

    void OnFolder(qzCommandEvent&) {
        Report(qzDirSelector(qzDirSelectorPromptStr, "c:/", 0, qzDefaultPosition, GetFrame()));
    }

    void OnColour(qzCommandEvent&) {
        // Reports only if the label took on the colour, so a cancelled dialog leaves the old
        // answer standing.
        if (m_answer->SetForegroundColour(
                qzGetColourFromUser(GetFrame(), m_answer->GetForegroundColour())))
            Report("Text in your colour.");
    }

    void OnFont(qzCommandEvent&) {
        // A cancelled dialog returns a font that is not Ok(), and then neither the label nor the
        // answer changes.
        if (const qzFont font = qzGetFontFromUser(GetFrame(), m_answer->GetFont()); font.Ok()) {
            m_answer->SetFont(font);
            Report(font.GetFaceName());
        }
    }

    // Returns at once, unlike the handlers that wait for an answer. The same dialog is shown each
    // time, so it keeps its search text.
    void OnFind(qzCommandEvent&) { m_findDialog.Show(); }
    void OnSearch(qzFindDialogEvent& event) { Report("Looking for " + event.GetFindString()); }

    void OnChoice(qzCommandEvent&) {
        Report(qzGetSingleChoice("Where shall we land?", "Planets", kPlanets, GetFrame()));
    }

    void OnChoices(qzCommandEvent&) {
        // Goes in as the preselection, Venus and Mars, and comes out as the choice. Left as it is,
        // it gives "Venus Mars ", with a space after every name.
        qzArrayInt chosen{1, 3};
        qzGetMultipleChoices(chosen, "Which shall we visit?", "Planets", kPlanets, GetFrame());
        qzString names;
        for (const int index : chosen)
            names << kPlanets[index] << ' ';
        Report(names);
    }

    void OnText(qzCommandEvent&) {
        Report(qzGetTextFromUser("What is the ship's name?", "Ship", "Swallow", GetFrame()));
    }

    void OnNumber(qzCommandEvent&) {
        // The last three numbers are the first value shown, the least and the greatest. As the
        // least is 1, a negative result can only mean that the user cancelled, and it is turned
        // into the empty answer.
        const long crew =
            qzGetNumberFromUser("There is room for twelve.", "Crew:", "Ship", 3, 1, 12, GetFrame());
        Report(crew < 0 ? qzString() : qzString::Format("A crew of %ld.", crew));
    }

    void OnWizard(qzCommandEvent&) {
        qzWizard wizard(GetFrame(), qzID_ANY, "Launch", MakePoster({120, 240}, "Launch"));
        // The wizard owns its pages and destroys them when it goes out of scope, so they are never
        // deleted here.
        auto* first = new qzWizardPageSimple(&wizard);
        auto* last = new qzWizardPageSimple(&wizard);
        new qzStaticText(first, qzID_ANY, "Each page is a panel that knows its neighbours.");
        new qzStaticText(last, qzID_ANY, "On a page without a next one, the button finishes.");
        // Links the pages both ways. It has to come before FitToPage(), which follows the links
        // from the first page to find the size that suits them all.
        qzWizardPageSimple::Chain(first, last);
        wizard.FitToPage(first);
        Report(wizard.RunWizard(first) ? "Finished." : "Cancelled.");
    }

    void OnProgress(qzCommandEvent&) {
        constexpr int kSteps = 100;
        qzProgressDialog dialog("Progress", "Filling the tanks with fuel...", kSteps, GetFrame(),
                                qzPD_CAN_ABORT | qzPD_ELAPSED_TIME | qzPD_REMAINING_TIME);
        // Update() returns false once the user aborts, which ends the loop. Counting from 1 makes
        // the last call pass the full 100. With 50 milliseconds a step, the whole takes at least 5
        // seconds.
        for (int step = 1; step <= kSteps && dialog.Update(step); ++step)
            qzUsleep(50);
    }

    void OnBusy(qzCommandEvent&) {
        // The notice is on screen for as long as this object lives, so it needs a name: a
        // temporary would be gone before the wait began.
        const qzBusyInfo notice("Working for two seconds...", GetFrame());
        qzUsleep(2000);
    }

    void OnSplash(qzCommandEvent&) {
        // Nothing keeps the pointer, because the splash screen destroys itself after its 3000
        // milliseconds or on a click.
        new qzSplashScreen(MakePoster({360, 200}, "Starting..."),
                           qzSPLASH_CENTRE_ON_PARENT | qzSPLASH_TIMEOUT, 3000, GetFrame());
    }

    void OnTipOfTheDay(qzCommandEvent&) {
        // May live on the stack, as qzShowTip() returns only when its dialog is closed. The result
        // tells whether the user still wants tips at startup. A new provider is made on each
        // click, so its place in the list is not carried over.
        Tips tips;
        Report(qzShowTip(GetFrame(), &tips) ? "More tips are welcome." : "No more tips.");
    }

    void OnTipWindow(qzCommandEvent&) {
        new qzTipWindow(this, "A click or a key makes this little window go away again.");
    }

    void OnLogOne(qzCommandEvent&) { qzLogMessage("A single message gets a message box."); }

    void OnLogSeveral(qzCommandEvent&) {
        // The log gathers these until the program is idle and then shows them together in one
        // dialog.
        qzLogMessage("Reading the flight plan.");
        qzLogWarning("The plan is a year old.");
        qzLogError("The flight plan could not be read.");
    }

    qzStaticText* m_answer;
    // Must stay above m_findDialog, which is given its address: members are built in this order
    // and destroyed in reverse, so the data outlives the dialog. The search starts out downwards.
    qzFindReplaceData m_findData{qzFR_DOWN};
    qzFindReplaceDialog m_findDialog{this, &m_findData, "Find"};
};

qzWindow* Build(qzWindow* parent) {
    return new Launcher(parent);
}

const Page kPage("Standard dialogs", "Ready-made ways to ask the user and to keep them informed.",
                 Build);

} // namespace
