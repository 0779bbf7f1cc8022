/*
 * Splits cell text into lines, measures them and draws them aligned within a rectangle. The string
 * form of DrawTextRectangle splits the value and hands the lines to the other form, which places
 * the text as a whole and then draws it line by line, clipped to the rectangle.
 */
#include <qz/grid/grid.h>

#include <qz/graphics/dc.h>
#include <qz/streams/text_file.h>

#include <algorithm>
#include <cstring>

namespace {

qzSize MeasureLine(const qzDC& dc, const qzString& line) {
    // An empty line still takes up the height of a character, so blank lines keep their room.
    return line.IsEmpty() ? qzSize(0, dc.GetCharHeight()) : dc.GetTextExtent(line);
}

// Text 40 wide in a rectangle 100 wide starts at 59 when right-aligned, at 30 when centred and at
// 1 otherwise.
int AlignedOffset(int spare, int alignment, int farAlignment) {
    if (alignment == farAlignment)
        return spare - 1;
    return alignment == qzALIGN_CENTRE ? spare / 2 : 1;
}

} // namespace

void qzGrid::StringToLines(const qzString& value, qzArrayString& lines) {
    const qzString text = qzTextBuffer::Translate(value, qzLINE_END_UNIX);
    for (unsigned start = 0; start < text.Length();) {
        // The text a, newline, newline, b, newline gives the three lines a, empty and b: a final
        // line end adds no empty line. The lines are appended to what the array already holds.
        const unsigned end = std::min(text.find('\n', start), text.Length());
        lines.Add(text.Mid(start, end - start));
        start = end + 1;
    }
}

void qzGrid::GetTextBoxSize(qzDC& dc, const qzArrayString& lines, long* width, long* height) {
    *width = 0;
    *height = 0;
    for (const qzString& line : lines) {
        // The global qualifier is needed, as the member function MeasureLine would otherwise hide
        // the one above.
        const qzSize size = ::MeasureLine(dc, line);
        *width = std::max<long>(*width, size.width);
        *height += size.height;
    }
}

void qzGrid::DrawTextRectangle(qzDC& dc, const qzString& value, const qzRect& rect, int horizAlign,
                               int vertAlign) {
    qzArrayString lines;
    // Most cells hold one line, which needs no translation (which would also end it at a nul).
    const bool oneLine = value.find_first_of("\r\n") == qzString::npos &&
                         std::strlen(value.c_str()) == value.Length();
    if (oneLine) {
        if (!value.IsEmpty())
            lines.Add(value);
    } else {
        StringToLines(value, lines);
    }
    DrawTextRectangle(dc, lines, rect, horizAlign, vertAlign);
}

void qzGrid::DrawTextRectangle(qzDC& dc, const qzArrayString& lines, const qzRect& rect,
                               int horizAlign, int vertAlign) {
    if (!lines.IsEmpty() && rect.width > 0 && rect.height > 0) {
        // One line at the top left is placed without its size, which saves measuring it.
        const bool placedBySize = lines.GetCount() > 1 || horizAlign == qzALIGN_RIGHT ||
                                  horizAlign == qzALIGN_CENTRE || vertAlign == qzALIGN_BOTTOM ||
                                  vertAlign == qzALIGN_CENTRE;
        long width = 0;
        long height = 0;
        if (placedBySize)
            GetTextBoxSize(dc, lines, &width, &height);
        const int x = rect.x + AlignedOffset(rect.width - width, horizAlign, qzALIGN_RIGHT);
        int y = rect.y + AlignedOffset(rect.height - height, vertAlign, qzALIGN_BOTTOM);

        for (const qzString& line : lines) {
            dc.DrawClippedText(line, x, y, rect);
            y += height / static_cast<long>(lines.GetCount());
        }
    }
    // Runs even if nothing was drawn, so a clipping region set by the caller is gone afterwards.
    dc.DestroyClippingRegion();
}
