// Everything of qzVariant that knows about dates.
#include <qz/system/date_time_variant.h>

#include "core/variant_access.h"
#include "system/calendar.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

QZ_DYNAMIC_CLASS(qzVariantDataDateTime, qzVariantData)

namespace {

constexpr long kSecondsPerMinute = 60;
constexpr long kMinutesPerHour = 60;
constexpr int kMillisecondDigits = 3;

/// The distance of the local clock from Greenwich at that instant, daylight saving included.
long LocalSecondsEast(const qzDateTime& date) {
    const qzDateTime::Tm local = date.GetTm(qzDateTime::ZoneLocal);
    const qzDateTime asGreenwich = qz::DateFromFields(local, 0);
    return static_cast<long>((asGreenwich.GetValue() - date.GetValue()) / 1000);
}

/// Reads a date and time left to right, never past the end of the text.
class StoredFormReader {
public:
    explicit StoredFormReader(std::string_view text) : m_text(text) {}

    /// "2026-03-29 01:30:00", with optional milliseconds (".250", or more digits, which are cut
    /// to three) and an optional zone ("Z", "+02:00", "-0530"); 'T' may stand for the blank.
    /// Without a zone the time is local.
    std::optional<qzDateTime> Read() {
        qzDateTime::Tm fields;
        const bool negative = Accept('-');
        const auto year = Number(1, 6);
        const auto month = Accept('-') ? Number(2, 2) : std::nullopt;
        const auto day = Accept('-') ? Number(2, 2) : std::nullopt;
        if (!year || !month || !day || (!Accept(' ') && !Accept('T')))
            return std::nullopt;
        const auto hour = Number(2, 2);
        const auto minute = Accept(':') ? Number(2, 2) : std::nullopt;
        const auto second = Accept(':') ? Number(2, 2) : std::nullopt;
        const auto millisecond = Accept('.') ? Fraction() : std::optional<int>(0);
        if (!hour || !minute || !second || !millisecond)
            return std::nullopt;

        fields.year = negative ? -*year : *year;
        fields.month = qzDateTime::Month(*month - 1);
        fields.day = static_cast<unsigned short>(*day);
        fields.hour = static_cast<unsigned short>(*hour);
        fields.minute = static_cast<unsigned short>(*minute);
        fields.second = static_cast<unsigned short>(*second);
        fields.millisecond = static_cast<unsigned short>(*millisecond);
        if (!fields.IsValid())
            return std::nullopt;

        const std::optional<std::optional<long>> zone = Zone();
        if (!zone || m_at != m_text.size())
            return std::nullopt;
        const qzDateTime date =
            *zone ? qz::DateFromFields(fields, **zone) : qz::LocalDateFromFields(fields);
        return date.IsValid() ? std::optional(date) : std::nullopt;
    }

private:
    bool Accept(char expected) {
        const bool found = m_at < m_text.size() && m_text[m_at] == expected;
        m_at += found;
        return found;
    }

    size_t Digits() const {
        size_t end = m_at;
        while (end < m_text.size() && m_text[end] >= '0' && m_text[end] <= '9')
            ++end;
        return end - m_at;
    }

    std::optional<int> Number(size_t least, size_t most) {
        const size_t count = std::min(Digits(), most);
        if (count < least)
            return std::nullopt;
        int number = 0;
        for (const char digit : m_text.substr(m_at, count))
            number = number * 10 + (digit - '0');
        m_at += count;
        return number;
    }

    std::optional<int> Fraction() {
        const size_t count = Digits();
        if (count == 0)
            return std::nullopt;
        int millisecond = 0;
        for (size_t i = 0; i < kMillisecondDigits; ++i)
            millisecond = millisecond * 10 + (i < count ? m_text[m_at + i] - '0' : 0);
        m_at += count;
        return millisecond;
    }

    /// Nothing for a malformed zone; an empty offset for none, which means local time.
    std::optional<std::optional<long>> Zone() {
        if (m_at == m_text.size())
            return std::optional<long>();
        if (Accept('Z'))
            return std::optional<long>(0);
        const bool east = Accept('+');
        if (!east && !Accept('-'))
            return std::nullopt;
        const auto hours = Number(2, 2);
        const auto minutes = Accept(':') || Digits() == 2 ? Number(2, 2) : std::nullopt;
        if (!hours || !minutes || *hours > 23 || *minutes > 59)
            return std::nullopt;
        const long seconds = (*hours * kMinutesPerHour + *minutes) * kSecondsPerMinute;
        return std::optional<long>(east ? seconds : -seconds);
    }

    std::string_view m_text;
    size_t m_at = 0;
};

/// The stored form, or else what earlier versions wrote: the run time's "%c", whose year has
/// only two digits.
std::optional<qzDateTime> ReadDateText(const qzString& text) {
    const qzString trimmed = text.Strip(qzString::both);
    if (std::optional<qzDateTime> date = StoredFormReader(trimmed.View()).Read())
        return date;
    qzDateTime date;
    const char* const end = date.ParseFormat(trimmed.c_str(), "%c");
    if (!end || *end != '\0')
        return std::nullopt;
    return date;
}

} // namespace

// The local date and time in the order of ISO 8601, with the milliseconds when there are any, and
// the local clock's distance from Greenwich, so that the text names one instant even in the hour
// that the clocks repeat in autumn: "2026-10-25 02:30:00+02:00". The invalid date is the empty
// text.
bool qzVariantDataDateTime::Write(qzString& text) const {
    if (!m_value.IsValid()) {
        text.Empty();
        return true;
    }
    const qzDateTime::Tm local = m_value.GetTm(qzDateTime::ZoneLocal);
    text = qzString::Format("%04d-%02d-%02d %02d:%02d:%02d", local.year, local.month + 1, local.day,
                            local.hour, local.minute, local.second);
    if (local.millisecond)
        text += qzString::Format(".%03d", local.millisecond);
    const long east = LocalSecondsEast(m_value);
    const long minutes = std::labs(east) / kSecondsPerMinute;
    text += qzString::Format("%c%02ld:%02ld", east < 0 ? '-' : '+', minutes / kMinutesPerHour,
                             minutes % kMinutesPerHour);
    return true;
}

bool qzVariantDataDateTime::Read(qzString& text) {
    if (text.Strip(qzString::both).IsEmpty()) {
        m_value = qzDateTime();
        return true;
    }
    const std::optional<qzDateTime> date = ReadDateText(text);
    if (date)
        m_value = *date;
    return date.has_value();
}

qzVariant::qzVariant(const qzDateTime& value, const qzString& name)
    : qzVariant(new qzVariantDataDateTime(value), name) {}

qzVariant& qzVariant::operator=(const qzDateTime& value) & {
    return qz::AssignValue<qzVariantDataDateTime>(*this, value);
}

bool qzVariant::operator==(const qzDateTime& value) const {
    return qz::EqualsConverted(*this, value);
}

// A text that holds a date variant's text form gives that instant; any other is read as free text.
bool qzVariant::Convert(qzDateTime* value) const {
    qzDateTime date;
    if (const auto* const data = qz::DataOf<qzVariantDataDateTime>(*this))
        date = data->GetValue();
    else if (const std::optional<qzDateTime> stored = StoredFormReader(MakeString().View()).Read())
        date = *stored;
    else if (!date.ParseDate(MakeString()))
        return false;
    if (value)
        *value = date;
    return value != nullptr;
}

qzDateTime qzVariant::GetDateTime() const {
    return qz::ConvertedOrDefault<qzDateTime>(*this);
}
