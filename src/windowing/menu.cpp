// Keeps a native popup menu in step with the list of items, position for position.
#include <qz/windowing/menu.h>

#include <qz/win32.h>
#include <qz/windowing/frame.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "windowing/accelerator_text.h"
#include "windowing/object_watch.h"
#include "windowing/window_private.h"

namespace {

using Entries = std::vector<qzAcceleratorEntry>;

void CollectAccelerators(const qzMenuItem& item, Entries& entries) {
    if (item.IsSubMenu()) {
        for (const qzMenuItem* child : item.GetSubMenu()->GetMenuItems())
            CollectAccelerators(*child, entries);
    } else if (!item.IsSeparator()) {
        if (const auto entry = qz::ParseAccelerator(item.GetText()))
            entries.emplace_back(entry->GetFlags(), entry->GetKeyCode(), item.GetId());
    }
}

/// Read from the labels each time, so that the two cannot drift apart.
Entries AcceleratorsOf(const qzMenu& menu) {
    Entries entries;
    for (const qzMenuItem* item : menu.GetMenuItems())
        CollectAccelerators(*item, entries);
    return entries;
}

MENUITEMINFOA ItemInfo(UINT mask) {
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = mask;
    return info;
}

/// An owner-drawn item gets its text too, because Windows looks for the mnemonic there.
void DescribeContents(qzMenuItem& item, MENUITEMINFOA& info) {
    info.fMask |= MIIM_FTYPE | MIIM_DATA;
    info.fType = item.IsOwnerDrawn() ? info.fType | MFT_OWNERDRAW : info.fType & ~MFT_OWNERDRAW;
    info.dwItemData = item.IsOwnerDrawn() ? reinterpret_cast<ULONG_PTR>(&item) : 0;
    if (item.IsSeparator()) {
        info.fType |= MFT_SEPARATOR;
    } else {
        info.fMask |= MIIM_STRING;
        info.dwTypeData = const_cast<char*>(item.GetText().c_str());
    }
}

UINT InitialState(const qzMenuItem& item) {
    const bool ticked = item.GetKind() == qzITEM_CHECK && item.qzMenuItemBase::IsChecked();
    return (ticked ? MF_CHECKED : 0) | (item.IsEnabled() ? 0 : MF_GRAYED) |
           (item.GetId() == qzID_MENU_TITLE ? MFS_DEFAULT : 0);
}

bool IsRadio(const qzMenuItem* item) {
    return item && item->GetKind() == qzITEM_RADIO;
}

} // namespace

QZ_DYNAMIC_CLASS(qzMenu, qzEvtHandler)

qzMenu::qzMenu(const qzString& title, long style)
    : qzMenuBase(title, style), m_hMenu(::CreatePopupMenu()) {
    ShowTitle();
}

qzMenu::~qzMenu() {
    qz::ForgetPopupMenu(this);
    qz::ObjectWatch<qzMenuBase>::Forget(this);
    // A native menu takes its submenus with it. A bar lets go of its menus before it deletes them.
    if (!GetParent())
        ::DestroyMenu(m_hMenu);
}

void qzMenu::Attach(qzMenuBar* bar) {
    qzMenuBase::Attach(bar);
    EndRadioGroup();
}

qzWindow* qzMenu::GetWindow() const {
    if (GetInvokingWindow())
        return GetInvokingWindow();
    return IsAttached() ? GetMenuBar()->GetFrame() : nullptr;
}

bool qzMenu::MSWCommand(QZUINT, QZWORD id) {
    if (id != static_cast<QZWORD>(qzID_MENU_TITLE)) {
        const UINT state = ::GetMenuState(m_hMenu, id, MF_BYCOMMAND);
        SendEvent(id, state == static_cast<UINT>(-1) ? 0 : state & MF_CHECKED);
    }
    return true;
}

void qzMenu::SetTitle(const qzString& title) {
    qzMenuBase::SetTitle(title);
    ShowTitle();
}

void qzMenu::ShowTitle() {
    qzMenuItem* const first = FindItemByPosition(0);
    const bool shown = first && first->GetId() == qzID_MENU_TITLE;
    if (shown && !GetTitle().IsEmpty()) {
        first->SetText(GetTitle());
    } else if (shown) {
        Destroy(first);
        qzMenuItem* const below = FindItemByPosition(0);
        if (below && below->IsSeparator())
            Destroy(below);
    } else if (!GetTitle().IsEmpty()) {
        const bool breakPending = std::exchange(m_breakPending, false);
        if (Insert(0, qzID_MENU_TITLE, GetTitle()))
            Insert(1, qzID_SEPARATOR, qzString());
        m_breakPending = breakPending;
    }
}

bool qzMenu::DoAppend(qzMenuItem* item) {
    const size_t position = GetMenuItemCount();
    if (!qzMenuBase::DoAppend(item) || !DoInsertOrAppend(*item, position))
        return false;
    if (IsRadio(item))
        AddToRadioGroup(*item, position, !m_radioGroupOpen);
    m_radioGroupOpen = IsRadio(item);
    return true;
}

bool qzMenu::DoInsert(size_t position, qzMenuItem* item) {
    if (!qzMenuBase::DoInsert(position, item) || !DoInsertOrAppend(*item, position))
        return false;
    if (IsRadio(item))
        AddToRadioGroup(*item, position, !JoinsRadioGroup(position));
    else
        NumberRadioGroups();
    return true;
}

/// Adds the native item for one that is in the list, or else takes that out of the list again.
bool qzMenu::DoInsertOrAppend(qzMenuItem& item, size_t position) {
    MENUITEMINFOA info = ItemInfo(MIIM_ID | MIIM_STATE);
    info.wID = static_cast<UINT>(item.GetRealId());
    info.fState = InitialState(item);
    info.fType = m_breakPending ? MFT_MENUBREAK : 0;
    DescribeContents(item, info);
    if (item.IsSubMenu()) {
        info.fMask |= MIIM_SUBMENU;
        info.hSubMenu = item.GetSubMenu()->GetNativeMenu();
    }

    if (!::InsertMenuItemA(m_hMenu, static_cast<UINT>(position), TRUE, &info)) {
        qzMenuBase::DoRemove(&item);
        return false;
    }
    m_breakPending = false;
    UpdateAccel(&item);
    RefreshBar();
    return true;
}

qzMenuItem* qzMenu::DoRemove(qzMenuItem* item) {
    const int position = GetMenuItems().IndexOf(item);
    if (position == qzNOT_FOUND)
        return nullptr;

    qzMenuItem* const heir = LeaveRadioGroup(*item, position);
    ::RemoveMenu(m_hMenu, position, MF_BYPOSITION);
    qzMenuBase::DoRemove(item);
    NumberRadioGroups();
    if (heir)
        heir->Check();

    UpdateAccel(item);
    RefreshBar();
    return item;
}

void qzMenu::UpdateNativeText(qzMenuItem& item, int position) {
    MENUITEMINFOA info = ItemInfo(MIIM_FTYPE);
    if (!::GetMenuItemInfoA(m_hMenu, position, TRUE, &info))
        return;
    DescribeContents(item, info);
    ::SetMenuItemInfoA(m_hMenu, position, TRUE, &info);
}

void qzMenu::RefreshBar() {
    if (IsAttached())
        GetMenuBar()->Refresh();
}

// A radio group consists of the radio items from one that is marked as a start up to the next.

/// Whether the radio item just inserted belongs to a group that is there already. In front of a
/// group, it takes over the mark.
bool qzMenu::JoinsRadioGroup(size_t position) {
    qzMenuItem* const item = FindItemByPosition(position);
    qzMenuItem* const next = FindItemByPosition(position + 1);
    item->SetAsRadioGroupStart(false);
    if (FindNextInRadioGroup(position) ||
        (position > 0 && IsRadio(FindItemByPosition(position - 1))))
        return true;
    if (!IsRadio(next))
        return false;
    next->SetAsRadioGroupStart(false);
    item->SetAsRadioGroupStart();
    return true;
}

void qzMenu::AddToRadioGroup(qzMenuItem& item, size_t position, bool isNewGroup) {
    if (isNewGroup)
        item.SetAsRadioGroupStart();
    NumberRadioGroups();
    if (isNewGroup || item.qzMenuItemBase::IsChecked())
        item.CheckInRadioGroup(static_cast<int>(position));
}

/// Returns the item that has to be checked in place of the one that is about to go, if any.
qzMenuItem* qzMenu::LeaveRadioGroup(qzMenuItem& item, size_t position) {
    if (!IsRadio(&item))
        return nullptr;

    qzMenuItem* first = nullptr;
    if (!item.IsRadioGroupStart())
        first = FindItemByPosition(item.m_radioIndex);
    else if ((first = FindNextInRadioGroup(position)))
        first->SetAsRadioGroupStart();
    else if (position + 1 == GetMenuItemCount())
        EndRadioGroup();

    item.SetAsRadioGroupStart(false);
    return item.qzMenuItemBase::IsChecked() ? first : nullptr;
}

qzMenuItem* qzMenu::FindNextInRadioGroup(size_t position) const {
    for (auto* node = GetMenuItems().Item(position)->GetNext(); node; node = node->GetNext()) {
        if (IsRadio(node->GetData()))
            return node->GetData()->IsRadioGroupStart() ? nullptr : node->GetData();
    }
    return nullptr;
}

void qzMenu::NumberRadioGroups() {
    qzMenuItem* start = nullptr;
    int startPosition = 0;
    int position = 0;
    for (qzMenuItem* item : GetMenuItems()) {
        // An item that has stopped being a radio item passes its mark on to the next one.
        if (std::exchange(item->m_isRadioGroupStart, false))
            start = nullptr;
        if (IsRadio(item)) {
            if (!start) {
                start = item;
                startPosition = position;
                item->SetAsRadioGroupStart();
            }
            item->SetRadioGroupStart(startPosition);
            start->SetRadioGroupEnd(position);
        }
        ++position;
    }
}

size_t qzMenu::CountAccels() const {
    return AcceleratorsOf(*this).size();
}

size_t qzMenu::CopyAccels(qzAcceleratorEntry* entries) const {
    const Entries all = AcceleratorsOf(*this);
    std::copy(all.begin(), all.end(), entries);
    return all.size();
}

int qzMenu::FindAccel(int id) const {
    const Entries all = AcceleratorsOf(*this);
    const auto found = std::find_if(all.begin(), all.end(),
                                    [id](const auto& entry) { return entry.GetCommand() == id; });
    return found == all.end() ? qzNOT_FOUND : static_cast<int>(found - all.begin());
}

void qzMenu::UpdateAccel(const qzMenuItem* item) {
    if (!IsAttached())
        return;
    Entries named;
    CollectAccelerators(*item, named);
    if (!named.empty())
        GetMenuBar()->RebuildAccelTable();
}
