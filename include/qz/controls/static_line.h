/*
 * Declares a separator that refuses the focus and keeps its direction as one bit of the window
 * style, given to Create() and read back by IsVertical().
 */
#pragma once

#include <qz/controls/control.h>
#include <qz/windowing/default_names.h>

// Zero, so this sets no bit: a line is horizontal when qzLINE_VERTICAL is absent, and a style of 0
// makes IsVertical() false.
constexpr long qzLINE_HORIZONTAL = 0;
constexpr long qzLINE_VERTICAL = 0x0008;

class QZ_API qzStaticLineBase : public qzControl {
public:
    bool AcceptsFocus() const override { return false; }
    bool IsVertical() const { return HasFlag(qzLINE_VERTICAL); }

    /// The thickness, in pixels.
    static constexpr int GetDefaultSize() { return 2; }

protected:
    /// The length is left open, as -1.
    qzSize DoGetBestSize() const override;
};

/// A thin sunken line that separates controls.
class QZ_API qzStaticLine : public qzStaticLineBase {
    QZ_CLASS(qzStaticLine)

public:
    qzStaticLine() = default;
    explicit qzStaticLine(qzWindow* parent, qzWindowID id = qzID_ANY,
                          const qzPoint& pos = qzDefaultPosition,
                          const qzSize& size = qzDefaultSize, long style = qzLINE_HORIZONTAL,
                          const qzString& name = qzStaticTextNameStr) {
        // The result is dropped here; a caller that must know whether creation succeeded uses the
        // default constructor and calls Create() itself.
        Create(parent, id, pos, size, style, name);
    }

    bool Create(qzWindow* parent, qzWindowID id = qzID_ANY, const qzPoint& pos = qzDefaultPosition,
                const qzSize& size = qzDefaultSize, long style = qzLINE_HORIZONTAL,
                const qzString& name = qzStaticTextNameStr);

    // `exStyle` may be null, as it is by default.
    QZDWORD MSWGetStyle(long style, QZDWORD* exStyle = nullptr) const override;
};
