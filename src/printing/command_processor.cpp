#include <qz/printing/command_processor.h>

#include <qz/core/ids.h>
#include <qz/core/translate.h>
#include <qz/windowing/menu.h>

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

QZ_ABSTRACT_CLASS(qzCommand, qzObject)

QZ_DYNAMIC_CLASS(qzCommandProcessor, qzObject)

qzCommandProcessor::~qzCommandProcessor() {
    qzCommandProcessor::ClearCommands();
}

bool qzCommandProcessor::Submit(qzCommand* command, bool storeIt) {
    if (!command)
        return false;
    if (!DoCommand(*command)) {
        delete command;
        return false;
    }
    if (storeIt)
        Store(command);
    return true;
}

void qzCommandProcessor::Store(qzCommand* command) {
    if (!command)
        return;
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
bool qzCommandProcessor::Undo() {
    qzCommand* command = GetCurrentCommand();
    if (!command || !command->CanUndo())
        return false;
    qzCommandList::Node* const node = m_current;
    if (!UndoCommand(*command))
        return false;
    if (m_current == node && m_commands.Find(command) == node)
        m_current = node->GetPrevious();
    SetMenuStrings();
    return true;
}

bool qzCommandProcessor::Redo() {
    qzCommandList::Node* node = GetRedoNode();
    if (!node)
        return false;
    qzCommand* const command = node->GetData();
    const qzCommandList::Node* const before = m_current;
    if (!DoCommand(*command))
        return false;
    if (m_current == before && m_commands.Find(command) == node)
        m_current = node;
    SetMenuStrings();
    return true;
}

bool qzCommandProcessor::CanUndo() const {
    return m_current && m_current->GetData()->CanUndo();
}

bool qzCommandProcessor::CanRedo() const {
    return GetRedoNode() != nullptr;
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
