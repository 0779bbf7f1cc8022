#pragma once

#include <qz/help/help_controller.h>

/// Shows ".chm" files in the HTML Help viewer of Windows.
class QZ_API qzCHMHelpController : public qzHelpControllerBase {
    QZ_CLASS(qzCHMHelpController)

public:
    ~qzCHMHelpController() override;

    using qzHelpControllerBase::Initialize;

    /// Loads the viewer, and logs an error if the machine has none. The file is not examined.
    bool Initialize(const qzString& file) override;
    bool LoadFile(const qzString& file = qzString()) override;
    bool DisplayContents() override;
    bool DisplaySection(int section) override;
    bool DisplayContextPopup(int contextId) override;
    /// Needs no help file.
    bool DisplayTextPopup(const qzString& text, const qzPoint& pos) override;
    /// A text with ".htm" in it names a topic of the file; any other is a keyword.
    bool DisplaySection(const qzString& section) override;
    bool DisplayBlock(long block) override;
    bool KeywordSearch(const qzString& keyword) override;
    /// Closes all the viewer's windows in this process.
    bool Quit() override;

    const qzString& GetHelpFile() const { return m_helpFile; }
    /// The file with the extension ".chm" in place of its own.
    qzString GetValidFilename(const qzString& file) const;

private:
    bool CanShowFile() const;
    /// True if the viewer answers with a window.
    bool CallViewer(unsigned command, qzUIntPtr data) const;

    qzString m_helpFile;
    bool m_holdsViewer = false;
};
