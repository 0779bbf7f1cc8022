/*
 * Keeps class records in a linked list, finds them by name to create objects, and gives objects
 * counted data that several can share. Without the table that InitializeClasses() builds,
 * FindClass() walks the list; with it, lookups use the table alone. InitializeClasses() also
 * resolves the base pointers that IsKindOf() follows. An object lets go of its data through
 * SetRefData(), which deletes it once its count reaches zero.
 */
#include <qz/core/object.h>

#include <qz/core/hash.h>

#include <cstring>
#include <utility>

// Both are constant-initialized, so static records constructed at start-up, from whichever source
// file, already find a valid list.
qzClassInfo* qzClassInfo::sm_first = nullptr;
qzHashTable* qzClassInfo::sm_classTable = nullptr;

QZ_CLASS_RECORD(qzObject, "qzObject", nullptr, nullptr)

qzClassInfo::qzClassInfo(const char* className, const char* baseName1, const char* baseName2,
                         int size, qzObjectFactory factory)
    : m_className(className), m_baseName1(baseName1), m_baseName2(baseName2), m_size(size),
      m_factory(factory), m_next(std::exchange(sm_first, this)) {}

qzClassInfo::~qzClassInfo() {
    Withdraw();
}

// May run twice, as when the destructor follows an explicit call: the second time neither the
// index nor the list holds the record.
void qzClassInfo::Withdraw() {
    RemoveFromIndex();
    qzClassInfo** link = &sm_first;
    while (*link && *link != this)
        link = &(*link)->m_next;
    if (*link)
        *link = m_next;
}

bool qzClassInfo::IsKindOf(const qzClassInfo* info) const {
    return info == this || (m_base1 && m_base1->IsKindOf(info)) ||
           (m_base2 && m_base2->IsKindOf(info));
}

qzClassInfo* qzClassInfo::FindClass(const char* name) {
    if (!name)
        return nullptr;
    if (sm_classTable)
        return reinterpret_cast<qzClassInfo*>(sm_classTable->Get(name));
    qzClassInfo* info = sm_first;
    while (info && !(info->m_className && std::strcmp(info->m_className, name) == 0))
        info = info->m_next;
    return info;
}

void qzClassInfo::InitializeClasses() {
    CleanUpClasses();
    sm_classTable = new qzHashTable(qzKEY_STRING);
    for (qzClassInfo* info = sm_first; info; info = info->m_next)
        info->AddToIndex();
    // A second pass, since FindClass() now asks only the table: a base may stand later in the list
    // than its derived class.
    for (qzClassInfo* info = sm_first; info; info = info->m_next)
        info->ResolveBases();
}

void qzClassInfo::CleanUpClasses() {
    delete std::exchange(sm_classTable, nullptr);
}

// A record is not a qzObject, but the index never owns or touches what it holds.
void qzClassInfo::AddToIndex() {
    if (sm_classTable && m_className)
        sm_classTable->Put(m_className, reinterpret_cast<qzObject*>(this));
}

// Goes by address, since another record may bear the same name.
void qzClassInfo::RemoveFromIndex() {
    if (!sm_classTable)
        return;
    const qzList* const bucket = sm_classTable->FindBucket(qzHashTable::MakeKey(m_className));
    if (qzNode* const node = bucket ? bucket->Find(reinterpret_cast<qzObject*>(this)) : nullptr)
        sm_classTable->DeleteEntry(node);
}

void qzClassInfo::ResolveBases() {
    m_base1 = FindClass(m_baseName1);
    m_base2 = FindClass(m_baseName2);
}

qzObject* qzCreateDynamicObject(const char* name) {
    const qzClassInfo* const info = qzClassInfo::FindClass(name);
    return info ? info->CreateObject() : nullptr;
}

qzObjectRefData::~qzObjectRefData() = default;

qzObject::~qzObject() {
    UnRef();
}

bool qzObject::IsKindOf(const qzClassInfo* info) const {
    const qzClassInfo* const own = GetClassInfo();
    return own && own->IsKindOf(info);
}

// For an object without data: the old pointer is overwritten and its count not lowered.
void qzObject::InitFrom(const qzObject& other) {
    m_refData = other.m_refData;
    if (m_refData)
        ++m_refData->m_count;
}

void qzObject::Ref(const qzObject& other) {
    // Counting up comes first: `other` may live inside the data that is dropped.
    if (other.m_refData)
        ++other.m_refData->m_count;
    SetRefData(other.m_refData);
}

void qzObject::UnRef() {
    SetRefData(nullptr);
}

// Takes over a count that the caller has made and adds none. When Ref() is given the data already
// held, its count goes from 1 to 2 and back, and nothing is deleted.
void qzObject::SetRefData(qzObjectRefData* data) {
    qzObjectRefData* const old = std::exchange(m_refData, data);
    if (old && --old->m_count == 0)
        delete old;
}

// Data with a count of 1 is kept. At a count of 3, this object gets the clone and the other two
// keep the old data.
void qzObject::AllocExclusive() {
    if (!m_refData)
        m_refData = CreateRefData();
    else if (m_refData->m_count > 1)
        SetRefData(CloneRefData(m_refData));
}

qzObjectRefData* qzObject::CreateRefData() const {
    return nullptr;
}

qzObjectRefData* qzObject::CloneRefData(const qzObjectRefData*) const {
    return nullptr;
}
