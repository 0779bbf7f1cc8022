// What the printer and the preview ask of a printout before they print or show it.
#pragma once

class qzPrintout;

namespace qz {

/// The printout's GetPageInfo(), except where the answer is the default one, which does not know
/// how many pages there are: the maximum page and the last one to print are then the last page that
/// HasPage() confirms.
void AskPageInfo(qzPrintout& printout, int* minPage, int* maxPage, int* pageFrom, int* pageTo);

} // namespace qz
