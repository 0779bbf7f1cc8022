// The OLE side of data objects.
#pragma once

#include <qz/windowing/data_object.h>

#include "windowing/com_object.h"

#include <vector>

/// Through this OLE reads and writes a qzDataObject.
class qzIDataObject final : public qz::ComObject<IDataObject> {
public:
    explicit qzIDataObject(qzDataObject* data) : m_data(data) {}

    /// The data object is going; all calls fail from now on.
    void Disconnect() { m_data = nullptr; }
    void TakeOwnership() { m_ownsData = true; }
    /// Has this pointer set to null when the interface is deleted.
    void SetBackReference(qzIDataObject** reference) { m_backReference = reference; }

    STDMETHODIMP GetData(FORMATETC* request, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* request, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* request) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* request, FORMATETC* canonical) override;
    STDMETHODIMP SetData(FORMATETC* request, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override;
    STDMETHODIMP DUnadvise(DWORD) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override;

private:
    ~qzIDataObject() override;

    qzDataObject* m_data;
    bool m_ownsData = false;
    qzIDataObject** m_backReference = nullptr;
};

namespace qz {

std::vector<qzDataFormat> ListFormats(const qzDataObjectBase& data,
                                      qzDataObjectBase::Direction direction);

/// The TYMED_ value in which a format travels.
DWORD GetMediumOf(qzDataFormat format);

inline FORMATETC MakeFormatEtc(qzDataFormat format, DWORD media) {
    return {format, nullptr, DVASPECT_CONTENT, -1, media};
}

/// Gives `target` what was fetched from a source, and releases the medium either way.
bool DeliverMedium(qzDataObject& target, FORMATETC request, STGMEDIUM medium);

} // namespace qz
