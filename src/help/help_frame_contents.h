#pragma once

#include <qz/controls/tree_base.h>
#include <qz/help/help_frame.h>

#include <unordered_map>

namespace qz {

/// The images of the contents tree, in the order of its list.
enum ContentsImage { kBookImage, kFolderImage, kPageImage };

} // namespace qz

struct qzHtmlHelpHashData {
    int entry;
    /// Invalid for a book that has no node.
    qzTreeItemId item;
};

/// Leads from a page's location to the first contents entry that has it.
struct qzHtmlHelpFrame::PageHash {
    /// Files are named without regard to case, so a link may well spell a page otherwise than the
    /// contents do; the anchor after '#' keeps its case.
    static qzString Key(const qzString& location) {
        const int anchor = location.Find('#');
        return anchor == qzNOT_FOUND ? location.Lower()
                                     : location.Left(anchor).Lower() + location.Mid(anchor);
    }

    /// A place in a page that the contents list only as a whole leads to the page's entry.
    const qzHtmlHelpHashData* Find(const qzString& location) const {
        auto found = places.find(Key(location));
        if (found == places.end() && location.Contains("#"))
            found = places.find(Key(location.BeforeLast('#')));
        return found != places.end() ? &found->second : nullptr;
    }

    std::unordered_map<qzString, qzHtmlHelpHashData> places;
};
