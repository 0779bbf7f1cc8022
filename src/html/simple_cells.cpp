/*
 * Cells that do one thing each: draw a word, change the colours or font for the cells after them,
 * or put a window in its place on the page. Colour and font cells act even where they cannot be
 * seen, since later cells depend on them. CanBePassedOver() lets a caller skip Draw() and collect
 * such changes in a drawing state instead.
 */
#include <qz/html/simple_cells.h>

#include <qz/windowing/scrolled_window.h>

#include "html/drawing_state.h"
#include "html/lengths.h"
#include "windowing/window_watch.h"

qzHtmlWordCell::qzHtmlWordCell(const qzString& word, const qzDC& dc)
    : qzHtmlWordCell(word, qzSize(), 0) {
    dc.GetTextExtent(word, &m_width, &m_height, &m_descent);
    m_width = qz::ClampExtent(m_width);
}

qzHtmlWordCell::qzHtmlWordCell(const qzString& word, const qzSize& size, int descent)
    : m_word(word) {
    m_width = qz::ClampExtent(size.width);
    m_height = size.height;
    m_descent = descent;
    SetCanLiveOnPagebreak(false);
}

void qzHtmlWordCell::Draw(qzDC& dc, int x, int y, int, int) {
    dc.DrawText(m_word, x + m_posX, y + m_posY);
}

// A derived class may draw in its own way, so only a plain word cell can be passed over.
bool qzHtmlWordCell::CanBePassedOver(qzHtmlDrawingState&) const {
    return qz::IsNotDerived(this);
}

// The state gets pointers into this cell, so it must not be used after the cell is gone. A colour
// whose flag is not set stays as earlier cells left it.
void qzHtmlColourCell::NoteColours(qzHtmlDrawingState& state) const {
    if (m_flags & qzHTML_CLR_FOREGROUND)
        state.foreground = &m_colour;
    if (m_flags & qzHTML_CLR_BACKGROUND)
        state.background = &m_colour;
}

void qzHtmlColourCell::Draw(qzDC& dc, int x, int y, int, int) {
    qzHtmlColourCell::DrawInvisible(dc, x, y);
}

void qzHtmlColourCell::DrawInvisible(qzDC& dc, int, int) {
    qzHtmlDrawingState state;
    NoteColours(state);
    qz::ApplyDrawingState(dc, state);
}

bool qzHtmlColourCell::CanBePassedOver(qzHtmlDrawingState& state) const {
    NoteColours(state);
    return qz::IsNotDerived(this);
}

void qzHtmlFontCell::Draw(qzDC& dc, int, int, int, int) {
    dc.SetFont(m_font);
}

void qzHtmlFontCell::DrawInvisible(qzDC& dc, int, int) {
    dc.SetFont(m_font);
}

bool qzHtmlFontCell::CanBePassedOver(qzHtmlDrawingState& state) const {
    state.font = &m_font;
    return qz::IsNotDerived(this);
}

qzHtmlWidgetCell::qzHtmlWidgetCell(qzWindow* window, int widthPercent)
    : m_window(window), m_widthPercent(widthPercent),
      m_watch(std::make_unique<qz::WindowWatch>(window)) {
    window->GetSize(&m_width, &m_height);
}

// The cell owns the window, but something else may have destroyed it first, which the watch tells.
qzHtmlWidgetCell::~qzHtmlWidgetCell() {
    if (*m_watch)
        m_window->Destroy();
}

// Only a width in percent follows the page: 50 percent of 400 makes the window 200 wide, at its
// old height.
void qzHtmlWidgetCell::Layout(int width) {
    if (m_widthPercent != 0 && *m_watch) {
        m_width = qz::PercentOf(width, m_widthPercent);
        m_window->SetSize(m_width, m_height);
    }
    qzHtmlCell::Layout(width);
}

void qzHtmlWidgetCell::Draw(qzDC&, int, int, int, int) {
    PlaceWindow();
}

// A window that has scrolled out of view must still be moved, or it would stay where it was last
// shown.
void qzHtmlWidgetCell::DrawInvisible(qzDC&, int, int) {
    PlaceWindow();
}

void qzHtmlWidgetCell::PlaceWindow() {
    if (!*m_watch)
        return;
    qzPoint position = GetPagePosition();
    // The view start is counted in scroll steps, so it is turned into pixels before it is taken
    // off.
    if (const auto* parent = qzDynamicCast<qzScrolledWindow>(m_window->GetParent())) {
        position.x -= parent->GetViewStart().x * qzHTML_SCROLL_STEP;
        position.y -= parent->GetViewStart().y * qzHTML_SCROLL_STEP;
    }
    // The flag makes -1 an ordinary coordinate, which scrolling can produce, instead of "leave as
    // it is".
    m_window->SetSize(position.x, position.y, m_width, m_height, qzSIZE_ALLOW_MINUS_ONE);
}
