#include <qz/help/html_help_controller.h>

#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/dialogs/busy_info.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_system.h>
#include <qz/system/config.h>
#include <qz/windowing/app.h>
#include <qz/windowing/window_utils.h>

#include "help/help_support.h"

#include <utility>

QZ_DYNAMIC_CLASS(qzHtmlHelpController, qzHelpControllerBase)

namespace {

constexpr char kGlobalConfigRoot[] = "Quazelkit/qzHtmlHelpController";

qzTipWindow* popupTip = nullptr;

/// The book that a name means: itself or the name with the extension of a book; empty for none.
qzString FindBookFile(const qzString& file) {
    for (const char* extension : {".zip", ".htb", ".hhp"}) {
        const qzString book = qz::WithExtension(file, extension);
        if (qzFileExists(book))
            return book;
    }
    return qzString();
}

} // namespace

qzHtmlHelpController::qzHtmlHelpController(int style)
    : m_titleFormat(qzTranslate("Help: %s")), m_frameStyle(style) {}

qzHtmlHelpController::~qzHtmlHelpController() {
    qzHtmlHelpController::DestroyHelpWindow();
}

// Books

bool qzHtmlHelpController::Initialize(const qzString& file, int) {
    return Initialize(file);
}

bool qzHtmlHelpController::Initialize(const qzString& file) {
    const qzString book = FindBookFile(file);
    return !book.IsEmpty() && AddBook(qzFileName(book));
}

// Programs load another book through the interface of every controller; an empty name keeps the
// books there are, as the other controllers keep their file.
bool qzHtmlHelpController::LoadFile(const qzString& file) {
    if (file.IsEmpty())
        return true;
    if (FindBookFile(file).IsEmpty()) {
        qzLogError(qzTranslate("Cannot open HTML help book: %s"), file.c_str());
        return false;
    }
    return Initialize(file);
}

// The message names a missing book as the program spelt it, not as the location it stands for.
bool qzHtmlHelpController::AddBook(const qzFileName& book, bool showWaitMessage) {
    if (!book.FileExists()) {
        qzLogError(qzTranslate("Cannot open HTML help book: %s"), book.GetFullPath().c_str());
        return false;
    }
    return AddBook(qzFileSystem::FileNameToURL(book), showWaitMessage);
}

bool qzHtmlHelpController::AddBook(const qzString& book, bool showWaitMessage) {
    const qzBusyCursor busy;
    // The message yields as it goes, so it must stay until the lists point at the moved entries.
    std::optional<qzBusyInfo> message;
    if (showWaitMessage)
        message.emplace(qzString::Format(qzTranslate("Adding book %s"), book.c_str()));

    const bool added = m_data.AddBook(book);
    if (m_frame)
        m_frame->RefreshLists();
    return added;
}

// Showing help

bool qzHtmlHelpController::Display(const qzString& name) {
    return OpenFrame() && m_frame->Display(name);
}

bool qzHtmlHelpController::Display(int id) {
    return OpenFrame() && m_frame->Display(id);
}

bool qzHtmlHelpController::DisplayContents() {
    return OpenFrame() && m_frame->DisplayContents();
}

bool qzHtmlHelpController::DisplayIndex() {
    return OpenFrame() && m_frame->DisplayIndex();
}

bool qzHtmlHelpController::KeywordSearch(const qzString& keyword) {
    return OpenFrame() && m_frame->KeywordSearch(keyword);
}

bool qzHtmlHelpController::DisplaySection(int section) {
    return Display(section);
}

bool qzHtmlHelpController::DisplaySection(const qzString& section) {
    return Display(section);
}

bool qzHtmlHelpController::DisplayBlock(long block) {
    return DisplaySection(static_cast<int>(block));
}

bool qzHtmlHelpController::DisplayTextPopup(const qzString& text, const qzPoint&) {
    return qz::ReplaceTip(popupTip, qzTheApp->GetTopWindow(), text);
}

// The frame

// A frame without a book would show nothing, unless the user can open one from it.
bool qzHtmlHelpController::OpenFrame() {
    if (!m_frame && m_data.GetBookRecArray().GetCount() == 0 &&
        !(m_frameStyle & qzHELP_FRAME_WITH_OPEN_BUTTON))
        return false;
    CreateHelpWindow();
    return m_frame != nullptr;
}

qzHtmlHelpFrame* qzHtmlHelpController::CreateHelpFrame(qzHtmlHelpData* data) {
    return new qzHtmlHelpFrame(data);
}

void qzHtmlHelpController::CreateHelpWindow() {
    // Asked for help again, the user has to see it, even where they minimised or a program hid it.
    if (m_frame) {
        if (m_frame->IsIconized())
            m_frame->Iconize(false);
        m_frame->Show();
        m_frame->Raise();
        return;
    }

    ForgetReplacedGlobalConfig();
    if (!m_config && qzConfigBase::Get(false)) {
        UseConfig(qzConfigBase::Get(false), kGlobalConfigRoot);
        m_configIsGlobal = true;
    }

    m_frame = CreateHelpFrame(&m_data);
    m_frame->SetController(this);
    if (m_config)
        m_frame->UseConfig(m_config, m_configRoot);
    m_frame->Create(nullptr, qzID_HELPVIEW_FRAME, qzString(), m_frameStyle);
    m_frame->SetTitleFormat(m_titleFormat);
    m_frame->Show();
}

void qzHtmlHelpController::DestroyHelpWindow() {
    if (!m_frame)
        return;
    ForgetReplacedGlobalConfig();
    m_frame->SaveSettings();
    m_frame->Destroy();
    ReleaseFrame();
}

bool qzHtmlHelpController::Quit() {
    DestroyHelpWindow();
    return true;
}

void qzHtmlHelpController::OnCloseFrame(qzCloseEvent& event) {
    event.Skip();
    OnQuit();
    ReleaseFrame();
}

void qzHtmlHelpController::ReleaseFrame() {
    if (qzHtmlHelpFrame* const frame = std::exchange(m_frame, nullptr))
        frame->LeaveController();
}

void qzHtmlHelpController::SetTitleFormat(const qzString& format) {
    m_titleFormat = format;
    if (m_frame)
        m_frame->SetTitleFormat(format);
}

void qzHtmlHelpController::SetFrameParameters(const qzString& titleFormat, const qzSize& size,
                                              const qzPoint& pos, bool) {
    SetTitleFormat(titleFormat);
    if (m_frame)
        m_frame->SetSize(pos.x, pos.y, size.width, size.height);
}

qzFrame* qzHtmlHelpController::GetFrameParameters(qzSize* size, qzPoint* pos,
                                                  bool* newFrameEachTime) {
    if (newFrameEachTime)
        *newFrameEachTime = false;
    if (size && m_frame)
        *size = m_frame->GetSize();
    if (pos && m_frame)
        *pos = m_frame->GetPosition();
    return m_frame;
}

// Settings

void qzHtmlHelpController::UseConfig(qzConfigBase* config, const qzString& rootPath) {
    m_config = config;
    m_configRoot = rootPath;
    m_configIsGlobal = false;
    if (m_frame)
        m_frame->UseConfig(config, rootPath);
}

// The library deletes the global store before the application object and its members.
void qzHtmlHelpController::ForgetReplacedGlobalConfig() {
    if (m_configIsGlobal && m_config != qzConfigBase::Get(false))
        UseConfig(nullptr);
}

void qzHtmlHelpController::ReadCustomization(qzConfigBase* config, const qzString& path) {
    if (m_frame && config)
        m_frame->ReadCustomization(config, path);
}

void qzHtmlHelpController::WriteCustomization(qzConfigBase* config, const qzString& path) {
    if (m_frame && config)
        m_frame->WriteCustomization(config, path);
}
