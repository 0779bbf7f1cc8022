// The application's calls into the folders above the core.
#include <qz/core/app_base.h>

#include <qz/core/message_output.h>
#include <qz/core/translate.h>
#include <qz/dialogs/log_gui.h>
#include <qz/graphics/icon.h>
#include <qz/system/config.h>
#include <qz/system/thread.h>
#include <qz/windowing/globals.h>
#include <qz/windowing/message_dialog.h>

#include <cstdarg>

int qzAppBase::OnExit() {
    // Set(nullptr) hands back the former object, so the global no longer points to it while it is
    // destroyed. Deleting null does nothing where none was set.
    delete qzConfigBase::Set(nullptr);
    delete qzMessageOutput::Set(nullptr);
    return 0;
}

qzLog* qzAppBase::CreateLogTarget() {
    return new qzLogGui;
}

// A window in m_topWindow wins; otherwise the first entry of qzTopLevelWindows is taken, and the
// result is null when there is neither.
qzWindow* qzAppBase::GetTopWindow() const {
    if (m_topWindow || qzTopLevelWindows.IsEmpty())
        return m_topWindow;
    return qzTopLevelWindows.GetFirst()->GetData();
}

qzIcon qzAppBase::GetStdIcon(int) const {
    return qzNullIcon;
}

void qzWakeUpIdle() {
    qzWakeUpMainThread();
}

void qzMessageOutputMessageBox::Printf(const char* format, ...) {
    qzString text;
    va_list args;
    va_start(args, format);
    text.PrintfV(format, args);
    va_end(args);

    qzString title;
    // Without an application object there is no name to show, and the title stays empty.
    if (qzTheApp)
        title.Printf(qzTranslate("%s message"), qzTheApp->GetAppName().c_str());
    qzMessageBox(text, title, qzOK | qzCENTRE);
}
