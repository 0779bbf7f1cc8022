#include <qz/windowing/menu.h>

#include <qz/win32.h>
#include <qz/windowing/system_settings.h>

#include "windowing/accelerator_text.h"

#include <unordered_set>

QZ_DYNAMIC_CLASS(qzMenuItem, qzObject)

namespace {

/// Windows hands an owner-drawn item's data back as a bare number, which may be anything when the
/// item is not ours, so it is looked up here before it is taken for an address. Never freed, so
/// that items deleted during the program's exit still find it.
std::unordered_set<const qzMenuItem*>& LiveItems() {
    static auto* const items = new std::unordered_set<const qzMenuItem*>;
    return *items;
}

} // namespace

qzMenuItem* qzMenuItemBase::New(qzMenu* parent, int id, const qzString& text, const qzString& help,
                                qzItemKind kind, qzMenu* subMenu) {
    return new qzMenuItem(parent, id, text, help, kind, subMenu);
}

qzMenuItem::qzMenuItem(qzMenu* parent, int id, const qzString& text, const qzString& help,
                       qzItemKind kind, qzMenu* subMenu)
    : qzMenuItemBase(parent, id, text, help, kind, subMenu),
      qzOwnerDrawn(text, kind == qzITEM_CHECK || kind == qzITEM_RADIO) {
    SetRadio(kind == qzITEM_RADIO);
    Init();
}

qzMenuItem::qzMenuItem(qzMenu* parent, int id, const qzString& text, const qzString& help,
                       bool checkable, qzMenu* subMenu)
    : qzMenuItemBase(parent, id, text, help, checkable ? qzITEM_CHECK : qzITEM_NORMAL, subMenu),
      qzOwnerDrawn(text, checkable, true) {
    Init();
}

qzMenuItem::~qzMenuItem() {
    LiveItems().erase(this);
}

qzMenuItem* qzMenuItem::FromItemData(qzUIntPtr data) {
    auto* const item = reinterpret_cast<qzMenuItem*>(data);
    return data && LiveItems().count(item) ? item : nullptr;
}

void qzMenuItem::Init() {
    LiveItems().insert(this);
    SetTextColour(qzSystemSettings::GetColour(qzSYS_COLOUR_MENU_TEXT));
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_MENU));
    SetOwnerDrawn(false);
    SetAccelString(GetText().AfterFirst('\t'));
}

// Native items are addressed by position: ids need not be unique, and a submenu has none.
int qzMenuItem::FindPosition() const {
    return GetMenu() ? GetMenu()->GetMenuItems().IndexOf(this) : qzNOT_FOUND;
}

qzIntPtr qzMenuItem::GetRealId() const {
    return IsSubMenu() ? reinterpret_cast<qzIntPtr>(GetSubMenu()->GetNativeMenu()) : GetId();
}

void qzMenuItem::SetText(const qzString& text) {
    if (text == GetText())
        return;
    const bool sameShortcut = qz::ParseAccelerator(text) == qz::ParseAccelerator(GetText());
    qzMenuItemBase::SetText(text);
    SetName(GetText());
    SetAccelString(GetText().AfterFirst('\t'));

    const int position = FindPosition();
    if (position == qzNOT_FOUND)
        return;
    GetMenu()->UpdateNativeText(*this, position);
    if (!sameShortcut && GetMenu()->IsAttached())
        GetMenu()->GetMenuBar()->RebuildAccelTable();
}

void qzMenuItem::DoLookChanged() {
    const int position = FindPosition();
    if (position != qzNOT_FOUND)
        GetMenu()->UpdateNativeText(*this, position);
}

void qzMenuItem::SetCheckable(bool checkable) {
    qzMenuItemBase::SetCheckable(checkable);
    qzOwnerDrawn::SetCheckable(checkable);
    SetRadio(false);
    if (GetMenu())
        GetMenu()->NumberRadioGroups();
}

void qzMenuItem::Enable(bool enable) {
    if (enable == qzMenuItemBase::IsEnabled())
        return;
    qzMenuItemBase::Enable(enable);

    const int position = FindPosition();
    if (position != qzNOT_FOUND) {
        ::EnableMenuItem(GetMenu()->GetNativeMenu(), position,
                         MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    }
}

bool qzMenuItem::IsChecked() const {
    const int position = FindPosition();
    if (position == qzNOT_FOUND)
        return qzMenuItemBase::IsChecked();
    const UINT state = ::GetMenuState(GetMenu()->GetNativeMenu(), position, MF_BYPOSITION);
    return state != static_cast<UINT>(-1) && (state & MF_CHECKED);
}

void qzMenuItem::Check(bool check) {
    const bool isRadio = GetKind() == qzITEM_RADIO;
    if (!IsCheckable() || check == qzMenuItemBase::IsChecked() || (isRadio && !check))
        return;

    const int position = FindPosition();
    if (position == qzNOT_FOUND)
        qzMenuItemBase::Check(check);
    else if (isRadio)
        CheckInRadioGroup(position);
    else
        ShowChecked(position, check);
}

void qzMenuItem::CheckInRadioGroup(int position) {
    const int first = m_isRadioGroupStart ? position : m_radioIndex;
    const qzMenuItem* const start = GetMenu()->FindItemByPosition(first);
    if (!start)
        return;

    int index = 0;
    for (qzMenuItem* item : GetMenu()->GetMenuItems()) {
        // Items of other kinds may have been inserted in between.
        if (index >= first && index <= start->m_radioIndex && item->GetKind() == qzITEM_RADIO)
            item->ShowChecked(index, item == this);
        ++index;
    }
}

void qzMenuItem::ShowChecked(int position, bool check) {
    qzMenuItemBase::Check(check);
    const HMENU menu = GetMenu()->GetNativeMenu();
    if (check && GetKind() == qzITEM_RADIO)
        ::CheckMenuRadioItem(menu, position, position, position, MF_BYPOSITION);
    else
        ::CheckMenuItem(menu, position, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
}
