#pragma once

#include <qz/help/help_controller.h>

#include <memory>

/// Uses the HTML Help viewer if there is one and a ".chm" file for it, and otherwise the library's
/// own viewer with a ".htb", ".zip" or ".hhp" file. Archives need a registered qzZipFSHandler.
class QZ_API qzBestHelpController : public qzHelpControllerBase {
    QZ_CLASS(qzBestHelpController)

public:
    using qzHelpControllerBase::Initialize;

    /// Logs nothing. On failure an earlier choice stays in force.
    bool Initialize(const qzString& file) override;
    bool LoadFile(const qzString& file = qzString()) override;
    bool DisplayContents() override;
    bool DisplaySection(int section) override;
    bool DisplayContextPopup(int contextId) override;
    bool DisplayTextPopup(const qzString& text, const qzPoint& pos) override;
    bool DisplaySection(const qzString& section) override;
    bool DisplayBlock(long block) override;
    bool KeywordSearch(const qzString& keyword) override;
    void SetFrameParameters(const qzString& title, const qzSize& size,
                            const qzPoint& pos = qzDefaultPosition,
                            bool newFrameEachTime = false) override;
    qzFrame* GetFrameParameters(qzSize* size = nullptr, qzPoint* pos = nullptr,
                                bool* newFrameEachTime = nullptr) override;
    bool Quit() override;

    /// The existing file of that name for the chosen viewer, or else `file` itself. Empty while no
    /// viewer is chosen.
    qzString GetValidFilename(const qzString& file) const;

private:
    enum class Kind { None, Html, Chm };

    static qzString FindHelpFile(Kind kind, const qzString& file);
    bool ChooseChm(const qzString& file);
    bool ChooseHtml(const qzString& file);

    Kind m_kind = Kind::None;
    std::unique_ptr<qzHelpControllerBase> m_controller;
};
