#include <qz/core/client_data.h>

qzClientDataContainer::~qzClientDataContainer() {
    Store(nullptr, qzCLIENT_DATA_NONE);
}

void qzClientDataContainer::DoSetClientObject(qzClientData* object) {
    Store(object, qzCLIENT_DATA_OBJECT);
}

qzClientData* qzClientDataContainer::DoGetClientObject() const {
    return m_type == qzCLIENT_DATA_OBJECT ? static_cast<qzClientData*>(m_data) : nullptr;
}

void qzClientDataContainer::DoSetClientData(void* data) {
    Store(data, qzCLIENT_DATA_UNTYPED);
}

void* qzClientDataContainer::DoGetClientData() const {
    return m_type == qzCLIENT_DATA_UNTYPED ? m_data : nullptr;
}

void qzClientDataContainer::Store(void* data, qzClientDataType type) {
    const qzClientData* const old = qzClientDataContainer::DoGetClientObject();
    m_data = data;
    m_type = type;
    if (old != data)
        delete old;
}
