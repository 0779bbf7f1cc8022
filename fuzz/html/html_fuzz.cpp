#include <qz/graphics/memory_dc.h>
#include <qz/html/dc_renderer.h>
#include <qz/streams/file_system.h>
#include <qz/streams/memory_fs.h>

#include "support/fuzz.h"
#include "support/pictures.h"
#include "support/silent_font_mapper.h"

#include <cstdlib>

namespace {

using qz::fuzz::Seeds;

constexpr int kSide = 200;

Seeds PageSeeds() {
    return {
        "<html><head><meta http-equiv=content-type content='text/html; charset=iso-8859-2'>"
        "<title>T</title><style>p{}</style><script>a<b</script></head>"
        "<body text=red bgcolor=#102030>"
        "<h1 align=center>A &amp; &#66;&nbsp;&copy</h1><!-- <b> --><p align=justify>one <b>two "
        "<i>three</i></b> <font size=+2 face=Tahoma color=navy>four</font><br><big>five</big>"
        "<a name=n href='x#y' target=t>six</a></body></html>",
        "<table border width=90% cellspacing=4 cellpadding=2><tr valign=top align=right>"
        "<th colspan=2 width=30>a<td rowspan=3 width=20% bgcolor=teal>b c d<tr><td><table><td>e"
        "<div style=page-break-before:always></div>f</table>"
        "<td><ul><li>g<ol><li>h</ol></ul></table>",
        "<center><hr size=4 width=50% noshade></center><blockquote><dl><dt>a<dd>b</dl></blockquote>"
        "<div align=right><pre>a\tb &lt;\n<u> c</u></pre></div><li>d",
        "<img src=memory:p.bmp width=90 height=70 align=texttop usemap=#m><img src=gone width=9>"
        "<map name=m><area shape=rect coords=1,2,30,40 href=r><area shape=circle coords=50,50,9>"
        "<area shape=poly coords=0,0,80,10,20,60 href=p></map>",
        "\xEF\xBB\xBF<meta charset=utf-8><p title='\xD0\x96'>Cr\xC3\xA8me \xE2\x82\xAC "
        "\xF0\x9F\x98\x80 \xC3 <a href='\xC3\xA9.htm'>\xE2\x88\x9E</a>&#x20AC;",
    };
}

/// Keeps the pages away from the machine's files.
void OfferOnlyOnePicture() {
    qzFileSystem::CleanUpHandlers();
    qzFileSystem::AddHandler(new qzMemoryFSHandler);
    const std::string picture =
        qz::test::SaveToBytes(qz::test::Photograph(8, 8), qzBITMAP_TYPE_BMP);
    qzMemoryFSHandler::AddFile("p.bmp", picture.data(), picture.size());
}

void LayOutDrawAndHit(const qzString& html, qzDC& dc) {
    qzFileSystem fileSystem;
    qzHtmlWinParser parser;
    parser.SetFS(&fileSystem);
    parser.SetDC(&dc);
    const std::unique_ptr<qzHtmlCell> root(static_cast<qzHtmlCell*>(parser.Parse(html)));
    for (const int width : {1, 0, 37, kSide}) {
        root->Layout(width);
        root->Draw(dc, 0, 0, width, width + kSide);
    }
    for (int y = 0; y < kSide; y += 9) {
        for (int x = 0; x < kSide; x += 9)
            root->GetLink(x, y);
    }
}

void Paginate(const qzString& html, qzDC& dc) {
    qzHtmlDCRenderer renderer;
    renderer.SetDC(&dc, 1.5);
    renderer.SetSize(kSide, kSide / 2);
    renderer.SetHtmlText(html);
    std::vector<int> breaks = {0};
    for (int page = 0; page < 20 && breaks.back() < renderer.GetTotalHeight(); ++page) {
        const int end = renderer.Render(0, 0, breaks.back(), false, INT_MAX, breaks.data(), page);
        if (end > breaks.back() + kSide / 2)
            std::abort();
        if (end <= breaks.back())
            return;
        breaks.push_back(end);
    }
}

} // namespace

QZ_FUZZ_TARGET(HtmlPage, PageSeeds) {
    const qz::test::SilentFontMapper mapper;
    OfferOnlyOnePicture();
    qzMemoryDC dc;
    dc.SelectObject(qzBitmap(kSide, kSide));

    const qzString html{std::string_view(input)};
    LayOutDrawAndHit(html, dc);
    Paginate(html, dc);
}
