/// \file
/// The growable array of strings.
#pragma once

#include <qz/core/array.h>
#include <qz/core/string.h>

/// Strings in the order they were added or, with automatic sorting, in byte order. A position
/// outside the array makes a change do nothing; reading an item is not checked.
class QZ_API qzArrayString : public qzArrayStorage {
public:
    using value_type = qzString;
    using iterator = qzString*;
    using const_iterator = const qzString*;
    /// Returns a negative number, zero or a positive number.
    using CompareFunction = int (*)(const qzString& first, const qzString& second);

    qzArrayString() = default;
    explicit qzArrayString(bool autoSort) : m_autoSort(autoSort) {}
    qzArrayString(std::initializer_list<qzString> strings);
    qzArrayString(const qzArrayString& other);
    qzArrayString(qzArrayString&& other) noexcept;
    /// Takes over the automatic sorting of `other` as well.
    qzArrayString& operator=(qzArrayString other) &;
    ~qzArrayString();

    qzString* begin() { return static_cast<qzString*>(m_items); }
    qzString* end() { return begin() + m_count; }
    const qzString* begin() const { return static_cast<const qzString*>(m_items); }
    const qzString* end() const { return begin() + m_count; }

    qzString& Item(unsigned index) { return begin()[index]; }
    const qzString& Item(unsigned index) const { return begin()[index]; }
    qzString& operator[](unsigned index) { return Item(index); }
    const qzString& operator[](unsigned index) const { return Item(index); }
    qzString& Last() { return Item(m_count - 1); }
    const qzString& Last() const { return Item(m_count - 1); }

    /// Removes the strings and keeps their room.
    void Empty();
    /// Removes the strings and frees their room.
    void Clear();
    /// *Empties* the array and reserves room for `count` strings.
    void Alloc(unsigned count);
    /// Reserves room for `count` more strings.
    void Grow(unsigned count) { GrowBlock(count, sizeof(qzString)); }
    void Shrink() { ShrinkBlock(sizeof(qzString)); }
    /// Replaces the whole content by `count` empty strings.
    void SetCount(unsigned count);

    /// Returns the position of the first copy.
    unsigned Add(const qzString& text, unsigned copies = 1);
    /// Adds every string of `other` after those already held.
    void Copy(const qzArrayString& other);
    /// Pays no heed to automatic sorting.
    void Insert(const qzString& text, unsigned index, unsigned copies = 1);
    void RemoveAt(unsigned index, unsigned count = 1);
    void Remove(unsigned index, unsigned count = 1) { RemoveAt(index, count); }
    /// Removes the first string equal to `text`, if there is one.
    void Remove(const char* text);

    /// The first equal string, or the last with `fromEnd`. An array with automatic sorting is
    /// bisected when the case counts.
    int Index(const char* text, bool caseSensitive = true, bool fromEnd = false) const;

    /// Neither is stable, and neither changes an array with automatic sorting.
    void Sort(bool reverseOrder = false);
    void Sort(CompareFunction compare);

    /// Unshared copies, to be released with delete[]; null for an empty array.
    qzString* GetStringArray() const;

    bool operator==(const qzArrayString& other) const;
    bool operator!=(const qzArrayString& other) const { return !(*this == other); }

private:
    unsigned SortedPlace(const char* text) const;

    bool m_autoSort = false;
};
