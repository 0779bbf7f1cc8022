/*
 * Turns an opened file into HTML source for the parser. The filters are told apart by MIME type in
 * CanRead, and ReadFile builds the page: plain text is escaped and set in PRE, an image becomes a
 * page with one IMG tag, and HTML gets its type put in front as a meta tag. The module registers
 * the HTML and image filters with the window class at start; the plain text filter accepts any
 * file and is not registered here.
 */
#include <qz/html/filter.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/html/html_window.h>
#include <qz/streams/file_system.h>

#include "html/markup.h"

#include <algorithm>
#include <string>

QZ_ABSTRACT_CLASS(qzHtmlFilter, qzObject)
QZ_DYNAMIC_CLASS(qzHtmlFilterPlainText, qzHtmlFilter)
QZ_DYNAMIC_CLASS(qzHtmlFilterImage, qzHtmlFilter)
QZ_DYNAMIC_CLASS(qzHtmlFilterHTML, qzHtmlFilter)

namespace {

constexpr unsigned kBlockSize = 16384;

/// Text in UTF-16 comes in UTF-8, behind its mark; any other text ends at its first zero byte.
qzString ReadWholeText(qzInputStream& stream) {
    std::string text;
    char block[kBlockSize];
    bool wide = false;
    while (const unsigned count = stream.Read(block, kBlockSize).LastRead()) {
        // The first two bytes decide for the whole stream, since a UTF-16 mark takes two. The
        // answer is needed before the search for a zero byte, because UTF-16 text is full of them.
        if (text.empty())
            wide = qz::Utf16AsUtf8(std::string_view(block, std::min(count, 2u))).has_value();
        char* const end = wide ? block + count : std::find(block, block + count, '\0');
        text.append(block, end);
        if (end != block + count)
            break;
    }
    // The conversion waits for the whole text, as a character may be split between two blocks.
    if (wide)
        text = *qz::Utf16AsUtf8(text);
    return qzString(std::string_view(text));
}

qzString EscapeText(qzString text) {
    // The ampersand must go first. Replaced last, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    return text;
}

// Quotes are escaped as well, so that one inside the value cannot end the attribute: a"b becomes
// "a&quot;b", with the outer quotes included.
qzString QuoteValue(const qzString& value) {
    qzString escaped = EscapeText(value);
    escaped.Replace("\"", "&quot;");
    return '"' + escaped + '"';
}

/// A UTF-8 mark says what the text is in only at the very start, before what a filter adds.
qzString Surrounded(const qzString& before, const qzString& text, const char* after) {
    if (!qz::HasUtf8Mark(text.View()))
        return before + text + after;
    // The mark is moved rather than copied: Mid skips the one in the text.
    return qzString(qz::kUtf8Mark) + before + text.Mid(qz::kUtf8Mark.size()) + after;
}

class qzHtmlFilterModule : public qzModule {
    QZ_CLASS(qzHtmlFilterModule)

public:
    bool OnInit() override {
        qzHtmlWindow::AddFilter(new qzHtmlFilterHTML);
        qzHtmlWindow::AddFilter(new qzHtmlFilterImage);
        return true;
    }
    void OnExit() override {}
};

QZ_DYNAMIC_CLASS(qzHtmlFilterModule, qzModule)

} // namespace

bool qzHtmlFilterPlainText::CanRead(const qzFSFile&) const {
    return true;
}

qzString qzHtmlFilterPlainText::ReadFile(const qzFSFile& file) const {
    if (!file.GetStream())
        return qzString();
    return Surrounded("<HTML><BODY><PRE>\n", EscapeText(ReadWholeText(*file.GetStream())),
                      "\n</PRE></BODY></HTML>");
}

bool qzHtmlFilterImage::CanRead(const qzFSFile& file) const {
    return file.GetMimeType().StartsWith("image/");
}

qzString qzHtmlFilterImage::ReadFile(const qzFSFile& file) const {
    // The stream is not read. The page names the location, and the image is fetched from there
    // when the tag is handled.
    return "<HTML><BODY><IMG SRC=" + QuoteValue(file.GetLocation()) + "></BODY></HTML>";
}

bool qzHtmlFilterHTML::CanRead(const qzFSFile& file) const {
    return file.GetMimeType().StartsWith("text/html");
}

qzString qzHtmlFilterHTML::ReadFile(const qzFSFile& file) const {
    if (!file.GetStream()) {
        qzLogError(qzTranslate("Cannot open HTML document: %s"), file.GetLocation().c_str());
        return qzString();
    }
    const qzString text = ReadWholeText(*file.GetStream());
    // The printout calls this method without asking CanRead, so the type may be empty. There is
    // then nothing to declare, and the text goes out as it is.
    if (file.GetMimeType().IsEmpty())
        return text;
    return Surrounded(
        "<meta http-equiv=\"Content-Type\" content=" + QuoteValue(file.GetMimeType()) + ">", text,
        "");
}
