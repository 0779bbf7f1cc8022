#pragma once

#include "banner.h"

namespace showcase {

/// Shows one page at a time, between a banner and the buttons that turn the pages.
class MainFrame : public qzFrame {
    QZ_HAS_EVENT_TABLE

public:
    MainFrame();

    /// `index` counts in GetPages().
    void ShowPage(size_t index);

private:
    void CreateMenus();
    qzSizer* CreateFooter(qzWindow* parent);

    void OnChoosePage(qzCommandEvent& event);
    void OnPrevious(qzCommandEvent&) { ShowPage(m_index - 1); }
    void OnNext(qzCommandEvent&) { ShowPage(m_index + 1); }
    void OnExit(qzCommandEvent&) { Close(); }
    void OnUpdatePrevious(qzUpdateUIEvent& event) { event.Enable(m_index > 0); }
    void OnUpdateNext(qzUpdateUIEvent& event) { event.Enable(m_index + 1 < GetPages().size()); }

    size_t m_index = 0;
    Banner* m_banner;
    qzPanel* m_stage;
    qzStaticText* m_counter;
};

} // namespace showcase
