/// \file
/// Filters turn an opened file into HTML text.
#pragma once

#include <qz/core/object.h>
#include <qz/core/string.h>

class qzFSFile;

/// Register one with qzHtmlWindow::AddFilter() to show further kinds of file.
class QZ_API qzHtmlFilter : public qzObject {
    QZ_CLASS(qzHtmlFilter)

public:
    virtual bool CanRead(const qzFSFile& file) const = 0;
    virtual qzString ReadFile(const qzFSFile& file) const = 0;
};

/// Shows any file as preformatted text.
class QZ_API qzHtmlFilterPlainText : public qzHtmlFilter {
    QZ_CLASS(qzHtmlFilterPlainText)

public:
    bool CanRead(const qzFSFile& file) const override;
    qzString ReadFile(const qzFSFile& file) const override;
};

/// Makes a page that holds the picture.
class QZ_API qzHtmlFilterImage : public qzHtmlFilter {
    QZ_CLASS(qzHtmlFilterImage)

public:
    bool CanRead(const qzFSFile& file) const override;
    qzString ReadFile(const qzFSFile& file) const override;
};

/// Reads HTML. The file's MIME type, which may name a charset, goes in front as a META tag.
class QZ_API qzHtmlFilterHTML : public qzHtmlFilter {
    QZ_CLASS(qzHtmlFilterHTML)

public:
    bool CanRead(const qzFSFile& file) const override;
    qzString ReadFile(const qzFSFile& file) const override;
};
