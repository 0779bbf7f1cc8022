#pragma once

#include <qz/core/string_array.h>

namespace qz {

/// The wildcard of a file dialog, taken apart into descriptions and their patterns.
class FileFilters {
public:
    /// A wildcard without a vertical bar is one pattern, for which a description is made up.
    explicit FileFilters(const qzString& wildcard);

    /// The list as Windows reads it: each text ends with a zero, and an empty text ends the list.
    qzString ToNative() const;

    /// What a name without an extension gets under this filter, with its dot. Empty if the pattern
    /// leaves the extension open or there is no such filter.
    qzString GetExtension(int index) const;

    /// The first filter for exactly this extension, or else the first whose pattern has the text
    /// anywhere, or else 0.
    int FindExtension(const qzString& extension) const;

private:
    int GetCount() const { return m_texts.GetCount() / 2; }
    const qzString& GetPattern(int index) const { return m_texts[2 * index + 1]; }

    /// Descriptions and patterns by turns.
    qzArrayString m_texts;
};

} // namespace qz
