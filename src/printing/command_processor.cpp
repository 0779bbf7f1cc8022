#include <qz/printing/command_processor.h>

#include <qz/core/ids.h>
#include <qz/core/translate.h>
#include <qz/windowing/menu.h>

#include <algorithm>
#include <utility>

namespace {

qzString GetShownName(const qzCommand& command) {
    qzString name = command.GetName();
    if (name.IsEmpty())
        return qzTranslate("Unnamed command");
    name.Replace("&", "&&"); // or it would mark a second mnemonic and not be shown
    return name;
}

void UpdateItem(qzMenu& menu, int id, const qzString& label, bool enable) {
    // This runs at every idle time, and a new label has the accelerators built again.
    if (menu.GetLabel(id) != label)
        menu.SetLabel(id, label);
    menu.Enable(id, enable);
}

} // namespace

/// Marks a command as being done or undone for the length of a scope. At the end of the outermost
/// step, the commands submitted during it take their places, and those dropped during it go.
class qzCommandProcessor::Step {
public:
    Step(qzCommandProcessor& processor, qzCommand& command) : m_processor(processor) {
        m_processor.m_running.push_back(&command);
    }
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    ~Step() { m_processor.m_running.pop_back(); }

private:
    qzCommandProcessor& m_processor;
};

QZ_ABSTRACT_CLASS(qzCommand, qzObject)

QZ_DYNAMIC_CLASS(qzCommandProcessor, qzObject)

qzCommandProcessor::~qzCommandProcessor() {
    qzCommandProcessor::ClearCommands();
    for (qzCommand* const command : m_waiting)
        delete command;
    for (qzCommand* const command : m_dropped)
        delete command;
}

// A command that submits another from inside its Do or Undo (one that sets off a second edit)
// would otherwise have that one stored before its own place is known, and could have itself
// dropped from the history while it runs.
bool qzCommandProcessor::Submit(qzCommand* command, bool storeIt) {
    if (!command)
        return false;
    bool done;
    {
        const Step step(*this, *command);
        done = DoCommand(*command);
    }
    if (!done)
        delete command;
    else if (storeIt)
        Store(command);
    StoreWaiting();
    return done;
}

void qzCommandProcessor::StoreWaiting() {
    if (!m_running.empty())
        return;
    while (!m_waiting.empty()) {
        qzCommand* const command = m_waiting.front();
        m_waiting.erase(m_waiting.begin());
        Store(command);
    }
    for (qzCommand* const dropped : std::exchange(m_dropped, {}))
        delete dropped;
}

void qzCommandProcessor::Store(qzCommand* command) {
    if (!command)
        return;
    if (!m_running.empty()) {
        m_waiting.push_back(command);
        return;
    }
    // A limit of none still keeps the command just done, as every other limit does.
    while (m_maxCommands >= 0 && !m_commands.IsEmpty() &&
           static_cast<int>(m_commands.GetCount()) >= m_maxCommands)
        Drop(m_commands.GetFirst());

    if (!m_current)
        ClearCommands();
    while (qzCommandList::Node* undone = GetRedoNode())
        Drop(undone);

    m_current = m_commands.Append(command);
    SetMenuStrings();
}

void qzCommandProcessor::Drop(qzCommandList::Node* node) {
    if (node == m_current)
        m_current = node->GetPrevious();
    qzCommand* command = node->GetData();
    m_commands.DeleteNode(node);
    Delete(command);
}

void qzCommandProcessor::Delete(qzCommand* command) {
    if (std::find(m_running.begin(), m_running.end(), command) != m_running.end())
        m_dropped.push_back(command);
    else
        delete command;
}

void qzCommandProcessor::ClearCommands() {
    while (!m_commands.IsEmpty())
        Drop(m_commands.GetFirst());
}

qzCommandList::Node* qzCommandProcessor::GetRedoNode() const {
    return m_current ? m_current->GetNext() : m_commands.GetFirst();
}

// A command may change the history while it is undone or done again (a document that goes back
// to its saved state empties it): the place moves only if the command is still where it was.
// An undo or redo asked for while a command is being done or undone would step over the place of
// the one running, or run it again inside itself.
bool qzCommandProcessor::Undo() {
    qzCommand* command = GetCurrentCommand();
    if (!command || !command->CanUndo() || !m_running.empty())
        return false;
    qzCommandList::Node* const node = m_current;
    bool undone;
    {
        const Step step(*this, *command);
        undone = UndoCommand(*command);
    }
    if (undone && m_current == node && m_commands.Find(command) == node)
        m_current = node->GetPrevious();
    if (undone)
        SetMenuStrings();
    StoreWaiting();
    return undone;
}

bool qzCommandProcessor::Redo() {
    qzCommandList::Node* node = GetRedoNode();
    if (!node || !m_running.empty())
        return false;
    qzCommand* const command = node->GetData();
    const qzCommandList::Node* const before = m_current;
    bool done;
    {
        const Step step(*this, *command);
        done = DoCommand(*command);
    }
    if (done && m_current == before && m_commands.Find(command) == node)
        m_current = node;
    if (done)
        SetMenuStrings();
    StoreWaiting();
    return done;
}

// As Undo() and Redo() refuse while a command is being done or undone, so does the edit menu.
bool qzCommandProcessor::CanUndo() const {
    return m_running.empty() && m_current && m_current->GetData()->CanUndo();
}

bool qzCommandProcessor::CanRedo() const {
    return m_running.empty() && GetRedoNode() != nullptr;
}

void qzCommandProcessor::Initialize() {
    m_current = m_commands.GetLast();
    SetMenuStrings();
}

void qzCommandProcessor::SetMenuStrings() {
    if (!m_editMenu)
        return;
    UpdateItem(*m_editMenu, qzID_UNDO, GetUndoMenuLabel(), CanUndo());
    UpdateItem(*m_editMenu, qzID_REDO, GetRedoMenuLabel(), CanRedo());
}

qzString qzCommandProcessor::GetUndoMenuLabel() const {
    const qzCommand* command = GetCurrentCommand();
    if (!command)
        return qzTranslate("&Undo") + m_undoAccelerator;
    const char* verb = command->CanUndo() ? qzTranslate("&Undo ") : qzTranslate("Can't &Undo ");
    return verb + GetShownName(*command) + m_undoAccelerator;
}

qzString qzCommandProcessor::GetRedoMenuLabel() const {
    const qzCommandList::Node* node = GetRedoNode();
    if (!node)
        return qzTranslate("&Redo") + m_redoAccelerator;
    return qzTranslate("&Redo ") + GetShownName(*node->GetData()) + m_redoAccelerator;
}
