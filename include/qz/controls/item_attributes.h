/*
 * Bundles two colours and a font, each of which counts as set exactly when its own Ok() holds, so
 * no separate flags need keeping in step.
 */
#pragma once

#include <qz/graphics/colour.h>
#include <qz/graphics/font.h>

/// How one item of a list or tree looks. What is not set is taken from the control.
class qzItemAttributes {
public:
    qzItemAttributes() = default;
    // Not explicit, so a lone qzColour converts to attributes with that text colour.
    qzItemAttributes(const qzColour& text, const qzColour& background = qzColour(),
                     const qzFont& font = qzFont())
        : m_textColour(text), m_backgroundColour(background), m_font(font) {}

    bool HasTextColour() const { return m_textColour.Ok(); }
    // Returns the stored colour even when it is invalid, so ask HasTextColour() first.
    const qzColour& GetTextColour() const { return m_textColour; }
    void SetTextColour(const qzColour& colour) { m_textColour = colour; }

    bool HasBackgroundColour() const { return m_backgroundColour.Ok(); }
    const qzColour& GetBackgroundColour() const { return m_backgroundColour; }
    void SetBackgroundColour(const qzColour& colour) { m_backgroundColour = colour; }

    bool HasFont() const { return m_font.Ok(); }
    const qzFont& GetFont() const { return m_font; }
    // Storing a font whose Ok() is false makes HasFont() false again.
    void SetFont(const qzFont& font) { m_font = font; }

private:
    qzColour m_textColour;
    qzColour m_backgroundColour;
    qzFont m_font;
};
