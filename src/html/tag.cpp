/*
 * Finds where every tag of a source ends, then builds the tree of tags that handlers read their
 * parameters from. The cache scans the whole source once, and each qzHtmlTag made later asks it
 * for its ending by position. The cache also holds the memory of the tags and one shared copy of
 * each name. Tags are linked as children and siblings, and a parent deletes its children.
 */
#include <qz/html/tag.h>

#include <qz/graphics/colour.h>
#include <qz/html/entities_parser.h>

#include "html/markup.h"
#include "html/object_blocks.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>
#include "core/text_case.h"

QZ_ABSTRACT_CLASS(qzHtmlTagsCache, qzObject)
QZ_ABSTRACT_CLASS(qzHtmlTag, qzObject)

namespace {

struct ColourKeyword {
    const char* name;
    unsigned long rgb;
};

// The sixteen basic colour names of HTML, as 0xRRGGBB. ReadColour compares them without regard to
// case.
constexpr ColourKeyword kColourKeywords[] = {
    {"black", 0x000000},  {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"white", 0xFFFFFF},
    {"maroon", 0x800000}, {"red", 0xFF0000},    {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
    {"green", 0x008000},  {"lime", 0x00FF00},   {"olive", 0x808000},  {"yellow", 0xFFFF00},
    {"navy", 0x000080},   {"blue", 0x0000FF},   {"teal", 0x008080},   {"aqua", 0x00FFFF},
};

constexpr std::size_t kShortHexColourLength = 4;

/// "#abc", which pages write for "#aabbcc".
std::optional<unsigned long> ReadShortHexColour(const qzString& value) {
    const std::string_view text = value.View();
    if (text.size() != kShortHexColourLength || text[0] != '#')
        return std::nullopt;
    // Each digit is doubled and shifted in from the right: "#f80" goes through 0xff and 0xff88 to
    // 0xff8800.
    unsigned long rgb = 0;
    for (const char digit : text.substr(1)) {
        if (!std::isxdigit(static_cast<unsigned char>(digit)))
            return std::nullopt;
        const unsigned long nibble = std::strtoul(std::string(1, digit).c_str(), nullptr, 16);
        rgb = rgb << 8 | nibble << 4 | nibble;
    }
    return rgb;
}

// The short form has to be tried first, since sscanf would take "#abc" as the number 0x000abc.
// Text that is neither hexadecimal after a '#' nor a known name gives nothing.
std::optional<unsigned long> ReadColour(const qzString& value) {
    if (const std::optional<unsigned long> rgb = ReadShortHexColour(value))
        return rgb;
    unsigned long rgb = 0;
    if (std::sscanf(value.c_str(), "#%lX", &rgb) == 1)
        return rgb;
    for (const ColourKeyword& keyword : kColourKeywords) {
        if (qz::EqualAsciiNoCase(value.View(), keyword.name))
            return keyword.rgb;
    }
    return std::nullopt;
}

/// Returns the tag's name.
qzString SkipOpeningTag(qz::MarkupReader& reader) {
    const qzString tagName = reader.ReadTagName();
    std::string_view name, value;
    // The parameters are read only to move past them; the tag's own constructor reads them again
    // for their values.
    while (reader.ReadParameter(&name, &value)) {
    }
    // Text inside a raw body may contain '<', which must not be recorded as a tag.
    if (qz::HasRawBody(tagName.View()))
        reader.SkipRawBody(tagName.View());
    return tagName;
}

/// Only a slash makes a closing tag here. A '<' that ends the text closes nothing: it would end
/// the last tag whose name is empty, such as that of "< x>".
bool StartsClosingTag(const qzString& source, int at) {
    return at + 1 < static_cast<int>(source.Length()) && source[at + 1] == '/';
}

/// A tag that lives in a block, and is deleted like any other. Its blocks are not kept: the tree
/// goes once its page is built, and blocks kept then would lie unused beside the page's cells.
class BlockTag final : public qzHtmlTag {
public:
    using qzHtmlTag::qzHtmlTag;

    // Gives the memory back to its block, so whoever deletes a tag need not know whether CreateTag
    // took it from a block or from the heap.
    static void operator delete(void* tag) { qz::ObjectBlocks<BlockTag, false>::Free(tag); }
};

} // namespace

// A page's tag tree lives while its cells are made, so what the tree leaves in the heap would stay
// there, unused, beside the cells.
struct qz::HtmlTagStore {
    ObjectBlocks<BlockTag, false> tags;
    /// The keys are the values' text.
    std::unordered_map<std::string_view, qzString> names;
};

// Entries are added in the order of the source, which QueryTag relies on. A closing tag ends the
// latest unclosed tag of the same name, whatever else is open between them: in "<b><i></b></i>"
// the entries begin at 0, 3, 6 and 10, and end1 becomes 6 for the first and 10 for the second.
// Tags that nothing closes keep qzHTML_NO_ENDING.
qzHtmlTagsCache::qzHtmlTagsCache(const qzString& source)
    : m_store(std::make_unique<qz::HtmlTagStore>()) {
    // Holds indexes into m_entries rather than pointers, because the vector moves its elements as
    // it grows.
    std::unordered_map<qzString, std::vector<std::size_t>> unclosedByName;
    qz::MarkupReader reader(source, 0, source.Length());
    while (reader.FindMarkup()) {
        const int begin = reader.GetPosition();
        if (reader.AtComment()) {
            reader.SkipComment();
        } else if (StartsClosingTag(source, begin)) {
            std::vector<std::size_t>& unclosed = unclosedByName[reader.ReadClosingTag()];
            if (!unclosed.empty()) {
                m_entries[unclosed.back()].end1 = begin;
                m_entries[unclosed.back()].end2 = reader.GetPosition();
                unclosed.pop_back();
            }
            // A closing tag gets an entry of its own even when it matches no opening tag.
            m_entries.push_back({begin, qzHTML_CLOSING_TAG, qzHTML_CLOSING_TAG});
        } else {
            // The size before the push is the index that the new entry is about to get, so these
            // two lines must keep their order.
            unclosedByName[SkipOpeningTag(reader)].push_back(m_entries.size());
            m_entries.push_back({begin, qzHTML_NO_ENDING, qzHTML_NO_ENDING});
        }
    }
}

// Defined here, where HtmlTagStore is a complete type, as the unique_ptr needs to delete it.
qzHtmlTagsCache::~qzHtmlTagsCache() = default;

qzHtmlTag* qzHtmlTagsCache::CreateTag(qzHtmlTag* parent, const qzString& source, int position,
                                      int end, const qzHtmlEntitiesParser* entities) {
    // Create may give null, and then the tag comes from the heap instead.
    if (qzHtmlTag* tag = m_store->tags.Create(parent, source, position, end, this, entities))
        return tag;
    return new qzHtmlTag(parent, source, position, end, this, entities);
}

qzString qzHtmlTagsCache::ShareName(std::string_view name) {
    if (const auto shared = m_store->names.find(name); shared != m_store->names.end())
        return shared->second;
    const qzString text(name);
    // The key is a view of the text of `text`, so it outlives this call only because the stored
    // copy shares that buffer.
    m_store->names.emplace(text.View(), text);
    return text;
}

// The cursor stays where the last query left it, so asking for tags in page order costs a step or
// two each. With entries at 0, 10 and 20 and the cursor on 20, a query for 10 steps back once and
// matches; one for 15 steps back to 10, forward to 20, and reports no ending because 20 is not 15.
void qzHtmlTagsCache::QueryTag(int at, int* end1, int* end2) {
    if (m_entries.empty())
        return;
    while (m_cursor > 0 && m_entries[m_cursor].begin > at)
        --m_cursor;
    while (m_cursor + 1 < m_entries.size() && m_entries[m_cursor].begin < at)
        ++m_cursor;

    const Entry& entry = m_entries[m_cursor];
    *end1 = entry.begin == at ? entry.end1 : qzHTML_NO_ENDING;
    *end2 = entry.begin == at ? entry.end2 : qzHTML_NO_ENDING;
}

qzHtmlTag::qzHtmlTag(qzHtmlTag* parent, const qzString& source, int position, int end,
                     qzHtmlTagsCache* cache, const qzHtmlEntitiesParser* entities)
    : m_parent(parent) {
    // Children are appended, which keeps them in the order of their creation. A tag without a
    // parent is not linked to any sibling here.
    if (parent) {
        LinkAfter(parent->m_lastChild);
        parent->m_lastChild = this;
        if (!parent->m_firstChild)
            parent->m_firstChild = this;
    }

    qz::MarkupReader reader(source, position, end);
    // Names recur all over a page and are shared through the cache, while each value is kept as
    // its own text.
    m_name = cache->ShareName(reader.ReadTagName().View());
    std::string_view name, value;
    while (reader.ReadParameter(&name, &value)) {
        const qzString text(value);
        m_parameters.push_back({cache->ShareName(name), entities ? entities->Parse(text) : text});
    }
    // The reader has now passed the parameters, so this is where the tag's contents start.
    m_begin = reader.GetPosition();

    cache->QueryTag(position, &m_end1, &m_end2);
    // The cache knows the whole source, but this tag may be parsed from a part of it, so neither
    // end may lie beyond `end`.
    m_end1 = std::min(m_end1, end);
    m_end2 = std::min(m_end2, end);
}

qzHtmlTag::~qzHtmlTag() {
    while (qzHtmlTag* child = m_firstChild) {
        // The link has to be taken before the child that holds it is deleted. Each child deletes
        // its own children in the same way.
        m_firstChild = child->m_next;
        delete child;
    }
}

void qzHtmlTag::LinkAfter(qzHtmlTag* previous) {
    m_previous = previous;
    if (previous)
        previous->m_next = this;
}

const qzHtmlTag::Parameter* qzHtmlTag::FindParam(const qzString& name) const {
    for (const Parameter& parameter : m_parameters) {
        if (qz::EqualAsciiNoCase(parameter.name.View(), name.View()))
            return &parameter;
    }
    return nullptr;
}

// A missing parameter and an empty one look the same here when `quoted` is false; HasParam tells
// them apart.
qzString qzHtmlTag::GetParam(const qzString& name, bool quoted) const {
    const Parameter* parameter = FindParam(name);
    if (!parameter)
        return qzString();
    return quoted ? '"' + parameter->value + '"' : parameter->value;
}

// The format must hold a single conversion that fits the type behind `out`. A missing parameter is
// scanned as empty text, for which sscanf can return EOF rather than 0, so success is a result of
// 1.
int qzHtmlTag::ScanParam(const qzString& name, const char* format, void* out) const {
    return std::sscanf(GetParam(name).c_str(), format, out);
}

bool qzHtmlTag::GetParamAsInt(const qzString& name, int* out) const {
    const Parameter* parameter = FindParam(name);
    if (!parameter)
        return false;
    long number = 0;
    const bool isNumber = parameter->value.ToLong(&number);
    *out = number;
    return isNumber;
}

bool qzHtmlTag::GetParamAsColour(const qzString& name, qzColour* out) const {
    const std::optional<unsigned long> rgb = ReadColour(GetParam(name));
    // Bits above the lowest 24 are dropped, and `out` is left alone when no colour could be read.
    if (rgb)
        out->Set(*rgb >> 16 & 0xFF, *rgb >> 8 & 0xFF, *rgb & 0xFF);
    return rgb.has_value();
}

qzString qzHtmlTag::GetAllParams() const {
    qzString all;
    for (const Parameter& parameter : m_parameters) {
        // A value that holds a double quote is put in single quotes, so that it does not end
        // early.
        const char quote = parameter.value.Contains("\"") ? '\'' : '"';
        all << parameter.name << '=' << quote << parameter.value << quote;
    }
    return all;
}

// Tags at the top have no parent to ask, so their chain is walked to its start.
qzHtmlTag* qzHtmlTag::GetFirstSibling() const {
    if (m_parent)
        return m_parent->m_firstChild;
    qzHtmlTag* tag = const_cast<qzHtmlTag*>(this);
    while (tag->m_previous)
        tag = tag->m_previous;
    return tag;
}

qzHtmlTag* qzHtmlTag::GetLastSibling() const {
    if (m_parent)
        return m_parent->m_lastChild;
    qzHtmlTag* tag = const_cast<qzHtmlTag*>(this);
    while (tag->m_next)
        tag = tag->m_next;
    return tag;
}

// Walks the tree in page order: first into the children, then to the next sibling, then to the
// next sibling of the nearest ancestor that has one. If A holds B and C and is followed by D, the
// order is A, B, C, D, where the step from C climbs to A to find D. Null means that the last tag
// was reached.
qzHtmlTag* qzHtmlTag::GetNextTag() const {
    if (m_firstChild)
        return m_firstChild;
    for (const qzHtmlTag* tag = this; tag; tag = tag->m_parent) {
        if (tag->m_next)
            return tag->m_next;
    }
    return nullptr;
}
