#include <qz/dialogs/log_gui.h>

#include <qz/core/translate.h>
#include <qz/graphics/display.h>
#include <qz/windowing/app.h>
#include <qz/windowing/frame.h>
#include <qz/windowing/message_dialog.h>

#include "core/handles.h"
#include "core/scoped_value.h"
#include "dialogs/log_dialog.h"

#include <cctype>
#include <cstddef>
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

/// What a message box needs around its text: caption, icon, button and margins, generously.
constexpr int kMessageBoxFrame = 160;

/// Whether the system's message box, which grows with its text and wraps it at a little over half
/// the display's width, would stay on the display.
bool FitsInMessageBox(const qzString& text) {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = offsetof(NONCLIENTMETRICSA, lfMessageFont) + sizeof(LOGFONTA);
    ::SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0);
    const qz::UniqueFont font(::CreateFontIndirectA(&metrics.lfMessageFont));
    const qz::ScreenDC screen;
    const qz::ScopedSelect selected(screen, font.Get());
    const qzRect display = qzGetClientDisplayRect();
    RECT extent = {0, 0, display.width * 5 / 8, 0};
    ::DrawTextA(screen, text.c_str(), -1, &extent,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    return extent.bottom + kMessageBoxFrame <= display.height &&
           extent.right + kMessageBoxFrame <= display.width;
}

/// One message, in a message box where it fits, and otherwise in the dialog that lists messages,
/// which keeps to the display and shows the whole text on request.
void ShowMessage(const qzString& text, qzLogLevel level, long time, const qzString& caption,
                 long icon) {
    if (FitsInMessageBox(text)) {
        qzMessageBox(text, caption, qzOK | icon);
        return;
    }
    qzArrayString messages;
    messages.Add(text);
    qzArrayInt levels;
    levels.Add(static_cast<int>(level));
    qzArrayLong times;
    times.Add(time);
    qzLogDialog(nullptr, messages, levels, times, caption, icon).ShowModal();
}

/// The lines of a record end with LF alone, however the program ended them.
qzString WithPlainLineEnds(const char* text) {
    qzString plain(text);
    plain.Replace("\r\n", "\n");
    plain.Replace("\r", "\n");
    return plain;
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
    case qzLOG_FATAL:
        ShowMessage(WithPlainLineEnds(text), level, time, qzTranslate("Fatal error"), qzICON_ERROR);
        qzExit();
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

    m_messages.Add(WithPlainLineEnds(text));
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
        ShowMessage(batch.messages.Last(), static_cast<qzLogLevel>(batch.levels.Last()),
                    batch.times.Last(), caption, batch.icon);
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
