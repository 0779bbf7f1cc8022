/// \file
/// The part of the HTML engine that knows nothing of output: it walks a page's text and tags.
#pragma once

#include <qz/html/entities_parser.h>
#include <qz/html/tag.h>

#include <memory>
#include <unordered_map>
#include <vector>

class qzFileSystem;
class qzFSFile;
class qzHtmlParser;

/// What a location is opened for.
enum qzHtmlURLType { qzHTML_URL_PAGE, qzHTML_URL_IMAGE, qzHTML_URL_OTHER };

/// A tag nested deeper than this gets no body; what it encloses follows it as its siblings.
constexpr int qzHTML_MAX_TAG_DEPTH = 256;

/// A run of text between tags.
struct qzHtmlTextPiece {
    int position;
    int length;
};

using qzHtmlTextPieces = std::vector<qzHtmlTextPiece>;

/// A source text, its tags and text pieces, and how far the walk has come.
struct qzHtmlParserState {
    qzHtmlTag* currentTag = nullptr;
    qzHtmlTag* tags = nullptr;
    qzHtmlTextPieces pieces;
    std::size_t currentPiece = 0;
    qzString source;
};

/// Acts on the tags of some names for one parser.
class QZ_API qzHtmlTagHandler : public qzObject {
    QZ_CLASS(qzHtmlTagHandler)

public:
    virtual void SetParser(qzHtmlParser* parser) { m_parser = parser; }

    /// Upper-case names separated by commas, such as "UL,OL,LI".
    virtual qzString GetSupportedTags() = 0;

    /// True if the handler has dealt with the tag's body, false if the parser is to walk it.
    virtual bool HandleTag(const qzHtmlTag& tag) = 0;

protected:
    /// Walks the body of the tag that is being handled.
    void ParseBody(const qzHtmlTag& tag);

    qzHtmlParser* m_parser = nullptr;
};

/// Hands a page's text to AddText() and its tags to their handlers, in document order. Malformed
/// HTML never stops it: a stray closing tag is skipped, and an unclosed tag has no body.
class QZ_API qzHtmlParser : public qzObject {
    QZ_CLASS(qzHtmlParser)

public:
    qzHtmlParser();
    qzHtmlParser(const qzHtmlParser&) = delete;
    qzHtmlParser& operator=(const qzHtmlParser&) = delete;
    ~qzHtmlParser() override;

    /// The file system is borrowed.
    void SetFS(qzFileSystem* fileSystem) { m_fileSystem = fileSystem; }
    qzFileSystem* GetFS() const { return m_fileSystem; }

    /// A new file for the caller to delete, or null.
    virtual qzFSFile* OpenURL(qzHtmlURLType type, const qzString& url) const;

    /// Runs InitParser(), DoParsing(), GetProduct() and DoneParser(), and returns the product.
    qzObject* Parse(const qzString& source);

    virtual void InitParser(const qzString& source);
    virtual void DoneParser();
    /// Nothing more of this parse reaches AddText() or a handler.
    virtual void StopParsing() { m_stopped = true; }
    virtual qzObject* GetProduct() = 0;

    /// Walks the whole source.
    void DoParsing();
    /// Walks a part of the source, usually the body of a tag. The walk never goes backwards.
    void DoParsing(int begin, int end);

    /// Takes over the handler. A name that already has a handler keeps it.
    virtual void AddTagHandler(qzHtmlTagHandler* handler);
    /// Lends the handler for the given names until PopTagHandler(). Its SetParser() is not called.
    void PushTagHandler(qzHtmlTagHandler* handler, const qzString& tags);
    void PopTagHandler();

    const qzString& GetSource() const { return m_state.source; }
    void SetSource(const qzString& source);
    /// Turns to another text in the middle of a walk; RestoreState() comes back to the first.
    virtual void SetSourceAndSaveState(const qzString& source);
    /// False when no state is saved.
    virtual bool RestoreState();

    qzHtmlEntitiesParser* GetEntitiesParser() const { return m_entities.get(); }

    /// The charset, in lower case, that a META tag before BODY names; empty when there is none.
    static qzString ExtractCharsetInformation(const qzString& text);

protected:
    /// Receives a run of text with its character references replaced.
    virtual void AddText(const char* text) = 0;
    virtual void AddTag(const qzHtmlTag& tag);
    /// Turns a piece of the source into the text for AddText().
    virtual qzString DecodeText(const qzString& piece) const;

    void CreateDOMTree();
    void DestroyDOMTree();

private:
    using HandlerTable = std::unordered_map<qzString, qzHtmlTagHandler*>;

    void CreateDOMSubTree(qzHtmlTag* parent, int begin, int end, qzHtmlTagsCache* cache, int depth);
    int CreateBody(qzHtmlTag& tag, qzHtmlTagsCache* cache, int depth);
    void AddTextPiece(int begin, int end);
    void SkipTo(int position);
    bool WalkOneItem(int* position, int end);

    qzHtmlParserState m_state;
    std::vector<qzHtmlParserState> m_savedStates;
    std::vector<std::unique_ptr<qzHtmlTagHandler>> m_handlers;
    HandlerTable m_handlerTable;
    std::vector<HandlerTable> m_savedHandlerTables;
    qzFileSystem* m_fileSystem = nullptr;
    std::unique_ptr<qzHtmlEntitiesParser> m_entities;
    int m_walkDepth = 0;
    bool m_stopped = false;
};
