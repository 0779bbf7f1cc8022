#include <qz/windowing/dialog.h>

QZ_EVENT_TABLE(qzDialogBase, qzTopLevelWindowMSW, qzOn(qzEVT_SET_FOCUS, &qzDialogBase::OnFocus),
               qzOn(qzEVT_CHILD_FOCUS, &qzDialogBase::OnChildFocus),
               qzOn(qzEVT_NAVIGATION_KEY, &qzDialogBase::OnNavigationKey))

void qzDialogBase::Init() {
    m_returnCode = 0;
    m_exStyle |= qzEX_BLOCK_EVENTS;
    m_container.SetContainerWindow(this);
}

void qzDialogBase::SetFocus() {
    if (!m_container.DoSetFocus())
        qzWindow::SetFocus();
}

qzWindow* qzDialogBase::GetDefaultItem() const {
    return m_container.GetDefaultItem();
}

qzWindow* qzDialogBase::SetDefaultItem(qzWindow* item) {
    return m_container.SetDefaultItem(item);
}

void qzDialogBase::SetTmpDefaultItem(qzWindow* item) {
    m_container.SetTmpDefaultItem(item);
}

void qzDialogBase::RemoveChild(qzWindowBase* child) {
    m_container.HandleOnWindowDestroy(child);
    qzTopLevelWindow::RemoveChild(child);
}

void qzDialogBase::OnFocus(qzFocusEvent& event) {
    m_container.HandleOnFocus(event);
}

void qzDialogBase::OnChildFocus(qzChildFocusEvent& event) {
    m_container.SetLastFocus(event.GetWindow());
}

void qzDialogBase::OnNavigationKey(qzNavigationKeyEvent& event) {
    m_container.HandleOnNavigationKey(event);
}
