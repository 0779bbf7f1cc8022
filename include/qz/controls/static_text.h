#pragma once

#include <qz/controls/control.h>
#include <qz/windowing/default_names.h>

/// A new label or font does not resize the control. For the alignment, add qzALIGN_CENTRE or
/// qzALIGN_RIGHT to the style.
constexpr long qzSTATIC_TEXT_FIXED_SIZE = 0x0001;

class QZ_API qzStaticTextBase : public qzControl {
public:
    bool AcceptsFocus() const override { return false; }
};

/// A label of one or more lines. "&" marks the mnemonic, and "&&" shows an ampersand.
class QZ_API qzStaticText : public qzStaticTextBase {
    QZ_CLASS(qzStaticText)

public:
    qzStaticText() = default;
    qzStaticText(qzWindow* parent, qzWindowID id, const qzString& label,
                 const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                 long style = 0, const qzString& name = qzStaticTextNameStr) {
        Create(parent, id, label, pos, size, style, name);
    }

    bool Create(qzWindow* parent, qzWindowID id, const qzString& label,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = 0, const qzString& name = qzStaticTextNameStr);

    /// These two give the control its best size, unless it has qzSTATIC_TEXT_FIXED_SIZE.
    void SetLabel(const qzString& label) override;
    bool SetFont(const qzFont& font) override;

    /// A label of a dialog resource that is centred, aligned right or wrapped over several lines
    /// keeps its place and its box, which a best size would move its text out of.
    void AdoptAttributesFromHWND() override;

protected:
    qzSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags = qzSIZE_AUTO) override;

private:
    void FitToLabel();
};
