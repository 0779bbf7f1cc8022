#pragma once

#include <qz/controls/control.h>

constexpr long qzSL_HORIZONTAL = qzHORIZONTAL;
constexpr long qzSL_VERTICAL = qzVERTICAL;
constexpr long qzSL_AUTOTICKS = 0x0010;
/// Shows the value and the two limits beside the track.
constexpr long qzSL_LABELS = 0x0020;
// The side that the ticks are on.
constexpr long qzSL_LEFT = 0x0040;
constexpr long qzSL_TOP = 0x0080;
constexpr long qzSL_RIGHT = 0x0100;
constexpr long qzSL_BOTTOM = 0x0200;
constexpr long qzSL_BOTH = 0x0400;
/// The track can show a selection.
constexpr long qzSL_SELRANGE = 0x0800;

class QZ_API qzSliderBase : public qzControl {
public:
    virtual int GetValue() const = 0;
    /// Sends no event.
    virtual void SetValue(int value) = 0;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual int GetMin() const = 0;
    virtual int GetMax() const = 0;
    /// How far the arrow keys and the page keys move the thumb.
    virtual void SetLineSize(int size) = 0;
    virtual void SetPageSize(int size) = 0;
    virtual int GetLineSize() const = 0;
    virtual int GetPageSize() const = 0;
    /// In pixels.
    virtual void SetThumbLength(int length) = 0;
    virtual int GetThumbLength() const = 0;

    // Unless these are overridden, there are no ticks and the selection is empty.
    virtual void SetTickFreq(int /*frequency*/, int /*position*/ = 0) {}
    virtual int GetTickFreq() const { return 0; }
    virtual void ClearTicks() {}
    virtual void SetTick(int /*position*/) {}
    virtual void ClearSel() {}
    virtual int GetSelEnd() const { return GetMin(); }
    virtual int GetSelStart() const { return GetMax(); }
    virtual void SetSelection(int /*start*/, int /*end*/) {}
};

/// The native trackbar. Each move sends a qzScrollEvent and then qzEVT_COMMAND_SLIDER_UPDATED.
class QZ_API qzSlider95 : public qzSliderBase {
    QZ_CLASS(qzSlider95)

public:
    qzSlider95();
    qzSlider95(qzWindow* parent, qzWindowID id, int value, int minimum, int maximum,
               const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
               long style = qzSL_HORIZONTAL, const qzValidator& validator = qzDefaultValidator,
               const qzString& name = qzSliderNameStr);
    ~qzSlider95() override;

    /// A page is a tenth of the range.
    bool Create(qzWindow* parent, qzWindowID id, int value, int minimum, int maximum,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = qzSL_HORIZONTAL, const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzSliderNameStr);

    int GetValue() const override;
    void SetValue(int value) override;
    void SetRange(int minimum, int maximum) override;
    int GetMin() const override { return m_min; }
    int GetMax() const override { return m_max; }
    void SetLineSize(int size) override;
    void SetPageSize(int size) override;
    int GetLineSize() const override;
    int GetPageSize() const override { return m_pageSize; }
    void SetThumbLength(int length) override;
    int GetThumbLength() const override;
    void SetTickFreq(int frequency, int position = 0) override;
    int GetTickFreq() const override { return m_tickFreq; }
    void ClearTicks() override;
    void SetTick(int position) override;
    void ClearSel() override;
    int GetSelEnd() const override;
    int GetSelStart() const override;
    void SetSelection(int start, int end) override;

    bool Show(bool show = true) override;
    /// The numbers take the font too, and the slider is laid out again for them.
    bool SetFont(const qzFont& font) override;
    void Command(qzCommandEvent& event) override;

    void AdoptAttributesFromHWND() override;
    bool ContainsHWND(QZHWND hwnd) const override;
    bool MSWOnScroll(int orientation, QZWORD code, QZWORD position, QZHWND control) override;
    QZHBRUSH OnCtlColor(QZHDC hdc, QZHWND hwnd, QZUINT ctlColor, QZUINT message, QZWPARAM wParam,
                        QZLPARAM lParam) override;

protected:
    void DoGetPosition(int* x, int* y) const override;
    void DoGetSize(int* width, int* height) const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = qzSIZE_AUTO) override;

private:
    qzArray<QZHWND> GetLabels() const;
    void LayOutRow(const qzPoint& pos, const qzSize& size);
    void LayOutColumn(const qzPoint& pos, const qzSize& size);

    QZHWND m_minLabel = nullptr;
    QZHWND m_maxLabel = nullptr;
    QZHWND m_valueLabel = nullptr;
    int m_min = 0;
    int m_max = 0;
    int m_pageSize = 1;
    int m_tickFreq = 0;
};

using qzSlider = qzSlider95;
