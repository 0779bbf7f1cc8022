/*
 * Declares an abstract scroll bar interface and the stand-alone control that implements it. The
 * range, thumb size and page size are kept in fields and handed back as stored, while the thumb
 * position has no field. The interface has a setter for the position alone; the other three values
 * are passed together to SetScrollbar().
 */
#pragma once

#include <qz/controls/control.h>

// Equal to the general orientation flags, so either name gives the same style value.
constexpr long qzSB_HORIZONTAL = qzHORIZONTAL;
constexpr long qzSB_VERTICAL = qzVERTICAL;

class QZ_API qzScrollBarBase : public qzControl {
public:
    virtual int GetThumbPosition() const = 0;
    virtual int GetThumbSize() const = 0;
    virtual int GetPageSize() const = 0;
    virtual int GetRange() const = 0;
    /// Sends no event.
    virtual void SetThumbPosition(int position) = 0;
};

/// A scroll bar that stands on its own. It moves its thumb and then sends a qzScrollEvent.
class QZ_API qzScrollBar : public qzScrollBarBase {
    QZ_CLASS(qzScrollBar)

public:
    qzScrollBar();
    qzScrollBar(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzSB_HORIZONTAL,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzScrollBarNameStr);

    bool Create(qzWindow* parent, qzWindowID id, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzSB_HORIZONTAL,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzScrollBarNameStr);

    /// The arguments differ from those of other windows. Positions end at `range - thumbSize`.
    void SetScrollbar(int position, int thumbSize, int range, int pageSize,
                      bool refresh = true) override;
    // Defined out of line because, unlike the three values below, the position is not held in a
    // field of this class.
    int GetThumbPosition() const override;
    int GetThumbSize() const override { return m_thumbSize; }
    int GetPageSize() const override { return m_pageSize; }
    int GetRange() const override { return m_range; }
    void SetThumbPosition(int position) override;
    void Command(qzCommandEvent& event) override;

    void AdoptAttributesFromHWND() override;
    bool MSWOnScroll(int orientation, QZWORD code, QZWORD position, QZHWND control) override;
    QZHBRUSH OnCtlColor(QZHDC hdc, QZHWND hwnd, QZUINT ctlColor, QZUINT message, QZWPARAM wParam,
                        QZLPARAM lParam) override;

private:
    // Limits the position: with a range of 100 and a thumb size of 10, the last position is 90.
    int m_thumbSize = 0;
    int m_pageSize = 0;
    int m_range = 0;
};
