/*
 * Checks the undo and redo history of qzCommandProcessor against a Sheet that its commands write
 * to. A Mark appends its number when done and takes it off the end when undone, so the marks show
 * the order of what ran, and the count of live commands shows what the processor still owns. The
 * first test compares random steps with Model, a history of plain numbers; the others play fixed
 * stories about menu labels and about commands that change the history from inside their own Do or
 * Undo. Commands keep a reference to their sheet, so it has to outlive the processor.
 */
#include <qz/core/ids.h>
#include <qz/printing/command_processor.h>
#include <qz/windowing/menu.h>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>

namespace qz::test {
namespace {

struct Sheet {
    std::vector<int> marks;
    // While this is set, Do and Undo of a Mark return false and leave the marks as they are.
    bool isLocked = false;
    // Counted up and down by Mark's constructor and destructor, so a leaked or doubly deleted
    // command shows as a wrong number.
    int commandsAlive = 0;
    // Set by the destructor of Hooked if the command is deleted before its own Do or Undo has
    // finished.
    bool deletedWhileRunning = false;
};

class Mark : public qzCommand {
public:
    Mark(Sheet& sheet, int mark, bool canUndo = true, const qzString& name = {})
        : qzCommand(canUndo, name), m_sheet(sheet), m_mark(mark) {
        ++m_sheet.commandsAlive;
    }
    ~Mark() override { --m_sheet.commandsAlive; }

    int GetMark() const { return m_mark; }

    bool Do() override {
        if (!m_sheet.isLocked)
            m_sheet.marks.push_back(m_mark);
        return !m_sheet.isLocked;
    }
    bool Undo() override {
        if (m_sheet.isLocked)
            return false;
        // An undo out of turn shows here: the mark to take back has to be the last one on the
        // sheet. The sheet may not be empty at this point.
        EXPECT_EQ(m_sheet.marks.back(), m_mark);
        m_sheet.marks.pop_back();
        return true;
    }

private:
    Sheet& m_sheet;
    int m_mark;
};

// Multiples of 11 cannot be undone, 0 among them. Such a command also bars the way to those done
// before it.
bool IsUndoable(int mark) {
    return mark % 11 != 0;
}

// The first `done` entries of history have been done and the rest can be redone. Marks can
// outnumber them, since a command dropped at the limit leaves its mark on the sheet.
struct Model {
    void Submit(int mark) {
        marks.push_back(mark);
        // Even a limit of none keeps the command just done.
        while (limit >= 0 && !history.empty() && static_cast<int>(history.size()) >= limit) {
            // The oldest goes before the undone tail is cut, and that order shows: with limit 3,
            // history {4, 5, 6} and done 1, submitting 7 first drops 4, then cuts 5 and 6, and
            // leaves {7}. Cutting first would leave {4, 7}.
            history.erase(history.begin());
            done -= done > 0;
        }
        // Cuts what could be redone and counts the new command as done, with the old value of done
        // as the length kept.
        history.resize(done++);
        history.push_back(mark);
    }
    bool CanUndo() const { return done > 0 && IsUndoable(history[done - 1]); }
    bool CanRedo() const { return done < history.size(); }

    // A negative limit means no limit. It has no default, so that Model{limit} sets it and leaves
    // the rest empty.
    int limit;
    std::vector<int> marks = {};
    std::vector<int> history = {};
    size_t done = 0;
};

// Does one random step on both sides: a submit one time in five, an undo or a redo two times in
// five each. The sheet is locked for about one step in ten, and then the model stays as it is.
void TakeRandomStep(std::mt19937& random, int mark, qzCommandProcessor& processor, Sheet& sheet,
                    Model& model) {
    sheet.isLocked = random() % 10 == 0;
    const unsigned action = random() % 5;
    if (action == 0) {
        ASSERT_EQ(processor.Submit(new Mark(sheet, mark, IsUndoable(mark))), !sheet.isLocked);
        if (!sheet.isLocked)
            model.Submit(mark);
    } else if (action <= 2) {
        const bool works = model.CanUndo() && !sheet.isLocked;
        ASSERT_EQ(processor.Undo(), works);
        // `works` counts as 0 or 1 here, so a refused undo changes neither done nor the marks.
        model.done -= works;
        model.marks.resize(model.marks.size() - works);
    } else {
        const bool works = model.CanRedo() && !sheet.isLocked;
        ASSERT_EQ(processor.Redo(), works);
        if (works)
            model.marks.push_back(model.history[model.done++]);
    }
}

TEST(CommandProcessor, AgreesWithAModel) {
    // A fixed seed repeats the same steps on each run, so a failure can be reproduced from the
    // step number.
    std::mt19937 random(1);
    for (const int limit : {qzNO_COMMAND_LIMIT, 0, 1, 3, 8}) {
        Sheet sheet;
        Model model{limit};
        auto processor = std::make_unique<qzCommandProcessor>(limit);
        for (int step = 0; step < 2000; ++step) {
            // An ASSERT in the helper leaves just the helper; this wrapper makes it end the test
            // too.
            ASSERT_NO_FATAL_FAILURE(TakeRandomStep(random, step, *processor, sheet, model));
            ASSERT_EQ(sheet.marks, model.marks);
            ASSERT_EQ(processor->CanUndo(), model.CanUndo());
            ASSERT_EQ(processor->CanRedo(), model.CanRedo());
            // Refused commands, those pushed out by the limit and those cut from the undone tail
            // all have to be deleted by now.
            ASSERT_EQ(sheet.commandsAlive, static_cast<int>(model.history.size()));
        }
        processor.reset();
        EXPECT_EQ(sheet.commandsAlive, 0);
    }
}

TEST(CommandProcessor, KeepsTheEditMenuUpToDate) {
    Sheet sheet;
    qzMenu menu;
    menu.Append(qzID_UNDO, "u");
    menu.Append(qzID_REDO, "r");
    // Gives the label of an item, with "(off) " before it if the item is disabled.
    const auto show = [&](int id) {
        return std::string(menu.IsEnabled(id) ? "" : "(off) ") + menu.GetLabel(id).c_str();
    };
    qzCommandProcessor processor;
    processor.SetEditMenu(&menu);

    // Lives on the stack, so the processor may neither keep nor delete it. Submitted with false it
    // is done but not stored, and the menu keeps its first labels.
    Mark unstored(sheet, 0);
    EXPECT_TRUE(processor.Submit(&unstored, false));
    EXPECT_EQ(show(qzID_UNDO), "u");

    processor.Submit(new Mark(sheet, 1, true, "Cut"));
    EXPECT_EQ(show(qzID_UNDO), "&Undo Cut\tCtrl+Z");
    EXPECT_EQ(show(qzID_REDO), "(off) &Redo\tCtrl+Y");
    processor.Undo();
    EXPECT_EQ(show(qzID_UNDO), "(off) &Undo\tCtrl+Z");
    EXPECT_EQ(show(qzID_REDO), "&Redo Cut\tCtrl+Y");
    // Initialize makes the last stored command the current one without doing it: Cut can be undone
    // again, though its mark stays off the sheet.
    processor.Initialize();
    EXPECT_EQ(show(qzID_UNDO), "&Undo Cut\tCtrl+Z");
    processor.Submit(new Mark(sheet, 2, false));
    EXPECT_EQ(show(qzID_UNDO), "(off) Can't &Undo Unnamed command\tCtrl+Z");
    // A single & in a menu label marks the access key, so one in a command's name has to be
    // doubled.
    processor.Submit(new Mark(sheet, 3, true, "Bold & Italic"));
    EXPECT_EQ(show(qzID_UNDO), "&Undo Bold && Italic\tCtrl+Z");
    processor.Undo();
    EXPECT_EQ(show(qzID_REDO), "&Redo Bold && Italic\tCtrl+Y");
}

// A command whose undoing or doing again empties the history, as a document that goes back to its
// saved state does: the command is gone when the call returns, and nothing is left to undo or redo.
class Forget : public Mark {
public:
    Forget(Sheet& sheet, int mark, qzCommandProcessor& processor, bool onUndo)
        : Mark(sheet, mark), m_processor(processor), m_onUndo(onUndo) {}

    bool Do() override {
        const bool done = Mark::Do();
        // The exchange gives false on the first Do, which is the submit, and true on the second,
        // which is the redo. The result is already in a local, so no member is read after the
        // history is emptied.
        if (!m_onUndo && std::exchange(m_redoing, true))
            m_processor.ClearCommands(); // and this command with it
        return done;
    }
    bool Undo() override {
        const bool undone = Mark::Undo();
        if (m_onUndo)
            m_processor.ClearCommands();
        return undone;
    }

private:
    qzCommandProcessor& m_processor;
    bool m_onUndo;
    bool m_redoing = false;
};

// With onUndo the second Undo meets Forget and leaves {1}. Otherwise both 3 and Forget are undone
// first and the Redo empties the history, which leaves {1, 2}. The processor then has to work on
// as if new.
TEST(CommandProcessor, ACommandMayEmptyTheHistoryWhileItIsUndoneOrRedone) {
    for (const bool onUndo : {true, false}) {
        SCOPED_TRACE(onUndo ? "undo" : "redo");
        Sheet sheet;
        qzCommandProcessor processor;
        processor.Submit(new Mark(sheet, 1));
        processor.Submit(new Forget(sheet, 2, processor, onUndo));
        processor.Submit(new Mark(sheet, 3));
        ASSERT_TRUE(processor.Undo());
        if (!onUndo) {
            ASSERT_TRUE(processor.Undo());
        }
        EXPECT_EQ(onUndo ? processor.Undo() : processor.Redo(), true);
        EXPECT_EQ(sheet.commandsAlive, 0);
        EXPECT_FALSE(processor.CanUndo());
        EXPECT_FALSE(processor.CanRedo());
        EXPECT_EQ(sheet.marks, (onUndo ? std::vector<int>{1} : std::vector<int>{1, 2}));
        processor.Submit(new Mark(sheet, 4));
        EXPECT_TRUE(processor.Undo());
        EXPECT_FALSE(processor.CanUndo());
        EXPECT_EQ(sheet.marks, (onUndo ? std::vector<int>{1} : std::vector<int>{1, 2}));
    }
}

// A command that does more from inside its own Do or Undo.
class Hooked : public Mark {
public:
    using Hook = std::function<void(int calls)>;
    Hooked(Sheet& sheet, int mark, Hook onDo, Hook onUndo = {})
        : Mark(sheet, mark), m_sheet(sheet), m_onDo(std::move(onDo)), m_onUndo(std::move(onUndo)) {}
    ~Hooked() override { m_sheet.deletedWhileRunning |= m_running; }

    bool Do() override { return Run(false, m_onDo, m_doCalls); }
    bool Undo() override { return Run(true, m_onUndo, m_undoCalls); }

private:
    // Does the plain step first and then calls the hook with the number of this call, so a hook
    // finds the sheet already changed. Do and Undo count apart: for Do, call 1 is the submit and
    // call 2 the redo.
    bool Run(bool undo, const Hook& hook, int& calls) {
        m_running = true;
        const bool done = undo ? Mark::Undo() : Mark::Do();
        if (hook)
            hook(++calls);
        m_running = false; // a command that has been deleted meanwhile has already said so
        return done;
    }

    Sheet& m_sheet;
    Hook m_onDo, m_onUndo;
    int m_doCalls = 0, m_undoCalls = 0;
    bool m_running = false;
};

// The cast holds because the commands submitted in these tests all derive from Mark.
std::vector<int> MarksOf(const qzCommandProcessor& processor) {
    std::vector<int> marks;
    for (const qzCommand* command : processor.GetCommands())
        marks.push_back(static_cast<const Mark*>(command)->GetMark());
    return marks;
}

// What is done inside a command's step comes after it in the history, so that the history always
// says what has been done and undoing it takes back each step in turn.
TEST(CommandProcessor, AHistoryChangedFromInsideACommandMatchesWhatWasDone) {
    using Play = std::function<void(qzCommandProcessor&, Sheet&)>;
    struct Case {
        const char* name;
        Play play;
        std::vector<int> history;
        int current; // the mark of the command done last, or 0
        std::vector<int> marks;
    };
    const Case cases[] = {
        {"a command submits another as it is done",
         [](qzCommandProcessor& processor, Sheet& sheet) {
             processor.Submit(new Hooked(
                 sheet, 1, [&](int) { EXPECT_TRUE(processor.Submit(new Mark(sheet, 2))); }));
         },
         {1, 2},
         2,
         {1, 2}},
        {"a command submits another as it is undone",
         [](qzCommandProcessor& processor, Sheet& sheet) {
             processor.Submit(new Mark(sheet, 1));
             processor.Submit(new Hooked(sheet, 2, {}, [&](int calls) {
                 if (calls == 1)
                     processor.Submit(new Mark(sheet, 3));
             }));
             EXPECT_TRUE(processor.Undo());
         },
         {1, 3},
         3,
         {1, 3}},
        {"a command submits another as it is redone",
         [](qzCommandProcessor& processor, Sheet& sheet) {
             processor.Submit(new Mark(sheet, 1));
             processor.Submit(new Hooked(sheet, 2, [&](int calls) {
                 // Call 1 was the submit, so 3 is added by the redo alone.
                 if (calls == 2)
                     processor.Submit(new Mark(sheet, 3));
             }));
             EXPECT_TRUE(processor.Undo());
             EXPECT_TRUE(processor.Redo());
         },
         {1, 2, 3},
         3,
         {1, 2, 3}},
        {"an undo is asked for while a command is done",
         [](qzCommandProcessor& processor, Sheet& sheet) {
             processor.Submit(new Mark(sheet, 1));
             processor.Submit(new Hooked(sheet, 2, [&](int) {
                 // Command 1 could be undone, yet the processor refuses while 2 is still being
                 // done.
                 EXPECT_FALSE(processor.CanUndo());
                 EXPECT_FALSE(processor.Undo());
             }));
         },
         {1, 2},
         2,
         {1, 2}},
        {"a redo is asked for while a command is undone",
         [](qzCommandProcessor& processor, Sheet& sheet) {
             processor.Submit(new Hooked(sheet, 1, {}, [&](int) {
                 EXPECT_FALSE(processor.CanRedo());
                 EXPECT_FALSE(processor.Redo());
             }));
             processor.Submit(new Mark(sheet, 2));
             EXPECT_TRUE(processor.Undo());
             EXPECT_TRUE(processor.Undo());
         },
         {1, 2},
         0,
         {}},
        {"a command empties the history and submits another as it is undone",
         [](qzCommandProcessor& processor, Sheet& sheet) {
             processor.Submit(new Mark(sheet, 1));
             processor.Submit(new Hooked(sheet, 2, {}, [&](int) {
                 // Mark 1 stays on the sheet with no command left to take it back, hence marks {1,
                 // 3} beside history {3}.
                 processor.ClearCommands();
                 processor.Submit(new Mark(sheet, 3));
             }));
             EXPECT_TRUE(processor.Undo());
         },
         {3},
         3,
         {1, 3}},
        {"a full history drops the command that is undone",
         [](qzCommandProcessor& processor, Sheet& sheet) {
             processor.Submit(new Mark(sheet, 1));
             processor.Submit(new Hooked(sheet, 2, {}, [&](int calls) {
                 // With limit 2 and history {1, 2}, the submit drops 1 as the oldest and cuts 2,
                 // which is being undone at that moment. The processor may not delete 2 until its
                 // Undo has returned.
                 if (calls == 1)
                     processor.Submit(new Mark(sheet, 3));
             }));
             EXPECT_TRUE(processor.Undo());
         },
         {3},
         3,
         {1, 3}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Sheet sheet;
        {
            // The limit depends on the word "full" in the case's name, so renaming a case can
            // change what it tests.
            const bool isFull = std::string(test.name).find("full") != std::string::npos;
            qzCommandProcessor processor(isFull ? 2 : qzNO_COMMAND_LIMIT);
            test.play(processor, sheet);
            EXPECT_EQ(MarksOf(processor), test.history);
            const auto* current = static_cast<const Mark*>(processor.GetCurrentCommand());
            // No current command reads as 0, which is why the marks of the cases begin at 1.
            EXPECT_EQ(current ? current->GetMark() : 0, test.current);
            EXPECT_EQ(sheet.marks, test.marks);
            EXPECT_EQ(sheet.commandsAlive, static_cast<int>(test.history.size()));
            while (processor.Undo()) { // each checks that it takes back the last mark
            }
            EXPECT_EQ(processor.CanRedo(), !test.history.empty());
        }
        EXPECT_EQ(sheet.commandsAlive, 0);
        EXPECT_FALSE(sheet.deletedWhileRunning);
    }
}

} // namespace
} // namespace qz::test
