#pragma once

#include <qz/controls/button.h>
#include <qz/graphics/bitmap.h>

/// The button draws a face, a focus rectangle and a disabled look around its bitmap.
constexpr long qzBUTTON_AUTO_DRAW = 0x0004;

/// The bitmaps of a button's states. A state without one shows the label bitmap.
class QZ_API qzBitmapButtonBase : public qzButton {
public:
    const qzBitmap& GetBitmapLabel() const { return m_labelBitmap; }
    const qzBitmap& GetBitmapSelected() const { return m_selectedBitmap; }
    const qzBitmap& GetBitmapFocus() const { return m_focusBitmap; }
    const qzBitmap& GetBitmapDisabled() const { return m_disabledBitmap; }
    void SetBitmapLabel(const qzBitmap& bitmap) { Store(m_labelBitmap, bitmap); }
    void SetBitmapSelected(const qzBitmap& bitmap) { Store(m_selectedBitmap, bitmap); }
    void SetBitmapFocus(const qzBitmap& bitmap) { Store(m_focusBitmap, bitmap); }
    void SetBitmapDisabled(const qzBitmap& bitmap) { Store(m_disabledBitmap, bitmap); }

    /// The text is kept, but never drawn.
    void SetLabel(const qzString& label) override;

    /// The room around the bitmap, in the default size and in the disabled look.
    virtual void SetMargins(int x, int y);
    int GetMarginX() const { return m_marginX; }
    int GetMarginY() const { return m_marginY; }

protected:
    /// Called after any of the four bitmaps was set.
    virtual void OnSetBitmap();

    qzBitmap m_labelBitmap;
    qzBitmap m_selectedBitmap;
    qzBitmap m_focusBitmap;
    qzBitmap m_disabledBitmap;
    int m_marginX = 0;
    int m_marginY = 0;

private:
    void Store(qzBitmap& slot, const qzBitmap& bitmap);
};

/// A push button that shows a bitmap. A click sends qzEVT_COMMAND_BUTTON_CLICKED.
class QZ_API qzBitmapButton : public qzBitmapButtonBase {
    QZ_CLASS(qzBitmapButton)

public:
    qzBitmapButton();
    qzBitmapButton(qzWindow* parent, qzWindowID id, const qzBitmap& bitmap,
                   const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                   long style = qzBUTTON_AUTO_DRAW,
                   const qzValidator& validator = qzDefaultValidator,
                   const qzString& name = qzButtonNameStr);

    bool Create(qzWindow* parent, qzWindowID id, const qzBitmap& bitmap,
                const qzPoint& pos = qzDefaultPosition, const qzSize& size = qzDefaultSize,
                long style = qzBUTTON_AUTO_DRAW, const qzValidator& validator = qzDefaultValidator,
                const qzString& name = qzButtonNameStr);

    bool MSWOnDraw(QZDRAWITEMSTRUCT* item) override;

    virtual void DrawFace(QZHDC hdc, int left, int top, int right, int bottom, bool selected);
    virtual void DrawButtonFocus(QZHDC hdc, int left, int top, int right, int bottom,
                                 bool selected);
    virtual void DrawButtonDisable(QZHDC hdc, int left, int top, int right, int bottom,
                                   bool withMargins);

private:
    const qzBitmap& GetBitmapForState(QZUINT state) const;
};
