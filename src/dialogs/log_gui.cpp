#include <qz/dialogs/log_gui.h>

#include <qz/core/translate.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/message_dialog.h>

#include "core/scoped_value.h"
#include "dialogs/log_dialog.h"

#include <cctype>
#include <utility>

namespace {

/// Set while qzVLogStatus() hands its record over.
qzFrame* s_statusFrame = nullptr;

void ShowStatus(const char* text) {
    qzFrame* frame = s_statusFrame;
    if (!frame && qzTheApp)
        frame = qzDynamicCast<qzFrame>(qzTheApp->GetTopWindow());
    if (frame && frame->GetStatusBar())
        frame->SetStatusText(text);
}

qzString MakeCaption(long icon) {
    qzString name = qzTheApp ? qzTheApp->GetAppName() : qzString();
    if (!name.IsEmpty())
        name = name.Left(1).Upper() + name.Mid(1);

    switch (icon) {
    case qzICON_ERROR: return qzString::Format(qzTranslate("%s Error"), name.c_str());
    case qzICON_WARNING: return qzString::Format(qzTranslate("%s Warning"), name.c_str());
    default: return qzString::Format(qzTranslate("%s Information"), name.c_str());
    }
}

} // namespace

struct qzLogGui::Batch {
    qzArrayString messages;
    qzArrayInt levels;
    qzArrayLong times;
    long icon;
};

void qzLogGui::DoLog(qzLogLevel level, const char* text, long time) {
    switch (level) {
    case qzLOG_FATAL: qzMessageBox(text, qzTranslate("Fatal error"), qzICON_ERROR); qzExit();
    case qzLOG_ERROR:
    case qzLOG_WARNING:
    case qzLOG_MESSAGE: Collect(level, text, time); break;
    case qzLOG_STATUS: ShowStatus(text); break;
    case qzLOG_INFO:
        if (GetVerbose())
            Collect(qzLOG_MESSAGE, text, time);
        break;
    }
}

void qzLogGui::Collect(qzLogLevel level, const char* text, long time) {
    const qzCriticalSectionLocker locked(m_lock);
    if (level == qzLOG_ERROR)
        m_sawError = true;
    else if (level == qzLOG_WARNING && !m_sawError)
        m_sawWarning = true;

    m_messages.Add(text);
    m_levels.Add(static_cast<int>(level));
    m_times.Add(time);
    m_hasMessages = true;
}

qzLogGui::Batch qzLogGui::TakeBatch() {
    const qzCriticalSectionLocker locked(m_lock);
    const long icon = m_sawError     ? qzICON_ERROR
                      : m_sawWarning ? qzICON_WARNING
                                     : qzICON_INFORMATION;
    m_hasMessages = m_sawError = m_sawWarning = false;
    return {std::exchange(m_messages, {}), std::exchange(m_levels, {}), std::exchange(m_times, {}),
            icon};
}

void qzLogGui::Clear() {
    TakeBatch();
}

void qzLogGui::Flush() {
    const Batch batch = TakeBatch();
    if (batch.messages.IsEmpty())
        return;

    // The modal loop has idle time too, which would put one window on top of the other.
    Suspend();
    const qzString caption = MakeCaption(batch.icon);
    if (batch.messages.GetCount() > 1)
        qzLogDialog(nullptr, batch.messages, batch.levels, batch.times, caption, batch.icon)
            .ShowModal();
    else if (!batch.messages.Last().IsEmpty())
        qzMessageBox(batch.messages.Last(), caption, qzOK | batch.icon);
    Resume();
}

void qzVLogStatus(qzFrame* frame, const char* format, va_list args) {
    const qz::ScopedValue addressed(s_statusFrame, frame);
    qzVLogStatus(format, args);
}

void qzLogStatus(qzFrame* frame, const char* format, ...) {
    va_list args;
    va_start(args, format);
    qzVLogStatus(frame, format, args);
    va_end(args);
}
