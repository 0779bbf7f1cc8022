/// \file
/// Keyboard navigation among the children of a window.
#pragma once

#include <qz/core/defs.h>

class qzFocusEvent;
class qzNavigationKeyEvent;
class qzWindow;
class qzWindowBase;

/// Moves the focus among a window's children, remembers which had it last and keeps the default
/// item. The window embeds one and forwards to it, as qzPanel does.
class QZ_API qzControlContainer {
public:
    explicit qzControlContainer(qzWindow* window = nullptr) : m_window(window) {}
    qzControlContainer(const qzControlContainer&) = delete;
    qzControlContainer& operator=(const qzControlContainer&) = delete;

    void SetContainerWindow(qzWindow* window) { m_window = window; }

    /// The temporary default item while there is one, otherwise the default item.
    qzWindow* GetDefaultItem() const { return m_tmpDefaultItem ? m_tmpDefaultItem : m_defaultItem; }

    /// Returns the previous default item.
    qzWindow* SetDefaultItem(qzWindow* item);
    void SetTmpDefaultItem(qzWindow* item) { m_tmpDefaultItem = item; }

    /// Records the child that is or contains `window`, and tells the enclosing container. A window
    /// that lies elsewhere, or in a top-level window of its own, is not recorded.
    void SetLastFocus(qzWindow* window);
    qzWindow* GetLastFocus() const { return m_lastFocus; }

    /// Skips the event if no window takes the focus.
    void HandleOnNavigationKey(qzNavigationKeyEvent& event);
    void HandleOnFocus(qzFocusEvent& event);

    /// Forgets a child that is being removed.
    void HandleOnWindowDestroy(qzWindowBase* child);

    /// True if the focus is inside the window already, or a child took it.
    bool DoSetFocus();
    bool SetFocusToChild();

private:
    bool EnterFromParent(qzNavigationKeyEvent& event);
    bool MoveFocus(qzNavigationKeyEvent& event);
    bool OfferToAncestors(qzNavigationKeyEvent& event);
    bool OfferToChild(qzWindow* child, qzNavigationKeyEvent& event);

    qzWindow* m_window;
    qzWindow* m_lastFocus = nullptr;
    qzWindow* m_defaultItem = nullptr;
    qzWindow* m_tmpDefaultItem = nullptr;
};

/// Gives the focus to `*lastFocus` if that is a child of `window`, or else to the first child that
/// accepts it, which is then stored there. False if there is none.
QZ_API bool qzSetFocusToChild(qzWindow* window, qzWindow** lastFocus);
