/*
 * Shows two constant HTML pages side by side, each in its own scrolling window. The first
 * exercises text, lists and entities, the second tables, pictures and an image map. Both leave out
 * many closing tags, such as those of list items and table cells, and so rely on the parser to end
 * these elements.
 */
#include "page.h"

#include <qz/html/html_window.h>

namespace {

using namespace showcase;

// The UTF-8 bytes are written as hex escapes outside the raw strings, where escapes have no
// effect. The literal breaks off after \xA9 because the next letter, e, is a hex digit and would
// be read as part of the escape.
constexpr char kTextPage[] =
    R"(
<html><head><meta charset="utf-8"><title>Text</title><style>p { color: red }</style></head>
<body>
<h2>Text &amp; lists</h2>
<p>The page is in UTF-8, and shows in the system's code page: )"
    // Accented letters, the OE ligature, curly quotes and the euro sign, all in code page 1252.
    "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
    "e, \xC5\x92uvre, \xE2\x80\x9Cquotes\xE2\x80\x9D and 5 \xE2\x82\xAC."
    R"(
<p align=justify>A paragraph may be <b>bold</b>, <i>italic</i>, <u>underlined</u>, <tt>fixed</tt>,
<big>big</big>, <small>small</small> or <font color=maroon face="Times New Roman" size=+1>in another
font</font>. This one is justified, and has a <a href="#end">link to the end</a> and some entities:
&copy; &eacute; &frac12;.
<ol><li>Numbered items <li>hold other lists:<ul><li>with bullets<li>and so on</ul></ol>
<dl><dt><b>A term</b><dd>and its definition.</dl>
<blockquote>A quotation stands apart.</blockquote>
<pre>int main() {
	return 0;	// columns
}</pre>
<hr>
<h4>A minor heading</h4>
<a name=end></a>The end.
</body></html>)";

// The picture file is meant to be absent, to show what stands in for it. The map's area, 0 to 44
// across, is the left half of the 90 pixel width.
constexpr char kTablePage[] = R"(
<body bgcolor="#FFFCF0">
<center><h3>Tables and pictures</h3></center>
<table border width="100%" cellpadding=4>
<tr bgcolor="#DCE6F5"><th colspan=2>Spanning two columns<th width=70>70 pixels
<tr><td rowspan=2 valign=top>Spanning two rows<td align=center>centre<td align=right>right
<tr><td><table border bgcolor=white><tr><td>a table<td>in a table</table><td bgcolor=yellow>colour
</table>
<hr size=4 noshade>
<p><img src="missing.png" align=center> A picture that cannot be opened,<br>
<img src="missing.png" width=90 height=40 usemap="#halves"> and one with a size and a map.
<map name=halves><area shape=rect coords="0,0,44,39" href="#top"></map>
<hr size=4>
<div align=right><a name=top></a><address>Set to the right</address></div>
</body>)";

qzWindow* Build(qzWindow* parent) {
    auto* page = new qzPanel(parent);
    auto* row = new qzBoxSizer(qzHORIZONTAL);
    for (const char* source : {kTextPage, kTablePage}) {
        auto* window = new qzHtmlWindow(page, qzID_ANY, qzDefaultPosition, qzDefaultSize,
                                        qzHTML_AUTO_SCROLLBARS | qzSUNKEN_BORDER);
        window->SetPage(source);
        // Equal proportions give both windows the same width, and the two half gaps between them
        // add up to a whole one.
        row->Add(window, 1, qzSF_EXPAND | qzSF_ALL_BORDERS, kGap / 2);
    }
    SetContents(page, row);
    return page;
}

const Page kPage("HTML", "Pages of text, lists, tables and pictures in HTML windows.", Build);

} // namespace
