#include <qz/windowing/panel.h>

#include <qz/windowing/system_settings.h>

QZ_DYNAMIC_CLASS(qzPanel, qzWindow)

QZ_EVENT_TABLE(qzPanel, qzWindow, qzOn(qzEVT_SYS_COLOUR_CHANGED, &qzPanel::OnSysColourChanged),
               qzOn(qzEVT_SIZE, &qzPanel::OnSize), qzOn(qzEVT_SET_FOCUS, &qzPanel::OnFocus),
               qzOn(qzEVT_CHILD_FOCUS, &qzPanel::OnChildFocus),
               qzOn(qzEVT_NAVIGATION_KEY, &qzPanel::OnNavigationKey))

bool qzPanel::Create(qzWindow* parent, qzWindowID id, const qzPoint& pos, const qzSize& size,
                     long style, const qzString& name) {
    return qzWindow::Create(parent, id, pos, size, style, name);
}

void qzPanel::SetFocus() {
    if (!m_container.DoSetFocus())
        qzWindow::SetFocus();
}

qzWindow* qzPanel::GetDefaultItem() const {
    return m_container.GetDefaultItem();
}

qzWindow* qzPanel::SetDefaultItem(qzWindow* item) {
    return m_container.SetDefaultItem(item);
}

void qzPanel::SetTmpDefaultItem(qzWindow* item) {
    m_container.SetTmpDefaultItem(item);
}

void qzPanel::RemoveChild(qzWindowBase* child) {
    m_container.HandleOnWindowDestroy(child);
    qzWindow::RemoveChild(child);
}

void qzPanel::InitDialog() {
    qzInitDialogEvent event(GetId());
    SendOwnEvent(event);
}

void qzPanel::OnSysColourChanged(qzSysColourChangedEvent& event) {
    SetBackgroundColour(qzSystemSettings::GetColour(qzSYS_COLOUR_BUTTON_FACE));
    Refresh();
    qzWindow::OnSysColourChanged(event);
}

void qzPanel::OnSize(qzSizeEvent& event) {
    if (GetAutoLayout())
        Layout();
    event.Skip();
}

void qzPanel::OnFocus(qzFocusEvent& event) {
    m_container.HandleOnFocus(event);
}

void qzPanel::OnChildFocus(qzChildFocusEvent& event) {
    m_container.SetLastFocus(event.GetWindow());
}

void qzPanel::OnNavigationKey(qzNavigationKeyEvent& event) {
    m_container.HandleOnNavigationKey(event);
}
