/// \file
/// Driving another program through OLE automation.
#pragma once

#include <qz/core/variant.h>

/// What Invoke() does with a member. These are Windows' DISPATCH_ values.
enum qzAutomationAction {
    qzAUTOMATION_CALL = 1,
    qzAUTOMATION_GET = 2,
    qzAUTOMATION_PUT = 4,
    qzAUTOMATION_PUT_REFERENCE = 8
};

/// An object of an automation server. The calling thread must have initialised OLE, as the library
/// does for the main thread.
///
/// A member may be a path such as "Sheet.Cells.Count". Arguments may be null, "long", "char",
/// "double", "bool", "string", "void*" (an IDispatch pointer), "list" or "stringlist"; one that
/// has a name is passed by that name, and must follow those without. Every "void*" in a result,
/// also within a list, is an IDispatch pointer with a reference that the caller must release.
class QZ_API qzAutomationObject : public qzObject {
public:
    /// Adopts an IDispatch pointer with its reference.
    explicit qzAutomationObject(void* dispatch = nullptr) : m_dispatch(dispatch) {}
    qzAutomationObject(const qzAutomationObject&) = delete;
    qzAutomationObject& operator=(const qzAutomationObject&) = delete;
    ~qzAutomationObject() override;

    void* GetDispatchPtr() const { return m_dispatch; }
    /// Releases the pointer held before, and adopts this one.
    void SetDispatchPtr(void* dispatch);

    /// These attach to a running server, or start one in a process of its own. They log a warning
    /// when they fail, and refuse silently if the object is attached already.
    bool GetInstance(const qzString& progId);
    bool CreateInstance(const qzString& progId);

    /// The arguments are `args`, or `ptrArgs` if that is null. A member that returns nothing, or a
    /// date, leaves `retValue` alone; a result of an unknown type makes it null and the call fail.
    bool Invoke(const qzString& member, int action, qzVariant& retValue, int noArgs,
                const qzVariant args[], const qzVariant* const ptrArgs[] = nullptr) const;

    // Of up to six separate arguments, the null ones are left out. Write an integer followed by a
    // literal 0 as qzVariant(0), lest the two be taken for a count and an array.

    /// The result is null on failure.
    qzVariant CallMethod(const qzString& member, int noArgs, const qzVariant args[]) const;
    qzVariant CallMethodArray(const qzString& member, int noArgs,
                              const qzVariant* const args[]) const;
    qzVariant CallMethod(const qzString& member, const qzVariant& a1 = qzNullVariant,
                         const qzVariant& a2 = qzNullVariant, const qzVariant& a3 = qzNullVariant,
                         const qzVariant& a4 = qzNullVariant, const qzVariant& a5 = qzNullVariant,
                         const qzVariant& a6 = qzNullVariant) const;

    /// The result is null on failure.
    qzVariant GetProperty(const qzString& property, int noArgs, const qzVariant args[]) const;
    qzVariant GetPropertyArray(const qzString& property, int noArgs,
                               const qzVariant* const args[]) const;
    qzVariant GetProperty(const qzString& property, const qzVariant& a1 = qzNullVariant,
                          const qzVariant& a2 = qzNullVariant, const qzVariant& a3 = qzNullVariant,
                          const qzVariant& a4 = qzNullVariant, const qzVariant& a5 = qzNullVariant,
                          const qzVariant& a6 = qzNullVariant) const;

    /// The last argument is the new value.
    bool PutProperty(const qzString& property, int noArgs, const qzVariant args[]);
    bool PutPropertyArray(const qzString& property, int noArgs, const qzVariant* const args[]);
    bool PutProperty(const qzString& property, const qzVariant& a1,
                     const qzVariant& a2 = qzNullVariant, const qzVariant& a3 = qzNullVariant,
                     const qzVariant& a4 = qzNullVariant, const qzVariant& a5 = qzNullVariant,
                     const qzVariant& a6 = qzNullVariant);

    /// An IDispatch pointer for the caller to release; null unless the property is an object.
    void* GetDispatchProperty(const qzString& property, int noArgs = 0,
                              const qzVariant args[] = nullptr) const;
    void* GetDispatchProperty(const qzString& property, int noArgs,
                              const qzVariant* const args[]) const;

    /// Attaches `object` to a property that is an object. On failure it stays as it was.
    bool GetObject(qzAutomationObject& object, const qzString& property, int noArgs = 0,
                   const qzVariant args[] = nullptr) const;
    bool GetObject(qzAutomationObject& object, const qzString& property, int noArgs,
                   const qzVariant* const args[]) const;

private:
    qzVariant Evaluate(const qzString& member, int action, int noArgs, const qzVariant args[],
                       const qzVariant* const ptrArgs[]) const;

    void* m_dispatch;
};
