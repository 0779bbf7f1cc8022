/*
 * Puts the plain edit control and both rich edit kinds through the same edits, keys, clipboard
 * transfers and file operations, and expects the same text and events from each unless a case says
 * otherwise. The fixture makes controls with one id on its panel, and a log on the frame gathers
 * their events; taking the log empties it, so a case clears or takes it before the action it
 * judges. The file cases write bytes to a temporary folder, load, edit and save them through a
 * control, then compare the bytes on disk. The last case runs a separate program on a second
 * thread and reads the clipboard once that program has ended.
 */
#include "command_log.h"
#include "core/handles.h"
#include "support/clipboard_text.h"
#include "support/child_program.h"
#include "support/files.h"
#include "support/import_hook.h"
#include "support/log_capture.h"
#include "support/scoped_process_state.h"

#include <qz/controls/text_ctrl.h>
#include <qz/windowing/menu.h>

#include <richedit.h>

#include <cstring>

using namespace qz::test;

namespace {

constexpr int kId = 7;
// The index of each style is the number that GetRichVersion returns for it; the case on lines and
// positions relies on this order.
constexpr long kKinds[] = {0, qzTEXT_RICH, qzTEXT_RICH2};

// One edit and the whole text it must leave, with "\n" as the line end whatever the control
// stores. The edit is a plain function pointer, so its lambda can capture nothing and has to work
// on the control it is given.
struct EditCase {
    const char* name;
    void (*edit)(qzTextCtrl&);
    const char* expected;
};

/// Each starts from "one\ntwo\nthree".
const EditCase kEdits[] = {
    {"nothing", [](qzTextCtrl&) {}, "one\ntwo\nthree"},
    {"set", [](qzTextCtrl& t) { t.SetValue("a\n\nb\n"); }, "a\n\nb\n"},
    {"clear", [](qzTextCtrl& t) { t.Clear(); }, ""},
    {"append", [](qzTextCtrl& t) { t << "\n"
                                     << 1.5f << '\n'
                                     << -7; }, "one\ntwo\nthree\n1.50\n-7"},
    {"append after a final line end",
     [](qzTextCtrl& t) {
         // A text that ends in a line end has an empty last line, and the "x" must land on that
         // line, not before the line end.
         t.SetValue("\n");
         t << "x";
     },
     "\nx"},
    {"write",
     [](qzTextCtrl& t) {
         t.SetInsertionPoint(t.XYToPosition(1, 1));
         t.WriteText("-\n-");
     },
     "one\nt-\n-wo\nthree"},
    {"replace", [](qzTextCtrl& t) { t.Replace(1, 2, "\n"); }, "o\ne\ntwo\nthree"},
    {"remove", [](qzTextCtrl& t) { t.Remove(2, t.XYToPosition(1, 2)); }, "onhree"},
    {"undo",
     [](qzTextCtrl& t) {
         t.Remove(0, 2);
         t.Undo();
     },
     "one\ntwo\nthree"},
    {"redo",
     [](qzTextCtrl& t) {
         t.Remove(0, 2);
         t.Undo();
         t.Redo();
     },
     "e\ntwo\nthree"},
    {"cut and paste",
     [](qzTextCtrl& t) {
         // Cutting "on" leaves "e" on the first line, so position 1 is behind the "e" and the
         // paste gives "eon".
         t.SetSelection(0, 2);
         t.Cut();
         t.SetInsertionPoint(1);
         t.Paste();
     },
     "eon\ntwo\nthree"},
};

// Takes the place of MultiByteToWideChar, so its signature must match that function's; 0 is the
// answer by which that function reports failure.
int WINAPI RefuseConversion(UINT, DWORD, LPCCH, int, LPWSTR, int) {
    return 0;
}

class TextCtrl : public PanelTest {
protected:
    // The caller owns the control, so it goes at the end of the caller's scope, ahead of the
    // fixture's panel.
    std::unique_ptr<qzTextCtrl> Make(long style, const char* value = "") {
        return std::make_unique<qzTextCtrl>(panel, kId, value, qzPoint(), qzSize(300, 150), style);
    }

    // Reads the format of the one character at pos. EM_GETCHARFORMAT is asked about the selection,
    // so this moves the selection, and a case that checks the selection has to do so before
    // calling it. cbSize tells the control that the longer structure, with the background colour,
    // is meant.
    static CHARFORMAT2A FormatAt(qzTextCtrl& text, long pos) {
        CHARFORMAT2A format = {};
        format.cbSize = sizeof format;
        text.SetSelection(pos, pos + 1);
        Send(&text, EM_GETCHARFORMAT, SCF_SELECTION, &format);
        return format;
    }

    CommandLog log{
        frame, {qzEVT_COMMAND_TEXT_UPDATED, qzEVT_COMMAND_TEXT_ENTER, qzEVT_COMMAND_TEXT_MAXLEN}};
};

} // namespace

TEST_F(TextCtrl, EditsAgreeOnEveryKindOfControl) {
    for (const long kind : kKinds)
        for (const EditCase& edit : kEdits) {
            SCOPED_TRACE(std::string(edit.name) + ", style " + std::to_string(kind));
            const auto text = Make(kind | qzTEXT_MULTILINE, "one\ntwo\nthree");
            edit.edit(*text);
            EXPECT_STREQ(text->GetValue().c_str(), edit.expected);
            // The first line must come without its line end, and as an empty string when the whole
            // text is empty.
            EXPECT_STREQ(text->GetLineText(0).c_str(),
                         qzString(edit.expected).BeforeFirst('\n').c_str());
        }
}

TEST_F(TextCtrl, LinesAndPositionsAgreeOnEveryKindOfControl) {
    for (int version = 0; version < 3; ++version) {
        SCOPED_TRACE(version);
        const auto text = Make(kKinds[version] | qzTEXT_MULTILINE, "one\ntwo\nthree");
        EXPECT_EQ(text->GetRichVersion(), version);
        EXPECT_EQ(text->GetNumberOfLines(), 3);
        EXPECT_EQ(text->GetLineLength(2), 5);
        // The eleven letters and two line ends make this 13 in version 2, where a line end takes
        // one position, and 15 in the others, where it takes two.
        EXPECT_EQ(text->GetLastPosition(), text->XYToPosition(5, 2));
        // An end of -1 means the end of the text, while equal ends below mean an empty range and
        // not the whole text.
        EXPECT_EQ(text->GetRange(text->XYToPosition(1, 1), -1), "wo\nthree");
        EXPECT_EQ(text->GetRange(3, 3), "");

        long column = 0;
        long line = 0;
        EXPECT_TRUE(text->PositionToXY(text->XYToPosition(2, 1), &column, &line));
        EXPECT_EQ(std::pair(column, line), std::pair(2L, 1L));
        EXPECT_TRUE(text->PositionToXY(text->GetLastPosition(), &column, &line));
        EXPECT_EQ(std::pair(column, line), std::pair(5L, 2L));
        // The position behind the last character is still valid, as checked just above; one more
        // is not, nor is a negative one.
        for (const long outside : {-1L, text->GetLastPosition() + 1})
            EXPECT_FALSE(text->PositionToXY(outside, &column, &line)) << outside;
        // The end of a line is a column of it; past that would be on the next line.
        EXPECT_EQ(text->XYToPosition(3, 0), text->XYToPosition(0, 1) - (version == 2 ? 1 : 2));
        for (const long outside : {-1L, 4L})
            EXPECT_EQ(text->XYToPosition(outside, 1), -1) << outside;
        // Windows itself takes line -1 for the line of the caret, so -1 has to be refused before
        // it gets there; 3 is one past the last line.
        for (const long missing : {-1, 3}) {
            EXPECT_EQ(text->XYToPosition(4, missing), -1);
            EXPECT_EQ(text->GetLineLength(missing), -1);
            EXPECT_EQ(text->GetLineText(missing), "");
        }
    }
}

TEST_F(TextCtrl, LongTextReadsBackWhole) {
    qzString block;
    // A line has 22 characters, so the loop stops at 2273 lines or 50006 characters. Four blocks
    // come to 200024, far more than a 16-bit length can hold.
    while (block.length() < 50000)
        block += "a line of some length\n";
    for (const long kind : kKinds) {
        SCOPED_TRACE(kind);
        const auto text = Make(kind | qzTEXT_MULTILINE | qzHSCROLL);
        for (int i = 0; i < 3; ++i)
            text->AppendText(block);
        // An empty range at 0 inserts the fourth block in front, so both ends of a long text are
        // written to.
        text->Replace(0, 0, block);
        EXPECT_TRUE(text->GetValue() == block + block + block + block);
        text->SetInsertionPoint(text->XYToPosition(0, 7000));
        EXPECT_EQ(text->GetInsertionPoint(), 7000 * (kind == qzTEXT_RICH2 ? 22 : 23));
    }
}

TEST_F(TextCtrl, ReportsTypingAndEnterEvenAfterAWriteThatChangedNothing) {
    for (const long kind : kKinds) {
        SCOPED_TRACE(kind);
        const auto text = Make(kind | qzTEXT_PROCESS_ENTER);
        // Writing nothing causes no change, so nothing that the write set up in expectation of one
        // may remain and swallow the report of the key typed next.
        text->WriteText("");
        log.Clear();
        text->SetFocus();
        TypeText("a");
        EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_TEXT_UPDATED, kId, 0, "a"));
        PressKey(VK_RETURN);
        EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_TEXT_ENTER, kId, 0, "a"));
    }
}

TEST_F(TextCtrl, SetValueReportsARealChangeOnceAndSurvivesItsHandler) {
    for (const long style : {0L, qzTEXT_MULTILINE}) {
        // The handler below destroys the control, so the smart pointer must give it up; otherwise
        // it would be deleted twice.
        qzTextCtrl* text = Make(style).release();
        text->SetValue("new");
        // The same text again is no change, so the log holds one event for the two calls.
        text->SetValue("new");
        EXPECT_EQ(log.Take(), One(qzEVT_COMMAND_TEXT_UPDATED, kId, 0, "new"));
        EXPECT_FALSE(text->IsModified());

        // The control is destroyed while SetValue is still running, so SetValue may not touch its
        // members once the handler has returned.
        const OnEvent<> destroyer(text, qzEVT_COMMAND_TEXT_UPDATED,
                                  [&](auto&) { text->Destroy(); });
        text->SetValue("last");
        EXPECT_TRUE(panel->GetChildren().IsEmpty());
    }
}

TEST_F(TextCtrl, TheApplicationsLimitHoldsWhateverItsSize) {
    // The larger limit lies above 32767, the most that a signed 16-bit number holds.
    for (const unsigned limit : {3, 40000}) {
        const auto text = Make(0);
        text->SetMaxLength(limit);
        // This fills the control exactly to its limit, which must be allowed; the one character
        // typed afterwards must be refused and reported. The log is cleared between the two
        // because filling the control is a change as well.
        text->AppendText(qzString('x', limit));
        text->SetFocus();
        log.Clear();
        TypeText("y");
        EXPECT_EQ(log.Types().front(), qzEVT_COMMAND_TEXT_MAXLEN);
        EXPECT_EQ(text->GetValue().length(), limit);
    }
}

// Windows tells of the limit before it cuts what is being pasted, without saying how much that is.
TEST_F(TextCtrl, ALongPasteComesInWhole) {
    const qzString block('x', 40000);
    const auto source = Make(qzTEXT_MULTILINE | qzHSCROLL);
    source->SetValue(block);
    source->SelectAll();
    source->Copy();
    for (const long style : {0L, qzTEXT_MULTILINE | qzHSCROLL}) {
        SCOPED_TRACE(style);
        const auto text = Make(style);
        text->Paste();
        EXPECT_EQ(text->GetValue().length(), block.length());
        // The paste is tried twice, by the method and by the shortcut, and emptying the control in
        // between keeps the first result from passing for the second.
        text->Clear();
        text->SetFocus();
        PressKey('V', {VK_CONTROL});
        EXPECT_EQ(text->GetValue().length(), block.length());
    }
}

// Viewers and managers of the clipboard keep it open for a moment after every change.
TEST_F(TextCtrl, CopyingAndPastingWaitForAClipboardThatIsHeldOpen) {
    struct Transfer {
        const char* name;
        void (*act)(qzTextCtrl&);
        // True if the act brings the word from the clipboard into the control, false if it takes
        // the word from the control to the clipboard.
        bool pastes;
        bool richToo; // the rich edit libraries here know no Insert and Delete shortcuts
    };
    static const Transfer kTransfers[] = {
        {"Copy", [](qzTextCtrl& t) { t.Copy(); }, false, true},
        {"Cut", [](qzTextCtrl& t) { t.Cut(); }, false, true},
        {"Paste", [](qzTextCtrl& t) { t.Paste(); }, true, true},
        {"Ctrl+C", [](qzTextCtrl&) { PressKey('C', {VK_CONTROL}); }, false, true},
        {"Ctrl+Insert", [](qzTextCtrl&) { PressKey(VK_INSERT, {VK_CONTROL}); }, false, false},
        {"Shift+Delete", [](qzTextCtrl&) { PressKey(VK_DELETE, {VK_SHIFT}); }, false, false},
        {"Ctrl+V", [](qzTextCtrl&) { PressKey('V', {VK_CONTROL}); }, true, true},
        {"Shift+Insert", [](qzTextCtrl&) { PressKey(VK_INSERT, {VK_SHIFT}); }, true, false},
    };
    for (const long kind : kKinds)
        for (const Transfer& transfer : kTransfers) {
            if (kind != 0 && !transfer.richToo)
                continue;
            SCOPED_TRACE(std::string(transfer.name) + ", style " + std::to_string(kind));
            // Each transfer has a word of its own, so what an earlier transfer left behind cannot
            // pass for the result of this one.
            const std::string word = std::string("word-") + transfer.name;
            // For a paste the source puts the word on the clipboard. For a copy or cut it puts
            // "before" there, which the act then has to replace.
            const auto source = Make(kind, transfer.pastes ? word.c_str() : "before");
            source->SelectAll();
            source->Copy();
            const auto text = Make(kind, transfer.pastes ? "" : word.c_str());
            text->SetFocus();
            text->SelectAll();
            Settle();
            {
                // The block ends the holder before the result is read. The assertion matters too:
                // with the clipboard free, the act would succeed without having to wait.
                const ClipboardHolder holder;
                ASSERT_TRUE(holder.IsHolding());
                transfer.act(*text);
            }
            EXPECT_EQ(transfer.pastes ? std::string(text->GetValue().c_str()) : ClipboardText(),
                      word);
        }
}

TEST_F(TextCtrl, AFailedSaveKeepsTheModifiedStateAndTheFileName) {
    const TempFolder folder;
    const LogCapture errors;
    const auto text = Make(qzTEXT_MULTILINE);
    // The control has no file name yet, so the save fails, but without an error message.
    EXPECT_FALSE(text->SaveFile());
    EXPECT_TRUE(errors.IsEmpty());
    ASSERT_TRUE(text->LoadFile(folder.Write("a.txt", "one\r\n").c_str()));
    // A load that fails must leave the name a.txt in place, since the saves without a name below
    // rely on it.
    EXPECT_FALSE(text->LoadFile(folder.Path("missing.txt").c_str()));
    EXPECT_TRUE(errors.Contains("File couldn't be loaded."));

    text->Replace(0, 0, "zero\n");
    {
        const FullDisk disk(0);
        // The name b.txt may be taken over only if the save succeeds; after this failure SaveFile
        // without a name must still mean a.txt.
        EXPECT_FALSE(text->SaveFile(folder.Path("b.txt").c_str()));
    }
    EXPECT_TRUE(errors.Contains("The text couldn't be saved."));
    EXPECT_TRUE(text->IsModified());
    {
        const FullDisk disk(3);
        EXPECT_FALSE(text->SaveFile());
    }
    const std::string a = folder.Path("a.txt");
    ::SetFileAttributesA(a.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(text->SaveFile());
    ::SetFileAttributesA(a.c_str(), FILE_ATTRIBUTE_HIDDEN);
    // The three failed saves to a.txt left its bytes as they were. Setting the hidden attribute
    // replaced the whole set and so took away the read-only one, which lets the save below
    // succeed.
    EXPECT_EQ(folder.Read("a.txt"), "one\r\n");
    EXPECT_TRUE(text->IsModified());
    WIN32_FIND_DATAA found = {};
    const HANDLE search = ::FindFirstFileA(folder.Path("*.*").c_str(), &found);
    std::vector<std::string> names;
    // Names that begin with a dot are passed over, as the listing includes "." and "..". What
    // remains must be a.txt alone: no b.txt and no temporary file from a failed save.
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = ::FindNextFileA(search, &found))
        if (found.cFileName[0] != '.')
            names.push_back(found.cFileName);
    ::FindClose(search);
    EXPECT_EQ(names, std::vector<std::string>{"a.txt"});

    EXPECT_TRUE(text->SaveFile());
    EXPECT_FALSE(text->IsModified());
    EXPECT_EQ(folder.Read("a.txt"), "zero\r\none\r\n");
    // The file is hidden when it is saved, and the save has to keep that attribute, whether it
    // writes in place or puts a new file there.
    EXPECT_EQ(::GetFileAttributesA(a.c_str()) & FILE_ATTRIBUTE_HIDDEN,
              DWORD(FILE_ATTRIBUTE_HIDDEN));
}

// Only a last Ctrl+Z marks the end of a file; before it, it is one of the file's characters.
TEST_F(TextCtrl, AFileIsLoadedWholeWhateverBytesItHolds) {
    const TempFolder folder;
    // A C runtime stream in text mode would stop at the first 0x1A and deliver just "one". The
    // last one is dropped, the one inside the text stays.
    const std::string path = folder.Write("a.txt", "one\x1Atwo\r\nthree\r\n\x1A");
    for (const long kind : kKinds) {
        SCOPED_TRACE(kind);
        const auto text = Make(kind | qzTEXT_MULTILINE);
        ASSERT_TRUE(text->LoadFile(path.c_str()));
        EXPECT_STREQ(text->GetValue().c_str(), "one\x1Atwo\nthree\n");
    }
}

// A file is saved with the line ends it was loaded with; a text that came from no file gets those
// of Windows. The second save of each goes through the file held open, which is written in place.
TEST_F(TextCtrl, SavingKeepsTheLineEndsOfTheFileLoaded) {
    const TempFolder folder;
    const struct {
        const char* loaded;
        const char* saved;
    } kFiles[] = {
        {"one\ntwo\n", "one\ntwo\nthree\n"},
        {"one\r\ntwo\r\n", "one\r\ntwo\r\nthree\r\n"},
        {nullptr, "three\r\n"},
    };
    for (const long kind : kKinds)
        for (const auto& file : kFiles) {
            SCOPED_TRACE(std::to_string(kind) + (file.loaded ? file.loaded : " none"));
            const auto text = Make(kind | qzTEXT_MULTILINE);
            // Where nothing is loaded an empty a.txt is written all the same, so the save meets an
            // existing file that has no line ends to copy.
            const std::string path = folder.Write("a.txt", file.loaded ? file.loaded : "");
            if (file.loaded) {
                ASSERT_TRUE(text->LoadFile(path.c_str()));
            }
            text->AppendText("three\n");
            ASSERT_TRUE(text->SaveFile(path.c_str()));
            EXPECT_EQ(folder.Read("a.txt"), file.saved);
            // The handle shares reading and writing but not deletion, so while it is open no other
            // file can be put in this one's place.
            const qz::UniqueHandle held(::CreateFileA(path.c_str(), GENERIC_READ,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                      OPEN_EXISTING, 0, nullptr));
            // The text is unchanged since the first save, so the bytes must be too: no line end
            // doubled and no rest of an older version behind them.
            ASSERT_TRUE(text->SaveFile(path.c_str()));
            EXPECT_EQ(folder.Read("a.txt"), file.saved);
        }
}

// A file that names its character set by a byte-order mark shows its text, never the mark, and
// is saved in that set behind that mark again, also through a file held open; one with
// characters that the code page lacks is refused, as a save would spoil it.
TEST_F(TextCtrl, AFileWithAByteOrderMarkIsShownAndSavedInItsSetOrRefused) {
    // The mark is a literal of its own because "\xBF" directly followed by "caf" would be read as
    // one long hexadecimal escape.
    const std::string utf8Mark = "\xEF\xBB\xBF";
    const struct {
        const char* name;
        const char* set;
        // The bytes to load, the bytes expected once a line has been added, and a file whose one
        // character the code page lacks.
        std::string loaded, saved, refused;
    } kFiles[] = {
        {"UTF-8", "UTF-8", utf8Mark + "caf\xC3\xA9\r\n",
         utf8Mark + "caf\xC3\xA9\r\n\xC3\xA9t\xC3\xA9\r\n", utf8Mark + "\xE4\xB8\xAD\r\n"},
        {"UTF-16 LE", "UTF-16", InUtf16(u"caf\u00E9\r\n", false),
         InUtf16(u"caf\u00E9\r\n\u00E9t\u00E9\r\n", false), InUtf16(u"\u4E2D\r\n", false)},
        {"UTF-16 BE", "UTF-16", InUtf16(u"caf\u00E9\r\n", true),
         InUtf16(u"caf\u00E9\r\n\u00E9t\u00E9\r\n", true), InUtf16(u"\u4E2D\r\n", true)},
    };
    const TempFolder folder;
    for (const auto& file : kFiles) {
        SCOPED_TRACE(file.name);
        for (const long style : {qzTEXT_MULTILINE, qzTEXT_MULTILINE | qzTEXT_RICH2}) {
            const std::string path = folder.Write("a.txt", file.loaded);
            const auto text = Make(style);
            ASSERT_TRUE(text->LoadFile(path.c_str()));
            // The control holds text in the code page, where the accented letter is the single
            // byte E9, as in code page 1252. The mark is not part of the value.
            EXPECT_STREQ(text->GetValue().c_str(), "caf\xE9\n");
            text->AppendText("\xE9t\xE9\n");
            ASSERT_TRUE(text->SaveFile());
            EXPECT_EQ(folder.Read("a.txt"), file.saved);
            const qz::UniqueHandle held(::CreateFileA(path.c_str(), GENERIC_READ,
                                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                      OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(text->SaveFile());
            EXPECT_EQ(folder.Read("a.txt"), file.saved);
        }

        const LogCapture errors;
        const std::string path = folder.Write("b.txt", file.refused);
        const auto text = Make(qzTEXT_MULTILINE, "before");
        EXPECT_FALSE(text->LoadFile(path.c_str()));
        EXPECT_TRUE(errors.Contains(std::string("' is in ") + file.set +
                                    " with characters that the system's code page lacks; it "
                                    "couldn't be loaded."))
            << errors.Text();
        // A refused load must change neither the text in the control nor the bytes of the file.
        EXPECT_STREQ(text->GetValue().c_str(), "before");
        EXPECT_EQ(folder.Read("b.txt"), file.refused);
    }

    // A mark that another program put before text in the code page says what the text is not.
    const struct {
        const char* set;
        // In the first, E9 opens a three-byte UTF-8 sequence but a carriage return follows. In the
        // second, five bytes follow the mark, an odd number that cannot be whole 16-bit units.
        std::string bytes;
    } kMislabelled[] = {
        {"UTF-8", utf8Mark + "caf\xE9\r\n"},
        {"UTF-16", "\xFF\xFE"
                   "caf\xE9\n"},
    };
    for (const auto& file : kMislabelled) {
        SCOPED_TRACE(file.set);
        const LogCapture errors;
        const std::string path = folder.Write("c.txt", file.bytes);
        const auto text = Make(qzTEXT_MULTILINE, "before");
        EXPECT_FALSE(text->LoadFile(path.c_str()));
        EXPECT_TRUE(errors.Contains(std::string("begins with the mark of ") + file.set +
                                    " but is not in " + file.set))
            << errors.Text();
        EXPECT_STREQ(text->GetValue().c_str(), "before");
        EXPECT_EQ(folder.Read("c.txt"), file.bytes);
    }
}

// Viewers of growing files hold them open and let others write them.
TEST_F(TextCtrl, AFileThatAnotherHandleHoldsOpenIsSavedIfItMayBeWritten) {
    const TempFolder folder;
    const std::string path = folder.Write("a.txt", "old\r\n");
    const auto text = Make(qzTEXT_MULTILINE, "new");
    // The first mode forbids others to delete or rename the file while it is open, the second
    // allows it; the save has to succeed under both.
    for (const DWORD share : {FILE_SHARE_READ | FILE_SHARE_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE}) {
        SCOPED_TRACE(share);
        const qz::UniqueHandle held(
            ::CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
        const LogCapture errors;
        EXPECT_TRUE(text->SaveFile(path.c_str()));
        EXPECT_TRUE(errors.IsEmpty());
        EXPECT_EQ(folder.Read("a.txt"), text->GetValue().c_str());
        // The first pass saves "new" and the second "newer". After that the text is "newerer",
        // which the refused save below must not bring to the file.
        text->AppendText("er");
    }
    // This handle shares reading only, so nobody else can open the file for writing while it is
    // held.
    const qz::UniqueHandle reading(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                 nullptr, OPEN_EXISTING, 0, nullptr));
    const LogCapture errors;
    EXPECT_FALSE(text->SaveFile(path.c_str()));
    EXPECT_TRUE(errors.Contains("The text couldn't be saved."));
    EXPECT_EQ(folder.Read("a.txt"), "newer");
    EXPECT_TRUE(text->IsModified());
}

// A file with several names is one file: saving it under one of them changes it under all.
TEST_F(TextCtrl, SavingAFileWithAnotherNameKeepsTheNamesTogether) {
    const TempFolder folder;
    const std::string path = folder.Write("a.txt", "old\r\n");
    // A hard link gives the same file a second name. If a save put a new file under a.txt, b.txt
    // would still read "old".
    ASSERT_TRUE(::CreateHardLinkA(folder.Path("b.txt").c_str(), path.c_str(), nullptr));
    const auto text = Make(qzTEXT_MULTILINE, "new");
    EXPECT_TRUE(text->SaveFile(path.c_str()));
    EXPECT_EQ(folder.Read("a.txt"), "new");
    EXPECT_EQ(folder.Read("b.txt"), "new");
    text->AppendText("er");
    EXPECT_TRUE(text->SaveFile(folder.Path("b.txt").c_str()));
    EXPECT_EQ(folder.Read("a.txt"), "newer");
}

// File dialogs move the current directory.
TEST_F(TextCtrl, AFileLoadedByARelativeNameIsSavedWhereItCameFrom) {
    const TempFolder first, second;
    first.Write("notes.txt", "old\r\n");
    const auto text = Make(qzTEXT_MULTILINE);
    {
        // The relative name means the first folder only inside this block. The later save runs in
        // the second folder, so the full path has to be worked out at the load.
        const ScopedWorkingDirectory there(first.Path());
        ASSERT_TRUE(text->LoadFile("notes.txt"));
    }
    text->SetValue("new\n");
    const ScopedWorkingDirectory elsewhere(second.Path());
    EXPECT_TRUE(text->SaveFile());
    EXPECT_EQ(first.Read("notes.txt"), "new\r\n");
    EXPECT_EQ(::GetFileAttributesA(second.Path("notes.txt").c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(TextCtrl, EditingKeysBeatAcceleratorsAndTabMovesOn) {
    auto* menu = new qzMenu;
    // The menu item claims Ctrl+X as its accelerator, so the key reaches the text only if the
    // focused control is asked first.
    menu->Append(1, "Cross\tCtrl+X");
    auto* bar = new qzMenuBar;
    bar->Append(menu, "Edit");
    frame->SetMenuBar(bar);
    const EventRecorder commands(frame, {qzEVT_COMMAND_MENU_SELECTED});

    const auto text = Make(0, "abc");
    auto* next = new qzTextCtrl(panel, qzID_ANY);
    text->SetFocus();
    text->SelectAll();
    PressKey('X', {VK_CONTROL});
    EXPECT_EQ(text->GetValue(), "");
    EXPECT_EQ(commands.Count(), 0u);
    PressKey(VK_TAB);
    EXPECT_EQ(qzWindow::FindFocus(), next);
}

TEST_F(TextCtrl, AnEmulatedKeyIsTypedBeforeTheAnswer) {
    qzKeyEvent key(qzEVT_KEY_DOWN);
    key.SetRawKeyCode('A');
    for (const long style : {0L, qzTEXT_READ_ONLY}) {
        SCOPED_TRACE(style);
        const auto text = Make(style, "b");
        text->SetInsertionPointEnd();
        log.Clear();
        const bool typed = !(style & qzTEXT_READ_ONLY);
        // Nothing pumps messages between this call and the checks below, so the character and its
        // event must be there when it returns.
        EXPECT_EQ(text->EmulateKeyPress(key), typed);
        EXPECT_EQ(text->GetValue(), typed ? "ba" : "b");
        EXPECT_EQ(log.Take(), typed ? One(qzEVT_COMMAND_TEXT_UPDATED, kId, 0, "ba") : Commands());
    }
}

TEST_F(TextCtrl, StylesApplyToARangeAndToNewText) {
    const qzColour red(200, 0, 0);
    const qzTextAttr shaded(qzColour(), red);
    EXPECT_FALSE(Make(0, "plain")->SetStyle(0, 2, red));
    // The style sets just a background colour, which the first rich kind refuses; the plain
    // control refuses any style tried here.
    EXPECT_FALSE(Make(qzTEXT_RICH, "rich")->SetStyle(0, 2, shaded));

    const auto text = Make(qzTEXT_RICH2, "0123456789");
    text->SetSelection(1, 2);
    // The ends are given in reverse and are put in order: characters 4 to 7 change, character 8
    // does not.
    EXPECT_TRUE(text->SetStyle(8, 4, {red, qzColour(), qzFont(12, qzSWISS, qzITALIC, qzBOLD)}));
    // The user's selection must survive SetStyle. It is checked first because FormatAt moves it.
    EXPECT_EQ(text->GetStringSelection(), "1");
    EXPECT_EQ(FormatAt(*text, 4).crTextColor, red.GetRGB());
    EXPECT_EQ(FormatAt(*text, 7).dwEffects & (CFE_BOLD | CFE_ITALIC), DWORD{CFE_BOLD | CFE_ITALIC});
    EXPECT_NE(FormatAt(*text, 8).crTextColor, red.GetRGB());

    text->SetDefaultStyle(red);
    // The second default style sets only the background and is merged with the first, so new text
    // keeps the red letters as well. The "!" is character 10, behind the ten digits.
    text->SetDefaultStyle(shaded);
    text->AppendText("!");
    EXPECT_EQ(FormatAt(*text, 10).crTextColor, red.GetRGB());
    EXPECT_EQ(FormatAt(*text, 10).crBackColor, red.GetRGB());
    text->SetDefaultStyle(qzTextAttr());
    EXPECT_TRUE(text->GetDefaultStyle().IsDefault());
}

TEST_F(TextCtrl, FontsHeavierThanBoldAreBold) {
    const auto text = Make(qzTEXT_RICH2, "weights");
    for (const LONG weight : {FW_NORMAL, FW_SEMIBOLD, FW_BOLD, FW_EXTRABOLD, FW_HEAVY}) {
        SCOPED_TRACE(weight);
        LOGFONTA native = {};
        native.lfHeight = -16;
        native.lfWeight = weight;
        std::strcpy(native.lfFaceName, "Arial");
        const qzFont font = qzCreateFontFromLogFont(&native);
        EXPECT_TRUE(text->SetStyle(0, 7, qzTextAttr(qzColour(), qzColour(), font)));
        EXPECT_EQ((FormatAt(*text, 3).dwEffects & CFE_BOLD) != 0, font.GetWeight() == qzBOLD);
        // The line lies at FW_SEMIBOLD: that weight and the heavier ones count as bold, FW_NORMAL
        // does not. The control must agree with the font on each.
        EXPECT_EQ(font.GetWeight() == qzBOLD, weight >= FW_SEMIBOLD);
    }
}

TEST_F(TextCtrl, TextIsReadInTheEncodingOfItsFont) {
    const auto text = Make(qzTEXT_RICH2 | qzTEXT_MULTILINE);
    text->SetFont(qzFont(10, qzSWISS, qzNORMAL, qzNORMAL, false, "", qzFONTENCODING_CP1251));
    text->WriteText("\xC4\xE0");
    wchar_t wide[8] = {};
    // Code page 1200 asks for the control's own UTF-16 text, which shows whether the two bytes
    // were read as Cyrillic; reading them back through the code page could hide a wrong
    // conversion.
    GETTEXTEX request = {sizeof wide, GT_DEFAULT, 1200, nullptr, nullptr};
    Send(text.get(), EM_GETTEXTEX, &request, wide);
    EXPECT_STREQ(wide, L"\u0414\u0430");

    qzString lines;
    // The loop gives 20000 characters with 10000 line ends, every second line empty, and none may
    // be lost or doubled on the way in or out.
    while (lines.length() < 20000)
        lines += "ab\n\n";
    text->SetValue(lines + "end");
    EXPECT_TRUE(text->GetValue() == lines + "end");
}

TEST_F(TextCtrl, AClickOnALinkIsReportedWithItsRange) {
    const auto text = Make(qzTEXT_AUTO_URL | qzTEXT_MULTILINE);
    text->SetValue("at http://example.org now");
    const EventRecorder links(frame, {qzEVT_COMMAND_TEXT_URL});
    MoveMouse(text.get(), qzPoint(60, 7));
    PressMouse();
    // The event is copied before the button is released, so that it is the press which the range
    // is read from.
    const qzTextUrlEvent copy = links.Last<qzTextUrlEvent>();
    ReleaseMouse();
    EXPECT_EQ(copy.GetMouseEvent().GetEventType(), qzEVT_LEFT_DOWN);
    EXPECT_EQ(text->GetRange(copy.GetURLStart(), copy.GetURLEnd()), "http://example.org");
}

TEST_F(TextCtrl, ARichControlHasAnEditMenu) {
    const auto text = Make(qzTEXT_RICH2, "words");
    // The menu runs its own message loop inside Click, so the key that picks an item has to be
    // arranged before the click.
    const When choose(IsMenuOpen, [] { QueueKey('A'); });
    Click(text.get(), qzPoint(100, 10), Button::Right);
    EXPECT_EQ(text->GetStringSelection(), "words");
}

TEST_F(TextCtrl, TextThatCannotBeConvertedIsWrittenAsItIs) {
    const auto text = Make(qzTEXT_RICH2);
    text->SetFont(qzFont(10, qzSWISS, qzNORMAL, qzNORMAL, false, "", qzFONTENCODING_CP1251));
    const ImportHook hook("qz24core.dll", "MultiByteToWideChar", RefuseConversion);
    // Without the hook the conversion would succeed and the case would pass without trying the
    // fallback.
    ASSERT_TRUE(hook.IsInstalled());
    text->WriteText("kept");
    EXPECT_EQ(text->GetValue(), "kept");
}

namespace {

// Carries the arguments into the thread and the result out of it. It lives on the test's stack, so
// the result may be read only after the thread has ended.
struct ProbeRun {
    static DWORD WINAPI Main(void* argument) {
        ProbeRun& run = *static_cast<ProbeRun*>(argument);
        run.result = RunProgram("rich_copy_probe.exe", run.arguments);
        return 0;
    }

    std::string arguments;
    ProgramResult result;
};

} // namespace

// What a rich text control copies is an object of the rich edit library's, which must neither
// outlive the library nor be lost with it. The probe sends messages to whoever owns the clipboard,
// which may be this program, so it runs beside a pumping loop.
TEST(RichTextCopy, AProgramThatCopiedEndsCleanlyAndLeavesTheText) {
    for (const char* arguments : {"rich copy", "rich2 copy", "rich2 cut"}) {
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(std::string(arguments) + " #" + std::to_string(run));
            ProbeRun probe = {arguments, {}};
            const qz::UniqueHandle thread(
                ::CreateThread(nullptr, 0, ProbeRun::Main, &probe, 0, nullptr));
            // The thread is polled with a timeout of 0 between rounds of messages. A blocking wait
            // could hang for good, as the probe may be waiting for an answer from this very
            // thread.
            ASSERT_TRUE(WaitUntil([&] { return ::WaitForSingleObject(thread, 0) == WAIT_OBJECT_0; },
                                  60000));
            EXPECT_EQ(probe.result.exitCode, 0) << probe.result.output;
            const bool cut = std::strstr(arguments, "cut");
            EXPECT_EQ(probe.result.output,
                      cut ? "some words, leaving \"\"\n" : "some words, leaving \"some words\"\n");
            // The probe has ended by now, so the text must no longer depend on the program that
            // copied it.
            EXPECT_EQ(ClipboardText(), "some words");
        }
    }
}
