#pragma once

#include <qz/help/help_controller.h>

/// Shows ".hlp" files in the WinHelp viewer.
class QZ_API qzWinHelpController : public qzHelpControllerBase {
    QZ_CLASS(qzWinHelpController)

public:
    using qzHelpControllerBase::DisplaySection;
    using qzHelpControllerBase::Initialize;

    bool Initialize(const qzString& file) override;
    bool LoadFile(const qzString& file = qzString()) override;
    bool DisplayContents() override;
    bool DisplaySection(int section) override;
    bool DisplayContextPopup(int contextId) override;
    bool DisplayBlock(long block) override;
    bool KeywordSearch(const qzString& keyword) override;
    bool Quit() override;

    const qzString& GetHelpFile() const { return m_helpFile; }
    /// The file with the extension ".hlp" in place of its own.
    qzString GetValidFilename(const qzString& file) const;

private:
    bool CallViewer(unsigned command, qzUIntPtr data) const;

    qzString m_helpFile;
};
