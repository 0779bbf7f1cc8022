/*
 * Finds the help text of a window and shows it, as a tip or through the help controller. Texts are
 * kept by window and by id, and the controller's provider falls back to the simple one's tip when
 * there is no popup for a plain text.
 */
#include <qz/help/help_providers.h>

#include <qz/help/help_controller.h>
#include <qz/windowing/window.h>

#include "help/help_support.h"

#include <cstdlib>

namespace {

// Shared by all providers, so a new tip from one closes the tip of another.
qzTipWindow* providerTip = nullptr;

} // namespace

qzString qzSimpleHelpProvider::GetHelp(const qzWindowBase* window) {
    // A window's own text wins over the one for its id, even if it is empty.
    if (const auto own = m_windowTexts.find(window); own != m_windowTexts.end())
        return own->second;
    const auto shared = m_idTexts.find(window->GetId());
    return shared != m_idTexts.end() ? shared->second : qzString();
}

bool qzSimpleHelpProvider::ShowHelp(qzWindowBase* window) {
    return qz::ReplaceTip(providerTip, static_cast<qzWindow*>(window), GetHelp(window));
}

void qzSimpleHelpProvider::AddHelp(qzWindowBase* window, const qzString& text) {
    m_windowTexts[window] = text;
}

void qzSimpleHelpProvider::AddHelp(qzWindowID id, const qzString& text) {
    m_idTexts[id] = text;
}

void qzSimpleHelpProvider::RemoveHelp(qzWindowBase* window) {
    m_windowTexts.erase(window);
}

bool qzHelpControllerHelpProvider::ShowHelp(qzWindowBase* window) {
    const qzString text = GetHelp(window);
    if (text.IsEmpty())
        return false;
    // A text such as "42", as qzContextId makes it, is taken for context 42; no tip follows if
    // that popup fails.
    if (m_controller && text.IsNumber())
        return m_controller->DisplayContextPopup(std::atoi(text));
    return (m_controller && m_controller->DisplayTextPopup(text, qzGetMousePosition())) ||
           qzSimpleHelpProvider::ShowHelp(window);
}

qzString qzContextId(int id) {
    return qzString::Format("%d", id);
}
