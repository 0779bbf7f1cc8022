/*
 * Splits a wildcard such as "Text|*.txt|All|*.*" into texts at its bars, here four for two
 * filters, which the lookups then address by filter index.
 */
#include "dialogs/file_filters.h"

#include <qz/core/translate.h>
#include <qz/windowing/default_names.h>

namespace {

qzArrayString Split(const qzString& text, char separator) {
    qzArrayString pieces;
    // "a;;b" gives three pieces, the middle one empty; the last piece is the one for which no
    // separator is found.
    for (unsigned start = 0, end = 0; end != qzString::npos; start = end + 1) {
        end = text.find(separator, start);
        pieces.Add(text.Mid(start, end - start));
    }
    return pieces;
}

bool ListsExtension(const qzString& pattern, const qzString& extension) {
    const qzString ending = extension.StartsWith(".") ? extension : "." + extension;
    for (const qzString& mask : Split(pattern, ';')) {
        if (mask.Strip().EndsWith(ending))
            return true;
    }
    return false;
}

} // namespace

namespace qz {

FileFilters::FileFilters(const qzString& wildcard) {
    qzString pairs = wildcard.IsEmpty() ? qzString(qzFileSelectorDefaultWildcardStr) : wildcard;
    // "*.txt" becomes "Files (*.txt)|*.txt".
    if (!pairs.Contains("|"))
        pairs = qzString::Format(qzTranslate("Files (%s)|%s"), pairs.c_str(), pairs.c_str());
    m_texts = Split(pairs, '|');
}

qzString FileFilters::ToNative() const {
    qzString list;
    for (const qzString& text : m_texts)
        list << text << '\0';

    // A last description without a pattern would otherwise take the end of the list for one.
    return list << '\0';
}

qzString FileFilters::GetExtension(int index) const {
    if (index < 0 || index >= GetCount() || !GetPattern(index).Contains("."))
        return {};

    // "*.txt;*.doc" gives ".doc", the extension after the last dot, while "*.*" leaves "*" and so
    // gives none.
    const qzString rest = GetPattern(index).AfterLast('.');
    const bool isOpen =
        rest.IsEmpty() || rest.StartsWith(" ") || rest.find_first_of("*?") != qzString::npos;
    // Masks that follow, as in "*.mk;Makefile", are no part of the extension.
    return isOpen ? qzString() : "." + rest.BeforeFirst(';').Strip();
}

int FileFilters::FindExtension(const qzString& extension) const {
    // Exact matches go first: with the patterns "*.cpp" and "*.c", looking for "c" gives 1, where
    // the text search below would stop at 0.
    for (int index = 0; index < GetCount(); ++index) {
        if (ListsExtension(GetPattern(index), extension))
            return index;
    }
    for (int index = 0; index < GetCount(); ++index) {
        if (GetPattern(index).Contains(extension))
            return index;
    }
    return 0;
}

} // namespace qz
