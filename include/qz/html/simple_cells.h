/// \file
/// The cells that tag handlers make most: words, changes of colour and font, and child windows.
#pragma once

#include <qz/graphics/font.h>
#include <qz/html/cell.h>

namespace qz {
class WindowWatch;
}

constexpr int qzHTML_CLR_FOREGROUND = 1;
constexpr int qzHTML_CLR_BACKGROUND = 2;

/// A word, drawn in whatever font and colours the cells before it have set.
class QZ_API qzHtmlWordCell : public qzHtmlCell {
public:
    /// Measures the word in the font that `dc` holds.
    qzHtmlWordCell(const qzString& word, const qzDC& dc);
    /// For a word whose extent is known.
    qzHtmlWordCell(const qzString& word, const qzSize& size, int descent);

    const qzString& GetWord() const { return m_word; }

    void Draw(qzDC& dc, int x, int y, int viewTop, int viewBottom) override;
    bool CanBePassedOver(qzHtmlDrawingState& state) const override;

protected:
    qzString m_word;
};

/// Sets the colours of the cells that follow.
class QZ_API qzHtmlColourCell : public qzHtmlCell {
public:
    /// `flags` is a set of qzHTML_CLR_ bits.
    explicit qzHtmlColourCell(const qzColour& colour, int flags = qzHTML_CLR_FOREGROUND)
        : m_colour(colour), m_flags(flags) {}

    void Draw(qzDC& dc, int x, int y, int viewTop, int viewBottom) override;
    void DrawInvisible(qzDC& dc, int x, int y) override;
    bool CanBePassedOver(qzHtmlDrawingState& state) const override;

protected:
    qzColour m_colour;
    int m_flags;

private:
    void NoteColours(qzHtmlDrawingState& state) const;
};

/// Sets the font of the cells that follow.
class QZ_API qzHtmlFontCell : public qzHtmlCell {
public:
    /// Keeps a copy.
    explicit qzHtmlFontCell(const qzFont* font) : m_font(*font) {}

    void Draw(qzDC& dc, int x, int y, int viewTop, int viewBottom) override;
    void DrawInvisible(qzDC& dc, int x, int y) override;
    bool CanBePassedOver(qzHtmlDrawingState& state) const override;

protected:
    qzFont m_font;
};

/// Gives a child of the HTML window a place in the page.
class QZ_API qzHtmlWidgetCell : public qzHtmlCell {
public:
    /// Takes over the window. With a `widthPercent` of 0 it keeps its own width. Should the
    /// window be destroyed before the cell, its place stays empty.
    explicit qzHtmlWidgetCell(qzWindow* window, int widthPercent = 0);
    ~qzHtmlWidgetCell() override;

    void Layout(int width) override;
    void Draw(qzDC& dc, int x, int y, int viewTop, int viewBottom) override;
    void DrawInvisible(qzDC& dc, int x, int y) override;

protected:
    qzWindow* m_window;
    int m_widthPercent;

private:
    void PlaceWindow();

    std::unique_ptr<qz::WindowWatch> m_watch;
};
