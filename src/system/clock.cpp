// The stop watch and the functions that read the clock.
#include <qz/core/log.h>
#include <qz/core/translate.h>
#include <qz/system/timer.h>
#include <qz/win32.h>

#include <ctime>
#include <sys/timeb.h>

namespace {

qzInt64 globalStart = 0;

/// Milliseconds from some moment, on a clock that nobody sets: the time of day is set back and
/// forth by users and by time servers, and a stop watch on it would show hours that never passed,
/// or run backwards.
qzInt64 SteadyMillis() {
    static const qzInt64 frequency = [] {
        LARGE_INTEGER value;
        return ::QueryPerformanceFrequency(&value) && value.QuadPart > 0 ? value.QuadPart : 0;
    }();
    LARGE_INTEGER count;
    if (frequency == 0 || !::QueryPerformanceCounter(&count))
        return static_cast<qzInt64>(::GetTickCount64());
    return count.QuadPart / frequency * 1000 + count.QuadPart % frequency * 1000 / frequency;
}

} // namespace

void qzStopWatch::Start(long elapsed) {
    m_start = SteadyMillis() - elapsed;
    m_pausedAt = 0;
    m_pauseCount = 0;
}

void qzStopWatch::Pause() {
    if (m_pauseCount++ == 0)
        m_pausedAt = GetElapsedTime();
}

void qzStopWatch::Resume() {
    if (m_pauseCount > 0 && --m_pauseCount == 0)
        Start(m_pausedAt);
}

long qzStopWatch::GetElapsedTime() const {
    return static_cast<long>(SteadyMillis() - m_start);
}

void qzStartTimer() {
    globalStart = SteadyMillis();
}

long qzGetElapsedTime(bool resetTimer) {
    const qzInt64 now = SteadyMillis();
    const long elapsed = static_cast<long>(now - globalStart);
    if (resetTimer)
        globalStart = now;
    return elapsed;
}

qzInt64 qzGetLocalTimeMillis() {
    __timeb64 now;
    _ftime64(&now);
    return now.time * 1000 + now.millitm;
}

long qzGetLocalTime() {
    // East of Greenwich, mktime() cannot represent the local start of 1970 itself.
    constexpr int kDaysLater = 4;
    tm reference = {};
    reference.tm_year = 70;
    reference.tm_mday = 1 + kDaysLater;
    reference.tm_isdst = -1;

    const __time64_t now = _time64(nullptr);
    const __time64_t start = _mktime64(&reference);
    if (now == -1 || start == -1) {
        qzLogSysError(qzTranslate("Failed to get the local system time"));
        return -1;
    }
    return static_cast<long>(now - start + kDaysLater * 24 * 60 * 60);
}

long qzGetUTCTime() {
    const __time64_t now = _time64(nullptr);
    if (now == -1)
        qzLogError(qzTranslate("Failed to get the UTC system time."));
    return static_cast<long>(now);
}
