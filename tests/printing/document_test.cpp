// One small application, with plain and with MDI frames, driven through its menus.
#include <qz/controls/text_events.h>
#include <qz/printing/command_processor.h>
#include <qz/printing/doc_frames.h>
#include <qz/printing/doc_manager.h>
#include <qz/printing/preview_frame.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_stream.h>
#include <qz/windowing/menu.h>

#include "core/handles.h"
#include "fixtures.h"
#include "support/input.h"
#include "support/log_capture.h"
#include "support/printer.h"
#include "support/streams.h"
#include "windowing/window_watch.h"

#include <algorithm>

namespace qz::test {
namespace {

const std::string kCannotOpen = "Sorry, could not open this file.";

/// As Windows lists them.
Strings FilesIn(const TempFolder& folder) {
    Strings names;
    WIN32_FIND_DATAA found;
    // A failed search becomes null and gives an empty list. Otherwise `found` already holds the
    // first entry, so the loop uses it before it asks for the next.
    const UniqueSearch search(NullIfInvalid(::FindFirstFileA(folder.Path("*").c_str(), &found)));
    for (bool more = search != nullptr; more; more = ::FindNextFileA(search, &found)) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    }
    return names;
}

/// What a program that holds the file open reads from it.
std::string ReadThrough(HANDLE file) {
    // Reads through the caller's own handle, rewound first because the handle keeps its position
    // between calls. Had the file been replaced by a new one, this would still show the old
    // contents.
    std::string text;
    char bytes[4096];
    DWORD count = 0;
    ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    while (::ReadFile(file, bytes, sizeof bytes, &count, nullptr) && count > 0)
        text.append(bytes, count);
    return text;
}

/// The same file, to Windows.
std::string InCapitals(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(), ::toupper);
    return path;
}

std::string SaveQuestion(const std::string& name) {
    return "Do you want to save changes to document " + name + "?";
}

/// What the documents and views of the running test share.
struct Application {
    // The templates create documents and views from their class alone, with no arguments, so the
    // tests steer and count them through this one object. This is the main frame, under which
    // views put theirs.
    qzFrame* frame = nullptr;
    int documents = 0;
    int views = 0;
    // Makes NoteView::OnCreate fail before it has made a frame.
    bool viewsFail = false;
    // Makes a closing view leave its frame behind.
    bool viewsKeepFrames = false;
    // Makes a view refuse to close.
    bool viewsRefuse = false;
    /// A view that the next view to close deletes as it goes, with its frame.
    qzView* takenAlong = nullptr;
} app;

// A document whose whole content is one string, saved as its plain bytes, so a test can compare
// files with text directly.
class Note : public qzDocument {
    QZ_CLASS(Note)

public:
    Note() { ++app.documents; }
    ~Note() override {
        // By the time a document goes, its views must have gone.
        EXPECT_TRUE(GetViews().IsEmpty());
        --app.documents;
    }

    void Edit(const std::string& newText) {
        text = newText;
        Modify(true);
    }
    qzOutputStream& SaveObject(qzOutputStream& stream) override {
        return stream.Write(text.data(), static_cast<unsigned>(text.size()));
    }
    qzInputStream& LoadObject(qzInputStream& stream) override {
        // Edit also marks the document as modified. Opening a file therefore has to clear the mark
        // after loading, which the first test checks.
        Edit(ReadRest(stream));
        return stream;
    }
    bool DeleteContents() override {
        text.clear();
        return true;
    }

    std::string text;
};

QZ_DYNAMIC_CLASS(Note, qzDocument)

class NoteView : public qzView {
    QZ_CLASS(NoteView)

public:
    NoteView() { ++app.views; }
    ~NoteView() override { --app.views; }

    bool OnCreate(qzDocument* document, long) override {
        if (app.viewsFail)
            return false;
        // The kind of main frame decides the kind of child. The new frame is not kept here, since
        // its constructor ties it to the view and GetFrame() finds it.
        if (auto* parent = qzDynamicCast<qzMDIParentFrame>(app.frame))
            new qzDocMDIChildFrame(document, this, parent, qzID_ANY, "");
        else
            new qzDocChildFrame(document, this, app.frame, qzID_ANY, "");
        GetFrame()->Show();
        return true;
    }
    bool OnClose(bool deleteWindow) override {
        // The base class is asked next, and a refusal from it, such as a cancelled save question,
        // leaves view and frame untouched.
        if (app.viewsRefuse || !qzView::OnClose(deleteWindow))
            return false;
        if (app.takenAlong && app.takenAlong != this) {
            // Cleared before the other view goes, so that no later OnClose deletes it a second
            // time. This changes the document's list of views while the caller may still be
            // walking it.
            qzView* const other = std::exchange(app.takenAlong, nullptr);
            other->GetFrame()->Destroy();
            delete other;
        }
        if (deleteWindow && !app.viewsKeepFrames)
            GetFrame()->Destroy();
        return true;
    }
    void OnDraw(qzDC* dc) override {
        dc->DrawText(static_cast<Note*>(GetDocument())->text.c_str(), 20, 20);
    }
    // Counts notifications, so a test can tell which views an update reached.
    void OnUpdate(qzView*, qzObject*) override { ++updates; }

    int updates = 0;
};

QZ_DYNAMIC_CLASS(NoteView, qzView)

class Step : public qzCommand {
public:
    // Can be undone but changes nothing, which is enough to turn the Undo and Redo items on and
    // off.
    Step() : qzCommand(true) {}
    bool Do() override { return true; }
    bool Undo() override { return true; }
};

enum class Frames { Plain, Mdi };

// Sets up a manager with one template, a main frame and a menu, and runs each test with both kinds
// of frame. Its destructor checks that no document, view, template or top-level window is left, so
// each test is a leak test as well.
class Documents : public GuiTest, public testing::WithParamInterface<Frames> {
protected:
    Documents() {
        // Clears what the test before left in the shared object. It has to come before the frame
        // is stored there.
        app = {};
        AddTemplate("Notes", "TXT", "editor");
        if (GetParam() == Frames::Mdi)
            app.frame = new qzDocMDIParentFrame(&manager, nullptr, qzID_ANY, "Notes");
        else
            app.frame = new qzDocParentFrame(&manager, nullptr, qzID_ANY, "Notes");
        frame.Reset(app.frame);

        for (const int id :
             {qzID_NEW, qzID_OPEN, qzID_SAVE, qzID_SAVE_AS, qzID_CLOSE, qzID_CLOSE_ALL, qzID_UNDO,
              qzID_REDO, qzID_PRINT, qzID_PREVIEW, qzID_EXIT})
            menu->Append(id, "Command");
        auto* bar = new qzMenuBar;
        bar->Append(menu, "File");
        app.frame->SetMenuBar(bar);
        // Recent files go into the same menu, where tests choose the first with
        // qzID_RECENT_FILE_FIRST.
        manager.FileHistoryUseMenu(menu);
        ShowAndActivate(app.frame);
    }

    ~Documents() override {
        // Unmodified documents raise no save question, which nobody would answer here.
        for (qzDocument* document : manager.GetDocuments())
            document->Modify(false);
        // The watch is empty if the test has already closed the main frame.
        if (frame)
            frame->Close(true);
        Settle();
        EXPECT_EQ(app.documents, 0);
        EXPECT_EQ(app.views, 0);
        EXPECT_TRUE(manager.GetTemplates().IsEmpty());
        EXPECT_TRUE(qzTopLevelWindows.IsEmpty());
    }

    // The template enters itself in the manager's list through its constructor, so a caller may
    // ignore the result. Flags of 0 make one that file dialogs and choices do not offer.
    qzDocTemplate* AddTemplate(const char* description, const char* extension, const char* view,
                               long flags = qzTEMPLATE_VISIBLE) {
        return new qzDocTemplate(&manager, description, "*", "", extension, "note", view,
                                 qzClassOf<Note>(), qzClassOf<NoteView>(), flags);
    }

    // Sends WM_COMMAND with no control handle, which is how Windows reports a menu choice.
    // Settling before and after lets a test look at menu states and closed windows straight away.
    void Choose(int id) {
        Settle();
        ::SendMessageA(frame->GetHWND(), WM_COMMAND, id, 0);
        Settle();
    }

    // Returns the last document in the manager's list. If the manager makes none, as when the user
    // cancels at the limit, that is an older one. Without text the document stays unmodified and
    // closes without a question.
    Note* New(const std::string& text = {}) {
        Choose(qzID_NEW);
        auto* note = static_cast<Note*>(manager.GetDocuments().GetLast()->GetData());
        if (!text.empty())
            note->Edit(text);
        return note;
    }

    Note* Current() const { return static_cast<Note*>(manager.GetCurrentDocument()); }
    // The document must still have a view.
    static qzFrame* FrameOf(const qzDocument* note) { return note->GetFirstView()->GetFrame(); }

    TempFolder folder;
    LogCapture log;
    // Answers the dialogs from queues that a test fills in advance: `files` for file dialogs,
    // where an empty name is a cancel, and `buttons` for message boxes. The texts shown are
    // collected in `messages`.
    ScriptedUser user;
    qzDocManager manager;
    qzMenu* const menu = new qzMenu;
    // Turns empty when the window is destroyed, so it can be tested where a plain pointer would
    // dangle.
    WindowWatch frame;
};

INSTANTIATE_TEST_SUITE_P(, Documents, testing::Values(Frames::Plain, Frames::Mdi),
                         [](const auto& row) {
                             return row.param == Frames::Mdi ? "Mdi" : "Plain";
                         });

TEST_P(Documents, AreSavedClosedAndReopenedFromTheHistory) {
    Note* note = New("first");
    const WindowWatch child(FrameOf(note));
    EXPECT_EQ(child->GetTitle(), "unnamed1");

    // The first save is cancelled and has to leave the document modified. The second gives a name
    // without an extension, and the template's TXT is added to it.
    user.files = {"", folder.Path("plan")};
    Choose(qzID_SAVE);
    EXPECT_TRUE(note->IsModified());
    Choose(qzID_SAVE);
    EXPECT_EQ(folder.Read("plan.TXT"), "first");
    EXPECT_EQ(child->GetTitle(), "plan.TXT");
    EXPECT_FALSE(menu->IsEnabled(qzID_SAVE));

    note->Edit("second");
    user.buttons = {IDYES};
    Choose(qzID_CLOSE);
    EXPECT_EQ(user.messages, Strings{SaveQuestion("plan.TXT")});
    EXPECT_FALSE(child);
    EXPECT_FALSE(manager.GetCurrentView());
    EXPECT_FALSE(menu->IsEnabled(qzID_CLOSE));

    Choose(qzID_RECENT_FILE_FIRST);
    ASSERT_TRUE(Current());
    EXPECT_EQ(Current()->text, "second");
    EXPECT_FALSE(Current()->IsModified());
    // Opening from a file notifies the new view once.
    EXPECT_EQ(static_cast<NoteView*>(manager.GetCurrentView())->updates, 1);
    // The number goes on from unnamed1, though that document has been saved and closed since.
    EXPECT_EQ(New()->GetPrintableName(), "unnamed2");
    EXPECT_EQ(Current()->GetPrintableName(), "unnamed2");
}

TEST_P(Documents, ALockedOrMissingFileDoesNotOpen) {
    const std::string path = folder.Write("locked.txt", "precious");
    // A share mode of 0 keeps everybody else from opening the file while this handle lives.
    const UniqueHandle lock(
        ::CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    user.files = {path, folder.Path("missing.txt")};
    user.buttons = {IDOK, IDOK};
    Choose(qzID_OPEN);
    Choose(qzID_OPEN);
    EXPECT_EQ(user.messages, Strings({kCannotOpen, kCannotOpen}));
    EXPECT_EQ(app.documents, 0);
    EXPECT_EQ(manager.GetNoHistoryFiles(), 0);
    EXPECT_TRUE(frame->GetChildren().IsEmpty());

    // A history entry whose file has gone is dropped when chosen, and this is logged.
    manager.AddFileToHistory(folder.Path("missing.txt").c_str());
    Choose(qzID_RECENT_FILE_FIRST);
    EXPECT_EQ(manager.GetNoHistoryFiles(), 0);
    EXPECT_TRUE(log.Contains("removed from the most recently used files list"));
    EXPECT_EQ(app.documents, 0);

    // The file exists, but no template has its extension. The template's filter "*" does not count
    // as a match for every name.
    const std::string odd = folder.Write("plan.odd", "");
    manager.AddFileToHistory(odd.c_str());
    log.Clear();
    Choose(qzID_RECENT_FILE_FIRST);
    EXPECT_TRUE(log.Contains("The file '" + odd + "' is of no kind of document")) << log.Text();
    EXPECT_EQ(app.documents, 0);
}

TEST_P(Documents, AFailedSaveLosesNothing) {
    Note* note = New("text");
    folder.Write("taken.TXT", "precious");
    user.files = {folder.Path("taken"), folder.Path("no\\folder.txt"), folder.Path("full.txt")};
    // In turn: no to overwriting taken.TXT, OK to the error for a folder that does not exist, yes
    // to saving on exit, and OK to the error from the full disk.
    user.buttons = {IDNO, IDOK, IDYES, IDOK};
    Choose(qzID_SAVE_AS);
    Choose(qzID_SAVE_AS);
    {
        // Room for 2 bytes where the text needs 4, so the save begins and then fails. The exit has
        // to be given up, or the text would be lost.
        const FullDisk full(2);
        Choose(qzID_EXIT);
    }
    ASSERT_EQ(user.messages.size(), 4u);
    EXPECT_EQ(user.messages[1], "Sorry, could not open this file for saving.");
    EXPECT_EQ(user.messages[3], "Sorry, could not save this file.");

    ASSERT_EQ(Current(), note);
    EXPECT_EQ(folder.Read("taken.TXT"), "precious");
    EXPECT_EQ(note->text, "text");
    EXPECT_TRUE(note->IsModified());
    EXPECT_EQ(note->GetFilename(), "unnamed1");
    EXPECT_EQ(FrameOf(note)->GetTitle(), "unnamed1");
    EXPECT_EQ(manager.GetNoHistoryFiles(), 0);
}

TEST_P(Documents, AFailedSaveLeavesTheOldFileWhole) {
    const std::string path = folder.Write("old.txt", "precious");
    auto* note = static_cast<Note*>(manager.CreateDocument(path.c_str(), qzDOC_SILENT));
    note->Edit("new text");
    user.buttons = {IDOK, IDOK, IDOK};
    {
        // Three ways to fail follow, each with one message to confirm: a full disk, a file that
        // others may only read, and a folder in place of a file.
        const FullDisk full(2);
        EXPECT_FALSE(note->Save());
    }
    {
        const UniqueHandle lock(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                              OPEN_EXISTING, 0, nullptr));
        EXPECT_FALSE(note->Save());
    }
    EXPECT_FALSE(note->OnSaveDocument(folder.Path().c_str()));
    const std::string cannotOpen = "Sorry, could not open this file for saving.";
    EXPECT_EQ(user.messages, Strings({"Sorry, could not save this file.", cannotOpen, cannotOpen}));
    EXPECT_EQ(folder.Read("old.txt"), "precious");

    EXPECT_TRUE(note->Save());
    EXPECT_EQ(folder.Read("old.txt"), "new text");
    // The document's file is the one file in the folder, so no failed attempt has left a copy
    // behind.
    EXPECT_EQ(qzFindFirstFile(folder.Path("*").c_str()), path.c_str());
    EXPECT_EQ(qzFindNextFile(), "");
}

// Viewers and backup tools share reading and writing but not deleting, which refuses the rename of
// a new copy over the file.
TEST_P(Documents, AreSavedIntoAFileThatAnotherProgramHoldsOpen) {
    const std::string path = folder.Write("held.txt", "the old text");
    auto* note = static_cast<Note*>(manager.CreateDocument(path.c_str(), qzDOC_SILENT));
    const UniqueHandle holder(NullIfInvalid(
        ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)));
    ASSERT_TRUE(holder);

    // Texts longer than a buffer's worth grow and shrink the file across several of them; no two
    // stretches of them are alike, so a stretch written to the wrong place shows.
    const auto counting = [](size_t size, int step) {
        std::string text;
        // The term i / 89 breaks the repetition after 90 characters. With step 7, i = 0 gives '!',
        // and i = 90 gives (630 + 1) % 90 = 1, which is '"'; without the term it would be '!'
        // again.
        for (size_t i = 0; i < size; ++i)
            text += static_cast<char>('!' + (i * step + i / 89) % 90);
        return text;
    };
    // Each text replaces the one before, so the file shrinks from 12 bytes to 7 and to 0, then
    // grows to 35, 10000 and 17000, and shrinks to 5000. A shorter text has to cut off the old
    // tail.
    for (const std::string& text :
         {std::string("shorter"), std::string(), std::string("a new text, longer than the old one"),
          counting(10000, 7), counting(17000, 3), counting(5000, 11)}) {
        SCOPED_TRACE(text.size());
        note->Edit(text);
        EXPECT_TRUE(note->Save());
        EXPECT_FALSE(note->IsModified());
        // Read through the handle opened before the saves, which proves that the text went into
        // the held file itself and not into a new one of the same name.
        EXPECT_EQ(ReadThrough(holder), text);
        EXPECT_EQ(FilesIn(folder), Strings({"held.txt"}));
    }
    EXPECT_TRUE(user.messages.empty());
    EXPECT_TRUE(log.IsEmpty()) << log.Text();
}

TEST_P(Documents, AFailedSaveIntoAHeldFileLeavesItWhole) {
    const std::string old = "the old text";
    const std::string path = folder.Write("held.txt", old);
    auto* note = static_cast<Note*>(manager.CreateDocument(path.c_str(), qzDOC_SILENT));
    const UniqueHandle holder(
        NullIfInvalid(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr)));
    ASSERT_TRUE(holder);

    // The copy beside the file is written whole; then the disk is full, at once or once the part
    // beyond the old end is written too.
    const std::string longer = "a new text, longer than the old one";
    const struct {
        std::string text;
        // Bytes left on the disk once the copy is written. In the second case this is 35 - 12 =
        // 23, so the limit is 35 + 23 = 58: the copy fits, the file can grow to its new length,
        // and then the next write is refused.
        size_t roomAfterCopy;
    } cases[] = {{longer, 0}, {longer, longer.size() - old.size()}, {"shorter", 0}};
    for (const auto& [text, roomAfterCopy] : cases) {
        SCOPED_TRACE(text + " " + std::to_string(roomAfterCopy));
        note->Edit(text);
        user.buttons = {IDOK};
        {
            const FullDisk full(static_cast<DWORD>(text.size() + roomAfterCopy));
            EXPECT_FALSE(note->Save());
        }
        EXPECT_EQ(user.messages.back(), "Sorry, could not save this file.");
        EXPECT_TRUE(note->IsModified());
        // The comparison covers the length too: a file that had already grown has to be cut back
        // to its 12 bytes.
        EXPECT_EQ(ReadThrough(holder), old);
        EXPECT_EQ(FilesIn(folder), Strings({"held.txt"}));
    }
}

// Whoever may write anything can open a read-only file for writing, and the move over it is
// refused; neither may lead to writing into it.
TEST_P(Documents, LeaveAReadOnlyFileAlone) {
    const std::string path = folder.Write("kept.txt", "the old text");
    auto* note = static_cast<Note*>(manager.CreateDocument(path.c_str(), qzDOC_SILENT));
    // Set after the document was opened, so that only the save meets it. It is taken off again at
    // the end because Windows does not delete a read-only file.
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    note->Edit("new");
    user.buttons = {IDOK};
    EXPECT_FALSE(note->Save());
    EXPECT_EQ(user.messages, Strings({"Sorry, could not open this file for saving."}));
    EXPECT_TRUE(note->IsModified());
    EXPECT_EQ(folder.Read("kept.txt"), "the old text");
    EXPECT_EQ(FilesIn(folder), Strings({"kept.txt"}));
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_P(Documents, KeepTheirContentsWhileAViewIsLeft) {
    Note* note = New("text");
    // No question is expected while another view keeps the document alive, so no button is
    // prepared.
    EXPECT_TRUE(manager.CreateView(note)->GetFrame()->Close());
    EXPECT_EQ(note->text, "text");
    EXPECT_TRUE(note->IsModified());

    manager.CreateView(note);
    user.buttons = {IDCANCEL};
    EXPECT_FALSE(note->DeleteAllViews());
    EXPECT_EQ(app.views, 2) << "the question comes before the first of all views goes";
    EXPECT_TRUE(FrameOf(note)->Close());
    EXPECT_EQ(note->text, "text");
}

TEST_P(Documents, AViewThatTakesAnotherAlongAsItClosesLeavesTheRestToClose) {
    Note* note = New("text");
    // The first view closes and takes the second with it, so DeleteAllViews has to go on to the
    // third without touching the one that has gone.
    app.takenAlong = manager.CreateView(note);
    manager.CreateView(note);
    ASSERT_EQ(app.views, 3);
    note->Modify(false);
    EXPECT_TRUE(note->DeleteAllViews());
    Settle();
    EXPECT_EQ(app.documents + app.views, 0);
}

TEST_P(Documents, ViewsAndPrintoutsForgetWhatIsDeleted) {
    qzView* view = New()->GetFirstView();
    qzDocPrintout printout(view);
    EXPECT_EQ(printout.GetView(), view);
    // Deleted outright, not through Close or Destroy: the view has to drop its pointer all the
    // same.
    delete view->GetFrame();
    EXPECT_FALSE(view->GetFrame());
    // This was the last view, so the document goes with it, as the last check shows.
    delete view;
    EXPECT_FALSE(printout.GetView());
    EXPECT_EQ(app.documents, 0);
}

TEST_P(Documents, CancelKeepsThatDocumentAndTheLaterOnes) {
    New();
    Note* kept = New("keep me");
    New();
    // One cancel for each attempt: close all, closing the frame, and exit. Close all has already
    // closed the first document, which was unmodified, when it stops at the second.
    user.buttons = {IDCANCEL, IDCANCEL, IDCANCEL};
    Choose(qzID_CLOSE_ALL);
    EXPECT_FALSE(FrameOf(kept)->Close());
    Choose(qzID_EXIT);
    ASSERT_TRUE(frame);
    EXPECT_EQ(app.documents, 2);
    EXPECT_EQ(kept->text, "keep me");
    // A cancelled exit may not have begun to take the manager apart.
    EXPECT_EQ(manager.GetTemplates().GetCount(), 1u);

    user.buttons = {IDNO};
    Choose(qzID_EXIT);
    EXPECT_FALSE(frame);
}

TEST_P(Documents, AForcedExitAsksOnceAndLeavesNothing) {
    // Two views of one document still raise one question.
    manager.CreateView(New("one"));
    New("two");
    app.viewsRefuse = true;
    // Cancel cannot stop a forced close and just leaves "one" unsaved. The yes for the second
    // document still leads to a file dialog and a saved file.
    user.buttons = {IDCANCEL, IDYES};
    user.files = {folder.Path("two.txt")};
    frame->Close(true);
    EXPECT_EQ(user.messages, Strings({SaveQuestion("unnamed1"), SaveQuestion("unnamed2")}));
    EXPECT_EQ(folder.Read("two.txt"), "two");
    EXPECT_EQ(app.documents + app.views, 0);
}

TEST_P(Documents, TheLastFrameTakesItsDocumentWithIt) {
    Note* note = New();
    auto* second = static_cast<NoteView*>(manager.CreateView(note));
    EXPECT_EQ(second->GetViewName(), "editor");
    // The sender is skipped. This call passes over the second view and the next one reaches it, so
    // its count is 1.
    note->UpdateAllViews(second);
    note->UpdateAllViews(note->GetFirstView());
    EXPECT_EQ(second->updates, 1);

    EXPECT_TRUE(second->GetFrame()->Close());
    EXPECT_EQ(app.documents, 1);
    EXPECT_TRUE(FrameOf(note)->Close());
    EXPECT_EQ(app.documents + app.views, 0);
    EXPECT_FALSE(manager.GetCurrentView());
}

TEST_P(Documents, AFrameThatOutlivesItsViewCanBeClosed) {
    app.viewsKeepFrames = true;
    const WindowWatch child(FrameOf(New()));
    Choose(qzID_CLOSE);
    ASSERT_TRUE(child);
    // Both kinds of child frame share this base, and the cast throws if the frame lacks it.
    const auto& link = dynamic_cast<qzDocChildLink&>(*child.Get());
    EXPECT_FALSE(link.GetView() || link.GetDocument());
    EXPECT_TRUE(child->Close());
    Settle();
    EXPECT_FALSE(child);

    // A frame that had neither document nor view from the start refuses to close, unlike the one
    // above that has lost its view.
    EXPECT_FALSE((new qzDocChildFrame(nullptr, nullptr, app.frame, qzID_ANY, ""))->Close());
}

TEST_P(Documents, AFailedViewLeavesNoDocument) {
    app.viewsFail = true;
    // The document exists before its view is tried, so it has to be taken back when the view
    // fails.
    EXPECT_FALSE(manager.CreateDocument("", qzDOC_NEW));
    EXPECT_TRUE(manager.GetDocuments().IsEmpty());
}

TEST_P(Documents, TheOldestMakesRoomAtTheLimit) {
    manager.SetMaxDocsOpen(1);
    Note* first = New("first");
    user.buttons = {IDCANCEL, IDNO};
    // The cancel keeps the first document, no new one is made, and New() returns the one still
    // there.
    EXPECT_EQ(New(), first);
    // The refused attempt has used up no number: after "first", which was unnamed1, comes
    // unnamed2.
    EXPECT_EQ(New()->GetPrintableName(), "unnamed2");
    EXPECT_EQ(app.documents, 1);

    Choose(qzID_CLOSE);
    // Even a limit of 0 lets one document open when none is.
    manager.SetMaxDocsOpen(0);
    EXPECT_TRUE(manager.CreateDocument("", qzDOC_NEW));
}

// Two documents of one file would each save over what was done in the other.
TEST_P(Documents, AFileThatIsOpenIsShownAgainNotOpenedTwice) {
    const std::string path = folder.Write("plan.txt", "on disk");
    auto* open = static_cast<Note*>(manager.CreateDocument(path.c_str(), qzDOC_SILENT));
    open->Edit("edited");
    New();

    user.files = {InCapitals(path)};
    FrameOf(open)->Iconize();
    Choose(qzID_OPEN);
    EXPECT_EQ(Current(), open);
    EXPECT_FALSE(FrameOf(open)->IsIconized());
    New();
    Choose(qzID_RECENT_FILE_FIRST);
    EXPECT_EQ(Current(), open);
    EXPECT_EQ(manager.CreateDocument(folder.Path("PLAN.TXT").c_str(), qzDOC_SILENT), open);

    // The opened one and the two from New(); each of the three attempts to open it again gave the
    // same document.
    EXPECT_EQ(app.documents, 3);
    EXPECT_EQ(open->text, "edited");
    EXPECT_TRUE(open->IsModified());
    // The path in capitals gets no second entry in the history.
    EXPECT_EQ(manager.GetNoHistoryFiles(), 1);
    EXPECT_TRUE(user.messages.empty());
}

/// Where a restored working directory is needed for a relative name.
class WorkingDirectory {
public:
    // Restores the old directory when the test's scope ends, before the fixture deletes its
    // temporary folder. Windows does not remove a folder that is a process's current directory.
    explicit WorkingDirectory(const std::string& path) {
        ::GetCurrentDirectoryA(MAX_PATH, m_old);
        ::SetCurrentDirectoryA(path.c_str());
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;
    ~WorkingDirectory() { ::SetCurrentDirectoryA(m_old); }

private:
    char m_old[MAX_PATH] = {};
};

TEST_P(Documents, AnOpenFileIsKnownUnderEveryNameThatLeadsToIt) {
    const std::string path = folder.Write("weekly plan.txt", "on disk");
    auto* open = static_cast<Note*>(manager.CreateDocument(path.c_str(), qzDOC_SILENT));
    ASSERT_TRUE(open);
    ASSERT_TRUE(::CreateDirectoryA(folder.Path("sub").c_str(), nullptr));
    ASSERT_TRUE(::CreateHardLinkA(folder.Path("linked.txt").c_str(), path.c_str(), nullptr));
    char shortName[MAX_PATH] = {};
    ASSERT_GT(::GetShortPathNameA(path.c_str(), shortName, MAX_PATH), 0u);
    // The space in the name calls for a separate short name. On a volume that makes none the two
    // are equal and the test stops here.
    ASSERT_NE(shortName, path);
    const WorkingDirectory here(folder.Path());

    for (const std::string& name :
         {std::string(shortName), std::string("weekly plan.txt"),
          folder.Path("sub\\..\\weekly plan.txt"), "\\\\?\\" + path, folder.Path("linked.txt")}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(manager.CreateDocument(name.c_str(), qzDOC_SILENT), open);
        EXPECT_EQ(app.documents, 1);

        Note* other = New("other");
        user.files = {name};
        // Yes to overwriting, then OK to the refusal.
        user.buttons = {IDYES, IDOK};
        EXPECT_FALSE(other->SaveAs());
        EXPECT_EQ(folder.Read("weekly plan.txt"), "on disk");
        ASSERT_TRUE(other->GetViews().GetFirst());
        // Lets the extra document close without a question, so each round starts again with one
        // document.
        other->Modify(false);
        ASSERT_TRUE(other->Close() && other->DeleteAllViews());
    }
}

// Idle time and menu updates visit every frame, the one that the user clicked on last among them.
TEST_P(Documents, TheCommandsOfTheMainFrameActOnTheDocumentClickedOn) {
    Note* first = New("first");
    Note* second = New();
    // The child frames end at y = 150 and the main frame starts at 200, so with plain frames no
    // window covers another and each click lands where it is meant to.
    FrameOf(first)->SetSize(0, 0, 200, 150);
    FrameOf(second)->SetSize(250, 0, 200, 150);
    frame->SetSize(0, 200, 450, 200);
    // Ends on the first document, which is neither the newest nor the last in the manager's list.
    for (Note* clicked : {first, second, first}) {
        Click(FrameOf(clicked));
        Settle();
        EXPECT_EQ(Current(), clicked);
    }
    Click(frame.Get()); // on the way to its menu
    Settle();
    EXPECT_EQ(Current(), first);
    user.files = {folder.Path("chosen.txt")};
    Choose(qzID_SAVE_AS);
    EXPECT_EQ(folder.Read("chosen.txt"), "first");
    if (GetParam() == Frames::Mdi)
        return; // an MDI child has no menus or tools of its own while it is not active

    // The tools of a plain frame at idle time, and the commands of one beside it, concern its own
    // document.
    first->Edit("first, again");
    // Asked through the second frame, Save has to follow the second document, though the current
    // one is modified and would enable it.
    qzUpdateUIEvent update(qzID_SAVE);
    FrameOf(second)->GetEventHandler()->ProcessEvent(update);
    EXPECT_FALSE(update.GetEnabled()) << "the second document is not modified";
    EXPECT_EQ(Current(), first);
    // The same identifier in an event that is no menu choice. It may neither run Save As nor
    // change the current document.
    SendCommand(FrameOf(second), qzEVT_COMMAND_TEXT_UPDATED, qzID_SAVE_AS);
    EXPECT_EQ(Current(), first) << "a control that reports on its own chose nothing";
    user.files = {folder.Path("sent.txt")};
    second->Edit("second");
    SendCommand(FrameOf(second), qzEVT_COMMAND_MENU_SELECTED, qzID_SAVE_AS);
    EXPECT_EQ(folder.Read("sent.txt"), "second");
}

TEST_P(Documents, SaveAsLeavesTheFileOfAnotherOpenDocumentAlone) {
    const std::string path = folder.Write("plan.txt", "on disk");
    auto* open = static_cast<Note*>(manager.CreateDocument(path.c_str(), qzDOC_SILENT));
    Note* other = New("other");
    const std::string shouted = InCapitals(path);
    // The first name is refused as the file of the open document. The second is used further down,
    // where that document saves to its own file.
    user.files = {shouted, path};
    user.buttons = {IDYES, IDOK};
    EXPECT_FALSE(other->SaveAs());
    EXPECT_EQ(user.messages.back(), "The file '" + shouted + "' is open in another document.");
    EXPECT_EQ(folder.Read("plan.txt"), "on disk");
    EXPECT_EQ(other->GetFilename(), "unnamed1");
    EXPECT_TRUE(other->IsModified());

    open->Edit("edited");
    user.buttons = {IDYES};
    EXPECT_TRUE(open->SaveAs()) << "its own file";
    EXPECT_EQ(folder.Read("plan.txt"), "edited");
}

TEST_P(Documents, AtTheLimitOnlyADocumentThatIsMadeTakesTheRoom) {
    const std::string path = folder.Write("plan.txt", "on disk");
    manager.SetMaxDocsOpen(1);
    Note* open = static_cast<Note*>(manager.CreateDocument(path.c_str(), qzDOC_SILENT));
    open->Edit("edited");
    // A cancelled dialog and a file that is already open: neither makes a new document, so neither
    // may close the modified one to make room.
    user.files = {"", path};
    Choose(qzID_OPEN);
    Choose(qzID_OPEN);
    EXPECT_EQ(Current(), open);
    EXPECT_EQ(open->text, "edited");
    EXPECT_TRUE(user.messages.empty()) << "nobody was asked to close a document";
}

TEST_P(Documents, CommandsOfAChildReachTheManager) {
    Note* note = New();
    EXPECT_FALSE(menu->IsEnabled(qzID_UNDO));
    note->GetCommandProcessor()->Submit(new Step);
    // Sent to the child frame, which has no handler of its own for it here, so the undo proves
    // that the command went on to the manager.
    SendCommand(FrameOf(note), qzEVT_COMMAND_MENU_SELECTED, qzID_UNDO);
    Settle();
    EXPECT_TRUE(menu->IsEnabled(qzID_REDO));
    Choose(qzID_REDO);
    EXPECT_TRUE(menu->IsEnabled(qzID_UNDO));

    delete note->GetCommandProcessor();
    // Told at once, so that the document does not keep a pointer to the deleted processor. Without
    // one, the manager leaves the Undo update unhandled.
    note->SetCommandProcessor(nullptr);
    qzUpdateUIEvent update(qzID_UNDO);
    EXPECT_FALSE(manager.ProcessEvent(update));
}

TEST_P(Documents, TemplatesAreChosenByFilterExtensionOrList) {
    qzDocTemplate* hidden = AddTemplate("Logs", "log", "tail", 0);
    qzDocTemplate* twin = AddTemplate("Memos", "memo", "editor");
    EXPECT_TRUE(New()) << "templates with the same two names are no choice";

    user.files = {folder.Write("a.txt", "")};
    // Index 1 is the second filter in the list, and it decides here although the extension txt
    // belongs to the first template.
    user.filterIndex = 1;
    EXPECT_EQ(manager.CreateDocument("")->GetDocumentTemplate(), twin);
    EXPECT_EQ(user.filters, Strings({"Notes (*) ", "Memos (*) "}));
    EXPECT_EQ(manager.GetLastDirectory(), folder.Path().c_str());
    // A hidden template still takes files by its extension, in any case of letters.
    EXPECT_EQ(manager.FindTemplateForPath("B.LOG"), hidden);
    EXPECT_FALSE(manager.CreateDocument("b.text", qzDOC_SILENT));

    qzDocTemplate* mixed[] = {hidden, twin};
    qzString chosen;
    user.files = {folder.Write("c.txt", "")};
    user.filterIndex = 0;
    // The hidden template stands first in the array but is not listed, so filter 0 has to lead to
    // the second entry.
    EXPECT_EQ(manager.SelectDocumentPath(mixed, 2, chosen, 0), twin) << "the only filter listed";
    EXPECT_EQ(user.filters, Strings{"Memos (*) "});

    qzDocTemplate* agenda = AddTemplate("Agendas", "day", "calendar");
    qzDocTemplate* templates[] = {twin, hidden, agenda};
    for (const bool sort : {false, true}) {
        const DialogAnswer first(qzID_OK);
        // OK accepts the entry selected at first: Memos in the order given, Agendas once sorted.
        EXPECT_EQ(manager.SelectDocumentType(templates, 3, sort), sort ? agenda : twin);
    }
    // With the calendar view added there are two kinds of view to choose from, so CreateView asks,
    // and a cancel gives null.
    const DialogAnswer cancel(qzID_CANCEL);
    EXPECT_FALSE(manager.CreateView(Current()));
}

TEST_P(Documents, FilesThatTheFilterListsOpenWithoutADialog) {
    auto* pages =
        new qzDocTemplate(&manager, "Pages", "*.htm; *.html;*.shtml", "", "htm", "note", "editor",
                          qzClassOf<Note>(), qzClassOf<NoteView>(), qzTEMPLATE_VISIBLE);
    const struct {
        const char* path;
        qzDocTemplate* expected;
    } cases[] = {
        {"a.htm", pages},        {"INDEX.HTML", pages}, {"c:\\site\\Top.SHTML", pages},
        {"a.html.bak", nullptr}, {"html", nullptr},     {"b.text", nullptr},
    };
    // The whole ending has to fit: a.html.bak ends in another extension, and "html" has no dot
    // before it.
    for (const auto& c : cases)
        EXPECT_EQ(manager.FindTemplateForPath(c.path), c.expected) << c.path;
    // A later template of the file's own extension still takes it.
    auto* plain = new qzDocTemplate(&manager, "Plain pages", "*.html", "", "html", "note", "editor",
                                    qzClassOf<Note>(), qzClassOf<NoteView>(), qzTEMPLATE_VISIBLE);
    // The pattern *.html of the earlier template fits as well, but a template's own extension goes
    // first.
    EXPECT_EQ(manager.FindTemplateForPath("INDEX.HTML"), plain);
    // Deleting a template takes it out of the manager's list, so index.html falls to `pages` again
    // below.
    delete plain;

    // Two templates for one kind of ending: the longer extension that the name has wins, in
    // whichever order they came; a folder in a pattern does not keep it from taking names.
    auto make = [this](const char* filter, const char* extension) {
        return new qzDocTemplate(&manager, extension, filter, "", extension, "note", "editor",
                                 qzClassOf<Note>(), qzClassOf<NoteView>(), qzTEMPLATE_VISIBLE);
    };
    qzDocTemplate* gzip = make("*.gz", "gz");
    qzDocTemplate* archive = make("*.tgz;*.tar.gz", "tar.gz");
    qzDocTemplate* report = make("c:\\reports\\*.rpt;q?/*.sum", "report");
    // Hides the fixture's `menu` in the rest of the test. The last letter is outside ASCII, so the
    // match with its capital needs more than folding A to Z.
    qzDocTemplate* menu = make("*.caf\xE9", "caf\xE9");
    const struct {
        const char* path;
        qzDocTemplate* expected;
    } endings[] = {
        {"LOGS.TAR.GZ", archive},  {"x.tgz", archive},    {"a.gz", gzip},
        {"d:\\x\\Q1.RPT", report}, {"year.SUM", report},  {"MENU.CAF\xC9", menu},
        {"tar.gz", gzip},          {"a.report.gz", gzip}, {"reports", nullptr},
    };
    // LOGS.TAR.GZ fits both *.gz and *.tar.gz, and the longer one wins although gzip was added
    // first. The bare name tar.gz has no dot before "tar", so it counts as gz.
    for (const auto& c : endings)
        EXPECT_EQ(manager.FindTemplateForPath(c.path), c.expected) << c.path;
    for (qzDocTemplate* entry : {gzip, archive, report, menu})
        delete entry;

    // As a recent file is opened.
    const std::string page = folder.Write("index.html", "<p>hi</p>");
    qzDocument* document = manager.CreateDocument(page.c_str(), qzDOC_SILENT);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetDocumentTemplate(), pages);
}

TEST_P(Documents, ArePreviewedAndPrinted) {
    const TestPrinter printer;
    const ScriptedPrintDialog ok;
    New("Shopping list");
    Choose(qzID_PRINT);
    // The text comes from NoteView::OnDraw, so this covers the way from the menu through the view
    // to the printer.
    EXPECT_EQ(printer.ReadPages(), Strings{"Shopping list"});

    Choose(qzID_PREVIEW);
    auto* preview = qzDynamicCast<qzPreviewFrame>(qzWindow::FindWindowByLabel("Print Preview"));
    ASSERT_TRUE(preview);
    // The preview needs a second printout for its Print command, apart from the one it shows.
    EXPECT_TRUE(preview->GetPrintPreview()->GetPrintoutForPrinting());
    preview->Close();
}

TEST_P(Documents, PrintWithThePrinterSetUpBefore) {
    const TestPrinter printer;
    std::vector<short> orientations;
    const ScriptedPrintDialog turn([&](PRINTDLGA& dialog) {
        auto* mode = static_cast<DEVMODEA*>(::GlobalLock(dialog.hDevMode));
        ASSERT_TRUE(mode);
        // Both dialogs come through here, but only the setup dialog turns the page. The print
        // dialog just records what it was given, so a second landscape shows that the manager
        // passed the settings on.
        if (dialog.Flags & PD_PRINTSETUP) {
            mode->dmOrientation = DMORIENT_LANDSCAPE;
            // dmFields tells which members of the structure count; without this bit the
            // orientation could be ignored.
            mode->dmFields |= DM_ORIENTATION;
        }
        orientations.push_back(mode->dmOrientation);
        ::GlobalUnlock(dialog.hDevMode);
    });
    New("Shopping list");
    Choose(qzID_PRINT_SETUP);
    Choose(qzID_PRINT);
    EXPECT_EQ(orientations, std::vector<short>({DMORIENT_LANDSCAPE, DMORIENT_LANDSCAPE}));
    EXPECT_EQ(printer.ReadPages(), Strings{"Shopping list"});
}

TEST(Transfer, SucceedsExactlyWhenEveryByteArrives) {
    const LogCapture log;
    const TempFolder folder;
    const qzString copy = folder.Path("copy").c_str();
    // Nothing at all, part of a block, one and two full blocks of 4096, and two with a rest: 9000
    // = 2 * 4096 + 808. The last size stays in the copy for the checks below.
    for (const size_t size : {0, 10, 4096, 8192, 9000}) {
        const std::string bytes = RandomBytes(size);
        qzFileInputStream source(qzString(folder.Write("source", bytes).c_str()));
        EXPECT_TRUE(qzTransferStreamToFile(source, copy));
        LimitedSink sink;
        EXPECT_TRUE(qzTransferFileToStream(copy, sink));
        EXPECT_TRUE(sink.bytes == bytes);
    }

    // One byte short of the 9000 in the copy, so the transfer fails at its very end.
    LimitedSink small(8999);
    EXPECT_FALSE(qzTransferFileToStream(copy, small));
    EXPECT_FALSE(qzTransferFileToStream(folder.Path("missing").c_str(), small));
    // Gives its three bytes and then an error in place of the end, which may not pass for a
    // complete copy.
    ForwardSource broken("abc", qzSTREAM_READ_FAILED);
    EXPECT_FALSE(qzTransferStreamToFile(broken, copy));
    ForwardSource buffered("abc");
    // Room for 2 of the 3 bytes. So few can wait in a buffer until the file is closed, so the
    // failure may show no sooner than that.
    const FullDisk full(2);
    EXPECT_FALSE(qzTransferStreamToFile(buffered, copy));
}

} // namespace
} // namespace qz::test
