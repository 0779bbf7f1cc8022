/*
 * Makes itself the active log target on construction and puts the previous one back on
 * destruction, so nested captures have to end in the reverse order of their start.
 */
#include "log_capture.h"

namespace qz::test {

LogCapture::LogCapture() : m_previous(SetActiveTarget(this)) {}

LogCapture::~LogCapture() {
    SetActiveTarget(m_previous);
}

std::string LogCapture::Text() const {
    std::string text;
    for (const Record& record : m_records)
        text += (&record == &m_records.front() ? "" : "\n") + record.text;
    return text;
}

bool LogCapture::Contains(const std::string& part) const {
    return Text().find(part) != std::string::npos;
}

void LogCapture::DoLog(qzLogLevel level, const char* text, long) {
    m_records.push_back({level, text});
}

} // namespace qz::test
