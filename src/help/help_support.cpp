/*
 * Helpers for the help code that work on file names, streams, tip windows, books and character
 * sets. They keep no state of their own; ReplaceTip changes a pointer that belongs to its caller.
 * InSystemCodePage and DeclaringCharset both prefer the charset that a page declares to the one
 * they are given.
 */
#include "help/help_support.h"

#include <qz/core/conversion.h>
#include <qz/dialogs/tip_window.h>
#include <qz/help/help_data.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/stream.h>
#include <qz/win32.h>
#include <qz/windowing/app.h>

#include "core/recoding.h"
#include "html/markup.h"

#include <utility>

namespace {

constexpr qzCoord kTipWidth = 100;
constexpr unsigned kBlockSize = 16384;

} // namespace

namespace qz {

QZHWND GetViewerOwner() {
    const qzWindow* const top = qzTheApp ? qzTheApp->GetTopWindow() : nullptr;
    return top ? top->GetHWND() : ::GetDesktopWindow();
}

// The extension brings its own dot: "a.hhp" with ".hhc" gives "a.hhc".
qzString WithExtension(const qzString& file, const char* extension) {
    qzString directory;
    qzString name;
    qzSplitPath(file, &directory, &name, nullptr);
    // "c:" alone names the current folder of drive C; "c:\" names its root.
    if (!directory.IsEmpty() && directory.Last() != '\\' && directory.Last() != ':')
        directory += '\\';
    return directory + name + extension;
}

bool IsHelpArchive(const qzString& file) {
    const qzString lower = file.Lower();
    return lower.EndsWith(".zip") || lower.EndsWith(".htb");
}

std::string ReadToEnd(qzInputStream& stream) {
    std::string bytes;
    char block[kBlockSize];
    // A read that yields no bytes ends the loop; the count is passed on, so zero bytes in the data
    // are kept.
    while (const unsigned count = stream.Read(block, kBlockSize).LastRead())
        bytes.append(block, count);
    return bytes;
}

bool ReplaceTip(qzTipWindow*& tip, qzWindow* parent, const qzString& text) {
    // The old tip is cut off from the pointer before it closes; otherwise it could clear the
    // pointer after the new tip is stored there.
    if (qzTipWindow* const old = std::exchange(tip, nullptr)) {
        old->SetOwnerPointer(nullptr);
        old->Close();
    }
    if (text.IsEmpty())
        return false;
    tip = new qzTipWindow(parent, text, kTipWidth, &tip);
    return true;
}

qzString InSystemCodePage(qzString html, const qzString& undeclared) {
    qzString charset = TakeDeclaredCharset(&html);
    if (charset.IsEmpty())
        charset = undeclared.Lower();
    // A page that claims UTF-8 but does not convert as such is left in the bytes it has.
    const bool fits = charset != "utf-8" || qzConvUTF8.MB2WC(nullptr, html, 0) != qzCONV_FAILED;
    if (!charset.IsEmpty() && fits)
        RecodeToSystemCodePage(html, charset, &html);
    return html;
}

const qzHtmlBookRecord* BookAt(const qzHtmlHelpData* data, const qzString& folder) {
    const qzHtmlBookRecord* book = nullptr;
    if (!data)
        return book;
    for (const qzHtmlBookRecord& each : data->GetBookRecArray()) {
        const qzString& base = each.GetBasePath();
        // The longest base wins: a page in "/help/api/" belongs to the book there and not to the
        // one in "/help/".
        if (!base.IsEmpty() && folder.StartsWith(base) &&
            (!book || base.Length() > book->GetBasePath().Length()))
            book = &each;
    }
    return book;
}

qzString DeclaringCharset(const qzString& html, const qzString& charset) {
    // The declaration is looked for in a copy, so a page that has one comes back unaltered.
    qzString page = html;
    if (charset.IsEmpty() || !TakeDeclaredCharset(&page).IsEmpty())
        return html;
    return "<meta charset=\"" + charset + "\">" + html;
}

} // namespace qz
