/// \file
/// Growable arrays of plain values and of owned objects.
///
/// Nothing throws: a position outside the array, or a lack of memory, makes a change do nothing.
/// Reading an item is not checked.
#pragma once

#include <qz/core/defs.h>

#include <initializer_list>
#include <type_traits>

/// The block of items behind every array. It moves items as bytes and is told their size.
class QZ_API qzArrayStorage {
public:
    qzArrayStorage(const qzArrayStorage&) = delete;
    qzArrayStorage& operator=(const qzArrayStorage&) = delete;

    unsigned GetCount() const { return m_count; }
    unsigned size() const { return m_count; }
    unsigned GetCapacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }
    bool empty() const { return m_count == 0; }

protected:
    using SortThunk = int (*)(void* context, const void* first, const void* second);

    qzArrayStorage() = default;
    ~qzArrayStorage() { FreeBlock(); }

    bool HasRange(unsigned index, unsigned count) const {
        return index < m_count && count <= m_count - index;
    }

    void FreeBlock();
    void SwapBlock(qzArrayStorage& other);
    void CopyBlock(const qzArrayStorage& other, size_t itemSize);
    void AllocBlock(unsigned capacity, size_t itemSize);
    void ShrinkBlock(size_t itemSize);
    /// With `whenFull`, a block without free room grows by a step even when none is asked for.
    bool GrowBlock(unsigned extra, size_t itemSize, bool whenFull = false);
    /// Inserts `count` items that the caller has to fill; false if nothing was inserted.
    bool OpenGap(unsigned index, unsigned count, size_t itemSize);
    void CloseGap(unsigned index, unsigned count, size_t itemSize);
    void SortBlock(SortThunk compare, void* context, size_t itemSize);

    /// Where an item belongs in a sorted array; `compareWith(i)` compares it with item i.
    template <typename Compare>
    unsigned Bisect(Compare compareWith) const {
        unsigned low = 0;
        unsigned high = m_count;
        while (low < high) {
            const unsigned middle = low + (high - low) / 2;
            const int order = compareWith(middle);
            if (order == 0)
                return middle;
            if (order < 0)
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

    /// The first or last index for which `matches` holds, or qzNOT_FOUND.
    template <typename Predicate>
    int Search(bool fromEnd, Predicate matches) const {
        for (unsigned step = 0; step < m_count; ++step) {
            const unsigned index = fromEnd ? m_count - 1 - step : step;
            if (matches(index))
                return static_cast<int>(index);
        }
        return qzNOT_FOUND;
    }

    unsigned m_capacity = 0;
    unsigned m_count = 0;
    void* m_items = nullptr;

private:
    bool SetCapacity(qzUint64 capacity, size_t itemSize);
};

/// An array of numbers, pointers or other plain values. It does not own what they point to.
template <typename T>
class qzArray : public qzArrayStorage {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;
    /// Both return a negative number, zero or a positive number.
    using CompareItems = int (*)(T first, T second);
    using SortFunction = int (*)(T* first, T* second);

    qzArray() = default;
    qzArray(std::initializer_list<T> items) {
        for (const T& item : items)
            Add(item);
    }
    qzArray(const qzArray& other) : qzArrayStorage() { CopyBlock(other, sizeof(T)); }
    qzArray(qzArray&& other) noexcept { SwapBlock(other); }
    qzArray& operator=(const qzArray& other) {
        if (this != &other) {
            qzArray copy(other);
            SwapBlock(copy);
        }
        return *this;
    }
    qzArray& operator=(qzArray&& other) noexcept {
        qzArray moved(static_cast<qzArray&&>(other));
        SwapBlock(moved);
        return *this;
    }
    ~qzArray() { static_assert(std::is_trivially_copyable_v<T>, "use qzObjectArray"); }

    T* begin() { return static_cast<T*>(m_items); }
    T* end() { return begin() + m_count; }
    const T* begin() const { return static_cast<const T*>(m_items); }
    const T* end() const { return begin() + m_count; }

    T& Item(unsigned index) { return begin()[index]; }
    const T& Item(unsigned index) const { return begin()[index]; }
    T& operator[](unsigned index) { return Item(index); }
    const T& operator[](unsigned index) const { return Item(index); }
    T& Last() { return Item(m_count - 1); }
    const T& Last() const { return Item(m_count - 1); }

    /// Removes the items and keeps their room.
    void Empty() { m_count = 0; }
    /// Removes the items and frees their room.
    void Clear() { FreeBlock(); }
    /// *Empties* the array and reserves room for `count` items.
    void Alloc(unsigned count) { AllocBlock(count, sizeof(T)); }
    /// Reserves room for `count` more items; an array without free room grows even for none.
    void Grow(unsigned count) { GrowBlock(count, sizeof(T), true); }
    void Shrink() { ShrinkBlock(sizeof(T)); }

    void Add(T item, unsigned copies = 1) {
        if (copies == 1 && m_count < m_capacity)
            Item(m_count++) = item;
        else
            Insert(item, m_count, copies);
    }
    void Insert(T item, unsigned index, unsigned copies = 1) {
        if (!OpenGap(index, copies, sizeof(T)))
            return;
        for (unsigned i = 0; i < copies; ++i)
            Item(index + i) = item;
    }
    void RemoveAt(unsigned index, unsigned count = 1) { CloseGap(index, count, sizeof(T)); }
    /// Removes the first item equal to `item`, if there is one.
    void Remove(T item) { RemoveAt(Index(item)); }

    int Index(T item, bool fromEnd = false) const {
        return Search(fromEnd, [&](unsigned i) { return Item(i) == item; });
    }

    /// Not stable.
    void Sort(SortFunction compare) {
        const SortThunk thunk = [](void* context, const void* first, const void* second) {
            return (*static_cast<SortFunction*>(context))(
                static_cast<T*>(const_cast<void*>(first)),
                static_cast<T*>(const_cast<void*>(second)));
        };
        SortBlock(thunk, &compare, sizeof(T));
    }

    /// These three bisect an array that is sorted by `compare`.
    unsigned IndexForInsert(T item, CompareItems compare) const {
        return Bisect([&](unsigned i) { return compare(item, Item(i)); });
    }
    int Index(T item, CompareItems compare) const {
        const unsigned index = IndexForInsert(item, compare);
        const bool found = index < m_count && compare(item, Item(index)) == 0;
        return found ? static_cast<int>(index) : qzNOT_FOUND;
    }
    void Add(T item, CompareItems compare) { Insert(item, IndexForInsert(item, compare)); }
};

using qzBaseArrayPtrVoid = qzArray<const void*>;
using qzBaseArrayShort = qzArray<short>;
using qzBaseArrayInt = qzArray<int>;
using qzBaseArrayLong = qzArray<long>;

using qzArrayPtrVoid = qzArray<void*>;
using qzArrayShort = qzArray<short>;
using qzArrayInt = qzArray<int>;
using qzArrayLong = qzArray<long>;

/// An array that keeps its items in the order of a comparison function.
template <typename T>
class qzSortedArray : private qzArray<T> {
    using Base = qzArray<T>;

public:
    explicit qzSortedArray(typename Base::CompareItems compare) : m_compare(compare) {}

    using Base::Alloc;
    using Base::Clear;
    using Base::Empty;
    using Base::GetCount;
    using Base::IsEmpty;
    using Base::RemoveAt;
    using Base::Shrink;

    const T* begin() const { return Base::begin(); }
    const T* end() const { return Base::end(); }
    const T& Item(unsigned index) const { return Base::Item(index); }
    const T& operator[](unsigned index) const { return Item(index); }
    const T& Last() const { return Base::Last(); }

    void Add(T item) { Base::Add(item, m_compare); }
    int Index(T item) const { return Base::Index(item, m_compare); }
    void Remove(T item) { RemoveAt(Index(item)); }

private:
    typename Base::CompareItems m_compare;
};

/// An array that owns a heap copy of each element, so elements never move.
template <typename T>
class qzObjectArray {
public:
    template <typename Element>
    class Iterator {
    public:
        explicit Iterator(T* const* slot) : m_slot(slot) {}
        Element& operator*() const { return **m_slot; }
        Element* operator->() const { return *m_slot; }
        Iterator& operator++() {
            ++m_slot;
            return *this;
        }
        bool operator==(const Iterator& other) const { return m_slot == other.m_slot; }
        bool operator!=(const Iterator& other) const { return m_slot != other.m_slot; }

    private:
        T* const* m_slot;
    };

    qzObjectArray() = default;
    qzObjectArray(const qzObjectArray& other) { DoCopy(other); }
    qzObjectArray(qzObjectArray&& other) noexcept = default;
    qzObjectArray& operator=(const qzObjectArray& other) {
        if (this != &other) {
            Empty();
            DoCopy(other);
        }
        return *this;
    }
    ~qzObjectArray() { DoEmpty(); }

    unsigned GetCount() const { return m_slots.GetCount(); }
    unsigned size() const { return GetCount(); }
    bool IsEmpty() const { return m_slots.IsEmpty(); }
    bool empty() const { return IsEmpty(); }

    Iterator<T> begin() { return Iterator<T>(m_slots.begin()); }
    Iterator<T> end() { return Iterator<T>(m_slots.end()); }
    Iterator<const T> begin() const { return Iterator<const T>(m_slots.begin()); }
    Iterator<const T> end() const { return Iterator<const T>(m_slots.end()); }

    T& Item(unsigned index) { return *m_slots[index]; }
    const T& Item(unsigned index) const { return *m_slots[index]; }
    T& operator[](unsigned index) { return Item(index); }
    const T& operator[](unsigned index) const { return Item(index); }
    T& Last() { return *m_slots.Last(); }
    const T& Last() const { return *m_slots.Last(); }

    void Empty() {
        DoEmpty();
        m_slots.Empty();
    }
    void Clear() {
        DoEmpty();
        m_slots.Clear();
    }
    /// *Empties* the array and reserves room for `count` elements.
    void Alloc(unsigned count) {
        DoEmpty();
        m_slots.Alloc(count);
    }
    void Shrink() { m_slots.Shrink(); }

    void Add(const T& item, unsigned copies = 1) { Insert(item, GetCount(), copies); }
    void Insert(const T& item, unsigned index, unsigned copies = 1) {
        const unsigned before = GetCount();
        m_slots.Insert(nullptr, index, copies);
        for (unsigned i = 0; i < GetCount() - before; ++i)
            m_slots[index + i] = new T(item);
    }
    void RemoveAt(unsigned index, unsigned count = 1) {
        if (index >= GetCount() || count > GetCount() - index)
            return;
        for (unsigned i = 0; i < count; ++i)
            delete m_slots[index + i];
        m_slots.RemoveAt(index, count);
    }

    /// Finds this very element by its address, not an equal one.
    int Index(const T& item, bool fromEnd = false) const {
        return m_slots.Index(const_cast<T*>(&item), fromEnd);
    }
    /// Not stable.
    void Sort(int (*compare)(T** first, T** second)) { m_slots.Sort(compare); }

private:
    void DoEmpty() {
        for (T* element : m_slots)
            delete element;
    }
    void DoCopy(const qzObjectArray& other) {
        for (const T& element : other)
            Add(element);
    }

    qzArray<T*> m_slots;
};
