// Ordered, unordered and definition lists.
#include "core/scoped_value.h"
#include "html/drawing_state.h"
#include "html/tag_handlers.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

namespace {

/// The number of an item. One wider than its label reaches out to the left, into the list's
/// indent, rather than push the item's text onto a line of its own; what the indent cannot hold
/// widens the label.
class ListNumberCell : public qzHtmlWordCell {
public:
    ListNumberCell(const qzString& text, const qzDC& dc, int labelWidth, int indent)
        : qzHtmlWordCell(text, dc), m_overhang(std::clamp(m_width - labelWidth, 0, indent)) {
        m_width -= m_overhang;
    }

    void Draw(qzDC& dc, int x, int y, int viewTop, int viewBottom) override {
        qzHtmlWordCell::Draw(dc, x - m_overhang, y, viewTop, viewBottom);
    }
    // It draws only a word, and only within its own line.
    bool CanBePassedOver(qzHtmlDrawingState&) const override { return true; }

private:
    int m_overhang;
};

/// How an ordered list writes its numbers, by its TYPE.
enum class Numerals { kDecimal, kLowerLetters, kUpperLetters, kLowerRoman, kUpperRoman };

Numerals ReadNumerals(const qzHtmlTag& tag) {
    const qzString type = tag.GetParam("TYPE");
    if (type == "a")
        return Numerals::kLowerLetters;
    if (type == "A")
        return Numerals::kUpperLetters;
    if (type == "i")
        return Numerals::kLowerRoman;
    return type == "I" ? Numerals::kUpperRoman : Numerals::kDecimal;
}

/// The largest number that roman numerals are written for; others are decimal.
constexpr int kMaxRoman = 3999;
constexpr int kLettersInAlphabet = 26;

qzString ToLetters(int number, char first) {
    std::string letters;
    for (; number > 0; number = (number - 1) / kLettersInAlphabet)
        letters.insert(letters.begin(),
                       static_cast<char>(first + (number - 1) % kLettersInAlphabet));
    return qzString(std::string_view(letters));
}

qzString ToRoman(int number, bool upper) {
    struct Numeral {
        int value;
        const char* text;
    };
    static constexpr Numeral kNumerals[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"},
    };
    qzString roman;
    for (const Numeral& numeral : kNumerals) {
        for (; number >= numeral.value; number -= numeral.value)
            roman += numeral.text;
    }
    return upper ? roman.Upper() : roman;
}

qzString FormatItemNumber(int number, Numerals numerals) {
    const bool isRoman = numerals == Numerals::kLowerRoman || numerals == Numerals::kUpperRoman;
    if (number > 0 && (numerals == Numerals::kLowerLetters || numerals == Numerals::kUpperLetters))
        return ToLetters(number, numerals == Numerals::kLowerLetters ? 'a' : 'A') + '.';
    if (number > 0 && number <= kMaxRoman && isRoman)
        return ToRoman(number, numerals == Numerals::kUpperRoman) + '.';
    return qzString::Format("%i.", number);
}

/// A list is a container of labels and wrappers side by side. Each wrapper holds the containers of
/// one item's content.
class HTML_Handler_OLULLI : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "OL,UL,LI"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        if (tag.GetName() == "LI") {
            StartItem(tag);
            return false;
        }
        ParseList(tag);
        return true;
    }

private:
    /// The next item's number, or none in an unordered list.
    struct Numbering {
        std::optional<int> next;
        Numerals numerals = Numerals::kDecimal;
    };

    int LabelWidth() const { return 2 * CharWidth(); }

    void ParseList(const qzHtmlTag& tag) {
        Numbering numbering;
        if (tag.GetName() == "OL") {
            int start = 1;
            tag.GetParamAsInt("START", &start);
            numbering = {start, ReadNumerals(tag)};
        }
        const qz::ScopedValue<Numbering> nested(m_numbering, numbering);

        qzHtmlContainerCell& outer = StartParagraph();
        outer.SetAlignHor(qzHTML_ALIGN_LEFT);
        outer.SetIndent(LabelWidth(), qzHTML_INDENT_LEFT);
        m_winParser->OpenContainer()->SetAlignVer(qzHTML_ALIGN_TOP);
        // An empty item, for the first real one to close.
        m_winParser->OpenContainer();
        m_winParser->OpenContainer();

        ParseBody(tag);

        CloseItem();
        m_winParser->CloseContainer();
        Reopen();
    }

    void CloseItem() {
        Container().SetIndent(0, qzHTML_INDENT_TOP);
        m_winParser->CloseContainer();
        m_winParser->CloseContainer();
    }

    void StartItem(const qzHtmlTag& tag) {
        CloseItem();
        if (int value = 0; m_numbering.next && tag.GetParamAsInt("VALUE", &value))
            m_numbering.next = value;
        const int labelWidth = FillLabel(*m_winParser->OpenContainer());

        qzHtmlContainerCell& wrapper = Reopen();
        wrapper.SetIndent(CharWidth() / 4, qzHTML_INDENT_LEFT);
        wrapper.SetWidthFloat(-labelWidth, qzHTML_UNITS_PIXELS);
        m_winParser->OpenContainer();
    }

    /// Puts the item's bullet or number into its label; returns the label's width.
    int FillLabel(qzHtmlContainerCell& label) {
        int width = LabelWidth();
        if (!m_numbering.next) {
            label.SetAlignHor(qzHTML_ALIGN_CENTER);
            label.InsertCell(CreateListmarkCell(m_winParser->GetActualColor()));
        } else {
            const qzDC& dc = *m_winParser->GetDC();
            label.SetAlignHor(qzHTML_ALIGN_RIGHT);
            const int number = *m_numbering.next;
            if (number < std::numeric_limits<int>::max())
                m_numbering.next = number + 1;
            // The list's indent is as wide as a label.
            auto* cell = new ListNumberCell(FormatItemNumber(number, m_numbering.numerals), dc,
                                            LabelWidth(), LabelWidth());
            width = std::max(width, cell->GetWidth());
            label.InsertCell(cell);
        }
        label.SetWidthFloat(width, qzHTML_UNITS_PIXELS);
        return width;
    }

    Numbering m_numbering;
};

class HTML_ModuleList : public qz::HtmlTagsModuleOf<HTML_Handler_OLULLI> {
    QZ_CLASS(HTML_ModuleList)
};

QZ_DYNAMIC_CLASS(HTML_ModuleList, qzHtmlTagsModule)

class HTML_Handler_DEFLIST : public qz::HtmlCellTagHandler {
public:
    qzString GetSupportedTags() override { return "DL,DT,DD"; }

    bool HandleTag(const qzHtmlTag& tag) override {
        if (tag.GetName() == "DL") {
            ParseList(tag);
            return true;
        }
        if (tag.GetName() == "DT")
            StartTerm();
        else
            Reopen().SetIndent(qz::kHtmlBlockIndent * CharWidth(), qzHTML_INDENT_LEFT);
        return false;
    }

private:
    void ParseList(const qzHtmlTag& tag) {
        StartParagraph().SetIndent(CharHeight(), qzHTML_INDENT_TOP);
        ParseBody(tag);
        StartParagraph().SetIndent(CharHeight(), qzHTML_INDENT_TOP);
    }

    void StartTerm() {
        qzHtmlContainerCell& term = Reopen();
        term.SetAlignHor(qzHTML_ALIGN_LEFT);
        term.SetMinHeight(CharHeight(), qzHTML_ALIGN_TOP);
    }
};

class HTML_ModuleDefinitionList : public qz::HtmlTagsModuleOf<HTML_Handler_DEFLIST> {
    QZ_CLASS(HTML_ModuleDefinitionList)
};

QZ_DYNAMIC_CLASS(HTML_ModuleDefinitionList, qzHtmlTagsModule)

} // namespace
