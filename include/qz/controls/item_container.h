#pragma once

#include <qz/controls/control.h>
#include <qz/core/string_array.h>

/// A list of strings with a selection and one client value for each item. An index out of range
/// is ignored, and reads as an empty string or null.
///
/// The first client value decides whether the container holds owned objects or untyped pointers.
/// From then on values of the other kind are refused, and read as null.
class QZ_API qzItemContainer {
public:
    virtual ~qzItemContainer();

    virtual void Clear() = 0;
    virtual void Delete(int n) = 0;
    virtual int GetCount() const = 0;
    virtual qzString GetString(int n) const = 0;
    /// The item keeps its place and its client value.
    virtual void SetString(int n, const qzString& text) = 0;
    /// The first item with this text, ignoring case, or qzNOT_FOUND.
    virtual int FindString(const qzString& text) const = 0;
    /// Sends no event.
    virtual void Select(int n) = 0;
    /// qzNOT_FOUND if nothing is selected.
    virtual int GetSelection() const = 0;

    bool IsEmpty() const { return GetCount() == 0; }
    qzString GetStringSelection() const;

    /// These return the index of the new item, which in a sorted control need not be the last.
    int Append(const qzString& text) { return DoAppend(text); }
    int Append(const qzString& text, void* data);
    int Append(const qzString& text, qzClientData* object);
    void Append(const qzArrayString& strings);

    /// Takes ownership, even of an object that it has to refuse, and deletes the one held before.
    void SetClientObject(int n, qzClientData* object);
    qzClientData* GetClientObject(int n) const;
    void SetClientData(int n, void* data);
    void* GetClientData(int n) const;
    bool HasClientObjectData() const { return m_itemDataType == qzCLIENT_DATA_OBJECT; }
    bool HasClientUntypedData() const { return m_itemDataType == qzCLIENT_DATA_UNTYPED; }

protected:
    virtual int DoAppend(const qzString& text) = 0;
    virtual void DoSetItemClientData(int n, void* data) = 0;
    virtual void* DoGetItemClientData(int n) const = 0;
    virtual void DoSetItemClientObject(int n, qzClientData* object) = 0;
    virtual qzClientData* DoGetItemClientObject(int n) const = 0;

    bool HasItem(int n) const { return n >= 0 && n < GetCount(); }
    /// Deletes the client objects, if that is what the items hold.
    void DeleteClientObjects();

    qzClientDataType m_itemDataType = qzCLIENT_DATA_NONE;
};

/// A control that shows the items of a container.
class QZ_API qzControlWithItems : public qzControl, public qzItemContainer {
public:
    /// Removes all items.
    void Clear() override = 0;

    // With an index these concern an item, without one the control itself.
    using qzControl::GetClientData;
    using qzControl::GetClientObject;
    using qzControl::SetClientData;
    using qzControl::SetClientObject;
    using qzItemContainer::GetClientData;
    using qzItemContainer::GetClientObject;
    using qzItemContainer::SetClientData;
    using qzItemContainer::SetClientObject;

protected:
    /// Sends an event with the index, text and client value of item `n`, which may be qzNOT_FOUND.
    bool SendItemEvent(qzCommandEvent& event, int n);
    /// The width of the widest item, or a default if there is no text at all.
    int GetWidestItemWidth() const;
};
