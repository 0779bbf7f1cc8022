#include <qz/windowing/help_provider.h>

#include <qz/core/module.h>

#include <utility>

qzHelpProvider* qzHelpProvider::ms_helpProvider = nullptr;

qzHelpProvider::~qzHelpProvider() = default;

qzHelpProvider* qzHelpProvider::Set(qzHelpProvider* provider) {
    return std::exchange(ms_helpProvider, provider);
}

void qzHelpProvider::AddHelp(qzWindowBase*, const qzString&) {}

void qzHelpProvider::AddHelp(qzWindowID, const qzString&) {}

void qzHelpProvider::RemoveHelp(qzWindowBase*) {}

class qzHelpProviderModule : public qzModule {
    QZ_CLASS(qzHelpProviderModule)

public:
    bool OnInit() override { return true; }
    void OnExit() override { delete qzHelpProvider::Set(nullptr); }
};

QZ_DYNAMIC_CLASS(qzHelpProviderModule, qzModule)
