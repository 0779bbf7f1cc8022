#pragma once

#include "page.h"

namespace showcase {

/// The strip at the top of the frame that names the current page.
class Banner : public qzWindow {
    QZ_HAS_EVENT_TABLE

public:
    explicit Banner(qzWindow* parent);

    void SetPage(const Page& page);
    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(qzPaintEvent& event);
    void OnEraseBackground(qzEraseEvent&) {} // painting covers everything

    qzString m_title;
    qzString m_summary;
};

} // namespace showcase
