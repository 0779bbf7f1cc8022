#include <qz/help/help_controller.h>

QZ_ABSTRACT_CLASS(qzHelpControllerBase, qzObject)

bool qzHelpControllerBase::Initialize(const qzString&, int) {
    return false;
}

bool qzHelpControllerBase::Initialize(const qzString&) {
    return false;
}

void qzHelpControllerBase::SetViewer(const qzString&, long) {}

bool qzHelpControllerBase::DisplayContextPopup(int) {
    return false;
}

bool qzHelpControllerBase::DisplayTextPopup(const qzString&, const qzPoint&) {
    return false;
}

bool qzHelpControllerBase::DisplaySection(const qzString& section) {
    return KeywordSearch(section);
}

void qzHelpControllerBase::SetFrameParameters(const qzString&, const qzSize&, const qzPoint&,
                                              bool) {}

qzFrame* qzHelpControllerBase::GetFrameParameters(qzSize*, qzPoint*, bool*) {
    return nullptr;
}

void qzHelpControllerBase::OnQuit() {}
