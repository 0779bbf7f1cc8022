#include <qz/windowing/drag_drop.h>

#include <qz/core/log.h>

#include "windowing/com_object.h"

namespace {

constexpr DWORD kMouseButtons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON;

qzDragResult ToResult(DWORD effect) {
    if (effect & DROPEFFECT_COPY)
        return qzDRAG_COPY;
    return effect & DROPEFFECT_MOVE ? qzDRAG_MOVE : qzDRAG_NONE;
}

} // namespace

class qzIDropSource final : public qz::ComObject<IDropSource> {
public:
    explicit qzIDropSource(qzDropSource* source) : m_source(source) {}

    void Disconnect() { m_source = nullptr; }
    void BeginDrag() { m_buttons = 0; }

    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override {
        if (escapePressed || !m_source)
            return DRAGDROP_S_CANCEL;
        if (m_buttons == 0)
            m_buttons = keyState & kMouseButtons;
        return keyState & m_buttons ? S_OK : DRAGDROP_S_DROP;
    }

    STDMETHODIMP GiveFeedback(DWORD effect) override {
        const bool shown = m_source && m_source->GiveFeedback(ToResult(effect));
        return shown ? S_OK : DRAGDROP_S_USEDEFAULTCURSORS;
    }

private:
    qzDropSource* m_source;
    /// The buttons that were down when the drag began. Releasing them drops.
    DWORD m_buttons = 0;
};

qzDropSourceBase::qzDropSourceBase(const qzCursor& copyCursor, const qzCursor& moveCursor,
                                   const qzCursor& stopCursor)
    : m_copyCursor(copyCursor), m_moveCursor(moveCursor), m_stopCursor(stopCursor) {}

qzDropSourceBase::~qzDropSourceBase() = default;

const qzCursor& qzDropSourceBase::GetCursor(qzDragResult result) const {
    switch (result) {
    case qzDRAG_COPY: return m_copyCursor;
    case qzDRAG_MOVE: return m_moveCursor;
    default: return m_stopCursor;
    }
}

void qzDropSourceBase::SetCursor(qzDragResult result, const qzCursor& cursor) {
    const_cast<qzCursor&>(GetCursor(result)) = cursor;
}

bool qzDropSourceBase::GiveFeedback(qzDragResult) {
    return false;
}

qzDropSource::qzDropSource(qzWindow*, const qzCursor& copyCursor, const qzCursor& moveCursor,
                           const qzCursor& stopCursor)
    : qzDropSourceBase(copyCursor, moveCursor, stopCursor),
      m_interface(qz::WithReference(new qzIDropSource(this))) {}

qzDropSource::qzDropSource(qzDataObject& data, qzWindow* window, const qzCursor& copyCursor,
                           const qzCursor& moveCursor, const qzCursor& stopCursor)
    : qzDropSource(window, copyCursor, moveCursor, stopCursor) {
    SetData(data);
}

qzDropSource::~qzDropSource() {
    m_interface->Disconnect();
    m_interface->Release();
}

qzDragResult qzDropSource::DoDragDrop(int flags) {
    if (!GetDataObject())
        return qzDRAG_NONE;

    // The drag runs a message loop, in which the source and its data may be deleted.
    const qz::ComPtr<qzIDropSource> source(qz::WithReference(m_interface));
    const qz::ComPtr<IDataObject> data(qz::WithReference(GetDataObject()->GetInterface()));
    const bool mayMove = flags & qzDRAG_ALLOW_MOVE;
    DWORD effect = DROPEFFECT_NONE;
    source->BeginDrag();
    const HRESULT outcome =
        ::DoDragDrop(data, source, DROPEFFECT_COPY | (mayMove ? DROPEFFECT_MOVE : 0), &effect);

    if (outcome == DRAGDROP_S_CANCEL)
        return qzDRAG_CANCEL;
    if (outcome == DRAGDROP_S_DROP)
        return ToResult(effect) == qzDRAG_MOVE && !mayMove ? qzDRAG_COPY : ToResult(effect);
    if (FAILED(outcome))
        qzLogError("Drag & drop operation failed.");
    return qzDRAG_ERROR;
}

bool qzDropSource::GiveFeedback(qzDragResult result) {
    const HCURSOR cursor = GetCursor(result).GetHCURSOR();
    if (cursor)
        ::SetCursor(cursor);
    return cursor != nullptr;
}
