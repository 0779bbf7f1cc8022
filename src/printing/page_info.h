// What the printer and the preview ask of a printout before they print or show it.
#pragma once

class qzPrintout;

namespace qz {

/// The printout's GetPageInfo(), with its maximum page made the last page that HasPage() confirms
/// where the answer is the default one, which does not know how many pages there are.
void AskPageInfo(qzPrintout& printout, int* minPage, int* maxPage, int* pageFrom, int* pageTo);

} // namespace qz
