/// \file
/// The root class, its shared data, and the run-time class records.
#pragma once

#include <qz/core/defs.h>

#include <type_traits>

class qzHashTable;
class qzObject;

/// Makes a default-constructed object, which the caller owns.
using qzObjectFactory = qzObject* (*)();

/// Describes one class at run time. A record links itself into a global list when it is built;
/// classes get theirs from QZ_CLASS and QZ_DYNAMIC_CLASS or QZ_ABSTRACT_CLASS.
///
/// Once the library has started, any thread may find records, test kinds and create objects by
/// name, several at once: records and their index only change when a library that holds records is
/// loaded or unloaded, or the index is built again, which is for the main thread while no other
/// thread looks records up.
class QZ_API qzClassInfo {
public:
    /// The names are borrowed for the life of the record.
    qzClassInfo(const char* className, const char* baseName1, const char* baseName2, int size,
                qzObjectFactory factory);
    qzClassInfo(const qzClassInfo&) = delete;
    qzClassInfo& operator=(const qzClassInfo&) = delete;
    ~qzClassInfo();

    const char* GetClassName() const { return m_className; }
    const char* GetBaseClassName1() const { return m_baseName1; }
    const char* GetBaseClassName2() const { return m_baseName2; }
    /// Null until InitializeClasses() has run.
    const qzClassInfo* GetBaseClass1() const { return m_base1; }
    const qzClassInfo* GetBaseClass2() const { return m_base2; }
    int GetSize() const { return m_size; }
    qzObjectFactory GetFactory() const { return m_factory; }
    qzClassInfo* GetNext() const { return m_next; }

    /// A new object that the caller owns; null for a class without a factory.
    qzObject* CreateObject() const { return m_factory ? m_factory() : nullptr; }

    /// Whether this is `info` or derives from it. Before InitializeClasses() no base is known.
    bool IsKindOf(const qzClassInfo* info) const;

    /// Of several records with one name, the one built last.
    static qzClassInfo* FindClass(const char* name);

    /// Indexes the records by name and links each to its bases.
    static void InitializeClasses();
    /// Drops the index; the links to the bases stay.
    static void CleanUpClasses();

    /// The record built last; GetNext() leads to the earlier ones.
    static qzClassInfo* sm_first;
    /// The index by name; null outside InitializeClasses() and CleanUpClasses().
    static qzHashTable* sm_classTable;

private:
    friend class qzPluginLibrary;

    void AddToIndex();
    void RemoveFromIndex();
    void ResolveBases();
    /// Takes the record out of the index and the list.
    void Withdraw();

    const char* m_className;
    const char* m_baseName1;
    const char* m_baseName2;
    int m_size;
    qzObjectFactory m_factory;
    const qzClassInfo* m_base1 = nullptr;
    const qzClassInfo* m_base2 = nullptr;
    qzClassInfo* m_next;
};

/// A new object of the named class, which the caller owns; null if the class is unknown or has no
/// factory.
QZ_API qzObject* qzCreateDynamicObject(const char* name);

/// Gives a class its own record. Stands first in the class body and leaves the access private.
#define QZ_CLASS(Class)                                                                            \
public:                                                                                            \
    using RecordedClass = Class;                                                                   \
    static qzClassInfo sm_class##Class;                                                            \
    static qzClassInfo* GetStaticClassInfo() {                                                     \
        return &sm_class##Class;                                                                   \
    }                                                                                              \
    qzClassInfo* GetClassInfo() const override;                                                    \
                                                                                                   \
private:

/// What the three macros below expand to.
#define QZ_CLASS_RECORD(Class, name, baseName, factory)                                            \
    qzClassInfo Class::sm_class##Class(name, baseName, nullptr, sizeof(Class), factory);           \
    qzClassInfo* Class::GetClassInfo() const {                                                     \
        return &sm_class##Class;                                                                   \
    }

/// Defines the record of a class that can be created by name, under names of one's choice.
#define QZ_NAMED_CLASS(Class, name, baseName)                                                      \
    QZ_CLASS_RECORD(Class, name, baseName, []() -> qzObject* { return new Class; })

/// Defines the record of a class that can be created by name.
#define QZ_DYNAMIC_CLASS(Class, Base) QZ_NAMED_CLASS(Class, #Class, #Base)

/// Defines the record of a class that cannot be created by name.
#define QZ_ABSTRACT_CLASS(Class, Base) QZ_CLASS_RECORD(Class, #Class, #Base, nullptr)

/// Data that several objects share. The count is not safe across threads.
class QZ_API qzObjectRefData {
public:
    qzObjectRefData() = default;
    /// A copy starts with one owner, whatever the original has.
    qzObjectRefData(const qzObjectRefData&) {}
    qzObjectRefData& operator=(const qzObjectRefData&) { return *this; }
    virtual ~qzObjectRefData();

    int GetRefCount() const { return m_count; }

private:
    friend class qzObject;

    int m_count = 1;
};

/// The root of the classes that know their type at run time. Copies share their reference data.
class QZ_API qzObject {
public:
    using RecordedClass = qzObject;
    static qzClassInfo sm_classqzObject;
    static qzClassInfo* GetStaticClassInfo() { return &sm_classqzObject; }
    virtual qzClassInfo* GetClassInfo() const;

    qzObject() = default;
    qzObject(const qzObject& other) { InitFrom(other); }
    qzObject& operator=(const qzObject& other) {
        Ref(other);
        return *this;
    }
    virtual ~qzObject();

    bool IsKindOf(const qzClassInfo* info) const;

    /// Drops the own data and shares that of `other`.
    void Ref(const qzObject& other);
    /// Drops the data, which is deleted with its last owner.
    void UnRef();

    qzObjectRefData* GetRefData() const { return m_refData; }
    /// Drops the own data and takes over the caller's reference to `data`.
    void SetRefData(qzObjectRefData* data);

protected:
    /// Makes sure that there is data and that nobody shares it. Call before every change.
    void AllocExclusive();

    /// A class that calls AllocExclusive() overrides both of these.
    virtual qzObjectRefData* CreateRefData() const;
    virtual qzObjectRefData* CloneRefData(const qzObjectRefData* data) const;

    qzObjectRefData* m_refData = nullptr;

private:
    void InitFrom(const qzObject& other);
};

/// The record of class T.
template <typename T>
qzClassInfo* qzClassOf() {
    static_assert(std::is_same_v<typename T::RecordedClass, std::remove_cv_t<T>>,
                  "the class has no record of its own: add QZ_CLASS, or use dynamic_cast");
    return T::GetStaticClassInfo();
}

/// The object as a T; null if it is null or of another kind.
template <typename T>
T* qzDynamicCast(qzObject* object) {
    return object && object->IsKindOf(qzClassOf<T>()) ? static_cast<T*>(object) : nullptr;
}

template <typename T>
const T* qzDynamicCast(const qzObject* object) {
    return qzDynamicCast<T>(const_cast<qzObject*>(object));
}
