#include "dialogs/paper_bridge.h"

#include <qz/printing/paper.h>

#include "graphics/gdi_support.h"

namespace qz {
namespace {

std::optional<KnownPaper> Describe(const qzPrintPaperType* paper) {
    if (!paper)
        return std::nullopt;
    return KnownPaper{paper->GetId(), paper->GetPlatformId(), paper->GetSizeMM()};
}

} // namespace

bool HasPaperDatabase() {
    return qzThePrintPaperDatabase != nullptr;
}

std::optional<KnownPaper> FindPaper(qzPaperSize id) {
    return Describe(HasPaperDatabase() ? qzThePrintPaperDatabase->FindPaperType(id) : nullptr);
}

std::optional<KnownPaper> FindPaper(const qzSize& millimetres) {
    const qzSize tenths(Truncate(millimetres.width * 10.0), Truncate(millimetres.height * 10.0));
    return Describe(HasPaperDatabase() ? qzThePrintPaperDatabase->FindPaperType(tenths) : nullptr);
}

std::optional<KnownPaper> FindPlatformPaper(int platformId) {
    if (!HasPaperDatabase())
        return std::nullopt;
    return Describe(qzThePrintPaperDatabase->FindPaperTypeByPlatformId(platformId));
}

} // namespace qz
