#pragma once

#include <qz/core/array.h>
#include <qz/core/string_array.h>
#include <qz/streams/file.h>

class qzMBConv;

enum qzTextFileType : int {
    qzLINE_END_NONE, ///< A last line without a line end.
    qzLINE_END_UNIX, ///< LF
    qzLINE_END_DOS,  ///< CR LF
    qzLINE_END_MAC   ///< CR
};

/// A text held as lines, each with the line end that followed it. A derived class supplies the
/// storage. Text is kept as 8-bit characters: the converters are only handed on to the hooks.
class QZ_API qzTextBuffer {
public:
    enum qzTextBufferOpenMode { OPEN_FOR_READING, OPEN_FOR_WRITING };
    using ArrayFileType = qzArray<qzTextFileType>;

    /// The line end of the platform, qzLINE_END_DOS.
    static const qzTextFileType typeDefault;

    static const char* GetEOL(qzTextFileType type = typeDefault);

    /// The text with every line end made that of `type`; unchanged for qzLINE_END_NONE.
    static qzString Translate(const qzString& text, qzTextFileType type = typeDefault);

    qzTextBuffer() = default;
    explicit qzTextBuffer(const qzString& name) : m_name(name) {}
    qzTextBuffer(const qzTextBuffer&) = delete;
    qzTextBuffer& operator=(const qzTextBuffer&) = delete;
    virtual ~qzTextBuffer();

    bool Exists() const { return OnExists(); }

    /// Makes empty storage; false when it exists already. The lines are not touched.
    bool Create();
    bool Create(const qzString& name);

    /// Adds the stored lines to those already held. The storage is closed again at once.
    bool Open();
    bool Open(qzMBConv& conv);
    bool Open(const qzString& name);
    bool Open(const qzString& name, qzMBConv& conv);

    /// Forgets the lines without writing them.
    bool Close();

    /// Stores the lines, each with the line end of `type` or, for qzLINE_END_NONE, with its own.
    bool Write(qzTextFileType type = qzLINE_END_NONE);
    bool Write(qzTextFileType type, qzMBConv& conv);

    /// The commonest line end in a sample of the lines; typeDefault when that does not tell.
    qzTextFileType GuessType() const;

    bool IsOpen() const { return m_opened; }
    const qzString& GetBufferName() const { return m_name; }

    unsigned LineCount() const { return m_lines.GetCount(); }
    qzString& GetLineAt(unsigned index) { return m_lines[index]; }
    const qzString& GetLineAt(unsigned index) const { return m_lines[index]; }
    qzTextFileType GetLineEndAt(unsigned index) const { return m_types[index]; }

    void AppendLine(const qzString& text, qzTextFileType type = typeDefault);
    void InsertLineAt(const qzString& text, unsigned index, qzTextFileType type = typeDefault);
    void RemoveLineAt(unsigned index);
    void ClearLines();

    /// An index kept for a caller that reads line after line; Close() puts it back to 0.
    unsigned GetCurrentLine() const { return m_currentLine; }
    void SetCurrentLine(unsigned index) { m_currentLine = index; }

protected:
    virtual bool OnExists() const = 0;
    virtual bool OnOpen(const qzString& name, qzTextBufferOpenMode mode) = 0;
    virtual bool OnClose() = 0;
    virtual bool OnRead(qzMBConv& conv) = 0;
    virtual bool OnWrite(qzTextFileType type, qzMBConv& conv) = 0;

private:
    qzString m_name;
    ArrayFileType m_types;
    qzArrayString m_lines;
    unsigned m_currentLine = 0;
    bool m_opened = false;
};

/// The lines of a disk file. Write() replaces the file whole or, on failure, leaves it alone. The
/// byte-order mark of UTF-8 that a file may begin with is no part of its first line; a file read
/// with one is written with it again.
class QZ_API qzTextFile : public qzTextBuffer {
public:
    qzTextFile() = default;
    explicit qzTextFile(const qzString& name) : qzTextBuffer(name) {}

protected:
    bool OnExists() const override;
    bool OnOpen(const qzString& name, qzTextBufferOpenMode mode) override;
    bool OnClose() override;
    bool OnRead(qzMBConv& conv) override;
    bool OnWrite(qzTextFileType type, qzMBConv& conv) override;

private:
    qzFile m_file;
    bool m_utf8Mark = false;
};
