#include "windowing/ole_data_object.h"

#include "windowing/data_blocks.h"

#include <algorithm>

namespace {

class qzIEnumFORMATETC final : public qz::ComObject<IEnumFORMATETC> {
public:
    explicit qzIEnumFORMATETC(std::vector<qzDataFormat> formats, size_t next = 0)
        : m_formats(std::move(formats)), m_next(next) {}

    STDMETHODIMP Next(ULONG wanted, FORMATETC* formats, ULONG* fetched) override {
        if (!formats)
            return E_POINTER;
        const ULONG count = Available(wanted);
        for (ULONG i = 0; i < count; ++i) {
            const qzDataFormat format = m_formats[m_next++];
            formats[i] = qz::MakeFormatEtc(format, qz::GetMediumOf(format));
        }
        if (fetched)
            *fetched = count;
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Skip(ULONG wanted) override {
        const ULONG count = Available(wanted);
        m_next += count;
        return count == wanted ? S_OK : S_FALSE;
    }

    STDMETHODIMP Reset() override {
        m_next = 0;
        return S_OK;
    }

    STDMETHODIMP Clone(IEnumFORMATETC** clone) override {
        if (!clone)
            return E_POINTER;
        *clone = qz::WithReference(new qzIEnumFORMATETC(m_formats, m_next));
        return S_OK;
    }

private:
    ULONG Available(ULONG wanted) const {
        return static_cast<ULONG>(std::min<size_t>(wanted, m_formats.size() - m_next));
    }

    const std::vector<qzDataFormat> m_formats;
    size_t m_next;
};

bool TravelsAsHandle(qzDataFormat format) {
    return format == qzDF_BITMAP || format == qzDF_ENHMETAFILE;
}

/// The format that a medium stands for: a handle says by itself what it is.
qzDataFormat GetFormatOf(const FORMATETC& request, const STGMEDIUM& medium) {
    switch (medium.tymed) {
    case TYMED_GDI: return qzDF_BITMAP;
    case TYMED_ENHMF: return qzDF_ENHMETAFILE;
    default: return request.cfFormat;
    }
}

/// Data objects trust their buffers to suit the format, so nothing else may reach them.
HRESULT CheckTransfer(const qzDataObject* data, const FORMATETC* request, const STGMEDIUM* medium,
                      qzDataObject::Direction direction) {
    if (!request || !medium)
        return E_INVALIDARG;
    if (!data)
        return OLE_E_NOTRUNNING;

    const qzDataFormat format = GetFormatOf(*request, *medium);
    if (medium->tymed != TYMED_HGLOBAL && medium->tymed != qz::GetMediumOf(format))
        return DV_E_TYMED;
    return data->IsSupported(format, direction) ? S_OK : DV_E_FORMATETC;
}

HRESULT Outcome(bool succeeded) {
    return succeeded ? S_OK : E_UNEXPECTED;
}

size_t MeasureBlock(qzDataObject& data, qzDataFormat format) {
    if (format == qzDF_METAFILE)
        return sizeof(METAFILEPICT);
    return data.GetDataSize(format) + (format.IsStandard() ? 0 : data.GetBufferOffset(format));
}

HRESULT RenderBlock(qzDataObject& data, qzDataFormat format, HGLOBAL handle) {
    if (TravelsAsHandle(format))
        return DV_E_TYMED;
    const qz::GlobalLocked<> block(handle);
    if (!block)
        return E_OUTOFMEMORY;
    if (block.GetSize() < MeasureBlock(data, format))
        return STG_E_MEDIUMFULL;

    void* start = format.IsStandard() ? block.Get()
                                      : data.SetSizeInBuffer(block.Get(), block.GetSize(), format);
    return Outcome(start && data.GetDataHere(format, start));
}

/// The receiver deletes what it is given, so it gets a copy.
HRESULT RenderBitmap(const qzDataObject& data, HBITMAP& copy) {
    HBITMAP own = nullptr;
    copy = data.GetDataHere(qzDF_BITMAP, &own) && own ? qz::CopyBitmap(own).Release() : nullptr;
    return Outcome(copy);
}

HRESULT AcceptBitmap(qzDataObject& data, qz::UniqueBitmap bitmap) {
    const HBITMAP handle = bitmap;
    if (!handle || !data.SetData(qzDF_BITMAP, 0, &handle))
        return E_UNEXPECTED;
    bitmap.Release();
    return S_OK;
}

HRESULT AcceptMetafileCopy(qzDataObject& data, HENHMETAFILE metafile) {
    const HENHMETAFILE copy = ::CopyEnhMetaFileA(metafile, nullptr);
    if (copy && data.SetData(qzDF_ENHMETAFILE, 0, &copy))
        return S_OK;
    ::DeleteEnhMetaFile(copy);
    return E_UNEXPECTED;
}

/// The data object keeps the handle that it is given: the medium's own only if that is ours to
/// keep.
HRESULT AcceptHandle(qzDataObject& data, STGMEDIUM& medium, bool mayKeep) {
    const bool isBitmap = medium.tymed == TYMED_GDI;
    if (!mayKeep)
        return isBitmap ? AcceptBitmap(data, qz::CopyBitmap(medium.hBitmap))
                        : AcceptMetafileCopy(data, medium.hEnhMetaFile);

    if (!(isBitmap ? data.SetData(qzDF_BITMAP, 0, &medium.hBitmap)
                   : data.SetData(qzDF_ENHMETAFILE, 0, &medium.hEnhMetaFile)))
        return E_UNEXPECTED;
    medium = {};
    return S_OK;
}

HRESULT AcceptRegistered(qzDataObject& data, qzDataFormat format, const qz::ForeignBlock& block) {
    size_t size = 0;
    const void* start = data.GetSizeFromBuffer(block.GetBytes(), &size, format);
    const size_t offset = data.GetBufferOffset(format);
    if (!start || size < offset || !block.Holds(start, size - offset))
        return DV_E_STGMEDIUM;
    return Outcome(data.SetData(format, size - offset, start));
}

HRESULT AcceptBlock(qzDataObject& data, qzDataFormat format, HGLOBAL handle) {
    if (format == qzDF_ENHMETAFILE)
        return DV_E_TYMED;
    const qz::ForeignBlock block(handle);
    if (!block.GetBytes())
        return E_OUTOFMEMORY;
    if (!format.IsStandard())
        return AcceptRegistered(data, format, block);

    const std::optional<size_t> length = qz::MeasureStandardData(format, block.GetReader());
    if (!length)
        return DV_E_STGMEDIUM;
    // A bitmap that comes in memory is a DIB, but the data object expects a handle.
    if (format == qzDF_BITMAP)
        return AcceptBitmap(data, qz::ReadDib(block.GetReader()).bitmap);
    return Outcome(data.SetData(format, *length, block.GetBytes()));
}

} // namespace

qzIDataObject::~qzIDataObject() {
    if (m_backReference)
        *m_backReference = nullptr;
    if (m_ownsData)
        delete m_data;
}

STDMETHODIMP qzIDataObject::QueryGetData(FORMATETC* request) {
    if (!request)
        return E_INVALIDARG;
    if (request->lindex != -1)
        return DV_E_LINDEX;
    if (request->dwAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!m_data)
        return OLE_E_NOTRUNNING;
    if (!m_data->IsSupported(request->cfFormat, qzDataObject::Get))
        return DV_E_FORMATETC;
    if (request->cfFormat == qzDF_BITMAP && !(request->tymed & (TYMED_GDI | TYMED_HGLOBAL)))
        return DV_E_TYMED;
    return S_OK;
}

STDMETHODIMP qzIDataObject::GetData(FORMATETC* request, STGMEDIUM* medium) {
    if (!medium)
        return E_INVALIDARG;
    *medium = {};
    if (const HRESULT refusal = QueryGetData(request); FAILED(refusal))
        return refusal;

    const qzDataFormat format = request->cfFormat;
    STGMEDIUM rendered = {};
    rendered.tymed = qz::GetMediumOf(format);
    qz::UniqueGlobal block;
    if (!TravelsAsHandle(format)) {
        if (format != qzDF_METAFILE && m_data->GetDataSize(format) == 0)
            return DV_E_FORMATETC;
        block.Reset(::GlobalAlloc(GHND | GMEM_DDESHARE, MeasureBlock(*m_data, format)));
        if (!block)
            return E_OUTOFMEMORY;
        rendered.hGlobal = block;
    }

    const HRESULT result = GetDataHere(request, &rendered);
    if (SUCCEEDED(result)) {
        block.Release();
        *medium = rendered;
    }
    return result;
}

STDMETHODIMP qzIDataObject::GetDataHere(FORMATETC* request, STGMEDIUM* medium) {
    if (const HRESULT refusal = CheckTransfer(m_data, request, medium, qzDataObject::Get))
        return refusal;

    switch (medium->tymed) {
    case TYMED_GDI: return RenderBitmap(*m_data, medium->hBitmap);
    case TYMED_ENHMF: return Outcome(m_data->GetDataHere(qzDF_ENHMETAFILE, &medium->hEnhMetaFile));
    default: return RenderBlock(*m_data, request->cfFormat, medium->hGlobal);
    }
}

STDMETHODIMP qzIDataObject::SetData(FORMATETC* request, STGMEDIUM* medium, BOOL release) {
    if (const HRESULT refusal = CheckTransfer(m_data, request, medium, qzDataObject::Set))
        return refusal;

    const HRESULT result = medium->tymed == TYMED_GDI || medium->tymed == TYMED_ENHMF
                               ? AcceptHandle(*m_data, *medium, release && !medium->pUnkForRelease)
                               : AcceptBlock(*m_data, request->cfFormat, medium->hGlobal);
    if (SUCCEEDED(result) && release)
        ::ReleaseStgMedium(medium);
    return result;
}

STDMETHODIMP qzIDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* canonical) {
    if (canonical)
        canonical->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP qzIDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
    if (!formats)
        return E_INVALIDARG;
    *formats = nullptr;
    if (!m_data)
        return OLE_E_NOTRUNNING;

    *formats = qz::WithReference(new qzIEnumFORMATETC(qz::ListFormats(
        *m_data, direction == DATADIR_GET ? qzDataObject::Get : qzDataObject::Set)));
    return S_OK;
}

STDMETHODIMP qzIDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP qzIDataObject::DUnadvise(DWORD) {
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP qzIDataObject::EnumDAdvise(IEnumSTATDATA**) {
    return OLE_E_ADVISENOTSUPPORTED;
}

std::vector<qzDataFormat> qz::ListFormats(const qzDataObjectBase& data,
                                          qzDataObjectBase::Direction direction) {
    std::vector<qzDataFormat> formats(data.GetFormatCount(direction));
    if (!formats.empty())
        data.GetAllFormats(formats.data(), direction);
    return formats;
}

DWORD qz::GetMediumOf(qzDataFormat format) {
    switch (format) {
    case qzDF_BITMAP: return TYMED_GDI;
    case qzDF_METAFILE: return TYMED_MFPICT;
    case qzDF_ENHMETAFILE: return TYMED_ENHMF;
    default: return TYMED_HGLOBAL;
    }
}

bool qz::DeliverMedium(qzDataObject& target, FORMATETC request, STGMEDIUM medium) {
    IDataObject* receiver = target.GetInterface();
    if (receiver && SUCCEEDED(receiver->SetData(&request, &medium, TRUE)))
        return true;
    ::ReleaseStgMedium(&medium);
    return false;
}
