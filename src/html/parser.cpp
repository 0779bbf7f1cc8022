/*
 * Turns a text into a tree of tags and a list of text pieces, then walks both in the order of the
 * text. SetSource() builds the two; DoParsing() walks them with a pair of cursors, giving text to
 * AddText() and tags to the handlers of their names. A handler may walk the body itself, through
 * ParseBody(), or leave it to AddTag(). It may also put another source in place with
 * SetSourceAndSaveState(), parse that and go back with RestoreState(). The search for a declared
 * character set runs on the same machinery, with a parser that makes nothing.
 */
#include <qz/html/parser.h>

#include <qz/core/log.h>
#include <qz/core/tokenizer.h>
#include <qz/core/translate.h>
#include <qz/graphics/font_mapper.h>
#include <qz/streams/file_system.h>

#include "core/scoped_value.h"
#include "html/markup.h"

#include <cstring>
#include "core/text_case.h"

QZ_ABSTRACT_CLASS(qzHtmlTagHandler, qzObject)
QZ_ABSTRACT_CLASS(qzHtmlParser, qzObject)

namespace {

// Commas and blanks both separate, and empty names drop out, so "META, BODY" gives the same two
// names as "META,BODY".
qzArrayString SplitTagNames(const qzString& names) {
    return qzStringTokenize(names, ", ", qzTOKEN_STRTOK);
}

/// Far cheaper than building the tags of a page that has nothing to tell.
bool MentionsCharset(const qzString& text) {
    constexpr std::string_view kWord = "CHARSET";
    const std::string_view all = text.View();
    // Looks back from each '=' over blanks, so that "charset = x" counts too: the '=' is at 8,
    // `end` moves back to 7, and the seven letters before it are compared in upper case. A match
    // in plain text only costs a needless parse.
    for (std::size_t at = all.find('='); at != all.npos; at = all.find('=', at + 1)) {
        std::size_t end = at;
        while (end > 0 && qz::IsHtmlSpace(all[end - 1]))
            --end;
        if (end >= kWord.size() &&
            std::equal(kWord.begin(), kWord.end(), all.begin() + (end - kWord.size()),
                       [](char wanted, char ch) { return qz::AsciiUpper(ch) == wanted; }))
            return true;
    }
    return false;
}

// Drops all text and has no product, so a parse leaves behind only what the tag handler has noted.
class qzMetaTagParser : public qzHtmlParser {
public:
    qzObject* GetProduct() override { return nullptr; }

protected:
    void AddText(const char*) override {}
};

class qzMetaTagHandler : public qzHtmlTagHandler {
public:
    explicit qzMetaTagHandler(qzString* charset) : m_charset(charset) {}

    qzString GetSupportedTags() override { return "META,BODY"; }

    // The first META that names a set ends the search, and so does BODY: a META after either no
    // longer counts. The result is false in both cases, as the stopped parser walks no further
    // body anyway.
    bool HandleTag(const qzHtmlTag& tag) override {
        if (tag.GetName() == "BODY" || ReadCharset(tag))
            m_parser->StopParsing();
        return false;
    }

private:
    // A CHARSET parameter outranks the content type of the same tag, even when it is empty. An
    // empty result lets the search go on to the next META.
    bool ReadCharset(const qzHtmlTag& meta) {
        if (meta.HasParam("CHARSET"))
            *m_charset = Unquoted(meta.GetParam("CHARSET").Lower());
        else if (qz::EqualAsciiNoCase(meta.GetParam("HTTP-EQUIV").View(), "Content-Type"))
            *m_charset = CharsetOfContentType(meta.GetParam("CONTENT").Lower());
        return !m_charset->IsEmpty();
    }

    // Drops blanks and leading quotes, then cuts at the next quote. A value with no closing quote
    // is taken to its end, so 'koi8-r still gives koi8-r.
    static qzString Unquoted(qzString value) {
        value.Trim(false).Trim();
        const std::size_t quotes = std::strspn(value.c_str(), "\"'");
        value = value.Mid(quotes);
        return value.Mid(0, std::strcspn(value.c_str(), "\"'"));
    }

    // A content type is "type/subtype; name=value; ...", with blanks about the separators. Its
    // charset says what the page is in whatever the type: XHTML pages give their own.
    static qzString CharsetOfContentType(const qzString& contentType) {
        // "text/html; charset=utf-8" gives "text/html" and " charset=utf-8". The first part must
        // hold a '/', and the search starts at the second. A bare "charset" without '=' is passed
        // over.
        qzArrayString parts = qzStringTokenize(contentType, ";", qzTOKEN_RET_EMPTY_ALL);
        if (parts.IsEmpty() || !parts[0].Contains("/"))
            return qzString();
        for (unsigned i = 1; i < parts.GetCount(); ++i) {
            qzString name = parts[i].BeforeFirst('=');
            if (name.Trim(false).Trim() == "charset" && parts[i].Contains("="))
                return Unquoted(parts[i].AfterFirst('='));
        }
        return qzString();
    }

    qzString* m_charset;
};

} // namespace

// Walks the body in the middle of HandleTag(), so that a handler can set something up before it
// and undo it afterwards.
void qzHtmlTagHandler::ParseBody(const qzHtmlTag& tag) {
    m_parser->DoParsing(tag.GetBeginPos(), tag.GetEndPos1());
}

qzHtmlParser::qzHtmlParser() : m_entities(std::make_unique<qzHtmlEntitiesParser>()) {}

qzHtmlParser::~qzHtmlParser() {
    // Each saved state has a tree of its own. Restoring them one by one deletes the tree that was
    // current each time, and the outermost is left for the call below.
    while (qzHtmlParser::RestoreState()) {
    }
    DestroyDOMTree();
}

qzFSFile* qzHtmlParser::OpenURL(qzHtmlURLType, const qzString& url) const {
    return m_fileSystem ? m_fileSystem->OpenFile(url) : nullptr;
}

qzObject* qzHtmlParser::Parse(const qzString& source) {
    InitParser(source);
    DoParsing();
    // Fetched before DoneParser(), which deletes the tags.
    qzObject* const product = GetProduct();
    DoneParser();
    return product;
}

void qzHtmlParser::InitParser(const qzString& source) {
    SetSource(source);
    m_stopped = false;
}

void qzHtmlParser::DoneParser() {
    DestroyDOMTree();
}

qzString qz::TakeDeclaredCharset(qzString* page) {
    if (!HasUtf8Mark(page->View())) {
        const qzString declared = qzHtmlParser::ExtractCharsetInformation(*page);
        return NamesUtf16(declared.View()) ? qzString("utf-8") : declared;
    }
    *page = page->Mid(kUtf8Mark.size());
    return "utf-8";
}

bool qz::CanReadCharsetOf(const qzString& source) {
    // A copy, since TakeDeclaredCharset() cuts off a byte-order mark.
    qzString page = source;
    const qzString charset = TakeDeclaredCharset(&page);
    if (charset.IsEmpty() || IsReadableCharset(charset))
        return true;
    qzLogError(qzTranslate("Cannot show a document in the unknown character set '%s'."),
               charset.c_str());
    return false;
}

qzFontEncoding qz::EncodingOfDeclaredCharset(const qzString& charset) {
    // Pages and books also write UTF-8 without its dash, which the mapper does not know.
    if (qz::EqualAsciiNoCase(charset.View(), "utf8"))
        return qzFONTENCODING_UTF8;
    // A page is loaded without a question: one that the mapper cannot name is shown as it is.
    return qzFontMapper::Get()->CharsetToEncoding(charset, false);
}

qzString qzHtmlParser::ExtractCharsetInformation(const qzString& text) {
    qzString charset;
    if (!MentionsCharset(text))
        return charset;
    qzMetaTagParser parser;
    // The parser owns the handler from here on. The handler writes through its pointer to
    // `charset`, which outlives both because it is declared before the parser.
    parser.AddTagHandler(new qzMetaTagHandler(&charset));
    parser.Parse(text);
    return charset;
}

// The source and its tree

void qzHtmlParser::SetSource(const qzString& source) {
    m_state.source = source;
    CreateDOMTree();
}

void qzHtmlParser::SetSourceAndSaveState(const qzString& source) {
    const qzString text = source; // it may be the very source that is moved away
    // The exchange leaves an empty state behind, so SetSource(), which first deletes the current
    // tree, does not touch the saved one.
    m_savedStates.push_back(std::exchange(m_state, {}));
    SetSource(text);
}

bool qzHtmlParser::RestoreState() {
    if (m_savedStates.empty())
        return false;
    // Must come before the move, which would overwrite the only pointer to the inner tree. The
    // saved cursors return with the state, so the outer walk goes on where it was.
    DestroyDOMTree();
    m_state = std::move(m_savedStates.back());
    m_savedStates.pop_back();
    return true;
}

void qzHtmlParser::CreateDOMTree() {
    DestroyDOMTree();
    qzHtmlTagsCache cache(m_state.source);
    // A text that is parsed in the middle of a walk adds its depth to that of the walk.
    CreateDOMSubTree(nullptr, 0, m_state.source.Length(), &cache, m_walkDepth);
}

void qzHtmlParser::DestroyDOMTree() {
    while (qzHtmlTag* tag = m_state.tags) {
        m_state.tags = tag->GetNextSibling();
        delete tag;
    }
    m_state.currentTag = nullptr;
    m_state.pieces = qzHtmlTextPieces();
    m_state.currentPiece = 0;
}

// Records one level of markup; CreateBody() goes a level down and says where this one continues.
// Comments and closing tags met here leave nothing in the tree, but they do split the text around
// them into separate pieces.
void qzHtmlParser::CreateDOMSubTree(qzHtmlTag* parent, int begin, int end, qzHtmlTagsCache* cache,
                                    int depth) {
    qz::MarkupReader reader(m_state.source, begin, end);
    qzHtmlTag* previous = nullptr;
    int textStart = begin;
    for (; reader.FindMarkup(); textStart = reader.GetPosition()) {
        AddTextPiece(textStart, reader.GetPosition());
        if (reader.AtComment()) {
            reader.SkipComment();
        } else if (reader.AtClosingTag()) {
            reader.ReadClosingTag();
        } else {
            qzHtmlTag* const tag = cache->CreateTag(parent, m_state.source, reader.GetPosition(),
                                                    end, m_entities.get());
            // Only tags at the top are chained here, each after the one before it; the first has
            // no predecessor and becomes the start of the walk.
            if (!parent)
                tag->LinkAfter(std::exchange(previous, tag));
            if (!m_state.tags)
                m_state.tags = tag;
            reader.SetPosition(CreateBody(*tag, cache, depth + 1));
        }
    }
    AddTextPiece(textStart, end);
}

// Returns the position at which the tag's siblings go on.
int qzHtmlParser::CreateBody(qzHtmlTag& tag, qzHtmlTagsCache* cache, int depth) {
    const bool isRaw = qz::HasRawBody(tag.GetName().View());
    // Past the limit a tag loses its ending, so its contents become its siblings and the recursion
    // goes no deeper. A raw body may keep its ending, since it is a single piece of text and needs
    // no recursion.
    if (depth > qzHTML_MAX_TAG_DEPTH && !isRaw)
        tag.m_end1 = tag.m_end2 = qzHTML_NO_ENDING;
    if (!tag.HasEnding())
        return tag.GetBeginPos();

    if (isRaw)
        AddTextPiece(tag.GetBeginPos(), tag.GetEndPos1());
    else
        CreateDOMSubTree(&tag, tag.GetBeginPos(), tag.GetEndPos1(), cache, depth);
    return tag.GetEndPos2();
}

void qzHtmlParser::AddTextPiece(int begin, int end) {
    if (begin < end)
        m_state.pieces.push_back({begin, end - begin});
}

// The walk

void qzHtmlParser::DoParsing() {
    m_state.currentTag = m_state.tags;
    m_state.currentPiece = 0;
    DoParsing(0, m_state.source.Length());
}

void qzHtmlParser::DoParsing(int begin, int end) {
    // Counts the walks that are inside one another, so that CreateDOMTree() can hold a text parsed
    // by a handler to the same limit of depth.
    const qz::ScopedValue deeper(m_walkDepth, m_walkDepth + 1);
    while (begin < end && !m_stopped && WalkOneItem(&begin, end)) {
    }
}

// Passes over what a handler chose not to walk. The cursors do not move back here, so a body that
// has been walked yields nothing a second time.
void qzHtmlParser::SkipTo(int position) {
    qzHtmlTag*& tag = m_state.currentTag;
    // A tag that ends exactly here lay in a body that nobody walked.
    while (tag && tag->GetBeginPos() <= position)
        tag = tag->GetNextTag();
    std::size_t& piece = m_state.currentPiece;
    while (piece < m_state.pieces.size() && m_state.pieces[piece].position < position)
        ++piece;
}

// Delivers the first tag or text from `position` on and moves past it. False if none is left.
bool qzHtmlParser::WalkOneItem(int* position, int end) {
    SkipTo(*position);
    const qzHtmlTag* const tag = m_state.currentTag;

    if (m_state.currentPiece < m_state.pieces.size()) {
        const qzHtmlTextPiece piece = m_state.pieces[m_state.currentPiece];
        // GetBeginPos() is where a tag's body begins, so a piece that starts below it comes before
        // the tag.
        if (piece.position < end && (!tag || piece.position < tag->GetBeginPos())) {
            ++m_state.currentPiece;
            *position = piece.position + piece.length;
            AddText(DecodeText(m_state.source.Mid(piece.position, piece.length)));
            return true;
        }
    }

    // A tag may begin exactly at `end`: in "<B><BR></B>" the body of B ends at 7, which is also
    // the position after BR. With >= the BR would be lost.
    if (!tag || tag->GetBeginPos() > end)
        return false;
    // The cursor and the position move on before AddTag(), whose handler may walk the body or swap
    // the source for a while.
    m_state.currentTag = tag->GetNextTag();
    *position = tag->HasEnding() ? tag->GetEndPos2() : tag->GetBeginPos();
    AddTag(*tag);
    return true;
}

qzString qzHtmlParser::DecodeText(const qzString& piece) const {
    return m_entities->Parse(piece);
}

// A tag that has no handler, or whose handler returns false, has its body walked as if the tag
// were not there. That is how a META inside a HEAD is reached.
void qzHtmlParser::AddTag(const qzHtmlTag& tag) {
    const auto handler = m_handlerTable.find(tag.GetName());
    const bool bodyIsDone = handler != m_handlerTable.end() && handler->second->HandleTag(tag);
    if (!bodyIsDone)
        DoParsing(tag.GetBeginPos(), tag.GetEndPos1());
}

// Handlers

void qzHtmlParser::AddTagHandler(qzHtmlTagHandler* handler) {
    // emplace() does not replace an entry, so the first handler added for a name keeps it.
    for (const qzString& name : SplitTagNames(handler->GetSupportedTags()))
        m_handlerTable.emplace(name, handler);
    // The parser owns its handlers, and one that is added twice must not get a second owner, which
    // would delete it again.
    const auto isThisOne = [handler](const auto& owned) { return owned.get() == handler; };
    if (std::none_of(m_handlers.begin(), m_handlers.end(), isThisOne))
        m_handlers.emplace_back(handler);
    handler->SetParser(this);
}

// Unlike AddTagHandler(), replaces the handlers that these names have, and neither takes ownership
// nor calls SetParser().
void qzHtmlParser::PushTagHandler(qzHtmlTagHandler* handler, const qzString& tags) {
    m_savedHandlerTables.push_back(m_handlerTable);
    for (const qzString& name : SplitTagNames(tags))
        m_handlerTable[name] = handler;
}

void qzHtmlParser::PopTagHandler() {
    if (m_savedHandlerTables.empty()) {
        qzLogWarning("%s",
                     qzTranslate("Warning: attempt to remove HTML tag handler from empty stack."));
        return;
    }
    // The whole table goes back, so names added since the push lose their entries too.
    m_handlerTable = std::move(m_savedHandlerTables.back());
    m_savedHandlerTables.pop_back();
}
