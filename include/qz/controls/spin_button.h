#pragma once

#include <qz/controls/control.h>

constexpr long qzSPIN_HORIZONTAL = qzHORIZONTAL;
constexpr long qzSPIN_VERTICAL = qzVERTICAL;
/// The up and down keys change the value.
constexpr long qzSPIN_ARROW_KEYS = 0x1000;
/// Past one end of the range, the value goes on at the other.
constexpr long qzSPIN_WRAP = 0x2000;

class QZ_API qzSpinEvent : public qzNotifyEvent {
    QZ_CLASS(qzSpinEvent)

public:
    explicit qzSpinEvent(qzEventType type = qzEVT_NULL, int id = 0) : qzNotifyEvent(type, id) {}
    qzEvent* Clone() const override { return new qzSpinEvent(*this); }

    int GetPosition() const { return GetInt(); }
    void SetPosition(int position) { SetInt(position); }
};

class QZ_API qzSpinButtonBase : public qzControl {
public:
    virtual int GetValue() const = 0;
    virtual int GetMin() const { return m_min; }
    virtual int GetMax() const { return m_max; }
    virtual void SetValue(int value) = 0;
    virtual void SetRange(int min, int max);

    bool IsVertical() const { return HasFlag(qzSPIN_VERTICAL); }

protected:
    int m_min = 0;
    int m_max = 100;
};

/// A pair of arrows. A press sends a qzSpinEvent of type qzEVT_SCROLL_LINEUP or _LINEDOWN with the
/// coming position; unless that is vetoed, qzEVT_SCROLL_THUMBTRACK follows with the new one.
class QZ_API qzSpinButton : public qzSpinButtonBase {
    QZ_CLASS(qzSpinButton)

public:
    qzSpinButton();
    explicit qzSpinButton(qzWindow* parent, qzWindowID id = qzID_ANY,
                          const qzPoint& pos = qzDefaultPosition,
                          const qzSize& size = qzDefaultSize,
                          long style = qzSPIN_VERTICAL | qzSPIN_ARROW_KEYS,
                          const qzString& name = "spinButton");

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize,
                long style = qzSPIN_VERTICAL | qzSPIN_ARROW_KEYS,
                const qzString& name = "spinButton");

    int GetValue() const override;
    void SetValue(int value) override;
    void SetRange(int min, int max) override;
    bool AcceptsFocus() const override { return false; }

    void AdoptAttributesFromHWND() override;
    bool MSWOnScroll(int orientation, QZWORD code, QZWORD position, QZHWND control) override;
    bool MSWOnNotify(int id, QZLPARAM lParam, QZLRESULT* result) override;

protected:
    qzSize DoGetBestSize() const override;

private:
    // Windows reports the position after every press, also one that a handler refused or that
    // met the end of the range; only a press that moves is passed on.
    bool m_pressMoves = true;
};
