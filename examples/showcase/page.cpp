/*
 * Keeps the sorted list of pages and offers the helpers that they are built with. Each Page enters
 * itself into the list from its constructor, so defining one at namespace scope is enough.
 */
#include "page.h"

#include <algorithm>
#include <cstring>

namespace showcase {

namespace {

// In a function, so that it exists before the first page's initialiser runs.
std::vector<const Page*>& Registry() {
    static std::vector<const Page*> pages;
    return pages;
}

bool ComesBefore(const Page* first, const Page* second) {
    // Compares bytes, so capitals come before small letters.
    return std::strcmp(first->title, second->title) < 0;
}

} // namespace

Page::Page(const char* title, const char* summary, Builder build)
    : title(title), summary(summary), build(build) {
    auto& pages = Registry();
    // Inserting in order makes the list independent of the order in which the files are
    // initialised. It keeps the page's address, so the page must live as long as the list is used.
    pages.insert(std::upper_bound(pages.begin(), pages.end(), this, ComesBefore), this);
}

const std::vector<const Page*>& GetPages() {
    return Registry();
}

qzStaticText* MakeHeading(qzWindow* parent, const qzString& text) {
    auto* heading = new qzStaticText(parent, qzID_ANY, text);
    const qzFont& plain = heading->GetFont();
    heading->SetFont(qzFont(plain.GetPointSize() + 1, qzSWISS, qzNORMAL, qzBOLD));
    return heading;
}

qzSizer* MakeGroup(qzWindow* parent, const qzString& caption, int orientation) {
    return new qzStaticBoxSizer(new qzStaticBox(parent, qzID_ANY, caption), orientation);
}

void SetContents(qzWindow* page, qzSizer* contents) {
    auto* margin = new qzBoxSizer(qzVERTICAL);
    margin->Add(contents, 1, qzSF_EXPAND | qzSF_ALL_BORDERS, kMargin);
    page->SetSizer(margin);
}

} // namespace showcase
