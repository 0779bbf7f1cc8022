/// \file
/// Hash tables with a fixed number of buckets, which keep duplicate keys and find the oldest, and
/// qzHashMap, which grows and holds each key once.
#pragma once

#include <qz/core/list.h>
#include <qz/core/string.h>

constexpr int qzHASH_SIZE_DEFAULT = 1000;

/// Objects by number or by text.
class QZ_API qzHashTable : public qzObject {
    QZ_CLASS(qzHashTable)

public:
    explicit qzHashTable(int keyType = qzKEY_INTEGER, int size = qzHASH_SIZE_DEFAULT);
    /// A copy shares the objects and never owns them.
    qzHashTable(const qzHashTable& other);
    qzHashTable& operator=(const qzHashTable& other);
    ~qzHashTable() override;

    /// Starts afresh with `size` buckets, at least one.
    bool Create(int keyType = qzKEY_INTEGER, int size = qzHASH_SIZE_DEFAULT);
    /// Removes the entries and the buckets; Put() does nothing until the next Create().
    void Destroy();
    void Clear();

    unsigned GetCount() const { return m_count; }
    qzKeyType GetKeyType() const { return m_keyType; }
    /// Whether Clear(), Destroy() and the destructor delete the objects. Off at first.
    void DeleteContents(bool deleteContents);

    /// The forms with a `hash` take the bucket from that instead of from the key.
    void Put(qzIntPtr key, qzObject* object) { Put(key, key, object); }
    void Put(const char* key, qzObject* object) { Put(MakeKey(key), key, object); }
    void Put(qzIntPtr hash, const qzListKey& key, qzObject* object);

    qzObject* Get(qzIntPtr key) const { return Get(key, key); }
    qzObject* Get(const char* key) const { return Get(MakeKey(key), key); }
    qzObject* Get(qzIntPtr hash, const qzListKey& key) const;

    /// Removes the entry and returns its object, which is never deleted. Safe while iterating.
    qzObject* Delete(qzIntPtr key) { return Delete(key, key); }
    qzObject* Delete(const char* key) { return Delete(MakeKey(key), key); }
    qzObject* Delete(qzIntPtr hash, const qzListKey& key);

    /// The sum of the bytes.
    static long MakeKey(const char* text);

    /// Next() goes bucket by bucket, oldest entry first; it gives null once, then starts again.
    void BeginFind();
    qzNode* Next();

private:
    friend class qzClassInfo;

    void DoCopy(const qzHashTable& other);
    qzList* FindBucket(qzIntPtr hash) const;
    qzNode* FindNode(qzIntPtr hash, const qzListKey& key) const;
    void DeleteEntry(qzNode* node);

    int m_bucketCount = 0;
    int m_position = -1;
    qzNode* m_current = nullptr;
    qzKeyType m_keyType = qzKEY_INTEGER;
    qzList** m_buckets = nullptr;
    unsigned m_count = 0;
    bool m_deleteContents = false;
};

/// The untyped table behind qzTypedHashTable.
class QZ_API qzHashTableBase : public qzObject {
public:
    qzHashTableBase() = default;
    qzHashTableBase(const qzHashTableBase&) = delete;
    qzHashTableBase& operator=(const qzHashTableBase&) = delete;
    ~qzHashTableBase() override;

    /// Starts afresh with `size` buckets, at least one.
    void Create(qzKeyType keyType = qzKEY_INTEGER, unsigned size = qzHASH_SIZE_DEFAULT);
    void Destroy();

    unsigned GetCount() const { return m_count; }
    /// Whether the table deletes an item with its entry. Off at first.
    void DeleteContents(bool deleteContents);

protected:
    /// The node with the key `value` in the bucket of `key`.
    qzNodeBase* GetNode(qzIntPtr key, qzIntPtr value) const;
    bool DeleteNode(qzIntPtr key, qzIntPtr value);
    /// Where the list for `key` is kept; null while there are no buckets.
    qzListBase** FindSlot(qzIntPtr key) const;

    qzListBase** m_buckets = nullptr;
    unsigned m_bucketCount = 0;
    qzKeyType m_keyType = qzKEY_NONE;
    unsigned m_count = 0;
    bool m_deleteContents = false;
};

/// `T*` by number. In the forms with two numbers, `key` picks the bucket and `value` the entry.
template <typename T>
class qzTypedHashTable : public qzHashTableBase {
public:
    explicit qzTypedHashTable(qzKeyType keyType = qzKEY_INTEGER,
                              unsigned size = qzHASH_SIZE_DEFAULT) {
        Create(keyType, size);
    }

    void Put(qzIntPtr key, T* item) { Put(key, key, item); }
    void Put(qzIntPtr key, qzIntPtr value, T* item) {
        qzListBase** const slot = FindSlot(key);
        if (!slot)
            return;
        if (!*slot) {
            *slot = new qzTypedList<T>(m_keyType);
            (*slot)->DeleteContents(m_deleteContents);
        }
        if (static_cast<qzTypedList<T>*>(*slot)->Append(value, item))
            ++m_count;
    }

    T* Get(qzIntPtr key) const { return Get(key, key); }
    T* Get(qzIntPtr key, qzIntPtr value) const {
        const qzNodeBase* const node = GetNode(key, value);
        return node ? static_cast<T*>(node->GetData()) : nullptr;
    }

    bool Delete(qzIntPtr key) { return Delete(key, key); }
    bool Delete(qzIntPtr key, qzIntPtr value) { return DeleteNode(key, value); }
};

/// Numbers by number.
class QZ_API qzHashTableLong : public qzObject {
public:
    explicit qzHashTableLong(unsigned size = qzHASH_SIZE_DEFAULT) { Init(size); }
    qzHashTableLong(const qzHashTableLong&) = delete;
    qzHashTableLong& operator=(const qzHashTableLong&) = delete;
    ~qzHashTableLong() override;

    /// Starts afresh. Without buckets Put() does nothing.
    void Init(unsigned size);
    void Create(unsigned size = qzHASH_SIZE_DEFAULT) { Init(size); }
    void Destroy();

    unsigned GetSize() const { return m_bucketCount; }
    unsigned GetCount() const { return m_count; }

    void Put(qzIntPtr key, long value);
    /// Both return the value, or qzNOT_FOUND.
    long Get(qzIntPtr key) const;
    long Delete(qzIntPtr key);

private:
    struct Bucket;

    Bucket* m_buckets = nullptr;
    unsigned m_bucketCount = 0;
    unsigned m_count = 0;
};

/// Strings by number.
class QZ_API qzStringHashTable : public qzObject {
public:
    /// Without buckets Put() does nothing.
    explicit qzStringHashTable(unsigned size = qzHASH_SIZE_DEFAULT);
    qzStringHashTable(const qzStringHashTable&) = delete;
    qzStringHashTable& operator=(const qzStringHashTable&) = delete;
    ~qzStringHashTable() override;

    void Destroy();

    void Put(qzIntPtr key, const qzString& value);
    /// Empty for an absent key.
    qzString Get(qzIntPtr key, bool* found = nullptr) const;
    bool Delete(qzIntPtr key);

private:
    struct Bucket;

    Bucket* m_buckets = nullptr;
    unsigned m_bucketCount = 0;
};

/// The one-at-a-time hash of a text.
struct QZ_API qzStringHash {
    static unsigned long qzCharStringHash(const char* text);
    unsigned long operator()(const char* text) const { return qzCharStringHash(text); }
};

/// A number is its own hash.
struct qzIntegerHash {
    unsigned long operator()(qzInt64 key) const { return static_cast<unsigned long>(key); }
};

/// What all hash maps have in common, whatever their keys and values.
class QZ_API _qzHashTableBase2 {
public:
    struct NodeBase {
        NodeBase* next;
    };
    using NodeDeleter = void (*)(NodeBase* node);
    using BucketFromNode = unsigned (*)(_qzHashTableBase2* map, NodeBase* node);
    using ProcessNode = NodeBase* (*)(NodeBase* node);

    /// The bucket counts, each about twice the one before.
    static const unsigned long ms_primes[31];
    /// The first bucket count above `n`, or 0.
    static unsigned long GetNextPrime(unsigned long n);
    /// The last bucket count below `n`, or 1.
    static unsigned long GetPreviousPrime(unsigned long n);

protected:
    static void DeleteNodes(unsigned bucketCount, NodeBase** buckets, NodeDeleter deleter);
    /// Chains into `destination` what `process` makes of each node of `source`.
    static void CopyHashTable(NodeBase** source, unsigned bucketCount, _qzHashTableBase2* map,
                              NodeBase** destination, BucketFromNode bucketOf, ProcessNode process);
    static NodeBase* DummyProcessNode(NodeBase* node);
};

/// Values by string or by number. Entries keep their address while the map grows.
template <typename Key, typename Value,
          typename Hash =
              std::conditional_t<std::is_same_v<Key, qzString>, qzStringHash, qzIntegerHash>>
class qzHashMap : private _qzHashTableBase2 {
public:
    struct Entry : NodeBase {
        const Key first;
        Value second;
    };

    template <typename Element>
    class Iterator {
    public:
        Iterator(const qzHashMap* map, NodeBase* node) : m_map(map), m_node(node) {}
        Element& operator*() const { return *AsEntry(m_node); }
        Element* operator->() const { return AsEntry(m_node); }
        Iterator& operator++() {
            m_node = m_node->next ? m_node->next
                                  : m_map->FirstFrom(m_map->BucketOf(AsEntry(m_node)->first) + 1);
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_node == other.m_node; }
        bool operator!=(const Iterator& other) const { return m_node != other.m_node; }

    private:
        const qzHashMap* m_map;
        NodeBase* m_node;
    };
    using iterator = Iterator<Entry>;
    using const_iterator = Iterator<const Entry>;

    qzHashMap() : qzHashMap(100) {}
    explicit qzHashMap(unsigned sizeHint) { NewBuckets(GetNextPrime(sizeHint)); }
    qzHashMap(const qzHashMap& other) { CopyFrom(other); }
    qzHashMap& operator=(const qzHashMap& other) {
        if (this != &other) {
            Destroy();
            CopyFrom(other);
        }
        return *this;
    }
    ~qzHashMap() { Destroy(); }

    unsigned size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    unsigned bucket_count() const { return m_bucketCount; }

    iterator begin() { return {this, FirstFrom(0)}; }
    iterator end() { return {this, nullptr}; }
    const_iterator begin() const { return {this, FirstFrom(0)}; }
    const_iterator end() const { return {this, nullptr}; }

    iterator find(const Key& key) { return {this, *FindLink(key)}; }
    const_iterator find(const Key& key) const { return {this, *FindLink(key)}; }
    unsigned count(const Key& key) const { return *FindLink(key) ? 1 : 0; }

    /// Adds an entry with a default value if the key is absent.
    Value& operator[](const Key& key) {
        if (NodeBase* const node = *FindLink(key))
            return AsEntry(node)->second;
        NodeBase*& head = m_buckets[BucketOf(key)];
        Entry* const entry = new Entry{{head}, key, Value()};
        head = entry;
        if (++m_count * qzUint64{100} >= m_bucketCount * kMaxLoadPercent)
            Grow();
        return entry->second;
    }

    /// Returns the number of entries removed.
    unsigned erase(const Key& key) {
        NodeBase** const link = FindLink(key);
        Entry* const entry = AsEntry(*link);
        if (!entry)
            return 0;
        *link = entry->next;
        --m_count;
        delete entry;
        return 1;
    }

    void clear() {
        DeleteNodes(m_bucketCount, m_buckets, [](NodeBase* node) { delete AsEntry(node); });
        m_count = 0;
    }

private:
    static constexpr qzUint64 kMaxLoadPercent = 85;

    static Entry* AsEntry(NodeBase* node) { return static_cast<Entry*>(node); }
    static unsigned BucketOfNode(_qzHashTableBase2* map, NodeBase* node) {
        return static_cast<qzHashMap*>(map)->BucketOf(AsEntry(node)->first);
    }
    unsigned BucketOf(const Key& key) const { return Hash()(key) % m_bucketCount; }

    /// The pointer to the entry of `key`, or the null that ends its chain.
    NodeBase** FindLink(const Key& key) const {
        NodeBase** link = &m_buckets[BucketOf(key)];
        while (*link && !(AsEntry(*link)->first == key))
            link = &(*link)->next;
        return link;
    }
    NodeBase* FirstFrom(unsigned bucket) const {
        while (bucket < m_bucketCount && !m_buckets[bucket])
            ++bucket;
        return bucket < m_bucketCount ? m_buckets[bucket] : nullptr;
    }

    void NewBuckets(unsigned count) {
        m_buckets = new NodeBase*[count]();
        m_bucketCount = count;
    }
    void Grow() {
        NodeBase** const old = m_buckets;
        const unsigned oldCount = m_bucketCount;
        NewBuckets(GetNextPrime(oldCount));
        CopyHashTable(old, oldCount, this, m_buckets, BucketOfNode, DummyProcessNode);
        delete[] old;
    }
    void CopyFrom(const qzHashMap& other) {
        NewBuckets(other.m_bucketCount);
        CopyHashTable(other.m_buckets, m_bucketCount, this, m_buckets, BucketOfNode,
                      [](NodeBase* node) -> NodeBase* { return new Entry(*AsEntry(node)); });
        m_count = other.m_count;
    }
    void Destroy() {
        clear();
        delete[] m_buckets;
    }

    unsigned m_bucketCount = 0;
    unsigned m_count = 0;
    NodeBase** m_buckets = nullptr;
};
