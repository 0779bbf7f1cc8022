/// \file
/// Doubly linked lists of pointers, optionally with a key in every node.
#pragma once

#include <qz/core/object.h>
#include <qz/core/string.h>

class qzListBase;

enum qzKeyType { qzKEY_NONE, qzKEY_INTEGER, qzKEY_STRING };

union qzListKeyValue {
    qzIntPtr integer;
    char* string;
};

/// A number or a private copy of a text, by which a node is found.
class QZ_API qzListKey {
public:
    constexpr qzListKey() = default;
    qzListKey(qzIntPtr key) : m_type(qzKEY_INTEGER), m_value{key} {}
    qzListKey(const char* key);
    qzListKey(const qzString& key) : qzListKey(key.c_str()) {}
    qzListKey(const qzListKey& other);
    qzListKey& operator=(const qzListKey&) = delete;
    ~qzListKey();

    qzKeyType GetKeyType() const { return m_type; }
    qzIntPtr GetNumber() const { return m_type == qzKEY_INTEGER ? m_value.integer : 0; }
    const char* GetString() const { return m_type == qzKEY_STRING ? m_value.string : nullptr; }

    /// `value` must be of this key's type.
    bool operator==(qzListKeyValue value) const;
    bool operator==(const qzListKey& other) const {
        return m_type == other.m_type && *this == other.m_value;
    }

private:
    qzKeyType m_type = qzKEY_NONE;
    qzListKeyValue m_value{};
};

/// The key of nodes that have none.
extern QZ_API const qzListKey qzDefaultListKey;

/// One link of a list. Deleting a node takes it out of its list and leaves its item alone.
class QZ_API qzNodeBase {
public:
    /// Links the node between its neighbours; the list's own ends and count are the list's affair.
    qzNodeBase(qzListBase* list, qzNodeBase* previous, qzNodeBase* next, void* data,
               const qzListKey& key);
    qzNodeBase(const qzNodeBase&) = delete;
    qzNodeBase& operator=(const qzNodeBase&) = delete;
    virtual ~qzNodeBase();

    qzNodeBase* GetNext() const { return m_next; }
    qzNodeBase* GetPrevious() const { return m_previous; }
    void* GetData() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    qzIntPtr GetKeyInteger() const { return m_key.GetNumber(); }
    const char* GetKeyString() const { return m_key.GetString(); }

    /// qzNOT_FOUND for a node that has been detached.
    int IndexOf() const;

protected:
    virtual void DeleteData() {}

private:
    friend class qzListBase;

    qzListKey m_key;
    void* m_data;
    qzNodeBase* m_next;
    qzNodeBase* m_previous;
    qzListBase* m_list;
};

/// The untyped list behind qzTypedList. A call that does not fit the key type, or names a node of
/// another list, returns null or false and changes nothing.
class QZ_API qzListBase : public qzObject {
public:
    qzListBase(const qzListBase&) = delete;
    qzListBase& operator=(const qzListBase&) = delete;
    ~qzListBase() override;

    unsigned GetCount() const { return m_count; }
    unsigned size() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    bool empty() const { return m_count == 0; }
    qzKeyType GetKeyType() const { return m_keyType; }

    /// Whether the list owns its items and deletes each with its node. Off at first.
    void DeleteContents(bool deleteContents) { m_deleteContents = deleteContents; }
    bool GetDeleteContents() const { return m_deleteContents; }

    /// An item has left the list by the time its destructor runs.
    void Clear();

    qzNodeBase* GetFirst() const { return m_first; }
    qzNodeBase* GetLast() const { return m_last; }
    qzNodeBase* Item(unsigned index) const;
    qzNodeBase* Find(const qzListKey& key) const;
    bool DeleteNode(qzNodeBase* node);

protected:
    /// Compares two items, given their addresses.
    using SortThunk = int (*)(void* context, const void* first, const void* second);

    explicit qzListBase(qzKeyType keyType = qzKEY_NONE) : m_keyType(keyType) {}

    virtual qzNodeBase* CreateNode(qzNodeBase* previous, qzNodeBase* next, void* data,
                                   const qzListKey& key) = 0;

    /// Appends the nodes of `other` to this empty list and takes over its key type and ownership.
    void DoCopy(const qzListBase& other);

    qzNodeBase* Append(const qzListKey& key, void* item);
    qzNodeBase* Insert(qzNodeBase* position, void* item);
    qzNodeBase* FindItem(const void* item) const;
    int IndexOf(const void* item) const;
    qzNodeBase* DetachNode(qzNodeBase* node);
    void Sort(SortThunk compare, void* context);

private:
    friend class qzNodeBase;

    qzNodeBase* AppendCommon(qzNodeBase* node);
    void DoDeleteNode(qzNodeBase* node);

    unsigned m_count = 0;
    bool m_deleteContents = false;
    qzNodeBase* m_first = nullptr;
    qzNodeBase* m_last = nullptr;
    qzKeyType m_keyType;
};

/// A list of `T*`. T must be complete wherever a list is constructed or destroyed.
template <typename T>
class qzTypedList : public qzListBase {
public:
    class Node : public qzNodeBase {
    public:
        using qzNodeBase::qzNodeBase;

        Node* GetNext() const { return AsNode(qzNodeBase::GetNext()); }
        Node* GetPrevious() const { return AsNode(qzNodeBase::GetPrevious()); }
        T* GetData() const { return static_cast<T*>(qzNodeBase::GetData()); }
        void SetData(T* item) { qzNodeBase::SetData(Untyped(item)); }

    protected:
        void DeleteData() override {
            if constexpr (std::is_same_v<T, char>)
                delete[] GetData();
            else if constexpr (std::is_destructible_v<T>)
                delete GetData();
        }
    };

    /// Yields the items. Its node must stay in the list until it has moved on.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = T*;

        explicit Iterator(Node* node = nullptr) : m_node(node) {}
        T* operator*() const { return m_node->GetData(); }
        Iterator& operator++() {
            m_node = m_node->GetNext();
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_node == other.m_node; }
        bool operator!=(const Iterator& other) const { return m_node != other.m_node; }

    private:
        Node* m_node;
    };

    using value_type = T*;
    using iterator = Iterator;
    using const_iterator = Iterator;
    using SortFunction = int (*)(T* const* first, T* const* second);

    qzTypedList() = default;
    explicit qzTypedList(qzKeyType keyType) : qzListBase(keyType) {}
    qzTypedList(unsigned count, T* const* items) {
        for (unsigned i = 0; i < count; ++i)
            Append(items[i]);
    }
    /// A copy shares the items and never owns them.
    qzTypedList(const qzTypedList& other) : qzListBase() { *this = other; }
    qzTypedList& operator=(const qzTypedList& other) {
        if (this != &other) {
            Clear();
            DoCopy(other);
            DeleteContents(false);
        }
        return *this;
    }

    Iterator begin() const { return Iterator(GetFirst()); }
    Iterator end() const { return Iterator(); }

    Node* GetFirst() const { return AsNode(qzListBase::GetFirst()); }
    Node* GetLast() const { return AsNode(qzListBase::GetLast()); }
    /// Null past the end.
    Node* Item(unsigned index) const { return AsNode(qzListBase::Item(index)); }

    Node* Append(T* item) { return Append(qzDefaultListKey, item); }
    /// The key is a number or a text, as the list's key type demands.
    Node* Append(const qzListKey& key, T* item) {
        return AsNode(qzListBase::Append(key, Untyped(item)));
    }
    /// Inserts at the front.
    Node* Insert(T* item) { return Insert(nullptr, item); }
    /// Inserts before `position`, at the front if that is null.
    Node* Insert(Node* position, T* item) {
        return AsNode(qzListBase::Insert(position, Untyped(item)));
    }

    Node* Find(const qzListKey& key) const { return AsNode(qzListBase::Find(key)); }
    Node* Find(const T* item) const { return AsNode(FindItem(item)); }
    int IndexOf(const T* item) const { return qzListBase::IndexOf(item); }

    /// Takes the node out of the list and hands it, with its item, to the caller.
    Node* DetachNode(Node* node) { return AsNode(qzListBase::DetachNode(node)); }
    /// Deletes the first node that holds `item`; the item too only if the list owns it.
    bool DeleteObject(const T* item) { return DeleteNode(Find(item)); }

    template <typename Function>
    void ForEach(Function visit) const {
        for (T* item : *this)
            visit(item);
    }
    template <typename Predicate>
    T* FirstThat(Predicate matches) const {
        for (T* item : *this) {
            if (matches(item))
                return item;
        }
        return nullptr;
    }
    template <typename Predicate>
    T* LastThat(Predicate matches) const {
        for (Node* node = GetLast(); node; node = node->GetPrevious()) {
            if (matches(node->GetData()))
                return node->GetData();
        }
        return nullptr;
    }

    /// Moves the items only: the nodes and their keys stay where they are. Not stable.
    void Sort(SortFunction compare) {
        const SortThunk thunk = [](void* context, const void* first, const void* second) {
            T* const a = static_cast<T*>(*static_cast<void* const*>(first));
            T* const b = static_cast<T*>(*static_cast<void* const*>(second));
            return (*static_cast<SortFunction*>(context))(&a, &b);
        };
        qzListBase::Sort(thunk, &compare);
    }

protected:
    qzNodeBase* CreateNode(qzNodeBase* previous, qzNodeBase* next, void* data,
                           const qzListKey& key) override {
        return new Node(this, previous, next, data, key);
    }

private:
    static Node* AsNode(qzNodeBase* node) { return static_cast<Node*>(node); }
    static void* Untyped(const T* item) { return const_cast<std::remove_const_t<T>*>(item); }
};

/// The list of objects.
class QZ_API qzList : public qzTypedList<qzObject> {
    QZ_CLASS(qzList)

public:
    qzList() = default;
    explicit qzList(qzKeyType keyType) : qzTypedList(keyType) {}
    qzList(unsigned count, qzObject* const* objects) : qzTypedList(count, objects) {}
};

using qzNode = qzList::Node;

/// A list that owns copies of C strings. What is given to Append() must come from copystring().
class QZ_API qzStringList : public qzTypedList<char> {
    QZ_CLASS(qzStringList)

public:
    qzStringList();
    /// The arguments end with a null pointer.
    explicit qzStringList(const char* first, ...);
    qzStringList(const qzStringList& other);
    qzStringList& operator=(const qzStringList& other);

    /// Appends a copy of `text`.
    Node* Add(const char* text) { return Append(copystring(text)); }
    /// Deletes the first equal string.
    bool Delete(const char* text) { return DeleteNode(FindEqual(text)); }
    bool Member(const char* text) const { return FindEqual(text) != nullptr; }

    /// An array to be released with delete[], as is each string if `newCopies` is set.
    char** ListToArray(bool newCopies = false) const;

    /// Sorts in byte order.
    void Sort();

private:
    void DoCopy(const qzStringList& other);
    Node* FindEqual(const char* text) const;
};
