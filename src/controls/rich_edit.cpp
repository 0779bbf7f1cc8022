#include "controls/rich_edit.h"

#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/win32.h>
#include <qz/windowing/clipboard.h>

#include "core/system_library.h"

#include <algorithm>

namespace {

struct Library {
    const char* fileName;
    qz::SystemLibrary module;
    bool failed = false;
};

Library g_libraries[] = {{"riched32.dll", {}}, {"riched20.dll", {}}};
bool g_noneAvailable = false;

/// What a rich edit control copies or cuts is an object of the library's own, which OLE renders
/// when it shuts down, after the library is unloaded. It is rendered while its code is there, and
/// so stays on the clipboard for other programs as it would have. The application's own data is
/// left to qzTheClipboard.
void RenderControlsClipboardData() {
    const bool anyLoaded =
        std::any_of(std::begin(g_libraries), std::end(g_libraries),
                    [](const Library& library) { return library.module.IsLoaded(); });
    if (anyLoaded && !(qzTheClipboard && qzTheClipboard->HoldsOwnData()))
        ::OleFlushClipboard();
}

bool LoadRichEditLibrary(int version) {
    if (version != 1 && version != 2)
        return false;
    Library& library = g_libraries[version - 1];
    if (library.module.IsLoaded() || library.failed)
        return !library.failed;

    library.failed = !library.module.Load(library.fileName);
    if (library.failed)
        qzLogSysError("Could not load Rich Edit DLL '%s'", library.fileName);
    return !library.failed;
}

} // namespace

class qzRichEditModule : public qzModule {
    QZ_CLASS(qzRichEditModule)

public:
    bool OnInit() override { return true; }

    void OnExit() override {
        RenderControlsClipboardData();
        for (Library& library : g_libraries) {
            library.module.Unload();
            library.failed = false;
        }
    }
};

QZ_DYNAMIC_CLASS(qzRichEditModule, qzModule)

int qz::ChooseRichEditVersion(int wanted) {
    if (g_noneAvailable)
        return 0;
    for (const int version : {wanted, 3 - wanted})
        if (LoadRichEditLibrary(version))
            return version;

    qzLogError("Impossible to create a rich edit control, using simple text control instead. "
               "Please reinstall riched32.dll");
    g_noneAvailable = true;
    return 0;
}
