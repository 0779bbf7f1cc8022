#include <qz/windowing/drag_drop.h>

#include "windowing/ole_data_object.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

qzDragResult SuggestAction(DWORD keyState, DWORD offered) {
    return (keyState & MK_CONTROL) || !(offered & DROPEFFECT_MOVE) ? qzDRAG_COPY : qzDRAG_MOVE;
}

/// A move that the source does not allow is a copy: the target has the data either way.
DWORD ToEffect(qzDragResult result, DWORD offered) {
    switch (result) {
    case qzDRAG_COPY: return offered & DROPEFFECT_COPY;
    case qzDRAG_MOVE:
        return offered & DROPEFFECT_MOVE ? DROPEFFECT_MOVE : offered & DROPEFFECT_COPY;
    case qzDRAG_LINK: return offered & DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

FORMATETC MakeRequest(qzDataFormat format) {
    return qz::MakeFormatEtc(format, TYMED_HGLOBAL | qz::GetMediumOf(format));
}

} // namespace

/// Any hook may delete the target, so each call holds a reference to this while it runs.
class qzIDropTarget final : public qz::ComObject<IDropTarget> {
public:
    explicit qzIDropTarget(qzDropTarget* target) : m_target(target) {}

    void Disconnect() { m_target = nullptr; }
    HWND GetWindow() const { return m_window; }
    void SetWindow(HWND window) { m_window = window; }
    /// The further native windows that the target takes drops on.
    std::vector<HWND>& Parts() { return m_parts; }

    STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

private:
    qz::ComPtr<IDropTarget> KeepAlive() { return qz::ComPtr<IDropTarget>(qz::WithReference(this)); }

    /// The point in the window's client coordinates; where the window has parts beside it, as a
    /// spin control has its text field, from the top left of all of them, as the window's
    /// position and size describe it.
    POINT ToClient(POINTL onScreen) const {
        POINT point = {onScreen.x, onScreen.y};
        RECT all = {};
        ::GetWindowRect(m_window, &all);
        bool beside = false;
        for (const HWND part : m_parts) {
            RECT rect = {};
            if (::IsChild(m_window, part) || !::GetWindowRect(part, &rect))
                continue;
            beside = true;
            all.left = std::min(all.left, rect.left);
            all.top = std::min(all.top, rect.top);
        }
        if (!beside) {
            ::ScreenToClient(m_window, &point);
            return point;
        }
        return {point.x - all.left, point.y - all.top};
    }

    qzDropTarget* m_target;
    HWND m_window = nullptr;
    std::vector<HWND> m_parts;
    /// The data of the drag in progress, if it was accepted.
    qz::ComPtr<IDataObject> m_dragged;
};

STDMETHODIMP qzIDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                      DWORD* effect) {
    const auto self = KeepAlive();
    const DWORD offered = std::exchange(*effect, DROPEFFECT_NONE);
    m_dragged.Reset();
    if (m_target && m_target->IsAcceptedData(data) && m_target) {
        m_dragged.Reset(qz::WithReference(data));
        const POINT at = ToClient(point);
        *effect =
            ToEffect(m_target->OnEnter(at.x, at.y, SuggestAction(keyState, offered)), offered);
    }
    return S_OK;
}

STDMETHODIMP qzIDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    const auto self = KeepAlive();
    const DWORD offered = std::exchange(*effect, DROPEFFECT_NONE);
    const qzDragResult suggested = m_dragged ? SuggestAction(keyState, offered) : qzDRAG_NONE;
    const POINT at = ToClient(point);
    if (m_target)
        *effect = ToEffect(m_target->OnDragOver(at.x, at.y, suggested), offered);
    return S_OK;
}

STDMETHODIMP qzIDropTarget::DragLeave() {
    const auto self = KeepAlive();
    if (m_target)
        m_target->OnLeave();
    m_dragged.Reset();
    return S_OK;
}

STDMETHODIMP qzIDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    const auto self = KeepAlive();
    const DWORD offered = std::exchange(*effect, DROPEFFECT_NONE);
    const POINT at = ToClient(point);
    if (m_target && m_target->OnDrop(at.x, at.y) && m_target) {
        m_target->SetDataSource(data);
        *effect = ToEffect(m_target->OnData(at.x, at.y, SuggestAction(keyState, offered)), offered);
        if (m_target)
            m_target->SetDataSource(nullptr);
    }
    m_dragged.Reset();
    return S_OK;
}

qzDropTargetBase::~qzDropTargetBase() {
    delete m_dataObject;
}

void qzDropTargetBase::SetDataObject(qzDataObject* data) {
    if (data != m_dataObject)
        delete std::exchange(m_dataObject, data);
}

qzDragResult qzDropTargetBase::OnEnter(qzCoord x, qzCoord y, qzDragResult suggested) {
    return OnDragOver(x, y, suggested);
}

qzDragResult qzDropTargetBase::OnDragOver(qzCoord, qzCoord, qzDragResult suggested) {
    return suggested;
}

void qzDropTargetBase::OnLeave() {}

qzDropTarget::qzDropTarget(qzDataObject* data)
    : qzDropTargetBase(data), m_interface(qz::WithReference(new qzIDropTarget(this))) {}

qzDropTarget::~qzDropTarget() {
    Revoke(m_interface->GetWindow());
    m_interface->Disconnect();
    m_interface->Release();
}

bool qzDropTarget::Register(QZHWND hwnd) {
    if (m_interface->GetWindow())
        return m_interface->GetWindow() == hwnd;
    if (FAILED(::CoLockObjectExternal(m_interface, TRUE, FALSE)))
        return false;
    if (FAILED(::RegisterDragDrop(hwnd, m_interface))) {
        ::CoLockObjectExternal(m_interface, FALSE, TRUE);
        return false;
    }
    m_interface->SetWindow(hwnd);
    return true;
}

bool qzDropTarget::RegisterPart(QZHWND part) {
    std::vector<HWND>& parts = m_interface->Parts();
    if (!part || !m_interface->GetWindow() || part == m_interface->GetWindow() ||
        std::find(parts.begin(), parts.end(), part) != parts.end())
        return false;
    if (FAILED(::RegisterDragDrop(part, m_interface)))
        return false;
    parts.push_back(part);
    return true;
}

void qzDropTarget::RevokePart(QZHWND part) {
    std::vector<HWND>& parts = m_interface->Parts();
    const auto found = std::find(parts.begin(), parts.end(), part);
    if (found == parts.end())
        return;
    ::RevokeDragDrop(part);
    parts.erase(found);
}

void qzDropTarget::Revoke(QZHWND hwnd) {
    if (!hwnd || hwnd != m_interface->GetWindow())
        return;
    for (const HWND part : std::exchange(m_interface->Parts(), {}))
        ::RevokeDragDrop(part);
    ::RevokeDragDrop(hwnd);
    ::CoLockObjectExternal(m_interface, FALSE, TRUE);
    m_interface->SetWindow(nullptr);
}

bool qzDropTarget::OnDrop(qzCoord, qzCoord) {
    return true;
}

qzDataFormat qzDropTarget::GetSupportedFormat(IDataObject* source) const {
    if (!source || !GetDataObject())
        return qzFormatInvalid;

    for (const qzDataFormat format : qz::ListFormats(*GetDataObject(), qzDataObject::Set)) {
        FORMATETC request = MakeRequest(format);
        if (source->QueryGetData(&request) == S_OK)
            return format;
    }
    return qzFormatInvalid;
}

bool qzDropTarget::IsAcceptedData(IDataObject* source) const {
    return GetSupportedFormat(source) != qzFormatInvalid;
}

bool qzDropTarget::GetData() {
    const qzDataFormat format = GetSupportedFormat(m_dataSource);
    FORMATETC request = MakeRequest(format);
    STGMEDIUM medium = {};
    return format != qzFormatInvalid && SUCCEEDED(m_dataSource->GetData(&request, &medium)) &&
           qz::DeliverMedium(*GetDataObject(), request, medium);
}

qzTextDropTarget::qzTextDropTarget() : qzDropTarget(new qzTextDataObject) {}

qzDragResult qzTextDropTarget::OnData(qzCoord x, qzCoord y, qzDragResult suggested) {
    const auto* data = dynamic_cast<qzTextDataObject*>(GetDataObject());
    return data && GetData() && OnTextDropped(x, y, data->GetText()) ? suggested : qzDRAG_NONE;
}

qzFileDropTarget::qzFileDropTarget() : qzDropTarget(new qzFileDataObject) {}

qzDragResult qzFileDropTarget::OnData(qzCoord x, qzCoord y, qzDragResult suggested) {
    const auto* data = dynamic_cast<qzFileDataObject*>(GetDataObject());
    if (!data || !GetData())
        return qzDRAG_NONE;
    // A copy, since the hook may delete the target.
    const qzArrayString names = data->GetFilenames();
    return OnFilesDropped(x, y, names) ? suggested : qzDRAG_NONE;
}
