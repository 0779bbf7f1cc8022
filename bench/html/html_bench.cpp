/*
 * Measures the HTML window's loading, layout, repainting, hit testing and memory. Prose and
 * Reference generate page source from fixed seeds, so that runs are comparable, and keep the
 * pieces of text that went into it. A Viewer holds the window in a shown frame and times one
 * SetPage or a series of repaints. Most limits compare a large page with a small one, or loading
 * with the bare cost of measuring the same text through GDI, so they hold on fast and slow
 * machines alike.
 */
#include <qz/graphics/window_dc.h>
#include <qz/html/html_window.h>
#include <qz/images/image.h>
#include <qz/win32.h>
#include <qz/windowing/frame.h>

#include "support/bench.h"
#include "support/files.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

using namespace qz::bench;

namespace {

constexpr std::size_t kMegabyte = 1 << 20;

/// Paragraphs with some emphasis and links. As in a real language, the nth commonest of its
/// 20,000 words has a frequency of about 1/n, and the common words are short.
struct Prose {
    explicit Prose(std::size_t size) {
        std::mt19937 random(1);
        std::vector<std::string> vocabulary(20000);
        for (std::size_t rank = 0; rank < vocabulary.size(); ++rank) {
            // The length grows with the logarithm of the rank and is cut to a whole number: the
            // first word gets 2 to 4 letters, the 20,000th 6 to 8, since log(20000) / 2 is about
            // 4.95.
            for (int length = 2 + std::log(rank + 1) / 2 + random() % 3; length > 0; --length)
                vocabulary[rank] += static_cast<char>('a' + random() % 26);
        }

        std::uniform_real_distribution<double> exponent(0, 1);
        while (html.Length() < size) {
            // Raising 20,000 to a uniform exponent spreads the picks evenly over the logarithm of
            // the rank, which gives the 1/n frequencies. An exponent of 0 picks index 0 and 0.5
            // picks index 140, so about half of all words come from the first 141.
            words.push_back(vocabulary[std::pow(vocabulary.size(), exponent(random)) - 1] + ' ');
            const char* const word = words.back().c_str();
            // The order of the tests decides when a count fits several: word 7760, a multiple of
            // both 80 and 97, starts a paragraph and is not bold.
            if (words.size() % 80 == 0)
                html << "<p>" << word;
            else if (words.size() % 97 == 0)
                html << "<b>" << word << "</b>";
            else if (words.size() % 151 == 0)
                html << "<a href=\"page.htm\">" << word << "</a>";
            else
                html << word;
        }
    }

    qzString html;
    std::vector<std::string> words;
};

/// A page like a generated reference: for each entry a heading, a line of description, a table of
/// its members and a list of notes with lists inside, in short words with many links.
struct Reference {
    explicit Reference(std::size_t size) {
        std::mt19937 random(2);
        std::vector<std::string> vocabulary(3000);
        for (std::string& word : vocabulary) {
            for (int length = 2 + random() % 6; length > 0; --length)
                word += static_cast<char>('a' + random() % 26);
        }
        const auto text = [&](int count) {
            std::string words;
            for (; count > 0; --count) {
                words += vocabulary[random() % vocabulary.size()];
                words += ' ';
            }
            return words;
        };
        const auto link = [&] {
            const std::string& word = vocabulary[random() % vocabulary.size()];
            return "<a href=\"" + word + ".htm\">" + word + "</a> ";
        };

        // The size is checked only between entries, so the page runs past it by up to one whole
        // entry and no table or list is left open.
        for (int entry = 0; html.Length() < size; ++entry) {
            std::string page = "<h3><a name=\"e" + std::to_string(entry) + "\">" + text(2) +
                               "</a></h3>\n<p>" + text(45) + link() + text(30) + "\n";
            page += "<table border=1 cellpadding=2>\n";
            for (int row = 0; row < 3; ++row)
                page += "<tr><td>" + link() + text(3) + "<td><tt>" + text(2) + "</tt><td>" +
                        text(12) + "\n";
            page += "</table>\n<ul>\n";
            for (int item = 0; item < 3; ++item) {
                page += "<li>" + text(12) + link() + text(6) + "\n<ul><li>" + text(10) + "<li>" +
                        text(8) + link() + "</ul>\n";
            }
            page += "</ul>\n";
            html += page.c_str();
            // Cuts the entry's source at its spaces, tags included: "<p>ab cd" gives "<p>ab" and
            // "cd". When no space is left, find returns npos, which min turns into the page's end,
            // so the last piece is kept and the loop stops.
            for (std::size_t start = 0, end; start < page.size(); start = end + 1) {
                end = std::min(page.find(' ', start), page.size());
                words.push_back(page.substr(start, end - start));
            }
        }
    }

    qzString html;
    /// As many pieces of as much text as it has, to measure.
    std::vector<std::string> words;
};

class Viewer {
public:
    // The frame is shown and sized before any page is set, so that layout has a real width to work
    // with.
    Viewer() {
        m_frame.Show();
        m_frame.SendSizeEvent();
    }

    qzHtmlWindow* operator->() const { return m_window; }
    qzHtmlWindow* Get() const { return m_window; }

    // The window is emptied before the clock starts, so that clearing away the previous page is
    // not charged to this load.
    double TimeLoading(const qzString& html) const {
        m_window->SetPage("");
        return Seconds([&] { m_window->SetPage(html); });
    }

    double TimeRepainting(const qzString& html) const {
        m_window->SetPage(html);
        // Dividing the height by the scroll step turns pixels into scroll units, and half of that
        // is the middle of the page, where text lies both above and below the view. The Update
        // after it paints what the scroll left pending before timing begins.
        m_window->Scroll(0, m_window->GetRootCell()->GetHeight() / qzHTML_SCROLL_STEP / 2);
        m_window->Update();
        return Seconds([this] {
            for (int i = 0; i < 20; ++i) {
                m_window->Refresh();
                m_window->Update();
            }
        });
    }

private:
    // Must stay declared before m_window: members are initialised in that order, and the window
    // takes this frame as its parent.
    qzFrame m_frame{nullptr, qzID_ANY, "HTML", qzPoint(0, 0), qzSize(700, 500)};
    qzHtmlWindow* m_window = new qzHtmlWindow(&m_frame);
};

// Each level holds the next one once, so the source grows only in proportion to the depth.
qzString NestedTables(int depth) {
    if (depth == 0)
        return "core";
    return "<table><tr><td>some words<td>" + NestedTables(depth - 1) + "</table>";
}

} // namespace

// The first, while the heap has no freed memory to hand out again.
QZ_BENCHMARK(Memory) {
    const Prose prose(4 * kMegabyte);
    const Viewer viewer;
    // Taken once the source text and the window exist, so that neither counts towards the page's
    // memory. The peak is compared with it, which also covers what is needed only during loading.
    const double before = GetMemoryUse().current;
    viewer->SetPage(prose.html);
    viewer->Update();
    Report("HTML: memory against 4 MB of source", 60, (GetMemoryUse().peak - before) / kMegabyte,
           static_cast<double>(prose.html.Length()) / kMegabyte, "MB");
}

// Once laid out and painted.
QZ_BENCHMARK(ReferenceMemory) {
    // Private bytes include heap memory that other benchmarks freed but the process kept. A page
    // that reused it would seem to cost less than it does.
    if (!RunsAlone("ReferenceMemory"))
        return;
    const Reference reference(4 * kMegabyte);
    const Viewer viewer;
    const double before = GetMemoryUse().privateBytes;
    viewer->SetPage(reference.html);
    viewer->Update();
    // Pointers and the heap's headers take more room on the wider build.
    const double target = sizeof(void*) == 8 ? 20 : 14;
    Report("HTML: private memory of a 4 MB reference page, per source byte", target,
           (GetMemoryUse().privateBytes - before) / kMegabyte,
           static_cast<double>(reference.html.Length()) / kMegabyte, "MB");
}

QZ_BENCHMARK(Loading) {
    const Prose small(kMegabyte), large(4 * kMegabyte);
    const Viewer viewer;
    const auto loadLarge = [&] { return viewer.TimeLoading(large.html); };
    // Loading in proportion to the size gives a ratio of 4, so 4.5 leaves little room for anything
    // that grows faster.
    CompareTimed("HTML: loading 4 MB against 1 MB", 4.5, loadLarge,
                 [&] { return viewer.TimeLoading(small.html); });

    const auto measureWords = [&] {
        qzClientDC dc(viewer.Get());
        dc.SetFont(qzFont(10, qzSWISS, qzNORMAL, qzNORMAL));
        SIZE extent;
        // Measures every occurrence, not each distinct word once, as the baseline stands for the
        // text work of the whole page.
        for (const std::string& word : large.words)
            ::GetTextExtentPoint32A(dc.GetHDC(), word.data(), word.size(), &extent);
    };
    CompareTimed("HTML: loading 4 MB against measuring its words", 1.5, loadLarge,
                 [&] { return Seconds(measureWords); });
}

QZ_BENCHMARK(ReferenceLoading) {
    const Reference reference(4 * kMegabyte);
    const Viewer viewer;
    const auto measureWords = [&] {
        qzClientDC dc(viewer.Get());
        dc.SetFont(qzFont(10, qzSWISS, qzNORMAL, qzNORMAL));
        SIZE extent;
        for (const std::string& word : reference.words)
            ::GetTextExtentPoint32A(dc.GetHDC(), word.data(), word.size(), &extent);
    };
    CompareTimed(
        "HTML: loading a 4 MB reference page against measuring its text", 2.5,
        [&] { return viewer.TimeLoading(reference.html); }, [&] { return Seconds(measureWords); });
}

QZ_BENCHMARK(Repainting) {
    const Prose small(40 * 1024), large(4 * kMegabyte);
    const Viewer viewer;
    // The large page is about 100 times as long, yet both show one window of text, so the time
    // must depend on what is visible and not on the length.
    CompareTimed(
        "HTML: repainting 4 MB against 40 KB", 2, [&] { return viewer.TimeRepainting(large.html); },
        [&] { return viewer.TimeRepainting(small.html); });
}

QZ_BENCHMARK(NestedTables) {
    const Viewer viewer;
    const auto layOut = [&](int depth) {
        qzString html;
        for (int copy = 0; copy < 100; ++copy)
            html += NestedTables(depth);
        return viewer.TimeLoading(html);
    };
    // Twice the depth is about twice the source. A layout that handled each inner table twice per
    // level would need 2^12, or 4096, times as long for the 12 extra levels.
    CompareTimed(
        "HTML: tables nested 24 deep against 12", 8, [&] { return layOut(24); },
        [&] { return layOut(12); });
}

// Items with no list around them and no text, each a label beside an empty wrapper, under the
// points that a mouse asks about: a point that no item covers is not found by trying each one.
QZ_BENCHMARK(ItemsOutsideAList) {
    const Viewer viewer;
    const auto hitTest = [&](const char* tag) {
        qzString html;
        for (int copy = 0; copy < 60000; ++copy)
            html += tag;
        viewer->SetPage(html);
        const qzHtmlContainerCell* root = viewer->GetRootCell();
        // Asks for 23 by 23 points, 529 in all, near the top left corner. Building the page is
        // left out of the time.
        return Seconds([&] {
            for (int y = 0; y < 200; y += 9)
                for (int x = 0; x < 200; x += 9)
                    root->FindCellByPos(x, y);
        });
    };
    CompareTimed(
        "HTML: finding points among 60,000 items outside a list against as many paragraphs", 4,
        [&] { return hitTest("<li>"); }, [&] { return hitTest("<p>x"); });
}

// An index of thumbnails that are all one picture: it is read once, not once for each copy.
QZ_BENCHMARK(RepeatedPicture) {
    qzInitAllImageHandlers();
    const qz::test::TempFolder folder;
    qzImage picture(120, 90);
    for (int y = 0; y < picture.GetHeight(); ++y)
        for (int x = 0; x < picture.GetWidth(); ++x)
            picture.SetRGB(x, y, x * 2, y * 2, (x ^ y) & 0xFF);
    picture.SaveFile(folder.Path("picture.png").c_str(), qzBITMAP_TYPE_PNG);
    const auto page = [](const std::string& thumbnail) {
        std::string html = "<html><body><h1>Demos</h1>\n";
        for (int copy = 0; copy < 874; ++copy)
            html += "<a href=\"demo" + std::to_string(copy) + ".html\">" + thumbnail +
                    "</a> demo " + std::to_string(copy) + "\n";
        return html;
    };
    // Both pages lie in the picture's folder, so the relative src resolves, and both reserve 120
    // by 90 for each entry, so the layouts are alike and the difference is the cost of the
    // pictures.
    const std::string pictures = folder.Write(
        "pictures.htm", page("<img src=\"picture.png\" width=120 height=90 alt=\"demo\">"));
    const std::string boxes =
        folder.Write("boxes.htm", page("<table width=120 height=90 border=1><tr><td>demo</table>"));
    const Viewer viewer;
    const auto load = [&](const std::string& location) {
        viewer->SetPage("");
        // Update is inside the timing, so that painting the pictures counts as well as loading the
        // page.
        return Seconds([&] {
            viewer->LoadPage(location.c_str());
            viewer->Update();
        });
    };
    CompareTimed(
        "HTML: 874 copies of one picture against as many boxes", 1.25,
        [&] { return load(pictures); }, [&] { return load(boxes); });
}
