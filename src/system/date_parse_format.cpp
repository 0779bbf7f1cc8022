// Reading a date or a time by a format.
#include <qz/core/translate.h>

#include "system/calendar.h"
#include "system/date_scanner.h"

#include <algorithm>

using namespace qz;

namespace {

using Field = std::optional<int>;

/// Collects the fields that a format finds in a text.
class FormatParser {
public:
    explicit FormatParser(const char* text) : m_input(text) {}

    const char* GetPosition() const { return m_input.GetPosition(); }

    // White space in the format matches any run of white space in the text, even none; other plain
    // characters must match exactly. After a failure the fields and position may be half changed,
    // so a parser that returned false is to be thrown away.
    bool Parse(const char* format) {
        DateScanner pattern(format);
        while (const char next = *pattern.GetPosition()) {
            pattern.Accept(next);
            if (std::isspace(static_cast<unsigned char>(next)))
                m_input.SkipSpace();
            else if (!(next == '%' ? ReadSpecifier(pattern) : m_input.Accept(next)))
                return false;
        }
        // This waits until the whole format is read because %p may stand before %I.
        // ReadTwelveHourClock has already turned 12 into 0, so "12:30 PM" gives 0 + 12 = 12. After
        // %H alone the half of the day changes nothing.
        if (m_twelveHourClock && m_afternoon)
            *m_hour += 12;
        return true;
    }

    /// Overwrites the fields that were found. The result need not be a valid date.
    void ApplyTo(qzDateTime::Tm& fields) const {
        // The year goes first, since both branches below work from fields.year.
        fields.year = m_year.value_or(fields.year);
        if (m_yearDay && !(m_day && m_month))
            ApplyYearDay(fields);
        else
            ApplyMonthAndDay(fields);
        fields.hour = m_hour.value_or(fields.hour);
        fields.minute = m_minute.value_or(fields.minute);
        fields.second = m_second.value_or(fields.second);
        fields.millisecond = 0;
    }

private:
    void ApplyYearDay(qzDateTime::Tm& fields) const {
        const int year = fields.year;
        // The year day is counted on from January: 60 is handed over as 60 January. Day 366 of a
        // common year would land in the next year, and the month is then made invalid.
        SetDaysSinceEpoch(fields, DaysSinceEpoch(*m_yearDay, qzDateTime::January, year));
        if (fields.year != year)
            fields.month = qzDateTime::InvalidMonth;
    }

    void ApplyMonthAndDay(qzDateTime::Tm& fields) const {
        if (m_month)
            fields.month = qzDateTime::Month(*m_month - 1);
        // Only a day taken over from the base date is cut to the month: base day 31 with a parsed
        // February 2023 gives 28. A day found in the text is kept as it is.
        const int lastDay = DaysInMonth(fields.year, fields.month);
        fields.day = m_day.value_or(std::min<int>(fields.day, lastDay));
    }

    bool ReadSpecifier(DateScanner& pattern) {
        // Digits after the '%' replace the usual width, and 0 means no limit. Each specifier sets
        // this afresh, so no width carries over to the next.
        m_width = pattern.ReadNumberToken(0);
        const char specifier = *pattern.GetPosition();
        // Accept refuses '\0', so a format that ends in a lone '%' fails without stepping past its
        // end.
        return pattern.Accept(specifier) && ReadField(specifier);
    }

    bool ReadField(char specifier) {
        Field ignored;
        switch (specifier) {
        case 'a':
        // The name must be there, but it is neither kept nor compared with the date.
        case 'A': return ReadWeekDayName(m_input, NameForm(specifier)).has_value();
        case 'b':
        case 'B': return ReadMonth(NameForm(specifier));
        case 'c': return ReadAnyOf({"%a %b %d %H:%M:%S %Y", "%x %X", "%X %x"});
        case 'd': return ReadNumber(m_day, 2, 1, 31);
        case 'H': return ReadNumber(m_hour, 2, 0, 23);
        case 'I': return ReadTwelveHourClock();
        case 'j': return ReadNumber(m_yearDay, 3, 1, 366);
        case 'm': return ReadNumber(m_month, 2, 1, 12);
        case 'M': return ReadNumber(m_minute, 2, 0, 59);
        case 'p': return ReadHalfOfDay();
        case 'r': return ReadAnyOf({"%I:%M:%S %p"});
        case 'R': return ReadAnyOf({"%H:%M"});
        case 'S': return ReadNumber(m_second, 2, 0, 61);
        case 'T': return ReadAnyOf({"%H:%M:%S"});
        case 'w': return ReadNumber(ignored, 1, 0, 6);
        case 'x': return ReadShortDate();
        case 'X': return ReadAnyOf({"%T", "%r"});
        case 'y': return ReadShortYear();
        case 'Y': return ReadYear();
        // Consumes nothing, so a zone name in the text stays unread.
        case 'Z': return true;
        case '%': return m_input.Accept('%');
        default: return false;
        }
    }

    static int NameForm(char specifier) {
        return std::islower(specifier) ? qzDateTime::AbbreviatedName : qzDateTime::FullName;
    }

    // Takes at most the given width: "%d" on "123" reads 12 and leaves the 3.
    bool ReadNumber(Field& field, size_t usualWidth, unsigned least, unsigned greatest) {
        const auto number = m_input.ReadNumberToken(m_width.value_or(usualWidth));
        if (!number || *number < least || *number > greatest)
            return false;
        field = static_cast<int>(*number);
        return true;
    }

    bool ReadMonth(int form) {
        const auto month = ReadMonthName(m_input, form);
        if (month)
            m_month = *month + 1;
        return month.has_value();
    }

    bool ReadTwelveHourClock() {
        if (!ReadNumber(m_hour, 2, 1, 12))
            return false;
        *m_hour %= 12;
        m_twelveHourClock = true;
        return true;
    }

    bool ReadHalfOfDay() {
        qzString am;
        qzString pm;
        qzDateTime::GetAmPmStrings(&am, &pm);

        // Many locales have neither word, which must not put every time into the afternoon.
        const size_t morning = m_input.MatchName(am);
        const size_t afternoon = m_input.MatchName(pm);
        if (morning == 0 && afternoon == 0)
            return false;
        // The longer match wins, so where one word begins with the other the fuller one counts. A
        // tie means morning.
        m_afternoon = m_afternoon || afternoon > morning;
        m_input.Skip(std::max(morning, afternoon));
        return true;
    }

    bool ReadShortYear() {
        if (!ReadNumber(m_year, 2, 0, 99))
            return false;
        *m_year = static_cast<int>(qz::YearOfTwoDigits(static_cast<unsigned long>(*m_year)));
        return true;
    }

    // Four digits at most unless the format gives a width; "99" is the year 99 here, unlike with
    // %y.
    bool ReadYear() { return ReadNumber(m_year, 4, 0, kLastParsedYear); }

    bool ReadShortDate() {
        constexpr char kDayFirst[] = "%d/%m/%y";
        constexpr char kMonthFirst[] = "%m/%d/%y";
        // The country decides only what both orders allow, such as "03/04/05". With the day first,
        // "12/25/04" fails on month 25 and is then read as 25 December.
        if (qzDateTime::IsWestEuropeanCountry() ||
            qzDateTime::GetCountry() == qzDateTime::CountryRussia)
            return ReadAnyOf({kDayFirst, kMonthFirst});
        return ReadAnyOf({kMonthFirst, kDayFirst});
    }

    /// Takes the fields of the first format that matches with a day that exists.
    bool ReadAnyOf(std::initializer_list<const char*> formats) {
        for (const char* format : formats) {
            // Each attempt starts at the same place with empty fields, so a failed one leaves
            // nothing behind.
            FormatParser nested(GetPosition());
            if (nested.Parse(format) && nested.DayExists()) {
                Adopt(nested);
                return true;
            }
        }
        return false;
    }

    // Can judge only when day, month and year were all found by this parser; otherwise it lets the
    // fields pass.
    bool DayExists() const {
        return !(m_day && m_month && m_year) ||
               *m_day <= DaysInMonth(*m_year, qzDateTime::Month(*m_month - 1));
    }

    void Adopt(const FormatParser& nested) {
        using Self = FormatParser;
        m_input = nested.m_input;
        // The clock flags are not copied: the nested Parse has already made "11:00:00 PM" into 23,
        // and 12 must not be added again.
        for (const auto field : {&Self::m_year, &Self::m_month, &Self::m_day, &Self::m_hour,
                                 &Self::m_minute, &Self::m_second}) {
            if (nested.*field)
                this->*field = nested.*field;
        }
    }

    DateScanner m_input;
    /// What stood between the '%' and the current specifier.
    std::optional<unsigned long> m_width;
    Field m_year;
    Field m_month; ///< From 1.
    Field m_day;
    // From 1; used only when day and month were not both found.
    Field m_yearDay;
    Field m_hour;
    Field m_minute;
    Field m_second;
    bool m_twelveHourClock = false;
    bool m_afternoon = false;
};

} // namespace

// Gives the place where reading stopped, which need not be the end of the text. On failure the
// object keeps its old value.
const char* qzDateTime::ParseFormat(const char* text, const char* format,
                                    const qzDateTime& defaultDate) {
    if (!text || !format)
        return nullptr;
    FormatParser parser(text);
    if (!parser.Parse(format))
        return nullptr;

    // Supplies the date and time fields that the format did not find.
    const qzDateTime base = defaultDate.IsValid() ? defaultDate : IsValid() ? *this : Today();
    Tm fields = base.GetTm();
    parser.ApplyTo(fields);
    const qzDateTime result = LocalDateFromFields(fields);
    if (!result.IsValid())
        return nullptr;
    *this = result;
    return parser.GetPosition();
}

const char* qzDateTime::ParseTime(const char* text) {
    if (!text)
        return nullptr;

    DateScanner input(text);
    const bool noon = input.AcceptIgnoringCase(qzTranslate("noon"));
    if (noon || input.AcceptIgnoringCase(qzTranslate("midnight"))) {
        Set(noon ? 12 : 0, 0);
        return input.GetPosition();
    }

    // Order matters because ParseFormat accepts leftover text: "%H" tried first would read "10:30"
    // as 10, and "%H:%M" before "%I:%M %p" would drop the "PM" of "5:30 PM". "17:30" fails %I,
    // whose limit is 12, and reaches "%H:%M".
    for (const char* format :
         {"%I:%M:%S %p", "%H:%M:%S", "%I:%M %p", "%H:%M", "%I %p", "%H", "%X"}) {
        if (const char* const end = ParseFormat(text, format))
            return end;
    }
    return nullptr;
}
