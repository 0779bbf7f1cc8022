#pragma once

#include <qz/windowing/app.h>

namespace qz::test {

/// The first base of ScopedApp: remembers qzTheApp before qzApp's constructor replaces it.
struct PreviousApp {
    qzAppBase* const previousApp = qzTheApp;
};

/// An application object that stands in for the test program's own during its lifetime.
class ScopedApp : private PreviousApp, public qzApp {
public:
    ~ScopedApp() override { qzTheApp = previousApp; }
};

} // namespace qz::test
