#pragma once

#include <qz/core/string.h>

#include <string>

class qzHtmlBookRecord;
class qzHtmlHelpData;
class qzInputStream;
class qzTipWindow;
class qzWindow;

namespace qz {

/// The owner of the system viewers' windows: the top window, or else the desktop.
QZHWND GetViewerOwner();

/// The file's directory and name with another extension, which includes its dot.
qzString WithExtension(const qzString& file, const char* extension);

bool IsHelpArchive(const qzString& file);

std::string ReadToEnd(qzInputStream& stream);

/// The character set that a book's project file names, or that its UTF-8 mark implies; empty when
/// it names none or cannot be read.
qzString ReadBookCharset(const qzString& projectFile);

/// HTML text in the system's code page, recoded from the character set that it declares, or else
/// from `undeclared`. Help compilers write sitemaps in the code page of the book's language
/// whatever their heads say, so a text said to be UTF-8 that is not UTF-8 throughout is taken as
/// it stands.
qzString InSystemCodePage(qzString html, const qzString& undeclared = qzString());

/// The book whose pages lie in `folder`, the innermost one where books nest; null if none.
const qzHtmlBookRecord* BookAt(const qzHtmlHelpData* data, const qzString& folder);

/// HTML text that says it is in `charset` unless it says what it is in already.
qzString DeclaringCharset(const qzString& html, const qzString& charset);

/// Closes `tip` and opens another in its place, unless the text is empty. The tip clears the
/// variable when it goes.
bool ReplaceTip(qzTipWindow*& tip, qzWindow* parent, const qzString& text);

} // namespace qz
