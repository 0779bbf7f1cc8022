#pragma once

#include <qz/core/string_array.h>
#include <qz/windowing/popup_window.h>

class qzTipWindowView;

/// A short text in the tooltip colours near the mouse pointer. Make it with `new`: it shows itself,
/// and deletes itself after a click, a key or the loss of the focus.
class QZ_API qzTipWindow : public qzPopupTransientWindow {
    QZ_HAS_EVENT_TABLE

public:
    /// A line is broken at the first blank after it has grown wider than `maxLength` pixels.
    /// `*ownerPointer`, where the caller may store the new tip, is cleared when the tip goes.
    qzTipWindow(qzWindow* parent, const qzString& text, qzCoord maxLength = 100,
                qzTipWindow** ownerPointer = nullptr, const qzRect* rectBound = nullptr);
    ~qzTipWindow() override;

    /// An owner that goes before its tip passes null.
    void SetOwnerPointer(qzTipWindow** ownerPointer) { m_ownerPointer = ownerPointer; }

    /// The tip closes when the mouse leaves this part of the screen. Width 0 means no bounds.
    void SetBoundingRect(const qzRect& rect) { m_rectBound = rect; }

    /// The text as it is wrapped.
    const qzArrayString& GetLines() const { return m_textLines; }

    /// Hides the tip now and has it deleted at the next idle time.
    void Close();

    void OnMouseClick(qzMouseEvent& event);

protected:
    void OnDismiss() override;

private:
    friend class qzTipWindowView;

    void ClearOwnerPointer();

    qzArrayString m_textLines;
    qzCoord m_heightLine = 0;
    qzTipWindowView* m_view = nullptr;
    qzTipWindow** m_ownerPointer;
    qzRect m_rectBound;
    bool m_closed = false;
};
