#include <qz/graphics/window_dc.h>
#include <qz/html/html_window.h>
#include <qz/win32.h>
#include <qz/windowing/frame.h>

#include "support/bench.h"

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
            for (int length = 2 + std::log(rank + 1) / 2 + random() % 3; length > 0; --length)
                vocabulary[rank] += static_cast<char>('a' + random() % 26);
        }

        std::uniform_real_distribution<double> exponent(0, 1);
        while (html.Length() < size) {
            words.push_back(vocabulary[std::pow(vocabulary.size(), exponent(random)) - 1] + ' ');
            const char* const word = words.back().c_str();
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

class Viewer {
public:
    Viewer() {
        m_frame.Show();
        m_frame.SendSizeEvent();
    }

    qzHtmlWindow* operator->() const { return m_window; }
    qzHtmlWindow* Get() const { return m_window; }

    double TimeLoading(const qzString& html) const {
        m_window->SetPage("");
        return Seconds([&] { m_window->SetPage(html); });
    }

    double TimeRepainting(const qzString& html) const {
        m_window->SetPage(html);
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
    qzFrame m_frame{nullptr, qzID_ANY, "HTML", qzPoint(0, 0), qzSize(700, 500)};
    qzHtmlWindow* m_window = new qzHtmlWindow(&m_frame);
};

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
    const double before = GetMemoryUse().current;
    viewer->SetPage(prose.html);
    viewer->Update();
    Report("HTML: memory against 4 MB of source", 60, (GetMemoryUse().peak - before) / kMegabyte,
           static_cast<double>(prose.html.Length()) / kMegabyte, "MB");
}

QZ_BENCHMARK(Loading) {
    const Prose small(kMegabyte), large(4 * kMegabyte);
    const Viewer viewer;
    const auto loadLarge = [&] { return viewer.TimeLoading(large.html); };
    CompareTimed("HTML: loading 4 MB against 1 MB", 4.5, loadLarge,
                 [&] { return viewer.TimeLoading(small.html); });

    const auto measureWords = [&] {
        qzClientDC dc(viewer.Get());
        dc.SetFont(qzFont(10, qzSWISS, qzNORMAL, qzNORMAL));
        SIZE extent;
        for (const std::string& word : large.words)
            ::GetTextExtentPoint32A(dc.GetHDC(), word.data(), word.size(), &extent);
    };
    CompareTimed("HTML: loading 4 MB against measuring its words", 1.5, loadLarge,
                 [&] { return Seconds(measureWords); });
}

QZ_BENCHMARK(Repainting) {
    const Prose small(40 * 1024), large(4 * kMegabyte);
    const Viewer viewer;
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
    CompareTimed(
        "HTML: tables nested 24 deep against 12", 8, [&] { return layOut(24); },
        [&] { return layOut(12); });
}
