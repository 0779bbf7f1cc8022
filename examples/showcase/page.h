// To add a page, write one file in pages/ and list it in CMakeLists.txt:
//
//     qzWindow* Build(qzWindow* parent) {
//         auto* panel = new qzPanel(parent);
//         ...
//         return panel;
//     }
//
//     const showcase::Page kPage("Title", "One line on what the page shows.", Build);
#pragma once

#include <qz/qz.h>

#include <vector>

namespace showcase {

/// The room that a page leaves around its contents, and between its parts.
constexpr int kMargin = 16;
constexpr int kGap = 8;

/// Defining one of these adds a page to the showcase.
struct Page {
    /// Makes the page's window, each time the page is chosen. The frame gives it about 860 by 480
    /// pixels, and destroys it when another page is chosen.
    using Builder = qzWindow* (*)(qzWindow* parent);

    Page(const char* title, const char* summary, Builder build);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    const char* title;
    const char* summary;
    Builder build;
};

/// Sorted by title.
const std::vector<const Page*>& GetPages();

/// A bold label, to head a part of a page.
qzStaticText* MakeHeading(qzWindow* parent, const qzString& text);

/// A sizer in a group box. Call this before creating the controls that go inside.
qzSizer* MakeGroup(qzWindow* parent, const qzString& caption, int orientation = qzVERTICAL);

/// Makes `contents` the sizer of `page`, with the usual margin around it.
void SetContents(qzWindow* page, qzSizer* contents);

} // namespace showcase
