/// \file
/// The classes of the values that a qzVariant holds.
#pragma once

#include <qz/core/critical_section.h>
#include <qz/core/variant.h>

#include <memory>
#include <vector>

class qzInputStream;
class qzOutputStream;

/// What the classes that hold one plain value have in common.
template <typename T>
class qzVariantValue : public qzVariantData {
public:
    qzVariantValue() = default;
    explicit qzVariantValue(const T& value) : m_value(value) {}

    T& GetValue() { return m_value; }
    const T& GetValue() const { return m_value; }
    void SetValue(const T& value) { m_value = value; }

    /// A datum of another class is left alone, and is never equal.
    void Copy(qzVariantData& target) override {
        if (target.GetClassInfo() == GetClassInfo())
            static_cast<qzVariantValue&>(target).m_value = m_value;
    }
    bool Eq(qzVariantData& other) const override {
        return other.GetClassInfo() == GetClassInfo() &&
               static_cast<qzVariantValue&>(other).m_value == m_value;
    }

protected:
    T m_value{};
};

/// The stream forms of this class and the next four are text, with no separator after it.
class QZ_API qzVariantDataLong : public qzVariantValue<long> {
    QZ_CLASS(qzVariantDataLong)

public:
    using qzVariantValue::qzVariantValue;

    bool Write(qzString& text) const override;
    bool Read(qzString& text) override;
    qzString GetType() const override { return "long"; }
    virtual bool Read(qzInputStream& stream);
    virtual bool Write(qzOutputStream& stream) const;
};

/// Its text has four decimals.
class QZ_API qzVariantDataReal : public qzVariantValue<double> {
    QZ_CLASS(qzVariantDataReal)

public:
    using qzVariantValue::qzVariantValue;

    bool Write(qzString& text) const override;
    bool Read(qzString& text) override;
    qzString GetType() const override { return "double"; }
    virtual bool Read(qzInputStream& stream);
    virtual bool Write(qzOutputStream& stream) const;
};

/// Its text is 0 or 1.
class QZ_API qzVariantDataBool : public qzVariantValue<bool> {
    QZ_CLASS(qzVariantDataBool)

public:
    using qzVariantValue::qzVariantValue;

    bool Write(qzString& text) const override;
    bool Read(qzString& text) override;
    qzString GetType() const override { return "bool"; }
    virtual bool Read(qzInputStream& stream);
    virtual bool Write(qzOutputStream& stream) const;
};

/// Its text is the character; streams carry its code.
class QZ_API qzVariantDataChar : public qzVariantValue<char> {
    QZ_CLASS(qzVariantDataChar)

public:
    using qzVariantValue::qzVariantValue;

    bool Write(qzString& text) const override;
    bool Read(qzString& text) override;
    qzString GetType() const override { return "char"; }
    virtual bool Read(qzInputStream& stream);
    virtual bool Write(qzOutputStream& stream) const;
};

/// From a stream it reads one line.
class QZ_API qzVariantDataString : public qzVariantValue<qzString> {
    QZ_CLASS(qzVariantDataString)

public:
    using qzVariantValue::qzVariantValue;

    bool Write(qzString& text) const override;
    bool Read(qzString& text) override;
    qzString GetType() const override { return "string"; }
    virtual bool Read(qzInputStream& stream);
    virtual bool Write(qzOutputStream& stream) const;
};

/// Does not own what it points to. Its text, the address in decimal, cannot be read back.
class QZ_API qzVariantDataVoidPtr : public qzVariantValue<void*> {
    QZ_CLASS(qzVariantDataVoidPtr)

public:
    using qzVariantValue::qzVariantValue;

    bool Write(qzString& text) const override;
    bool Read(qzString& text) override;
    qzString GetType() const override { return "void*"; }
    virtual qzVariantData* NewEmpty() const { return new qzVariantDataVoidPtr; }
};

/// Its text is the strings joined by ";". Both Write() and Read() append.
class QZ_API qzVariantDataArrayString : public qzVariantValue<qzArrayString> {
    QZ_CLASS(qzVariantDataArrayString)

public:
    using qzVariantValue::qzVariantValue;

    bool Write(qzString& text) const override;
    bool Read(qzString& text) override;
    qzString GetType() const override { return "arrstring"; }
    virtual qzVariantData* NewEmpty() const { return new qzVariantDataArrayString; }
};

/// Owns copies of variants. Its text, theirs joined by blanks, cannot be read back.
class QZ_API qzVariantDataList : public qzVariantData {
    QZ_CLASS(qzVariantDataList)

public:
    qzVariantDataList() = default;
    explicit qzVariantDataList(const qzList& variants) { SetValue(variants); }
    qzVariantDataList(const qzVariantDataList&) = delete;
    qzVariantDataList& operator=(const qzVariantDataList&) = delete;
    ~qzVariantDataList() override { Clear(); }

    qzList& GetValue() { return m_variants; }
    void SetValue(const qzList& variants);
    void Clear();

    void Copy(qzVariantData& target) override;
    bool Eq(qzVariantData& other) const override;
    bool Write(qzString& text) const override;
    bool Read(qzString&) override { return false; }
    qzString GetType() const override { return "list"; }

private:
    qzList m_variants;
};

/// Its text, the strings joined by blanks, cannot be read back.
class QZ_API qzVariantDataStringList : public qzVariantData {
    QZ_CLASS(qzVariantDataStringList)

public:
    qzVariantDataStringList() = default;
    explicit qzVariantDataStringList(const qzStringList& strings) : m_strings(strings) {}

    /// With what has been put into the elements.
    qzStringList& GetValue();
    void SetValue(const qzStringList& strings);
    unsigned GetCount() const { return m_strings.GetCount(); }
    /// The string at `index`, which must be below the count.
    qzString GetString(unsigned index) const;

    /// A string variant that holds the string at `index`, which must be below the count. It
    /// lasts as long as the datum, and what is put into it is the string from then on, as text.
    qzVariant& GetElement(unsigned index);

    void Copy(qzVariantData& target) override;
    bool Eq(qzVariantData& other) const override;
    bool Write(qzString& text) const override;
    bool Read(qzString&) override { return false; }
    qzString GetType() const override { return "stringlist"; }

private:
    struct Element {
        std::unique_ptr<qzVariant> variant;
        qzString given; ///< what it held when it was handed out
    };

    /// Puts what has been put into the elements into the strings.
    void TakeBack() const;
    void TakeBack(Element& element, qzStringList::Node& node) const;

    mutable qzStringList m_strings;
    mutable std::vector<Element> m_elements;
    /// Readers on several threads take back together.
    mutable qzCriticalSection m_takingBack;
};
