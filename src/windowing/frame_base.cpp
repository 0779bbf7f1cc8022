#include <qz/windowing/frame.h>

#include <qz/windowing/menu.h>

#include "windowing/window_watch.h"

namespace {

void ApplyUpdate(qzMenuItem& item, const qzUpdateUIEvent& answer) {
    if (answer.GetSetText())
        item.SetText(answer.GetText());
    if (answer.GetSetChecked())
        item.Check(answer.GetChecked());
    if (answer.GetSetEnabled())
        item.Enable(answer.GetEnabled());
}

} // namespace

QZ_EVENT_TABLE(qzFrameBase, qzTopLevelWindowMSW, qzOn(qzEVT_IDLE, &qzFrameBase::OnIdle),
               qzOn(qzEVT_MENU_HIGHLIGHT, &qzFrameBase::OnMenuHighlight))

qzFrame* qzFrameBase::New(qzWindow* parent, qzWindowID id, const qzString& title,
                          const qzPoint& pos, const qzSize& size, long style,
                          const qzString& name) {
    return new qzFrame(parent, id, title, pos, size, style, name);
}

void qzFrameBase::SendSizeEvent() {}
void qzFrameBase::PositionMenuBar() {}
void qzFrameBase::PositionStatusBar() {}
void qzFrameBase::PositionToolBar() {}

void qzFrameBase::SetMenuBar(qzMenuBar* bar) {
    if (bar == GetMenuBar())
        return;

    DetachMenuBar();
    AttachMenuBar(bar);
}

void qzFrameBase::DetachMenuBar() {
    if (m_menuBar) {
        m_menuBar->Detach();
        m_menuBar = nullptr;
    }
}

void qzFrameBase::AttachMenuBar(qzMenuBar* bar) {
    if (bar) {
        bar->Attach(static_cast<qzFrame*>(this));
        m_menuBar = bar;
    }
}

bool qzFrameBase::ProcessCommand(int id) {
    const qzMenuBar* bar = GetMenuBar();
    if (!bar)
        return false;

    qzCommandEvent event(qzEVT_COMMAND_MENU_SELECTED, id);
    if (qzMenuItem* item = bar->FindItem(id)) {
        if (!item->IsEnabled())
            return true;
        if (item->IsCheckable()) {
            item->Toggle();
            event.SetInt(item->IsChecked());
        }
    }
    SendOwnEvent(event);
    return true;
}

bool qzFrameBase::ShowMenuHelp(qzStatusBarBase*, int menuId) {
    const bool show = menuId != qzID_SEPARATOR && menuId != qzID_MENU_TITLE;
    const qzMenuItem* item = show && GetMenuBar() ? GetMenuBar()->FindItem(menuId) : nullptr;
    const qzString help = item ? item->GetHelp() : qzString();
    DoGiveHelp(help, show);
    return !help.IsEmpty();
}

void qzFrameBase::OnMenuHighlight(qzMenuEvent& event) {
    ShowMenuHelp(GetStatusBar(), event.GetMenuId());
}

void qzFrameBase::OnIdle(qzIdleEvent&) {
    DoMenuUpdates();
}

void qzFrameBase::DoMenuUpdates() {
    if (!GetMenuBar())
        return;

    const qz::WindowWatch self(this);
    const qz::WindowWatch focus(qzFindFocusDescendant(this));
    for (size_t i = 0; self && GetMenuBar() && i < GetMenuBar()->GetMenuCount(); ++i)
        DoMenuUpdates(GetMenuBar()->GetMenu(i), focus.Get());
}

void qzFrameBase::DoMenuUpdates(qzMenu* menu, qzWindow* focusWindow) {
    const qz::WindowWatch self(this);
    const qz::WindowWatch focus(focusWindow);
    const qz::WindowWatch owner(menu->IsAttached() ? menu->GetMenuBar() : self.Get());

    // By position, because a handler may add or remove items.
    for (size_t i = 0; self && owner && i < menu->GetMenuItemCount(); ++i) {
        qzMenuItem* item = menu->FindItemByPosition(i);
        if (!item->IsSeparator()) {
            qzUpdateUIEvent event(item->GetId());
            event.SetEventObject(this);
            const bool answered = (focus ? focus : self)->GetEventHandler()->ProcessEvent(event);
            if (!self || !owner || menu->FindItemByPosition(i) != item)
                continue;
            if (answered)
                ApplyUpdate(*item, event);
        }
        if (item->IsSubMenu())
            DoMenuUpdates(item->GetSubMenu(), focus.Get());
    }
}
