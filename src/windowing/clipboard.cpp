// The OLE clipboard.
#include <qz/windowing/clipboard.h>

#include <qz/core/log.h>
#include <qz/core/module.h>
#include <qz/core/translate.h>

#include "windowing/clipboard_wait.h"
#include "windowing/ole_data_object.h"

#include <algorithm>

namespace {

/// OLE may not have heard yet that another program has copied something, so Windows is asked too.
bool IsOnClipboard(IDataObject* data) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(::GetClipboardOwner(), &owner);
    return owner == ::GetCurrentProcessId() && ::OleIsCurrentClipboard(data) == S_OK;
}

/// The formats of `source` that `target` accepts, in the order of the source.
std::vector<qzDataFormat> FindCommonFormats(IDataObject& source, const qzDataObject& target) {
    qz::ComPtr<IEnumFORMATETC> offers;
    const HRESULT result = qz::WhileOleClipboardBusy(
        [&] { return source.EnumFormatEtc(DATADIR_GET, offers.Receive()); });
    if (FAILED(result) || !offers) {
        qzLogSysError(result, "%s",
                      qzTranslate("Failed to retrieve the supported clipboard formats"));
        return {};
    }

    std::vector<qzDataFormat> common;
    for (FORMATETC offer; offers->Next(1, &offer, nullptr) == S_OK;) {
        ::CoTaskMemFree(offer.ptd);
        const qzDataFormat format = offer.cfFormat;
        if (target.IsSupported(format, qzDataObject::Set) &&
            std::find(common.begin(), common.end(), format) == common.end())
            common.push_back(format);
    }
    return common;
}

/// Wine's OLE lists a DIB that was copied without OLE, but cannot deliver it.
bool TransferDibDirectly(FORMATETC request, qzDataObject& target) {
    if (!target.GetInterface() || !qz::OpenClipboardWhenFree(nullptr))
        return false;
    STGMEDIUM medium = {TYMED_HGLOBAL, {}, nullptr};
    medium.hGlobal = ::GetClipboardData(CF_DIB);
    const HRESULT result = target.GetInterface()->SetData(&request, &medium, FALSE);
    ::CloseClipboard();
    return SUCCEEDED(result);
}

bool Transfer(IDataObject& source, qzDataFormat format, qzDataObject& target) {
    FORMATETC request = qz::MakeFormatEtc(format, qz::GetMediumOf(format));
    STGMEDIUM medium = {};
    HRESULT result = qz::WhileOleClipboardBusy([&] { return source.GetData(&request, &medium); });
    if (FAILED(result) && format == qzDF_BITMAP) {
        request.tymed = TYMED_HGLOBAL;
        result = source.GetData(&request, &medium);
    }
    if (FAILED(result) && format == qzDF_DIB)
        return TransferDibDirectly(request, target);
    return SUCCEEDED(result) && qz::DeliverMedium(target, request, medium);
}

} // namespace

qzClipboard* qzTheClipboard = nullptr;

class qzClipboardModule : public qzModule {
    QZ_CLASS(qzClipboardModule)

public:
    bool OnInit() override {
        qzTheClipboard = new qzClipboard;
        return true;
    }

    void OnExit() override { delete std::exchange(qzTheClipboard, nullptr); }
};

QZ_DYNAMIC_CLASS(qzClipboardModule, qzModule)
QZ_DYNAMIC_CLASS(qzClipboard, qzObject)

qzClipboard::~qzClipboard() {
    if (HoldsOwnData())
        qzClipboard::Clear();
    ForgetPendingData();
}

void qzClipboard::ForgetPendingData() {
    if (m_pendingData)
        std::exchange(m_pendingData, nullptr)->SetBackReference(nullptr);
}

bool qzClipboard::HoldsOwnData() const {
    return m_pendingData && IsOnClipboard(m_pendingData);
}

bool qzClipboard::SetData(qzDataObject* data) {
    return !data || AddData(data);
}

bool qzClipboard::AddData(qzDataObject* data) {
    auto* offered = static_cast<qzIDataObject*>(data ? data->GetInterface() : nullptr);
    if (!offered)
        return false;
    if (const HRESULT result =
            qz::WhileOleClipboardBusy([&] { return ::OleSetClipboard(offered); });
        FAILED(result)) {
        qzLogSysError(result, "%s", qzTranslate("Failed to put data on the clipboard"));
        return false;
    }

    ForgetPendingData();
    m_pendingData = offered;
    offered->SetBackReference(&m_pendingData);
    data->SetAutoDelete();
    return true;
}

bool qzClipboard::IsSupported(qzDataFormat format) {
    return qzIsClipboardFormatAvailable(format);
}

bool qzClipboard::GetData(qzDataObject& data) {
    qz::ComPtr<IDataObject> source;
    if (const HRESULT result = ::OleGetClipboard(source.Receive()); FAILED(result) || !source) {
        qzLogSysError(result, "%s", qzTranslate("Failed to get data from the clipboard"));
        return false;
    }

    for (const qzDataFormat format : FindCommonFormats(*source.Get(), data))
        if (Transfer(*source.Get(), format, data))
            return true;
    return false;
}

void qzClipboard::Clear() {
    qz::WhileOleClipboardBusy([] { return ::OleSetClipboard(nullptr); });
}

bool qzClipboard::Flush() {
    if (FAILED(qz::WhileOleClipboardBusy([] { return ::OleFlushClipboard(); })))
        return false;
    ForgetPendingData();
    return true;
}
