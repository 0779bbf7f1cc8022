#include <qz/windowing/theme_engine.h>

#include <qz/core/module.h>

#include "core/system_library.h"
#include "windowing/controls_version.h"

#include <algorithm>
#include <cstring>
#include <utility>

qzUxThemeEngine* g_pThemeEngine = nullptr;

namespace {

constexpr const char* kFunctionNames[] = {"OpenThemeData",
                                          "CloseThemeData",
                                          "DrawThemeBackground",
                                          "DrawThemeText",
                                          "GetThemeBackgroundContentRect",
                                          "GetThemeBackgroundExtent",
                                          "GetThemePartSize",
                                          "GetThemeTextExtent",
                                          "GetThemeTextMetrics",
                                          "GetThemeBackgroundRegion",
                                          "HitTestThemeBackground",
                                          "DrawThemeEdge",
                                          "DrawThemeIcon",
                                          "IsThemePartDefined",
                                          "IsThemeBackgroundPartiallyTransparent",
                                          "GetThemeColor",
                                          "GetThemeMetric",
                                          "GetThemeString",
                                          "GetThemeBool",
                                          "GetThemeInt",
                                          "GetThemeEnumValue",
                                          "GetThemePosition",
                                          "GetThemeFont",
                                          "GetThemeRect",
                                          "GetThemeMargins",
                                          "GetThemeIntList",
                                          "GetThemePropertyOrigin",
                                          "SetWindowTheme",
                                          "GetThemeFilename",
                                          "GetThemeSysColor",
                                          "GetThemeSysColorBrush",
                                          "GetThemeSysBool",
                                          "GetThemeSysSize",
                                          "GetThemeSysFont",
                                          "GetThemeSysString",
                                          "GetThemeSysInt",
                                          "IsThemeActive",
                                          "IsAppThemed",
                                          "GetWindowTheme",
                                          "EnableThemeDialogTexture",
                                          "IsThemeDialogTextureEnabled",
                                          "GetThemeAppProperties",
                                          "SetThemeAppProperties",
                                          "GetCurrentThemeName",
                                          "GetThemeDocumentationProperty",
                                          "DrawThemeParentBackground",
                                          "EnableTheming"};

} // namespace

struct qzUxThemeEngine::Library {
    qz::SystemLibrary module{"uxtheme.dll"};
    AnyFunction* functions[std::size(kFunctionNames)] = {};
};

qzUxThemeEngine::qzUxThemeEngine() : m_library(std::make_unique<Library>()) {
    for (size_t i = 0; m_library && i < std::size(kFunctionNames); ++i) {
        if (!m_library->module.Find(kFunctionNames[i], m_library->functions[i]))
            m_library.reset();
    }
}

qzUxThemeEngine::~qzUxThemeEngine() = default;

qzUxThemeEngine* qzUxThemeEngine::qzInitUxThemeEngine() {
    return new (std::nothrow) qzUxThemeEngine;
}

void qzUxThemeEngine::ResetFunctionPointers() {
    if (m_library)
        std::fill_n(m_library->functions, std::size(kFunctionNames), nullptr);
}

qzUxThemeEngine::AnyFunction* qzUxThemeEngine::FindFunction(const char* name) const {
    for (size_t i = 0; m_library && i < std::size(kFunctionNames); ++i) {
        if (std::strcmp(kFunctionNames[i], name) == 0)
            return m_library->functions[i];
    }
    return nullptr;
}

bool qzCanUseInitThemeEngine() {
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    if (!::GetVersionExA(&version))
        return false;
    const WORD release = MAKEWORD(version.dwMinorVersion, version.dwMajorVersion);
    return release >= _WIN32_WINNT_WINXP && release < _WIN32_WINNT_VISTA &&
           qz::HasControls(qz::kControls600);
}

class qzUxThemeModule : public qzModule {
    QZ_CLASS(qzUxThemeModule)

public:
    bool OnInit() override {
        if (!qzCanUseInitThemeEngine())
            return true;
        g_pThemeEngine = qzUxThemeEngine::qzInitUxThemeEngine();
        if (g_pThemeEngine && g_pThemeEngine->IsLoaded())
            return true;
        OnExit();
        return false;
    }

    void OnExit() override { delete std::exchange(g_pThemeEngine, nullptr); }
};

QZ_DYNAMIC_CLASS(qzUxThemeModule, qzModule)
