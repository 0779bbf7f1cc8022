#include <qz/streams/text_stream.h>

#include <qz/streams/text_file.h>

#include "core/number_text.h"
#include "core/recoding.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

/// Far beyond the range of a double.
constexpr int kLargestExponent = 10000;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsSign(char c) {
    return c == '+' || c == '-';
}

bool IsDecimalPoint(char c) {
    return c == '.' || c == ',';
}

/// Returns to the stream the character that its last read gave, if that read gave one.
void PutBack(qzInputStream& stream, char c) {
    if (stream.LastRead() > 0)
        stream.Ungetch(c);
}

} // namespace

qzTextInputStream::qzTextInputStream(qzInputStream& stream, const qzString& separators)
    : m_stream(&stream), m_separators(separators) {}

void qzTextInputStream::SkipByteOrderMark() {
    // A stream that cannot tell where it is counts as one at its start.
    if (std::exchange(m_markChecked, true) || m_stream->TellI() > 0)
        return;
    char start[3] = {};
    unsigned count = 0;
    while (count < sizeof start && m_stream->IsStreamOk()) {
        start[count] = m_stream->GetC();
        if (m_stream->LastRead() == 0)
            break;
        if (start[count] != qz::kUtf8Mark[count]) {
            ++count;
            break;
        }
        ++count;
    }
    if (std::string_view(start, count) != qz::kUtf8Mark && count > 0)
        m_stream->Ungetch(start, count);
}

bool qzTextInputStream::IsSeparator(char c) const {
    return std::strchr(m_separators, c) != nullptr;
}

char qzTextInputStream::NextNonSeparators() {
    SkipByteOrderMark();
    while (m_stream->IsStreamOk()) {
        const char c = m_stream->GetC();
        if (m_stream->LastRead() == 0)
            break;
        if (c != '\n' && c != '\r' && !IsSeparator(c))
            return c;
    }
    return 0;
}

bool qzTextInputStream::EatEOL(const char& c) {
    if (c == '\r' && m_stream->IsStreamOk()) {
        if (const char next = m_stream->GetC(); next != '\n')
            PutBack(*m_stream, next);
    }
    return c == '\n' || c == '\r';
}

void qzTextInputStream::SkipIfEndOfLine(char c) {
    if (!EatEOL(c))
        PutBack(*m_stream, c);
}

qzString qzTextInputStream::ReadLine() {
    SkipByteOrderMark();
    qzString line;
    while (!m_stream->Eof()) {
        const char c = m_stream->GetC();
        if (m_stream->LastRead() == 0 || !m_stream->IsStreamOk() || EatEOL(c))
            break;
        line += c;
    }
    return line;
}

qzString qzTextInputStream::ReadWord() {
    qzString word;
    for (char c = NextNonSeparators(); c != 0;) {
        word += c;
        if (m_stream->Eof())
            break;
        c = m_stream->GetC();
        if (!m_stream->IsStreamOk() || IsSeparator(c) || EatEOL(c))
            break;
    }
    return word;
}

// Passes over a sign in `c`, leaving the next character there, and tells whether it was a minus.
bool qzTextInputStream::ReadSign(char& c) {
    const bool negative = c == '-';
    if (IsSign(c))
        c = m_stream->GetC();
    return negative;
}

qzUint32 qzTextInputStream::Read32() {
    char c = NextNonSeparators();
    if (c == 0)
        return 0;

    const bool negative = ReadSign(c);
    qzUint32 value = 0;
    for (; IsDigit(c); c = m_stream->GetC())
        value = value * 10 + (c - '0');
    SkipIfEndOfLine(c);
    return negative ? 0 - value : value;
}

double qzTextInputStream::ReadDouble() {
    char c = NextNonSeparators();
    if (c == 0)
        return 0;

    // The characters of the number are gathered and read at once, so that the value is the
    // double nearest to them, as the writer's shortest form needs.
    qzString number;
    if (IsSign(c)) {
        number += c;
        c = m_stream->GetC();
    }
    bool hasDigits = IsDigit(c);
    for (; IsDigit(c); c = m_stream->GetC())
        number += c;

    const bool hasPoint = IsDecimalPoint(c);
    if (hasPoint) {
        number += '.';
        c = m_stream->GetC();
        hasDigits = hasDigits || IsDigit(c);
        for (; IsDigit(c); c = m_stream->GetC())
            number += c;
    }

    if (hasDigits && (c == 'e' || c == 'E'))
        ReadExponent(c, number);
    else if (hasPoint)
        SkipIfEndOfLine(c);
    else
        PutBack(*m_stream, c);
    double value = 0;
    qz::ParseRealPrefix(number.View(), &value);
    return value;
}

// When no digits follow the marker it was no exponent, and all of it stays to be read.
void qzTextInputStream::ReadExponent(char marker, qzString& number) {
    const char first = m_stream->GetC();
    char c = first;
    const bool negative = ReadSign(c);
    if (!IsDigit(c)) {
        PutBack(*m_stream, c);
        if (IsSign(first))
            m_stream->Ungetch(first);
        m_stream->Ungetch(marker);
        return;
    }

    // Leading zeros are dropped and the rest kept short: beyond the range of a double, every
    // longer exponent gives the same value.
    int exponent = 0;
    for (; IsDigit(c); c = m_stream->GetC())
        exponent = std::min(exponent * 10 + (c - '0'), kLargestExponent);
    SkipIfEndOfLine(c);
    number << (negative ? "e-" : "e") << qz::IntegerText(exponent);
}

qzTextInputStream& qzTextInputStream::operator>>(qzString& word) {
    word = ReadWord();
    return *this;
}

qzTextInputStream& qzTextInputStream::operator>>(char& c) {
    SkipByteOrderMark();
    c = m_stream->IsStreamOk() ? m_stream->GetC() : 0;
    if (EatEOL(c))
        c = '\n';
    return *this;
}

qzTextInputStream& qzTextInputStream::operator>>(short& value) {
    value = static_cast<short>(Read16());
    return *this;
}

qzTextInputStream& qzTextInputStream::operator>>(unsigned short& value) {
    value = Read16();
    return *this;
}

qzTextInputStream& qzTextInputStream::operator>>(int& value) {
    value = static_cast<int>(Read32());
    return *this;
}

qzTextInputStream& qzTextInputStream::operator>>(unsigned& value) {
    value = Read32();
    return *this;
}

qzTextInputStream& qzTextInputStream::operator>>(double& value) {
    value = ReadDouble();
    return *this;
}

qzTextInputStream& qzTextInputStream::operator>>(float& value) {
    value = static_cast<float>(ReadDouble());
    return *this;
}

qzTextOutputStream::qzTextOutputStream(qzOutputStream& stream, qzEOL mode) : m_stream(&stream) {
    SetMode(mode);
}

qzTextOutputStream::~qzTextOutputStream() = default;

void qzTextOutputStream::SetMode(qzEOL mode) {
    m_mode = mode == qzEOL_NATIVE ? qzEOL_DOS : mode;
}

void qzTextOutputStream::WriteDouble(double value) {
    WriteString(qz::RealText(value));
}

void qzTextOutputStream::WriteString(const qzString& text) {
    const char* const lineEnd = m_mode == qzEOL_DOS ? "\r\n" : m_mode == qzEOL_MAC ? "\r" : "\n";
    // Text from Windows, such as that of a multi-line edit control, ends its lines with CR LF
    // already: where line ends are converted, that is one line end too, not a CR and another.
    const bool converts = m_mode == qzEOL_DOS || m_mode == qzEOL_MAC;
    qzString converted;
    converted.Alloc(text.Length());
    unsigned i = 0;
    // So is a CR LF written in two parts, as by `<< '\r' << '\n'`: the CR is written already, and
    // completes the line end with an LF, or is it alone.
    if (converts && m_wroteCR && text.StartsWith("\n")) {
        converted += m_mode == qzEOL_DOS ? "\n" : "";
        i = 1;
    }
    for (; i < text.Length(); ++i) {
        const bool pair =
            converts && text[i] == '\r' && i + 1 < text.Length() && text[i + 1] == '\n';
        if (pair || text[i] == '\n') {
            converted += lineEnd;
            i += pair ? 1 : 0;
        } else {
            converted += text[i];
        }
    }
    if (!text.IsEmpty())
        m_wroteCR = converts && text.Last() == '\r';
    m_stream->Write(converted.c_str(), converted.Length());
}

void qzTextOutputStream::Write32(qzUint32 value) {
    WriteString(qz::IntegerText(value));
}

qzTextOutputStream& qzTextOutputStream::operator<<(const char* text) {
    return *this << qzString(text);
}

qzTextOutputStream& qzTextOutputStream::operator<<(const qzString& text) {
    WriteString(text);
    return *this;
}

qzTextOutputStream& qzTextOutputStream::operator<<(char c) {
    return *this << qzString(c);
}

qzTextOutputStream& qzTextOutputStream::operator<<(short value) {
    return *this << int{value};
}

qzTextOutputStream& qzTextOutputStream::operator<<(unsigned short value) {
    return *this << unsigned{value};
}

qzTextOutputStream& qzTextOutputStream::operator<<(int value) {
    return *this << qz::IntegerText(value);
}

qzTextOutputStream& qzTextOutputStream::operator<<(unsigned value) {
    Write32(value);
    return *this;
}

qzTextOutputStream& qzTextOutputStream::operator<<(double value) {
    WriteDouble(value);
    return *this;
}

// As a float: 0.1f is "0.1", which reads back as the same float, not the double it widens to.
qzTextOutputStream& qzTextOutputStream::operator<<(float value) {
    WriteString(qz::RealText(value));
    return *this;
}

qzTextOutputStream& endl(qzTextOutputStream& stream) {
    return stream << '\n';
}

qzOutputStream& qzEndL(qzOutputStream& stream) {
    const char* const lineEnd = qzTextBuffer::GetEOL();
    return stream.Write(lineEnd, static_cast<unsigned>(std::strlen(lineEnd)));
}
