#include <qz/html/win_parser.h>

#include <qz/core/code_page.h>
#include <qz/core/encoding_converter.h>
#include <qz/core/locale.h>
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/graphics/dc.h>
#include <qz/graphics/font_mapper.h>
#include <qz/html/html_window.h>
#include <qz/win32.h>

#include "core/recoding.h"
#include "core/scoped_value.h"
#include "html/lengths.h"
#include "html/markup.h"
#include "html/image_cell.h"
#include "html/text_caches.h"

#include <typeinfo>

#include <algorithm>
#include <climits>
#include <string>
#include <unordered_set>

QZ_ABSTRACT_CLASS(qzHtmlWinTagHandler, qzHtmlTagHandler)
QZ_DYNAMIC_CLASS(qzHtmlTagsModule, qzModule)

qzTypedList<qzHtmlTagsModule> qzHtmlWinParser::m_Modules;

namespace {

constexpr int kDefaultFontSizes[qzHTML_FONT_SIZE_COUNT] = {7, 8, 10, 12, 16, 22, 30};

/// Layout and drawing recurse through the containers. No tag of the library opens more than four.
constexpr int kMaxContainerDepth = 4 * qzHTML_MAX_TAG_DEPTH + 8;

/// Marks a non-breaking space where the encoding has none. It is no part of a multibyte character.
constexpr char kStandInForNonBreakingSpace = '\x1F';

const char* SkipSpace(const char* text) {
    while (qz::IsHtmlSpace(*text))
        ++text;
    return text;
}

const char* SkipWord(const char* text) {
    while (*text && !qz::IsHtmlSpace(*text))
        ++text;
    return text;
}

std::optional<qzFontEncoding> FindAlternative(qzFontEncoding encoding, const qzString& face) {
    qzFontEncoding alternative = qzFONTENCODING_DEFAULT;
    if (!qzFontMapper::Get()->GetAltForEncoding(encoding, &alternative, face, false))
        return std::nullopt;
    return alternative;
}

// The user can do nothing about it, and a program that shows such pages would stop at a message
// box on each of them: only the first page of each encoding tells the user.
void ReportUnreadableEncoding(qzFontEncoding encoding) {
    static std::unordered_set<qzFontEncoding> told;
    const qzString name = qzFontMapper::GetEncodingName(encoding);
    if (told.insert(encoding).second)
        qzLogError(qzTranslate("Failed to display HTML document in %s encoding"), name.c_str());
    else
        qzLogVerbose(qzTranslate("Failed to display HTML document in %s encoding"), name.c_str());
}

} // namespace

void qzHtmlWinTagHandler::SetParser(qzHtmlParser* parser) {
    qzHtmlTagHandler::SetParser(parser);
    m_winParser = static_cast<qzHtmlWinParser*>(parser);
}

bool qzHtmlTagsModule::OnInit() {
    qzHtmlWinParser::AddModule(this);
    return true;
}

void qzHtmlTagsModule::OnExit() {
    qzHtmlWinParser::RemoveModule(this);
}

void qzHtmlTagsModule::FillHandlersTable(qzHtmlWinParser*) {}

void qzHtmlWinParser::AddModule(qzHtmlTagsModule* module) {
    m_Modules.Append(module);
}

void qzHtmlWinParser::RemoveModule(qzHtmlTagsModule* module) {
    m_Modules.DeleteObject(module);
}

qzHtmlWinParser::qzHtmlWinParser(qzHtmlWindow* window)
    : m_window(window), m_fonts(std::make_unique<qz::HtmlFontCache>()),
      m_words(std::make_unique<qz::HtmlWordCache>()),
      m_pictures(std::make_unique<qz::HtmlPictureCache>()) {
    SetFonts(qzString(), qzString());
    for (qzHtmlTagsModule* module : m_Modules)
        module->FillHandlersTable(this);
}

qzHtmlWinParser::~qzHtmlWinParser() = default;

void qzHtmlWinParser::LoseWindow() {
    m_window = nullptr;
    qzHtmlParser::StopParsing();
}

qzFSFile* qzHtmlWinParser::OpenURL(qzHtmlURLType type, const qzString& url) const {
    qzString location = url;
    return ResolveURL(type, &location) ? qzHtmlParser::OpenURL(type, location) : nullptr;
}

bool qzHtmlWinParser::ResolveURL(qzHtmlURLType type, qzString* location) const {
    while (m_window) {
        qzString redirect;
        const qzHtmlOpeningStatus status = m_window->OnOpeningURL(type, *location, &redirect);
        if (status == qzHTML_BLOCK || !m_window)
            return false;
        if (status != qzHTML_REDIRECT)
            break;
        *location = redirect;
    }
    return true;
}

bool qzHtmlWinParser::OpensAsWinParser() const {
    return m_keepsOpenURL || typeid(*this) == typeid(qzHtmlWinParser);
}

// One parse

void qzHtmlWinParser::InitParser(const qzString& source) {
    qzFontEncoding encoding = qzFONTENCODING_SYSTEM;
    qzHtmlParser::InitParser(DecodePage(source, &encoding));
    // The files may have changed since the last page.
    m_pictures->Clear();
    ResetTextState();
    CreateCurrentFont();
    m_charSize = GetDC()->GetTextExtent("H");

    OpenContainer(); // the root
    OpenContainer();

    if (encoding != qzFONTENCODING_SYSTEM)
        SetInputEncoding(encoding);

    m_container->InsertCell(m_words->CreateColourCell(m_actualColour, qzHTML_CLR_FOREGROUND));
    m_container->InsertCell(m_words->CreateFontCell(CreateCurrentFont()));
}

// The page in the encoding in which it is to be parsed, which is qzFONTENCODING_SYSTEM when the
// page does not say what it is in.
qzString qzHtmlWinParser::DecodePage(const qzString& source, qzFontEncoding* encoding) const {
    qzString page = source;
    const qzString charset = qz::TakeDeclaredCharset(&page);
    if (charset.IsEmpty())
        return page;
    *encoding = qz::EncodingOfDeclaredCharset(charset);
    if (*encoding == qzFONTENCODING_SYSTEM || CanShowWithoutRecoding(*encoding))
        return page;

    // Fonts of the system's own encoding show what the page holds of the system's code page.
    qzString recoded;
    if (!qz::RecodeToSystemCodePage(page, charset, &recoded))
        return page; // SetInputEncoding() says why it cannot be shown
    *encoding = qzLocale::GetSystemEncoding();
    // The source now says what it is in, for when it is parsed again, with more text or fonts.
    return "<meta charset=\"" + qzLocale::GetSystemEncodingName() + "\">" + recoded;
}

void qzHtmlWinParser::ResetTextState() {
    m_bold = m_italic = m_underlined = m_fixed = false;
    m_fontSize = qzHTML_NORMAL_FONT_SIZE;
    m_link = qzHtmlLinkInfo();
    m_linkColour.Set(0, 0, 255);
    m_actualColour.Set(0, 0, 0);
    m_align = qzHTML_ALIGN_LEFT;
    m_lastWasSpace = false;
}

void qzHtmlWinParser::DoneParser() {
    m_container = nullptr;
    m_pictures->Clear();
    m_words->Reset(m_words->GetDC());
    SetInputEncoding(qzFONTENCODING_ISO8859_1);
    qzHtmlParser::DoneParser();
}

qzObject* qzHtmlWinParser::GetProduct() {
    CloseContainer();
    qzHtmlContainerCell* root = OpenContainer();
    while (root->GetParent())
        root = root->GetParent();
    return root;
}

// Containers

qzHtmlContainerCell* qzHtmlWinParser::OpenContainer() {
    if (m_container && m_container->GetDepth() >= kMaxContainerDepth)
        CloseContainer();
    SetContainer(m_words->CreateContainer(m_container));
    m_container->SetAlignHor(m_align);
    return m_container;
}

qzHtmlContainerCell* qzHtmlWinParser::CloseContainer() {
    if (m_container && m_container->GetParent())
        m_container = m_container->GetParent();
    return m_container;
}

qzHtmlContainerCell* qzHtmlWinParser::SetContainer(qzHtmlContainerCell* container) {
    m_container = container;
    m_lastWasSpace = true;
    return container;
}

// Text

qzString qzHtmlWinParser::DecodeText(const qzString& piece) const {
    return GetEntitiesParser()->Parse(m_converter ? m_converter->Convert(piece) : piece,
                                      m_nonBreakingSpace);
}

// White space is shown as the page's words show it: one blank between words, none at the ends. A
// window's title is in the system's code page, whatever fonts the page is drawn in. The text is in
// the code page of those fonts, which for ISO 8859-1 is 1252, with its dashes and quotes.
qzString qzHtmlWinParser::DecodeTitle(const qzString& source) const {
    std::string words;
    for (const char* text = SkipSpace(source.c_str()); *text; text = SkipSpace(text)) {
        const char* const end = SkipWord(text);
        words.append(words.empty() ? "" : " ").append(text, end);
        text = end;
    }
    std::string title(DecodeText(qzString(std::string_view{words})).View());
    std::replace(title.begin(), title.end(), m_nonBreakingSpace, ' ');
    const qzString decoded(std::string_view{title});
    if (m_outputEncoding == qzFONTENCODING_DEFAULT ||
        qzEncodingToCodepage(m_outputEncoding) == static_cast<long>(::GetACP()))
        return decoded;
    qzString recoded;
    if (qz::RecodeToSystemCodePage(decoded, qzFontMapper::GetEncodingName(m_outputEncoding),
                                   &recoded))
        return recoded;
    return decoded;
}

void qzHtmlWinParser::AddText(const char* text) {
    if (m_lastWasSpace)
        text = SkipSpace(text);
    while (*text) {
        const char* const end = SkipWord(text);
        m_lastWasSpace = *end != '\0';
        AddWord(text, end, m_lastWasSpace);
        text = SkipSpace(end);
    }
}

void qzHtmlWinParser::AddWord(const char* begin, const char* end, bool withBlank) {
    m_wordBuffer.assign(begin, end);
    if (withBlank)
        m_wordBuffer.push_back(' ');
    std::replace(m_wordBuffer.begin(), m_wordBuffer.end(), m_nonBreakingSpace, ' ');

    qzHtmlCell* const cell = m_words->CreateCell({m_wordBuffer.data(), m_wordBuffer.size()});
    cell->SetLink(m_link);
    m_container->InsertCell(cell);
}

// Fonts

void qzHtmlWinParser::SetDC(qzDC* dc, double pixelScale) {
    if (pixelScale != m_pixelScale)
        m_fonts->Clear();
    m_words->Reset(dc);
    m_pixelScale = pixelScale;
}

qzDC* qzHtmlWinParser::GetDC() const {
    return m_words->GetDC();
}

void qzHtmlWinParser::SetFonts(const qzString& normalFace, const qzString& fixedFace,
                               const int* sizes) {
    if (sizes != m_fontSizes)
        std::copy_n(sizes ? sizes : kDefaultFontSizes, qzHTML_FONT_SIZE_COUNT, m_fontSizes);
    // The arguments may be this parser's own faces, in either order.
    std::tie(m_normalFace, m_fixedFace) = std::pair(normalFace, fixedFace);
    SetInputEncoding(m_inputEncoding);
    m_fonts->Clear();
}

void qzHtmlWinParser::SetFontSize(int size) {
    m_fontSize = std::clamp(size, 1, qzHTML_FONT_SIZE_COUNT);
}

void qzHtmlWinParser::SetFontFace(const qzString& face) {
    (m_fixed ? m_fixedFace : m_normalFace) = face;
    SetInputEncoding(m_inputEncoding);
}

qzFont* qzHtmlWinParser::CreateCurrentFont() {
    qzFont* const font = m_fonts->Get(
        {m_fontSize, m_bold, m_italic, m_underlined, m_fixed, m_outputEncoding, GetFontFace()},
        qz::ScaleLength(m_fontSizes[m_fontSize - 1], m_pixelScale));
    m_words->SetFont(*font);
    if (!m_selectsLazily)
        m_words->SelectFont();
    return font;
}

qzFont* qzHtmlWinParser::CreateCurrentFontLazily() {
    const qz::ScopedValue lazily(m_selectsLazily, true);
    return CreateCurrentFont();
}

// Encodings

void qzHtmlWinParser::SetInputEncoding(qzFontEncoding encoding) {
    m_inputEncoding = m_outputEncoding = qzFONTENCODING_DEFAULT;
    m_converter.reset();
    if (encoding == qzFONTENCODING_DEFAULT)
        return;

    const qzFontEncoding output = ChooseOutputEncoding(encoding);
    const bool hasFont = output != qzFONTENCODING_DEFAULT;
    SetEntitiesEncoding(hasFont ? output : qzFONTENCODING_SYSTEM);

    if (output != encoding) {
        m_converter = std::make_unique<qzEncodingConverter>();
        if (!m_converter->Init(encoding, hasFont ? output : qzFONTENCODING_ISO8859_1,
                               qzCONVERT_SUBSTITUTE)) {
            ReportUnreadableEncoding(encoding);
            m_converter.reset();
            return;
        }
    }
    m_inputEncoding = encoding;
    m_outputEncoding = output;
}

bool qzHtmlWinParser::CanShowWithoutRecoding(qzFontEncoding input) const {
    const qzFontEncoding output = ChooseOutputEncoding(input);
    // Without a font of its own, a page would be drawn in those of the system's code page, whatever
    // the table converted it into.
    if (output == qzFONTENCODING_DEFAULT)
        return false;
    if (output == input)
        return qz::FontsShowAsTheTableSays(input);
    return qzEncodingConverter().Init(input, output, qzCONVERT_SUBSTITUTE);
}

qzFontEncoding qzHtmlWinParser::ChooseOutputEncoding(qzFontEncoding input) const {
    qzFontMapper& mapper = *qzFontMapper::Get();
    const bool normalHasIt = mapper.IsEncodingAvailable(input, m_normalFace);
    if (normalHasIt && mapper.IsEncodingAvailable(input, m_fixedFace))
        return input;

    const std::optional<qzFontEncoding> alternative = FindAlternative(input, m_normalFace);
    if (alternative && alternative == FindAlternative(input, m_fixedFace))
        return *alternative;
    return normalHasIt ? input : alternative.value_or(qzFONTENCODING_DEFAULT);
}

void qzHtmlWinParser::SetEntitiesEncoding(qzFontEncoding encoding) {
    GetEntitiesParser()->SetEncoding(encoding);
    // An ASCII result is a substitute, which also occurs in its own right.
    const char own = GetEntitiesParser()->GetCharForCode(qzHTML_NON_BREAKING_SPACE);
    m_nonBreakingSpace =
        static_cast<unsigned char>(own) <= SCHAR_MAX ? kStandInForNonBreakingSpace : own;
}
