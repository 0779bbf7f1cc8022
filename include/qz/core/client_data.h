/// \file
/// Data that an application attaches to an object of the library.
#pragma once

#include <qz/core/defs.h>

/// The base of attached objects that their holder owns and deletes.
class QZ_API qzClientData {
public:
    virtual ~qzClientData() = default;
};

enum qzClientDataType { qzCLIENT_DATA_NONE, qzCLIENT_DATA_OBJECT, qzCLIENT_DATA_UNTYPED };

/// Gives a class one slot for either an owned object or an untyped pointer. Setting one kind
/// replaces the other, and asking for the kind that is not held gives null.
class QZ_API qzClientDataContainer {
public:
    qzClientDataContainer() = default;
    qzClientDataContainer(const qzClientDataContainer&) = delete;
    qzClientDataContainer& operator=(const qzClientDataContainer&) = delete;
    virtual ~qzClientDataContainer();

    /// Takes ownership, and deletes the object held before.
    void SetClientObject(qzClientData* object) { DoSetClientObject(object); }
    qzClientData* GetClientObject() const { return DoGetClientObject(); }

    /// Only stores the pointer.
    void SetClientData(void* data) { DoSetClientData(data); }
    void* GetClientData() const { return DoGetClientData(); }

    qzClientDataType GetClientDataType() const { return m_type; }

protected:
    virtual void DoSetClientObject(qzClientData* object);
    virtual qzClientData* DoGetClientObject() const;
    virtual void DoSetClientData(void* data);
    virtual void* DoGetClientData() const;

private:
    void Store(void* data, qzClientDataType type);

    void* m_data = nullptr;
    qzClientDataType m_type = qzCLIENT_DATA_NONE;
};
