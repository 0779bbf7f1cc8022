// FONT, BIG and SMALL, the headings, and the tags that switch one attribute on.
#include <qz/core/tokenizer.h>
#include <qz/graphics/font_enumerator.h>

#include "html/lengths.h"
#include "html/tag_handlers.h"

namespace {

// Applies up to three attributes, parses the body, then puts back what differs from the saved
// state. An attribute that changed nothing adds no font or colour cell.
class HTML_Handler_FONT : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "FONT"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        // The old values are saved before any attribute is applied, and they live on the stack
        // because FONT tags nest: the handler runs again for an inner tag while ParseBody is at
        // work.
        const qzColour oldColour = m_winParser->GetActualColor();
        const int oldSize = m_winParser->GetFontSize();
        const qzString oldFace = m_winParser->GetFontFace();

        if (qzColour colour; tag.GetParamAsColour("COLOR", &colour))
            ChangeTextColour(colour);
        ApplySize(tag);
        ApplyFace(tag);

        ParseBody(tag);

        // The comparison is with the parser's state after the body, not with the attributes of the
        // tag, so a change left behind by the body is undone too.
        if (m_winParser->GetFontFace() != oldFace)
            ChangeFace(oldFace);
        if (m_winParser->GetFontSize() != oldSize)
            ChangeSize(oldSize);
        if (m_winParser->GetActualColor() != oldColour)
            ChangeTextColour(oldColour);
        return true;
    }

private:
    void ApplySize(const qzHtmlTag& tag) {
        int size = 0;
        if (!tag.GetParamAsInt("SIZE", &size))
            return;
        // The number alone no longer tells "+2" from "2", so the sign is looked up in the text,
        // past any leading blanks. At a current size of 3, "+2" asks for 5 and "2" asks for 2.
        const char sign = tag.GetParam("SIZE").Strip(qzString::leading).GetChar(0);
        const bool isRelative = sign == '+' || sign == '-';
        ChangeSize(isRelative ? qz::AddExtents(m_winParser->GetFontSize(), size) : size);
    }

    void ApplyFace(const qzHtmlTag& tag) {
        // The first face in the list that is installed wins; if none is, the face stays as it was.
        for (const qzString& wanted : qzStringTokenize(tag.GetParam("FACE"), ",")) {
            const int index = GetInstalledFaces().Index(wanted.Strip(qzString::both), false);
            if (index != qzNOT_FOUND) {
                // Uses the name as the system spells it, not as the page does. The index is valid
                // for m_faces because GetInstalledFaces has just filled and searched that same
                // array.
                ChangeFace(m_faces[index]);
                return;
            }
        }
    }

    // The fonts are enumerated on first use and then kept in the handler, so faces installed later
    // are not noticed. An empty result is not remembered: the next call asks again.
    const qzArrayString& GetInstalledFaces() {
        if (m_faces.IsEmpty()) {
            qzFontEnumerator enumerator;
            enumerator.EnumerateFacenames();
            if (enumerator.GetFacenames())
                m_faces = *enumerator.GetFacenames();
        }
        return m_faces;
    }

    void ChangeSize(int size) {
        m_winParser->SetFontSize(size);
        InsertFontCell();
    }

    void ChangeFace(const qzString& face) {
        m_winParser->SetFontFace(face);
        InsertFontCell();
    }

    qzArrayString m_faces;
};

// Switches on one yes-or-no attribute of the font for the body of a tag. The getter and setter are
// template arguments, so a derived class adds just its list of tags.
template <bool (qzHtmlWinParser::*get)() const, void (qzHtmlWinParser::*set)(bool)>
class FontFlagHandler : public qz::HtmlCellTagHandler {
public:
    bool HandleTag(const qzHtmlTag& tag) override {
        // The old value is restored instead of false, so that in nested tags such as B inside
        // STRONG the end of the inner one leaves the text bold.
        const bool old = (m_winParser->*get)();
        (m_winParser->*set)(true);
        InsertFontCell();
        ParseBody(tag);
        (m_winParser->*set)(old);
        InsertFontCell();
        return true;
    }
};

class HTML_Handler_FACES_U : public FontFlagHandler<&qzHtmlWinParser::GetFontUnderlined,
                                                    &qzHtmlWinParser::SetFontUnderlined> {
    // STRIKE shares the flag of U, so its text is shown underlined.
    qzString GetSupportedTags() override { return "U,STRIKE"; }
};

class HTML_Handler_FACES_I
    : public FontFlagHandler<&qzHtmlWinParser::GetFontItalic, &qzHtmlWinParser::SetFontItalic> {
    qzString GetSupportedTags() override { return "I,EM,CITE,ADDRESS"; }
};

class HTML_Handler_FACES_B
    : public FontFlagHandler<&qzHtmlWinParser::GetFontBold, &qzHtmlWinParser::SetFontBold> {
    qzString GetSupportedTags() override { return "B,STRONG"; }
};

class HTML_Handler_FACES_TT
    : public FontFlagHandler<&qzHtmlWinParser::GetFontFixed, &qzHtmlWinParser::SetFontFixed> {
    qzString GetSupportedTags() override { return "TT,CODE,KBD,SAMP"; }
};

class HTML_Handler_Hx : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "H1,H2,H3,H4,H5,H6"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        // ExchangeFontStyle sets the new style and returns the one before it, which goes back the
        // same way after the body.
        const qz::HtmlFontStyle oldStyle = ExchangeFontStyle(GetStyle(tag.GetName()));
        const int oldAlign = m_winParser->GetAlign();

        qzHtmlContainerCell& heading = StartParagraph();
        heading.SetAlign(tag);
        heading.SetIndent(CharHeight(), qzHTML_INDENT_TOP);
        InsertFontCell();
        // The parser takes over the alignment of the heading, including one given by the tag, so
        // that containers opened in the body follow it. The old alignment returns after the body.
        m_winParser->SetAlign(heading.GetAlignHor());

        ParseBody(tag);

        ExchangeFontStyle(oldStyle);
        m_winParser->SetAlign(oldAlign);
        InsertFontCell();
        // What follows the heading starts in a container of its own, with space above it.
        Reopen().SetIndent(CharHeight(), qzHTML_INDENT_TOP);
        return true;
    }

private:
    static qz::HtmlFontStyle GetStyle(const qzString& name) {
        static constexpr int kSizes[] = {7, 6, 5, 5, 4, 4};
        // "H3" gives level 3 and so kSizes[2], which is 5. The clamp keeps the index within the
        // array whatever the last character is.
        const int level = std::clamp(name.Last() - '0', 1, static_cast<int>(std::size(kSizes)));
        qz::HtmlFontStyle style = {kSizes[level - 1]};
        // H3 and H4 share size 5, and H5 and H6 share size 4; italic instead of bold tells the
        // second of each pair apart.
        style.italic = name == "H4" || name == "H6";
        style.bold = !style.italic;
        return style;
    }
};

class HTML_Handler_BIGSMALL : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "BIG,SMALL"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        const int oldSize = m_winParser->GetFontSize();
        // The step is taken from the current size, so nested tags add up: from 3, BIG in BIG gives
        // 5, and each end tag goes back by its own step.
        m_winParser->SetFontSize(tag.GetName() == "BIG" ? oldSize + 1 : oldSize - 1);
        InsertFontCell();
        ParseBody(tag);
        m_winParser->SetFontSize(oldSize);
        InsertFontCell();
        return true;
    }
};

class HTML_ModuleFonts
    : public qz::HtmlTagsModuleOf<HTML_Handler_FONT, HTML_Handler_FACES_U, HTML_Handler_FACES_I,
                                  HTML_Handler_FACES_B, HTML_Handler_FACES_TT, HTML_Handler_Hx,
                                  HTML_Handler_BIGSMALL> {
    QZ_CLASS(HTML_ModuleFonts)
};

QZ_DYNAMIC_CLASS(HTML_ModuleFonts, qzHtmlTagsModule)

} // namespace
