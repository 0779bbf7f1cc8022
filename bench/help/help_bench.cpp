/*
 * Times opening a zipped help book and searching all of it, with 4,000 pages against 1,000.
 * WriteBook puts the pages, project, contents and index into one zip, and OpenAndSearch loads that
 * book and steps a search to its end. A wrong count aborts the run.
 */
#include <qz/help/help_search.h>
#include <qz/streams/zip_fs.h>

#include "support/bench.h"
#include "support/files.h"
#include "support/help_books.h"
#include "support/zip_writer.h"

#include <cstdlib>

namespace {

using namespace qz::test;

std::string WriteBook(const TempFolder& folder, int pages) {
    ZipWriter zip;
    std::string entries;
    for (int i = 0; i < pages; ++i) {
        const std::string page = "page" + std::to_string(i) + ".htm";
        zip.Add(page, "<p>" + std::string(2000, 'x') + " Needle");
        // The topic numbers are a shuffled order without repeats, as 7919 shares no factor with
        // 1000 or 4000: of 1,000 pages, page1 is Topic 919 and page2 is Topic 838.
        entries += SitemapEntry("Topic " + std::to_string(i * 7919 % pages), page);
    }
    zip.Add("book.hhp", HelpProject("Book", ""));
    zip.Add("book.hhc", SitemapList(entries)).Add("book.hhk", SitemapList(entries));
    return folder.Write(std::to_string(pages) + ".zip", zip.Bytes());
}

void OpenAndSearch(const std::string& book, int pages) {
    qzHtmlHelpData data;
    data.AddBook(book.c_str());
    int found = 0;
    for (qzHtmlSearchStatus status(&data, "needle", false, true); status.IsActive();)
        found += status.Search();
    if (found != pages)
        std::abort();
}

} // namespace

QZ_BENCHMARK(ZippedHelpBook) {
    qzFileSystem::AddHandler(new qzZipFSHandler);
    const TempFolder folder;
    const std::string large = WriteBook(folder, 4000);
    const std::string small = WriteBook(folder, 1000);
    qz::bench::Compare(
        "Opening and searching a zipped book: 4,000 pages against 1,000", 5,
        [&] { OpenAndSearch(large, 4000); }, [&] { OpenAndSearch(small, 1000); });
}
