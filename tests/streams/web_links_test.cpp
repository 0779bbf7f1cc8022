// Relative locations under a current path on a host resolve as links on a web page do.

#include "fixtures.h"

#include <qz/streams/file_system.h>

using namespace qz::test;

namespace {

/// Opens anything that is not a local file, so that the location it was offered can be read back.
class AnyHostHandler : public qzFileSystemHandler {
public:
    bool CanOpen(const qzString& location) override { return GetProtocol(location) != "file"; }
    qzFSFile* OpenFile(qzFileSystem&, const qzString& location) override {
        return new qzFSFile(nullptr, location, "", "", qzDateTime());
    }
};

class WebLinks : public testing::Test {
protected:
    WebLinks() { qzFileSystem::AddHandler(new AnyHostHandler); }
    ~WebLinks() override {
        qzFileSystem::CleanUpHandlers();
        qzFileSystem::AddHandler(new qzLocalFSHandler);
    }

    std::string Resolve(const char* reference) {
        const std::unique_ptr<qzFSFile> file(fs.OpenFile(reference));
        return file ? Str(fs.GetLastOpened()) : "not opened";
    }

    qzFileSystem fs;
};

struct Link {
    const char* reference;
    const char* target;
};

} // namespace

// The examples of the standard for URI references, with a scheme of our own in place of "http", and
// "gg:h" for "g:h", which is a drive here.
TEST_F(WebLinks, ResolveAsTheStandardExamplesDo) {
    const Link links[] = {
        {"gg:h", "gg:h"},
        {"g", "test://a/b/c/g"},
        {"./g", "test://a/b/c/g"},
        {"g/", "test://a/b/c/g/"},
        {"/g", "test://a/g"},
        {"//g", "test://g"},
        {"?y", "test://a/b/c/d;p?y"},
        {"g?y", "test://a/b/c/g?y"},
        {"#s", "test://a/b/c/d;p?q#s"},
        {"g#s", "test://a/b/c/g#s"},
        {"g?y#s", "test://a/b/c/g?y#s"},
        {";x", "test://a/b/c/;x"},
        {"g;x", "test://a/b/c/g;x"},
        {"g;x?y#s", "test://a/b/c/g;x?y#s"},
        {"", "test://a/b/c/d;p?q"},
        {".", "test://a/b/c/"},
        {"./", "test://a/b/c/"},
        {"..", "test://a/b/"},
        {"../", "test://a/b/"},
        {"../g", "test://a/b/g"},
        {"../..", "test://a/"},
        {"../../", "test://a/"},
        {"../../g", "test://a/g"},
        {"../../../g", "test://a/g"},
        {"../../../../g", "test://a/g"},
        {"/./g", "test://a/g"},
        {"/../g", "test://a/g"},
        {"g.", "test://a/b/c/g."},
        {".g", "test://a/b/c/.g"},
        {"g..", "test://a/b/c/g.."},
        {"..g", "test://a/b/c/..g"},
        {"./../g", "test://a/b/g"},
        {"./g/.", "test://a/b/c/g/"},
        {"g/./h", "test://a/b/c/g/h"},
        {"g/../h", "test://a/b/c/h"},
        {"g;x=1/./y", "test://a/b/c/g;x=1/y"},
        {"g;x=1/../y", "test://a/b/c/y"},
        {"g?y/./x", "test://a/b/c/g?y/./x"},
        {"g?y/../x", "test://a/b/c/g?y/../x"},
        {"g#s/./x", "test://a/b/c/g#s/./x"},
        {"g#s/../x", "test://a/b/c/g#s/../x"},
    };
    fs.ChangePathTo("test://a/b/c/d;p?q");
    EXPECT_EQ(Str(fs.GetPath()), "test://a/b/c/");
    for (const Link& link : links)
        EXPECT_EQ(Resolve(link.reference), link.target) << link.reference;
}

TEST_F(WebLinks, StayOnTheHostAndItsPortWhateverTheyClimb) {
    const Link links[] = {
        {"/x", "test://h:81/x"},
        {"..\\..\\y", "test://h:81/y"},
        {"sub/../../../z", "test://h:81/z"},
        {"pages.zip#zip:a.htm", "test://h:81/dir/pages.zip#zip:a.htm"},
        {"memory:logo.png", "memory:logo.png"},
        // A colon after a slash, a question mark or a "#" names no scheme.
        {"x.htm?at=12:30", "test://h:81/dir/x.htm?at=12:30"},
        {"./a:b", "test://h:81/dir/a:b"},
    };
    fs.ChangePathTo("test://h:81/dir", true);
    for (const Link& link : links)
        EXPECT_EQ(Resolve(link.reference), link.target) << link.reference;

    // A page at the root of a host that names no path.
    fs.ChangePathTo("test://h?q");
    EXPECT_EQ(Resolve("x"), "test://h/x");

    // Inside an archive on a host, and in a local folder, the path is joined as before.
    fs.ChangePathTo("test://h/a.zip#zip:html/page.htm");
    EXPECT_EQ(Resolve("../top.htm"), "test://h/a.zip#zip:html/../top.htm");
    fs.ChangePathTo("docs/page.htm");
    EXPECT_EQ(Resolve("x.zip#zip:../y"), "docs/x.zip#zip:../y");
}
