/// \file
/// Menus, their items and the menu bar. In a label, '&' marks the mnemonic and the text after a
/// tab names a shortcut: "&Save\tCtrl+S". An unknown id or position changes nothing and gives
/// false, null, qzNOT_FOUND or an empty text.
#pragma once

#include <qz/core/list.h>
#include <qz/core/string_array.h>
#include <qz/windowing/accelerator.h>
#include <qz/windowing/owner_drawn.h>
#include <qz/windowing/window.h>

class qzFrame;
class qzMenu;
class qzMenuBar;
class qzMenuItem;

enum qzItemKind : int { qzITEM_SEPARATOR = -1, qzITEM_NORMAL, qzITEM_CHECK, qzITEM_RADIO };

/// The id of the item that shows a menu's title.
constexpr int qzID_MENU_TITLE = -2;

class QZ_API qzMenuItemBase : public qzObject {
public:
    /// The item is the caller's until a menu accepts it. It owns the submenu.
    static qzMenuItem* New(qzMenu* parent = nullptr, int id = qzID_SEPARATOR,
                           const qzString& text = qzString(), const qzString& help = qzString(),
                           qzItemKind kind = qzITEM_NORMAL, qzMenu* subMenu = nullptr);
    qzMenuItemBase(const qzMenuItemBase&) = delete;
    qzMenuItemBase& operator=(const qzMenuItemBase&) = delete;
    ~qzMenuItemBase() override;

    int GetId() const { return m_id; }
    /// It is the id that makes a separator, not the kind.
    bool IsSeparator() const { return m_id == qzID_SEPARATOR; }
    qzItemKind GetKind() const { return m_kind; }
    qzMenu* GetMenu() const { return m_parentMenu; }
    void SetMenu(qzMenu* menu) { m_parentMenu = menu; }
    bool IsSubMenu() const { return m_subMenu != nullptr; }
    qzMenu* GetSubMenu() const { return m_subMenu; }
    /// Only stores the pointer, so this is for items that are in no menu.
    void SetSubMenu(qzMenu* menu) { m_subMenu = menu; }

    virtual void SetText(const qzString& text) { m_text = text; }
    const qzString& GetText() const { return m_text; }
    /// The text without mnemonic marks and shortcut.
    qzString GetLabel() const { return GetLabelFromText(m_text); }
    static qzString GetLabelFromText(const qzString& text);
    void SetHelp(const qzString& help) { m_help = help; }
    const qzString& GetHelp() const { return m_help; }

    virtual void SetCheckable(bool checkable) { m_kind = checkable ? qzITEM_CHECK : qzITEM_NORMAL; }
    bool IsCheckable() const { return m_kind == qzITEM_CHECK || m_kind == qzITEM_RADIO; }
    virtual void Enable(bool enable = true) { m_isEnabled = enable; }
    virtual bool IsEnabled() const { return m_isEnabled; }
    virtual void Check(bool check = true) { m_isChecked = check; }
    virtual bool IsChecked() const { return m_isChecked; }
    void Toggle() { Check(!IsChecked()); }

    /// The shortcut that the text names, or null. The caller owns it.
    virtual qzAcceleratorEntry* GetAccel() const;
    /// Rewrites the text after the tab. Null removes the shortcut.
    virtual void SetAccel(const qzAcceleratorEntry* entry);

protected:
    qzMenuItemBase(qzMenu* parent, int id, const qzString& text, const qzString& help,
                   qzItemKind kind, qzMenu* subMenu);

private:
    int m_id;
    qzMenu* m_parentMenu;
    qzMenu* m_subMenu;
    qzString m_text;
    qzString m_help;
    qzItemKind m_kind;
    bool m_isChecked = false;
    bool m_isEnabled = true;
};

/// The item data of an owner-drawn native item is its qzMenuItem*.
class QZ_API qzMenuItem : public qzMenuItemBase, public qzOwnerDrawn {
    QZ_CLASS(qzMenuItem)

public:
    explicit qzMenuItem(qzMenu* parent = nullptr, int id = qzID_SEPARATOR,
                        const qzString& text = qzString(), const qzString& help = qzString(),
                        qzItemKind kind = qzITEM_NORMAL, qzMenu* subMenu = nullptr);
    qzMenuItem(qzMenu* parent, int id, const qzString& text, const qzString& help, bool checkable,
               qzMenu* subMenu = nullptr);
    ~qzMenuItem() override;

    /// The item whose address an owner-drawn native item carries as its data, or null when the
    /// data is not the address of a live item of this library (another program's item, say).
    static qzMenuItem* FromItemData(qzUIntPtr data);

    void SetText(const qzString& text) override;
    void SetCheckable(bool checkable) override;
    using qzMenuItemBase::IsCheckable;
    void Enable(bool enable = true) override;
    /// Only for check and radio items. A radio item is unchecked by checking another of its group.
    void Check(bool check = true) override;
    bool IsChecked() const override;

    /// What Windows knows the item by: the handle of its submenu, or else its id.
    qzIntPtr GetRealId() const;

    // The menu keeps these up to date. The first item of a radio group knows the position of the
    // last, and the others know the position of the first.
    void SetAsRadioGroupStart(bool isStart = true) { m_isRadioGroupStart = isStart; }
    bool IsRadioGroupStart() const { return m_isRadioGroupStart; }
    void SetRadioGroupStart(int position) { m_radioIndex = position; }
    void SetRadioGroupEnd(int position) { m_radioIndex = position; }

protected:
    /// Shows the change in the native item too.
    void DoLookChanged() override;

private:
    friend class qzMenu;

    void Init();
    /// qzNOT_FOUND until the item has been added to its menu.
    int FindPosition() const;
    void CheckInRadioGroup(int position);
    void ShowChecked(int position, bool check);

    int m_radioIndex = qzNOT_FOUND;
    bool m_isRadioGroupStart = false;
};

using qzMenuItemList = qzTypedList<qzMenuItem>;

/// The tree of items. Every object of this class is a qzMenu.
class QZ_API qzMenuBase : public qzEvtHandler {
public:
    // These make an item and return it; null if it could not be added. The menu owns the item, and
    // the item its submenu.
    qzMenuItem* Append(int id, const qzString& text, const qzString& help = qzString(),
                       qzItemKind kind = qzITEM_NORMAL);
    qzMenuItem* Append(int id, const qzString& text, qzMenu* subMenu,
                       const qzString& help = qzString());
    qzMenuItem* AppendSeparator() { return Append(qzID_SEPARATOR, qzString()); }
    qzMenuItem* AppendCheckItem(int id, const qzString& text, const qzString& help = qzString()) {
        return Append(id, text, help, qzITEM_CHECK);
    }
    /// Radio items appended in a row form a group, whose first item starts checked.
    qzMenuItem* AppendRadioItem(int id, const qzString& text, const qzString& help = qzString()) {
        return Append(id, text, help, qzITEM_RADIO);
    }
    qzMenuItem* Insert(size_t position, int id, const qzString& text,
                       const qzString& help = qzString(), qzItemKind kind = qzITEM_NORMAL);

    /// The menu owns the item if these succeed.
    bool Append(qzMenuItem* item) { return item && DoAppend(item); }
    bool Insert(size_t position, qzMenuItem* item);

    /// Has the next item start a new column.
    virtual void Break() {}

    // These three take direct children only.
    /// The caller then owns the item.
    qzMenuItem* Remove(qzMenuItem* item) { return item ? DoRemove(item) : nullptr; }
    /// Deletes the item but not its submenu, which the caller then owns.
    bool Delete(qzMenuItem* item) { return item && DoDelete(item); }
    /// Deletes the item with its submenu.
    bool Destroy(qzMenuItem* item) { return item && DoDestroy(item); }
    qzMenuItem* Remove(int id) { return Remove(FindChildItem(id)); }
    bool Delete(int id) { return Delete(FindChildItem(id)); }
    bool Destroy(int id) { return Destroy(FindChildItem(id)); }

    size_t GetMenuItemCount() const { return m_items.GetCount(); }
    const qzMenuItemList& GetMenuItems() const { return m_items; }

    /// The id of the item with this label anywhere in the tree. Menu codes do not count.
    virtual int FindItem(const qzString& label) const;
    /// Searches the whole tree. `menu` receives the menu that holds the item.
    qzMenuItem* FindItem(int id, qzMenu** menu = nullptr) const;
    qzMenuItem* FindChildItem(int id, size_t* position = nullptr) const;
    qzMenuItem* FindItemByPosition(size_t position) const;

    // These act on the item with the id anywhere in the tree.
    void Enable(int id, bool enable);
    bool IsEnabled(int id) const;
    void Check(int id, bool check);
    bool IsChecked(int id) const;
    void SetLabel(int id, const qzString& text);
    qzString GetLabel(int id) const;
    virtual void SetHelpString(int id, const qzString& help);
    virtual qzString GetHelpString(int id) const;

    /// A title takes up the first two positions: itself and a separator.
    virtual void SetTitle(const qzString& title) { m_title = title; }
    const qzString& GetTitle() const { return m_title; }
    long GetStyle() const { return m_style; }

    /// Who is asked first about the menu's commands; at first the menu itself.
    void SetEventHandler(qzEvtHandler* handler) { m_eventHandler = handler; }
    qzEvtHandler* GetEventHandler() const { return m_eventHandler; }
    /// The window that is showing the menu as a popup.
    void SetInvokingWindow(qzWindow* window) { m_invokingWindow = window; }
    qzWindow* GetInvokingWindow() const { return m_invokingWindow; }

    /// Sends qzEVT_UPDATE_UI for every item of the tree and applies what the handlers ask for.
    /// Without a source it asks the invoking window, or else the menu's event handler.
    void UpdateUI(qzEvtHandler* source = nullptr);
    /// Sends qzEVT_COMMAND_MENU_SELECTED to the menu's event handler, then to the invoking window.
    bool SendEvent(int id, int checked = 0);

    /// The bar calls these. They take the submenus along.
    virtual void Attach(qzMenuBar* bar);
    virtual void Detach();
    bool IsAttached() const { return m_menuBar != nullptr; }
    qzMenuBar* GetMenuBar() const { return m_menuBar; }
    void SetParent(qzMenu* parent) { m_menuParent = parent; }
    qzMenu* GetParent() const { return m_menuParent; }

protected:
    qzMenuBase(const qzString& title, long style);

    virtual bool DoAppend(qzMenuItem* item);
    virtual bool DoInsert(size_t position, qzMenuItem* item);
    virtual qzMenuItem* DoRemove(qzMenuItem* item);
    virtual bool DoDelete(qzMenuItem* item);
    virtual bool DoDestroy(qzMenuItem* item);

private:
    qzMenu* AsMenu() const;
    void Adopt(qzMenuItem& item);
    qzMenuItem* InsertNew(size_t position, qzMenuItem* item);

    qzMenuBar* m_menuBar = nullptr;
    qzMenu* m_menuParent = nullptr;
    qzString m_title;
    qzMenuItemList m_items;
    qzWindow* m_invokingWindow = nullptr;
    long m_style;
    qzEvtHandler* m_eventHandler = this;
};

/// A popup menu, a submenu or one of the menus of a bar.
class QZ_API qzMenu : public qzMenuBase {
    QZ_CLASS(qzMenu)

public:
    explicit qzMenu(const qzString& title = qzString(), long style = 0);
    ~qzMenu() override;

    void Break() override { m_breakPending = true; }
    void SetTitle(const qzString& title) override;
    void Attach(qzMenuBar* bar) override;
    /// Has the next radio item that is appended start a new group.
    void EndRadioGroup() { m_radioGroupOpen = false; }

    /// The invoking window, or else the frame of the menu's bar.
    qzWindow* GetWindow() const;
    QZHMENU GetNativeMenu() const { return m_hMenu; }
    /// Sends the event for a command that Windows reports from this menu.
    bool MSWCommand(QZUINT code, QZWORD id);

    // The shortcuts that the labels of the whole tree name, each with its item's id as command.
    size_t CountAccels() const;
    /// `entries` has room for CountAccels() of them. Returns their number.
    size_t CopyAccels(qzAcceleratorEntry* entries) const;
    /// The index among them of the one for this id.
    int FindAccel(int id) const;
    /// Brings the bar's table up to date if the item or its submenu names a shortcut.
    void UpdateAccel(const qzMenuItem* item);

protected:
    bool DoAppend(qzMenuItem* item) override;
    bool DoInsert(size_t position, qzMenuItem* item) override;
    qzMenuItem* DoRemove(qzMenuItem* item) override;

private:
    friend class qzMenuItem;

    bool DoInsertOrAppend(qzMenuItem& item, size_t position);
    void UpdateNativeText(qzMenuItem& item, int position);
    void ShowTitle();
    void RefreshBar();

    bool JoinsRadioGroup(size_t position);
    void AddToRadioGroup(qzMenuItem& item, size_t position, bool isNewGroup);
    qzMenuItem* LeaveRadioGroup(qzMenuItem& item, size_t position);
    qzMenuItem* FindNextInRadioGroup(size_t position) const;
    void NumberRadioGroups();

    bool m_breakPending = false;
    bool m_radioGroupOpen = false;
    QZHMENU m_hMenu;
};

using qzMenuList = qzTypedList<qzMenu>;

/// The list of a frame's menus. Every object of this class is a qzMenuBar. It is a window by type
/// only and has no native window.
class QZ_API qzMenuBarBase : public qzWindow {
public:
    /// The bar owns the menu if these succeed.
    virtual bool Append(qzMenu* menu, const qzString& title);
    virtual bool Insert(size_t position, qzMenu* menu, const qzString& title);
    /// These return the old menu, which the caller then owns.
    virtual qzMenu* Replace(size_t position, qzMenu* menu, const qzString& title);
    virtual qzMenu* Remove(size_t position);

    size_t GetMenuCount() const { return m_menus.GetCount(); }
    qzMenu* GetMenu(size_t position) const;
    const qzMenuList& GetMenus() const { return m_menus; }

    /// Greys a whole menu out. Works only while the bar is attached to a frame.
    virtual void EnableTop(size_t position, bool enable) = 0;
    /// Always true: the bar keeps no record of EnableTop().
    virtual bool IsEnabledTop(size_t) const { return true; }
    virtual void SetLabelTop(size_t position, const qzString& title) = 0;
    virtual qzString GetLabelTop(size_t position) const = 0;

    /// The position of the first menu with this title. Menu codes do not count.
    int FindMenu(const qzString& title) const;
    /// The id of the item with this label in that menu.
    virtual int FindMenuItem(const qzString& title, const qzString& label) const;
    virtual qzMenuItem* FindItem(int id, qzMenu** menu = nullptr) const;

    // These act on the item with the id in any of the menus.
    void Enable(int id, bool enable);
    bool IsEnabled(int id) const;
    void Check(int id, bool check);
    bool IsChecked(int id) const;
    void SetLabel(int id, const qzString& text);
    qzString GetLabel(int id) const;
    void SetHelpString(int id, const qzString& help);
    qzString GetHelpString(int id) const;

    /// The frame calls these.
    virtual void Attach(qzFrame* frame) { m_frame = frame; }
    virtual void Detach() { m_frame = nullptr; }
    bool IsAttached() const { return m_frame != nullptr; }
    qzFrame* GetFrame() const { return m_frame; }

    using qzWindow::Enable;
    using qzWindow::IsEnabled;
    void SetLabel(const qzString& label) override { SetTitle(label); }
    qzString GetLabel() const override { return GetTitle(); }
    bool AcceptsFocusFromKeyboard() const override { return false; }

protected:
    qzMenuBarBase();
    ~qzMenuBarBase() override;

private:
    qzMenu* FindHolder(int id) const;

    qzMenuList m_menus;
    qzFrame* m_frame = nullptr;
};

class QZ_API qzMenuBar : public qzMenuBarBase {
    QZ_CLASS(qzMenuBar)

public:
    qzMenuBar() = default;
    /// The style is ignored.
    explicit qzMenuBar(long) {}
    qzMenuBar(size_t count, qzMenu* const menus[], const qzString titles[]);
    ~qzMenuBar() override;

    bool Append(qzMenu* menu, const qzString& title) override;
    bool Insert(size_t position, qzMenu* menu, const qzString& title) override;
    qzMenu* Replace(size_t position, qzMenu* menu, const qzString& title) override;
    qzMenu* Remove(size_t position) override;
    void EnableTop(size_t position, bool enable) override;
    void SetLabelTop(size_t position, const qzString& title) override;
    qzString GetLabelTop(size_t position) const override;
    void Attach(qzFrame* frame) override;
    /// Has the frame redraw the bar.
    void Refresh(bool eraseBackground = true, const qzRect* rect = nullptr) override;

    /// The native bar, made on the first call and kept in step from then on. Null on failure.
    QZHMENU Create();
    QZHMENU GetNativeMenu() const { return m_nativeBar; }

    /// The shortcuts of all menus, through which the frame translates keystrokes.
    const qzAcceleratorTable& GetCombinedAccelTable() const { return m_combinedTable; }
    void RebuildAccelTable();

private:
    int FindNativePosition(const qzMenu* menu) const;
    void InsertNative(int nativePosition, size_t position);
    void RemoveNative(const qzMenu* menu);
    void OnMenusChanged();

    qzArrayString m_titles;
    QZHMENU m_nativeBar = nullptr;
    qzAcceleratorTable m_combinedTable;
};
