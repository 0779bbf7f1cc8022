#pragma once

#include <qz/windowing/control_container.h>
#include <qz/windowing/default_names.h>
#include <qz/windowing/window.h>

constexpr long qzDEFAULT_PANEL_STYLE = qzTAB_TRAVERSAL | qzNO_BORDER;

/// A child window that holds controls. Tab moves among them, Enter presses the default button, and
/// a sizer or constraints place them whenever the panel is resized.
class QZ_API qzPanel : public qzWindow {
    QZ_CLASS(qzPanel)
    QZ_HAS_EVENT_TABLE

public:
    qzPanel() { Init(); }
    explicit qzPanel(qzWindow* parent, qzWindowID id = qzID_ANY,
                     const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                     long style = qzDEFAULT_PANEL_STYLE, const qzString& name = qzPanelNameStr)
        : qzPanel() {
        Create(parent, id, pos, size, style, name);
    }

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzDEFAULT_PANEL_STYLE,
                const qzString& name = qzPanelNameStr);

    /// The focus goes to the child that had it last; the panel keeps it only if no child wants it.
    void SetFocus() override;
    qzWindow* GetDefaultItem() const override;
    qzWindow* SetDefaultItem(qzWindow* item) override;
    void SetTmpDefaultItem(qzWindow* item) override;
    void RemoveChild(qzWindowBase* child) override;
    void InitDialog() override;

    void OnSysColourChanged(qzSysColourChangedEvent& event);
    void OnSize(qzSizeEvent& event);
    void OnFocus(qzFocusEvent& event);
    virtual void OnChildFocus(qzChildFocusEvent& event);
    void OnNavigationKey(qzNavigationKeyEvent& event);

protected:
    void Init() { m_container.SetContainerWindow(this); }

    qzControlContainer m_container;
};
