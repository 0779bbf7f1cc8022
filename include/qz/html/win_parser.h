/// \file
/// The parser that turns a page into cells, and the way to teach it further tags.
#pragma once

#include <qz/core/module.h>
#include <qz/html/parser.h>
#include <qz/html/simple_cells.h>

class qzEncodingConverter;
class qzHtmlWindow;
class qzHtmlWinParser;

namespace qz {
class HtmlCellTagHandler;
class HtmlFontCache;
class HtmlPictureCache;
class HtmlWordCache;
} // namespace qz

/// HTML's font sizes are 1 to 7.
constexpr int qzHTML_FONT_SIZE_COUNT = 7;
constexpr int qzHTML_NORMAL_FONT_SIZE = 3;

/// The answers of qzHtmlWindow::OnOpeningURL().
enum qzHtmlOpeningStatus { qzHTML_OPEN, qzHTML_BLOCK, qzHTML_REDIRECT };

/// A handler for a qzHtmlWinParser, and for no other kind of parser.
class QZ_API qzHtmlWinTagHandler : public qzHtmlTagHandler {
    QZ_CLASS(qzHtmlWinTagHandler)

public:
    void SetParser(qzHtmlParser* parser) override;

protected:
    qzHtmlWinParser* m_winParser = nullptr;
};

/// Gives its handlers to every window parser that is made while it runs. A derived class needs a
/// record made with QZ_DYNAMIC_CLASS, like any module.
class QZ_API qzHtmlTagsModule : public qzModule {
    QZ_CLASS(qzHtmlTagsModule)

public:
    bool OnInit() override;
    void OnExit() override;

    /// Passes new handlers to the parser's AddTagHandler().
    virtual void FillHandlersTable(qzHtmlWinParser* parser);
};

/// Its product is the root qzHtmlContainerCell of the page, which the caller owns. It holds the
/// state that handlers read and change; a handler puts back what it changed for its tag's body.
class QZ_API qzHtmlWinParser : public qzHtmlParser {
public:
    /// There is no window when the page is printed.
    explicit qzHtmlWinParser(qzHtmlWindow* window = nullptr);
    ~qzHtmlWinParser() override;

    qzFSFile* OpenURL(qzHtmlURLType type, const qzString& url) const override;
    void InitParser(const qzString& source) override;
    void DoneParser() override;
    qzObject* GetProduct() override;

    /// Must come before a parse. The scale multiplies font sizes and the page's pixel measures.
    virtual void SetDC(qzDC* dc, double pixelScale = 1.0);
    /// Handlers must take the context from here: only then is it sure to hold the current font.
    qzDC* GetDC() const;
    double GetPixelScale() const { return m_pixelScale; }
    qzHtmlWindow* GetWindow() const { return m_window; }

    /// The extent of "H" in the normal font.
    int GetCharHeight() const { return m_charSize.height; }
    int GetCharWidth() const { return m_charSize.width; }

    /// `sizes` holds seven point sizes; null stands for the default ones.
    void SetFonts(const qzString& normalFace, const qzString& fixedFace,
                  const int* sizes = nullptr);
    const qzString& GetNormalFace() const { return m_normalFace; }
    const qzString& GetFixedFace() const { return m_fixedFace; }
    const int* GetFontSizes() const { return m_fontSizes; }

    /// The container that receives new cells.
    qzHtmlContainerCell* GetContainer() const { return m_container; }
    /// These three return the container that is current afterwards. The root is never closed.
    qzHtmlContainerCell* OpenContainer();
    qzHtmlContainerCell* CloseContainer();
    qzHtmlContainerCell* SetContainer(qzHtmlContainerCell* container);

    /// The horizontal alignment of new containers.
    int GetAlign() const { return m_align; }
    void SetAlign(int align) { m_align = align; }

    bool GetFontBold() const { return m_bold; }
    void SetFontBold(bool bold) { m_bold = bold; }
    bool GetFontItalic() const { return m_italic; }
    void SetFontItalic(bool italic) { m_italic = italic; }
    bool GetFontUnderlined() const { return m_underlined; }
    void SetFontUnderlined(bool underlined) { m_underlined = underlined; }
    bool GetFontFixed() const { return m_fixed; }
    void SetFontFixed(bool fixed) { m_fixed = fixed; }
    int GetFontSize() const { return m_fontSize; }
    /// Clamped to 1 to 7.
    void SetFontSize(int size);
    /// The fixed face while the fixed flag is set, otherwise the normal one.
    const qzString& GetFontFace() const { return m_fixed ? m_fixedFace : m_normalFace; }
    void SetFontFace(const qzString& face);
    /// Selects the font that the attributes above describe into the context. It stays the parser's.
    virtual qzFont* CreateCurrentFont();

    const qzColour& GetLinkColor() const { return m_linkColour; }
    void SetLinkColor(const qzColour& colour) { m_linkColour = colour; }
    const qzColour& GetActualColor() const { return m_actualColour; }
    void SetActualColor(const qzColour& colour) { m_actualColour = colour; }

    /// The link that new words and pictures get.
    const qzHtmlLinkInfo& GetLink() const { return m_link; }
    void SetLink(const qzHtmlLinkInfo& link) { m_link = link; }

    /// Also chooses the output encoding: one for which there are fonts.
    void SetInputEncoding(qzFontEncoding encoding);
    qzFontEncoding GetInputEncoding() const { return m_inputEncoding; }
    qzFontEncoding GetOutputEncoding() const { return m_outputEncoding; }
    /// Null while the two encodings are the same.
    qzEncodingConverter* GetEncodingConverter() const { return m_converter.get(); }

    /// Makes word cells of a text in the output encoding.
    void AddText(const char* text) override;

    static void AddModule(qzHtmlTagsModule* module);
    static void RemoveModule(qzHtmlTagsModule* module);

protected:
    qzString DecodeText(const qzString& piece) const override;

private:
    friend class qz::HtmlCellTagHandler;
    friend class qzHtmlWindow;

    void LoseWindow();
    /// Asks the window where `location` leads; false when it is not to be opened.
    bool ResolveURL(qzHtmlURLType type, qzString* location) const;
    /// Whether OpenURL() is this class's own, which opens what ResolveURL() leads to.
    bool OpensAsWinParser() const;
    qzFont* CreateCurrentFontLazily();
    void ResetTextState();
    void AddWord(const char* begin, const char* end, bool withBlank);
    /// Source text with its references replaced, for the title of a window.
    qzString DecodeTitle(const qzString& source) const;
    qzString DecodePage(const qzString& source, qzFontEncoding* encoding) const;
    bool CanShowWithoutRecoding(qzFontEncoding input) const;
    qzFontEncoding ChooseOutputEncoding(qzFontEncoding input) const;
    void SetEntitiesEncoding(qzFontEncoding encoding);

    static qzTypedList<qzHtmlTagsModule> m_Modules;

    bool m_lastWasSpace = false;
    std::vector<char> m_wordBuffer;
    qzHtmlWindow* m_window;
    double m_pixelScale = 1.0;
    qzHtmlContainerCell* m_container = nullptr;
    bool m_selectsLazily = false;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underlined = false;
    bool m_fixed = false;
    int m_fontSize = qzHTML_NORMAL_FONT_SIZE;
    qzColour m_linkColour;
    qzColour m_actualColour;
    qzHtmlLinkInfo m_link;
    qzSize m_charSize;
    int m_align = qzHTML_ALIGN_LEFT;
    std::unique_ptr<qz::HtmlFontCache> m_fonts;
    std::unique_ptr<qz::HtmlWordCache> m_words;
    std::unique_ptr<qz::HtmlPictureCache> m_pictures;
    /// Set by a window whose parser is of a class derived only to own its file system.
    bool m_keepsOpenURL = false;
    int m_fontSizes[qzHTML_FONT_SIZE_COUNT] = {};
    qzString m_fixedFace;
    qzString m_normalFace;
    qzFontEncoding m_inputEncoding = qzFONTENCODING_ISO8859_1;
    qzFontEncoding m_outputEncoding = qzFONTENCODING_DEFAULT;
    std::unique_ptr<qzEncodingConverter> m_converter;
    char m_nonBreakingSpace = 0;
};
