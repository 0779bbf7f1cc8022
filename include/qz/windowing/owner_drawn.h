#pragma once

#include <qz/core/geometry.h>
#include <qz/core/string.h>
#include <qz/graphics/bitmap.h>
#include <qz/graphics/colour.h>
#include <qz/graphics/font.h>

class qzDC;

/// An item of a menu or list box that the library can paint itself. Giving it a font, a colour or
/// a bitmap makes it owner-drawn, also when it is in its menu already.
class QZ_API qzOwnerDrawn {
public:
    // The values are those that Windows delivers.
    enum qzODAction : int { qzOD_DRAW_ALL = 1, qzOD_SELECTION_CHANGED = 2, qzOD_FOCUS_CHANGED = 4 };
    enum qzODStatus : int {
        qzOD_NORMAL = 0,
        qzOD_SELECTED = 0x0001,
        qzOD_DISABLED = 0x0004,
        qzOD_CHECKED = 0x0008
    };

    /// A menu item starts with the system's menu font, any other with qzNORMAL_FONT.
    explicit qzOwnerDrawn(const qzString& name = qzString(), bool checkable = false,
                          bool isMenuItem = false);
    virtual ~qzOwnerDrawn() = default;

    virtual bool OnMeasureItem(size_t* width, size_t* height);
    virtual bool OnDrawItem(qzDC& dc, const qzRect& rect, qzODAction action, qzODStatus status);

    bool IsOwnerDrawn() const { return m_ownerDrawn; }
    void SetOwnerDrawn(bool ownerDrawn = true);

    /// The label with its mnemonic. Whatever follows a tab is not drawn.
    const qzString& GetName() const { return m_name; }
    void SetName(const qzString& name) { m_name = name; }
    /// Drawn at the right.
    const qzString& GetAccelString() const { return m_accelText; }
    void SetAccelString(const qzString& text) { m_accelText = text; }
    bool IsCheckable() const { return m_checkable; }
    void SetCheckable(bool checkable) { m_checkable = checkable; }
    /// A checked radio item shows a bullet where a check item shows a tick.
    bool IsRadio() const { return m_radio; }
    void SetRadio(bool radio = true) { m_radio = radio; }

    const qzFont& GetFont() const { return m_font; }
    void SetFont(const qzFont& font);
    const qzColour& GetTextColour() const { return m_textColour; }
    void SetTextColour(const qzColour& colour);
    const qzColour& GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(const qzColour& colour);

    /// An item that is not checkable always shows its checked bitmap.
    const qzBitmap& GetBitmap(bool checked = true) const {
        return checked ? m_checkedBitmap : m_uncheckedBitmap;
    }
    void SetBitmaps(const qzBitmap& checked, const qzBitmap& unchecked = qzNullBitmap);
    void SetBitmap(const qzBitmap& checked) { SetBitmaps(checked, m_uncheckedBitmap); }

    /// The column for the tick or bitmap. Items created later start with the width set last.
    int GetMarginWidth() const { return m_marginWidth; }
    void SetMarginWidth(int width);
    static int GetDefaultMarginWidth() { return ms_nDefaultMarginWidth; }

    /// The height measured last.
    unsigned GetHeight() const { return m_height; }
    int GetMinHeight() const { return m_minHeight; }
    void SetMinHeight(int height) { m_minHeight = height; }

    static int ms_nDefaultMarginWidth;
    static int ms_nLastMarginWidth;

protected:
    /// Called when a setter has changed the look of the item, or whether the library draws it.
    virtual void DoLookChanged() {}

private:
    void StoreMarginWidth(int width);
    qzSize MeasureText() const;
    void DrawBackground(QZHDC dc, const qzRect& rect, QZCOLORREF colour, bool spareMargin) const;
    void DrawLabel(QZHDC dc, const qzRect& rect, bool embossed) const;
    void DrawTick(QZHDC dc, const qzRect& rect) const;
    void DrawBitmap(qzDC& dc, const qzRect& rect, const qzBitmap& bitmap, bool framed) const;

    qzString m_name;
    qzString m_accelText;
    bool m_checkable;
    bool m_ownerDrawn = false;
    bool m_radio = false;
    qzFont m_font;
    qzColour m_textColour;
    qzColour m_backgroundColour;
    qzBitmap m_checkedBitmap;
    qzBitmap m_uncheckedBitmap;
    unsigned m_height = 0;
    int m_minHeight;
    int m_marginWidth;
};
