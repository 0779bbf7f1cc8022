/// \file
/// The functions of the visual-styles library.
#pragma once

#include <qz/core/defs.h>

#include <memory>

class qzUxThemeEngine;

/// Null unless qzCanUseInitThemeEngine() held when the library started.
extern QZ_API qzUxThemeEngine* g_pThemeEngine;

/// True on Windows 5.1 and 5.2 with version 6 of the common controls, and nowhere else.
QZ_API bool qzCanUseInitThemeEngine();

/// Keeps uxtheme.dll loaded and knows its functions: all of them, or none.
class QZ_API qzUxThemeEngine {
public:
    qzUxThemeEngine();
    qzUxThemeEngine(const qzUxThemeEngine&) = delete;
    qzUxThemeEngine& operator=(const qzUxThemeEngine&) = delete;
    ~qzUxThemeEngine();

    /// A new engine, which the caller owns.
    static qzUxThemeEngine* qzInitUxThemeEngine();
    static qzUxThemeEngine* Get() { return g_pThemeEngine; }

    bool IsLoaded() const { return m_library != nullptr; }
    void ResetFunctionPointers();

    /// As in `GetFunction<decltype(IsAppThemed)>("IsAppThemed")`; null for an unknown name.
    template <typename Signature>
    Signature* GetFunction(const char* name) const {
        return reinterpret_cast<Signature*>(FindFunction(name));
    }

private:
    using AnyFunction = void();
    struct Library;

    AnyFunction* FindFunction(const char* name) const;

    std::unique_ptr<Library> m_library;
};
