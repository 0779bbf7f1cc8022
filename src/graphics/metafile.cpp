#include <qz/graphics/metafile.h>

#include <qz/graphics/display.h>

#include "core/handles.h"
#include "graphics/gdi_support.h"

#include <string>
#include <utility>

namespace {

const char* NullIfEmpty(const char* text) {
    return *text ? text : nullptr;
}

constexpr int kHimetricPerMM = 100;

/// To the nearest pixel: the frame is kept in whole hundredths of a millimetre, which truncating
/// would turn into a pixel less than was recorded.
int HimetricToNearestPixel(qzInt64 himetric, int pixels, int mm) {
    const qzInt64 units = qzInt64{mm} * kHimetricPerMM;
    return units ? static_cast<int>((2 * himetric * pixels + units) / (2 * units)) : 0;
}

} // namespace

QZ_DYNAMIC_CLASS(qzEnhMetaFile, qzObject)
QZ_ABSTRACT_CLASS(qzEnhMetaFileDC, qzDC)

qzEnhMetaFile::~qzEnhMetaFile() {
    Free();
}

void qzEnhMetaFile::Assign(const qzEnhMetaFile& other) {
    if (&other == this)
        return;
    // First, because the old recording keeps the file open.
    Free();
    if (other.m_handle)
        m_handle = ::CopyEnhMetaFileA(other.m_handle, NullIfEmpty(m_fileName.c_str()));
}

void qzEnhMetaFile::Free() {
    SetHENHMETAFILE(nullptr);
}

void qzEnhMetaFile::SetHENHMETAFILE(QZHENHMETAFILE handle) {
    if (m_handle && m_handle != handle)
        ::DeleteEnhMetaFile(m_handle);
    m_handle = handle;
}

qzSize qzEnhMetaFile::GetSize() const {
    ENHMETAHEADER header = {};
    if (!m_handle || !::GetEnhMetaFileHeader(m_handle, sizeof header, &header))
        return qzDefaultSize;
    const qzSize pixels = qzGetDisplaySize();
    const qzSize mm = qzGetDisplaySizeMM();
    return {HimetricToNearestPixel(header.rclFrame.right, pixels.width, mm.width),
            HimetricToNearestPixel(header.rclFrame.bottom, pixels.height, mm.height)};
}

bool qzEnhMetaFile::Play(qzDC* dc, const qzRect* rectBound) const {
    if (!m_handle || !dc)
        return false;
    const RECT target = qz::ToRECT(rectBound ? *rectBound : qzRect(qzPoint(), GetSize()));
    return ::PlayEnhMetaFile(dc->GetHDC(), m_handle, &target);
}

qzEnhMetaFileDC::qzEnhMetaFileDC(const qzString& fileName, int width, int height,
                                 const qzString& description) {
    const bool framed = width != 0 && height != 0;
    qzPixelToHimetric(&width, &height);
    const RECT frame = {0, 0, width, height};

    // Windows reads two terminated strings, the maker and the title, and a further terminator.
    const std::string names = description.c_str() + std::string(2, '\0');

    m_hDC = ::CreateEnhMetaFileA(qz::ScreenDC(), NullIfEmpty(fileName.c_str()),
                                 framed ? &frame : nullptr, NullIfEmpty(names.c_str()));
    m_ok = m_hDC != nullptr;
}

qzEnhMetaFileDC::~qzEnhMetaFileDC() {
    delete Close();
}

qzEnhMetaFile* qzEnhMetaFileDC::Close() {
    if (!std::exchange(m_ok, false))
        return nullptr;
    const HENHMETAFILE handle = ::CloseEnhMetaFile(std::exchange(m_hDC, nullptr));
    if (!handle)
        return nullptr;
    auto* metafile = new qzEnhMetaFile;
    metafile->SetHENHMETAFILE(handle);
    return metafile;
}
