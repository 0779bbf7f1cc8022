// The tree of menus and items, without anything native.
#include <qz/windowing/menu.h>

#include <qz/windowing/window_utils.h>

#include "windowing/accelerator_text.h"
#include "windowing/edit_commands.h"
#include "windowing/object_watch.h"
#include "windowing/window_watch.h"

namespace {

void Apply(qzMenuBase& menu, int id, const qzUpdateUIEvent& event) {
    if (event.GetSetText())
        menu.SetLabel(id, event.GetText());
    if (event.GetSetChecked())
        menu.Check(id, event.GetChecked());
    if (event.GetSetEnabled())
        menu.Enable(id, event.GetEnabled());
}

/// A standard edit item of a window's own menu that the window leaves alone is answered as the
/// frame's Edit menu is: by the focused control, or else by whether choosing it would do anything.
bool AnswerForFocus(qzWindow& window, qzUpdateUIEvent& event) {
    const qz::WindowWatch alive(&window);
    qzWindow* const top = qzGetTopLevelParent(&window);
    if (!top || !qzFindFocusDescendant(top))
        return false;
    if (qz::OfferEditUpdateToFocus(*top, event) || !alive)
        return true;
    event.Enable(qz::EditCommandWouldRun(window, *top, event.GetId()));
    return true;
}

/// False as soon as a handler has destroyed `window`, which may take the source and the menu with
/// it, or the menu itself. The window is null if the source belongs to none.
bool UpdateItems(qzMenuBase& menu, qzEvtHandler& source, const qzWindow* window) {
    const qz::WindowWatch alive(window);
    const qz::ObjectWatch<qzMenuBase> walked(&menu);
    const auto going = [&] { return (!window || alive) && walked; };

    // By position, because a handler may add and remove items.
    for (size_t position = 0; position < menu.GetMenuItemCount(); ++position) {
        const int id = menu.FindItemByPosition(position)->GetId();
        if (id == qzID_SEPARATOR)
            continue;

        qzUpdateUIEvent event(id);
        event.SetEventObject(&source);
        bool processed = source.ProcessEvent(event);
        if (!going())
            return false;
        if (!processed && window && qz::IsStandardEditCommand(id))
            processed = AnswerForFocus(const_cast<qzWindow&>(*window), event);
        if (!going())
            return false;
        if (processed)
            Apply(menu, id, event);

        // A handler that deletes the submenu leaves the rest of this menu to walk.
        const qzMenuItem* const item = menu.FindItemByPosition(position);
        if (item && item->IsSubMenu() && !UpdateItems(*item->GetSubMenu(), source, window) &&
            !going())
            return false;
    }
    return true;
}

const qzWindow* FindInvokingWindow(const qzMenuBase* menu) {
    while (menu && !menu->GetInvokingWindow())
        menu = menu->GetParent();
    return menu ? menu->GetInvokingWindow() : nullptr;
}

} // namespace

qzMenuItemBase::qzMenuItemBase(qzMenu* parent, int id, const qzString& text, const qzString& help,
                               qzItemKind kind, qzMenu* subMenu)
    : m_id(id), m_parentMenu(parent), m_subMenu(subMenu), m_text(text), m_help(help), m_kind(kind) {
}

qzMenuItemBase::~qzMenuItemBase() {
    delete m_subMenu;
}

qzString qzMenuItemBase::GetLabelFromText(const qzString& text) {
    return qzStripMenuCodes(text);
}

qzAcceleratorEntry* qzMenuItemBase::GetAccel() const {
    return qzGetAccelFromString(m_text);
}

void qzMenuItemBase::SetAccel(const qzAcceleratorEntry* entry) {
    qzString text = m_text.BeforeFirst('\t');
    if (entry)
        text += "\t" + qz::FormatAccelerator(*entry);
    SetText(text);
}

qzMenuBase::qzMenuBase(const qzString& title, long style) : m_title(title), m_style(style) {
    m_items.DeleteContents(true);
}

qzMenu* qzMenuBase::AsMenu() const {
    return static_cast<qzMenu*>(const_cast<qzMenuBase*>(this));
}

qzMenuItem* qzMenuBase::Append(int id, const qzString& text, const qzString& help,
                               qzItemKind kind) {
    return Insert(GetMenuItemCount(), id, text, help, kind);
}

qzMenuItem* qzMenuBase::Append(int id, const qzString& text, qzMenu* subMenu,
                               const qzString& help) {
    return InsertNew(GetMenuItemCount(),
                     qzMenuItemBase::New(AsMenu(), id, text, help, qzITEM_NORMAL, subMenu));
}

qzMenuItem* qzMenuBase::Insert(size_t position, int id, const qzString& text, const qzString& help,
                               qzItemKind kind) {
    return InsertNew(position, qzMenuItemBase::New(AsMenu(), id, text, help, kind));
}

qzMenuItem* qzMenuBase::InsertNew(size_t position, qzMenuItem* item) {
    if (Insert(position, item))
        return item;
    item->SetSubMenu(nullptr); // stays with the caller
    delete item;
    return nullptr;
}

bool qzMenuBase::Insert(size_t position, qzMenuItem* item) {
    if (!item || position > GetMenuItemCount())
        return false;
    return position == GetMenuItemCount() ? DoAppend(item) : DoInsert(position, item);
}

bool qzMenuBase::DoAppend(qzMenuItem* item) {
    if (!item)
        return false;
    m_items.Append(item);
    Adopt(*item);
    return true;
}

bool qzMenuBase::DoInsert(size_t position, qzMenuItem* item) {
    if (!item || position >= GetMenuItemCount())
        return false;
    m_items.Insert(m_items.Item(position), item);
    Adopt(*item);
    return true;
}

void qzMenuBase::Adopt(qzMenuItem& item) {
    item.SetMenu(AsMenu());
    if (qzMenu* const subMenu = item.GetSubMenu()) {
        if (m_menuBar)
            subMenu->Attach(m_menuBar);
        subMenu->SetParent(AsMenu());
    }
}

qzMenuItem* qzMenuBase::DoRemove(qzMenuItem* item) {
    qzMenuItemList::Node* const node = m_items.Find(item);
    if (!node)
        return nullptr;
    delete m_items.DetachNode(node);

    item->SetMenu(nullptr);
    if (qzMenu* const subMenu = item->GetSubMenu()) {
        subMenu->SetParent(nullptr);
        subMenu->Detach();
    }
    return item;
}

bool qzMenuBase::DoDelete(qzMenuItem* item) {
    if (!DoRemove(item))
        return false;
    item->SetSubMenu(nullptr);
    delete item;
    return true;
}

bool qzMenuBase::DoDestroy(qzMenuItem* item) {
    if (!DoRemove(item))
        return false;
    delete item;
    return true;
}

void qzMenuBase::Attach(qzMenuBar* bar) {
    m_menuBar = bar;
    for (const qzMenuItem* item : m_items) {
        if (item->IsSubMenu())
            item->GetSubMenu()->Attach(bar);
    }
}

void qzMenuBase::Detach() {
    m_menuBar = nullptr;
    for (const qzMenuItem* item : m_items) {
        if (item->IsSubMenu())
            item->GetSubMenu()->Detach();
    }
}

int qzMenuBase::FindItem(const qzString& label) const {
    const qzString wanted = qzMenuItemBase::GetLabelFromText(label);
    for (const qzMenuItem* item : m_items) {
        // The submenu strips the label itself; stripping twice would lose a literal '&'.
        const int inside = item->IsSubMenu() ? item->GetSubMenu()->FindItem(label) : qzNOT_FOUND;
        if (inside != qzNOT_FOUND)
            return inside;
        if (!item->IsSeparator() && item->GetLabel() == wanted)
            return item->GetId();
    }
    return qzNOT_FOUND;
}

qzMenuItem* qzMenuBase::FindItem(int id, qzMenu** menu) const {
    if (menu)
        *menu = nullptr;
    for (qzMenuItem* item : m_items) {
        if (item->GetId() == id) {
            if (menu)
                *menu = AsMenu();
            return item;
        }
        if (qzMenuItem* inside =
                item->IsSubMenu() ? item->GetSubMenu()->FindItem(id, menu) : nullptr)
            return inside;
    }
    return nullptr;
}

qzMenuItem* qzMenuBase::FindChildItem(int id, size_t* position) const {
    qzMenuItem* const item = m_items.FirstThat([id](auto* each) { return each->GetId() == id; });
    if (position)
        *position = static_cast<size_t>(item ? m_items.IndexOf(item) : qzNOT_FOUND);
    return item;
}

qzMenuItem* qzMenuBase::FindItemByPosition(size_t position) const {
    return position < GetMenuItemCount() ? m_items.Item(position)->GetData() : nullptr;
}

void qzMenuBase::Enable(int id, bool enable) {
    if (qzMenuItem* const item = FindItem(id))
        item->Enable(enable);
}

bool qzMenuBase::IsEnabled(int id) const {
    const qzMenuItem* const item = FindItem(id);
    return item && item->IsEnabled();
}

void qzMenuBase::Check(int id, bool check) {
    if (qzMenuItem* const item = FindItem(id))
        item->Check(check);
}

bool qzMenuBase::IsChecked(int id) const {
    const qzMenuItem* const item = FindItem(id);
    return item && item->IsChecked();
}

void qzMenuBase::SetLabel(int id, const qzString& text) {
    if (qzMenuItem* const item = FindItem(id))
        item->SetText(text);
}

qzString qzMenuBase::GetLabel(int id) const {
    const qzMenuItem* const item = FindItem(id);
    return item ? item->GetText() : qzString();
}

void qzMenuBase::SetHelpString(int id, const qzString& help) {
    if (qzMenuItem* const item = FindItem(id))
        item->SetHelp(help);
}

qzString qzMenuBase::GetHelpString(int id) const {
    const qzMenuItem* const item = FindItem(id);
    return item ? item->GetHelp() : qzString();
}

void qzMenuBase::UpdateUI(qzEvtHandler* source) {
    if (source)
        UpdateItems(*this, *source, qzDynamicCast<qzWindow>(source));
    else if (m_invokingWindow)
        UpdateItems(*this, *m_invokingWindow->GetEventHandler(), m_invokingWindow);
    else
        UpdateUI(m_eventHandler ? m_eventHandler : this);
}

bool qzMenuBase::SendEvent(int id, int checked) {
    qzCommandEvent event(qzEVT_COMMAND_MENU_SELECTED, id);
    event.SetEventObject(this);
    event.SetInt(checked);

    // The menu's handler may destroy the window and yet skip the event.
    const qz::WindowWatch window(FindInvokingWindow(this));
    if (m_eventHandler && m_eventHandler->ProcessEvent(event))
        return true;
    if (!window)
        return false;
    if (window->GetEventHandler()->ProcessEvent(event))
        return true;
    if (!window)
        return false;
    // As from the frame's Edit menu, a standard edit command left alone goes to the focus.
    qzWindow* const top = qzGetTopLevelParent(window.Get());
    return top && qz::OfferEditCommandToFocus(*top, event);
}
