#pragma once

#include <qz/core/string.h>

class qzWindowBase;

/// Keeps and shows the short help texts of windows. Without an installed provider,
/// qzWindow::SetHelpText() stores nothing and help events go unanswered.
class QZ_API qzHelpProvider {
public:
    /// Installs `provider`, which the library deletes at shut-down, and returns the one that it
    /// replaces, which is then the caller's to delete.
    static qzHelpProvider* Set(qzHelpProvider* provider);
    static qzHelpProvider* Get() { return ms_helpProvider; }

    virtual qzString GetHelp(const qzWindowBase* window) = 0;
    /// True if something was shown.
    virtual bool ShowHelp(qzWindowBase* window) = 0;
    virtual void AddHelp(qzWindowBase* window, const qzString& text);
    /// Sets the text of all windows with this id that have none of their own.
    virtual void AddHelp(qzWindowID id, const qzString& text);
    /// Also called for each window as it is destroyed; `window` is then good only as a key.
    virtual void RemoveHelp(qzWindowBase* window);
    virtual ~qzHelpProvider();

    static qzHelpProvider* ms_helpProvider;
};
