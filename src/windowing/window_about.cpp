// The box that tells which build of the library a program runs on.
#include <qz/core/app_base.h>
#include <qz/core/translate.h>
#include <qz/system/utils.h>
#include <qz/windowing/message_dialog.h>
#include <qz/windowing/window.h>

namespace {

const char* GetPortName() {
    constexpr int kFirstWindowsVariant = 17;
    constexpr int kLastWindowsVariant = 21;
    const int system = qzGetOsVersion();
    const bool isVariant = system >= kFirstWindowsVariant && system <= kLastWindowsVariant;
    return system == qzOS_WINDOWS || isVariant ? "MS Windows" : "unknown";
}

} // namespace

void qzWindowBase::OnMiddleClick(qzMouseEvent& event) {
    if (!event.ControlDown() || !event.AltDown())
        return event.Skip();

    const qzBuildOptions build;
    const qzString text =
        qzString::Format(qzTranslate("Quazelkit (%s port)\nVersion %d.%d, built on %s at %s"),
                         GetPortName(), build.majorVersion, build.minorVersion, __DATE__, __TIME__);
    qzMessageBox(text, qzTranslate("Quazelkit information"), qzOK | qzICON_INFORMATION, AsWindow());
}
