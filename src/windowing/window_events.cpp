// The handler chain of a window, and the events and data transfers of the portable half.
#include "windowing/window_watch.h"

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/windowing/help_provider.h>

namespace {

/// Takes one step with the validator of each child, until one fails. If `parent` validates
/// recursively, each child then has its turn as a parent, through `descend`.
template <typename Step>
bool AskValidators(const qzWindowBase& parent, Step step, bool (qzWindowBase::*descend)()) {
    const bool recursive = parent.GetExtraStyle() & qzEX_VALIDATE_RECURSIVELY;
    for (const qz::WindowWatch& child : qz::WatchAll(parent.GetChildren())) {
        qzValidator* validator = child ? child->GetValidator() : nullptr;
        if (validator && !step(*validator))
            return false;
        if (recursive && child && !(child.Get()->*descend)())
            return false;
    }
    return true;
}

bool TransferToWindowOrWarn(qzValidator& validator) {
    if (validator.TransferToWindow())
        return true;
    qzLogWarning("%s", qzTranslate("Could not transfer data to window"));
    qzLog::FlushActiveTarget();
    return false;
}

} // namespace

void qzWindowBase::PushEventHandler(qzEvtHandler* handler) {
    handler->SetNextHandler(m_eventHandler);
    if (m_eventHandler)
        m_eventHandler->SetPreviousHandler(handler);
    m_eventHandler = handler;
}

qzEvtHandler* qzWindowBase::PopEventHandler(bool deleteHandler) {
    qzEvtHandler* handler = m_eventHandler;
    if (!RemoveEventHandler(handler))
        return nullptr;
    if (!deleteHandler)
        return handler;
    delete handler;
    return nullptr;
}

bool qzWindowBase::RemoveEventHandler(qzEvtHandler* handler) {
    if (!handler || handler == this)
        return false;

    qzEvtHandler* previous = nullptr;
    for (qzEvtHandler* link = m_eventHandler; link != handler; link = link->GetNextHandler()) {
        if (!link)
            return false;
        previous = link;
    }

    qzEvtHandler* next = handler->GetNextHandler();
    if (previous)
        previous->SetNextHandler(next);
    else
        m_eventHandler = next ? next : this;
    if (next)
        next->SetPreviousHandler(previous);
    handler->SetNextHandler(nullptr);
    handler->SetPreviousHandler(nullptr);
    return true;
}

qzEvtHandler* qzWindowBase::GetValidatingHandler() {
    return GetValidator();
}

qzEvtHandler* qzWindowBase::GetParentHandler() {
    if ((m_exStyle & qzEX_BLOCK_EVENTS) || !m_parent || m_parent->IsBeingDeleted())
        return nullptr;
    return m_parent->GetEventHandler();
}

bool qzWindowBase::SendOwnEvent(qzEvent& event) {
    event.SetEventObject(this);
    return GetEventHandler()->ProcessEvent(event);
}

bool qzWindowBase::Validate() {
    const auto validate = [this](qzValidator& validator) { return validator.Validate(AsWindow()); };
    return AskValidators(*this, validate, &qzWindowBase::Validate);
}

bool qzWindowBase::TransferDataToWindow() {
    return AskValidators(*this, TransferToWindowOrWarn, &qzWindowBase::TransferDataToWindow);
}

bool qzWindowBase::TransferDataFromWindow() {
    const auto transfer = [](qzValidator& validator) { return validator.TransferFromWindow(); };
    return AskValidators(*this, transfer, &qzWindowBase::TransferDataFromWindow);
}

void qzWindowBase::InitDialog() {
    qzInitDialogEvent event(GetId());
    SendOwnEvent(event);
}

void qzWindowBase::OnInitDialog(qzInitDialogEvent&) {
    TransferDataToWindow();
}

void qzWindowBase::UpdateWindowUI() {
    const qz::WindowWatch self(this);
    qzUpdateUIEvent event(GetId());
    if (!SendOwnEvent(event))
        return;
    if (self && event.GetSetEnabled())
        Enable(event.GetEnabled());
    if (self && event.GetSetText())
        DoUpdateUIText(event.GetText());
    if (self && event.GetSetChecked())
        DoUpdateUIChecked(event.GetChecked());
}

void qzWindowBase::DoUpdateUIText(const qzString&) {}

void qzWindowBase::DoUpdateUIChecked(bool) {}

void qzWindowBase::OnSysColourChanged(qzSysColourChangedEvent&) {
    for (const qz::WindowWatch& child : qz::WatchAll(m_children)) {
        if (child && !child->IsTopLevel()) {
            qzSysColourChangedEvent event;
            child->SendOwnEvent(event);
        }
    }
}

void qzWindowBase::OnHelp(qzHelpEvent& event) {
    qzHelpProvider* provider = qzHelpProvider::Get();
    if (!provider || !provider->ShowHelp(this))
        event.Skip();
}
