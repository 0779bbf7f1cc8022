/// \file
/// The base of the drawing tools: small values that share a record holding the native handle.
#pragma once

#include <qz/core/object.h>

/// The shared record of a drawing tool. It owns the native handle that it holds.
class QZ_API qzGDIRefData : public qzObjectRefData {};

/// Copying a tool shares its record; changing one leaves its copies as they were.
/// Tools belong to the thread that runs the user interface.
class QZ_API qzGDIObject : public qzObject {
    QZ_CLASS(qzGDIObject)

public:
    qzGDIObject() = default;
    /// Shares the record. The visible flag stays with the object on which it was set.
    qzGDIObject(const qzGDIObject& other) : qzObject() { Ref(other); }
    qzGDIObject& operator=(const qzGDIObject& other) {
        Ref(other);
        return *this;
    }

    /// Makes the native object from the record.
    virtual bool RealizeResource();
    /// Deletes the native object and keeps the record, from which it can be made again.
    virtual bool FreeResource(bool force = false);
    /// Whether there is a record without a native object.
    virtual bool IsFree() const;
    virtual QZHANDLE GetResourceHandle() const;

    /// A "visible" tool is owned by the stock list that holds it.
    virtual bool GetVisible() const { return m_visible; }
    virtual void SetVisible(bool visible) { m_visible = visible; }

private:
    bool m_visible = false;
};
