#pragma once

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace qz::test {

/// Puts the C run time into another zone, such as "EST5EDT", for a scope.
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* const previous = std::getenv("TZ"))
            m_previous = previous;
        Apply(zone);
    }
    ~ScopedZone() { Apply(m_previous.c_str()); }

private:
    static void Apply(const char* zone) {
        _putenv_s("TZ", zone);
        _tzset();

        // Wine cuts the name to two letters, and keeps the summer shift of the machine's own zone.
        if (*zone) {
            std::snprintf(_tzname[0], 4, "%.3s", zone);
            _dstbias = -3600;
        }
    }

    std::string m_previous;
};

} // namespace qz::test
