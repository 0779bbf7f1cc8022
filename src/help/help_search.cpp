/*
 * Searches the pages of the help books for a keyword, one contents entry per call.
 * qzHtmlSearchStatus walks the contents, loads each page and converts it to the system's code
 * page; qzHtmlSearchEngine then reduces it to its visible text and looks for the keyword there.
 * LookFor has to come before a scan, as it gives the keyword the same blanks and, if case is
 * ignored, the same lower case as the page.
 */
#include <qz/help/help_search.h>

#include <qz/html/filter.h>
#include <qz/streams/file_system.h>
#include <qz/win32.h>

#include "help/help_support.h"
#include "html/markup.h"

#include <qz/html/entities_parser.h>

#include <memory>

namespace {

/// Tags that a page shows inside a word without parting it.
bool IsInline(const qzString& tag) {
    static const char* const kInline[] = {
        "A",    "ABBR",  "B",    "BIG",    "CODE",   "EM",  "FONT", "I",  "KBD", "S",
        "SAMP", "SMALL", "SPAN", "STRIKE", "STRONG", "SUB", "SUP",  "TT", "U",   "VAR"};
    for (const char* name : kInline) {
        if (tag == name)
            return true;
    }
    return false;
}

void AddTagTo(std::string& text, const qzString& tag) {
    // A B tag inside a word leaves it whole, while a BR between "one" and "two" yields "one two".
    if (!IsInline(tag))
        text += ' ';
}

/// Each run of blanks, tabs and line ends as the one blank that a page shows for it, so that a
/// phrase is found however the page's source breaks its lines.
qzString AsShown(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (qz::IsHtmlSpace(text[i])) {
            shown += ' ';
            while (i < text.size() && qz::IsHtmlSpace(text[i]))
                ++i;
        } else {
            shown += text[i++];
        }
    }
    return qzString(shown.data(), static_cast<unsigned>(shown.size()));
}

/// What a reader sees of a page: its text without tags, comments, scripts and styles, and with
/// character references replaced, so that a search for "table" does not find every page that has
/// a table.
qzString VisibleText(const qzString& page) {
    const std::string_view source = page.View();
    qz::MarkupReader reader(page, 0, static_cast<int>(page.Length()));
    std::string text;
    std::size_t from = 0;
    while (reader.FindMarkup()) {
        text.append(source.substr(from, reader.GetPosition() - from));
        if (reader.AtComment()) {
            reader.SkipComment();
        } else if (reader.AtClosingTag()) {
            AddTagTo(text, reader.ReadClosingTag());
        } else {
            const qzString tag = reader.ReadTagName();
            std::string_view name, value;
            // The values are of no use here, but reading them takes the reader past the tag's
            // parameters.
            while (reader.ReadParameter(&name, &value)) {
            }
            AddTagTo(text, tag);
            if (qz::HasRawBody(tag.View())) {
                reader.SkipRawBody(tag.View());
                reader.ReadClosingTag();
            }
        }
        from = static_cast<std::size_t>(reader.GetPosition());
    }
    // substr throws if its start lies beyond the end, hence the min.
    text.append(source.substr(std::min(from, source.size())));
    // References are replaced after the tags are gone, so that an escaped angle bracket is not
    // taken for a tag, and before blanks are joined, as they may yield blanks.
    return AsShown(qzHtmlEntitiesParser().Parse(qzString(text), ' ').View());
}

bool IsWordCharacter(char ch) {
    // Windows judges the byte by the system's code page, so the text has to be converted to it
    // beforehand.
    return ch == '_' || ::IsCharAlphaNumericA(ch);
}

// In "tables" the keyword "table" is followed by an "s" and so does not stand alone.
bool StandsAlone(std::string_view text, std::size_t begin, std::size_t end) {
    return (begin == 0 || !IsWordCharacter(text[begin - 1])) &&
           (end == text.size() || !IsWordCharacter(text[end]));
}

} // namespace

void qzHtmlSearchEngine::LookFor(const qzString& keyword, bool caseSensitive, bool wholeWords) {
    m_keyword = AsShown(keyword.View());
    if (!caseSensitive)
        m_keyword.MakeLower();
    m_caseSensitive = caseSensitive;
    m_wholeWords = wholeWords;
}

bool qzHtmlSearchEngine::Scan(const qzFSFile& file) {
    return ScanText(qz::InSystemCodePage(qzHtmlFilterHTML().ReadFile(file)));
}

// The keyword comes from a window, in the system's code page.
bool qzHtmlSearchEngine::ScanText(qzString source) const {
    // Lowering comes second because the names of character references depend on case: Auml and
    // auml are two letters.
    source = VisibleText(source);
    if (!m_caseSensitive)
        source.MakeLower();

    const std::string_view text = source.View();
    const std::string_view keyword = m_keyword.View();
    // The search goes on after a hit inside a word: for whole words in "tables table", the hit at
    // 0 fails and the one at 7 counts.
    for (auto at = text.find(keyword); at != text.npos; at = text.find(keyword, at + 1)) {
        if (!m_wholeWords || StandsAlone(text, at, at + keyword.size()))
            return true;
    }
    return false;
}

qzHtmlSearchStatus::qzHtmlSearchStatus(const qzHtmlHelpData* data, const qzString& keyword,
                                       bool caseSensitive, bool wholeWords, const qzString& book)
    : m_data(data), m_end(data->GetContentsCnt()) {
    m_engine.LookFor(keyword, caseSensitive, wholeWords);
    for (const qzHtmlBookRecord& record : data->GetBookRecArray()) {
        // The first book with this title sets the range; if no book has it, the end stays that of
        // the whole contents.
        if (!book.IsEmpty() && record.GetTitle() == book) {
            m_current = record.GetContentsStart();
            m_end = record.GetContentsEnd();
            break;
        }
    }
}

bool qzHtmlSearchStatus::Search() {
    if (!IsActive())
        return false;
    m_found = qzNOT_FOUND;
    // Moved on before the page is looked at, so that one that is skipped or cannot be read does
    // not hold up the caller's loop.
    const int index = m_current++;
    const qzHtmlContentsItem& entry = m_data->GetContents()[index];

    // Neighbouring entries may point into one page, as a.htm#x and a.htm#y do; the page is then
    // read for the first of them alone.
    const qzString page = entry.page.BeforeFirst('#');
    if (entry.book == m_lastBook && page == m_lastPage)
        return false;
    // Has to run before m_lastBook changes; the charset is thus read once for each run of entries
    // of one book.
    if (entry.book != m_lastBook)
        m_lastBookCharset = qz::ReadBookCharset(entry.book->GetBookFile());
    m_lastBook = entry.book;
    m_lastPage = page;

    const std::unique_ptr<qzFSFile> file(qzFileSystem().OpenFile(entry.GetFullPath()));
    if (!file)
        return false;
    const qzString source = qzHtmlFilterHTML().ReadFile(*file);
    if (!m_engine.ScanText(qz::InSystemCodePage(source, m_lastBookCharset)))
        return false;
    m_found = index;
    return true;
}

qzString qzHtmlSearchStatus::GetName() const {
    const qzHtmlContentsItem* const entry = GetContentsItem();
    return entry ? entry->name : qzString();
}

// The result points into the data's own array, so it can be stored in a list but lasts no longer
// than that array.
const qzHtmlContentsItem* qzHtmlSearchStatus::GetContentsItem() const {
    return m_found == qzNOT_FOUND ? nullptr : m_data->GetContents() + m_found;
}
