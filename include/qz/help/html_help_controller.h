#pragma once

#include <qz/help/help_controller.h>
#include <qz/help/help_frame.h>

class qzFileName;

/// Shows help books in the library's own viewer, whose frame it makes when one is needed. Archives
/// need a registered qzZipFSHandler, and pictures their image handlers.
class QZ_API qzHtmlHelpController : public qzHelpControllerBase {
    QZ_CLASS(qzHtmlHelpController)

public:
    explicit qzHtmlHelpController(int style = qzHELP_FRAME_STANDARD);
    /// Saves the settings of an open frame and destroys it.
    ~qzHtmlHelpController() override;

    bool Initialize(const qzString& file, int server) override;
    /// Adds the ".zip", ".htb" or ".hhp" file of that name, whichever is found first.
    bool Initialize(const qzString& file) override;
    /// Adds the book, as Initialize() does; false, logged, when there is none by that name. An
    /// empty name keeps the books there are.
    bool LoadFile(const qzString& file = qzString()) override;
    bool DisplayContents() override;
    bool DisplaySection(int section) override;
    /// The text appears in a tip window at the mouse pointer; an empty one only closes the last.
    bool DisplayTextPopup(const qzString& text, const qzPoint& pos) override;
    bool DisplaySection(const qzString& section) override;
    bool DisplayBlock(long block) override;
    bool KeywordSearch(const qzString& keyword) override;
    /// Size and position apply only to a frame that is open.
    void SetFrameParameters(const qzString& titleFormat, const qzSize& size,
                            const qzPoint& pos = qzDefaultPosition,
                            bool newFrameEachTime = false) override;
    qzFrame* GetFrameParameters(qzSize* size = nullptr, qzPoint* pos = nullptr,
                                bool* newFrameEachTime = nullptr) override;
    bool Quit() override;

    /// The first takes a location of the virtual file system, the second a file's name. A book that
    /// cannot be opened logs "Cannot open HTML help book: " and its name as it was given.
    bool AddBook(const qzString& book, bool showWaitMessage = false);
    bool AddBook(const qzFileName& book, bool showWaitMessage = false);
    /// See qzHtmlHelpData::SetTempDir().
    void SetTempDir(const qzString& path) { m_data.SetTempDir(path); }
    const qzHtmlHelpData& GetHelpData() const { return m_data; }

    /// See qzHtmlHelpData::FindPageByName() and FindPageById(). While no book is added, these and
    /// DisplayContents(), DisplayIndex() and KeywordSearch() open no frame and return false, unless
    /// the frame has qzHELP_FRAME_WITH_OPEN_BUTTON, with which the user can open a book.
    bool Display(const qzString& name);
    bool Display(int id);
    bool DisplayIndex();

    /// Null while the viewer is closed.
    qzHtmlHelpFrame* GetFrame() const { return m_frame; }
    /// Its one "%s" stands for the title of the page.
    void SetTitleFormat(const qzString& format);

    /// Where the frame keeps its settings; the store is borrowed. Without this call it is the
    /// global store, if there is one.
    void UseConfig(qzConfigBase* config, const qzString& rootPath = qzString());
    /// These two do nothing while the viewer is closed.
    virtual void ReadCustomization(qzConfigBase* config, const qzString& path = qzString());
    virtual void WriteCustomization(qzConfigBase* config, const qzString& path = qzString());

    /// Called by the frame.
    void OnCloseFrame(qzCloseEvent& event);

protected:
    /// A new frame that has no window yet.
    virtual qzHtmlHelpFrame* CreateHelpFrame(qzHtmlHelpData* data);
    /// Opens the frame, or raises it.
    virtual void CreateHelpWindow();
    virtual void DestroyHelpWindow();

private:
    friend class qzHtmlHelpFrame;

    bool OpenFrame();
    void ReleaseFrame();
    void ForgetReplacedGlobalConfig();

    qzHtmlHelpData m_data;
    qzHtmlHelpFrame* m_frame = nullptr;
    qzConfigBase* m_config = nullptr;
    qzString m_configRoot;
    bool m_configIsGlobal = false;
    qzString m_titleFormat;
    int m_frameStyle;
};
