/// \file
/// Ready-made providers to install with qzHelpProvider::Set().
#pragma once

#include <qz/windowing/help_provider.h>

#include <unordered_map>

class qzHelpControllerBase;

/// Shows the texts in a tip window, of which one is open at a time.
class QZ_API qzSimpleHelpProvider : public qzHelpProvider {
public:
    /// The window's own text, even an empty one, goes before that of its id.
    qzString GetHelp(const qzWindowBase* window) override;
    bool ShowHelp(qzWindowBase* window) override;
    void AddHelp(qzWindowBase* window, const qzString& text) override;
    void AddHelp(qzWindowID id, const qzString& text) override;
    void RemoveHelp(qzWindowBase* window) override;

private:
    std::unordered_map<const qzWindowBase*, qzString> m_windowTexts;
    std::unordered_map<qzWindowID, qzString> m_idTexts;
};

/// Shows the texts through a help controller: a number as the pop-up of that context id, any other
/// text as a text pop-up or, if the controller has none, in a tip window.
class QZ_API qzHelpControllerHelpProvider : public qzSimpleHelpProvider {
public:
    /// The controller is borrowed.
    explicit qzHelpControllerHelpProvider(qzHelpControllerBase* controller = nullptr)
        : m_controller(controller) {}

    bool ShowHelp(qzWindowBase* window) override;

    qzHelpControllerBase* GetHelpController() const { return m_controller; }
    void SetHelpController(qzHelpControllerBase* controller) { m_controller = controller; }

private:
    qzHelpControllerBase* m_controller;
};

/// The help text that stands for a context id of the help file.
QZ_API qzString qzContextId(int id);
