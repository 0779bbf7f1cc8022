/// \file
/// The tags of a page, and the scan that pairs them with their closing tags. Positions are indices
/// into the page's source text.
#pragma once

#include <qz/core/object.h>
#include <qz/core/string.h>

#include <memory>
#include <vector>

class qzColour;
class qzHtmlEntitiesParser;
class qzHtmlTag;

namespace qz {
struct HtmlTagStore;
}

/// As an end position: the tag has no closing tag.
constexpr int qzHTML_NO_ENDING = -1;
/// As an end position: the tag is itself a closing tag.
constexpr int qzHTML_CLOSING_TAG = -2;

/// Knows for every tag of a text where its closing tag lies.
class QZ_API qzHtmlTagsCache : public qzObject {
    QZ_CLASS(qzHtmlTagsCache)

public:
    explicit qzHtmlTagsCache(const qzString& source);
    ~qzHtmlTagsCache() override;

    /// For the tag whose '<' is at `at`, gives the position of the closing tag's '<' and the one
    /// past its '>'. Fastest when asked in text order. A text without tags writes nothing.
    void QueryTag(int at, int* end1, int* end2);

private:
    struct Entry {
        int begin;
        int end1;
        int end2;
    };

    friend class qzHtmlParser;
    friend class qzHtmlTag;

    /// A tag made as the constructor of qzHtmlTag makes it, beside the others of the text.
    qzHtmlTag* CreateTag(qzHtmlTag* parent, const qzString& source, int position, int end,
                         const qzHtmlEntitiesParser* entities);
    /// One string for all tags that have a name.
    qzString ShareName(std::string_view name);

    std::vector<Entry> m_entries;
    std::size_t m_cursor = 0;
    std::unique_ptr<qz::HtmlTagStore> m_store;
};

/// An opening tag. It owns the tags of its body. Parameter names match without regard to case.
class QZ_API qzHtmlTag : public qzObject {
    QZ_CLASS(qzHtmlTag)

public:
    /// Reads the tag whose '<' is at `position` and becomes the last child of `parent`. Nothing of
    /// the tag reaches beyond `end`. `parent` and `entities` may be null.
    qzHtmlTag(qzHtmlTag* parent, const qzString& source, int position, int end,
              qzHtmlTagsCache* cache, const qzHtmlEntitiesParser* entities);
    qzHtmlTag(const qzHtmlTag&) = delete;
    qzHtmlTag& operator=(const qzHtmlTag&) = delete;
    ~qzHtmlTag() override;

    /// In upper case.
    const qzString& GetName() const { return m_name; }

    bool HasParam(const qzString& name) const { return FindParam(name) != nullptr; }
    /// Empty when the tag has no such parameter.
    qzString GetParam(const qzString& name, bool quoted = false) const;
    /// Applies sscanf() to the value and returns its result.
    int ScanParam(const qzString& name, const char* format, void* out) const;
    /// True if the whole value is a decimal number. Of "50%" it stores the 50 and returns false.
    bool GetParamAsInt(const qzString& name, int* out) const;
    /// Reads "#RRGGBB" or one of HTML's sixteen colour names; otherwise `out` is left alone.
    bool GetParamAsColour(const qzString& name, qzColour* out) const;
    /// Every parameter as name="value", without separators.
    qzString GetAllParams() const;

    bool HasEnding() const { return m_end1 >= 0; }
    /// Where the body begins.
    int GetBeginPos() const { return m_begin; }
    /// Where the closing tag begins, or qzHTML_NO_ENDING.
    int GetEndPos1() const { return m_end1; }
    /// Just past the closing tag, or qzHTML_NO_ENDING.
    int GetEndPos2() const { return m_end2; }

    qzHtmlTag* GetParent() const { return m_parent; }
    /// The first child.
    qzHtmlTag* GetChildren() const { return m_firstChild; }
    qzHtmlTag* GetFirstSibling() const;
    qzHtmlTag* GetLastSibling() const;
    qzHtmlTag* GetPreviousSibling() const { return m_previous; }
    qzHtmlTag* GetNextSibling() const { return m_next; }
    /// The next tag in document order, at whatever level.
    qzHtmlTag* GetNextTag() const;

private:
    friend class qzHtmlParser;

    struct Parameter {
        qzString name;
        qzString value;
    };

    const Parameter* FindParam(const qzString& name) const;
    void LinkAfter(qzHtmlTag* previous);

    qzString m_name;
    int m_begin = 0;
    int m_end1 = qzHTML_NO_ENDING;
    int m_end2 = qzHTML_NO_ENDING;
    std::vector<Parameter> m_parameters;
    qzHtmlTag* m_next = nullptr;
    qzHtmlTag* m_previous = nullptr;
    qzHtmlTag* m_firstChild = nullptr;
    qzHtmlTag* m_lastChild = nullptr;
    qzHtmlTag* m_parent;
};
