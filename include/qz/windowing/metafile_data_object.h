/// \file
/// Enhanced metafiles on the clipboard and in drag and drop.
#pragma once

#include <qz/graphics/metafile.h>
#include <qz/windowing/data_object.h>

/// Exchanges a metafile as qzDF_ENHMETAFILE, or converted to and from the old qzDF_METAFILE.
/// It keeps a copy of what it is given, and hands out copies.
class QZ_API qzEnhMetaFileDataObject : public qzDataObject {
public:
    qzEnhMetaFileDataObject() = default;
    explicit qzEnhMetaFileDataObject(const qzEnhMetaFile& metafile) { m_metafile.Assign(metafile); }

    virtual void SetMetafile(const qzEnhMetaFile& metafile);
    virtual qzEnhMetaFile GetMetafile() const;

    qzDataFormat GetPreferredFormat(Direction direction = Get) const override;
    size_t GetFormatCount(Direction direction = Get) const override;
    void GetAllFormats(qzDataFormat* formats, Direction direction = Get) const override;
    size_t GetDataSize(const qzDataFormat& format) const override;
    bool GetDataHere(const qzDataFormat& format, void* buffer) const override;
    /// Adopts an enhanced metafile; an old one stays the caller's.
    bool SetData(const qzDataFormat& format, size_t length, const void* buffer) override;

private:
    qzEnhMetaFile m_metafile;
};

/// Exchanges a metafile as qzDF_ENHMETAFILE only, and so can be part of a composite.
class QZ_API qzEnhMetaFileSimpleDataObject : public qzDataObjectSimple {
public:
    qzEnhMetaFileSimpleDataObject() : qzDataObjectSimple(qzDF_ENHMETAFILE) {}
    explicit qzEnhMetaFileSimpleDataObject(const qzEnhMetaFile& metafile)
        : qzEnhMetaFileSimpleDataObject() {
        m_metafile.Assign(metafile);
    }

    virtual void SetMetafile(const qzEnhMetaFile& metafile);
    virtual qzEnhMetaFile GetMetafile() const;

    using qzDataObjectSimple::GetDataHere;
    using qzDataObjectSimple::SetData;
    bool GetDataHere(void* buffer) const override;
    bool SetData(size_t length, const void* buffer) override;

private:
    qzEnhMetaFile m_metafile;
};
