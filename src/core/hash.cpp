/*
 * Keeps values under integer or string keys in arrays of buckets, for several kinds of table that
 * share the helpers at the top. A key picks a bucket by its remainder, and a search within that
 * bucket finds the entry. The tables of objects hold a list per bucket, made when first needed;
 * the tables of numbers and strings hold two parallel arrays per bucket. The last functions serve
 * tables of chained nodes, which pass in their own callbacks to delete, place and copy a node.
 * Where a table has no buckets, lookups find nothing and the Put() functions drop what they are
 * given.
 */
#include <qz/core/hash.h>

#include <qz/core/string_array.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Takes the remainder of the key's magnitude, so -10 and 10 both land in bucket 3 of 7. Negating
// the unsigned form keeps the lowest possible key well defined. The count must not be zero, which
// BucketOf() checks.
unsigned BucketIndex(qzIntPtr key, unsigned bucketCount) {
    const auto bits = static_cast<qzUIntPtr>(key);
    return (key < 0 ? -bits : bits) % bucketCount;
}

/// The bucket for `key` in an array of buckets; null while there are none.
template <typename Bucket>
Bucket* BucketOf(qzIntPtr key, Bucket* buckets, unsigned bucketCount) {
    return bucketCount ? &buckets[BucketIndex(key, bucketCount)] : nullptr;
}

/// Leaves the table without buckets before the first item's destructor can look at it.
template <typename List, typename Count>
void DeleteBuckets(List**& buckets, Count& bucketCount) {
    // Both fields are emptied before any list goes, so a destructor that calls back into the table
    // gets null from BucketOf() instead of a half-deleted list.
    List** const lists = std::exchange(buckets, nullptr);
    std::for_each_n(lists, std::exchange(bucketCount, 0), [](List* list) { delete list; });
    delete[] lists;
}

// Reaches just the lists that exist already; Put() hands the table's flag to a list made later.
template <typename List>
void SetOwnership(List** buckets, unsigned bucketCount, bool deleteContents) {
    for (unsigned i = 0; i < bucketCount; ++i) {
        if (buckets[i])
            buckets[i]->DeleteContents(deleteContents);
    }
}

} // namespace

QZ_DYNAMIC_CLASS(qzHashTable, qzObject)

qzHashTable::qzHashTable(int keyType, int size) {
    Create(keyType, size);
}

qzHashTable::qzHashTable(const qzHashTable& other) : qzObject() {
    DoCopy(other);
}

qzHashTable& qzHashTable::operator=(const qzHashTable& other) {
    // DoCopy() starts by destroying this table's contents, so assigning a table to itself would
    // lose them.
    if (this != &other)
        DoCopy(other);
    return *this;
}

qzHashTable::~qzHashTable() {
    Destroy();
}

bool qzHashTable::Create(int keyType, int size) {
    Destroy();
    m_keyType = static_cast<qzKeyType>(keyType);
    // A size of zero or less still gives one bucket, and the array starts out all null.
    m_bucketCount = std::max(size, 1);
    m_buckets = new qzList*[m_bucketCount]();
    return true;
}

void qzHashTable::Destroy() {
    DeleteBuckets(m_buckets, m_bucketCount);
    m_count = 0;
    // The cursor may point at a node that has just been deleted, so it is reset here.
    BeginFind();
}

// Unlike Destroy(), keeps the buckets and their lists, so the table can be filled again without
// Create().
void qzHashTable::Clear() {
    for (int i = 0; i < m_bucketCount; ++i) {
        if (m_buckets[i])
            m_buckets[i]->Clear();
    }
    m_count = 0;
    BeginFind();
}

// The bucket count has to match the source, because each list is copied to the same index without
// hashing its keys again. The flag is cleared so that lists made by later calls of Put() do not
// own their objects.
void qzHashTable::DoCopy(const qzHashTable& other) {
    Create(other.m_keyType, other.m_bucketCount);
    m_deleteContents = false;
    m_count = other.m_count;
    for (int i = 0; i < other.m_bucketCount; ++i) {
        if (other.m_buckets[i])
            m_buckets[i] = new qzList(*other.m_buckets[i]);
    }
}

void qzHashTable::DeleteContents(bool deleteContents) {
    m_deleteContents = deleteContents;
    SetOwnership(m_buckets, m_bucketCount, deleteContents);
}

void qzHashTable::Put(qzIntPtr hash, const qzListKey& key, qzObject* object) {
    qzList** const bucket = BucketOf(hash, m_buckets, m_bucketCount);
    if (!bucket)
        return;
    if (!*bucket) {
        *bucket = new qzList(key.GetKeyType());
        (*bucket)->DeleteContents(m_deleteContents);
    }
    // An entry that the list did not append is not counted.
    if ((*bucket)->Append(key, object))
        ++m_count;
}

qzList* qzHashTable::FindBucket(qzIntPtr hash) const {
    qzList** const bucket = BucketOf(hash, m_buckets, m_bucketCount);
    return bucket ? *bucket : nullptr;
}

// The hash only chooses the list; the key itself is compared there, so different keys with one
// hash stay apart.
qzNode* qzHashTable::FindNode(qzIntPtr hash, const qzListKey& key) const {
    const qzList* const bucket = FindBucket(hash);
    return bucket ? bucket->Find(key) : nullptr;
}

qzObject* qzHashTable::Get(qzIntPtr hash, const qzListKey& key) const {
    const qzNode* const node = FindNode(hash, key);
    return node ? node->GetData() : nullptr;
}

qzObject* qzHashTable::Delete(qzIntPtr hash, const qzListKey& key) {
    qzNode* const node = FindNode(hash, key);
    if (!node)
        return nullptr;
    qzObject* const object = node->GetData();
    DeleteEntry(node);
    return object;
}

// Lets the caller delete the entry that Next() has just returned and go on with the traversal.
void qzHashTable::DeleteEntry(qzNode* node) {
    if (node == m_current) {
        // Step back, so that Next() finds the entry that follows.
        m_current = node->GetPrevious();
        if (!m_current)
            --m_position;
    }
    delete node;
    --m_count;
}

// Adds up the bytes, so the order of letters does not matter: "ab" and "ba" both give 195. Null
// gives 0, like an empty text.
long qzHashTable::MakeKey(const char* text) {
    qzUint32 sum = 0;
    for (; text && *text; ++text)
        sum += static_cast<unsigned char>(*text);
    return static_cast<long>(sum);
}

void qzHashTable::BeginFind() {
    m_position = -1;
    m_current = nullptr;
}

// The table holds a single cursor, so two traversals at once would disturb each other. At the end
// it returns null and rewinds, and the call after that starts over.
qzNode* qzHashTable::Next() {
    if (m_current)
        m_current = m_current->GetNext();
    // Passes over buckets without a list and those whose list is empty.
    while (!m_current && ++m_position < m_bucketCount) {
        if (m_buckets[m_position])
            m_current = m_buckets[m_position]->GetFirst();
    }
    if (!m_current)
        BeginFind();
    return m_current;
}

qzHashTableBase::~qzHashTableBase() {
    Destroy();
}

void qzHashTableBase::Create(qzKeyType keyType, unsigned size) {
    Destroy();
    m_keyType = keyType;
    m_bucketCount = std::max(size, 1u);
    m_buckets = new qzListBase*[m_bucketCount]();
}

void qzHashTableBase::Destroy() {
    DeleteBuckets(m_buckets, m_bucketCount);
    m_count = 0;
}

void qzHashTableBase::DeleteContents(bool deleteContents) {
    m_deleteContents = deleteContents;
    SetOwnership(m_buckets, m_bucketCount, deleteContents);
}

qzListBase** qzHashTableBase::FindSlot(qzIntPtr key) const {
    return BucketOf(key, m_buckets, m_bucketCount);
}

// The key picks the bucket and the value is what the list is searched for.
qzNodeBase* qzHashTableBase::GetNode(qzIntPtr key, qzIntPtr value) const {
    qzListBase** const slot = FindSlot(key);
    return slot && *slot ? (*slot)->Find(value) : nullptr;
}

bool qzHashTableBase::DeleteNode(qzIntPtr key, qzIntPtr value) {
    qzNodeBase* const node = GetNode(key, value);
    if (!node)
        return false;
    --m_count;
    // GetNode() has found the node in this slot, so the slot and its list exist.
    return (*FindSlot(key))->DeleteNode(node);
}

// A key and its value share one index, so both arrays must grow and shrink together.
struct qzHashTableLong::Bucket {
    qzArray<qzIntPtr> keys;
    qzArrayLong values;
};

qzHashTableLong::~qzHashTableLong() {
    Destroy();
}

void qzHashTableLong::Init(unsigned size) {
    Destroy();
    // A size of zero is allowed here: BucketOf() then yields null, and Put() stores nothing.
    m_buckets = new Bucket[size];
    m_bucketCount = size;
}

void qzHashTableLong::Destroy() {
    delete[] std::exchange(m_buckets, nullptr);
    m_bucketCount = m_count = 0;
}

// Does not look for the key first: a repeated key adds another pair, and Delete() removes one pair
// per call.
void qzHashTableLong::Put(qzIntPtr key, long value) {
    if (Bucket* const bucket = BucketOf(key, m_buckets, m_bucketCount)) {
        bucket->keys.Add(key);
        bucket->values.Add(value);
        ++m_count;
    }
}

// A stored value equal to qzNOT_FOUND cannot be told from a missing key.
long qzHashTableLong::Get(qzIntPtr key) const {
    const Bucket* const bucket = BucketOf(key, m_buckets, m_bucketCount);
    const int index = bucket ? bucket->keys.Index(key) : qzNOT_FOUND;
    return index == qzNOT_FOUND ? qzNOT_FOUND : bucket->values[index];
}

long qzHashTableLong::Delete(qzIntPtr key) {
    Bucket* const bucket = BucketOf(key, m_buckets, m_bucketCount);
    const int index = bucket ? bucket->keys.Index(key) : qzNOT_FOUND;
    if (index == qzNOT_FOUND)
        return qzNOT_FOUND;
    const long value = bucket->values[index];
    bucket->keys.RemoveAt(index);
    bucket->values.RemoveAt(index);
    --m_count;
    return value;
}

// Pairs keys and values by index, as the table of numbers does.
struct qzStringHashTable::Bucket {
    qzArray<qzIntPtr> keys;
    qzArrayString values;
};

qzStringHashTable::qzStringHashTable(unsigned size)
    : m_buckets(new Bucket[size]), m_bucketCount(size) {}

qzStringHashTable::~qzStringHashTable() {
    Destroy();
}

void qzStringHashTable::Destroy() {
    delete[] std::exchange(m_buckets, nullptr);
    m_bucketCount = 0;
}

void qzStringHashTable::Put(qzIntPtr key, const qzString& value) {
    if (Bucket* const bucket = BucketOf(key, m_buckets, m_bucketCount)) {
        bucket->keys.Add(key);
        bucket->values.Add(value);
    }
}

qzString qzStringHashTable::Get(qzIntPtr key, bool* found) const {
    const Bucket* const bucket = BucketOf(key, m_buckets, m_bucketCount);
    const int index = bucket ? bucket->keys.Index(key) : qzNOT_FOUND;
    // Lets the caller tell a stored empty string from a missing key, since both return an empty
    // string.
    if (found)
        *found = index != qzNOT_FOUND;
    return index == qzNOT_FOUND ? qzString() : bucket->values[index];
}

bool qzStringHashTable::Delete(qzIntPtr key) {
    Bucket* const bucket = BucketOf(key, m_buckets, m_bucketCount);
    const int index = bucket ? bucket->keys.Index(key) : qzNOT_FOUND;
    if (index == qzNOT_FOUND)
        return false;
    bucket->keys.RemoveAt(index);
    bucket->values.RemoveAt(index);
    return true;
}

// The one-at-a-time hash, in 32-bit arithmetic that wraps. The text must not be null; an empty one
// gives 0.
unsigned long qzStringHash::qzCharStringHash(const char* text) {
    qzUint32 hash = 0;
    for (; *text; ++text) {
        // Bytes above 127 count as negative: 233 adds -23. Reading them as unsigned would change
        // the hash of such texts.
        hash += static_cast<signed char>(*text);
        hash += hash << 10;
        hash ^= hash >> 6;
    }
    hash += hash << 3;
    hash ^= hash >> 11;
    return hash + (hash << 15);
}

// clang-format off
const unsigned long _qzHashTableBase2::ms_primes[] = {
    7, 13, 29, 53, 97, 193, 389, 769, 1543, 3079, 6151, 12289, 24593, 49157, 98317, 196613,
    393241, 786433, 1572869, 3145739, 6291469, 12582917, 25165843, 50331653, 100663319,
    201326611, 402653189, 805306457, 1610612741, 3221225473, 4294967291};
// clang-format on

unsigned long _qzHashTableBase2::GetNextPrime(unsigned long n) {
    // Strictly above n: 7 gives 13, and 0 gives 7. Zero means that the table of primes, which must
    // stay sorted, has none larger.
    const auto* const above = std::upper_bound(std::begin(ms_primes), std::end(ms_primes), n);
    return above == std::end(ms_primes) ? 0 : *above;
}

unsigned long _qzHashTableBase2::GetPreviousPrime(unsigned long n) {
    // Strictly below n: 13 gives 7. For 7 or less there is none, and the result is 1.
    const auto* const notBelow = std::lower_bound(std::begin(ms_primes), std::end(ms_primes), n);
    return notBelow == std::begin(ms_primes) ? 1 : notBelow[-1];
}

// Empties each chain but leaves the array of buckets to the caller.
void _qzHashTableBase2::DeleteNodes(unsigned bucketCount, NodeBase** buckets, NodeDeleter deleter) {
    for (unsigned i = 0; i < bucketCount; ++i) {
        for (NodeBase* node = std::exchange(buckets[i], nullptr); node;)
            deleter(std::exchange(node, node->next));
    }
}

// Either moves nodes or copies them, depending on what `process` returns. The source heads are not
// cleared, so after a move they still point at nodes that now belong to the destination.
void _qzHashTableBase2::CopyHashTable(NodeBase** source, unsigned bucketCount,
                                      _qzHashTableBase2* map, NodeBase** destination,
                                      BucketFromNode bucketOf, ProcessNode process) {
    for (unsigned i = 0; i < bucketCount; ++i) {
        for (NodeBase* node = source[i]; node;) {
            NodeBase*& head = destination[bucketOf(map, node)];
            // Steps on before the node is relinked: when `process` returns the same node, the line
            // below overwrites its next pointer.
            NodeBase* const processed = process(std::exchange(node, node->next));
            // Puts the node in front, so a chain A, B that lands in one bucket comes out as B, A.
            processed->next = std::exchange(head, processed);
        }
    }
}

// Passed as `process`, makes CopyHashTable() relink the existing nodes instead of duplicating
// them.
_qzHashTableBase2::NodeBase* _qzHashTableBase2::DummyProcessNode(NodeBase* node) {
    return node;
}
