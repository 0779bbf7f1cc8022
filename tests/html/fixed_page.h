// Pages set in a font whose measures are the same on every machine.
#pragma once

#include <qz/graphics/memory_dc.h>
#include <qz/html/win_parser.h>
#include <qz/streams/file_system.h>

#include <climits>
#include <string>
#include <vector>

namespace qz::test {

/// Every character is 10 by 20 pixels with a descent of 4. It notes what is drawn.
class FixedDC : public qzMemoryDC {
public:
    // A snapshot taken at the moment of drawing, because the font and colour selected in the
    // context change from word to word.
    struct Word {
        std::string text;
        qzPoint position;
        qzFont font;
        qzColour colour;
    };

    std::vector<Word> words;
    /// Rectangles, ellipses and bitmaps, as "kind x,y wxh".
    std::string shapes;
    /// The colour of the pen that outlined each ellipse.
    std::vector<qzColour> ellipsePens;

    qzCoord GetCharHeight() const override { return 20; }

    /// Each word as "text@x,y", without its trailing blank.
    std::string Placed() const {
        std::string placed;
        for (const Word& word : words) {
            // The separator stands before each word but the first: words of two letters and a
            // blank on one line give "aa@0,0 bb@30,0".
            placed += qzString::Format("%s%s@%d,%d", placed.empty() ? "" : " ",
                                       qzString(word.text.c_str()).Trim().c_str(), word.position.x,
                                       word.position.y);
        }
        return placed;
    }

    /// The words as they are, each followed by '|'.
    std::string Texts() const {
        std::string texts;
        for (const Word& word : words)
            texts += word.text + '|';
        return texts;
    }

protected:
    // The font is ignored, so bold or large text measures the same and positions follow from
    // counting characters. Width and height are written unchecked and must not be null; descent
    // may be null, and the unnamed fourth measure is left unwritten.
    void DoGetTextExtent(const qzString& text, qzCoord* width, qzCoord* height, qzCoord* descent,
                         qzCoord*, const qzFont*) const override {
        *width = 10 * text.Length();
        *height = 20;
        if (descent)
            *descent = 4;
    }
    void DoDrawText(const qzString& text, qzCoord x, qzCoord y) override {
        words.push_back({text.c_str(), qzPoint(x, y), GetFont(), GetTextForeground()});
    }
    void DoDrawRectangle(qzCoord x, qzCoord y, qzCoord width, qzCoord height) override {
        // An outline without a filling is a "frame", a filled rectangle a "bar".
        Note(GetBrush().GetStyle() == qzTRANSPARENT ? "frame" : "bar", x, y, width, height);
    }
    void DoDrawEllipse(qzCoord x, qzCoord y, qzCoord width, qzCoord height) override {
        Note("dot", x, y, width, height);
        ellipsePens.push_back(GetPen().GetColour());
    }
    void DoDrawBitmap(const qzBitmap& bitmap, qzCoord x, qzCoord y, bool) override {
        Note("picture", x, y, bitmap.GetWidth(), bitmap.GetHeight());
    }

private:
    void Note(const char* kind, int x, int y, int width, int height) {
        shapes += qzString::Format("%s%s %d,%d %dx%d", shapes.empty() ? "" : "; ", kind, x, y,
                                   width, height);
    }
};

class FixedPage {
public:
    // The file system and the context are set before Parse, which opens pictures and measures
    // words through them. The tree that Parse returns belongs to `root`.
    explicit FixedPage(const std::string& html, int width = 400, double scale = 1) {
        parser.SetFS(&m_fileSystem);
        parser.SetDC(&dc, scale);
        root.reset(static_cast<qzHtmlContainerCell*>(parser.Parse(html.c_str())));
        root->Layout(width);
    }

    // Empties `words` and `shapes` first, so they describe this draw alone; `ellipsePens` is not
    // emptied and gathers over draws. The reference is to the member, so the next call changes
    // what it shows.
    const FixedDC& Draw(int top = 0, int bottom = INT_MAX) {
        dc.words.clear();
        dc.shapes.clear();
        root->Draw(dc, 0, 0, top, bottom);
        return dc;
    }

    std::string LinkAt(int x, int y) const {
        const qzHtmlLinkInfo* link = root->GetLink(x, y);
        // A place without a link and a link with an empty address both give "".
        return link ? link->GetHref().c_str() : "";
    }

    FixedDC dc;
    qzHtmlWinParser parser;
    // Declared after the context and the parser, so the cells are destroyed before either.
    std::unique_ptr<qzHtmlContainerCell> root;

private:
    qzFileSystem m_fileSystem;
};

// A count of zero or less gives an empty string.
inline std::string Repeated(const std::string& text, int count) {
    std::string all;
    while (count-- > 0)
        all += text;
    return all;
}

} // namespace qz::test
