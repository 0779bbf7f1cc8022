#pragma once

#include <qz/printing/printout.h>

#include <string>
#include <vector>

/// A text under a heading, in a fixed number of lines and columns. The pages thus break alike on
/// any paper, and their number is known before there is a context to measure with.
class TextPrintout : public qzPrintout {
public:
    TextPrintout(const qzString& title, const std::string& text);

    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool HasPage(int page) override { return page >= 1 && page <= CountPages(); }
    bool OnPrintPage(int page) override;

private:
    int CountPages() const;

    std::vector<std::string> m_lines;
};
