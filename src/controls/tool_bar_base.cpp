#include <qz/controls/tool_bar_base.h>

#include "windowing/edit_commands.h"
#include "windowing/window_watch.h"

#include <qz/windowing/frame.h>

QZ_ABSTRACT_CLASS(qzToolBarBase, qzControl)

QZ_EVENT_TABLE(qzToolBarBase, qzControl, qzOn(qzEVT_IDLE, &qzToolBarBase::OnIdle))

namespace {

template <typename T>
bool Change(T& field, const T& value) {
    const bool differs = field != value;
    field = value;
    return differs;
}

} // namespace

qzToolBarToolBase::qzToolBarToolBase(qzToolBarBase* toolBar, int id, const qzString& label,
                                     const qzBitmap& bitmap, const qzBitmap& disabledBitmap,
                                     qzItemKind kind, qzObject* clientData,
                                     const qzString& shortHelp, const qzString& longHelp)
    : m_toolBar(toolBar), m_style(id == qzID_SEPARATOR ? qzTOOL_SEPARATOR : qzTOOL_BUTTON),
      m_id(id), m_kind(kind), m_object(clientData), m_normalBitmap(bitmap),
      m_disabledBitmap(disabledBitmap), m_label(label), m_shortHelp(shortHelp),
      m_longHelp(longHelp) {}

qzToolBarToolBase::qzToolBarToolBase(qzToolBarBase* toolBar, qzControl* control)
    : m_toolBar(toolBar), m_style(qzTOOL_CONTROL), m_id(control->GetId()), m_kind(qzITEM_CONTROL),
      m_object(control) {}

qzToolBarToolBase::~qzToolBarToolBase() = default;

qzControl* qzToolBarToolBase::GetControl() const {
    return IsControl() ? static_cast<qzControl*>(m_object) : nullptr;
}

bool qzToolBarToolBase::Enable(bool enable) {
    return Change(m_enabled, enable);
}

bool qzToolBarToolBase::Toggle(bool toggled) {
    return Change(m_toggled, toggled);
}

bool qzToolBarToolBase::SetToggle(bool canToggle) {
    if (!Change(m_kind, canToggle ? qzITEM_CHECK : qzITEM_NORMAL))
        return false;
    // Nothing could release a tool that stayed pressed once it cannot be toggled.
    if (!canToggle)
        m_toggled = false;
    return true;
}

void qzToolBarToolBase::SetLabel(const qzString& label) {
    m_label = label;
}

bool qzToolBarToolBase::SetShortHelp(const qzString& help) {
    return Change(m_shortHelp, help);
}

bool qzToolBarToolBase::SetLongHelp(const qzString& help) {
    return Change(m_longHelp, help);
}

qzObject* qzToolBarToolBase::GetClientData() const {
    return IsControl() ? static_cast<qzObject*>(GetControl()->GetClientData()) : m_object;
}

void qzToolBarToolBase::SetClientData(qzObject* data) {
    if (IsControl())
        GetControl()->SetClientData(data);
    else
        m_object = data;
}

void qzToolBarToolBase::Detach() {
    m_toolBar = nullptr;
}

void qzToolBarToolBase::Attach(qzToolBarBase* toolBar) {
    m_toolBar = toolBar;
}

qzToolBarBase::qzToolBarBase() {
    m_tools.DeleteContents(true);
}

qzToolBarBase::~qzToolBarBase() = default;

bool qzToolBarBase::AcceptsFocus() const {
    return false;
}

qzToolBarToolBase* qzToolBarBase::AddTool(int id, const qzString& label, const qzBitmap& bitmap,
                                          const qzString& shortHelp, qzItemKind kind) {
    return DoAddTool(id, label, bitmap, qzNullBitmap, kind, shortHelp);
}

qzToolBarToolBase* qzToolBarBase::AddTool(int id, const qzString& label, const qzBitmap& bitmap,
                                          const qzBitmap& disabledBitmap, qzItemKind kind,
                                          const qzString& shortHelp, const qzString& longHelp,
                                          qzObject* clientData) {
    return DoAddTool(id, label, bitmap, disabledBitmap, kind, shortHelp, longHelp, clientData);
}

qzToolBarToolBase* qzToolBarBase::DoAddTool(int id, const qzString& label, const qzBitmap& bitmap,
                                            const qzBitmap& disabledBitmap, qzItemKind kind,
                                            const qzString& shortHelp, const qzString& longHelp,
                                            qzObject* clientData, qzCoord, qzCoord) {
    return InsertTool(GetToolsCount(), id, label, bitmap, disabledBitmap, kind, shortHelp, longHelp,
                      clientData);
}

qzToolBarToolBase* qzToolBarBase::InsertTool(unsigned position, int id, const qzString& label,
                                             const qzBitmap& bitmap, const qzBitmap& disabledBitmap,
                                             qzItemKind kind, const qzString& shortHelp,
                                             const qzString& longHelp, qzObject* clientData) {
    if (position > GetToolsCount())
        return nullptr;
    return AdoptTool(position, CreateTool(id, label, bitmap, disabledBitmap, kind, clientData,
                                          shortHelp, longHelp));
}

qzToolBarToolBase* qzToolBarBase::AddControl(qzControl* control) {
    return InsertControl(GetToolsCount(), control);
}

qzToolBarToolBase* qzToolBarBase::InsertControl(unsigned position, qzControl* control) {
    if (!control || control->GetParent() != this || position > GetToolsCount())
        return nullptr;
    return AdoptTool(position, CreateTool(control));
}

qzToolBarToolBase* qzToolBarBase::AddSeparator() {
    return InsertSeparator(GetToolsCount());
}

qzToolBarToolBase* qzToolBarBase::InsertSeparator(unsigned position) {
    return qzToolBarBase::InsertTool(position, qzID_SEPARATOR, qzString(), qzNullBitmap,
                                     qzNullBitmap, qzITEM_SEPARATOR);
}

qzToolBarToolBase* qzToolBarBase::AdoptTool(unsigned position, qzToolBarToolBase* tool) {
    if (!tool || !DoInsertTool(position, tool)) {
        delete tool;
        return nullptr;
    }

    if (position == GetToolsCount())
        m_tools.Append(tool);
    else
        m_tools.Insert(m_tools.Item(position), tool);
    return tool;
}

qzToolBarToolBase* qzToolBarBase::ReleaseTool(unsigned position) {
    qzToolBarToolBase* tool = GetToolAt(position);
    if (!tool || !DoDeleteTool(position, tool))
        return nullptr;

    m_tools.DeleteContents(false);
    m_tools.DeleteObject(tool);
    m_tools.DeleteContents(true);
    return tool;
}

qzToolBarToolBase* qzToolBarBase::RemoveTool(int id) {
    return ReleaseTool(PositionOf(id));
}

bool qzToolBarBase::DeleteToolByPos(unsigned position) {
    const std::unique_ptr<qzToolBarToolBase> tool(ReleaseTool(position));
    return tool != nullptr;
}

bool qzToolBarBase::DeleteTool(int id) {
    return qzToolBarBase::DeleteToolByPos(PositionOf(id));
}

void qzToolBarBase::ClearTools() {
    m_tools.Clear();
}

bool qzToolBarBase::Realize() {
    return true;
}

qzToolBarToolBase* qzToolBarBase::GetToolAt(unsigned position) const {
    return position < GetToolsCount() ? m_tools.Item(position)->GetData() : nullptr;
}

/// The number of tools if none has this id.
unsigned qzToolBarBase::PositionOf(int id) const {
    const qzToolBarToolBase* tool = FindById(id);
    return tool ? m_tools.IndexOf(tool) : GetToolsCount();
}

qzToolBarToolBase* qzToolBarBase::FindById(int id) const {
    return m_tools.FirstThat([id](const qzToolBarToolBase* tool) { return tool->GetId() == id; });
}

qzControl* qzToolBarBase::FindControl(int id) {
    for (const qzToolBarToolBase* tool : m_tools) {
        if (tool->IsControl() && tool->GetControl()->GetId() == id)
            return tool->GetControl();
    }
    return nullptr;
}

void qzToolBarBase::EnableTool(int id, bool enable) {
    qzToolBarToolBase* tool = FindById(id);
    if (tool && tool->Enable(enable))
        DoEnableTool(tool, enable);
}

void qzToolBarBase::ToggleTool(int id, bool toggled) {
    qzToolBarToolBase* tool = FindById(id);
    if (tool && tool->CanBeToggled() && tool->Toggle(toggled))
        DoToggleTool(tool, toggled);
}

void qzToolBarBase::SetToggle(int id, bool canToggle) {
    qzToolBarToolBase* tool = FindById(id);
    const bool wasToggled = tool && tool->IsToggled();
    if (!tool || !tool->SetToggle(canToggle))
        return;
    if (wasToggled && !tool->IsToggled())
        DoToggleTool(tool, false);
    DoSetToggle(tool, canToggle);
}

qzObject* qzToolBarBase::GetToolClientData(int id) const {
    const qzToolBarToolBase* tool = FindById(id);
    return tool ? tool->GetClientData() : nullptr;
}

void qzToolBarBase::SetToolClientData(int id, qzObject* data) {
    if (qzToolBarToolBase* tool = FindById(id))
        tool->SetClientData(data);
}

bool qzToolBarBase::GetToolState(int id) const {
    const qzToolBarToolBase* tool = FindById(id);
    return tool && tool->IsToggled();
}

bool qzToolBarBase::GetToolEnabled(int id) const {
    const qzToolBarToolBase* tool = FindById(id);
    return tool && tool->IsEnabled();
}

void qzToolBarBase::SetToolShortHelp(int id, const qzString& help) {
    if (qzToolBarToolBase* tool = FindById(id))
        tool->SetShortHelp(help);
}

void qzToolBarBase::SetToolLongHelp(int id, const qzString& help) {
    if (qzToolBarToolBase* tool = FindById(id))
        tool->SetLongHelp(help);
}

qzString qzToolBarBase::GetToolShortHelp(int id) const {
    const qzToolBarToolBase* tool = FindById(id);
    return tool ? tool->GetShortHelp() : qzString();
}

qzString qzToolBarBase::GetToolLongHelp(int id) const {
    const qzToolBarToolBase* tool = FindById(id);
    return tool ? tool->GetLongHelp() : qzString();
}

void qzToolBarBase::SetMargins(int x, int y) {
    m_xMargin = x;
    m_yMargin = y;
}

void qzToolBarBase::SetToolPacking(int packing) {
    m_toolPacking = packing;
}

void qzToolBarBase::SetToolSeparation(int separation) {
    m_toolSeparation = separation;
}

qzSize qzToolBarBase::GetToolMargins() const {
    return qzSize(m_xMargin, m_yMargin);
}

int qzToolBarBase::GetToolPacking() const {
    return m_toolPacking;
}

int qzToolBarBase::GetToolSeparation() const {
    return m_toolSeparation;
}

void qzToolBarBase::SetRows(int) {}

void qzToolBarBase::SetToolBitmapSize(const qzSize& size) {
    m_defaultWidth = size.width;
    m_defaultHeight = size.height;
}

qzSize qzToolBarBase::GetToolBitmapSize() const {
    return qzSize(m_defaultWidth, m_defaultHeight);
}

qzSize qzToolBarBase::GetToolSize() const {
    return GetToolBitmapSize();
}

bool qzToolBarBase::OnLeftClick(int id, bool toggled) {
    qzCommandEvent event(qzEVT_COMMAND_MENU_SELECTED, id);
    event.SetInt(toggled);
    event.SetExtraLong(toggled);
    const qz::WindowWatch self(this);
    if (!SendOwnEvent(event) && self)
        if (qzWindow* top = qzGetTopLevelParent(this))
            qz::OfferEditCommandToFocus(*top, event);
    return true;
}

void qzToolBarBase::OnRightClick(int id, long, long) {
    qzCommandEvent event(qzEVT_COMMAND_TOOL_RCLICKED, id);
    event.SetInt(id);
    SendOwnEvent(event);
}

void qzToolBarBase::OnMouseEnter(int id) {
    if (auto* frame = qzDynamicCast<qzFrame>(GetParent())) {
        const bool onTool = id != qzID_SEPARATOR;
        frame->DoGiveHelp(onTool ? qzToolBarBase::GetToolLongHelp(id) : qzString(), onTool);
    }

    qzCommandEvent event(qzEVT_COMMAND_TOOL_ENTER, GetId());
    event.SetInt(id);
    SendOwnEvent(event);
}

void qzToolBarBase::OnIdle(qzIdleEvent& event) {
    event.Skip();
    DoToolbarUpdates();
}

void qzToolBarBase::DoToolbarUpdates() {
    // By position, because a handler may add or remove tools.
    const qz::WindowWatch self(this);
    for (unsigned i = 0; self && i < GetToolsCount(); ++i) {
        const int id = GetToolAt(i)->GetId();
        qzUpdateUIEvent event(id);
        const bool answered = SendOwnEvent(event);
        if (!self)
            return;
        // As its command does, an edit tool that the program leaves alone follows the focus, and
        // is disabled where choosing it would do nothing.
        qzWindow* const top = answered ? nullptr : qzGetTopLevelParent(this);
        if (!answered && !(top && qz::OfferEditUpdateToFocus(*top, event))) {
            if (!self || !top || !qz::IsStandardEditCommand(id) || !qzFindFocusDescendant(top))
                continue;
            event.Enable(qz::EditCommandWouldRun(*this, *top, id));
        }
        if (!self)
            return;
        if (event.GetSetEnabled())
            EnableTool(id, event.GetEnabled());
        if (event.GetSetChecked())
            ToggleTool(id, event.GetChecked());
    }
}
