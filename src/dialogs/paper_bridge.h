// What the print settings ask of the paper database, which belongs to the layer above.
#pragma once

#include <qz/core/geometry.h>
#include <qz/dialogs/paper_size.h>

#include <optional>

namespace qz {

struct KnownPaper {
    qzPaperSize id;
    int platformId;
    qzSize millimetres;
};

/// False before the library is initialised and after its clean-up. No paper is known then.
bool HasPaperDatabase();

std::optional<KnownPaper> FindPaper(qzPaperSize id);
std::optional<KnownPaper> FindPaper(const qzSize& millimetres);
std::optional<KnownPaper> FindPlatformPaper(int platformId);

} // namespace qz
