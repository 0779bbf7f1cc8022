// Text of several lines, built on the primitives that measure and draw one.
#include <qz/graphics/dc.h>

#include "graphics/gdi_support.h"

#include <algorithm>

namespace {

constexpr int kBitmapGap = 4;

/// Calls `visit(line, index of its first character)`. A final newline is followed by an empty line.
template <typename Visitor>
void ForEachLine(const qzString& text, Visitor visit) {
    const char* const begin = text.c_str();
    const char* const end = begin + text.Length();
    for (const char* line = begin;; ++line) {
        const char* const lineEnd = std::find(line, end, '\n');
        visit(qzString(line, static_cast<size_t>(lineEnd - line)), static_cast<int>(line - begin));
        if (lineEnd == end)
            return;
        line = lineEnd;
    }
}

/// Where something of `length` starts in a span along one axis.
int Align(int start, int span, int length, bool atEnd, bool centred) {
    const int last = start + span - 1;
    if (atEnd)
        return last - length;
    return centred ? (start + last + 1 - length) / 2 : start;
}

int IndentOf(const qzDCBase& dc, const qzString& line, int width, int alignment) {
    if (line.IsEmpty() || !(alignment & (qzALIGN_RIGHT | qzALIGN_CENTRE_HORIZONTAL)))
        return 0;
    const int room = width - dc.GetTextExtent(line).width;
    return alignment & qzALIGN_RIGHT ? room : room / 2;
}

/// Draws the lines from the top of `area`. Returns the rectangle of the character at `indexAccel`.
qzRect DrawLabelText(qzDCBase& dc, const qzString& text, const qzRect& area, int lineHeight,
                     int alignment, int indexAccel, int* bottom) {
    qzRect accelerator;
    int y = area.y;
    ForEachLine(text, [&](const qzString& line, int first) {
        const int x = area.x + IndentOf(dc, line, area.width, alignment);
        dc.DrawText(line, x, y);
        if (indexAccel >= first && indexAccel - first < static_cast<int>(line.Length())) {
            const int before = dc.GetTextExtent(line.Left(indexAccel - first)).width;
            const int after = dc.GetTextExtent(line.Left(indexAccel - first + 1)).width;
            accelerator = {x + before, y, after - before, lineHeight};
        }
        y += lineHeight;
    });
    *bottom = y;
    return accelerator;
}

} // namespace

qzSize qzDCBase::GetTextExtent(const qzString& text) const {
    qzSize size;
    GetTextExtent(text, &size.width, &size.height);
    return size;
}

void qzDCBase::GetMultiLineTextExtent(const qzString& text, qzCoord* width, qzCoord* height,
                                      qzCoord* heightLine, const qzFont* font) const {
    qzSize total;
    qzCoord lineHeight = 0;
    qzCoord emptyLineHeight = 0;
    ForEachLine(text, [&](const qzString& line, int /*first*/) {
        if (!line.IsEmpty()) {
            qzCoord lineWidth = 0;
            DoGetTextExtent(line, &lineWidth, &lineHeight, nullptr, nullptr, font);
            total = {std::max(total.width, lineWidth), total.height + lineHeight};
            return;
        }
        if (emptyLineHeight == 0)
            emptyLineHeight = lineHeight;
        if (emptyLineHeight == 0)
            DoGetTextExtent("W", nullptr, &emptyLineHeight, nullptr, nullptr, font);
        total.height += emptyLineHeight;
    });
    qz::Store(width, height, total);
    qz::Store(heightLine, lineHeight);
}

void qzDCBase::DrawLabel(const qzString& text, const qzBitmap& bitmap, const qzRect& rect,
                         int alignment, int indexAccel, qzRect* rectBounding) {
    qzSize textSize;
    qzCoord lineHeight = 0;
    GetMultiLineTextExtent(text, &textSize.width, &textSize.height, &lineHeight);

    qzRect label(qzPoint(), textSize);
    if (bitmap.Ok())
        label.SetSize({textSize.width + bitmap.GetWidth(), bitmap.GetHeight()});
    label.x = Align(rect.x, rect.width, label.width, alignment & qzALIGN_RIGHT,
                    alignment & qzALIGN_CENTRE_HORIZONTAL);
    label.y = Align(rect.y, rect.height, label.height, alignment & qzALIGN_BOTTOM,
                    alignment & qzALIGN_CENTRE_VERTICAL);

    qzRect textArea = label;
    if (bitmap.Ok()) {
        DoDrawBitmap(bitmap, label.x, label.y, true);
        textArea.Offset(bitmap.GetWidth() + kBitmapGap, (label.height - textSize.height) / 2);
        textArea.width -= bitmap.GetWidth() + kBitmapGap;
    }

    int bottom = 0;
    const qzRect letter =
        DrawLabelText(*this, text, textArea, lineHeight, alignment, indexAccel, &bottom);
    if (letter.width != 0) {
        SetPen(qzPen(m_textForeground, 0));
        DoDrawLine(letter.x, letter.GetBottom(), letter.x + letter.width, letter.GetBottom());
    }

    qz::Store(rectBounding, qzRect({textArea.x, bottom - textSize.height}, textSize));
    CalcBoundingBox(label.x, label.y);
    CalcBoundingBox(label.x + label.width, label.y + label.height);
}
