#pragma once

#include <qz/streams/zip_fs.h>

#include "support/files.h"
#include "support/help_books.h"

namespace qz::test {

class BookFolder : public TempFolder {
public:
    BookFolder() {
        static const bool registered = (qzFileSystem::AddHandler(new qzZipFSHandler), true);
        static_cast<void>(registered);
    }

    /// Writes a book that starts at "start.htm" into a subfolder, and returns its project file.
    qzString WriteBook(const std::string& name, const std::string& contents,
                       const std::string& index = {}) const {
        Write(name + "\\book.hhc", SitemapList(contents));
        Write(name + "\\book.hhk", SitemapList(index));
        Write(name + "\\start.htm", "<title>Start</title>Welcome");
        return Write(name + "\\book.hhp", HelpProject(name, "start.htm")).c_str();
    }
};

} // namespace qz::test
