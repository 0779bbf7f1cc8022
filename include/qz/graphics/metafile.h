/// \file
/// Recording what is drawn, to play it back at any size.
#pragma once

#include <qz/graphics/dc.h>

/// A Windows enhanced metafile. Every copy owns a recording of its own.
class QZ_API qzEnhMetaFile : public qzObject {
    QZ_CLASS(qzEnhMetaFile)

public:
    qzEnhMetaFile() = default;
    /// An empty metafile that writes what is assigned to it into that file.
    explicit qzEnhMetaFile(const qzString& fileName) : m_fileName(fileName) {}
    /// The copy is kept in memory.
    qzEnhMetaFile(const qzEnhMetaFile& other) : qzObject() { Assign(other); }
    qzEnhMetaFile& operator=(const qzEnhMetaFile& other) {
        Assign(other);
        return *this;
    }
    ~qzEnhMetaFile() override;

    /// Replaces the recording by a copy of the other's.
    void Assign(const qzEnhMetaFile& other);
    void Free();

    bool Ok() const { return m_handle != nullptr; }
    const qzString& GetFileName() const { return m_fileName; }
    /// In screen pixels; (-1, -1) when there is no recording.
    qzSize GetSize() const;

    /// Stretches the picture into `rectBound`, or draws it at (0, 0) in its own size.
    bool Play(qzDC* dc, const qzRect* rectBound = nullptr) const;

    /// Puts a copy on qzTheClipboard. The width and the height are ignored.
    bool SetClipboard(int width = 0, int height = 0) const;

    QZHENHMETAFILE GetHENHMETAFILE() const { return m_handle; }
    /// Frees the recording and takes the handle over.
    void SetHENHMETAFILE(QZHENHMETAFILE handle);

private:
    qzString m_fileName;
    QZHENHMETAFILE m_handle = nullptr;
};

/// Records everything that is drawn on it. Destroying it unclosed discards the recording.
class QZ_API qzEnhMetaFileDC : public qzDC {
    QZ_CLASS(qzEnhMetaFileDC)

public:
    /// Records in memory when there is no file name. With a width or height of 0, Windows frames
    /// the picture around what is drawn.
    explicit qzEnhMetaFileDC(const qzString& fileName = qzString(), int width = 0, int height = 0,
                             const qzString& description = qzString());
    ~qzEnhMetaFileDC() override;

    /// Ends the recording and hands it to the caller. Null on failure, and the second time.
    qzEnhMetaFile* Close();
};
