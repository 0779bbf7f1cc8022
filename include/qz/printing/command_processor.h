/// \file
/// Undo and redo.
#pragma once

#include <qz/core/list.h>

#include <vector>

class qzMenu;

/// One step of an edit history.
class QZ_API qzCommand : public qzObject {
    QZ_CLASS(qzCommand)

public:
    explicit qzCommand(bool canUndo = false, const qzString& name = {})
        : m_canUndo(canUndo), m_name(name) {}

    /// Also redoes the command. False if nothing was done.
    virtual bool Do() = 0;
    virtual bool Undo() = 0;
    /// A command that cannot be undone also keeps those before it from being undone.
    virtual bool CanUndo() const { return m_canUndo; }
    /// What the edit menu calls it.
    virtual qzString GetName() const { return m_name; }

private:
    bool m_canUndo;
    qzString m_name;
};

using qzCommandList = qzTypedList<qzCommand>;

constexpr int qzNO_COMMAND_LIMIT = -1;

/// Owns a history of commands, and keeps the items qzID_UNDO and qzID_REDO of a menu up to date.
class QZ_API qzCommandProcessor : public qzObject {
    QZ_CLASS(qzCommandProcessor)

public:
    explicit qzCommandProcessor(int maxCommands = qzNO_COMMAND_LIMIT)
        : m_maxCommands(maxCommands) {}
    qzCommandProcessor(const qzCommandProcessor&) = delete;
    qzCommandProcessor& operator=(const qzCommandProcessor&) = delete;
    ~qzCommandProcessor() override;

    /// Does the command and stores it. One that fails is deleted; one that succeeds and is not to
    /// be stored stays the caller's. A command submitted while another is being done or undone is
    /// done at once and stored after that one, once it has taken its place in the history.
    virtual bool Submit(qzCommand* command, bool storeIt = true);
    /// Takes over a command that has been done. A full history loses its oldest command, and then
    /// the commands that were undone are dropped. While a command is being done or undone, the
    /// command waits, and is stored when that one has taken its place.
    virtual void Store(qzCommand* command);

    /// False, with nothing changed, while a command is being done or undone.
    virtual bool Undo();
    virtual bool Redo();
    /// False while a command is being done or undone, as Undo() and Redo() are.
    virtual bool CanUndo() const;
    virtual bool CanRedo() const;

    /// Counts every stored command as done.
    virtual void Initialize();
    /// Relabels and enables the two items of the edit menu.
    virtual void SetMenuStrings();
    /// Leaves the menu as it is. A command that is being done or undone meanwhile is deleted when
    /// its step returns.
    virtual void ClearCommands();

    qzString GetUndoMenuLabel() const;
    qzString GetRedoMenuLabel() const;

    /// Oldest first.
    const qzCommandList& GetCommands() const { return m_commands; }
    /// The last one that is done; null if there is none.
    qzCommand* GetCurrentCommand() const { return m_current ? m_current->GetData() : nullptr; }
    int GetMaxCommands() const { return m_maxCommands; }

    /// The menu is borrowed.
    qzMenu* GetEditMenu() const { return m_editMenu; }
    void SetEditMenu(qzMenu* menu) { m_editMenu = menu; }

    // What is appended to the labels; it begins with a tab.
    const qzString& GetUndoAccelerator() const { return m_undoAccelerator; }
    void SetUndoAccelerator(const qzString& text) { m_undoAccelerator = text; }
    const qzString& GetRedoAccelerator() const { return m_redoAccelerator; }
    void SetRedoAccelerator(const qzString& text) { m_redoAccelerator = text; }

protected:
    /// Every step goes through one of these two.
    virtual bool DoCommand(qzCommand& command) { return command.Do(); }
    virtual bool UndoCommand(qzCommand& command) { return command.Undo(); }

private:
    class Step;

    qzCommandList::Node* GetRedoNode() const;
    void Drop(qzCommandList::Node* node);
    void Delete(qzCommand* command);
    void StoreWaiting();

    int m_maxCommands;
    qzCommandList m_commands;
    qzCommandList::Node* m_current = nullptr;
    qzMenu* m_editMenu = nullptr;
    qzString m_undoAccelerator = "\tCtrl+Z";
    qzString m_redoAccelerator = "\tCtrl+Y";
    /// The commands being done or undone, the outermost first.
    std::vector<qzCommand*> m_running;
    /// Done while another command was, to be stored after it.
    std::vector<qzCommand*> m_waiting;
    /// Dropped from the history while they were being done or undone.
    std::vector<qzCommand*> m_dropped;
};
