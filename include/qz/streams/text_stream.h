/// \file
/// Lines, words and decimal numbers over a borrowed byte stream.
#pragma once

#include <qz/core/string.h>
#include <qz/streams/stream.h>

/// LF, CR and CR LF all end a line. At the end of the stream reads give an empty string or zero;
/// the byte stream's Eof() tells those from real values. The byte-order mark of UTF-8 that a stream
/// may begin with is no text, and is passed over.
class QZ_API qzTextInputStream {
public:
    explicit qzTextInputStream(qzInputStream& stream, const qzString& separators = " \t");

    /// The rest of the line, without its line end.
    qzString ReadLine();
    qzString ReadString() { return ReadLine(); }
    qzString ReadWord();

    /// A number with an optional sign, wrapped to the width of the result. When something else
    /// comes next, the result is 0 and it stays to be read.
    qzUint32 Read32();
    qzUint16 Read16() { return static_cast<qzUint16>(Read32()); }
    qzUint8 Read8() { return static_cast<qzUint8>(Read32()); }

    /// Takes a point or a comma as the decimal sign, whatever the locale.
    double ReadDouble();

    const qzString& GetSeparators() const { return m_separators; }
    void SetSeparators(const qzString& separators) { m_separators = separators; }

    /// Reads a word, not a line.
    qzTextInputStream& operator>>(qzString& word);

    /// Every kind of line end reads as one LF.
    qzTextInputStream& operator>>(char& c);
    qzTextInputStream& operator>>(short& value);
    qzTextInputStream& operator>>(unsigned short& value);
    qzTextInputStream& operator>>(int& value);
    qzTextInputStream& operator>>(unsigned& value);
    qzTextInputStream& operator>>(double& value);
    qzTextInputStream& operator>>(float& value);

protected:
    /// Skips separators and line ends; 0 at the end of the stream.
    char NextNonSeparators();

    /// Whether `c` ends a line. After a CR, a following LF is consumed.
    bool EatEOL(const char& c);

    /// Consumes the line end that `c` begins, or else pushes `c` back.
    void SkipIfEndOfLine(char c);

private:
    bool IsSeparator(char c) const;
    bool ReadSign(char& c);
    void ReadExponent(char marker, qzString& number);
    /// Passes over the mark of UTF-8 at the start of the stream, once, at the first read.
    void SkipByteOrderMark();

    qzInputStream* m_stream;
    qzString m_separators;
    bool m_markChecked = false;
};

/// What a text output stream writes for a line feed.
enum qzEOL : int { qzEOL_NATIVE, qzEOL_UNIX, qzEOL_MAC, qzEOL_DOS };

class QZ_API qzTextOutputStream {
public:
    explicit qzTextOutputStream(qzOutputStream& stream, qzEOL mode = qzEOL_NATIVE);
    virtual ~qzTextOutputStream();

    /// Writes six decimals.
    virtual void WriteDouble(double value);

    /// Everything that this class writes passes through here. In the DOS and Mac modes each LF, and
    /// each CR LF, also one written in two calls, is written as the mode's line end; the Unix mode
    /// writes the text as it stands.
    virtual void WriteString(const qzString& text);

    void Write32(qzUint32 value);
    void Write16(qzUint16 value) { Write32(value); }
    void Write8(qzUint8 value) { Write32(value); }

    /// qzEOL_NATIVE is stored as qzEOL_DOS.
    void SetMode(qzEOL mode = qzEOL_NATIVE);
    qzEOL GetMode() const { return m_mode; }

    qzTextOutputStream& operator<<(const char* text);
    qzTextOutputStream& operator<<(const qzString& text);
    qzTextOutputStream& operator<<(char c);
    qzTextOutputStream& operator<<(short value);
    qzTextOutputStream& operator<<(unsigned short value);
    qzTextOutputStream& operator<<(int value);
    qzTextOutputStream& operator<<(unsigned value);
    qzTextOutputStream& operator<<(double value);
    qzTextOutputStream& operator<<(float value);
    qzTextOutputStream& operator<<(qzTextOutputStream& (*manipulator)(qzTextOutputStream&)) {
        return manipulator(*this);
    }

private:
    qzOutputStream* m_stream;
    qzEOL m_mode = qzEOL_DOS;
    bool m_wroteCR = false; // the last text written ended with a CR that no LF followed
};

/// Ends a line in the stream's own convention: `text << 42 << endl`.
QZ_API qzTextOutputStream& endl(qzTextOutputStream& stream);

/// Writes the library's default line end, CR LF, to a byte stream.
QZ_API qzOutputStream& qzEndL(qzOutputStream& stream);
