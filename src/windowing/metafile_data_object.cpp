// Metafiles on the clipboard, with the one member of qzEnhMetaFile that needs it.
#include <qz/windowing/metafile_data_object.h>

#include <qz/graphics/display.h>
#include <qz/windowing/clipboard.h>

#include "core/checked_size.h"
#include "core/handles.h"

#include <memory>

namespace {

bool StoreCopy(const qzEnhMetaFile& metafile, void* buffer) {
    const HENHMETAFILE copy =
        metafile.Ok() ? ::CopyEnhMetaFileA(metafile.GetHENHMETAFILE(), nullptr) : nullptr;
    if (copy)
        *static_cast<HENHMETAFILE*>(buffer) = copy;
    return copy != nullptr;
}

bool Adopt(qzEnhMetaFile& metafile, HENHMETAFILE handle) {
    if (handle)
        metafile.SetHENHMETAFILE(handle);
    return handle != nullptr;
}

bool StoreOldPicture(const qzEnhMetaFile& metafile, METAFILEPICT& picture) {
    const qz::ScreenDC screen;
    const HENHMETAFILE handle = metafile.GetHENHMETAFILE();
    const UINT size = handle ? ::GetWinMetaFileBits(handle, 0, nullptr, MM_ANISOTROPIC, screen) : 0;
    const qz::Block<> bits = qz::TryAllocate(size);
    if (size == 0 || !bits ||
        !::GetWinMetaFileBits(handle, size, bits.get(), MM_ANISOTROPIC, screen))
        return false;
    const HMETAFILE converted = ::SetMetaFileBitsEx(size, bits.get());
    if (!converted)
        return false;

    qzSize extent = metafile.GetSize();
    qzPixelToHimetric(&extent.width, &extent.height);
    picture = {MM_ANISOTROPIC, extent.width, extent.height, converted};
    return true;
}

HENHMETAFILE ConvertOldPicture(const METAFILEPICT& picture) {
    const UINT size = ::GetMetaFileBitsEx(picture.hMF, 0, nullptr);
    const qz::Block<> bits = qz::TryAllocate(size);
    if (size == 0 || !bits || !::GetMetaFileBitsEx(picture.hMF, size, bits.get()))
        return nullptr;
    return ::SetWinMetaFileBits(size, bits.get(), qz::ScreenDC(), &picture);
}

} // namespace

bool qzEnhMetaFile::SetClipboard(int, int) const {
    if (!Ok() || !qzTheClipboard)
        return false;
    auto data = std::make_unique<qzEnhMetaFileDataObject>(*this);
    return qzTheClipboard->AddData(data.get()) && data.release();
}

void qzEnhMetaFileDataObject::SetMetafile(const qzEnhMetaFile& metafile) {
    m_metafile.Assign(metafile);
}

qzEnhMetaFile qzEnhMetaFileDataObject::GetMetafile() const {
    return m_metafile;
}

qzDataFormat qzEnhMetaFileDataObject::GetPreferredFormat(Direction) const {
    return qzDF_ENHMETAFILE;
}

size_t qzEnhMetaFileDataObject::GetFormatCount(Direction) const {
    return 2;
}

void qzEnhMetaFileDataObject::GetAllFormats(qzDataFormat* formats, Direction) const {
    formats[0] = qzDF_ENHMETAFILE;
    formats[1] = qzDF_METAFILE;
}

size_t qzEnhMetaFileDataObject::GetDataSize(const qzDataFormat& format) const {
    return format == qzDF_ENHMETAFILE ? 0 : sizeof(METAFILEPICT);
}

bool qzEnhMetaFileDataObject::GetDataHere(const qzDataFormat& format, void* buffer) const {
    return format == qzDF_ENHMETAFILE
               ? StoreCopy(m_metafile, buffer)
               : StoreOldPicture(m_metafile, *static_cast<METAFILEPICT*>(buffer));
}

bool qzEnhMetaFileDataObject::SetData(const qzDataFormat& format, size_t, const void* buffer) {
    return Adopt(m_metafile, format == qzDF_ENHMETAFILE
                                 ? *static_cast<const HENHMETAFILE*>(buffer)
                                 : ConvertOldPicture(*static_cast<const METAFILEPICT*>(buffer)));
}

void qzEnhMetaFileSimpleDataObject::SetMetafile(const qzEnhMetaFile& metafile) {
    m_metafile.Assign(metafile);
}

qzEnhMetaFile qzEnhMetaFileSimpleDataObject::GetMetafile() const {
    return m_metafile;
}

bool qzEnhMetaFileSimpleDataObject::GetDataHere(void* buffer) const {
    return StoreCopy(m_metafile, buffer);
}

bool qzEnhMetaFileSimpleDataObject::SetData(size_t, const void* buffer) {
    return Adopt(m_metafile, *static_cast<const HENHMETAFILE*>(buffer));
}
