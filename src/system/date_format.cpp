// Dates and spans as text.
#include "system/calendar.h"

#include <algorithm>
#include <cstring>

using namespace qz;

namespace {

/// The run time rejects a format that has any other specifier.
constexpr char kStandardSpecifiers[] = "aAbBcdHIjmMpSUwWxXyYZ%";
/// Between '%' and a specifier: numbers without leading zeros, the long date for "%c" and "%x".
constexpr char kAlternateForm = '#';

/// Some day that every function of the run time accepts.
tm InitRuntimeTm() {
    tm fields = {};
    fields.tm_mday = 1;
    fields.tm_year = 76;
    fields.tm_isdst = -1;
    return fields;
}

bool HasOnlyStandardSpecifiers(const char* format) {
    while ((format = std::strchr(format, '%'))) {
        format += format[1] == kAlternateForm;
        if (format[1] == '\0' || !std::strchr(kStandardSpecifiers, format[1]))
            return false;
        format += 2;
    }
    return true;
}

/// A recent year whose calendar is that of `year`.
int YearWithSameCalendar(int year) {
    const auto shape = [](int candidate) {
        return std::pair(WeekDayOf(1, qzDateTime::January, candidate),
                         DaysInMonth(candidate, qzDateTime::February));
    };
    int candidate = 1972;
    while (shape(candidate) != shape(year))
        ++candidate;
    return candidate;
}

/// Expands a format field by field, for what the run time cannot do.
class FieldFormatter {
public:
    FieldFormatter(const qzDateTime& date, const qzDateTime::TimeZone& zone)
        : m_date(date), m_zone(zone), m_fields(date.GetTm(zone)) {}

    qzString Format(const char* format) const {
        qzString text;
        while (*format) {
            if (*format == '%')
                text += ExpandSpecifier(++format);
            else
                text += *format++;
        }
        return text;
    }

private:
    qzString ExpandSpecifier(const char*& format) const {
        const bool alternate = *format == kAlternateForm;
        format += alternate;
        const std::string_view padding(format, std::strspn(format, "-+ 0123456789"));
        format += padding.size();
        if (*format == '\0')
            return "%";

        const char specifier = *format++;
        if (const std::optional<int> number = GetNumber(specifier)) {
            const std::string_view usual = alternate ? "" : DefaultPadding(specifier);
            return FormatNumber(*number, padding.empty() ? usual : padding);
        }
        return GetText(specifier, alternate);
    }

    static std::string_view DefaultPadding(char specifier) {
        switch (specifier) {
        case 'Y': return "04";
        case 'j':
        case 'l': return "03";
        case 'w': return "";
        default: return "02";
        }
    }

    /// The padding comes from outside, so only its flags and a bounded width reach printf().
    static qzString FormatNumber(int number, std::string_view padding) {
        constexpr long kWidestNumber = 4096;
        const std::string_view flags = padding.substr(0, padding.find_first_not_of("-+ 0"));
        const qzString digits(padding.substr(flags.size()));
        const int width = std::min(std::strtol(digits, nullptr, 10), kWidestNumber);
        return qzString::Format("%" + qzString(flags) + "*d", width, number);
    }

    std::optional<int> GetNumber(char specifier) const {
        switch (specifier) {
        case 'd': return m_fields.day;
        case 'H': return m_fields.hour;
        case 'I': return (m_fields.hour + 11) % 12 + 1;
        case 'j': return m_date.GetDayOfYear(m_zone);
        case 'l': return m_fields.millisecond;
        case 'm': return m_fields.month + 1;
        case 'M': return m_fields.minute;
        case 'S': return m_fields.second;
        case 'U': return WeekOfYear(m_fields.GetWeekDay());
        case 'W': return WeekOfYear((m_fields.GetWeekDay() + kDaysPerWeek - 1) % kDaysPerWeek);
        case 'w': return m_fields.GetWeekDay();
        case 'y': return m_fields.year % 100;
        case 'Y': return m_fields.year;
        default: return std::nullopt;
        }
    }

    /// Counted as the run time counts them, from week 0 before the first week's first day, so that
    /// a date is in the same week on both paths; `GetWeekOfYear` numbers the weeks otherwise.
    int WeekOfYear(int daysIntoWeek) const {
        const int daysIntoYear = m_date.GetDayOfYear(m_zone) - 1;
        return (daysIntoYear + kDaysPerWeek - daysIntoWeek) / kDaysPerWeek;
    }

    qzString GetText(char specifier, bool alternate) const {
        const char plain[] = {'%', specifier, '\0'};
        const char alternateForm[] = {'%', kAlternateForm, specifier, '\0'};
        const char* const format = alternate ? alternateForm : plain;
        switch (specifier) {
        case 'a':
        case 'A':
        case 'b':
        case 'B':
        case 'p':
        case 'X':
        case 'Z': return FormatInYear(format, YearWithSameCalendar(m_fields.year));
        case 'c':
        case 'x': return FormatWithRealYear(format);
        default: return qzString(specifier);
        }
    }

    qzString FormatInYear(const char* format, int year) const {
        tm fields = {};
        fields.tm_sec = m_fields.second;
        fields.tm_min = m_fields.minute;
        fields.tm_hour = m_fields.hour;
        fields.tm_mday = m_fields.day;
        fields.tm_mon = m_fields.month;
        fields.tm_year = year - kRuntimeBaseYear;
        fields.tm_wday = m_fields.GetWeekDay();
        fields.tm_yday = m_date.GetDayOfYear(m_zone) - 1;
        fields.tm_isdst = IsSummerTime();
        return FormatWithRuntime(format, fields);
    }

    /// Chooses the name that "%Z" gives the zone.
    bool IsSummerTime() const {
        if (!m_zone.IsLocal())
            return false;
        const std::optional<tm> local = RuntimeFields(m_date, m_zone);
        return local && local->tm_isdst > 0;
    }

    // Only the locale knows where the year stands. Two stand-in years with the same calendar and
    // no digit in common give two texts that differ exactly there.
    qzString FormatWithRealYear(const char* format) const {
        constexpr int kTwoSolarCycles = 56;
        const int standIn = YearWithSameCalendar(m_fields.year);
        const qzString text = FormatInYear(format, standIn);
        const qzString other = FormatInYear(format, standIn + kTwoSolarCycles);
        if (text.Length() != other.Length())
            return text;

        const qzString longYear = qzString() << standIn;
        qzString result;
        for (unsigned i = 0; i < text.Length();) {
            if (text[i] != other[i] && text.Mid(i, 4) == longYear) {
                result += qzString::Format("%04d", m_fields.year);
                i += 4;
            } else if (text[i] != other[i] && text.Mid(i, 2) == longYear.Right(2)) {
                result += qzString::Format("%02d", m_fields.year % 100);
                i += 2;
            } else {
                result += text[i++];
            }
        }
        return result;
    }

    const qzDateTime& m_date;
    const qzDateTime::TimeZone& m_zone;
    const qzDateTime::Tm m_fields;
};

struct SpanUnit {
    char specifier;
    qzInt64 milliseconds;
    int digits;
};

/// From the largest to the smallest.
constexpr SpanUnit kSpanUnits[] = {
    {'E', 7 * kMillisecondsPerDay, 1},
    {'D', kMillisecondsPerDay, 1},
    {'H', kSecondsPerHour * 1000, 2},
    {'M', 60 * 1000, 2},
    {'S', 1000, 2},
    {'l', 1, 3},
};

} // namespace

qzString qzDateTime::GetMonthName(Month month, NameFlags flags) {
    if (month < January || month > December)
        return qzString();
    tm fields = InitRuntimeTm();
    fields.tm_mon = month;
    return FormatWithRuntime(flags == AbbreviatedName ? "%b" : "%B", fields);
}

qzString qzDateTime::GetWeekDayName(WeekDay weekDay, NameFlags flags) {
    if (weekDay < Sunday || weekDay > Saturday)
        return qzString();
    tm fields = InitRuntimeTm();
    fields.tm_wday = weekDay;
    return FormatWithRuntime(flags == AbbreviatedName ? "%a" : "%A", fields);
}

void qzDateTime::GetAmPmStrings(qzString* am, qzString* pm) {
    tm fields = InitRuntimeTm();
    if (am)
        *am = FormatWithRuntime("%p", fields);
    fields.tm_hour = 13;
    if (pm)
        *pm = FormatWithRuntime("%p", fields);
}

qzString qzDateTime::Format(const char* format, const TimeZone& zone) const {
    // The invalid date is no moment at all; shown as one, it would read as a day in 1969.
    if (!format || !IsValid())
        return qzString();
    if (HasOnlyStandardSpecifiers(format)) {
        // An empty text may also be one that did not fit, which the fields have no limit for.
        const std::optional<tm> fields = RuntimeFields(*this, zone);
        const qzString text = fields ? FormatWithRuntime(format, *fields) : qzString();
        if (!text.IsEmpty())
            return text;
    }
    return FieldFormatter(*this, zone).Format(format);
}

qzString qzTimeSpan::Format(const char* format) const {
    // A negative span shows its sign once, before its first number: "-01:30:00", not "-1:-30:00".
    const bool negative = m_value < 0;
    const unsigned long long length = negative ? 0 - static_cast<unsigned long long>(m_value)
                                               : static_cast<unsigned long long>(m_value);
    const char* sign = negative ? "-" : "";
    qzString text;
    const SpanUnit* largest = std::end(kSpanUnits);
    for (; format && *format; ++format) {
        if (*format != '%') {
            text += *format;
            continue;
        }
        if (*++format == '\0')
            break;

        const SpanUnit* const unit =
            std::find_if(std::begin(kSpanUnits), std::end(kSpanUnits),
                         [&](const SpanUnit& each) { return each.specifier == *format; });
        if (unit == std::end(kSpanUnits)) {
            text += *format;
            continue;
        }

        const unsigned long long part = unit > largest ? length % (unit - 1)->milliseconds : length;
        largest = std::min(largest, unit);
        text += sign + qzString::Format("%0*llu", unit->digits, part / unit->milliseconds);
        sign = "";
    }
    return text;
}
