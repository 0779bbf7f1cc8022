#include <qz/windowing/frame.h>

#include <qz/windowing/menu.h>

#include "windowing/edit_commands.h"
#include "windowing/frame_updates.h"
#include "windowing/object_watch.h"
#include "windowing/window_watch.h"

#include <unordered_map>

namespace {

std::unordered_map<const qzFrameBase*, qz::UpdateAnswer> earlyAnswers;

void ApplyUpdate(qzMenuItem& item, const qzUpdateUIEvent& answer) {
    if (answer.GetSetText())
        item.SetText(answer.GetText());
    if (answer.GetSetChecked())
        item.Check(answer.GetChecked());
    if (answer.GetSetEnabled())
        item.Enable(answer.GetEnabled());
}

bool AnswerEarly(const qzFrameBase& frame, qzUpdateUIEvent& event) {
    const auto found = earlyAnswers.find(&frame);
    if (found == earlyAnswers.end())
        return false;
    // The answer may destroy the frame, and the entry with it.
    const qz::UpdateAnswer answer = found->second;
    return answer(event);
}

/// Whether the frame's own early answer, the window with the focus, or else the frame, answered.
/// While the focus is in the frame, a standard edit item that none of them answers is enabled
/// when choosing it would do anything. (With the focus in another window, such as a find dialog,
/// the item stays as it is: the frame takes the focus back before its menu opens.)
bool AskAbout(qzFrameBase& frame, const qz::WindowWatch& focus, qzUpdateUIEvent& event) {
    event.SetEventObject(&frame);
    if (AnswerEarly(frame, event))
        return true;
    const qz::WindowWatch self(&frame);
    if ((focus ? focus.Get() : &frame)->GetEventHandler()->ProcessEvent(event) || !self)
        return true;
    if (!focus || !qz::IsStandardEditCommand(event.GetId()))
        return false;
    event.Enable(qz::EditCommandWouldRun(frame, frame, event.GetId()));
    return true;
}

} // namespace

void qz::AnswerUpdatesBeforeFocus(const qzFrameBase& frame, UpdateAnswer answer) {
    earlyAnswers[&frame] = std::move(answer);
}

void qz::ForgetUpdateAnswer(const qzFrameBase& frame) {
    earlyAnswers.erase(&frame);
}

bool qz::FrameAnswersBeforeFocus(const qzWindow& window, int id) {
    for (const qzWindow* outer = &window; outer; outer = outer->GetParent()) {
        const auto* frame = dynamic_cast<const qzFrameBase*>(outer);
        qzUpdateUIEvent event(id);
        if (frame && earlyAnswers.count(frame) && AnswerEarly(*frame, event))
            return true;
    }
    return false;
}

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
    qzMenuItem* item = bar->FindItem(id);
    if (item && !item->IsEnabled()) {
        // Idle time enables items, and a key queued behind the change that enables one comes first.
        const qz::WindowWatch self(this);
        qzUpdateUIEvent update(id);
        const bool answered = AskAbout(*this, qz::WindowWatch(qzFindFocusDescendant(this)), update);
        if (!self || !GetMenuBar())
            return true;
        item = GetMenuBar()->FindItem(id);
        if (item && answered)
            ApplyUpdate(*item, update);
    }
    if (item) {
        if (!item->IsEnabled())
            return true;
        if (item->IsCheckable()) {
            item->Toggle();
            event.SetInt(item->IsChecked());
        }
    }
    const qz::WindowWatch self(this);
    if (!SendOwnEvent(event) && self)
        qz::OfferEditCommandToFocus(*this, event);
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

// Not the window's own idle handling, which would also ask about the frame's own id: a handler
// that answers for every menu item would then disable the whole frame.
void qzFrameBase::OnIdle(qzIdleEvent&) {
    const qz::WindowWatch self(this);
    DoMenuUpdates();
    if (self)
        NoticeMouseLeaving();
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
    const qz::ObjectWatch<qzMenuBase> walked(menu);
    const auto going = [&] { return self && owner && walked; };

    // By position, because a handler may add or remove items.
    for (size_t i = 0; going() && i < menu->GetMenuItemCount(); ++i) {
        qzMenuItem* item = menu->FindItemByPosition(i);
        if (!item->IsSeparator()) {
            qzUpdateUIEvent event(item->GetId());
            const bool answered = AskAbout(*this, focus, event);
            if (!going() || menu->FindItemByPosition(i) != item)
                continue;
            if (answered)
                ApplyUpdate(*item, event);
        }
        if (item->IsSubMenu())
            DoMenuUpdates(item->GetSubMenu(), focus.Get());
    }
}
