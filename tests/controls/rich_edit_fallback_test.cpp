// Without the rich edit libraries. This has a program of its own, since a library that could not be
// loaded is not tried again for as long as the process runs.
#include "support/files.h"
#include "support/host.h"
#include "support/import_hook.h"
#include "support/log_capture.h"
#include "support/window_fixture.h"

#include <qz/controls/text_ctrl.h>
#include <qz/core/locale.h>
#include <qz/windowing/window_utils.h>

#include <cstring>

using namespace qz::test;

namespace {

constexpr char kLoadFailure[] = "Could not load Rich Edit DLL '%s'";
constexpr char kFallback[] = "Impossible to create a rich edit control, using simple text control "
                             "instead. Please reinstall riched32.dll";

HMODULE WINAPI RefuseRichEdit(const char* name) {
    if (std::strncmp(name, "riched", 6) == 0) {
        ::SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    return ::LoadLibraryA(name);
}

/// A catalogue that has a translation for every message logged here.
class RichEditFallback : public PanelTest {
protected:
    RichEditFallback() {
        _putenv_s("LC_PATH", m_folder.Path().c_str());
        m_folder.Write("in.po", std::string("msgid \"") + kLoadFailure +
                                    "\"\nmsgstr \"Bibliothek '%s' fehlt\"\n" + "msgid \"" +
                                    kFallback + "\"\nmsgstr \"Nur ein einfaches Feld\"\n");
        const HostResult result = RunOnHost("msgfmt -o out in.po", m_folder.Path());
        EXPECT_EQ(result.status, 0) << result.errors;
        m_folder.Write("de\\qzstd.mo", m_folder.Read("out"));
    }
    ~RichEditFallback() override { _putenv_s("LC_PATH", ""); }

    const TempFolder m_folder;
};

} // namespace

// The messages are logged as they stand, as are those of the other controls that cannot be made.
TEST_F(RichEditFallback, WithoutTheLibrariesARichControlIsAPlainOneAndSaysSoOnce) {
    qzLocale locale;
    ASSERT_TRUE(locale.Init("German", "de", "C"));
    const ImportHook hook("qz24core.dll", "LoadLibraryA", RefuseRichEdit);
    ASSERT_TRUE(hook.IsInstalled());
    const LogCapture log;

    for (const long style : {qzTEXT_RICH2, qzTEXT_RICH}) {
        const qzTextCtrl text(panel, qzID_ANY, "", qzPoint(), qzSize(200, 60),
                              style | qzTEXT_MULTILINE);
        EXPECT_EQ(text.GetRichVersion(), 0);
        EXPECT_EQ(_stricmp(qzGetWindowClass(text.GetHWND()).c_str(), "EDIT"), 0);
        // The native bit that would ask rich edit 2.0 for scroll bars means "digits only" here.
        EXPECT_FALSE(NativeStyle(&text) & ES_NUMBER);
    }

    ASSERT_EQ(log.Records().size(), 3u) << log.Text();
    EXPECT_EQ(log.Records()[0].text.rfind("Could not load Rich Edit DLL 'riched20.dll'", 0), 0u);
    EXPECT_EQ(log.Records()[1].text.rfind("Could not load Rich Edit DLL 'riched32.dll'", 0), 0u);
    EXPECT_EQ(log.Records()[2].text, kFallback);
}
