#pragma once

#include <qz/core/log.h>

#include <string>
#include <vector>

namespace qz::test {

/// The active log target for its lifetime; keeps what is logged.
class LogCapture : public qzLog {
public:
    struct Record {
        qzLogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture() override;

    const std::vector<Record>& Records() const { return m_records; }
    bool IsEmpty() const { return m_records.empty(); }
    void Clear() { m_records.clear(); }

    /// All the texts, one a line, without a final line end.
    std::string Text() const;
    bool Contains(const std::string& part) const;

protected:
    void DoLog(qzLogLevel level, const char* text, long time) override;

private:
    qzLog* m_previous;
    std::vector<Record> m_records;
};

} // namespace qz::test
