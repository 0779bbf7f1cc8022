// Reading a date from free text and from the header of a mail.
#include <qz/core/translate.h>

#include "system/calendar.h"
#include "system/date_scanner.h"

#include <algorithm>

using namespace qz;

namespace {

constexpr char kDelimiters[] = ".,/-\t\r\n ";
constexpr char kIsoTimeDesignator = 'T';
constexpr int kAnyNameForm = qzDateTime::FullName | qzDateTime::AbbreviatedName;

struct NamedNumber {
    const char* name;
    int number;
};

constexpr NamedNumber kRelativeDays[] = {{"today", 0}, {"yesterday", -1}, {"tomorrow", 1}};

constexpr const char* kOrdinals[] = {
    "first",     "second",    "third",       "fourth",     "fifth",      "sixth",      "seventh",
    "eighth",    "ninth",     "tenth",       "eleventh",   "twelfth",    "thirteenth", "fourteenth",
    "fifteenth", "sixteenth", "seventeenth", "eighteenth", "nineteenth", "twentieth",
};

constexpr const char* kMailMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

/// In hours east of Greenwich.
constexpr NamedNumber kMailZones[] = {
    {"UT", 0},   {"UTC", 0},  {"GMT", 0},  {"AST", -4}, {"ADT", -3}, {"EST", -5}, {"EDT", -4},
    {"CST", -6}, {"CDT", -5}, {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7},
};

/// The military zones from 12 hours west to 12 hours east, with the signs that RFC 822 gives them.
constexpr std::string_view kMilitaryZones = "MLKIHGFEDCBAZNOPQRSTUVWXY";

constexpr char kMailZoneLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kMailSpace[] = " \t";
/// What may follow a zone name: white space, a line end or a comment.
constexpr char kAfterMailZone[] = " \t\r\n(";

/// Sorts the words of a free text into day, month, year and week day.
class DateWords {
public:
    /// False when the word cannot belong to the date, which ends before it.
    bool Take(const qzString& word) {
        unsigned long number;
        if (word.ToULong(&number))
            return TakeNumber(number, IsTwoDigitYear(word));
        if (const auto month = MonthFromName(word, kAnyNameForm))
            return TakeMonthName(*month, WeekDayFromName(word, kAnyNameForm));
        if (const auto weekDay = WeekDayFromName(word, kAnyNameForm))
            return Record(m_weekDay, *weekDay);
        for (size_t i = 0; i < std::size(kOrdinals); ++i) {
            if (word.CmpNoCase(kOrdinals[i]) == 0)
                return Record(m_day, i + 1);
        }
        if (const std::optional<unsigned long> day = NumberedDay(word))
            return Record(m_day, *day);
        return false;
    }

    /// Invalid when the words do not make a date.
    qzDateTime GetDate() const {
        if (m_weekDay && !m_day && !m_month && !m_year)
            return qzDateTime::Today().SetToWeekDayInSameWeek(*m_weekDay);

        const bool complete = m_weekDay ? m_month && m_year : m_month || !m_year;
        if (!m_day || !complete || m_year > kLastParsedYear)
            return qzDefaultDateTime;

        const qzDateTime date(*m_day, m_month.value_or(qzDateTime::InvalidMonth), GetYear());
        return !m_weekDay || date.GetWeekDay() == m_weekDay ? date : qzDefaultDateTime;
    }

private:
    template <typename Field, typename Value>
    static bool Record(std::optional<Field>& field, Value value) {
        if (field)
            return false;
        field = static_cast<Field>(value);
        return true;
    }

    /// A day written as "5th", "21st" or "22nd", the suffix agreeing with the number.
    static std::optional<unsigned long> NumberedDay(const qzString& word) {
        constexpr size_t kSuffixLength = 2;
        unsigned long day;
        if (word.Length() <= kSuffixLength ||
            !word.Left(word.Length() - kSuffixLength).ToULong(&day) || day < 1 || day > 31)
            return std::nullopt;
        const bool teen = day % 100 / 10 == 1;
        const unsigned units = teen ? 0 : day % 10;
        const char* const suffix = units == 1 ? "st" : units == 2 ? "nd" : units == 3 ? "rd" : "th";
        return word.Right(kSuffixLength).CmpNoCase(suffix) == 0 ? std::optional(day) : std::nullopt;
    }

    int GetYear() const { return m_year ? static_cast<int>(*m_year) : qzDateTime::InvalidYear; }

    /// "99" in "dec 25 99" is 1999, as a year of two digits is everywhere else; "0099" is 99.
    static bool IsTwoDigitYear(const qzString& word) {
        const qzString digits = word.StartsWith("+") ? word.Mid(1) : word;
        return digits.Length() <= 2;
    }

    bool TakeNumber(unsigned long number, bool twoDigits) {
        if (!m_month && number >= 1 && number <= kMonthsPerYear)
            return Record(m_month, number - 1);
        if (number == 0 || number > GetLastDay())
            return Record(m_year, twoDigits ? qz::YearOfTwoDigits(number) : number);
        return Record(m_day, number);
    }

    /// The year may still follow, as in "February 29, 2004", so without one the month is given
    /// the most days it can have; a day beyond the year's own is refused with the whole date.
    unsigned GetLastDay() const {
        constexpr int kALeapYear = 2000;
        if (!m_month)
            return 31;
        return qzDateTime::GetNumberOfDays(*m_month, m_year ? GetYear() : kALeapYear);
    }

    /// `weekDay` is what the same word means as a week day, as "mar" in "mar 21 ene 2003".
    bool TakeMonthName(qzDateTime::Month month, std::optional<qzDateTime::WeekDay> weekDay) {
        // A second month shows that the first was the week day of the same name.
        if (m_month && m_monthAlsoWeekDay && !m_weekDay) {
            m_weekDay = m_monthAlsoWeekDay;
            m_month = month;
            m_monthAlsoWeekDay = weekDay;
            return true;
        }
        // In "5 March" the number has been mistaken for the month.
        if (m_month && !Record(m_day, *m_month + 1))
            return false;
        m_month = month;
        m_monthAlsoWeekDay = weekDay;
        return true;
    }

    std::optional<unsigned short> m_day;
    std::optional<qzDateTime::Month> m_month;
    std::optional<unsigned long> m_year;
    std::optional<qzDateTime::WeekDay> m_weekDay;
    /// The week day that the name of the month found also names.
    std::optional<qzDateTime::WeekDay> m_monthAlsoWeekDay;
};

/// Gives the end of the last word that was taken.
const char* TakeWords(const char* text, DateWords& words) {
    for (;;) {
        const char* const start = text + std::strspn(text, kDelimiters);
        const char* const end = start + std::strcspn(start, kDelimiters);
        if (start == end)
            return text;
        if (words.Take(qzString(start, end))) {
            text = end;
            continue;
        }
        // The date may end inside a word that begins with its last number: at the time of ISO
        // 8601 ("2004-03-05T10:20:30") or at punctuation ("March 5, 2004;"), but not in a time.
        const char* const rest = start + std::strspn(start, "0123456789");
        const bool timeFollows =
            *rest == kIsoTimeDesignator && std::isdigit(static_cast<unsigned char>(rest[1]));
        const bool punctuationFollows = std::all_of(rest, end, [](char ch) {
            return static_cast<unsigned char>(ch) < 128 && std::ispunct(ch);
        });
        const bool endsInNumber = rest != start && (timeFollows || punctuationFollows);
        return endsInNumber && words.Take(qzString(start, rest)) ? rest : text;
    }
}

bool ReadMailDay(DateScanner& input, qzDateTime::Tm& fields) {
    return input.ReadDigits(2, fields.day) || input.ReadDigits(1, fields.day);
}

bool ReadMailMonth(DateScanner& input, qzDateTime::Tm& fields) {
    for (int month = 0; month < kMonthsPerYear; ++month) {
        if (input.Accept(kMailMonths[month])) {
            fields.month = qzDateTime::Month(month);
            return true;
        }
    }
    return false;
}

bool ReadMailYear(DateScanner& input, qzDateTime::Tm& fields) {
    unsigned short year;
    if (input.ReadDigits(4, year))
        fields.year = year;
    else if (input.ReadDigits(2, year))
        fields.year = year + (year < 50 ? 2000 : 1900); // as RFC 2822 settles it
    else
        return false;
    return true;
}

bool ReadMailTime(DateScanner& input, qzDateTime::Tm& fields) {
    return input.ReadDigits(2, fields.hour) && input.Accept(':') &&
           input.ReadDigits(2, fields.minute) &&
           (!input.Accept(':') || input.ReadDigits(2, fields.second));
}

/// Where a header line is folded, a line end stands before white space.
size_t FoldLength(const char* text) {
    const size_t lineEnd = text[0] == '\r' ? 1 : 0;
    const bool folded = text[lineEnd] == '\n' && text[lineEnd + 1] != '\0' &&
                        std::strchr(kMailSpace, text[lineEnd + 1]);
    return folded ? lineEnd + 1 : 0;
}

/// Mail folds white space freely, also across lines, and some servers pad a day of one digit
/// with a second space.
bool AcceptMailSpace(DateScanner& input) {
    const char* const start = input.GetPosition();
    const char* end = start;
    for (;;) {
        end += std::strspn(end, kMailSpace);
        const size_t fold = FoldLength(end);
        if (!fold)
            break;
        end += fold;
    }
    input.Skip(end - start);
    return end != start;
}

std::optional<int> HoursOfZoneName(std::string_view name) {
    if (const size_t place = kMilitaryZones.find(name); name.size() == 1 && place != name.npos)
        return static_cast<int>(place) - 12;
    for (const NamedNumber& zone : kMailZones) {
        if (name == zone.name)
            return zone.number;
    }
    return std::nullopt;
}

/// In seconds east of Greenwich.
std::optional<long> ReadMailZone(DateScanner& input) {
    const bool west = input.Accept('-');
    if (west || input.Accept('+')) {
        unsigned short hours;
        unsigned short minutes;
        // Every zone lies less than a day from Greenwich; "+9959" is no zone at all.
        if (!input.ReadDigits(2, hours) || !input.ReadDigits(2, minutes) || hours >= kHoursPerDay ||
            minutes >= kMinutesPerHour)
            return std::nullopt;
        return (hours * kSecondsPerHour + minutes * 60) * (west ? -1 : 1);
    }

    // A header line may keep its line end, and a comment may follow the zone.
    const char* const name = input.GetPosition();
    const size_t length = std::strspn(name, kMailZoneLetters);
    if (name[length] != '\0' && !std::strchr(kAfterMailZone, name[length]))
        return std::nullopt;
    const std::optional<int> hours = HoursOfZoneName(std::string_view(name, length));
    if (!hours)
        return std::nullopt;
    input.Skip(length);
    return *hours * kSecondsPerHour;
}

} // namespace

const char* qzDateTime::ParseDate(const char* text) {
    if (!text)
        return nullptr;

    DateScanner input(text);
    input.SkipSpace();
    for (const NamedNumber& day : kRelativeDays) {
        if (input.AcceptIgnoringCase(qzTranslate(day.name))) {
            *this = Today() + qzDateSpan::Days(day.number);
            return input.GetPosition();
        }
    }

    DateWords words;
    const char* const end = TakeWords(input.GetPosition(), words);
    const qzDateTime date = words.GetDate();
    if (!date.IsValid())
        return nullptr;
    *this = date;
    return end;
}

const char* qzDateTime::ParseDateTime(const char*) {
    return nullptr;
}

const char* qzDateTime::ParseRfc822Date(const char* text) {
    if (!text)
        return nullptr;

    // Only a comma before the day ends a week day; a comment after the zone may hold others.
    const size_t beforeComma = std::strcspn(text, ",");
    const bool weekDay = text[beforeComma] && beforeComma < std::strcspn(text, "0123456789");
    DateScanner input(weekDay ? text + beforeComma + 1 : text + std::strspn(text, kMailSpace));
    if (weekDay && !AcceptMailSpace(input))
        return nullptr;

    Tm fields;
    for (const auto read : {ReadMailDay, ReadMailMonth, ReadMailYear, ReadMailTime}) {
        if (!read(input, fields) || !AcceptMailSpace(input))
            return nullptr;
    }
    const std::optional<long> secondsEast = ReadMailZone(input);
    if (!secondsEast || !fields.IsValid())
        return nullptr;
    *this = DateFromFields(fields, *secondsEast);
    return input.GetPosition();
}
