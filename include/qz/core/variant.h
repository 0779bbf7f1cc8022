/// \file
/// A value whose type is known only at run time.
#pragma once

#include <qz/core/list.h>
#include <qz/core/string_array.h>

class qzDateTime;

/// The value inside a variant. An application's own class needs a record with a factory
/// (QZ_DYNAMIC_CLASS), or copies of its variants are null.
class QZ_API qzVariantData : public qzObject {
    QZ_CLASS(qzVariantData)

public:
    /// In both, the argument is of this object's class.
    virtual void Copy(qzVariantData& target) = 0;
    virtual bool Eq(qzVariantData& other) const = 0;

    /// The text form. Read() changes nothing when it fails.
    virtual bool Write(qzString& text) const = 0;
    virtual bool Read(qzString& text) = 0;

    virtual qzString GetType() const = 0;
};

/// Holds nothing ("null") or one of "long", "double", "bool", "char", "string", "list" (of
/// variants), "stringlist", "void*", "datetime" and "arrstring", with a name that is only a label.
/// Copies are deep.
class QZ_API qzVariant : public qzObject {
    QZ_CLASS(qzVariant)

public:
    qzVariant() = default;
    qzVariant(const qzVariant& other);
    qzVariant(long value, const qzString& name = qzString());
    qzVariant(int value, const qzString& name = qzString()) : qzVariant(long{value}, name) {}
    qzVariant(double value, const qzString& name = qzString());
    qzVariant(bool value, const qzString& name = qzString());
    qzVariant(char value, const qzString& name = qzString());
    qzVariant(const qzString& value, const qzString& name = qzString());
    qzVariant(const char* value, const qzString& name = qzString());
    /// The objects of the list must be variants.
    qzVariant(const qzList& value, const qzString& name = qzString());
    qzVariant(const qzStringList& value, const qzString& name = qzString());
    qzVariant(void* value, const qzString& name = qzString());
    qzVariant(const qzDateTime& value, const qzString& name = qzString());
    qzVariant(const qzArrayString& value, const qzString& name = qzString());
    /// Takes ownership of `data`.
    explicit qzVariant(qzVariantData* data, const qzString& name = qzString())
        : m_data(data), m_name(name) {}
    ~qzVariant() override;

    /// Takes the name too, unless `other` is null. No other assignment changes the name.
    qzVariant& operator=(const qzVariant& other) &;
    qzVariant& operator=(long value) &;
    qzVariant& operator=(int value) & { return *this = long{value}; }
    qzVariant& operator=(double value) &;
    qzVariant& operator=(bool value) &;
    qzVariant& operator=(char value) &;
    qzVariant& operator=(const qzString& value) &;
    qzVariant& operator=(const char* value) & { return *this = qzString(value); }
    qzVariant& operator=(const qzList& value) &;
    qzVariant& operator=(const qzStringList& value) &;
    qzVariant& operator=(void* value) &;
    qzVariant& operator=(const qzDateTime& value) &;
    qzVariant& operator=(const qzArrayString& value) &;
    qzVariant& operator=(qzVariantData* data) & {
        SetData(data);
        return *this;
    }

    /// Variants of different types are never equal.
    bool operator==(const qzVariant& other) const;
    /// These convert the variant first, so a "long" 5 equals "5".
    bool operator==(long value) const;
    bool operator==(int value) const { return *this == long{value}; }
    bool operator==(double value) const;
    bool operator==(bool value) const;
    bool operator==(char value) const;
    bool operator==(const qzString& value) const { return MakeString() == value; }
    bool operator==(const char* value) const { return MakeString() == value; }
    bool operator==(const qzDateTime& value) const;
    /// These are true only for a variant of the argument's type.
    bool operator==(const qzList& value) const { return *this == qzVariant(value); }
    bool operator==(const qzStringList& value) const { return *this == qzVariant(value); }
    bool operator==(void* value) const { return *this == qzVariant(value); }
    bool operator==(const qzArrayString& value) const { return *this == qzVariant(value); }
    template <typename T>
    bool operator!=(const T& value) const {
        return !(*this == value);
    }

    const qzString& GetName() const { return m_name; }
    void SetName(const qzString& name) { m_name = name; }

    bool IsNull() const { return m_data == nullptr; }
    void MakeNull() { SetData(nullptr); }
    qzVariantData* GetData() const { return m_data; }
    /// Takes ownership of `data`, which may be null.
    void SetData(qzVariantData* data);

    qzString GetType() const;
    bool IsType(const qzString& type) const { return GetType() == type; }

    /// False, with `*value` unchanged, where there is no conversion. Numbers are cut toward zero;
    /// the only texts that are a bool are true, yes, false and no, in any case.
    bool Convert(long* value) const;
    bool Convert(double* value) const;
    bool Convert(bool* value) const;
    bool Convert(char* value) const;
    bool Convert(qzString* value) const;
    bool Convert(qzDateTime* value) const;

    /// The converted value; zero or invalid where there is no conversion.
    long GetInteger() const;
    double GetReal() const;
    bool GetBool() const;
    char GetChar() const;
    qzDateTime GetDateTime() const;
    qzString GetString() const { return MakeString(); }
    qzString MakeString() const;
    /// Null or empty for a variant of another type.
    void* GetVoidPtr() const;
    qzArrayString GetArrayString() const;

    /// Both make the variant an empty "list".
    void NullList();
    void ClearList();

    /// Of a "list" or "stringlist"; otherwise 0.
    unsigned GetCount() const;
    /// A copy of an element of a "list" or "stringlist"; otherwise null.
    qzVariant operator[](unsigned index) const;

    /// These do nothing, or return false, unless the variant is a "list".
    void Append(const qzVariant& value);
    /// Inserts at the front.
    void Insert(const qzVariant& value);
    bool Member(const qzVariant& value) const;
    bool Delete(int index);

    /// The element of a "list", to be changed in place. For a "stringlist", a string variant
    /// holding the string, whose changes are the string's, as text. Otherwise, or with an index
    /// past the count, a null variant that belongs to no variant.
    qzVariant& operator[](unsigned index);
    /// For a variant of another kind, an empty list that belongs to no variant and is emptied at
    /// the next such call.
    qzList& GetList() const;
    qzStringList& GetStringList() const;

private:
    qzVariantData* m_data = nullptr;
    qzString m_name;
};

extern QZ_API const qzVariant qzNullVariant;
