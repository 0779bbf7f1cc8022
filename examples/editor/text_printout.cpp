/*
 * Prints a text as pages of 80 columns and 60 lines. The constructor breaks the text into lines
 * once, and the page count and OnPrintPage both work from those lines. Each page is laid out in
 * units of one character and then scaled to the device, so the device has no say in where lines
 * and pages break.
 */
#include "text_printout.h"

#include <qz/qz.h>

#include <algorithm>

namespace {

// With the margins and the heading, a page is 80 + 2 * 8 = 96 characters wide and 60 + 2 + 2 * 3 =
// 68 high.
constexpr int kColumns = 80;
constexpr int kLinesPerPage = 60;
constexpr int kTabWidth = 8;

// In characters.
constexpr int kMarginColumns = 8;
constexpr int kMarginLines = 3;
constexpr int kHeadingLines = 2;

/// Moves the last word of a full line to a new one.
std::string TakeLastWord(std::string& line) {
    // A line without a blank gives an empty word and stays as it is, so an overlong word is cut at
    // the last column.
    const size_t blank = line.rfind(' ');
    if (blank == std::string::npos)
        return {};
    // The blank itself is dropped. If it is at index 75 of a full line, the 4 characters from 76
    // to 79 move down.
    std::string word = line.substr(blank + 1);
    line.erase(blank);
    return word;
}

std::vector<std::string> BreakIntoLines(const std::string& text) {
    // There is a line from the start, so back() is valid and an empty text still makes one page.
    std::vector<std::string> lines(1);
    for (const char c : text) {
        if (c == '\n') {
            lines.emplace_back();
            continue;
        }
        // The line is broken only when another character arrives, so 80 characters followed by a
        // line feed leave no empty line behind.
        if (lines.back().size() >= kColumns)
            lines.push_back(TakeLastWord(lines.back()));
        // A tab fills up to the next multiple of 8: 3 blanks after 5 characters, 8 after 8. As 80
        // is such a multiple, a tab cannot pass the last column.
        if (c == '\t')
            lines.back().append(kTabWidth - lines.back().size() % kTabWidth, ' ');
        else
            lines.back() += c;
    }
    return lines;
}

/// Makes the lines, columns and margins fill the context, be it the printer's or the preview's.
void ScaleToFit(qzDC& dc, const qzSize& character) {
    const double width = (kColumns + 2 * kMarginColumns) * character.width;
    const double height = (kLinesPerPage + kHeadingLines + 2 * kMarginLines) * character.height;
    // The smaller ratio lets both directions fit; the other one has room to spare.
    const double scale = std::min(dc.GetSize().width / width, dc.GetSize().height / height);
    dc.SetUserScale(scale, scale);
}

} // namespace

TextPrintout::TextPrintout(const qzString& title, const std::string& text)
    : qzPrintout(title), m_lines(BreakIntoLines(text)) {}

int TextPrintout::CountPages() const {
    // Rounds up: 60 lines make 1 page and 61 make 2.
    return static_cast<int>((m_lines.size() + kLinesPerPage - 1) / kLinesPerPage);
}

void TextPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *pageFrom = 1;
    *maxPage = *pageTo = CountPages();
}

bool TextPrintout::OnPrintPage(int page) {
    // A large font, scaled down, has the same proportions on every device.
    qzDC& dc = *GetTargetDC();
    // The character is measured at scale 1, so that the scale of an earlier page does not enter
    // into the new one.
    dc.SetUserScale(1, 1);
    dc.SetFont(qzFont(72, qzMODERN, qzNORMAL, qzNORMAL, false, "Courier New"));
    const qzSize character = dc.GetTextExtent("x");
    ScaleToFit(dc, character);

    const int left = kMarginColumns * character.width;
    int y = kMarginLines * character.height;
    dc.DrawText(qzString::Format("%s, page %d of %d", GetTitle().c_str(), page, CountPages()), left,
                y);
    // The rule runs one line below the top of the heading, within the two lines that the heading
    // takes up.
    dc.DrawLine(left, y + character.height, left + kColumns * character.width,
                y + character.height);
    y += kHeadingLines * character.height;

    const size_t first = static_cast<size_t>(page - 1) * kLinesPerPage;
    const size_t end = std::min(first + kLinesPerPage, m_lines.size());
    for (size_t line = first; line < end; ++line, y += character.height)
        dc.DrawText(m_lines[line].c_str(), left, y);
    return true;
}
