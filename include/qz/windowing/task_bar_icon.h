/// \file
/// An icon in the notification area of the task bar.
#pragma once

#include <qz/core/event.h>
#include <qz/core/list.h>

#include <memory>

class qzIcon;
class qzMenu;

extern QZ_API const qzEventType qzEVT_TASKBAR_MOVE;
extern QZ_API const qzEventType qzEVT_TASKBAR_LEFT_DOWN;
extern QZ_API const qzEventType qzEVT_TASKBAR_LEFT_UP;
extern QZ_API const qzEventType qzEVT_TASKBAR_RIGHT_DOWN;
extern QZ_API const qzEventType qzEVT_TASKBAR_RIGHT_UP;
extern QZ_API const qzEventType qzEVT_TASKBAR_LEFT_DCLICK;
extern QZ_API const qzEventType qzEVT_TASKBAR_RIGHT_DCLICK;

/// Either handle the qzEVT_TASKBAR events or override the functions that receive them.
class QZ_API qzTaskBarIcon : public qzEvtHandler {
    QZ_CLASS(qzTaskBarIcon)
    QZ_HAS_EVENT_TABLE

public:
    qzTaskBarIcon();
    /// Removes the icon.
    ~qzTaskBarIcon() override;

    bool IsOk() const { return m_hWnd != nullptr; }
    bool IsIconInstalled() const { return m_iconAdded; }
    /// The hidden window that the shell notifies.
    QZHWND GetHWND() const { return m_hWnd; }

    /// Adds the icon or changes it. The tooltip is cut to 63 characters. The icon is added again
    /// when the task bar is made anew, as after its program was restarted, and added then if the
    /// shell refused it because there was no task bar yet.
    bool SetIcon(const qzIcon& icon, const qzString& tooltip = qzEmptyString);
    bool RemoveIcon();

    /// Shows the menu at the pointer; its commands come to this object. False while another such
    /// menu is showing.
    bool PopupMenu(qzMenu* menu);

    virtual void OnMouseMove(qzEvent&) {}
    virtual void OnLButtonDown(qzEvent&) {}
    virtual void OnLButtonUp(qzEvent&) {}
    virtual void OnRButtonDown(qzEvent&) {}
    virtual void OnRButtonUp(qzEvent&) {}
    virtual void OnLButtonDClick(qzEvent&) {}
    virtual void OnRButtonDClick(qzEvent&) {}

    static qzTaskBarIcon* FindObjectForHWND(QZHWND window);
    QZLRESULT WindowProc(QZHWND window, QZUINT message, QZWPARAM wParam, QZLPARAM lParam);

private:
    static void AddObject(qzTaskBarIcon* icon);
    static void RemoveObject(qzTaskBarIcon* icon);
    static bool RegisterWindowClass();
    static QZHWND CreateTaskBarWindow();
    bool AddAgain();

    static qzTypedList<qzTaskBarIcon> sm_taskBarIcons;
    static bool sm_registeredClass;
    static QZUINT sm_taskbarMsg;

    QZHWND m_hWnd = nullptr;
    bool m_iconAdded = false;
    /// Set from SetIcon() to RemoveIcon(), whether the shell took the icon or not.
    bool m_iconWanted = false;
    /// What the shell was last asked to show, for a task bar that forgot it or never had it.
    std::unique_ptr<qzIcon> m_icon;
    qzString m_tooltip;
};

class QZ_API qzTaskBarIconEvent : public qzEvent {
public:
    qzTaskBarIconEvent(qzEventType type, qzTaskBarIcon* icon) : qzEvent(qzID_ANY, type) {
        SetEventObject(icon);
    }
    qzEvent* Clone() const override { return new qzTaskBarIconEvent(*this); }
};
