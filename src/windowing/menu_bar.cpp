#include <qz/windowing/menu.h>

#include <qz/win32.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/window_utils.h>

#include <vector>

namespace {

/// As a native position: after the last item.
constexpr int kAtEnd = qzNOT_FOUND;

} // namespace

qzMenuBarBase::qzMenuBarBase() {
    m_menus.DeleteContents(true);
}

qzMenuBarBase::~qzMenuBarBase() = default;

qzMenu* qzMenuBarBase::GetMenu(size_t position) const {
    return position < GetMenuCount() ? m_menus.Item(position)->GetData() : nullptr;
}

bool qzMenuBarBase::Append(qzMenu* menu, const qzString&) {
    if (!menu)
        return false;
    m_menus.Append(menu);
    menu->Attach(static_cast<qzMenuBar*>(this));
    return true;
}

bool qzMenuBarBase::Insert(size_t position, qzMenu* menu, const qzString& title) {
    if (position == GetMenuCount())
        return qzMenuBarBase::Append(menu, title);
    if (!menu || position > GetMenuCount())
        return false;
    m_menus.Insert(m_menus.Item(position), menu);
    menu->Attach(static_cast<qzMenuBar*>(this));
    return true;
}

qzMenu* qzMenuBarBase::Replace(size_t position, qzMenu* menu, const qzString&) {
    qzMenu* const old = GetMenu(position);
    if (!menu || !old)
        return nullptr;
    m_menus.Item(position)->SetData(menu);
    old->Detach();
    menu->Attach(static_cast<qzMenuBar*>(this));
    return old;
}

qzMenu* qzMenuBarBase::Remove(size_t position) {
    qzMenu* const menu = GetMenu(position);
    if (menu) {
        delete m_menus.DetachNode(m_menus.Item(position));
        menu->Detach();
    }
    return menu;
}

int qzMenuBarBase::FindMenu(const qzString& title) const {
    const qzString wanted = qzStripMenuCodes(title);
    for (size_t position = 0; position < GetMenuCount(); ++position) {
        if (qzStripMenuCodes(GetLabelTop(position)) == wanted)
            return static_cast<int>(position);
    }
    return qzNOT_FOUND;
}

int qzMenuBarBase::FindMenuItem(const qzString& title, const qzString& label) const {
    const int position = FindMenu(title);
    return position == qzNOT_FOUND ? qzNOT_FOUND : GetMenu(position)->FindItem(label);
}

qzMenuItem* qzMenuBarBase::FindItem(int id, qzMenu** menu) const {
    if (menu)
        *menu = nullptr;
    for (const qzMenu* each : m_menus) {
        if (qzMenuItem* const item = each->FindItem(id, menu))
            return item;
    }
    return nullptr;
}

/// The menu that holds the item with this id, or null.
qzMenu* qzMenuBarBase::FindHolder(int id) const {
    qzMenu* menu = nullptr;
    FindItem(id, &menu);
    return menu;
}

void qzMenuBarBase::Enable(int id, bool enable) {
    if (qzMenu* const menu = FindHolder(id))
        menu->Enable(id, enable);
}

bool qzMenuBarBase::IsEnabled(int id) const {
    const qzMenu* const menu = FindHolder(id);
    return menu && menu->IsEnabled(id);
}

void qzMenuBarBase::Check(int id, bool check) {
    qzMenuItem* const item = FindItem(id);
    if (item && item->IsCheckable())
        item->Check(check);
}

bool qzMenuBarBase::IsChecked(int id) const {
    const qzMenu* const menu = FindHolder(id);
    return menu && menu->IsChecked(id);
}

void qzMenuBarBase::SetLabel(int id, const qzString& text) {
    if (qzMenu* const menu = FindHolder(id))
        menu->SetLabel(id, text);
}

qzString qzMenuBarBase::GetLabel(int id) const {
    const qzMenu* const menu = FindHolder(id);
    return menu ? menu->GetLabel(id) : qzString();
}

void qzMenuBarBase::SetHelpString(int id, const qzString& help) {
    if (qzMenu* const menu = FindHolder(id))
        menu->SetHelpString(id, help);
}

qzString qzMenuBarBase::GetHelpString(int id) const {
    const qzMenu* const menu = FindHolder(id);
    return menu ? menu->GetHelpString(id) : qzString();
}

QZ_DYNAMIC_CLASS(qzMenuBar, qzWindow)

qzMenuBar::qzMenuBar(size_t count, qzMenu* const menus[], const qzString titles[]) {
    for (size_t i = 0; i < count; ++i)
        qzMenuBar::Append(menus[i], titles[i]);
}

qzMenuBar::~qzMenuBar() {
    // The menus destroy their own handles. The native bar of a frame goes with the frame's window.
    for (const qzMenu* menu : GetMenus())
        RemoveNative(menu);
    if (m_nativeBar && !IsAttached())
        ::DestroyMenu(m_nativeBar);
}

QZHMENU qzMenuBar::Create() {
    if (!m_nativeBar) {
        m_nativeBar = ::CreateMenu();
        for (size_t position = 0; position < GetMenuCount(); ++position)
            InsertNative(kAtEnd, position);
    }
    return m_nativeBar;
}

void qzMenuBar::Attach(qzFrame* frame) {
    qzMenuBarBase::Attach(frame);
    RebuildAccelTable();
}

void qzMenuBar::Refresh(bool, const qzRect*) {
    if (IsAttached())
        ::DrawMenuBar(GetFrame()->GetHWND());
}

bool qzMenuBar::Append(qzMenu* menu, const qzString& title) {
    return qzMenuBar::Insert(GetMenuCount(), menu, title);
}

bool qzMenuBar::Insert(size_t position, qzMenu* menu, const qzString& title) {
    if (!menu || !menu->GetNativeMenu() || !qzMenuBarBase::Insert(position, menu, title))
        return false;
    m_titles.Insert(title, position);
    InsertNative(FindNativePosition(GetMenu(position + 1)), position);
    OnMenusChanged();
    return true;
}

qzMenu* qzMenuBar::Replace(size_t position, qzMenu* menu, const qzString& title) {
    qzMenu* const old = qzMenuBarBase::Replace(position, menu, title);
    if (!old)
        return nullptr;
    m_titles[position] = title;
    const int nativePosition = FindNativePosition(old);
    RemoveNative(old);
    InsertNative(nativePosition, position);
    OnMenusChanged();
    return old;
}

qzMenu* qzMenuBar::Remove(size_t position) {
    qzMenu* const menu = qzMenuBarBase::Remove(position);
    if (!menu)
        return nullptr;
    m_titles.RemoveAt(position);
    RemoveNative(menu);
    OnMenusChanged();
    return menu;
}

void qzMenuBar::EnableTop(size_t position, bool enable) {
    const int nativePosition = FindNativePosition(GetMenu(position));
    if (!IsAttached() || nativePosition == qzNOT_FOUND)
        return;
    ::EnableMenuItem(m_nativeBar, nativePosition,
                     MF_BYPOSITION | (enable ? MF_ENABLED : MF_GRAYED));
    Refresh();
}

void qzMenuBar::SetLabelTop(size_t position, const qzString& title) {
    if (position >= GetMenuCount())
        return;
    m_titles[position] = title;

    const int nativePosition = FindNativePosition(GetMenu(position));
    if (nativePosition == qzNOT_FOUND)
        return;
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING;
    info.dwTypeData = const_cast<char*>(title.c_str());
    ::SetMenuItemInfoA(m_nativeBar, nativePosition, TRUE, &info);
    Refresh();
}

qzString qzMenuBar::GetLabelTop(size_t position) const {
    return position < GetMenuCount() ? m_titles[position] : qzString();
}

void qzMenuBar::RebuildAccelTable() {
    std::vector<qzAcceleratorEntry> entries;
    for (const qzMenu* menu : GetMenus()) {
        const size_t used = entries.size();
        entries.resize(used + menu->CountAccels());
        menu->CopyAccels(entries.data() + used);
    }
    m_combinedTable = entries.empty()
                          ? qzAcceleratorTable()
                          : qzAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

/// Searched for, because an MDI frame adds items of its own to the native bar.
int qzMenuBar::FindNativePosition(const qzMenu* menu) const {
    const int count = menu && m_nativeBar ? ::GetMenuItemCount(m_nativeBar) : 0;
    for (int position = 0; position < count; ++position) {
        if (::GetSubMenu(m_nativeBar, position) == menu->GetNativeMenu())
            return position;
    }
    return qzNOT_FOUND;
}

void qzMenuBar::InsertNative(int nativePosition, size_t position) {
    if (m_nativeBar) {
        ::InsertMenuA(m_nativeBar, nativePosition, MF_BYPOSITION | MF_POPUP,
                      reinterpret_cast<UINT_PTR>(GetMenu(position)->GetNativeMenu()),
                      m_titles[position].c_str());
    }
}

void qzMenuBar::RemoveNative(const qzMenu* menu) {
    const int nativePosition = FindNativePosition(menu);
    if (nativePosition != qzNOT_FOUND)
        ::RemoveMenu(m_nativeBar, nativePosition, MF_BYPOSITION);
}

void qzMenuBar::OnMenusChanged() {
    RebuildAccelTable();
    Refresh();
}
