#pragma once

#include <qz/core/client_data.h>
#include <qz/core/string.h>

/// The base of cell renderers and editors, which are shared by counting references. A new one has
/// one reference. A getter gives its caller a reference, and a setter takes over the caller's.
class QZ_API qzGridCellWorker : public qzClientDataContainer {
public:
    void AddRef() { ++m_refCount; }
    /// Deletes the object with its last reference.
    void Release();

    /// Receives what follows the colon in a type name such as "double:8,2".
    virtual void SetParameters(const qzString& params);

protected:
    ~qzGridCellWorker() override;

private:
    int m_refCount = 1;
};
