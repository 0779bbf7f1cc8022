#pragma once

#include <qz/controls/control.h>

constexpr long qzGA_HORIZONTAL = qzHORIZONTAL;
constexpr long qzGA_VERTICAL = qzVERTICAL;
/// A continuous bar instead of blocks.
constexpr long qzGA_SMOOTH = 0x0020;

/// The base for gauges that draw themselves: a plain window with a range and a value.
class QZ_API qzGaugeBase : public qzControl {
public:
    bool Create(qzWindow* parent, qzWindowID id, int range, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzGA_HORIZONTAL,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzGaugeNameStr);

    virtual void SetRange(int maximum) { m_range = maximum; }
    virtual int GetRange() const { return m_range; }
    virtual void SetValue(int value) { m_value = value; }
    virtual int GetValue() const { return m_value; }
    virtual void SetShadowWidth(int) {}
    virtual int GetShadowWidth() const { return 0; }
    virtual void SetBezelFace(int) {}
    virtual int GetBezelFace() const { return 0; }

    bool AcceptsFocus() const override { return false; }

protected:
    int m_range = 0;
    int m_value = 0;
};

/// The native progress bar, which fills from 0 up to its range. The foreground colour is the bar's.
class QZ_API qzGauge95 : public qzControl {
    QZ_CLASS(qzGauge95)

public:
    qzGauge95();
    qzGauge95(qzWindow* parent, qzWindowID id, int range, const qzPoint& pos = qzDefaultPosition,
              const qzSize& size = qzDefaultSize, long style = qzGA_HORIZONTAL,
              const qzValidator& validator = qzDefaultValidator,
              const qzString& name = qzGaugeNameStr);

    bool Create(qzWindow* parent, qzWindowID id, int range, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzGA_HORIZONTAL,
                const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzGaugeNameStr);

    void SetRange(int maximum);
    int GetRange() const { return m_range; }
    /// A value outside the range reads back as it was given.
    void SetValue(int value);
    int GetValue() const { return m_value; }
    /// The native bar has neither shadow nor bezel.
    void SetShadowWidth(int) {}
    int GetShadowWidth() const { return 0; }
    void SetBezelFace(int) {}
    int GetBezelFace() const { return 0; }

    bool AcceptsFocus() const override { return false; }
    bool SetBackgroundColour(const qzColour& colour) override;
    bool SetForegroundColour(const qzColour& colour) override;
    /// Ignored: the user can do nothing to a gauge.
    void Command(qzCommandEvent& event) override;

private:
    int m_range = 0;
    int m_value = 0;
};

using qzGauge = qzGauge95;
