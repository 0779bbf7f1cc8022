// The texts of help books.
#pragma once

#include <string>

namespace qz::test {

// An `id` of 0 leaves the ID parameter out. Texts go in unescaped, so a quote in a name must
// already be written as an entity.
inline std::string SitemapEntry(const std::string& name, const std::string& page, int id = 0) {
    const auto parameter = [](const std::string& key, const std::string& value) {
        return "<param name=\"" + key + "\" value=\"" + value + "\">";
    };
    return "<li><object type=\"text/sitemap\">" + parameter("Name", name) +
           parameter("Local", page) + (id ? parameter("ID", std::to_string(id)) : "") +
           "</object>\n";
}

// An entry leaves its list item open, so a list placed right after an entry is nested in it.
inline std::string SitemapList(const std::string& entries) {
    return "<ul>\n" + entries + "</ul>\n";
}

/// Its sitemaps are "book.hhc" and "book.hhk".
inline std::string HelpProject(const std::string& title, const std::string& start) {
    return "[OPTIONS]\r\nTitle=" + title + "\r\nDefault topic=" + start +
           "\r\nContents file=book.hhc\r\nIndex file=book.hhk\r\n";
}

} // namespace qz::test
