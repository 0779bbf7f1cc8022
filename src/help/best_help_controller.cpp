#include <qz/help/best_help_controller.h>

#include <qz/core/log.h>
#include <qz/help/chm_help_controller.h>
#include <qz/help/html_help_controller.h>
#include <qz/streams/file_functions.h>
#include <qz/streams/file_name.h>

QZ_DYNAMIC_CLASS(qzBestHelpController, qzHelpControllerBase)

namespace {

qzString FindWithExtension(qzString file, std::initializer_list<const char*> extensions) {
    qzStripExtension(file);
    for (const char* extension : extensions) {
        if (qzFileExists(file + extension))
            return file + extension;
    }
    return qzString();
}

} // namespace

bool qzBestHelpController::Initialize(const qzString& file) {
    const qzLogNull silence;
    return ChooseChm(FindHelpFile(Kind::Chm, file)) || ChooseHtml(FindHelpFile(Kind::Html, file));
}

bool qzBestHelpController::ChooseChm(const qzString& file) {
    auto controller = std::make_unique<qzCHMHelpController>();
    if (file.IsEmpty() || !controller->Initialize(file))
        return false;
    m_controller = std::move(controller);
    m_kind = Kind::Chm;
    return true;
}

// Initialize() would look for the book again, and in another order.
bool qzBestHelpController::ChooseHtml(const qzString& file) {
    auto controller = std::make_unique<qzHtmlHelpController>(qzHELP_FRAME_STANDARD);
    if (file.IsEmpty() || !controller->AddBook(qzFileName(file)))
        return false;
    m_controller = std::move(controller);
    m_kind = Kind::Html;
    return true;
}

qzString qzBestHelpController::FindHelpFile(Kind kind, const qzString& file) {
    return kind == Kind::Chm ? FindWithExtension(file, {".chm"})
                             : FindWithExtension(file, {".htb", ".zip", ".hhp"});
}

qzString qzBestHelpController::GetValidFilename(const qzString& file) const {
    if (m_kind == Kind::None)
        return qzString();
    const qzString found = FindHelpFile(m_kind, file);
    return found.IsEmpty() ? file : found;
}

bool qzBestHelpController::LoadFile(const qzString& file) {
    return m_controller && m_controller->LoadFile(GetValidFilename(file));
}

bool qzBestHelpController::DisplayContents() {
    return m_controller && m_controller->DisplayContents();
}

bool qzBestHelpController::DisplaySection(int section) {
    return m_controller && m_controller->DisplaySection(section);
}

bool qzBestHelpController::DisplayContextPopup(int contextId) {
    return m_controller && m_controller->DisplayContextPopup(contextId);
}

bool qzBestHelpController::DisplayTextPopup(const qzString& text, const qzPoint& pos) {
    return m_controller && m_controller->DisplayTextPopup(text, pos);
}

bool qzBestHelpController::DisplaySection(const qzString& section) {
    return m_controller && m_controller->DisplaySection(section);
}

bool qzBestHelpController::DisplayBlock(long block) {
    return m_controller && m_controller->DisplayBlock(block);
}

bool qzBestHelpController::KeywordSearch(const qzString& keyword) {
    return m_controller && m_controller->KeywordSearch(keyword);
}

void qzBestHelpController::SetFrameParameters(const qzString& title, const qzSize& size,
                                              const qzPoint& pos, bool newFrameEachTime) {
    if (m_controller)
        m_controller->SetFrameParameters(title, size, pos, newFrameEachTime);
}

qzFrame* qzBestHelpController::GetFrameParameters(qzSize* size, qzPoint* pos,
                                                  bool* newFrameEachTime) {
    return m_controller ? m_controller->GetFrameParameters(size, pos, newFrameEachTime) : nullptr;
}

bool qzBestHelpController::Quit() {
    return m_controller && m_controller->Quit();
}
