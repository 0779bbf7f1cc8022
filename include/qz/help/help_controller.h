#pragma once

#include <qz/core/geometry.h>
#include <qz/core/object.h>
#include <qz/core/string.h>

class qzFrame;

/// Shows an application's help, whichever viewer does the work. Name the help file with
/// Initialize() first. What a viewer cannot do returns false.
class QZ_API qzHelpControllerBase : public qzObject {
    QZ_CLASS(qzHelpControllerBase)

public:
    qzHelpControllerBase() = default;
    qzHelpControllerBase(const qzHelpControllerBase&) = delete;
    qzHelpControllerBase& operator=(const qzHelpControllerBase&) = delete;

    /// For viewers that are reached through a server number.
    virtual bool Initialize(const qzString& file, int server);
    /// The controller supplies the file's extension.
    virtual bool Initialize(const qzString& file);
    virtual void SetViewer(const qzString& viewer, long flags = 0);
    /// Turns to another help file; an empty name keeps the present one.
    virtual bool LoadFile(const qzString& file = qzString()) = 0;

    virtual bool DisplayContents() = 0;
    virtual bool DisplaySection(int section) = 0;
    virtual bool DisplayContextPopup(int contextId);
    /// `pos` is on the screen.
    virtual bool DisplayTextPopup(const qzString& text, const qzPoint& pos);
    /// The default searches for the text as a keyword.
    virtual bool DisplaySection(const qzString& section);
    virtual bool DisplayBlock(long block) = 0;
    virtual bool KeywordSearch(const qzString& keyword) = 0;

    /// These two concern viewers whose frame belongs to the application.
    virtual void SetFrameParameters(const qzString& title, const qzSize& size,
                                    const qzPoint& pos = qzDefaultPosition,
                                    bool newFrameEachTime = false);
    virtual qzFrame* GetFrameParameters(qzSize* size = nullptr, qzPoint* pos = nullptr,
                                        bool* newFrameEachTime = nullptr);

    /// Closes the viewer.
    virtual bool Quit() = 0;
    /// Called when the user closes a viewer that can tell.
    virtual void OnQuit();
};
