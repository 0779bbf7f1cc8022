/// \file
/// The headers and footers of printed HTML.
#pragma once

#include <qz/core/string.h>

// The pages that a header or footer is for.
constexpr int qzHTML_PAGES_ODD = 0;
constexpr int qzHTML_PAGES_EVEN = 1;
constexpr int qzHTML_PAGES_ALL = 2;

/// A header or a footer: HTML in which "@PAGENUM@" and "@PAGESCNT@" stand for the page's number
/// and the number of pages.
struct qzHtmlPageTexts {
    qzString even;
    qzString odd;

    void Set(const qzString& text, int pages) {
        if (pages == qzHTML_PAGES_EVEN || pages == qzHTML_PAGES_ALL)
            even = text;
        if (pages == qzHTML_PAGES_ODD || pages == qzHTML_PAGES_ALL)
            odd = text;
    }
    const qzString& ForPage(int page) const { return page % 2 == 0 ? even : odd; }
};
