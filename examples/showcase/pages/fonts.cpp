/*
 * Draws samples of fonts with their descriptions, a fan of turned text and a list of installed
 * faces. The faces are enumerated once, in the constructor, while OnDraw paints the three parts
 * afresh on each call. The parts share the font and text colour of the DC, and DrawNote is what
 * brings these back to a known state: it selects the window's font and leaves the colour at kInk.
 */
#include "page.h"

#include <qz/graphics/font_enumerator.h>

namespace {

using namespace showcase;

constexpr int kSampleLeft = 250;
constexpr int kRightColumn = 620;
constexpr unsigned kFacesShown = 7;

const qzColour kInk(32, 52, 84);
const qzColour kFaint(120, 130, 145);

class Specimen : public qzScrolledWindow {
public:
    explicit Specimen(qzWindow* parent) : qzScrolledWindow(parent, qzID_ANY) {
        SetBackgroundColour(*qzWHITE);
        m_installed.EnumerateFacenames(qzFONTENCODING_CP1252);
    }

    void OnDraw(qzDC& dc) override {
        DrawSamples(dc);
        DrawFan(dc, {kRightColumn + 110, 125});
        DrawFaces(dc, 260);
    }

private:
    void DrawNote(qzDC& dc, const qzString& text, int x, int y) const {
        dc.SetFont(GetFont());
        dc.SetTextForeground(kFaint);
        dc.DrawText(text, x, y);
        dc.SetTextForeground(kInk);
    }

    void DrawSamples(qzDC& dc) const {
        const char* const pangram = "Sphinx of black quartz";
        // The escaped bytes in the last two rows mean something only in the encoding named beside
        // them, so font and text must be changed together.
        const struct {
            qzFont font;
            const char* text;
        } samples[] = {
            {{24, qzROMAN, qzNORMAL, qzNORMAL}, pangram},
            {{18, qzROMAN, qzITALIC, qzNORMAL}, pangram},
            {{18, qzSWISS, qzNORMAL, qzBOLD}, pangram},
            {{14, qzSWISS, qzNORMAL, qzNORMAL, true}, pangram},
            {{14, qzTELETYPE, qzNORMAL, qzNORMAL}, pangram},
            {{10, qzSWISS, qzITALIC, qzBOLD}, pangram},
            {{16, qzROMAN, qzNORMAL, qzNORMAL, false, "", qzFONTENCODING_CP1251},
             "\xC4\xEE\xE1\xF0\xFB\xE9 \xE4\xE5\xED\xFC"},
            {{16, qzROMAN, qzNORMAL, qzNORMAL, false, "", qzFONTENCODING_CP1253},
             "\xCA\xE1\xEB\xE7\xEC\xDD\xF1\xE1"},
        };
        int y = kMargin;
        for (const auto& [font, text] : samples) {
            qzSize extent;
            int descent = 0;
            dc.GetTextExtent(text, &extent.width, &extent.height, &descent, nullptr, &font);
            // Text is placed by its top, so the baseline has to be worked out: with y = 20, a
            // height of 30 and a descent of 7 it lies at 43.
            const int baseline = y + extent.height - descent;
            dc.SetPen(qzColour(215, 225, 235));
            dc.DrawLine(kMargin, baseline, kRightColumn - 2 * kMargin, baseline);
            DrawNote(dc, font.GetNativeFontInfoUserDesc().Trim(false), kMargin, baseline - kMargin);
            // Must follow DrawNote, which has selected the window's own font.
            dc.SetFont(font);
            dc.DrawText(text, kSampleLeft, y);
            y += extent.height + 2 * kMargin;
        }
    }

    static void DrawFan(qzDC& dc, const qzPoint& centre) {
        dc.SetFont(*qzTheFontList->FindOrCreateFont(10, qzSWISS, qzNORMAL, qzBOLD));
        for (int angle = 0; angle < 360; angle += 30) {
            // The angle stops at 330, so red runs from 40 to 205 and blue from 220 down to 55.
            dc.SetTextForeground(qzColour(40 + angle / 2, 110, 220 - angle / 2));
            // The leading spaces turn with the text and keep the twelve labels from running into
            // each other at the centre.
            dc.DrawRotatedText(qzString::Format("        turned %d", angle), centre.x, centre.y,
                               angle);
        }
    }

    void DrawFaces(qzDC& dc, int y) const {
        const qzArrayString* faces = m_installed.GetFacenames();
        // Besides the heading, this restores the ink colour after the fan has changed it, and sets
        // the font whose height gives the first step down.
        DrawNote(dc, "The first installed faces", kRightColumn, y);
        // The list of faces may be null or shorter than kFacesShown; the heading then stands alone
        // or over fewer lines.
        for (unsigned i = 0; faces && i < faces->GetCount() && i < kFacesShown; ++i) {
            // Measures the font still selected, that of the line above, so the spacing follows
            // each face.
            y += dc.GetCharHeight() + kGap / 2;
            dc.SetFont(qzFont(11, qzDEFAULT, qzNORMAL, qzNORMAL, false, (*faces)[i]));
            dc.DrawText((*faces)[i], kRightColumn, y);
        }
    }

    qzFontEnumerator m_installed;
};

const Page kPage("Fonts", "Families, styles and encodings, each beside its own description.",
                 [](qzWindow* parent) -> qzWindow* { return new Specimen(parent); });

} // namespace
