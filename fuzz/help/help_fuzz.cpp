#include <qz/help/help_frame.h>
#include <qz/help/help_search.h>
#include <qz/streams/memory_fs.h>

#include "support/fuzz.h"
#include "support/help_books.h"
#include "support/silent_font_mapper.h"

#include <map>

namespace {

using namespace qz::test;
using namespace std::string_literals;
using qz::fuzz::Seeds;

Seeds ProjectSeeds() {
    return {HelpProject("Book", "a.htm"), HelpProject("\xB9", "") + "Charset=iso-8859-2\n",
            "\xEF\xBB\xBF" + HelpProject("K\xC3\xBC", "a.htm")};
}

Seeds SitemapSeeds() {
    const std::string entry = SitemapEntry("A &amp; B", "a.htm#x", 7);
    std::string deep = entry;
    for (int i = 0; i < 70; ++i)
        deep = SitemapList(i % 3 ? entry + deep : deep);
    return {SitemapList(entry + SitemapList(SitemapEntry("C", ""))) + entry, deep,
            "<meta charset=utf-8>" + SitemapList(SitemapEntry("\xC3\xA9 \xE2\x88\x9E", "a.htm"))};
}

Seeds CacheSeeds() {
    const std::string texts = "\2\0\0\0N\0\6\0\0\0a.htm\0"s;
    return {"\4\0\0\0\0\0\0\0\2\0\0\0\1\0\0\0\7\0\0\0"s + texts + "\3\0\0\0\0\0\0\0"s + texts +
            "\1\0\0\0"s + texts};
}

/// Loads, lists and searches a sound book in which one file is replaced.
void UseBookWith(const std::string& name, const std::string& bytes) {
    static const bool registered = (qzFileSystem::AddHandler(new qzMemoryFSHandler), true);
    static_cast<void>(registered);
    const SilentFontMapper mapper;

    std::map<std::string, std::string> files = {{"book.hhp", ProjectSeeds()[0]},
                                                {"book.hhc", SitemapSeeds()[0]},
                                                {"book.hhk", SitemapSeeds()[0]},
                                                {"a.htm", "word"}};
    files[name] = bytes;
    for (const auto& [file, text] : files)
        qzMemoryFSHandler::AddFile(file.c_str(), text.data(), text.size());

    qzHtmlHelpData data;
    data.AddBook("memory:book.hhp");
    data.FindPageByName("C");
    for (qzHtmlSearchStatus status(&data, "word", false, true); status.IsActive();)
        status.Search();
    // A frame is slow to make, and only these files decide the shape of its tree.
    if (name == "book.hhc" || name == "book.hhp.cached")
        delete new qzHtmlHelpFrame(nullptr, qzID_ANY, "", qzHELP_FRAME_WITH_CONTENTS, &data);

    for (const auto& file : files)
        qzMemoryFSHandler::RemoveFile(file.first.c_str());
}

} // namespace

QZ_FUZZ_TARGET(HelpProjectFile, ProjectSeeds) {
    UseBookWith("book.hhp", input);
}

QZ_FUZZ_TARGET(HelpContents, SitemapSeeds) {
    UseBookWith("book.hhc", input);
}

QZ_FUZZ_TARGET(HelpIndex, SitemapSeeds) {
    UseBookWith("book.hhk", input);
}

QZ_FUZZ_TARGET(HelpCache, CacheSeeds) {
    UseBookWith("book.hhp.cached", input);
}
